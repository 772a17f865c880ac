/*
 * Tests the batch node changer and the smaller model edits: poly type buttons, type conversion,
 * colour replacement and vector joining. batchModel builds one fixed model with eight nodes under
 * the Root and runs calculateModelNormals on it, so planes are filled before any change. Each Edge
 * row sets BatchSettings and a RenumberList, runs batchNodeChange on a copy over all eight nodes,
 * checks the reported count and the completion message, and then compares the copy with the
 * untouched original. The other tests call activeChanges, composePolyType, changePolygonType,
 * changeColorCommand and joinVectorsAsked directly, with answers scripted through ScriptedUi.
 */
#include "lodmodel/NodeChanger.h"
#include "lodmodel/ColorChange.h"
#include "lodmodel/LodBuilder.h"
#include "lodmodel/Normals.h"
#include "lodmodel/Verify.h"
#include "support/ScriptedUi.h"

#include <gtest/gtest.h>

#include <functional>

namespace ns {
namespace {

using test::ScriptedUi;

// The colour count given as the limit. kColors - 1 is accepted as a colour, and kColors itself
// switches a colour change off.
constexpr int kColors = 50;

// 0 Root (8 vectors, 3 normals, 3 textures); 1 PT type 3 square; 2 PT type 9 triangle; 3 LP (A type 3,
// B type 2); 4 CP type 2; 5 Slot; 6 LitString; 7 Special with 8 PT type 3 below it.
LodModel batchModel() {
    // The Root holds eight cube-corner vectors (indices 0–7), three normals and three textures.
    // These sizes decide which renumbers and texture targets count as in range below.
    LodModel m =
        newLodModel({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}},
                    {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, {10, 11, 12});
    Primitive square = makePrimitive(3, {0, 1, 2, 3}, 5);
    // A type-3 polygon carries one normal index instead of a per-vertex normal list.
    square.normal = 2;
    Primitive tri = makePrimitive(9, {0, 1, 2});
    // The type-9 triangle carries per-vertex colours, normals and texture coordinates plus a
    // texture, so a reversal can be seen in every table.
    tri.colors = {1, 2, 3};
    tri.normals = {0, 1, 1};
    tri.uvs = {{0, 0}, {1, 0}, {0, 1}};
    tri.texture = 2;
    Primitive a = makePrimitive(3, {4, 5, 6}, 5), b = makePrimitive(2, {4, 5, 6}, 5);
    addChild(m, 0, makePrimitiveNode(NodeKind::PT, square));
    addChild(m, 0, makePrimitiveNode(NodeKind::PT, tri));
    addChild(m, 0, makeLp(a, b));
    addChild(m, 0, makePrimitiveNode(NodeKind::CP, makePrimitive(2, {0, 1, 2}, 7)));
    addChild(m, 0, makeSlot(0));
    addChild(m, 0, makeLitString({0, 1}, 5, 6));
    // The Special node has its own three vectors, and node 8 hangs below it instead of below the
    // Root.
    int special = addChild(m, 0, makeSpecial(0, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}));
    Primitive below = makePrimitive(3, {0, 1, 2}, 5);
    below.normal = 1;
    addChild(m, special, makePrimitiveNode(NodeKind::PT, below));
    finishModel(m);
    // Fills every plane before the batch runs, so cases that compare planes start from computed
    // values.
    calculateModelNormals(m);
    return m;
}

// Every node except the Root, so every Edge row runs over the whole model.
const std::vector<int> kAll{1, 2, 3, 4, 5, 6, 7, 8};

// changed is the node count that batchNodeChange must return and that must appear in its message.
struct Edge {
    const char* name;
    std::function<void(BatchSettings&, RenumberList&)> set;
    int changed; // nodes reported
    std::function<void(const LodModel& before, const LodModel& after)> check;
};

TEST(NodeChanger, EdgeCases) {
    const std::vector<Edge> edges = {
        {"Change at once: every polygon rebuilt as itself, unchanged", [](BatchSettings&, RenumberList&) {},
         5,
         [](const LodModel& before, const LodModel& after) {
             // With default settings the five polygon nodes (1, 2, 3, 4 and 8) are counted. The
             // Slot, LitString and Special nodes are not.
             for (int n = 1; n < before.nodeCount(); ++n) {
                 EXPECT_EQ(before.nodes[n].prim, after.nodes[n].prim) << n;
                 EXPECT_EQ(before.nodes[n].sideB, after.nodes[n].sideB) << n;
             }
         }},
        {"pType 3 to 7 with colour 12: only type 3 sides change",
         [](BatchSettings& s, RenumberList&) {
             // Only sides of type 3 match, which are nodes 1, 8 and side A of node 3, so three
             // nodes are reported.
             s.typeFrom = 3;
             s.typeTo = 7;
             s.colorTo = 12;
         },
         3,
         [](const LodModel& before, const LodModel& after) {
             const Primitive& sq = after.nodes[1].prim;
             EXPECT_EQ(sq.pType, 7);
             EXPECT_EQ(sq.color, 12);
             EXPECT_EQ(sq.normal, 2); // the old first normal
             EXPECT_EQ(sq.texture, 0);
             // The new type gets one zeroed texture coordinate per vertex (four for the square),
             // and the texture is reset to 0.
             EXPECT_EQ(sq.uvs, (std::vector<TexCoord>(4, TexCoord{})));
             EXPECT_EQ(sq.vertices, before.nodes[1].prim.vertices);
             EXPECT_EQ(sq.plane, before.nodes[1].prim.plane);
             // The type-9 triangle, the LP's type-2 side B and the type-2 CP do not match
             // typeFrom, so they compare equal to before.
             EXPECT_EQ(after.nodes[2].prim, before.nodes[2].prim);
             EXPECT_EQ(after.nodes[3].prim.pType, 7);
             EXPECT_EQ(after.nodes[3].prim.color, 12);
             EXPECT_EQ(after.nodes[3].sideB, before.nodes[3].sideB);
             EXPECT_EQ(after.nodes[4].prim, before.nodes[4].prim);
             EXPECT_EQ(after.nodes[8].prim.pType, 7);
         }},
        {"reverse alone: every table reversed, planes recomputed",
         [](BatchSettings& s, RenumberList&) { s.reverse = true; }, 5,
         [](const LodModel&, const LodModel& after) {
             const Primitive& tri = after.nodes[2].prim;
             EXPECT_EQ(tri.vertices, (std::vector<int32_t>{2, 1, 0}));
             EXPECT_EQ(tri.colors, (std::vector<int32_t>{3, 2, 1}));
             EXPECT_EQ(tri.normals, (std::vector<int32_t>{1, 1, 0}));
             EXPECT_EQ(tri.uvs, (std::vector<TexCoord>{{0, 1}, {1, 0}, {0, 0}}));
             EXPECT_EQ(after.nodes[1].prim.vertices, (std::vector<int32_t>{3, 2, 1, 0}));
             // The square lies in z = 0. Reversing its corners turns the plane over, from (0, 0,
             // 1, 0) to (0, 0, -1, 0).
             EXPECT_EQ(after.nodes[1].prim.plane, (std::array<float, 4>{0, 0, -1, 0}));
             EXPECT_EQ(after.nodes[3].sideB.vertices, (std::vector<int32_t>{6, 5, 4}));
         }},
        {"vertex 4 to 9 in a table of 8 vectors changes nothing",
         [](BatchSettings& s, RenumberList&) {
             // The Root has only eight vectors (0–7), so 9 is out of range and the renumber does
             // nothing. The count stays 5 because every polygon is still rebuilt.
             s.vertexFrom = 4;
             s.vertexTo = 9;
         },
         5,
         [](const LodModel& before, const LodModel& after) {
             EXPECT_EQ(after.nodes[3].prim.vertices, before.nodes[3].prim.vertices);
             EXPECT_EQ(after.nodes[3].sideB.vertices, before.nodes[3].sideB.vertices);
         }},
        {"vertex 4 to 7",
         [](BatchSettings& s, RenumberList&) {
             s.vertexFrom = 4;
             s.vertexTo = 7;
         },
         5,
         [](const LodModel&, const LodModel& after) {
             // Vertex 4 is the first corner on both LP sides, and it is renumbered on each side.
             EXPECT_EQ(after.nodes[3].prim.vertices, (std::vector<int32_t>{7, 5, 6}));
             EXPECT_EQ(after.nodes[3].sideB.vertices, (std::vector<int32_t>{7, 5, 6}));
         }},
        {"Process List with one pair stays off",
         [](BatchSettings& s, RenumberList& list) {
             // A list with a single pair is not allowed (see processListAllowed below), so nothing
             // is renumbered.
             list = {{0, 7}};
             s.useList = true;
         },
         5,
         [](const LodModel& before, const LodModel& after) {
             EXPECT_EQ(after.nodes[1].prim.vertices, before.nodes[1].prim.vertices);
         }},
        {"Process List maps each original number once",
         [](BatchSettings& s, RenumberList& list) {
             // Each original number is looked up once. 0 becomes 1 and 1 becomes 2 without
             // chaining to 2, and 2 → 9 is dropped because 9 is beyond the eight vectors. The CP's
             // {0, 1, 2} therefore becomes {1, 2, 2}.
             list = {{0, 1}, {1, 2}, {2, 9}};
             s.useList = true;
         },
         5,
         [](const LodModel&, const LodModel& after) {
             // 0 -> 1 and 1 -> 2 do not chain; 2 -> 9 names no vector and is left out.
             EXPECT_EQ(after.nodes[4].prim.vertices, (std::vector<int32_t>{1, 2, 2}));
         }},
        {"Change Type To LitPrim with filter PrimT",
         [](BatchSettings& s, RenumberList&) {
             // typeFrom 99 and typeTo -1 keep the pType change from taking part. The kind change
             // and colour 20 still apply, but only to the three PT nodes.
             s.filter = NodeFilter::PT;
             s.changeKind = true;
             s.kindTo = NodeKind::LP;
             s.typeFrom = 99;
             s.colorTo = 20;
             s.typeTo = -1;
         },
         3,
         [](const LodModel&, const LodModel& after) {
             for (int n : {1, 2, 8}) {
                 EXPECT_EQ(after.nodes[n].kind(), NodeKind::LP) << n;
                 // After the change, each converted node carries tag 8 and a label that mentions
                 // LP.
                 EXPECT_EQ(after.nodes[n].tag, 8) << n;
                 EXPECT_NE(after.nodes[n].label.find("LP"), std::string::npos) << n;
             }
             EXPECT_EQ(after.nodes[1].sideB.color, 20); // the new side B takes part too
             EXPECT_EQ(after.nodes[2].sideB.colors, (std::vector<int32_t>{20, 20, 20}));
             // The CP and LP nodes fall outside the PT filter, so their kinds and colours are left
             // as they were.
             EXPECT_EQ(after.nodes[4].kind(), NodeKind::CP);
             EXPECT_EQ(after.nodes[4].prim.color, 7);
             EXPECT_EQ(after.nodes[3].prim.color, 5);
         }},
        {"unique normals: new entries whatever the old type, unused ones removed",
         [](BatchSettings& s, RenumberList&) {
             // Nodes 1, 3 and 8 have type-3 sides, so three nodes change and each gets its own new
             // normal entries.
             s.typeFrom = 3;
             s.typeTo = 5;
             s.uniqueNormals = true;
         },
         3,
         [](const LodModel&, const LodModel& after) {
             const NormalTable& t = after.nodes[0].normals;
             // The square and LP side A each get a run of consecutive new entries, one per corner.
             // All of them equal (0, 0, 1), because both polygons face +z.
             for (int n : {1, 3}) {
                 const Primitive& p = after.nodes[n].prim;
                 ASSERT_FALSE(p.normals.empty());
                 for (std::size_t k = 0; k < p.normals.size(); ++k) {
                     EXPECT_EQ(p.normals[k], p.normals[0] + int32_t(k)) << n;
                     EXPECT_EQ(t.at(p.normals[k]), (Vec3{0, 0, 1})) << n;
                 }
             }
             // The square's old normal 2 is used no more and is gone: 3 + 4 + 3 - 1 entries.
             EXPECT_EQ(t.size(), 9u);
             // Removing old entry 2 moves the new entries down, so the square's run starts at
             // index 2.
             EXPECT_EQ(after.nodes[1].prim.normals[0], 2);
             // The triangle only uses entries 0 and 1, which stay where they were.
             EXPECT_EQ(after.nodes[2].prim.normals, (std::vector<int32_t>{0, 1, 1}));
             // Below the Special no table can take them: the old normal stays.
             EXPECT_EQ(after.nodes[8].prim.normals, (std::vector<int32_t>{1, 1, 1}));
         }},
        {"reverse with unique normals: the new entries take the turned plane",
         [](BatchSettings& s, RenumberList&) {
             // Setting typeTo equal to typeFrom still selects the type-3 sides, so unique normals
             // are made for them after the reversal.
             s.reverse = true;
             s.uniqueNormals = true;
             s.typeFrom = 3;
             s.typeTo = 3;
         },
         3,
         [](const LodModel&, const LodModel& after) {
             const Primitive& sq = after.nodes[1].prim;
             EXPECT_EQ(sq.plane, (std::array<float, 4>{0, 0, -1, 0}));
             // The new normal for the reversed square is taken from its turned plane, (0, 0, -1).
             EXPECT_EQ(after.nodes[0].normals.at(sq.normal), (Vec3{0, 0, -1}));
         }},
        {"texture change to a texture of the Root",
         [](BatchSettings& s, RenumberList&) {
             // Texture 1 is in range, because the Root has three textures.
             s.textureFrom = 2;
             s.textureTo = 1;
         },
         5, [](const LodModel&, const LodModel& after) { EXPECT_EQ(after.nodes[2].prim.texture, 1); }},
        {"texture and colour beyond their tables switch off",
         [](BatchSettings& s, RenumberList&) {
             // Texture 3 is past the Root's three textures, and colour 50 is not below kColors, so
             // neither change takes effect.
             s.textureTo = 3;
             s.colorTo = kColors;
         },
         5,
         [](const LodModel& before, const LodModel& after) {
             EXPECT_EQ(after.nodes[2].prim, before.nodes[2].prim);
             EXPECT_EQ(after.nodes[1].prim.color, 5);
         }},
    };
    // Each row starts from a fresh batchModel. after is a copy, so before stays available to
    // compare against.
    for (const Edge& e : edges) {
        SCOPED_TRACE(e.name);
        LodModel before = batchModel();
        LodModel after = before;
        BatchSettings s;
        RenumberList list;
        e.set(s, list);
        ScriptedUi ui;
        BatchResult r = batchNodeChange(after, kAll, s, kColors, list, ui);
        EXPECT_EQ(r.changedNodes, e.changed);
        EXPECT_EQ(ui.lastMessage().text, std::to_string(e.changed) + " nodes have been changed.");
        EXPECT_EQ(ui.lastMessage().title, "Batch Node Changes Completed");
        EXPECT_EQ(ui.lastMessage().icon, Icon::Information);
        // changed is set even in the first row, where every polygon is rebuilt as it was.
        EXPECT_TRUE(after.changed);
        e.check(before, after);
    }
}

// The second argument is 3, so texture 2 is accepted and texture 3 is not (as in the batch rows
// above). kColors is the colour limit.
TEST(NodeChanger, ActiveChanges) {
    RenumberList none, two{{1, 2}, {3, 4}};
    BatchSettings s;
    ActiveChanges a = activeChanges(s, 3, kColors, none);
    // With default settings, only the type change is active, and each polygon keeps its own type.
    EXPECT_TRUE(a.type && a.keepOwnType);
    EXPECT_FALSE(a.texture || a.color || a.vertex);
    s.typeFrom = 4;
    // Setting only typeFrom to 4 switches the type change off. Target 26 is accepted and 27 is
    // not, so 26 is the highest type allowed.
    EXPECT_FALSE(activeChanges(s, 3, kColors, none).type);
    s.typeTo = 26;
    EXPECT_TRUE(activeChanges(s, 3, kColors, none).type);
    s.typeTo = 27;
    EXPECT_FALSE(activeChanges(s, 3, kColors, none).type);
    s.textureFrom = 1, s.textureTo = 1;
    EXPECT_FALSE(activeChanges(s, 3, kColors, none).texture);
    s.textureTo = 2;
    EXPECT_TRUE(activeChanges(s, 3, kColors, none).texture);
    s.colorTo = kColors - 1;
    EXPECT_TRUE(activeChanges(s, 3, kColors, none).color);
    s.colorFrom = kColors - 1;
    EXPECT_FALSE(activeChanges(s, 3, kColors, none).color);
    s.useList = true;
    // With useList on, the vertex change needs a list that processListAllowed accepts. An empty
    // list is refused, and a two-pair list is accepted.
    EXPECT_FALSE(activeChanges(s, 3, kColors, none).vertex);
    EXPECT_TRUE(activeChanges(s, 3, kColors, two).vertex);
    EXPECT_FALSE(processListAllowed(RenumberList{{1, 2}}));
    EXPECT_TRUE(processListAllowed(two));
}

TEST(ChangePolyType, ButtonsMakeTheType) {
    using S = Shading;
    struct Case {
        PolyTypeButtons b;
        std::optional<int32_t> type;
    };
    const std::vector<Case> cases = {
        {{false, false, true, S::Vertices, true, true, true}, 25},
        {{true, false, false, S::None, false, false, false}, 0},
        {{true, false, false, S::None, true, true, false}, 4},
        {{false, true, false, S::None, false, false, false}, 1},
        {{false, false, false, S::None, false, false, false}, 2},
        {{false, false, false, S::Single, false, false, false}, 3},
        {{false, false, true, S::None, false, false, false}, 4},
        {{false, false, true, S::Vertices, false, false, false}, 5},
        {{false, false, false, S::None, true, false, false}, 6},
        {{false, false, true, S::Vertices, true, false, false}, 9},
        {{false, false, false, S::Single, true, true, false}, 11},
        {{false, false, false, S::None, false, false, true}, 14},
        {{false, false, false, S::Vertices, false, false, false}, std::nullopt},
        {{false, false, true, S::Single, true, true, true}, std::nullopt},
    };
    // Each row maps seven button states to a polygon type. Combinations with no type give nullopt.
    for (const Case& c : cases)
        EXPECT_EQ(composePolyType(c.b), c.type);
    // For every type from 0 to 25, turning the type into buttons and back returns the same type.
    for (int32_t t = 0; t <= 25; ++t)
        EXPECT_EQ(composePolyType(polyTypeButtons(t)), t) << t;
    // Type 26 does not survive the round trip, and comes back as 6.
    EXPECT_EQ(composePolyType(polyTypeButtons(26)), 6); // the buttons have no place for 26
}

TEST(ChangePolyType, ConversionCarriesWhatTheNewTypeHolds) {
    Primitive tri = makePrimitive(9, {4, 5, 6});
    tri.plane = {0, 1, 0, 2};
    tri.colors = {7, 8, 9};
    tri.normals = {3, 4, 5};
    tri.uvs = {{0.5f, 0}, {1, 0}, {0, 1}};
    tri.texture = 2;
    Primitive p = tri;
    // Going from 9 to 2 takes the first per-vertex colour (7) as the single colour and clears the
    // per-vertex tables. The plane and the vertices stay.
    ASSERT_TRUE(changePolygonType(p, 2));
    EXPECT_EQ(p.pType, 2);
    EXPECT_EQ(p.color, 7);
    EXPECT_TRUE(p.colors.empty() && p.normals.empty() && p.uvs.empty());
    EXPECT_EQ(p.plane, tri.plane);
    EXPECT_EQ(p.vertices, tri.vertices);
    // Going back to 9 fills one colour per vertex from the single colour, sets the normals to 0
    // and zeroes the texture coordinates.
    ASSERT_TRUE(changePolygonType(p, 9));
    EXPECT_EQ(p.colors, (std::vector<int32_t>{7, 7, 7}));
    EXPECT_EQ(p.normals, (std::vector<int32_t>{0, 0, 0}));
    EXPECT_EQ(p.texture, 0);
    EXPECT_EQ(p.uvs, (std::vector<TexCoord>(3, TexCoord{})));
    p = tri;
    // Going from 9 to 7 takes the first normal (3) as the single normal and keeps the texture and
    // its coordinates.
    ASSERT_TRUE(changePolygonType(p, 7));
    EXPECT_EQ(p.normal, 3);
    EXPECT_EQ(p.texture, 2);
    EXPECT_EQ(p.uvs, tri.uvs);
    // Going from 7 to 5 copies the single normal back to each vertex.
    ASSERT_TRUE(changePolygonType(p, 5));
    EXPECT_EQ(p.normals, (std::vector<int32_t>{3, 3, 3}));
    // Type 27 is refused, and the primitive keeps type 5.
    EXPECT_FALSE(changePolygonType(p, 27));
    EXPECT_EQ(p.pType, 5);
}

// Colour 5 appears four times across three nodes: twice on the LP (one per side), once in the PT's
// per-vertex list {5, 6}, and once as the LitString's first colour.
LodModel colorModel() {
    LodModel m = newLodModel({{0, 0, 0}});
    addChild(m, 0, makeLp(makePrimitive(2, {0}, 5), makePrimitive(2, {0}, 5))); // 1
    Primitive perVertex = makePrimitive(4, {0, 0});
    perVertex.colors = {5, 6};
    addChild(m, 0, makePrimitiveNode(NodeKind::PT, perVertex)); // 2
    addChild(m, 0, makeLitString({0}, 5, 4));                   // 3
    finishModel(m);
    return m;
}

// Only the chosen nodes are changed. With {1, 3}, the two LP sides plus the LitString colour give
// 3 changes, and node 2 is untouched.
TEST(ChangeColor, ReplacesInTheChosenNodesOnly) {
    struct Case {
        const char* name;
        std::vector<int> selection; // empty: all nodes
        bool force;
        const char* text;
    };
    const std::vector<Case> cases = {
        {"all nodes", {}, false, "4 color(s) have been changed in 3 node(s)."},
        {"selected nodes, not those between them",
         {1, 3},
         false,
         "3 color(s) have been changed in 2 node(s)."},
        {"force", {2, 3}, true, "4 color(s) have been changed in 2 node(s)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LodModel m = colorModel();
        ScriptedUi ui;
        // A null selection means every node.
        ASSERT_TRUE(
            changeColorCommand(m, c.selection.empty() ? nullptr : &c.selection, 5, 7, c.force, kColors, ui));
        EXPECT_EQ(ui.lastMessage().text, c.text);
        EXPECT_EQ(ui.lastMessage().title, "Colors Changed");
        EXPECT_TRUE(m.changed);
        if (!c.selection.empty() && !c.force) {
            EXPECT_EQ(m.nodes[2].prim.colors, (std::vector<int32_t>{5, 6}));
        }
    }
    LodModel m = colorModel();
    ScriptedUi ui;
    // A target equal to kColors and a source of -1 are both out of range. Both are refused before
    // anything is shown or changed.
    EXPECT_FALSE(changeColorCommand(m, nullptr, 5, kColors, false, kColors, ui));
    EXPECT_FALSE(changeColorCommand(m, nullptr, -1, 7, false, kColors, ui));
    EXPECT_TRUE(ui.calls.empty());
    EXPECT_FALSE(m.changed);
}

TEST(ChangeColor, TheExampleOfTheLpAndTheLightString) {
    LodModel m = newLodModel({{0, 0, 0}});
    // LP side A (type 2), LP side B (type 3) and the LitString's front colour all hold 5, which
    // gives 3 changes in 2 nodes. The back colour 1 does not match and stays.
    addChild(m, 0, makeLp(makePrimitive(2, {0}, 5), makePrimitive(3, {0}, 5)));
    addChild(m, 0, makeLitString({0}, 5, 1));
    finishModel(m);
    ScriptedUi ui;
    ASSERT_TRUE(changeColorCommand(m, nullptr, 5, 7, false, kColors, ui));
    EXPECT_EQ(ui.lastMessage().text, "3 color(s) have been changed in 2 node(s).");
    EXPECT_EQ(m.nodes[2].frontColor, 7);
    EXPECT_EQ(m.nodes[2].backColor, 1);
}

TEST(JoinVectors, DistanceFromTheNumberEntryAndTheExample) {
    LodModel m = newLodModel({{0, 0, 0}, {0.005f, 0, 0.01f}, {0.011f, 0, 0}, {5, 5, 5}});
    addChild(m, 0, makePrimitiveNode(NodeKind::PT, makePrimitive(2, {1, 2, 3})));
    addChild(m, 0, makeLitString({1}, 0, 0));
    finishModel(m);
    ScriptedUi ui;
    // A cancelled number entry ends the join with nothing changed.
    ui.number(kNumberCancelled);
    EXPECT_FALSE(joinVectorsAsked(m, {0}, ui));
    EXPECT_FALSE(m.changed);
    ui.number(10); // 0.01 ft as the distance entry returns it
    // With a distance of 0.01, vector 1 is moved onto vector 0's position, and vector 2, 0.011
    // away along x, is left alone.
    EXPECT_TRUE(joinVectorsAsked(m, {1, 0}, ui));
    const auto asked = ui.ofKind(test::UiCall::Kind::GetNumber);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[1].number.mode, NumberMode::Distance);
    EXPECT_EQ(asked[1].text, "Distance (ft)");
    EXPECT_EQ(m.nodes[0].vectors[1], (Vec3{0, 0, 0}));
    EXPECT_EQ(m.nodes[0].vectors[2], (Vec3{0.011f, 0, 0}));
    // The PT's reference to vector 1 is renumbered to 0. The vector table keeps all four entries.
    EXPECT_EQ(m.nodes[1].prim.vertices, (std::vector<int32_t>{0, 2, 3}));
    EXPECT_EQ(m.nodes[2].litVertices, (std::vector<int32_t>{1})); // light strings are not renumbered
    EXPECT_EQ(m.nodes[0].vectors.size(), 4u);
    EXPECT_EQ(ui.lastMessage().text, "1 vectors have been joined.");
    EXPECT_EQ(ui.lastMessage().title, "Vector joining process.");
    EXPECT_TRUE(m.changed);
    // Fails if any scripted answer was never asked for.
    ui.expectAllUsed();
}

} // namespace
} // namespace ns
