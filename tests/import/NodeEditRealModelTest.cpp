// The table editors on a real model: test1.3ds of the assimp test set imported, then its Root's table
// scaled and thinned through nodesmith-cli node-edit and read back through table.
#include "RealModels.h"
#include "lodmodel/LodParser.h"
#include "support/ScriptedUi.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace ns::test {
namespace {

// Parses the file with default limits and a scripted UI. A parse failure is only a non-fatal
// expectation, so the test goes on with whatever model was filled in.
LodModel readBack(const std::filesystem::path& file) {
    ScriptedUi ui;
    LodModel m;
    EXPECT_TRUE(parseLodFile(file, ParseLimits{}, ui, m));
    return m;
}

// The rows of a `table ... vectors` listing.
std::vector<Vec3> listed(const std::string& text) {
    std::vector<Vec3> out;
    std::istringstream in(text);
    std::string line;
    // The first two lines are headers and are skipped unread. After them, any line that does not
    // scan as an int and three floats is dropped. The row number is read but not kept, so the
    // result is ordered by position in the listing.
    std::getline(in, line); // "Vectors: %d"
    std::getline(in, line); // "#,X,Y,Z"
    while (std::getline(in, line)) {
        int n = 0;
        Vec3 v;
        if (std::sscanf(line.c_str(), "%d,%f,%f,%f", &n, &v.x, &v.y, &v.z) == 4) out.push_back(v);
    }
    return out;
}

TEST(NodeEditRealModel, Test1ScaledAndThinned) {
    const auto file = assimpModels() / "3DS" / "test1.3ds";
    if (!std::filesystem::exists(file)) GTEST_SKIP() << "assimp-testmodels is not installed";
    TempDir dir;
    ImportRun run = importWithCli(file, dir.path());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string lod = run.lod.string(), out = (dir / "scaled.lod").string();
    std::string before, after, e;
    // The node-edit below writes to --out, so the imported file stays unscaled and later serves as
    // the source of the second edit too.
    ASSERT_EQ(runCli({"table", lod, "0", "vectors"}, &before, &e), 0) << e;
    ASSERT_EQ(runCli({"node-edit", lod, "0", "--ops", "scale 2,2,2; accept", "--out", out}, nullptr, &e), 0)
        << e;
    ASSERT_EQ(runCli({"table", out, "0", "vectors"}, &after, &e), 0) << e;
    const auto a = listed(before), b = listed(after);
    ASSERT_FALSE(a.empty());
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        // The tolerance is 1e-5 absolute plus 1e-6 relative. For a.x = 100 that gives 1.1e-4
        // around the expected 200.
        EXPECT_NEAR(b[i].x, 2 * a[i].x, 1e-5 + 1e-6 * std::fabs(a[i].x));
        EXPECT_NEAR(b[i].y, 2 * a[i].y, 1e-5 + 1e-6 * std::fabs(a[i].y));
        EXPECT_NEAR(b[i].z, 2 * a[i].z, 1e-5 + 1e-6 * std::fabs(a[i].z));
    }

    // Deleting vectors leaves every face that used none of them on the same coordinates.
    const LodModel m0 = readBack(lod);
    // These are indices into node 0's vector table, the Root named in the header.
    const std::vector<int> gone{1, 4, 5};
    const std::string thinned = (dir / "thinned.lod").string();
    ASSERT_EQ(
        runCli({"node-edit", lod, "0", "--ops", "select 1,4,5; delete-vectors; accept", "--out", thinned},
               nullptr, &e),
        0)
        << e;
    const LodModel m1 = readBack(thinned);
    ASSERT_EQ(m0.nodeCount(), m1.nodeCount());
    // Node 0's table must shrink by exactly the three selected vectors.
    EXPECT_EQ(m1.nodes[0].vectors.size(), m0.nodes[0].vectors.size() - gone.size());
    int untouched = 0;
    for (int i = 0; i < m0.nodeCount(); ++i) {
        const NodeRecord &n0 = m0.nodes[std::size_t(i)], &n1 = m1.nodes[std::size_t(i)];
        // Only primitive nodes whose vertices index node 0's table are checked.
        if (!isPrimitiveNode(n0.kind()) || n0.tableOwner != 0) continue;
        const auto& v0 = n0.prim.vertices;
        // Faces that used any deleted index are skipped. The rest are compared by coordinates
        // rather than by index, so renumbering of surviving vectors does not matter.
        if (std::any_of(v0.begin(), v0.end(), [&](int v) { return std::count(gone.begin(), gone.end(), v); }))
            continue;
        ++untouched;
        ASSERT_EQ(v0.size(), n1.prim.vertices.size());
        for (std::size_t k = 0; k < v0.size(); ++k)
            EXPECT_EQ(m0.nodes[0].vectors[std::size_t(v0[k])],
                      m1.nodes[0].vectors[std::size_t(n1.prim.vertices[k])]);
    }
    // Guards against a model whose every face used a deleted vector, which would let the loop
    // check nothing.
    EXPECT_GT(untouched, 0);
}

} // namespace
} // namespace ns::test
