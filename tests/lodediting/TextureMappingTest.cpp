/*
 * Exercises the texture mapping core through its free functions (gathering the working set,
 * joining texture vertices, projection, normalise, skew, rotate, bitmap export) and through a
 * TextureMapping object driven as the dialog would drive it. The Dialog fixture owns the model,
 * settings store, workspace, scripted UI and run settings, and builds the TextureMapping only when
 * open is called. Tests therefore set run values or the editor selection first and then open.
 * Edits made with the arrows and other controls stay in the working set until apply or accept
 * copies them into d.model and sets its changed flag, while join changes the model at once.
 * Scripted UI answers are used up in order, and the recorded calls are checked afterwards.
 */
#include "lodediting/TextureMapping.h"

#include "TexMapFixtures.h"
#include "drawing/Pens.h"
#include "support/RecordingCanvas.h"
#include "support/ScriptedUi.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace ns {
namespace {

using test::DrawCall;
using test::RecordingCanvas;
using test::ScriptedUi;
using test::sharedEdgeModel;
using test::texturedModel;
using test::texturedSide;

// The dialog's core over a model, with an empty database (no textures held).
struct Dialog {
    // ws is built from store, which is declared after model and before ws, so it is already
    // constructed here; moving the store field below ws would hand the workspace an unbuilt store.
    explicit Dialog(LodModel m) : model(std::move(m)), ws(store) {}
    TextureMapping& open(std::vector<int> selection) {
        // emplace destroys any earlier mapping first, so open may be called again. The lambda
        // captures this and reads editorSelection when it is called, not now, so an opened Dialog
        // must stay where it is, and later changes to editorSelection are seen by apply.
        mapping.emplace(TexMapContext{model, ws, ui, run, 2, [this] { return editorSelection; }});
        mapping->open(selection);
        return *mapping;
    }
    LodModel model;
    MemorySettingsStore store;
    Workspace ws;
    ScriptedUi ui;
    TexMapRunSettings run;
    std::vector<int> editorSelection;
    std::optional<TextureMapping> mapping;
};

// ASSERT_EQ returns from this void helper when the sizes differ, so the loop never indexes past
// the shorter vector; each failure is tagged with its index k.
void expectNear(const std::vector<TexCoord>& a, const std::vector<TexCoord>& b, float eps) {
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t k = 0; k < a.size(); ++k) {
        EXPECT_NEAR(a[k].u, b[k].u, eps) << k;
        EXPECT_NEAR(a[k].v, b[k].v, eps) << k;
    }
}

TEST(TexMapWorkingSet, GathersTexturedSidesOfThePositionWithSideBApart) {
    // Node 1 is a PT on position 0 and node 2 a PT on position 1; node 3 (an LP with both sides on
    // position 0) and node 4 (untextured) are added below.
    LodModel m = texturedModel({10, 11}, {texturedSide({{0, 0}, {1, 0}, {1, 1}}, 0),
                                          texturedSide({{0.2f, 0.2f}, {0.3f, 0.3f}, {0.4f, 0.2f}}, 1)});
    // An LP whose side B uses position 0 too, and an untextured side.
    m.nodes.push_back(test::polygonNode(NodeKind::LP, 3,
                                        texturedSide({{0.5f, 0.5f}, {0.6f, 0.5f}, {0.6f, 0.6f}}, 0),
                                        texturedSide({{0.7f, 0.7f}, {0.8f, 0.7f}, {0.8f, 0.8f}}, 0)));
    // pType 2 and no pairs: buildWorkingSet must skip this side although it is selected.
    Primitive flat;
    flat.pType = 2;
    flat.nVert = 3;
    flat.vertices = {0, 1, 2};
    m.nodes.push_back(test::polygonNode(NodeKind::PT, 4, flat));

    // Node 2 is on the other position, node 4 is untextured, and 99 and -1 lie outside the model,
    // which leaves node 1, node 3 side A and node 3 side B in selection order. Each has 3 pairs,
    // so the offsets are 0, 3 and 6, and there are 9 coords in all.
    TexMapWorkingSet s = buildWorkingSet(m, {1, 2, 3, 4, 99, -1}, 0);
    ASSERT_EQ(s.polygons.size(), 3u);
    EXPECT_EQ(s.polygons[1].node, 3);
    EXPECT_FALSE(s.polygons[1].sideB);
    EXPECT_EQ(s.polygons[2].node, 3);
    EXPECT_TRUE(s.polygons[2].sideB);
    EXPECT_EQ(s.polygons[2].offset, 6);
    EXPECT_EQ(s.coords.size(), 9u);
    EXPECT_EQ(s.coords[6], (TexCoord{0.7f, 0.7f}));
    // Node 4 has no texture and is passed over; node 2 is the first textured node in the list, so
    // its position 1 is returned rather than node 1's 0.
    EXPECT_EQ(firstTexturePosition(m, {4, 2, 1}), 1);
    // Node 0 is the Root and node 4 is untextured, so no position is found.
    EXPECT_FALSE(firstTexturePosition(m, {0, 4}).has_value());
}

