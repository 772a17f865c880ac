/*
 * Checks the program's automatic shader-normal pass against a reference implementation, bit for
 * bit. Each test builds a model and either sets planes by hand or runs calculateModelNormals. It
 * then runs autoShadeTables and test::referenceAutoShadeTables on identical copies and compares
 * their returned counts and every table and index through expectSameShading. The broad test sweeps
 * fixture meshes, the reuse flag and four filter angles, while the narrow ones pin single rules of
 * the pass. A last test drives the interactive autoShade through a scripted UI to check its
 * progress reports.
 */
#include "lodmodel/LodBuilder.h"
#include "lodmodel/Normals.h"
#include "lodmodel/ShadeMath.h"
#include "support/AutoShaderReference.h"
#include "support/LodFixtures.h"
#include "support/ScriptedUi.h"
#include "support/ShadeMeshes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

namespace ns {
namespace {

// Returns the float's bit pattern, copied with memcpy so no aliasing rule is broken; comparing
// patterns tells 0.0f from -0.0f, which == treats as equal.
uint32_t bits(float f) {
    uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

// Normal tables and shader normal numbers, bit for bit.
void expectSameShading(const LodModel& expected, const LodModel& actual) {
    // Node counts must match before any index is used. ASSERT_* inside this void helper only
    // returns from the helper, so the first mismatch ends this comparison while the calling test
    // goes on. Each node's table is compared component by component through bits(), then the
    // per-face index (normal) and per-vertex indices (normals) of both the primitive and side B.
    ASSERT_EQ(expected.nodeCount(), actual.nodeCount());
    for (int i = 0; i < expected.nodeCount(); ++i) {
        const NodeRecord &e = expected.nodes[i], &a = actual.nodes[i];
        ASSERT_EQ(e.normals.size(), a.normals.size()) << "table of node " << i;
        for (std::size_t k = 0; k < e.normals.size(); ++k) {
            ASSERT_EQ(bits(e.normals[k].x), bits(a.normals[k].x)) << "node " << i << " normal " << k;
            ASSERT_EQ(bits(e.normals[k].y), bits(a.normals[k].y)) << "node " << i << " normal " << k;
            ASSERT_EQ(bits(e.normals[k].z), bits(a.normals[k].z)) << "node " << i << " normal " << k;
        }
        ASSERT_EQ(e.prim.normal, a.prim.normal) << "node " << i;
        ASSERT_EQ(e.prim.normals, a.prim.normals) << "node " << i;
        ASSERT_EQ(e.sideB.normal, a.sideB.normal) << "node " << i;
        ASSERT_EQ(e.sideB.normals, a.sideB.normals) << "node " << i;
    }
}

// Holds a builder rather than a model, so each use of the list builds a fresh model.
struct Fixture {
    std::string name;
    std::function<LodModel()> build;
};

// Nine fixtures for the broad comparison; the braced lists are the pType values given to the mesh
// builders in place of test::shadeTypes().
std::vector<Fixture> fixtures() {
    std::vector<Fixture> f = {
        {"every kind", [] { return test::everyKindModel(); }},
        {"mixed", [] { return test::mixedShadeModel(); }},
        {"box",
         [] {
             return test::boxMesh({5, 9, 13});
         }},
        {"box, one normal each",
         [] {
             return test::boxMesh({3, 7, 5});
         }},
        {"sphere", [] { return test::sphereMesh(7, 10, test::shadeTypes()); }},
        {"sphere, per vertex",
         [] {
             return test::sphereMesh(9, 14, {5, 9, 13});
         }},
        {"grid 1", [] { return test::gridMesh(12, 9, test::shadeTypes(), 1); }},
        {"grid 2",
         [] {
             return test::gridMesh(20, 14, {5, 9, 13, 17}, 2);
         }},
        {"grid 3", [] { return test::gridMesh(7, 30, test::shadeTypes(), 3); }},
    };
    return f;
}

TEST(AutoShader, TheProgramsShaderGivesTheReferencesBitsEverywhere) {
    // Each fixture's normals are computed once in base, and every reuse and angle combination
    // starts from two fresh copies, so neither pass sees the other's changes. Two reuse settings
    // times four angles gives 8 runs per fixture, 72 over the 9 fixtures.
    for (const Fixture& fixture : fixtures()) {
        LodModel base = fixture.build();
        calculateModelNormals(base);
        for (bool reuse : {false, true})
            for (double angle : {0.0, 45.0, 130.0, 180.0}) {
                SCOPED_TRACE(fixture.name + (reuse ? ", reuse" : ", no reuse") + ", filter " +
                             std::to_string(angle));
                LodModel expected = base, actual = base;
                // The filter is written in degrees and passed in radians; 0 and 180 are the two
                // ends of the range.
                const double f = shade::radians(angle);
                ShadeTotals e = test::referenceAutoShadeTables(expected, reuse, f);
                ShadeTotals a = autoShadeTables(actual, reuse, f);
                // The pass returns how many new normals it made and how many tables it rewrote;
                // both must match the reference before the tables themselves are compared.
                EXPECT_EQ(e.newNormals, a.newNormals);
                EXPECT_EQ(e.tables, a.tables);
                expectSameShading(expected, actual);
            }
    }
}

TEST(AutoShader, FixturesReachEveryPathOfTheRule) {
    // The mixed model is the one the comparison above relies on for the odd cases; it must really
    // contain them, or the comparison proves little.
    LodModel m = test::mixedShadeModel();
    calculateModelNormals(m);
    LodModel shaded = m;
    // Shades a copy at a 130 degree filter without reuse; the table count and the scan below show
    // which nodes the pass touched.
    ShadeTotals t = autoShadeTables(shaded, false, shade::radians(130));
    EXPECT_EQ(t.tables,
              5); // Root, SubTree, DOF, two hinges; the unused SubTree and the Special are left alone
    int lps = 0, specialPolygons = 0;
    for (const NodeRecord& n : shaded.nodes) {
        if (n.kind() == NodeKind::LP) ++lps;
        // A primitive counts as a Special polygon when the node its normalOwner names is a
        // Special; its per-vertex indices must stay as the fixture built them.
        if (isPrimitiveNode(n.kind()) && shaded.nodes[n.normalOwner].kind() == NodeKind::Special) {
            ++specialPolygons;
            EXPECT_EQ(n.prim.normals, (std::vector<int32_t>{0, 0, 0})); // untouched
        }
    }
    // At least nine LPs, so the side A and side B paths are taken many times.
    EXPECT_GE(lps, 9);
    EXPECT_EQ(specialPolygons, 1);
    // The SubTree that serves no polygon keeps its table.
    bool keptTable = false;
    // The unused SubTree is found by its exact two-entry table, which would differ had the pass
    // rewritten it.
    for (const NodeRecord& n : shaded.nodes)
        keptTable =
            keptTable || (n.kind() == NodeKind::SubTree && n.normals == NormalTable{{0, 1, 0}, {1, 0, 0}});
    EXPECT_TRUE(keptTable);
}

TEST(AutoShader, EqualNormalsShareUnderFilterZeroEvenWhenTheirDotExceedsOne) {
    // (0.6, 0.8, 0) in floats has a dot product with itself of 1.0000000477.
    LodModel m = newLodModel({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 0, 0}, {2, 1, 0}});
    Primitive a = makePrimitive(5, {0, 1, 2, 3}), b = makePrimitive(5, {1, 4, 5, 2});
    a.plane = b.plane = {0.6f, 0.8f, 0, 0};
    addChild(m, 0, makePrimitiveNode(NodeKind::PT, a));
    addChild(m, 0, makePrimitiveNode(NodeKind::PT, b));
    finishModel(m);
    // Confirms the premise of the test: computed in double, the squared length of the float vector
    // is above 1.
    ASSERT_GT(double(0.6f) * 0.6f + double(0.8f) * 0.8f, 1.0);
    LodModel reference = m;
    autoShadeTables(m, false, 0.0);
    test::referenceAutoShadeTables(reference, false, 0.0);
    EXPECT_EQ(m.nodes[1].prim.normals[1], m.nodes[2].prim.normals[0]); // vector 1
    EXPECT_EQ(m.nodes[1].prim.normals[2], m.nodes[2].prim.normals[3]); // vector 2
    expectSameShading(reference, m);
    // Sharing equal normals must not leave a NaN in the Root's table.
    for (const Vec3& n : m.nodes[0].normals)
        EXPECT_FALSE(std::isnan(n.x) || std::isnan(n.y) || std::isnan(n.z));
}

TEST(AutoShader, TheReducerTakesMinusZeroForZero) {
    LodModel m = newLodModel({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {5, 0, 0}, {6, 0, 0}, {5, 1, 0}});
    Primitive a = makePrimitive(3, {0, 1, 2}), b = makePrimitive(3, {3, 4, 5});
    // Two triangles that share no vector and whose planes differ only in the sign of x's zero.
    a.plane = {0.0f, 0.0f, 1, 0};
    b.plane = {-0.0f, 0.0f, 1, 0};
    addChild(m, 0, makePrimitiveNode(NodeKind::PT, a));
    addChild(m, 0, makePrimitiveNode(NodeKind::PT, b));
    finishModel(m);
    LodModel reference = m;
    // With reuse on, one new normal serves both planes, so -0.0f is taken as equal to 0.0f and b's
    // per-face index below is that normal's index 0.
    EXPECT_EQ(autoShadeTables(m, true, 1.0).newNormals, 1);
    test::referenceAutoShadeTables(reference, true, 1.0);
    expectSameShading(reference, m);
    EXPECT_EQ(m.nodes[2].prim.normal, 0);
}

TEST(AutoShader, SideBOfANeighbourCountsOnlyWithNormalsPerVertex) {
    // P shares vector 1 with an LP whose side A faces away (beyond the filter) and whose side B faces
    // the same way as P. Side B joins P's vertex normal when it has a normal per vertex.
    for (int32_t bType : {5, 3}) {
        SCOPED_TRACE(bType);
        LodModel m = newLodModel({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 0, 0}, {2, 1, 0}});
        Primitive p = makePrimitive(5, {0, 1, 2, 3});
        p.plane = {0, 0, 1, 0};
        // Both sides of the LP cover the quad 1, 4, 5, 2, so vector 1 is side B's first vertex,
        // hence sideB.normals[0] below.
        Primitive sideA = makePrimitive(5, {1, 4, 5, 2}), sideB = makePrimitive(bType, {1, 4, 5, 2});
        sideA.plane = {0, 0, -1, 0};
        sideB.plane = {0, 0, 1, 0};
        addChild(m, 0, makePrimitiveNode(NodeKind::PT, p));
        addChild(m, 0, makeLp(sideA, sideB));
        finishModel(m);
        LodModel reference = m;
        autoShadeTables(m, false, shade::radians(45));
        test::referenceAutoShadeTables(reference, false, shade::radians(45));
        expectSameShading(reference, m);
        // P's index at its position 1, which is the shared vector 1.
        const int32_t atP = m.nodes[1].prim.normals[1];
        // With a single normal, side B keeps its own plane's normal, which the check finds as the
        // last entry of the Root's table.
        if (bType == 5)
            EXPECT_EQ(m.nodes[2].sideB.normals[0], atP); // side B took P's normal for vector 1
        else
            EXPECT_EQ(m.nodes[2].sideB.normal, int32_t(m.nodes[0].normals.size()) - 1);
        // P's normal at vector 1 is its own plane's: side A lay beyond the filter.
        EXPECT_EQ(m.nodes[0].normals[atP].z, 1.0f);
    }
}

TEST(AutoShader, ProgressShowsTheNodeAsAPercentageOfTheNodeCount) {
    LodModel m = test::gridMesh(10, 10, {5});
    // The scripted UI answers the angle prompt with the queued 130 and records every progress
    // call.
    test::ScriptedUi ui;
    ui.angles.push_back(130.0);
    double angle = 130;
    ASSERT_TRUE(autoShade(m, false, angle, ui));
    ASSERT_FALSE(ui.progressPositions.empty());
    // Positions are integer percentages of the node being worked on: the first report is for node
    // 1 and the last for node nodeCount-1, so with 50 nodes they would be 2 and 98.
    EXPECT_EQ(ui.progressPositions.front(), 100 * 1 / m.nodeCount());
    EXPECT_EQ(ui.progressPositions.back(), 100 * (m.nodeCount() - 1) / m.nodeCount());
    EXPECT_TRUE(std::is_sorted(ui.progressPositions.begin(), ui.progressPositions.end()));
    EXPECT_EQ(ui.progressCaptions.back(), "Creating Shader Normals");
    EXPECT_TRUE(m.changed);
}

} // namespace
} // namespace ns
