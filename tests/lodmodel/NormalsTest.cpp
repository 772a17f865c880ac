/*
 * Tests the normal and plane tools: calcPolygonNormal on one node or on a working copy, the
 * whole-model calculation (calculateModelNormals, and globalNormalCalc with its message), and
 * autoShade with its filter angle and optional reducer. In the expected values a plane is (nx, ny,
 * nz, d), where n is the normalised cross product of the diagonals v2 − v0 and v3 − v1, and d =
 * −n·v0. The Examples table builds a fresh model for each row, runs an action against a ScriptedUi
 * with the angle starting at kDefaultFilterAngle, checks the model, the messages and the angle,
 * and finally requires every scripted answer to be used.
 */
#include "lodmodel/Normals.h"
#include "lodmodel/LodBuilder.h"
#include "support/ScriptedUi.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace ns {
namespace {

using test::ScriptedUi;
using Plane = std::array<float, 4>;

// A Root over the vectors with one polygon node of the kind below it.
LodModel onePolygon(const VectorTable& vectors, NodeRecord node) {
    LodModel m = newLodModel(vectors);
    addChild(m, 0, std::move(node));
    finishModel(m);
    return m;
}

// The plane defaults to all zeros, so a plane that was never written reads back as {0, 0, 0, 0}.
NodeRecord pt(int32_t type, std::vector<int32_t> vertices, Plane plane = {}) {
    Primitive p = makePrimitive(type, std::move(vertices));
    p.plane = plane;
    return makePrimitiveNode(NodeKind::PT, p);
}

// A unit square in z = 0, wound counter-clockwise seen from +z.
const VectorTable kSquare{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};

// Three faces meeting along x = 1: two coplanar ones on the floor and a wall at right angles to them.
LodModel threeFaces() {
    // Two type-5 floor faces lie on either side of x = 0. A wall stands on x = 1 and shares
    // vectors 1 and 3 with the second floor face at a 90° angle.
    LodModel m = newLodModel(
        {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {-1, 0, 0}, {-1, 1, 0}, {1, 0, 1}, {1, 1, 1}});
    addChild(m, 0, pt(5, {4, 0, 2, 5}));
    addChild(m, 0, pt(5, {0, 1, 3, 2}));
    addChild(m, 0, pt(5, {1, 3, 7, 6}));
    finishModel(m);
    return m;
}

// Two separate flat squares in the same plane, one normal each.
LodModel twoFlatSquares() {
    // The squares have type 3, so each carries a single normal instead of one per corner.
    LodModel m =
        newLodModel({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 0, 0}, {3, 0, 0}, {3, 1, 0}, {2, 1, 0}});
    addChild(m, 0, pt(3, {0, 1, 2, 3}));
    addChild(m, 0, pt(3, {4, 5, 6, 7}));
    finishModel(m);
    return m;
}

struct Example {
    const char* name;
    std::function<LodModel()> model;
    // The angle is passed by reference, so checks can see whether autoShade kept an entered
    // filter.
    std::function<void(LodModel&, ScriptedUi&, double& angle)> act;
    std::function<void(const LodModel&, const ScriptedUi&, double angle)> check;
};

void expectPlane(const Primitive& p, Plane expected) {
    for (int k = 0; k < 4; ++k)
        EXPECT_FLOAT_EQ(p.plane[k], expected[k]) << "component " << k;
}