TEST(TexMapWorkingSet, SideBOfANodeBeyond16383WritesItsOwnNode) {
    LodModel m = texturedModel({5}, {});
    // The nodes are filled with Root copies and then overwritten below with empty PTs, so only
    // nodes 2 and 16386 carry textured sides.
    m.nodes.resize(16390, test::rootNode({}));
    for (int n = 1; n < 16390; ++n)
        m.nodes[std::size_t(n)] = test::polygonNode(NodeKind::PT, n, Primitive{});
    m.nodes[2] = test::polygonNode(NodeKind::LP, 2, texturedSide({{0, 0}, {1, 0}, {1, 1}}),
                                   texturedSide({{0.1f, 0.1f}, {0.2f, 0.1f}, {0.2f, 0.2f}}));
    // 16386 is 2 + 16384; the last check confirms that writing node 2's side B leaves this node's
    // pairs untouched.
    m.nodes[16386] =
        test::polygonNode(NodeKind::PT, 16386, texturedSide({{0.3f, 0.3f}, {0.4f, 0.3f}, {0.4f, 0.4f}}));
    const LodModel before = m;
    Dialog d(std::move(m));
    TextureMapping& t = d.open({2});
    // Side B gets its own line after side A, with the node label followed by a "-Side B" suffix.
    ASSERT_EQ(t.nodeLines(), (std::vector<std::string>{"2.LP", "2.LP-Side B"}));
    // The arrow shifts the working set; only apply copies the change into d.model.
    t.arrow(TexMapArrow::Right, false);
    t.apply();
    EXPECT_NE(d.model.nodes[2].sideB.uvs, before.nodes[2].sideB.uvs);
    EXPECT_EQ(d.model.nodes[16386].prim.uvs, before.nodes[16386].prim.uvs);
}

TEST(TexMapDialog, OpeningWithoutTexturedNodesWarnsAndStaysEmpty) {
    Dialog d(texturedModel({0}, {texturedSide({{0, 0}, {1, 0}, {1, 1}})}));
    // The model's only textured side is on node 1, but the selection holds just the Root, so the
    // set is empty and one warning is shown.
    TextureMapping& t = d.open({0});
    EXPECT_TRUE(t.set().polygons.empty());
    ASSERT_EQ(d.ui.messages().size(), 1u);
    EXPECT_EQ(d.ui.messages()[0].text, "No textured nodes found among those selected.");
    EXPECT_EQ(d.ui.messages()[0].title, "No Texture Nodes");
    EXPECT_EQ(d.ui.messages()[0].icon, Icon::Warning);
    // Every control on the empty set is harmless.
    t.arrow(TexMapArrow::Left, true);
    t.incDec(true);
    t.rotate(true);
    t.mirror(true);
    t.project(Projection::Top);
    EXPECT_EQ(t.join(), JoinOutcome::NotRun);
    RecordingCanvas c;
    t.draw(c, 256, {240, 240, 240});
    EXPECT_TRUE(c.lines().empty());
    EXPECT_FALSE(d.model.changed);
}

TEST(TexMapDialog, ListsTexturesAndPolygons) {
    // Position 1 holds -1 and position 2 holds 40; the one side uses position 2, so the set opens
    // on that position.
    Dialog d(texturedModel({12, -1, 40}, {texturedSide({{0, 0}, {1, 0}, {1, 1}}, 2)}));
    TextureMapping& t = d.open({1});
    // Each line shows the position index followed by the texture number in brackets.
    EXPECT_EQ(t.textureLines(), (std::vector<std::string>{"0 [12]", "1 [-1]", "2 [40]"}));
    EXPECT_EQ(t.set().position, 2);
    EXPECT_EQ(t.nodeLines(), (std::vector<std::string>{"1.PT"}));
    // No texture of the directory: choosing is ignored, and the area shows the background only.
    EXPECT_FALSE(t.chooseTexture(1));
    EXPECT_FALSE(t.chooseTexture(7));
    EXPECT_EQ(t.set().position, 2);
    EXPECT_EQ(t.picture().width, 0);
}

TEST(TexMapDialog, ToleranceAndAngleTexts) {
    Dialog d(sharedEdgeModel(0.0005f));
    TextureMapping& t = d.open({1, 2});
    // By default the tolerance is printed with five decimals and the angle right-aligned in six
    // characters with two decimals.
    EXPECT_EQ(t.toleranceText(), "0.00100");
    EXPECT_EQ(t.angleText(), " 45.00");
    // Text that does not parse as a number is refused and the old value stays, as the next check
    // shows.
    EXPECT_FALSE(t.setToleranceText("abc"));
    EXPECT_FALSE(t.setAngleText("nan"));
    EXPECT_EQ(t.toleranceText(), "0.00100");
    // Surrounding spaces are accepted, and the value lands in d.run, which the dialog writes
    // through.
    EXPECT_TRUE(t.setToleranceText(" 0.002 "));
    EXPECT_FLOAT_EQ(d.run.tolerance, 0.002f);
}

// One join run: the gap between the two shared edges, the tolerance used, and how many pairs are
// expected to move.
struct JoinCase {
    float gap;
    float tolerance;
    int64_t joined;
};

class JoinTable : public ::testing::TestWithParam<JoinCase> {};

