// nodesmith-cli node-show, node-edit and table on node dialogs' content.
#include "lodmodel/LodBuilder.h"
#include "lodmodel/LodParser.h"
#include "support/LodFixtures.h"
#include "support/SampleDb.h"
#include "support/ScriptedUi.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>

namespace ns::test {
namespace {

// Parses with a ScriptedUi and default limits; a failed parse is a non-fatal failure and returns a
// default model.
LodModel readBack(const std::filesystem::path& file) {
    ScriptedUi ui;
    LodModel m;
    EXPECT_TRUE(parseLodFile(file, ParseLimits{}, ui, m));
    return m;
}

// Root (8 vectors, 8 normals, textures 3 4) with a PT over 1 3 6 7 2 (per-vertex colours and normals),
// a LitString over the same numbers, and a DOF of four vectors with a PT.
LodModel editModel() {
    // Vector i is (i, 10 + i, 20 + i), which the scale test relies on, and every normal points
    // along z.
    VectorTable v;
    NormalTable n;
    for (int i = 0; i < 8; ++i) {
        v.push_back({float(i), float(10 + i), float(20 + i)});
        n.push_back({0, 0, 1});
    }
    LodModel m = newLodModel(v, n, {3, 4});
    Primitive p = makePrimitive(5, {1, 3, 6, 7, 2});
    p.normals = {1, 3, 6, 7, 2};
    p.colors = {4, 5, 6, 7, 8};
    addChild(m, 0, makePrimitiveNode(NodeKind::PT, p));
    addChild(m, 0, makeLitString({1, 3, 6, 7, 2}));
    // addChild returns the new node's index, used here to hang the second PT under the DOF. The
    // DOF gets a vector table of its own, separate from the Root's, as the scale test checks.
    int dof = addChild(m, 0, makeDof(4, {{1, 2, 3}, {4, 5, 6}, {-1, 0, 2}, {0, 3, 1}}));
    addChild(m, dof, makePrimitiveNode(NodeKind::PT, makePrimitive(1, {0, 1, 2, 3})));
    finishModel(m);
    return m;
}

class NodeEditCli : public ::testing::Test {
  protected:
    TempDir dir;
    std::string in = (dir / "in.lod").string();
    std::string out = (dir / "out.lod").string();
    LodModel start = editModel();
    // These indices follow the addChild order in editModel: the Root is 0, then come the PT, the
    // LitString, the DOF and the DOF's PT. SetUp checks the first three kinds.
    int pt = 1, lit = 2, dof = 3, dofPt = 4;
    void SetUp() override {
        ASSERT_EQ(start.nodes[std::size_t(pt)].kind(), NodeKind::PT);
        ASSERT_EQ(start.nodes[std::size_t(lit)].kind(), NodeKind::LitString);
        ASSERT_EQ(start.nodes[std::size_t(dof)].kind(), NodeKind::DOF);
        writeBytes(in, imageOf(start));
        // start is replaced by the parsed file, so comparisons use the model as read back, not as
        // built.
        start = readBack(in);
    }
    LodModel edit(int node, const std::string& ops, std::vector<std::string> flags = {}) {
        // The old output is removed first, so a run that writes nothing cannot pass on a previous
        // file.
        std::filesystem::remove(out);
        std::vector<std::string> args{"node-edit", in, std::to_string(node), "--ops", ops, "--out", out};
        args.insert(args.end(), flags.begin(), flags.end());
        std::string o, e;
        EXPECT_EQ(runCli(args, &o, &e), 0) << e;
        return readBack(out);
    }
};

TEST_F(NodeEditCli, TableStepsRenumberAndScale) {
    // Deleting vectors 2 and 5 shifts the later indices down, 3 to 2, 6 to 4 and 7 to 5, in both
    // the PT and the LitString. The Root's normal table shrinks from 8 to 6.
    LodModel m = edit(0, "select 2,5; delete-vectors; accept");
    EXPECT_EQ(m.nodes[std::size_t(pt)].prim.vertices, (std::vector<int32_t>{1, 2, 4, 5, 2}));
    EXPECT_EQ(m.nodes[std::size_t(lit)].litVertices, (std::vector<int32_t>{1, 2, 4, 5, 2}));
    EXPECT_EQ(m.nodes[std::size_t(pt)].prim.normals, (std::vector<int32_t>{1, 2, 4, 5, 2}));
    EXPECT_EQ(m.nodes[0].normals.size(), 6u);

    // Scaling the Root by 2 doubles each coordinate, so (i, 10 + i, 20 + i) becomes (2i, 20 + 2i,
    // 40 + 2i).
    m = edit(0, "scale 2,2,2");
    for (std::size_t i = 0; i < 8; ++i)
        EXPECT_EQ(m.nodes[0].vectors[i], (Vec3{2 * float(i), 2 * float(10 + i), 2 * float(20 + i)}));
    // The DOF's own table is not the Root's.
    EXPECT_EQ(m.nodes[std::size_t(dof)].vectors, start.nodes[std::size_t(dof)].vectors);

    // Each edit starts again from in.lod, so this run does not see the doubling above.
    m = edit(0, "shadow; scale");
    for (const Vec3& v : m.nodes[0].vectors) {
        EXPECT_EQ(v.z, 0.0f);
        EXPECT_LE(std::fabs(v.y), 1.0f);
    }
}

TEST_F(NodeEditCli, PolygonStepsAndTypeChange) {
    // Reverse turns the vertex list and its normals around together, so 1 3 6 7 2 becomes 2 7 6 3
    // 1.
    LodModel m = edit(pt, "reverse; accept");
    EXPECT_EQ(m.nodes[std::size_t(pt)].prim.vertices, (std::vector<int32_t>{2, 7, 6, 3, 1}));
    EXPECT_EQ(m.nodes[std::size_t(pt)].prim.normals, (std::vector<int32_t>{2, 7, 6, 3, 1}));
    m = edit(pt, "type CP", {"--yes"});
    EXPECT_EQ(m.nodes[std::size_t(pt)].kind(), NodeKind::CP);
    // "No" restores the list: the node stays a PT; the next step still runs on it.
    m = edit(pt, "type LP; add-vertex 0", {"--no"});
    // add-vertex 0 put a new entry at the front whose colour repeats the first one, 4, giving six
    // colours.
    EXPECT_EQ(m.nodes[std::size_t(pt)].kind(), NodeKind::PT);
    EXPECT_EQ(m.nodes[std::size_t(pt)].prim.colors, (std::vector<int32_t>{4, 4, 5, 6, 7, 8}));
    // Type change then a step of the new dialog.
    m = edit(pt, "type LP; side b; reverse", {"--yes"});
    // After the type change, side b selects the LP's second side, whose expected list is the PT's
    // list reversed.
    EXPECT_EQ(m.nodes[std::size_t(pt)].kind(), NodeKind::LP);
    EXPECT_EQ(m.nodes[std::size_t(pt)].sideB.vertices, (std::vector<int32_t>{2, 7, 6, 3, 1}));
}

TEST_F(NodeEditCli, NewDofKeepsTheDrawnModel) {
    // The two pivot-and-rotate steps must leave each vector's drawn position within 1e-4 of where
    // it was. The drawn position is the rotation rows times the vector plus the translation.
    LodModel m = edit(dof, "new-dof; dof-pivot 2; dof-rotate 30,20,-40; dof-rotate 0,0,15");
    const NodeRecord& a = start.nodes[std::size_t(dof)];
    const NodeRecord& b = m.nodes[std::size_t(dof)];
    auto drawn = [](const NodeRecord& d, Vec3 v) {
        return Vec3{d.axisI.x * v.x + d.axisI.y * v.y + d.axisI.z * v.z + d.translation.x,
                    d.axisJ.x * v.x + d.axisJ.y * v.y + d.axisJ.z * v.z + d.translation.y,
                    d.axisK.x * v.x + d.axisK.y * v.y + d.axisK.z * v.z + d.translation.z};
    };
    ASSERT_EQ(a.vectors.size(), b.vectors.size());
    for (std::size_t i = 0; i < a.vectors.size(); ++i) {
        Vec3 p = drawn(a, a.vectors[i]), q = drawn(b, b.vectors[i]);
        EXPECT_NEAR(p.x, q.x, 1e-4);
        EXPECT_NEAR(p.y, q.y, 1e-4);
        EXPECT_NEAR(p.z, q.z, 1e-4);
    }
    // Pivoting on vector 2 of the DOF's table, (-1, 0, 2), makes that point the translation.
    EXPECT_EQ(b.translation, (Vec3{-1, 0, 2}));
}

TEST_F(NodeEditCli, NodeShowTellsWhatTheDialogShowsAndTheWarning) {
    std::string o, e;
    ASSERT_EQ(runCli({"node-show", in, std::to_string(pt)}, &o, &e), 0) << e;
    EXPECT_NE(o.find("PT (NodePrimTDlg"), std::string::npos);
    EXPECT_NE(o.find("Vert Color Shading Vector uTex vTex"), std::string::npos);
    EXPECT_NE(o.find("Accept: no warning"), std::string::npos) << o;
    // A value kept despite the warning is written, and shown with it.
    LodModel m = edit(dof, "number 32; accept");
    // DOF number 32 draws a warning on accept but is still saved, and node-show then prints the
    // warning with its kind.
    EXPECT_EQ(m.nodes[std::size_t(dof)].dofNumber, 32);
    ASSERT_EQ(runCli({"node-show", out, std::to_string(dof)}, &o, &e), 0) << e;
    EXPECT_NE(o.find("Accept warns (Data Error): DOF value is out of range."), std::string::npos) << o;
    // The JSON form for the Root names its dialog template and gives a null warning.
    ASSERT_EQ(runCli({"node-show", in, "0", "--json"}, &o, &e), 0) << e;
    EXPECT_NE(o.find("\"template\":\"NodeRootDlg\""), std::string::npos);
    EXPECT_NE(o.find("\"warning\":null"), std::string::npos);
    ASSERT_EQ(runCli({"table", in, std::to_string(pt), "vectors"}, &o, &e), 0) << e;
    EXPECT_EQ(o.substr(0, 9), "Vectors: ");
}

TEST_F(NodeEditCli, BadInputWritesNoFile) {
    struct Case {
        std::vector<std::string> args;
        int code;
        const char* says;
    };
    // Exit code 2 marks a step or argument that could not be parsed, and 1 an edit refused while
    // it runs. In every case no output file may appear.
    const Case cases[] = {
        {{"node-edit", in, "40", "--ops", "reverse", "--out", out}, 1, "there is no node 40"},
        {{"node-edit", in, "1", "--ops", "frobnicate", "--out", out}, 2, "unknown step 'frobnicate'"},
        {{"node-edit", in, "1", "--ops", "scale 2,2", "--out", out}, 2, "does not fit 'scale'"},
        {{"node-edit", in, "1", "--ops", "reverse"}, 2, "--out is needed"},
        {{"node-edit", in, "1", "--ops", "type CP", "--out", out}, 1, "run again with --yes or --no"},
        {{"node-edit", in, "1", "--ops", "delete-vectors", "--out", out}, 1, "no vector table of its own"},
        {{"node-edit", in, "0", "--ops", "delete-vectors", "--out", out}, 1, "nothing to delete"},
        {{"node-edit", in, "0", "--ops", "scale 0,1,1", "--out", out}, 1, "Zero Scaler found"},
        {{"node-edit", in, "3", "--ops", "dof-pivot 9", "--out", out}, 1, "no such vector"},
        {{"node-edit", in, "1", "--ops", "exit", "--out", out}, 1, "changed nothing"},
        {{"node-edit", in, "1", "--ops", "side b", "--out", out}, 1, "only an LP has a side B"},
        {{"node-show", in, "40"}, 1, "there is no node 40"},
        {{"node-show", in, "x"}, 2, "whole number"},
        {{"node-edit", (dir / "missing.lod").string(), "1", "--ops", "reverse", "--out", out}, 1, ""},
    };
    for (const Case& c : cases) {
        // The trace line is built from the command, the node and, where present, the ops text at
        // index 4; the node-show cases have fewer arguments.
        SCOPED_TRACE(c.args[0] + " " + c.args[2] + " " + (c.args.size() > 4 ? c.args[4] : ""));
        std::filesystem::remove(out);
        std::string o, e;
        EXPECT_EQ(runCli(c.args, &o, &e), c.code) << e;
        EXPECT_NE(e.find(c.says), std::string::npos) << e;
        EXPECT_FALSE(std::filesystem::exists(out));
    }
}

TEST(NodeEditCliSample, UnknownLodOfAFolderWritesNoFile) {
    TempDir dir;
    ASSERT_EQ(runCli({"make-sample", (dir / "db").string()}), 0);
    std::string e;
    // Given a database folder, node-edit takes an LOD number before the node. An unknown LOD 77
    // fails with a message naming it and writes nothing.
    EXPECT_EQ(runCli({"node-edit", (dir / "db").string(), "77", "1", "--ops", "reverse", "--out",
                      (dir / "o.lod").string()},
                     nullptr, &e),
              1);
    EXPECT_NE(e.find("LOD# 77"), std::string::npos) << e;
    EXPECT_FALSE(std::filesystem::exists(dir / "o.lod"));
}

} // namespace
} // namespace ns::test