// The examples of the normals and shading rules, one row each.
TEST(Normals, Examples) {
    const std::vector<Example> examples = {
        {"triangle",
         [] {
             // The edges (1, 0, 0) and (0, 1, 0) from the origin give the normal (0, 0, 1), and d
             // = 0.
             return onePolygon({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, pt(2, {0, 1, 2}));
         },
         [](LodModel& m, ScriptedUi& ui, double&) { globalNormalCalc(m, ui); },
         [](const LodModel& m, const ScriptedUi& ui, double) {
             expectPlane(m.nodes[1].prim, {0, 0, 1, 0});
             EXPECT_EQ(ui.lastMessage().text, "1 of 1 draw nodes have been updated.");
             EXPECT_EQ(ui.lastMessage().title, "Normal Calculations");
             EXPECT_EQ(ui.lastMessage().icon, Icon::Information);
             EXPECT_TRUE(m.changed);
         }},
        {"square: the diagonals give (0, 0, 2), normalised",
         [] {
             // v2 − v0 = (1, 1, 0) and v3 − v1 = (−1, 1, 0). Their cross product's z is 1·1 −
             // 1·(−1) = 2, which normalises to (0, 0, 1).
             return onePolygon(kSquare, pt(2, {0, 1, 2, 3}));
         },
         [](LodModel& m, ScriptedUi& ui, double&) { globalNormalCalc(m, ui); },
         [](const LodModel& m, const ScriptedUi&, double) {
             expectPlane(m.nodes[1].prim, {0, 0, 1, 0});
         }},
        {"LP with side B reversed: skipped by the global calculation",
         [] {
             return onePolygon(kSquare,
                               makeLp(makePrimitive(2, {0, 1, 2, 3}), makePrimitive(2, {3, 2, 1, 0})));
         },
         [](LodModel& m, ScriptedUi& ui, double&) { globalNormalCalc(m, ui); },
         [](const LodModel& m, const ScriptedUi& ui, double) {
             // The global pass leaves both sides' planes at zero and does not count the node.
             expectPlane(m.nodes[1].prim, {0, 0, 0, 0});
             expectPlane(m.nodes[1].sideB, {0, 0, 0, 0});
             EXPECT_EQ(ui.lastMessage().text, "0 of 1 draw nodes have been updated.");
         }},
        {"LP with side B reversed: refused by Calc",
         [] {
             return onePolygon(kSquare,
                               makeLp(makePrimitive(2, {0, 1, 2, 3}), makePrimitive(2, {3, 2, 1, 0})));
         },
         [](LodModel& m, ScriptedUi& ui, double&) {
             // The calculation runs on a copy that is then written back, so the check shows that
             // the refusal wrote no plane.
             NodeRecord copy = m.nodes[1];
             EXPECT_EQ(calcPolygonNormal(m, copy, PolygonSide::A, ui).status, CalcStatus::SidesDiffer);
             m.nodes[1] = copy;
         },
         [](const LodModel& m, const ScriptedUi& ui, double) {
             expectPlane(m.nodes[1].prim, {0, 0, 0, 0});
             EXPECT_EQ(ui.lastMessage().text, "Vectors on SideA and SideB must be in the same order.");
             EXPECT_EQ(ui.lastMessage().title, "Vector Error");
             EXPECT_EQ(ui.lastMessage().icon, Icon::Information);
         }},
        {"degenerate polygon keeps its plane",
         [] {
             // The three corners are collinear, so the cross product is zero and the plane already
             // present is left as it was.
             return onePolygon({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, pt(2, {0, 1, 2}, {0.5f, 0.5f, 0.5f, 7}));
         },
         [](LodModel& m, ScriptedUi& ui, double&) { globalNormalCalc(m, ui); },
         [](const LodModel& m, const ScriptedUi& ui, double) {
             expectPlane(m.nodes[1].prim, {0.5f, 0.5f, 0.5f, 7});
             EXPECT_EQ(ui.lastMessage().text, "0 of 1 draw nodes have been updated.");
         }},
        {"filter 0: only the coplanar faces share their corner", threeFaces,
         [](LodModel& m, ScriptedUi& ui, double& angle) {
             // At 0°, only the two coplanar floor faces share the normal at vector 0. The wall
             // meets the floor at 90° and keeps its own normals.
             ui.angles.push_back(0.0);
             EXPECT_TRUE(autoShade(m, false, angle, ui));
         },
         [](const LodModel& m, const ScriptedUi&, double angle) {
             EXPECT_EQ(angle, 0.0);
             const Primitive &a = m.nodes[1].prim, &b = m.nodes[2].prim, &c = m.nodes[3].prim;
             EXPECT_EQ(a.normals[1], b.normals[0]); // vector 0, both on the floor
             EXPECT_NE(b.normals[1], c.normals[0]); // vector 1, floor and wall
             EXPECT_NE(b.normals[2], c.normals[1]); // vector 3
         }},
        {"filter 130: the wall shares the corner too", threeFaces,
         [](LodModel& m, ScriptedUi& ui, double& angle) {
             // 90° is within 130°, so the floor and the wall share their normals at vectors 1 and
             // 3.
             ui.angles.push_back(130.0);
             EXPECT_TRUE(autoShade(m, false, angle, ui));
         },
         [](const LodModel& m, const ScriptedUi& ui, double) {
             const Primitive &b = m.nodes[2].prim, &c = m.nodes[3].prim;
             EXPECT_EQ(b.normals[1], c.normals[0]);
             EXPECT_EQ(b.normals[2], c.normals[1]);
             // Floor (0, 0, 1) and wall (1, 0, 0) averaged by their angles, not renormalised.
             const Vec3 shared = m.nodes[0].normals[b.normals[1]];
             const double half = M_PI / 4;
             // Both x and z come out as cos(π/4) ≈ 0.7071, with y = cos(π/2).
             EXPECT_FLOAT_EQ(shared.x, float(std::cos(half)));
             EXPECT_FLOAT_EQ(shared.y, float(std::cos(M_PI / 2)));
             EXPECT_FLOAT_EQ(shared.z, float(std::cos(half)));
             EXPECT_EQ(ui.progressCaptions.back(), "Creating Shader Normals");
             EXPECT_EQ(ui.lastMessage().title, "Auto Shader");
         }},
        {"AutoShader Calc: two flat squares, one normal each", twoFlatSquares,
         [](LodModel& m, ScriptedUi& ui, double& angle) {
             // Without the reducer, each square gets its own new entry, even though both are (0,
             // 0, 1), which makes two entries in the Root's one table.
             ui.angles.push_back(130.0);
             autoShade(m, false, angle, ui);
         },
         [](const LodModel& m, const ScriptedUi& ui, double) {
             EXPECT_EQ(m.nodes[1].prim.normal, 0);
             EXPECT_EQ(m.nodes[2].prim.normal, 1);
             EXPECT_EQ(m.nodes[0].normals, (NormalTable{{0, 0, 1}, {0, 0, 1}}));
             EXPECT_EQ(ui.lastMessage().text,
                       "The model has been automatically shaded. 2 new normals within 1 tables.");
         }},
        {"AutoShader Reducer: the same squares share one entry", twoFlatSquares,
         [](LodModel& m, ScriptedUi& ui, double& angle) {
             // The Yes answer lets the reducer run, and the two identical normals collapse into
             // entry 0.
             ui.answer(Answer::Yes);
             ui.angles.push_back(130.0);
             autoShade(m, true, angle, ui);
         },
         [](const LodModel& m, const ScriptedUi& ui, double) {
             EXPECT_EQ(m.nodes[1].prim.normal, 0);
             EXPECT_EQ(m.nodes[2].prim.normal, 0);
             EXPECT_EQ(m.nodes[0].normals, (NormalTable{{0, 0, 1}}));
             const auto asks = ui.ofKind(test::UiCall::Kind::Ask);
             ASSERT_EQ(asks.size(), 1u);
             EXPECT_EQ(asks[0].text,
                       "This function will combine shader normals of nodes which use the same \n"
                       "vertex indicies, but face opposite directions (e.g., wings or tail).\n"
                       "Do you wish to continue?");
             EXPECT_EQ(asks[0].title, "AutoSahade and Normals Reducer");
             EXPECT_EQ(asks[0].icon, Icon::Warning);
             EXPECT_EQ(ui.lastMessage().text,
                       "The model has been automatically shaded. 1 new normals within 1 tables.");
         }},
        {"Reducer answered No: nothing asked further, nothing changed", twoFlatSquares,
         [](LodModel& m, ScriptedUi& ui, double& angle) {
             // After No, no angle is asked (the angle queue is empty and expectAllUsed passes),
             // and no message is shown.
             ui.answer(Answer::No);
             EXPECT_FALSE(autoShade(m, true, angle, ui));
         },
         [](const LodModel& m, const ScriptedUi& ui, double) {
             EXPECT_TRUE(ui.messages().empty());
             EXPECT_TRUE(m.nodes[0].normals.empty());
             EXPECT_FALSE(m.changed);
         }},
        {"181 is refused and not kept", twoFlatSquares,
         [](LodModel& m, ScriptedUi& ui, double& angle) {
             // An angle above 180 is refused, and the angle stays at its starting 130.
             ui.angles.push_back(181.0);
             EXPECT_FALSE(autoShade(m, false, angle, ui));
         },
         [](const LodModel& m, const ScriptedUi& ui, double angle) {
             EXPECT_EQ(angle, 130.0);
             EXPECT_EQ(ui.lastMessage().text, "Filter must be between 0 and 180 degrees.");
             EXPECT_EQ(ui.lastMessage().title, "Error");
             EXPECT_EQ(ui.lastMessage().icon, Icon::Warning);
             EXPECT_EQ(m.nodes[1].prim.normal, 0);
             EXPECT_TRUE(m.nodes[0].normals.empty());
             EXPECT_FALSE(m.changed);
         }},
        {"180.4 is refused although its whole part is 180", twoFlatSquares,
         [](LodModel& m, ScriptedUi& ui, double& angle) {
             // The whole fraction is compared, so 180.4 is refused just as 181 is.
             ui.angles.push_back(180.4);
             EXPECT_FALSE(autoShade(m, false, angle, ui));
         },
         [](const LodModel&, const ScriptedUi& ui, double angle) {
             EXPECT_EQ(angle, 130.0);
             EXPECT_EQ(ui.lastMessage().text, "Filter must be between 0 and 180 degrees.");
         }},
        {"Cancel of the angle ends without a word", twoFlatSquares,
         [](LodModel& m, ScriptedUi& ui, double& angle) {
             // A cancelled angle entry (nullopt) stops before any progress caption or message.
             ui.angles.push_back(std::nullopt);
             EXPECT_FALSE(autoShade(m, false, angle, ui));
         },
         [](const LodModel& m, const ScriptedUi& ui, double angle) {
             EXPECT_EQ(angle, 130.0);
             EXPECT_TRUE(ui.messages().empty());
             EXPECT_TRUE(ui.progressCaptions.empty());
             EXPECT_FALSE(m.changed);
         }},
        {"an accepted angle is kept and offered next time", twoFlatSquares,
         [](LodModel& m, ScriptedUi& ui, double& angle) {
             // The first call accepts 45.5. The second call offers "45.5" as its starting text and
             // is then cancelled.
             ui.angles.push_back(45.5);
             ui.angles.push_back(std::nullopt);
             autoShade(m, false, angle, ui);
             autoShade(m, false, angle, ui);
         },
         [](const LodModel&, const ScriptedUi& ui, double angle) {
             EXPECT_EQ(angle, 45.5);
             const auto asked = ui.ofKind(test::UiCall::Kind::FilterAngle);
             ASSERT_EQ(asked.size(), 2u);
             EXPECT_EQ(asked[0].text, "130.0");
             EXPECT_EQ(asked[1].text, "45.5");
         }},
    };
    for (const Example& e : examples) {
        SCOPED_TRACE(e.name);
        LodModel m = e.model();
        ScriptedUi ui;
        double angle = kDefaultFilterAngle;
        e.act(m, ui, angle);
        e.check(m, ui, angle);
        ui.expectAllUsed();
    }
}

TEST(Normals, CalcOnAWorkingCopyUsesItsSideTable) {
    LodModel m = onePolygon({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {0, 0, 5}},
                            makePrimitiveNode(NodeKind::PT, makePrimitive(2, {0, 1, 2})));
    WorkingCopy wc;
    ASSERT_TRUE(makeWorkingCopy(m, 1, wc));
    // The triangle's corners are now (0,0,0), (2,0,0) and (2,0,2), so its normal lies along ±y
    // with d = 0.
    wc.vectors[2] = {2, 0, 2}; // moved in the dialog: the triangle now stands in the plane y = 0
    ScriptedUi ui;
    CalcResult r = calcPolygonNormal(wc, PolygonSide::A, ui);
    ASSERT_EQ(r.status, CalcStatus::Done);
    const Plane& p = wc.copy.prim.plane;
    EXPECT_EQ(p[0], 0.0f);
    EXPECT_EQ(std::fabs(p[1]), 1.0f);
    EXPECT_EQ(p[2], 0.0f);
    EXPECT_EQ(p[3], 0.0f);
    // Only the working copy gets the plane. The model's node keeps its zero plane.
    EXPECT_EQ(m.nodes[1].prim.plane, (Plane{0, 0, 0, 0})); // the model waits for "Accept"
    WorkingCopy none;
    none.copy = m.nodes[1];
    // A working copy with no vectors cannot compute and reports NoVectorTable.
    EXPECT_EQ(calcPolygonNormal(none, PolygonSide::A, ui).status, CalcStatus::NoVectorTable);
    EXPECT_EQ(ui.lastMessage().text, "Unable to load the current vector table.");
}

TEST(Normals, CalcWorksInFloatOnTheAskedSideAndShowsItsRefusals) {
    LodModel m = onePolygon({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {0, 0, 5}},
                            makeLp(makePrimitive(2, {4, 1, 2, 3}), makePrimitive(2, {4, 1, 2, 3})));
    NodeRecord copy = m.nodes[1];
    ScriptedUi ui;
    // Only the asked side B is computed. Side A's plane stays zero on the copy.
    CalcResult r = calcPolygonNormal(m, copy, PolygonSide::B, ui);
    EXPECT_EQ(r.status, CalcStatus::Done);
    EXPECT_EQ(copy.prim.plane, (Plane{0, 0, 0, 0})); // side A is not the one asked
    // Side A's plane through (0,0,5), (2,0,0), (2,2,0), (0,2,0), turned over for side B.
    std::array<float, 4> a{};
    {
        // The diagonals are (2,2,0) − (0,0,5) = (2,2,−5) and (0,2,0) − (2,0,0) = (−2,2,0). Their
        // cross product is (10, 10, 8) with length √264 ≈ 16.25, and d = −(nz · 5) because v0 =
        // (0, 0, 5).
        const float e1x = 2, e1y = 2, e1z = -5, e2x = -2, e2y = 2, e2z = 0;
        float nx = e1y * e2z - e1z * e2y, ny = e1z * e2x - e1x * e2z, nz = e1x * e2y - e1y * e2x;
        const float len = std::sqrt(nx * nx + ny * ny + nz * nz);
        nx /= len, ny /= len, nz /= len;
        a = {nx, ny, nz, -(nz * 5)};
    }
    // Side B gets side A's plane with all four components negated.
    EXPECT_EQ(copy.sideB.plane, (Plane{-a[0], -a[1], -a[2], -a[3]}));
    EXPECT_EQ(r.plane, copy.sideB.plane);
    // Values are printed in a 10-character field with six decimals, and the minus sign takes one
    // of the padding spaces.
    EXPECT_EQ(planeFieldText(0.5f), "  0.500000");
    EXPECT_EQ(planeFieldText(-1.0f), " -1.000000");
    EXPECT_TRUE(ui.messages().empty());
}

TEST(Normals, CalcRefusals) {
    struct Case {
        const char* name;
        NodeRecord node;
        int tableOwner;
        VectorTable vectors;
        CalcStatus status;
        const char* text;
        const char* title;
    };
    // 1e30 squared overflows float, so the length is not finite and the polygon counts as
    // degenerate, with no message shown.
    const VectorTable huge{{0, 0, 0}, {1e30f, 0, 0}, {1e30f, 1e30f, 0}, {0, 1e30f, 0}};
    const std::vector<Case> cases = {
        {"slot", makeSlot(1), 0, kSquare, CalcStatus::WrongKind,
         "You can not calculate normals on this node type.", "Normal Error"},
        {"no vector table", pt(2, {0, 1, 2}), 2, kSquare, CalcStatus::NoVectorTable,
         "Unable to load the current vector table.", "Vector Error"},
        {"two vertices", pt(2, {0, 1}), 0, kSquare, CalcStatus::TooFewVertices,
         "Polygons need at least 3 vertices to calculate a normal.", "Vertice Error"},
        {"corner outside the table", pt(2, {0, 1, 9}), 0, kSquare, CalcStatus::VertexOutOfRange,
         "A corner of this polygon names a vector outside the vector table.", "Vector Error"},
        {"length overflows in float", pt(2, {0, 1, 2, 3}, {0, 1, 0, 4}), 0, huge, CalcStatus::Degenerate,
         nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LodModel m = newLodModel(c.vectors);
        addChild(m, 0, makeSlot(0));
        addChild(m, 0, pt(2, {0}));
        finishModel(m);
        NodeRecord node = c.node;
        node.tableOwner = c.tableOwner;
        const Plane before = node.prim.plane;
        ScriptedUi ui;
        CalcResult r = calcPolygonNormal(m, node, PolygonSide::A, ui);
        EXPECT_EQ(r.status, c.status);
        // Every refusal leaves the node's plane exactly as it was.
        EXPECT_EQ(node.prim.plane, before);
        if (c.text) {
            EXPECT_EQ(ui.lastMessage().text, c.text);
            EXPECT_EQ(ui.lastMessage().title, c.title);
            EXPECT_EQ(ui.lastMessage().icon, Icon::Information);
        } else {
            EXPECT_TRUE(ui.messages().empty());
        }
    }
}

TEST(Normals, GlobalCalculationWorksInDoubleAndSkipsWhatItCannotCompute) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The NaN in vector 4 makes any plane that uses it non-finite.
    LodModel m = newLodModel({{0, 0, 0}, {3, 0, 0}, {3, 1, 1}, {0, 1, 1}, {nan, 0, 0}});
    addChild(m, 0, pt(2, {0, 1, 2, 3}));            // 1: computed
    addChild(m, 0, pt(1, {0, 1, 2}));               // 2: a line has no plane
    addChild(m, 0, pt(2, {0, 1, 9}, {1, 2, 3, 4})); // 3: a corner outside the table
    addChild(m, 0, pt(2, {4, 1, 2}, {1, 2, 3, 4})); // 4: NaN vector, length not finite
    // A fifth corner that names vector 9 does not matter, because only the first four corners are
    // used, so the plane equals node 1's.
    addChild(m, 0, pt(2, {0, 1, 2, 3, 9}));         // 5: only the first four corners count
    addChild(m, 0,
             makeLp(makePrimitive(2, {0, 1, 2}), makePrimitive(0, {0, 1, 2}))); // 6: side B has no plane
    // Both sides are computed from the same corners, and side B gets side A's plane turned over.
    addChild(m, 0, makeLp(makePrimitive(3, {0, 1, 2}), makePrimitive(5, {0, 1, 2})));    // 7
    // The two sides list different vertices, so the node is skipped and both planes stay zero.
    addChild(m, 0, makeLp(makePrimitive(2, {0, 1, 2}), makePrimitive(2, {0, 1, 2, 3}))); // 8: sides differ
    finishModel(m);
    NormalTotals t = calculateModelNormals(m);
    EXPECT_EQ(m.nodes[8].prim.plane, (Plane{0, 0, 0, 0}));
    // All eight nodes count as draw nodes. Only nodes 1, 5, 6 and 7 are updated.
    EXPECT_EQ(t.drawNodes, 8);
    EXPECT_EQ(t.updated, 4);
    // The bare calculation does not set changed. globalNormalCalc does (see the "triangle"
    // example).
    EXPECT_FALSE(m.changed);
    // e1 = (3,1,1), e2 = (-3,1,1): n = (0, -6, 6), L = sqrt(72).
    const double len = std::sqrt(72.0);
    // v0 is the origin, so d is 0.
    const Plane expected{0.0f, float(-6 / len), float(6 / len),
                         float(-(0 * 0 + (-6 / len) * 0 + (6 / len) * 0))};
    EXPECT_EQ(m.nodes[1].prim.plane, expected);
    EXPECT_EQ(m.nodes[2].prim.plane, (Plane{0, 0, 0, 0}));
    EXPECT_EQ(m.nodes[3].prim.plane, (Plane{1, 2, 3, 4}));
    EXPECT_EQ(m.nodes[4].prim.plane, (Plane{1, 2, 3, 4}));
    EXPECT_EQ(m.nodes[5].prim.plane, expected);
    for (int k = 0; k < 4; ++k)
        EXPECT_FLOAT_EQ(m.nodes[6].prim.plane[k], expected[k]);
    EXPECT_EQ(m.nodes[6].sideB.plane, (Plane{0, 0, 0, 0}));
    const Plane a7 = m.nodes[7].prim.plane;
    // The three-corner side A of node 7 gives exactly the same plane as node 6's side A.
    EXPECT_EQ(a7, m.nodes[6].prim.plane);
    EXPECT_EQ(m.nodes[7].sideB.plane, (Plane{-a7[0], -a7[1], -a7[2], -a7[3]}));
}

TEST(Normals, GlobalCalculationStopsAtAPolygonWithoutVectorTable) {
    LodModel m = newLodModel(kSquare);
    addChild(m, 0, pt(2, {0, 1, 2}));
    addChild(m, 0, pt(2, {0, 1, 2}));
    addChild(m, 0, pt(2, {0, 1, 2}));
    addChild(m, 0, makeSlot(0));
    finishModel(m);
    // Node 2 takes its vectors from the Slot, which has none, so the pass stops there.
    m.nodes[2].tableOwner = 4; // the Slot
    NormalTotals t = calculateModelNormals(m);
    EXPECT_TRUE(t.stopped);
    // Nodes 1 and 2 were counted before the stop, only node 1 was updated, and node 3 was never
    // reached.
    EXPECT_EQ(t.drawNodes, 2);
    EXPECT_EQ(t.updated, 1);
    EXPECT_EQ(m.nodes[3].prim.plane, (Plane{0, 0, 0, 0}));
}

TEST(Normals, WithoutPolygonsBothToolsChangeNothing) {
    LodModel m = newLodModel(kSquare, {{1, 0, 0}});
    addChild(m, 0, makeSlot(0));
    finishModel(m);
    ScriptedUi ui;
    EXPECT_EQ(globalNormalCalc(m, ui).drawNodes, 0);
    EXPECT_EQ(ui.lastMessage().text, "0 of 0 draw nodes have been updated.");
    ui.angles.push_back(90.0);
    double angle = 130.0;
    // With no polygons, autoShade still succeeds, adds no normals, keeps the Root's existing
    // normal and leaves changed unset.
    EXPECT_TRUE(autoShade(m, false, angle, ui));
    EXPECT_EQ(ui.lastMessage().text,
              "The model has been automatically shaded. 0 new normals within 0 tables.");
    EXPECT_EQ(m.nodes[0].normals, (NormalTable{{1, 0, 0}}));
    EXPECT_FALSE(m.changed);
}

TEST(Normals, GlobalNormalsCalcAsksFirst) {
    LodModel m = onePolygon(kSquare, pt(2, {0, 1, 2, 3}));
    ScriptedUi ui;
    // The answers are used in order: No for the first call and Yes for the second.
    ui.answer(Answer::No).answer(Answer::Yes);
    EXPECT_FALSE(globalNormalCalcAsked(m, ui));
    EXPECT_TRUE(ui.messages().empty());
    EXPECT_FALSE(m.changed);
    // After Yes, the calculation runs and reports its totals.
    EXPECT_TRUE(globalNormalCalcAsked(m, ui));
    const auto asks = ui.ofKind(test::UiCall::Kind::Ask);
    ASSERT_EQ(asks.size(), 2u);
    EXPECT_EQ(asks[0].text,
              "This function calculates the Normals for the current LOD.\nDo you wish to continue?");
    EXPECT_EQ(asks[0].title, "Global Normals Calc");
    EXPECT_EQ(asks[0].buttons, Buttons::YesNo);
    EXPECT_EQ(ui.lastMessage().text, "1 of 1 draw nodes have been updated.");
    EXPECT_TRUE(m.changed);
}

} // namespace
} // namespace ns