TEST_P(JoinTable, JoinsWithinToleranceAndMarksTheLod) {
    const JoinCase c = GetParam();
    // In sharedEdgeModel the first quad's right corners sit at u 0.5 and the second quad's left
    // corners at 0.5 + gap, both at v 0.1 and 0.5, so at most two pairs can join.
    Dialog d(sharedEdgeModel(c.gap));
    d.run.tolerance = c.tolerance;
    TextureMapping& t = d.open({1, 2});
    t.arrow(TexMapArrow::Left, false); // not written: the join closes as "Cancel"
    EXPECT_EQ(t.join(), JoinOutcome::Joined);
    EXPECT_EQ(t.lastJoined(), c.joined);
    EXPECT_EQ(d.ui.lastMessage().text, std::to_string(c.joined) + " txVerts joined");
    EXPECT_EQ(d.ui.lastMessage().title, "Check Completed");
    // The model is marked changed only when some pair actually moved.
    EXPECT_EQ(d.model.changed, c.joined > 0);
    const auto& b = d.model.nodes[2].prim.uvs;
    // b[0] is the second quad's lower-left pair. A join moves it onto the first quad's 0.5;
    // otherwise it keeps 0.5 + gap, and for gap 0 both give 0.5.
    EXPECT_EQ(b[0].u, c.joined ? 0.5f : 0.5f + c.gap);
    EXPECT_EQ(d.model.nodes[1].prim.uvs[0], (TexCoord{0.1f, 0.1f})); // earlier node wins, unmoved
}

// A gap of 0.0005 within 0.001 joins both pairs; 0.002 beyond 0.001 joins none; gap 0 counts none
// since the pairs already match; 0.002 within 0.003 joins both.
INSTANTIATE_TEST_SUITE_P(EdgeCases, JoinTable,
                         ::testing::Values(JoinCase{0.0005f, 0.001f, 2}, JoinCase{0.002f, 0.001f, 0},
                                           JoinCase{0.0f, 0.001f, 0}, JoinCase{0.002f, 0.003f, 2}));

TEST(TexMapJoin, ToleranceOfHalfOrMoreIsClampedAndJoinsNothing) {
    Dialog d(sharedEdgeModel(0.0005f));
    // Above the limit, join clamps the tolerance in d.run to 0.5, beeps, and returns without
    // joining or showing a message.
    d.run.tolerance = 0.6f;
    TextureMapping& t = d.open({1, 2});
    EXPECT_EQ(t.join(), JoinOutcome::Clamped);
    EXPECT_FLOAT_EQ(d.run.tolerance, 0.5f);
    EXPECT_EQ(d.ui.ofKind(test::UiCall::Kind::Beep).size(), 1u);
    EXPECT_TRUE(d.ui.messages().empty());
    EXPECT_FALSE(d.model.changed);
    // 0.5005 is 0.5 + 0.0005, the second quad's left edge left as it was.
    EXPECT_EQ(d.model.nodes[2].prim.uvs[0].u, 0.5005f);
}

TEST(TexMapJoin, NeedsTwoPolygonsOrAll) {
    Dialog d(sharedEdgeModel(0.0005f));
    TextureMapping& t = d.open({2});
    // With a single polygon selected there is nothing to join with, so join does not run.
    EXPECT_EQ(t.join(), JoinOutcome::NotRun);
    t.options().all = true;
    // "All" takes every textured side of the position, so node 1 joins the set unselected and, as
    // the earlier node, keeps its pairs while node 2's corner moves to 0.5.
    EXPECT_EQ(t.join(), JoinOutcome::Joined);
    // With "All" node 1 takes part although it was not selected, and wins.
    EXPECT_EQ(t.lastJoined(), 2);
    EXPECT_EQ(d.model.nodes[2].prim.uvs[0].u, 0.5f);
}

// A model of many quads on a jittered grid; the indexed join must agree with the plain walk.
LodModel jitteredQuads(int n, unsigned seed) {
    // Quads on a grid of 40 per row with a cell size of 0.025; every third one (k % 3 == 2) uses
    // position 1 and the rest use position 0.
    std::vector<Primitive> sides;
    auto jitter = [&seed]() {
        // A linear congruential step on the seed argument, so the same seed always gives the same
        // model. (seed >> 8) % 2001 lies in 0..2000, which gives jitter in -0.001..0.001, so the
        // shared corners of neighbours differ by at most 0.002.
        seed = seed * 1103515245u + 12345u;
        return (float((seed >> 8) % 2001) - 1000.0f) * 1.0e-6f;
    };
    const int perRow = 40;
    for (int k = 0; k < n; ++k) {
        // k % perRow picks the column and k / perRow the row; for n = 400 this fills 10 rows.
        const float u = float(k % perRow) / perRow, v = float(k / perRow) / perRow;
        const float s = 1.0f / perRow;
        sides.push_back(texturedSide({{u + jitter(), v + jitter()},
                                      {u + s + jitter(), v + jitter()},
                                      {u + s + jitter(), v + s + jitter()},
                                      {u + jitter(), v + s + jitter()}},
                                     k % 3 == 2 ? 1 : 0));
    }
    LodModel m = texturedModel({0, 1}, std::move(sides));
    // An LP with both sides on position 0, and pairs that are not numbers.
    m.nodes.push_back(test::polygonNode(NodeKind::LP, m.nodeCount(),
                                        texturedSide({{0.025f, 0.0f}, {0.05f, 0.0f}, {0.05f, 0.025f}}),
                                        texturedSide({{0.0252f, 0.0001f},
                                                      {std::numeric_limits<float>::quiet_NaN(), 0.0f},
                                                      {std::numeric_limits<float>::infinity(), 0.025f}})));
    return m;
}

TEST(TexMapJoin, IndexedJoinAgreesWithThePlainWalk) {
    // The tolerances run from below the largest corner spread of 0.002 to far above it.
    for (float tol : {0.0005f, 0.001f, 0.002f, 0.01f, 0.3f}) {
        // Each run starts from fresh, identical copies, so the indexed join and the reference walk
        // see the same input.
        LodModel a = jitteredQuads(400, 7), b = a;
        std::vector<int> only;
        // Only odd node numbers, to check that both versions honour a restricting selection.
        for (int n = 1; n < a.nodeCount(); n += 2)
            only.push_back(n);
        LodModel c = a, e = a;
        // Both the joined count and, below, every pair must agree.
        EXPECT_EQ(joinTexVerts(a, 0, nullptr, tol), joinTexVertsReference(b, 0, nullptr, tol)) << tol;
        EXPECT_EQ(joinTexVerts(c, 0, &only, tol), joinTexVertsReference(e, 0, &only, tol)) << tol;
        for (int n = 0; n < a.nodeCount(); ++n) {
            for (std::size_t k = 0; k < a.nodes[n].prim.uvs.size(); ++k) {
                // memcmp compares bits, so the NaN pairs of the appended LP count as equal when
                // both versions leave them alike, which a float == would not allow.
                EXPECT_EQ(std::memcmp(&a.nodes[n].prim.uvs[k], &b.nodes[n].prim.uvs[k], sizeof(TexCoord)), 0)
                    << n;
                EXPECT_EQ(std::memcmp(&c.nodes[n].prim.uvs[k], &e.nodes[n].prim.uvs[k], sizeof(TexCoord)), 0)
                    << n;
            }
            for (std::size_t k = 0; k < a.nodes[n].sideB.uvs.size(); ++k)
                EXPECT_EQ(std::memcmp(&a.nodes[n].sideB.uvs[k], &b.nodes[n].sideB.uvs[k], sizeof(TexCoord)),
                          0)
                    << n;
        }
    }
    LodModel z = jitteredQuads(10, 3);
    // A tolerance of zero or below joins nothing, even between corners that lie close together.
    EXPECT_EQ(joinTexVerts(z, 0, nullptr, 0.0f), 0);
    EXPECT_EQ(joinTexVerts(z, 0, nullptr, -1.0f), 0);
}

TEST(TexMapProjection, TopMapsXYAndSkipsShallowFaces) {
    // Face 1 looks down (0, 0, -1); face 2 has normal (0, 0.8, -0.6), asin 0.6 = 36.9 degrees.
    VectorTable vectors{{0, 0, 0}, {4, 0, 0}, {4, 2, 0}, {0, 2, 0}};
    // Side 1 is a 4-by-2 rectangle whose placeholder pairs of 0.9 must all be replaced; side 2 is
    // a triangle on the tilted plane.
    LodModel m = texturedModel(
        {0},
        {texturedSide({{0.9f, 0.9f}, {0.9f, 0.9f}, {0.9f, 0.9f}, {0.9f, 0.9f}}, 0, {0, 1, 2, 3}),
         texturedSide({{0.3f, 0.1f}, {0.1f, 0.3f}, {0.2f, 0.2f}}, 0, {0, 1, 2}, {0, 0.8f, -0.6f, 0})},
        vectors);
    TexMapWorkingSet one = buildWorkingSet(m, {1}, 0);
    // The return value counts the sides projected; side 1 faces straight down, at 90 degrees.
    EXPECT_EQ(projectCoords(m, one, Projection::Top, 45.0f), 1);
    // x spans 0..4 (the larger extent): 0..1; y spans 0..2: 0..0.5, centred at 0.5.
    expectNear(one.coords, {{0, 0.25f}, {1, 0.25f}, {1, 0.75f}, {0, 0.75f}}, 1e-6f);

    TexMapWorkingSet two = buildWorkingSet(m, {2}, 0);
    // 36.9 degrees is below the 45-degree limit, so side 2 is skipped; with a limit of 30 it is
    // projected.
    EXPECT_EQ(projectCoords(m, two, Projection::Top, 45.0f), 0);
    EXPECT_EQ(projectCoords(m, two, Projection::Top, 30.0f), 1);
    // Wrong sign: "Bottom" wants nz > 0.
    TexMapWorkingSet three = buildWorkingSet(m, {1}, 0);
    // Side 1 has nz = -1, so even a 0-degree limit does not admit it.
    EXPECT_EQ(projectCoords(m, three, Projection::Bottom, 0.0f), 0);
}

TEST(TexMapProjection, EveryDirectionUsesItsAxes) {
    struct Case {
        Projection d;
        std::array<float, 4> plane;
        TexCoord expected; // of vertex (1, 2, 3) before normalisation, as the sign of u and v
    };
    const Case cases[] = {
        {Projection::Top, {0, 0, -1, 0}, {1, 2}},   {Projection::Bottom, {0, 0, 1, 0}, {1, -2}},
        {Projection::Left, {0, -1, 0, 0}, {-1, 3}}, {Projection::Right, {0, 1, 0, 0}, {1, 3}},
        {Projection::Front, {1, 0, 0, 0}, {-2, 3}}, {Projection::Back, {-1, 0, 0, 0}, {2, 3}}};
    for (const Case& c : cases) {
        // Vertex 1 at the origin and vertex 0 at (1, 2, 3): normalised u of vertex 0 is above that of
        // vertex 1 exactly when the expected u is positive.
        LodModel m =
            texturedModel({0}, {texturedSide({{0, 0}, {0, 0}}, 0, {0, 1}, c.plane)}, {{1, 2, 3}, {0, 0, 0}});
        TexMapWorkingSet s = buildWorkingSet(m, {1}, 0);
        ASSERT_EQ(projectCoords(m, s, c.d, 45.0f), 1) << projectionCaption(c.d);
        EXPECT_EQ(s.coords[0].u > s.coords[1].u, c.expected.u > 0) << projectionCaption(c.d);
        EXPECT_EQ(s.coords[0].v > s.coords[1].v, c.expected.v > 0) << projectionCaption(c.d);
        // The common range of u and v: vertex 1 projects to (0, 0).
        const float range =
            std::max({0.0f, c.expected.u, c.expected.v}) - std::min({0.0f, c.expected.u, c.expected.v});
        // The range is taken over both axes and vertex 1's 0. For Front, u -2 and v 3 span -2..3,
        // a range of 5, so u differs by -0.4 and v by 0.6.
        EXPECT_NEAR(s.coords[0].u - s.coords[1].u, c.expected.u / range, 1e-6f) << projectionCaption(c.d);
        EXPECT_NEAR(s.coords[0].v - s.coords[1].v, c.expected.v / range, 1e-6f) << projectionCaption(c.d);
    }
    // The word is given here in lowercase; an unknown word gives no value.
    EXPECT_EQ(projectionFromWord("front"), Projection::Front);
    EXPECT_FALSE(projectionFromWord("sideways").has_value());
}

TEST(TexMapProjection, VertexOutsideTheVectorTableKeepsItsPairs) {
    LodModel m =
        texturedModel({0}, {texturedSide({{0.1f, 0.2f}, {0.3f, 0.9f}, {0.5f, 0.5f}}, 0, {0, 1, 77})});
    TexMapWorkingSet s = buildWorkingSet(m, {1}, 0);
    // Vertex 77 lies past the four vectors, so the side is not projected.
    EXPECT_EQ(projectCoords(m, s, Projection::Top, 45.0f), 0);
}

TEST(TexMapCoords, NormaliseNeverWritesNaN) {
    std::vector<TexCoord> same{{0.3f, 0.3f}, {0.3f, 0.3f}};
    // Equal points have a range of 0; rather than dividing by it, each point is placed at the
    // centre, 0.5.
    normaliseCoords(same);
    for (const TexCoord& c : same)
        EXPECT_EQ(c, (TexCoord{0.5f, 0.5f}));
    std::vector<TexCoord> spread{{2, 1}, {6, 1}, {4, 3}};
    // u spans 2..6 and v 1..3, a common range of 5. The u spread of 4 becomes 0.8 around 0.5
    // (0.1..0.9), and the v spread of 2 becomes 0.4 (0.3..0.7).
    normaliseCoords(spread);
    // Range 1..6 of u and v together; then each axis centred at 0.5.
    expectNear(spread, {{0.1f, 0.3f}, {0.9f, 0.3f}, {0.5f, 0.7f}}, 1e-6f);
}

TEST(TexMapCoords, SkewOfAZeroRangeChangesNothing) {
    std::vector<TexCoord> flat{{0.2f, 0.5f}, {0.8f, 0.5f}};
    const auto before = flat;
    // Up and Down take t from v, whose range here is 0, so no choice of edges moves any point.
    for (SkewEdges e : {SkewEdges::TopLeft, SkewEdges::BottomRight, SkewEdges::Both})
        skewCoords(flat, TexMapArrow::Up, e, 0.3f);
    EXPECT_EQ(flat, before);
    skewCoords(flat, TexMapArrow::Right, SkewEdges::Both, 0.3f); // t from u: range 0.6, v range 0
    for (const TexCoord& c : flat)
        EXPECT_FALSE(std::isnan(c.v));
}

TEST(TexMapCoords, SkewFollowsTheEdgeChoice) {
    const std::vector<TexCoord> box{{0.2f, 0.2f}, {0.6f, 0.2f}, {0.6f, 0.6f}, {0.2f, 0.6f}};
    struct Case {
        TexMapArrow arrow;
        SkewEdges edges;
        std::vector<TexCoord> expected;
    };
    const Case cases[] = {
        // "v": t = (v - 0.2) / 0.4, f = 1 + 0.01 t; bottom/right anchors u at umin.
        {TexMapArrow::Down,
         SkewEdges::BottomRight,
         {{0.2f, 0.2f}, {0.6f, 0.2f}, {0.604f, 0.6f}, {0.2f, 0.6f}}},
        // "^": t flipped; top/left anchors at umax.
        {TexMapArrow::Up, SkewEdges::TopLeft, {{0.196f, 0.2f}, {0.6f, 0.2f}, {0.6f, 0.6f}, {0.2f, 0.6f}}},
        // both: about the middle of u.
        {TexMapArrow::Down, SkewEdges::Both, {{0.2f, 0.2f}, {0.6f, 0.2f}, {0.602f, 0.6f}, {0.198f, 0.6f}}},
        // ">": v changes with t from u; bottom/right anchors at vmin.
        {TexMapArrow::Right,
         SkewEdges::BottomRight,
         {{0.2f, 0.2f}, {0.6f, 0.2f}, {0.6f, 0.604f}, {0.2f, 0.6f}}},
    };
    // Worked for Both: the middle of u is 0.4, and at t = 1 the half-width of 0.2 grows by 1.01 to
    // 0.202, giving 0.198 and 0.602; rows at t = 0 keep their u.
    for (const Case& c : cases) {
        std::vector<TexCoord> coords = box;
        skewCoords(coords, c.arrow, c.edges, 0.01f);
        expectNear(coords, c.expected, 1e-6f);
    }
}

TEST(TexMapDialog, ControlsMoveScaleRotateAndMirror) {
    // The triangle's u spans 0.2..0.6 and its v 0.3..0.5.
    Dialog d(texturedModel({0}, {texturedSide({{0.2f, 0.3f}, {0.6f, 0.3f}, {0.6f, 0.5f}})}));
    TextureMapping& t = d.open({1});
    const std::vector<TexCoord> start = t.set().coords;
    auto now = [&] { return t.set().coords; };

    t.incDec(true);
    t.incDec(false); // 1.0078 x 0.9922 = 0.99994
    for (std::size_t k = 0; k < start.size(); ++k) {
        // The tolerances allow 0.0001 times the largest u, 0.6, and the largest v, 0.5.
        EXPECT_NEAR(now()[k].u, start[k].u, 0.0001f * 0.6f);
        EXPECT_NEAR(now()[k].v, start[k].v, 0.0001f * 0.5f);
    }
    const std::vector<TexCoord> scaled = now();
    // Mirroring u about the centre sends vertex 0 to where vertex 1 was; a second mirror restores
    // the set.
    t.mirror(true);
    EXPECT_NEAR(now()[0].u, scaled[1].u, 1e-6f);
    t.mirror(true);
    expectNear(now(), scaled, 1e-6f);

    std::vector<TexCoord> c = now();
    t.arrow(TexMapArrow::Right, false);
    // A plain right arrow moves u by 0.003906. With the second argument true the step is ten times
    // larger, and Up lowers v.
    EXPECT_NEAR(now()[0].u, c[0].u + 0.003906f, 1e-7f);
    t.arrow(TexMapArrow::Up, true);
    EXPECT_NEAR(now()[0].v, c[0].v - 0.03906f, 1e-6f);
    // slow makes the step ten times smaller than the plain one: 0.0003906.
    t.options().slow = true;
    c = now();
    t.arrow(TexMapArrow::Left, false);
    EXPECT_NEAR(now()[0].u, c[0].u - 0.0003906f, 1e-7f);

    // "Resize" wins over the skew when both are on.
    t.options().resize = t.options().skew = t.options().topLeft = true;
    c = now();
    t.arrow(TexMapArrow::Right, false);
    const TexCoord m = coordCentre(c);
    // With resize on, a right arrow scales u about coordCentre by 1.0078 and leaves v alone
    // instead of skewing.
    EXPECT_NEAR(now()[0].u, m.u + (c[0].u - m.u) * 1.0078f, 1e-6f);
    EXPECT_NEAR(now()[0].v, c[0].v, 1e-7f);

    // "cw" turns clockwise on the screen (v down): a point right of the centre moves down.
    std::vector<TexCoord> plus{{0.5f, 0.5f}, {0.7f, 0.5f}, {0.3f, 0.5f}};
    rotateCoords(plus, 90.0f);
    EXPECT_NEAR(plus[1].v, 0.7f, 1e-5f);
    EXPECT_NEAR(plus[1].u, 0.5f, 1e-5f);
    // At Times10, one press of rotate(false) matches rotating by -10 degrees.
    t.options().step = StepSize::Times10;
    c = now();
    t.rotate(false);
    rotateCoords(c, -10.0f);
    expectNear(now(), c, 1e-6f);
}

TEST(TexMapDialog, ApplyWritesBackMarksBeepsAndSelectsTheFirstLine) {
    Dialog d(sharedEdgeModel(0.01f));
    // A gap of 0.01 is large enough that no pairs coincide.
    TextureMapping& t = d.open({1, 2});
    t.choosePolygon(1);
    t.arrow(TexMapArrow::Down, false);
    EXPECT_EQ(d.model.nodes[1].prim.uvs[0].v, 0.1f); // nothing reaches the LOD before "Apply"
    t.apply();
    EXPECT_TRUE(d.model.changed);
    // Apply beeps once after writing.
    EXPECT_EQ(d.ui.ofKind(test::UiCall::Kind::Beep).size(), 1u);
    // The plain Down step added 0.003906 to the v of node 1's first pair.
    EXPECT_NEAR(d.model.nodes[1].prim.uvs[0].v, 0.1f + 0.003906f, 1e-7f);
    // After apply the first line is current again and both polygons remain.
    EXPECT_EQ(t.set().current, 0);
    EXPECT_EQ(t.set().polygons.size(), 2u);

    // The current polygon's slice, as "Edit Verts" changes it.
    std::vector<TexCoord> slice = t.currentSlice();
    // The current polygon is a quad, so its slice has four pairs; a replacement of any other
    // length is refused.
    ASSERT_EQ(slice.size(), 4u);
    slice[0] = {0.0f, 0.0f};
    EXPECT_TRUE(t.setCurrentSlice(slice));
    EXPECT_FALSE(t.setCurrentSlice({{0, 0}}));
    // Polygon 0 is current and starts at offset 0, so the edited pair is coords[0].
    EXPECT_EQ(t.set().coords[0], (TexCoord{0, 0}));
    // accept also copies the set into d.model.
    t.accept();
    EXPECT_EQ(d.model.nodes[1].prim.uvs[0], (TexCoord{0, 0}));
}

TEST(TexMapDialog, ApplyTakesTheEditorSelectionWhenTheCopyIsEmpty) {
    Dialog d(sharedEdgeModel(0.01f));
    d.editorSelection = {2};
    // The copy is empty, so no position is found and the set stays empty.
    TextureMapping& t = d.open({});
    ASSERT_TRUE(t.set().polygons.empty());
    // With an empty selection, apply asks the editor through the context's callback and stores
    // what it returns.
    t.apply();
    // No position was found on opening: the set stays empty but the selection was taken again.
    EXPECT_EQ(t.set().selection, (std::vector<int>{2}));
}

TEST(TexMapDrawing, OutlinesInTheirPensOverThePicture) {
    // The sides cover 0.25..0.5, 0.1..0.2 and 0.75..1.0 of the texture; the selection below takes
    // only the first two.
    Dialog d(texturedModel({0}, {texturedSide({{0.25f, 0.25f}, {0.5f, 0.25f}, {0.5f, 0.5f}}),
                                 texturedSide({{0.1f, 0.1f}, {0.2f, 0.1f}, {0.2f, 0.2f}}),
                                 texturedSide({{0.75f, 0.75f}, {1.0f, 0.75f}, {1.0f, 1.0f}})}));
    TextureMapping& t = d.open({1, 2});
    RecordingCanvas c;
    t.draw(c, 256, {10, 20, 30});
    ASSERT_FALSE(c.calls.empty());
    // The background fill comes first, in the given colour.
    EXPECT_EQ(c.calls[0].kind, DrawCall::Kind::FillRect);
    EXPECT_EQ(c.calls[0].pen, (Rgb{10, 20, 30}));
    // The current polygon cyan at trunc(w u), trunc(w v), closed; the other red; node 3 not drawn.
    EXPECT_EQ(c.linesIn(kCyan).size(), 3u);
    // 0.25 and 0.5 of 256 give 64 and 128; the last line closes back to the first point.
    EXPECT_TRUE(c.hasLine({64, 64}, {128, 64}));
    EXPECT_TRUE(c.hasLine({128, 128}, {64, 64}));
    EXPECT_EQ(c.linesIn(kRed).size(), 3u);
    // 0.1 and 0.2 of 256 are 25.6 and 51.2, truncated to 25 and 51.
    EXPECT_TRUE(c.hasLine({25, 25}, {51, 25}));
    EXPECT_TRUE(c.linesIn(kBlue).empty());

    // "All" adds node 3's outline in blue; 1.0 of 256 gives 256, not 255.
    t.options().all = true;
    c.clear();
    t.draw(c, 256, {10, 20, 30});
    const auto blue = c.linesIn(kBlue);
    ASSERT_EQ(blue.size(), 3u);
    EXPECT_TRUE(c.hasLine({192, 192}, {256, 192}));
    // "All" outlines come first.
    std::size_t firstBlue = c.calls.size(), firstRed = c.calls.size();
    for (std::size_t k = 0; k < c.calls.size(); ++k) {
        if (c.calls[k].kind != DrawCall::Kind::Line) continue;
        if (c.calls[k].pen == kBlue) firstBlue = std::min(firstBlue, k);
        if (c.calls[k].pen == kRed) firstRed = std::min(firstRed, k);
    }
    // Blue outlines are drawn before red ones, so the selected outlines are drawn over them.
    EXPECT_LT(firstBlue, firstRed);
}

TEST(TexMapDrawing, AreaSearchCollectsAtMostTenNodesOnce) {
    std::vector<Primitive> sides;
    // Fourteen identical triangles all cover the click point, more than the ten the search
    // returns.
    for (int k = 0; k < 14; ++k)
        sides.push_back(texturedSide({{0.5f, 0.5f}, {0.9f, 0.5f}, {0.9f, 0.9f}}));
    // Node 15, a small triangle near the corner, is found only by an area of its own.
    sides.push_back(texturedSide({{0.1f, 0.1f}, {0.2f, 0.1f}, {0.2f, 0.2f}}));
    Dialog d(texturedModel({0}, std::move(sides)));
    std::vector<int> selection;
    for (int n = 1; n <= 15; ++n)
        selection.push_back(n);
    TextureMapping& t = d.open(selection);
    // A click at (128, 128): widened by minSearchArea 2.
    std::vector<int> hits = t.areaSearch({129, 127}, {129, 127}, 256);
    // Hits come in node order and stop at ten, so nodes 11 to 14 are left out.
    EXPECT_EQ(hits, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(t.areaSearch({25, 25}, {26, 26}, 256), (std::vector<int>{15}));
    // An area that no side reaches returns nothing.
    EXPECT_TRUE(t.areaSearch({200, 10}, {210, 20}, 256).empty());
}

TEST(TexMapExport, BitmapOutlinesEverySideAInItsEdgeColours) {
    PaletteEntry pal;
    // Every palette entry starts mid-grey, so only the three set below are nearest to white or
    // black.
    for (int k = 0; k < 256; ++k)
        pal.red[k] = pal.green[k] = pal.blue[k] = uint8_t(128);
    pal.red[7] = pal.green[7] = pal.blue[7] = 250; // nearest to white
    pal.red[9] = pal.green[9] = pal.blue[9] = 250; // as near; the first wins
    pal.red[3] = pal.green[3] = pal.blue[3] = 5;   // nearest to black
    // The unit square's edges lie on the bitmap's border; the second side reaches u 2 and v -1,
    // outside the texture, and is clamped.
    LodModel m = texturedModel({0}, {texturedSide({{0, 0}, {1, 0}, {1, 1}, {0, 1}}),
                                     texturedSide({{0.5f, 0.5f}, {2.0f, 0.5f}, {0.5f, -1.0f}})});
    const int n = 16;
    // One palette index per pixel, row by row, n by n.
    std::vector<uint8_t> px = texMapBitmap(m, 0, n, pal);
    ASSERT_EQ(px.size(), std::size_t(n * n));
    auto at = [&](int x, int y) { return px[std::size_t(y * n + x)]; };
    // u or v of 1 lands on pixel N - 1: the right and bottom edges show.
    for (int k = 0; k < n; ++k) {
        // Outline pixels take index 3, the entry nearest to black.
        EXPECT_EQ(at(k, 0), 3);
        EXPECT_EQ(at(n - 1, k), 3);
        EXPECT_EQ(at(k, n - 1), 3);
        EXPECT_EQ(at(0, k), 3);
    }
    EXPECT_EQ(at(8, 8), 3); // clamped second polygon's corner
    // Pixel (4, 12) lies on no outline and takes index 7, the first entry nearest to white.
    EXPECT_EQ(at(4, 12), 7);
    // A size of 0 gives no pixels.
    EXPECT_TRUE(texMapBitmap(m, 0, 0, pal).empty());
}

TEST(TexMapExport, AsksTheSizeAndReportsTheFile) {
    test::TempDir dir;
    Dialog d(sharedEdgeModel(0.01f));
    TextureMapping& t = d.open({1, 2});
    // Scripted answers: the file dialog returns "map" without an extension, and the size question
    // is answered Yes.
    d.ui.file((dir.path() / "map").string()).answer(Answer::Yes);
    EXPECT_TRUE(t.exportMap());
    const auto asks = d.ui.ofKind(test::UiCall::Kind::Ask);
    ASSERT_EQ(asks.size(), 1u);
    // The question offers the other size: 512 now leads to 1024, and after that 1024 leads to 512.
    EXPECT_EQ(asks[0].text, "Current size = 512. Do you want to export a 1024x1024 bmp?");
    EXPECT_EQ(asks[0].title, "Texture Map Size");
    const auto files = d.ui.ofKind(test::UiCall::Kind::ChooseFile);
    EXPECT_EQ(files[0].file.title, "Save Texture Mapping");
    EXPECT_EQ(files[0].file.presetName, "*.bmp");
    EXPECT_EQ(d.run.exportSize, 1024);
    // ".bmp" is appended. The file holds a 14-byte file header, a 40-byte info header, 256 palette
    // entries of 4 bytes and one byte per pixel, with no row padding since 1024 is a multiple of
    // 4.
    EXPECT_EQ(std::filesystem::file_size(dir.path() / "map.bmp"), 14u + 40u + 1024u + 1024u * 1024u);
    EXPECT_EQ(d.ui.lastMessage().text,
              "Texture map (wireframe) saved to file " + (dir.path() / "map.bmp").string() + ".");
    EXPECT_EQ(d.ui.lastMessage().title, "Tex Map Saved");

    d.ui.file((dir.path() / "second.bmp").string()).answer(Answer::No);
    // Answering No keeps the current 1024; this name already ends in .bmp.
    EXPECT_TRUE(t.exportMap());
    EXPECT_EQ(d.ui.ofKind(test::UiCall::Kind::Ask)[1].text,
              "Current size = 1024. Do you want to export a 512x512 bmp?");
    EXPECT_EQ(d.run.exportSize, 1024);

    // An unwritable place: the failure message, nothing written.
    d.ui.file((dir.path() / "missing" / "x.bmp").string()).answer(Answer::No);
    // The export fails because the folder does not exist, and the folder is not created.
    EXPECT_FALSE(t.exportMap());
    EXPECT_EQ(d.ui.lastMessage().text, "An error was encountered trying to save bitmap.");
    EXPECT_EQ(d.ui.lastMessage().title, "Tex Map Save Error");
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "missing"));

    // Cancel ends quietly.
    d.ui.cancelFile();
    const std::size_t before = d.ui.calls.size();
    // Cancelling the file choice records only that one call: no question, file or message follows.
    EXPECT_FALSE(t.exportMap());
    EXPECT_EQ(d.ui.calls.size(), before + 1);
    // Every scripted answer must have been used.
    d.ui.expectAllUsed();
}

} // namespace
} // namespace ns
