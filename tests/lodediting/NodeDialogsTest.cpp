/*
 * Tests the LOD editor's node dialogs against small in-memory models built with the fixture
 * helpers, with a scripted UI that records every message, question and beep and can answer
 * questions. Most tests follow one path: build a model with newLodModel, addChild and finishModel,
 * and open a working copy of one node with makeWorkingCopy. They then drive a dialog or editor
 * over that copy and the model, and check the recorded UI calls and the model after accept or
 * writeBackWorkingCopy. Rig bundles the state most dialogs share: model, working copy, dialog
 * memory, UI and rotation readouts.
 */
#include "lodediting/NodeDialogs.h"
#include "lodediting/DofEditor.h"
#include "lodediting/TableEditors.h"
#include "lodediting/TextureVertexEdit.h"

#include "drawing/Transform.h"
#include "lodmodel/LodBuilder.h"
#include "lodmodel/LodParser.h"
#include "lodmodel/TreeEdit.h"
#include "support/LodFixtures.h"
#include "support/ScriptedUi.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace ns;
using namespace ns::test;

namespace {

// The cases below refuse colour 10 and texture 2 under these limits, so the first value works as
// an exclusive bound on colour numbers and the second as an exclusive bound on texture numbers.
constexpr DataLimits kLimits{10, 2};

// Vector i is (i, 10 + i, 20 + i), so its index can be read off x. For example, after vectors 2
// and 5 are deleted, the entry now at index 2 is (3, 13, 23).
VectorTable eightVectors() {
    VectorTable v;
    for (int i = 0; i < 8; ++i)
        v.push_back({float(i), float(10 + i), float(20 + i)});
    return v;
}

// Normal i is (0, 0, i / 8), so every component stays inside the [-1, 1] range the normal checks
// enforce, and normal 0 is the zero vector.
NormalTable eightNormals() {
    NormalTable n;
    for (int i = 0; i < 8; ++i)
        n.push_back({0, 0, float(i) / 8});
    return n;
}

// A Root with eight vectors (and eight normals when asked), a PT of type 5 (per-vertex colours and
// normals) over 1, 3, 6, 7 and 2, and a LitString over the same numbers.
LodModel tableModel(bool normals) {
    // The PT's vertex, normal and colour lists line up by position, so position k names a vector,
    // a normal and a colour together. For example, position 1 is vector 3, normal 3 and colour 5,
    // which the polygon tests rely on.
    LodModel m = newLodModel(eightVectors(), normals ? eightNormals() : NormalTable{}, {3, 4});
    Primitive p = makePrimitive(5, {1, 3, 6, 7, 2});
    p.normals = {1, 3, 6, 7, 2};
    p.colors = {4, 5, 6, 7, 8};
    addChild(m, 0, makePrimitiveNode(NodeKind::PT, p));
    addChild(m, 0, makeLitString({1, 3, 6, 7, 2}));
    finishModel(m);
    return m;
}

// Linear scan that returns the lowest index of a node of kind k, or -1 when there is none. Callers
// that index the table with the result assume such a node exists.
int nodeOfKind(const LodModel& m, NodeKind k) {
    for (int i = 0; i < m.nodeCount(); ++i)
        if (m.nodes[std::size_t(i)].kind() == k) return i;
    return -1;
}

// The members are built in declaration order, so model already holds the moved-in LodModel when
// the constructor body calls makeWorkingCopy on it. The default node 0 is the node every addChild
// call here uses as parent.
struct Rig {
    LodModel model;
    WorkingCopy wc;
    NodeDialogMemory mem;
    ScriptedUi ui;
    // Passed by reference to VectorTableDialog. OffsetsRotationMirrorAndMemories shows that its x
    // seeds the dialog's zAxis and that applyRotation leaves it unchanged.
    Vec3 readouts;
    explicit Rig(LodModel m, int node = 0) : model(std::move(m)) { makeWorkingCopy(model, node, wc); }
};

} // namespace

// ---- "Accept" checks ----

TEST(NodeDialogChecks, FirstFailureOnlyAndValuesKept) {
    // Each case adds one child to a fresh model and spoils that child's working copy. It then
    // expects exactly one "Data Error" message with the given text, or none when message is null.
    struct Case {
        const char* name;
        NodeRecord node;
        std::function<void(NodeRecord&)> spoil;
        const char* message; // nullptr: no warning
    };
    auto dof = makeDof(3, {{1, 2, 3}});
    std::vector<Case> cases{
        {"slot ok", makeSlot(30), [](NodeRecord&) {}, nullptr},
        {"slot 31", makeSlot(0), [](NodeRecord& n) { n.slotNumber = 31; }, "Slot value is out of range."},
        {"slot matrix", makeSlot(0), [](NodeRecord& n) { n.axisJ.y = 1.5f; }, "Matrix is out of range."},
        {"dof 32 before matrix", dof,
         [](NodeRecord& n) {
             // The DOF number and the matrix are both spoiled, but only the DOF message is
             // expected, so the checks stop at the first failure.
             n.dofNumber = 32;
             n.axisI.x = 2;
         },
         "DOF value is out of range."},
        {"dof 31 allowed", dof, [](NodeRecord& n) { n.dofNumber = 31; }, nullptr},
        {"dof matrix", dof, [](NodeRecord& n) { n.axisK.z = -1.01f; }, "Matri9x value is out of range."},
        {"switch 26", makeSwitch(0, 2), [](NodeRecord& n) { n.switchNumber = 26; },
         "Switch value is out of range."},
        {"split", makeSplit({0, 0, 1, 0}), [](NodeRecord& n) { n.plane[1] = 1.2f; },
         "Normal value is out of range."},
        {"special", makeSpecial(2), [](NodeRecord& n) { n.specialType = 3; },
         "pType value is out of range(0-2)."},
        // Colours index the header's table: the colour count itself is out.
        {"lit front", makeLitString({0}), [](NodeRecord& n) { n.frontColor = 10; },
         "Front Color value is out of range."},
        {"lit back", makeLitString({0}), [](NodeRecord& n) { n.backColor = -1; },
         "Back Color value is out of range."},
        {"lit type", makeLitString({0}), [](NodeRecord& n) { n.stringType = 3; },
         "pType value is out of range(0-2)."},
        {"lit normal", makeLitString({0}), [](NodeRecord& n) { n.litNormal.z = 2; },
         "Normal value is out of range."},
        {"lit point", makeLitString({0}),
         [](NodeRecord& n) {
             // 8 equals the vector count of eightVectors, so a reference equal to the count is
             // refused; only 0 to 7 are valid.
             n.litVertices = {0, 8};
         },
         "Point reference is out of range."},
        {"pt vertex = count", makePrimitiveNode(NodeKind::PT, makePrimitive(1, {0, 1, 2})),
         [](NodeRecord& n) { n.prim.vertices[2] = 8; }, "Vector reference is out of range."},
        {"pt plane", makePrimitiveNode(NodeKind::PT, makePrimitive(2, {0, 1, 2})),
         [](NodeRecord& n) { n.prim.plane[0] = -1.5f; }, "Normal value is out of range (-1.0 to 1.0)."},
        {"pt texture", makePrimitiveNode(NodeKind::PT, makePrimitive(6, {0, 1, 2})),
         [](NodeRecord& n) { n.prim.texture = 2; }, "Texture reference is out of range."},
        {"pt texture -1", makePrimitiveNode(NodeKind::PT, makePrimitive(6, {0, 1, 2})),
         [](NodeRecord& n) { n.prim.texture = -1; }, nullptr},
        {"pt colour", makePrimitiveNode(NodeKind::PT, makePrimitive(4, {0, 1, 2})),
         [](NodeRecord& n) { n.prim.colors[1] = 10; }, "Color value is out of range."},
        {"pt shader", makePrimitiveNode(NodeKind::PT, makePrimitive(5, {0, 1, 2})),
         [](NodeRecord& n) { n.prim.normals[1] = 8; }, "Shader reference is out of range."},
        {"lp side b", makeLp(makePrimitive(1, {0, 1, 2}), makePrimitive(1, {0, 1, 2})),
         [](NodeRecord& n) { n.sideB.vertices[0] = -1; }, "Vector reference is out of range."},
    };
    // Each case builds its own model and Rig, so messages and the changed flag never carry over
    // from one case to the next.
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        LodModel m = newLodModel(eightVectors(), eightNormals(), {3, 4});
        addChild(m, 0, c.node);
        finishModel(m);
        // Node 1 is the single child just added under node 0; the expected model below replaces
        // that same slot.
        Rig r(std::move(m), 1);
        c.spoil(r.wc.copy);
        // Snapshot taken after spoiling. The final comparison uses it to prove that accept keeps
        // the bad values in the copy rather than clamping or reverting them.
        const NodeRecord kept = r.wc.copy;
        LodNumbering numbering;
        // Primitive nodes are checked by PolygonDialog::accept, which takes the plane, texture and
        // limits explicitly. Every other kind goes through acceptNode with an empty LodNumbering.
        if (isPrimitiveNode(r.wc.copy.kind())) {
            PolygonDialog dlg(r.wc, r.model, r.mem, r.ui);
            // Accepted even when a warning was shown: the warning informs but does not block.
            EXPECT_EQ(dlg.accept(r.wc.copy.prim.plane, r.wc.copy.prim.texture, kLimits), kDialogAccepted);
        } else {
            EXPECT_EQ(acceptNode(r.wc, r.model, numbering, kLimits, r.ui), kDialogAccepted);
        }
        if (c.message) {
            ASSERT_EQ(r.ui.messages().size(), 1u);
            EXPECT_EQ(r.ui.lastMessage().text, c.message);
            EXPECT_EQ(r.ui.lastMessage().title, "Data Error");
        } else {
            EXPECT_TRUE(r.ui.messages().empty());
        }
        // The model counts as changed in every case, including those that raise no warning.
        EXPECT_TRUE(r.model.changed);
        // The expected model is the current one with only node 1 replaced by the spoiled copy.
        // After write-back the two must match, so nothing else in the model moved.
        LodModel expected = r.model;
        expected.nodes[1] = kept;
        ASSERT_TRUE(writeBackWorkingCopy(r.model, r.wc));
        expectSameModel(expected, r.model);
    }
}

// Only DOF numbers up to 30 and switch numbers up to 24 are recorded, and a DOF mark also sets its
// visible flag. A number past the palette returns false and leaves its entry clear.
TEST(NodeDialogChecks, OnlyPaletteNumbersAreMarkedPresent) {
    LodNumbering n;
    EXPECT_TRUE(markDofPresent(n, 30));
    EXPECT_FALSE(markDofPresent(n, 31));
    EXPECT_TRUE(markSwitchPresent(n, 24));
    EXPECT_FALSE(markSwitchPresent(n, 25));
    EXPECT_TRUE(n.dofMarks[30] && n.dofVisible[30] && n.switchMarks[24]);
    EXPECT_FALSE(n.dofMarks[31] || n.switchMarks[25]);

    // The earlier case "dof 31 allowed" shows that 31 passes the range check. Here it raises no
    // warning, yet acceptNode still does not mark it present in the numbering.
    Rig r(newLodModel());
    r.wc.copy = makeDof(31);
    LodNumbering after;
    acceptNode(r.wc, r.model, after, kLimits, r.ui);
    EXPECT_TRUE(r.ui.messages().empty());
    EXPECT_FALSE(after.dofMarks[31]);
}

TEST(NodeDialogChecks, TablesAndTextureList) {
    // Returns the message for the first normal with a component outside [-1, 1], here the second
    // entry's y of 1.01. It returns an empty result when every normal passes, and -1 itself
    // passes.
    EXPECT_EQ(firstNormalError({{0, 0, 1}, {0, 1.01f, 0}}), "Normal values must be between -1.0 and 1.0.");
    EXPECT_FALSE(firstNormalError({{0, 0, -1}}));
    // With a count of 5, the entries -1 and 4 pass but 5 is refused, so the count is an exclusive
    // bound.
    EXPECT_EQ(firstTextureListError({-1, 4, 5}, 5), "Texture value is out of range.");
    EXPECT_FALSE(firstTextureListError({-1, 4}, 5));
}

// ---- Root, Switch, Split, LitString ----

TEST(NodeDialogFields, RootScriptIsPositionMinusOne) {
    // The list holds 20 names, with "None" at position 0 mapping to script -1. As the test name
    // states, position p maps to script p - 1, and positionOfScript inverts the mapping.
    const auto& names = scriptNames();
    ASSERT_EQ(names.size(), 20u);
    EXPECT_EQ(scriptOfPosition(0), -1);
    EXPECT_EQ(names[0], "None");
    auto at = std::find(names.begin(), names.end(), "Complex Prop2") - names.begin();
    EXPECT_EQ(scriptOfPosition(int(at)), 18);
    EXPECT_EQ(positionOfScript(18), at);
}

TEST(NodeDialogFields, SwitchStates) {
    ScriptedUi ui;
    NodeRecord sw = makeSwitch(2, 3);
    // -1 marks an empty state; 7 is a node held by state 1.
    sw.states = {-1, 7, -1};
    EXPECT_EQ(switchStateLine(1, 7), "(1)   7");
    // State 1 still holds node 7, so deletion is refused with a Warning. Deleting the empty state
    // 0 then shifts the rest down.
    EXPECT_FALSE(deleteSwitchState(sw, 1, ui));
    EXPECT_EQ(ui.lastMessage().text,
              "You must delete all the nodes from this State before you can delete it.");
    EXPECT_EQ(ui.lastMessage().title, "Warning");
    EXPECT_TRUE(deleteSwitchState(sw, 0, ui));
    EXPECT_EQ(sw.states, (std::vector<int>{7, -1}));
    // New states are appended empty, as -1.
    addSwitchState(sw);
    EXPECT_EQ(sw.states, (std::vector<int>{7, -1, -1}));
    NodeRecord one = makeSwitch(0, 1);
    // A switch with a single state refuses to delete it even though the state is empty.
    EXPECT_FALSE(deleteSwitchState(one, 0, ui)); // the last state stays
    EXPECT_EQ(one.states.size(), 1u);
}

TEST(NodeDialogFields, SplitSwapAndLitPoints) {
    NodeRecord s = makeSplit();
    // Comma operator: the three assignments run left to right as one statement.
    s.chPtr = 1, s.frontPtr = 2, s.backPtr = 3;
    // Index 0 swaps chPtr with frontPtr, and index 1 swaps frontPtr with backPtr. Traced: (1, 2,
    // 3) becomes (2, 1, 3), then (2, 3, 1).
    swapSplitPointers(s, 0);
    EXPECT_EQ((std::array{s.chPtr, s.frontPtr, s.backPtr}), (std::array{2, 1, 3}));
    swapSplitPointers(s, 1);
    EXPECT_EQ((std::array{s.chPtr, s.frontPtr, s.backPtr}), (std::array{2, 3, 1}));

    NodeRecord lit = makeLitString({4, 5});
    // Format: the position in parentheses, five dots, then the vector number.
    EXPECT_EQ(litPointLine(1, 5), "(1).....5");
    // Inserts vector 0 after position 0, so {4, 5} becomes {4, 0, 5}. The deletions then remove 5
    // and 4, and the final call refuses to remove the last point.
    addLitPoint(lit, 0);
    EXPECT_EQ(lit.litVertices, (std::vector<int32_t>{4, 0, 5}));
    EXPECT_TRUE(deleteLitPoint(lit, 2));
    EXPECT_TRUE(deleteLitPoint(lit, 0));
    EXPECT_FALSE(deleteLitPoint(lit, 0));
    EXPECT_EQ(lit.litVertices, (std::vector<int32_t>{0}));
}

// ---- Polygon dialogs ----

TEST(PolygonDialogSteps, AddDeleteAndSetAllColours) {
    // The Rig opens the root first; the next two lines reopen the working copy on the PT so the
    // dialog edits that polygon.
    Rig r(tableModel(true), 0);
    const int pt = nodeOfKind(r.model, NodeKind::PT);
    makeWorkingCopy(r.model, pt, r.wc);
    PolygonDialog dlg(r.wc, r.model, r.mem, r.ui);
    dlg.addVertex(1); // behind vertex 1 (vector 3, normal 3, colour 5)
    const Primitive& p = dlg.prim();
    EXPECT_EQ(p.nVert, 6);
    // The new entry lands at position 2, directly after position 1; vector 0 is the value the
    // inserted vertex takes.
    EXPECT_EQ(p.vertices, (std::vector<int32_t>{1, 3, 0, 6, 7, 2}));
    EXPECT_EQ(p.colors, (std::vector<int32_t>{4, 5, 4, 6, 7, 8})); // vertex 0's colour, not the neighbour's
    // The inserted normal repeats its predecessor's shader number 3.
    EXPECT_EQ(p.normals, (std::vector<int32_t>{1, 3, 3, 6, 7, 2}));
    // Deleting position 0 removes that entry from the vertex, colour and normal lists together,
    // keeping them the same length.
    EXPECT_TRUE(dlg.deleteVertex(0));
    EXPECT_EQ(p.vertices, (std::vector<int32_t>{3, 0, 6, 7, 2}));
    EXPECT_EQ(p.colors.size(), 5u);
    // After the deletion the colours are {5, 4, 6, 7, 8}, and every entry becomes 5, the colour
    // now at position 0.
    dlg.colorSetAll();
    EXPECT_EQ(p.colors, (std::vector<int32_t>(5, 5)));
    auto rows = dlg.rows();
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[1].u, -99); // untextured
    // The layout follows: the model writes and parses back with the new vertex count.
    ASSERT_TRUE(writeBackWorkingCopy(r.model, r.wc));
    // Writing the image and parsing it back must give an equal model, so the node's stored length
    // follows the new vertex count.
    std::vector<uint8_t> image = imageOf(r.model);
    LodModel back;
    ASSERT_TRUE(parseLodImage(image, {}, r.ui, back));
    expectSameModel(r.model, back);
}

// Side B starts as side A in reverse order, so reversing both leaves side B in side A's original
// order.
TEST(PolygonDialogSteps, ReverseTurnsNormalsAndBothSides) {
    Primitive a = makePrimitive(9, {0, 1, 2});
    a.colors = {1, 2, 3};
    a.normals = {4, 5, 6};
    a.uvs = {{0, 0}, {1, 0}, {1, 1}};
    Primitive b = a;
    b.vertices = {2, 1, 0};
    LodModel m = newLodModel(eightVectors(), eightNormals(), {3});
    addChild(m, 0, makeLp(a, b));
    finishModel(m);
    Rig r(std::move(m), 1);
    PolygonDialog dlg(r.wc, r.model, r.mem, r.ui);
    // Colours, normals and UVs turn with the vertex list. For example, UV 0 becomes (1, 1), which
    // was the last UV.
    EXPECT_TRUE(dlg.reverse());
    EXPECT_EQ(r.wc.copy.prim.vertices, (std::vector<int32_t>{2, 1, 0}));
    EXPECT_EQ(r.wc.copy.prim.colors, (std::vector<int32_t>{3, 2, 1}));
    EXPECT_EQ(r.wc.copy.prim.normals, (std::vector<int32_t>{6, 5, 4}));
    EXPECT_EQ(r.wc.copy.prim.uvs[0], (TexCoord{1, 1}));
    EXPECT_EQ(r.wc.copy.sideB.vertices, (std::vector<int32_t>{0, 1, 2}));
    // Two vertices are not reversed.
    Primitive line = makePrimitive(1, {0, 1});
    r.wc.copy.prim = line;
    // A two-vertex primitive is refused rather than reversed.
    EXPECT_FALSE(dlg.reverse());
}

// copyToSideB copies side A's UVs only when side B has as many vertices and is a textured type (6
// here). A shorter or type-1 side B stays exactly as it was, and a message titled "Copy to B Side"
// is shown.
TEST(PolygonDialogSteps, CopyToSideBRefusesAShorterOrUntexturedSide) {
    struct Case {
        const char* name;
        Primitive b;
        bool copies;
    };
    Primitive a = makePrimitive(6, {0, 1, 2});
    a.uvs = {{0.1f, 0.2f}, {0.3f, 0.4f}, {0.5f, 0.6f}};
    std::vector<Case> cases{{"same", makePrimitive(6, {2, 1, 0}), true},
                            {"shorter", makePrimitive(6, {0, 1}), false},
                            {"untextured", makePrimitive(1, {0, 1, 2}), false}};
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        LodModel m = newLodModel(eightVectors(), {}, {3});
        addChild(m, 0, makeLp(a, c.b));
        finishModel(m);
        Rig r(std::move(m), 1);
        PolygonDialog dlg(r.wc, r.model, r.mem, r.ui);
        const Primitive before = r.wc.copy.sideB;
        EXPECT_EQ(dlg.copyToSideB(), c.copies);
        if (c.copies) {
            EXPECT_EQ(r.wc.copy.sideB.uvs, a.uvs);
            EXPECT_TRUE(r.ui.messages().empty());
        } else {
            EXPECT_EQ(r.wc.copy.sideB, before);
            EXPECT_EQ(r.ui.lastMessage().title, "Copy to B Side");
        }
    }
}

// The UV clipboard starts empty and a single paste empties it again. The same test also covers the
// plane clipboard and the texture range warning.
TEST(PolygonDialogSteps, UvClipboardPastesOnce) {
    Primitive a = makePrimitive(6, {0, 1, 2});
    a.uvs = {{0.1f, 0.2f}, {0.3f, 0.4f}, {0.5f, 0.6f}};
    LodModel m = newLodModel(eightVectors(), {}, {3});
    addChild(m, 0, makePrimitiveNode(NodeKind::PT, a));
    finishModel(m);
    Rig r(std::move(m), 1);
    PolygonDialog dlg(r.wc, r.model, r.mem, r.ui);
    EXPECT_FALSE(dlg.pasteUvEnabled());
    // Copies UV 2, (0.5, 0.6), which the paste then writes into UV 0.
    EXPECT_TRUE(dlg.copyUv(2));
    EXPECT_TRUE(dlg.pasteUv(0));
    EXPECT_EQ(dlg.prim().uvs[0], (TexCoord{0.5f, 0.6f}));
    EXPECT_FALSE(dlg.pasteUvEnabled());
    EXPECT_FALSE(dlg.pasteUv(1));
    // Plane clipboard.
    dlg.copyPlane({0, 0, 1, 5});
    EXPECT_TRUE(dlg.pastePlane());
    EXPECT_EQ(dlg.prim().plane, (std::array<float, 4>{0, 0, 1, 5}));
    // Out-of-range warning before "Texture...".
    dlg.prim().uvs[1].u = 1.5f;
    EXPECT_TRUE(dlg.warnTextureRange());
    EXPECT_EQ(r.ui.lastMessage().title, "Vertices Out of Range");
}

// chooseType asks a Yes/No question titled "Changing Node Type". On Yes it switches the copy's
// kind, marks the model changed and returns the case's value. On No it returns nothing and leaves
// both the kind and the changed flag as they were.
TEST(PolygonDialogSteps, TypeChangeQuestions) {
    struct Case {
        NodeKind from, to;
        Answer answer;
        const char* question;
        std::optional<int> result;
    };
    std::vector<Case> cases{
        {NodeKind::PT, NodeKind::CP, Answer::Yes, "Do you want to change this PT node to a CP node?", 22},
        {NodeKind::PT, NodeKind::LP, Answer::No, "Do you want to change this PT node to a LP node?",
         std::nullopt},
        {NodeKind::LP, NodeKind::PT, Answer::Yes, "Do you want to change this LP node to a PT node?", 20},
        {NodeKind::LP, NodeKind::CP, Answer::No, "Do you want to change this LP node to a CP node?",
         std::nullopt},
        {NodeKind::CP, NodeKind::PT, Answer::No, "Do you want to change this CP node to a PT node?",
         std::nullopt},
        {NodeKind::CP, NodeKind::LP, Answer::Yes, "Do you want to change this CP node to a LP node?", 21},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.question);
        LodModel m = newLodModel(eightVectors());
        Primitive p = makePrimitive(2, {0, 1, 2});
        addChild(m, 0, c.from == NodeKind::LP ? makeLp(p, p) : makePrimitiveNode(c.from, p));
        finishModel(m);
        Rig r(std::move(m), 1);
        // Cleared so that the check below sees only chooseType's effect, not the building of the
        // model.
        r.model.changed = false;
        PolygonDialog dlg(r.wc, r.model, r.mem, r.ui);
        r.ui.answer(c.answer);
        EXPECT_EQ(dlg.chooseType(c.to), c.result);
        EXPECT_EQ(r.ui.calls.back().text, c.question);
        EXPECT_EQ(r.ui.calls.back().title, "Changing Node Type");
        EXPECT_EQ(r.wc.copy.kind(), c.result ? c.to : c.from);
        EXPECT_EQ(r.model.changed, c.result.has_value());
        // Fails if any scripted answer was left unused.
        r.ui.expectAllUsed();
    }
}

// ---- Vector and normal tables ----

TEST(VectorTableDialogSteps, DeletingRenumbersPolygonsAndLitStrings) {
    // Deleting vectors 2 and 5 renumbers each vertex reference: 1 stays 1, 3 and the deleted 2
    // both become 2, 6 becomes 4 and 7 becomes 5. Shader numbers get the same mapping and the
    // normal table shrinks to 6 only when it runs beside the vectors. Without normals they keep
    // their old values.
    struct Case {
        const char* name;
        bool normals;
        std::vector<int32_t> shaders; // the PT's shader numbers afterwards
        std::size_t normalCount;
    };
    // Normals follow only while they run beside the vectors.
    std::vector<Case> cases{{"parallel normals", true, {1, 2, 4, 5, 2}, 6},
                            {"no normals", false, {1, 3, 6, 7, 2}, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig r(tableModel(c.normals), 0);
        VectorTableDialog dlg(r.wc, r.model, r.mem, r.readouts, r.ui);
        dlg.select({2, 5});
        EXPECT_TRUE(dlg.deleteSelected());
        EXPECT_EQ(dlg.vectors().size(), 6u);
        // The renumbering reached other nodes, so accept reports that the tree changed rather than
        // a plain accept.
        EXPECT_EQ(dlg.accept(), kDialogTreeChanged);
        const NodeRecord& pt = r.model.nodes[std::size_t(nodeOfKind(r.model, NodeKind::PT))];
        const NodeRecord& lit = r.model.nodes[std::size_t(nodeOfKind(r.model, NodeKind::LitString))];
        EXPECT_EQ(pt.prim.vertices, (std::vector<int32_t>{1, 2, 4, 5, 2}));
        EXPECT_EQ(lit.litVertices, (std::vector<int32_t>{1, 2, 4, 5, 2}));
        EXPECT_EQ(pt.prim.normals, c.shaders);
        EXPECT_EQ(r.model.nodes[0].normals.size(), c.normalCount);
        EXPECT_EQ(r.model.nodes[0].vectors[2], (Vec3{3, 13, 23}));
        EXPECT_EQ(r.wc.copy.vectors, r.model.nodes[0].vectors); // the Root dialog's copy follows
        EXPECT_TRUE(r.model.changed);
    }
}

TEST(VectorTableDialogSteps, TwoDeletionsCountInTheOpenedNumbering) {
    Rig r(tableModel(false), 0);
    VectorTableDialog dlg(r.wc, r.model, r.mem, r.readouts, r.ui);
    dlg.select({5});
    dlg.deleteSelected();
    dlg.select({2}); // still vector 2 of the table as opened
    dlg.deleteSelected();
    // Listed in ascending order although 5 was deleted before 2.
    EXPECT_EQ(dlg.deleted(), (std::vector<int>{2, 5}));
    dlg.accept();
    const NodeRecord& pt = r.model.nodes[std::size_t(nodeOfKind(r.model, NodeKind::PT))];
    EXPECT_EQ(pt.prim.vertices, (std::vector<int32_t>{1, 2, 4, 5, 2}));
}

// The one-pass renumbering must match the stepwise walk even when the deleted indexes come
// unsorted.
TEST(VectorTableDialogSteps, RenumberingInOnePassMatchesTheStepwiseWalk) {
    LodModel a = tableModel(true), b = tableModel(true);
    renumberAfterDeletion(a, 0, {5, 2, 0}, {1});
    renumberAfterDeletionStepwise(b, 0, {0, 2, 5}, {1});
    expectSameModel(a, b);
}

TEST(VectorTableDialogSteps, SpecialGetsNoNormalsAndPasteLeavesAnUnevenNormalTableAlone) {
    // Eight vectors but only one normal, so the root's normals do not run beside its vectors.
    LodModel m = newLodModel(eightVectors(), {{0, 0, 1}});
    addChild(m, 0, makeSpecial(0, {{1, 1, 1}, {2, 2, 2}}));
    finishModel(m);
    Rig r(std::move(m), 0);
    VectorTableDialog root(r.wc, r.model, r.mem, r.readouts, r.ui);
    EXPECT_FALSE(root.normalsParallel());
    root.select({0, 1});
    // The paste adds the two copied vectors as entries 8 and 9. copyAndAppend then appends copies
    // of the selection at 10 and 11, recording each pair as (old, new). That gives 12 vectors.
    root.copyToClipboard();
    root.paste();
    RenumberList list;
    root.copyAndAppend(list);
    EXPECT_EQ(list, (RenumberList{{0, 10}, {1, 11}}));
    root.accept();
    EXPECT_EQ(r.model.nodes[0].vectors.size(), 12u);
    EXPECT_EQ(r.model.nodes[0].normals.size(), 1u); // never truncated nor padded

    const int special = nodeOfKind(r.model, NodeKind::Special);
    // Reopened on the Special node, whose own table has two vectors. The clipboard from the root
    // dialog is still available here, so pasting makes four, and the Special gets no normals.
    makeWorkingCopy(r.model, special, r.wc);
    VectorTableDialog sp(r.wc, r.model, r.mem, r.readouts, r.ui);
    sp.paste();
    sp.accept();
    EXPECT_EQ(r.model.nodes[std::size_t(special)].vectors.size(), 4u);
    EXPECT_TRUE(r.model.nodes[std::size_t(special)].normals.empty());
}

TEST(VectorTableDialogSteps, Scaling) {
    Rig r(newLodModel({{1, 1, 0}, {3, 3, 0}, {-2, 5, 7}}), 0);
    VectorTableDialog dlg(r.wc, r.model, r.mem, r.readouts, r.ui);
    // Scaling multiplies each component: (-2, 5, 7) by 2 gives (-4, 10, 14). The next call halves
    // it back.
    dlg.scale = {2, 2, 2};
    EXPECT_TRUE(dlg.applyScaling());
    EXPECT_EQ(dlg.vectors()[2], (Vec3{-4, 10, 14}));
    dlg.scale = {0.5f, 0.5f, 0.5f};
    dlg.applyScaling();
    dlg.select({0, 1});
    // Selected-only scaling works about the selection's centre, (2, 2, 0) here: (1, 1, 0) goes to
    // (0, 0, 0) and (3, 3, 0) to (4, 4, 0).
    dlg.scaleSelected = true;
    dlg.scale = {2, 2, 1};
    dlg.applyScaling();
    EXPECT_EQ(dlg.vectors()[0], (Vec3{0, 0, 0}));
    EXPECT_EQ(dlg.vectors()[1], (Vec3{4, 4, 0}));
    // A zero X is refused, a zero Z accepted.
    dlg.scaleSelected = false;
    // A zero X factor is refused with a warning before any vector changes. A zero Z factor is
    // accepted and flattens z.
    dlg.scale = {0, 1, 1};
    EXPECT_FALSE(dlg.applyScaling());
    EXPECT_EQ(r.ui.lastMessage().title, "Zero Scaler found");
    EXPECT_EQ(r.ui.lastMessage().text,
              "One of the scalers is zero. Using this scaler\n will make all the vectors zero in the axis.");
    dlg.scale = {1, 1, 0};
    EXPECT_TRUE(dlg.applyScaling());
    EXPECT_EQ(dlg.vectors()[2].z, 0.0f);
}

TEST(VectorTableDialogSteps, Shadow) {
    Rig r(newLodModel({{40, 2, 3}, {-5, -10, 8}, {0, 0, -6}}), 0);
    VectorTableDialog dlg(r.wc, r.model, r.mem, r.readouts, r.ui);
    dlg.scaleSelected = true;
    // Shadow mode clears scaleSelected and sets the X and Y factors to 1 divided by the largest
    // |x| or |y| in the table: 1 / 40 = 0.025. The Z factor is 0, so every vector ends flat and
    // inside [-1, 1].
    dlg.setShadow(true);
    EXPECT_FALSE(dlg.scaleSelected);
    EXPECT_FLOAT_EQ(dlg.scale.x, 0.025f);
    EXPECT_FLOAT_EQ(dlg.scale.y, 0.025f);
    EXPECT_EQ(dlg.scale.z, 0.0f);
    EXPECT_TRUE(dlg.applyScaling());
    for (const Vec3& v : dlg.vectors()) {
        EXPECT_EQ(v.z, 0.0f);
        EXPECT_LE(std::fabs(v.x), 1.0f);
        EXPECT_LE(std::fabs(v.y), 1.0f);
    }
    // Leaving shadow mode resets all three factors to 1.
    dlg.setShadow(false);
    EXPECT_EQ(dlg.scale, (Vec3{1, 1, 1}));
    // Nothing off the z axis: no division by zero, the factors stay at 1.0.
    Rig flat(newLodModel({{0, 0, 3}, {0, 0, -1}}), 0);
    VectorTableDialog f(flat.wc, flat.model, flat.mem, flat.readouts, flat.ui);
    f.setShadow(true);
    EXPECT_EQ(f.scale, (Vec3{1, 1, 1}));
}

TEST(VectorTableDialogSteps, OffsetsRotationMirrorAndMemories) {
    Rig r(newLodModel({{1, 0, 0}, {0, 1, 0}}), 0);
    // The dialog reads readouts.x into zAxis when it opens.
    r.readouts = {90, 0, 0};
    VectorTableDialog dlg(r.wc, r.model, r.mem, r.readouts, r.ui);
    EXPECT_EQ(dlg.zAxis, 90.0f); // "Z Axis" takes the window's " X"
    dlg.pivot = {1, 0, 0};
    // Turns 90 degrees about the pivot (1, 0, 0): (0, 1, 0), offset (-1, 1) from the pivot, ends
    // at (0, -1, 0). The readouts stay as they were and the pivot is remembered as the rotation
    // centre.
    dlg.applyRotation();
    EXPECT_NEAR(dlg.vectors()[1].x, 0.0f, 1e-5);
    EXPECT_NEAR(dlg.vectors()[1].y, -1.0f, 1e-5);
    EXPECT_EQ(r.readouts, (Vec3{90, 0, 0}));
    EXPECT_EQ(r.mem.rotationCentre, (Vec3{1, 0, 0}));
    dlg.offsets = {1, 2, 3};
    // The applied offsets are remembered in the shared dialog memory.
    dlg.applyOffsets();
    EXPECT_EQ(r.mem.lastOffsets, (Vec3{1, 2, 3}));
    dlg.mirrorX = dlg.mirrorZ = true;
    dlg.applyMirror();
    EXPECT_NEAR(dlg.vectors()[0].x, -2.0f, 1e-5); // (1, 0, 0) stayed at the pivot, then moved by 1
    EXPECT_NEAR(dlg.vectors()[0].z, -3.0f, 1e-5);
    // Cancel: the side tables go back to the owner's.
    restoreSideTables(r.wc, r.model);
    EXPECT_EQ(r.wc.vectors, r.model.nodes[0].vectors);
}

TEST(NormalTableDialogSteps, DeleteRenumbersShaderNumbersAndPolygonModeNewNormal) {
    Rig r(tableModel(true), 0);
    NormalTableDialog dlg(r.wc, r.model, r.mem, r.ui);
    // Deleting normal 3 renumbers the shader list {1, 3, 6, 7, 2} to {1, 3, 5, 6, 2}: 6 and 7 drop
    // by one, and references at or below 3 keep their numbers. Vertex references are untouched.
    dlg.select({3});
    EXPECT_TRUE(dlg.deleteSelected());
    EXPECT_EQ(dlg.accept(), kDialogTreeChanged);
    const int pt = nodeOfKind(r.model, NodeKind::PT);
    EXPECT_EQ(r.model.nodes[std::size_t(pt)].prim.normals, (std::vector<int32_t>{1, 3, 5, 6, 2}));
    EXPECT_EQ(r.model.nodes[std::size_t(pt)].prim.vertices, (std::vector<int32_t>{1, 3, 6, 7, 2}));

    makeWorkingCopy(r.model, pt, r.wc);
    // Polygon mode (the last argument) lists one row per vertex of the PT: five here.
    NormalTableDialog poly(r.wc, r.model, r.mem, r.ui, true);
    EXPECT_EQ(poly.rows().size(), 5u);
    poly.select({1});
    // Appends a normal to the root table, bringing it back from 7 to 8, and points the selected
    // row's shader at the new index 7.
    EXPECT_TRUE(poly.newNormal());
    EXPECT_EQ(r.wc.copy.prim.normals[1], 7);
    EXPECT_EQ(r.model.nodes[0].normals.size(), 8u);
    // setRow accepts (0, 2, 0). Accept then warns about the range, yet still accepts and stores
    // the value.
    EXPECT_TRUE(poly.setRow(1, {0, 2, 0}));
    EXPECT_EQ(poly.accept(), kDialogAccepted);
    EXPECT_EQ(r.ui.lastMessage().text, "Normal values must be between -1.0 and 1.0.");
    EXPECT_EQ(r.model.nodes[0].normals[7], (Vec3{0, 2, 0}));
    EXPECT_EQ(nodesSharingNormal(r.model, 0, 2), (std::vector<int>{pt}));
}

// The PT's vectors come from its Special parent, so the dialog edits the Special's table and
// sourceName names that node.
TEST(VertexVectorDialogSteps, SpecialOwnerKeepsItsEdits) {
    LodModel m = newLodModel();
    int sp = addChild(m, 0, makeSpecial(0, {{1, 1, 1}, {2, 2, 2}, {3, 3, 3}}));
    addChild(m, sp, makePrimitiveNode(NodeKind::PT, makePrimitive(1, {0, 1, 2})));
    finishModel(m);
    const int special = nodeOfKind(m, NodeKind::Special), pt = nodeOfKind(m, NodeKind::PT);
    Rig r(std::move(m), pt);
    VertexVectorDialog dlg(r.wc, r.model, r.ui);
    EXPECT_EQ(dlg.sourceName(), "Special Node #" + std::to_string(special));
    dlg.select({2});
    // Appends a copy of the selected vector as entry 3 of the Special and repoints the PT's vertex
    // 2 at it. The edit lands on the copy, leaving vector 2 as it was for any other users.
    EXPECT_TRUE(dlg.assignNewVector());
    EXPECT_TRUE(dlg.setVector(2, {9, 9, 9}));
    EXPECT_EQ(dlg.accept(), kDialogAccepted);
    EXPECT_EQ(r.model.nodes[std::size_t(special)].vectors.size(), 4u);
    EXPECT_EQ(r.model.nodes[std::size_t(special)].vectors[3], (Vec3{9, 9, 9}));
    EXPECT_EQ(r.model.nodes[std::size_t(special)].vectors[2], (Vec3{3, 3, 3})); // shared vector untouched
    EXPECT_EQ(r.wc.copy.prim.vertices, (std::vector<int32_t>{0, 1, 3}));
}

TEST(TextureListDialogSteps, RefusesNumbersBeyondTheDirectory) {
    ScriptedUi ui;
    // Starts from the list {1, 2}, with a directory size of 5.
    TextureListDialog dlg({1, 2}, 5, ui);
    // 5 is refused because valid IDs stop at 4.
    EXPECT_FALSE(dlg.add(5));
    EXPECT_EQ(ui.lastMessage().text,
              "Texture ID# too large.  Append the new textures before adding them to this model.");
    EXPECT_EQ(ui.lastMessage().title, "Texture ID Error");
    // add(4) gives {1, 2, 4}, change(0, 3) gives {3, 2, 4}, and remove(1) gives {3, 4}.
    // copyAndAppend then appends copies of positions 0 and 1, giving {3, 4, 3, 4}.
    EXPECT_TRUE(dlg.add(4));
    EXPECT_TRUE(dlg.change(0, 3));
    EXPECT_TRUE(dlg.remove(1));
    dlg.copyAndAppend({0, 1});
    EXPECT_EQ(dlg.accept(), (std::vector<int32_t>{3, 4, 3, 4}));
}

TEST(MoveModelSteps, MovesSlotsDofsAndTablesButNotDofTables) {
    LodModel m = newLodModel({{1, 1, 1}});
    addChild(m, 0, makeSlot(0, {1, 2, 3}));
    addChild(m, 0, makeDof(0, {{5, 5, 5}}, {}, {1, 0, 0}));
    finishModel(m);
    // Adds the offset to the root vectors, the slot location and the DOF translation: (1, 2, 3)
    // becomes (2, 4, 6) and (1, 0, 0) becomes (2, 2, 3). The DOF's own vectors stay put, since
    // they lie in its local frame.
    moveModel(m, {1, 2, 3});
    EXPECT_EQ(m.nodes[0].vectors[0], (Vec3{2, 3, 4}));
    EXPECT_EQ(m.nodes[std::size_t(nodeOfKind(m, NodeKind::Slot))].location, (Vec3{2, 4, 6}));
    const NodeRecord& dof = m.nodes[std::size_t(nodeOfKind(m, NodeKind::DOF))];
    EXPECT_EQ(dof.translation, (Vec3{2, 2, 3}));
    EXPECT_EQ(dof.vectors[0], (Vec3{5, 5, 5}));
    EXPECT_TRUE(m.changed);
}

// ---- DOF editor ----

namespace {

// Applies the DOF's transform, built from its axes and translation, to each of its vectors, giving
// where the vectors are drawn in the parent's space.
std::vector<Vec3> drawn(const NodeRecord& dof) {
    const Transform3x4 x = transformFromAxes(dof.axisI, dof.axisJ, dof.axisK, dof.translation);
    std::vector<Vec3> out;
    for (const Vec3& v : dof.vectors)
        out.push_back(apply(x, v));
    return out;
}

// Per-component tolerance of 1e-4. A size mismatch stops the helper before any element is
// compared.
void expectNear(const std::vector<Vec3>& a, const std::vector<Vec3>& b) {
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_NEAR(a[i].x, b[i].x, 1e-4);
        EXPECT_NEAR(a[i].y, b[i].y, 1e-4);
        EXPECT_NEAR(a[i].z, b[i].z, 1e-4);
    }
}

} // namespace

// Wraps both polygons in a new DOF, then picks a pivot and rotates it one or more times. The drawn
// positions must match those from before the edits, so each edit that moves the vectors moves the
// matrix to make up for it.
TEST(DofEditorSteps, NewDofKeepsTheModelWhereItWas) {
    struct Case {
        const char* name;
        std::vector<std::array<float, 3>> turns; // z, x, y
    };
    std::vector<Case> cases{{"z", {{30, 0, 0}}},
                            {"x", {{0, 25, 0}}},
                            {"three axes", {{30, 45, -20}}},
                            {"twice", {{10, 20, 30}, {-50, 5, 70}}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LodModel m = newLodModel({{1, 2, 3}, {4, -1, 2}, {0, 5, -3}, {2, 2, 2}});
        addChild(m, 0, makePrimitiveNode(NodeKind::PT, makePrimitive(1, {0, 1, 2})));
        addChild(m, 0, makePrimitiveNode(NodeKind::PT, makePrimitive(1, {1, 2, 3})));
        finishModel(m);
        ScriptedUi ui;
        NodeClipboard clip;
        WorkingCopy wc;
        TreeSelection sel;
        sel.selection = {1, 2};
        sel.current = 1;
        bool combine = true;
        TreeEdit e{m, clip, wc, sel, combine, ui, nullptr};
        // Answers the question wrapCommand asks before wrapping the selection.
        ui.answer(Answer::Yes);
        ASSERT_TRUE(wrapCommand(e, NodeKind::DOF));
        const int dof = nodeOfKind(m, NodeKind::DOF);
        ASSERT_GE(dof, 0);
        const std::vector<Vec3> before = drawn(m.nodes[std::size_t(dof)]);
        NodeDialogMemory mem;
        DofEditor ed(m, dof, wc, mem, ui, true);
        ASSERT_TRUE(ed.open());
        EXPECT_TRUE(ed.applyToVectors());
        // Picking vector 1 as pivot moves it to the DOF origin. Two beeps have been recorded by
        // then.
        ASSERT_TRUE(ed.pickPivot(1));
        EXPECT_EQ(ui.ofKind(UiCall::Kind::Beep).size(), 2u);
        EXPECT_EQ(m.nodes[std::size_t(dof)].vectors[1], (Vec3{}));
        for (auto t : c.turns) {
            ed.zAxis = t[0], ed.xAxis = t[1], ed.yAxis = t[2];
            ed.applyRotation();
            // Each applied rotation resets the Z field to 0, so the next turn starts from zero.
            EXPECT_EQ(ed.zAxis, 0.0f);
        }
        expectNear(drawn(m.nodes[std::size_t(dof)]), before);
        EXPECT_TRUE(m.changed);
        // 99 lies outside the DOF's vector table and is refused.
        EXPECT_FALSE(ed.pickPivot(99)); // outside the DOF's table
    }
}

TEST(DofEditorSteps, RefusesADofWithoutVectorsAndKeepsTheDialogCopyInStep) {
    LodModel m = newLodModel();
    addChild(m, 0, makeDof(2));
    addChild(m, 0, makeDof(3, {{1, 0, 0}}));
    finishModel(m);
    ScriptedUi ui;
    WorkingCopy wc;
    NodeDialogMemory mem;
    mem.lastOffsets = {1, 2, 3};
    // The first DOF has no vectors, so opening it fails with an error message.
    DofEditor empty(m, 1, wc, mem, ui, false);
    EXPECT_FALSE(empty.open());
    EXPECT_EQ(ui.lastMessage().text, "There are no vectors in this DOF.");
    EXPECT_EQ(ui.lastMessage().title, "No Vectors");
    EXPECT_EQ(ui.lastMessage().icon, Icon::Error);

    const int dof = 2;
    ASSERT_EQ(m.nodes[dof].dofNumber, 3);
    makeWorkingCopy(m, dof, wc);
    // Built with false, so edits go to the matrix and translation and leave the vectors alone.
    DofEditor ed(m, dof, wc, mem, ui, false);
    ASSERT_TRUE(ed.open());
    EXPECT_FALSE(ed.applyToVectors());
    // The translation field starts from the last offsets kept in the dialog memory.
    EXPECT_EQ(ed.translation, (Vec3{1, 2, 3})); // preset with the last offsets
    ed.applyTranslation();
    EXPECT_EQ(m.nodes[dof].translation, (Vec3{1, 2, 3}));
    ed.zAxis = 90;
    ed.applyRotation(); // matrix only
    EXPECT_EQ(m.nodes[dof].vectors[0], (Vec3{1, 0, 0}));
    // Each matrix edit is also copied into the working copy, so the DOF dialog shows what the
    // editor wrote.
    EXPECT_EQ(wc.copy.axisI, m.nodes[dof].axisI);
    EXPECT_EQ(wc.copy.translation, m.nodes[dof].translation);
    // Resets the matrix to identity and the translation to zero in the working copy. The following
    // write-back carries the zero translation into the model.
    ed.zeroMatrix();
    EXPECT_EQ(wc.copy.axisI, (Vec3{1, 0, 0}));
    EXPECT_EQ(wc.copy.translation, (Vec3{}));
    // The DOF dialog's accept writes the same node back.
    writeBackWorkingCopy(m, wc);
    EXPECT_EQ(m.nodes[dof].translation, (Vec3{}));
}

// ---- Split plane ----

TEST(SplitPlaneSteps, RoundTripsKeepUnitNormals) {
    std::array<float, 4> plane{0.6f, -0.8f, 0.0f, 4.0f};
    // The editor works on the plane through a reference. Opening and exiting with no steps leaves
    // every value exactly as it was.
    SplitPlaneEditor opened(plane);
    opened.exit();
    EXPECT_EQ(plane, (std::array<float, 4>{0.6f, -0.8f, 0.0f, 4.0f})); // open, then Exit keeps the plane
    // Each round steps the X angle and then the Z angle by a quarter of that. After exit the
    // normal stays unit length and d stays 4, and angles recomputed from the plane match the
    // editor's, with X kept in [0, 360).
    for (float step : {1.0f, 10.0f, -10.0f, 200.0f}) {
        SplitPlaneEditor ed(plane);
        ed.axis = SplitPlaneEditor::Axis::X;
        ed.step(step);
        ed.axis = SplitPlaneEditor::Axis::Z;
        ed.step(step / 4);
        ed.exit();
        EXPECT_NEAR(std::sqrt(plane[0] * plane[0] + plane[1] * plane[1] + plane[2] * plane[2]), 1.0, 1e-5);
        EXPECT_EQ(plane[3], 4.0f);
        SplitAngles again = splitAnglesOf(plane);
        EXPECT_NEAR(again.x, ed.angles.x, 1e-3);
        EXPECT_NEAR(again.z, ed.angles.z, 1e-3);
        EXPECT_GE(again.x, 0.0f);
        EXPECT_LT(again.x, 360.0f);
    }
    SplitPlaneEditor stop(plane);
    stop.axis = SplitPlaneEditor::Axis::Z;
    for (int i = 0; i < 20; ++i)
        stop.step(10);
    // Twenty steps of 10 stop at 90 rather than reaching 200.
    EXPECT_EQ(stop.angles.z, 90.0f);
}

// ---- Texture vertex editor ----

TEST(TextureVertexSteps, TenStepsEqualOneTimesTen) {
    // An outline symmetric about its centre keeps the centre of its box while it turns.
    std::vector<TexCoord> a{{0.2f, 0.3f}, {0.8f, 0.3f}, {0.8f, 0.6f}, {0.2f, 0.6f}}, b = a;
    // The third argument selects a tenfold step, so ten single steps must equal one tenfold step.
    for (int i = 0; i < 10; ++i)
        rotateUvs(a, true, false);
    rotateUvs(b, true, true);
    for (std::size_t k = 0; k < a.size(); ++k) {
        EXPECT_NEAR(a[k].u, b[k].u, 1e-5);
        EXPECT_NEAR(a[k].v, b[k].v, 1e-5);
    }
    std::vector<TexCoord> m{{0, 0}, {1, 0}, {1, 0.5f}};
    // Mirrors u within the outline's box, here 0 to 1: (0, 0) becomes (1, 0).
    mirrorUvs(m, true);
    EXPECT_EQ(m[0], (TexCoord{1, 0}));
    scaleUvs(m, true, true);
    // After the mirror, vertex 1 is at u = 0. Scaling about the box centre 0.5 by the expected
    // factor 1.078 gives 0.5 - 0.5 * 1.078.
    EXPECT_NEAR(m[1].u, 0.5f - 0.5f * 1.078f, 1e-6);
}

TEST(TextureVertexSteps, DraggingZoomAndUndo) {
    TextureVertexEditor ed({{0.1f, 0.1f}, {0.9f, 0.1f}, {0.5f, 0.9f}});
    // At zoom 1, a 300-pixel side maps pixel p to u = p / 300, so vertex 1 at (0.9, 0.1) sits at
    // pixel (270, 30).
    ed.view.side = 300;
    ed.current = 1;
    ed.press(270, 30, false, false);
    // Dropping at pixel 150 puts vertex 1 at u = 150 / 300 = 0.5.
    ed.release(150, 150);
    EXPECT_NEAR(ed.uvs()[1].u, 0.5f, 1e-6);
    ed.press(0, 0, true, false);
    // With the first flag set, the 30-pixel drag moves vertex 0 by 30 / 300 = 0.1, from 0.1 to
    // 0.2. The undo restores the value from before that drag.
    ed.release(30, 0);
    EXPECT_NEAR(ed.uvs()[0].u, 0.2f, 1e-6);
    ed.undo();
    EXPECT_NEAR(ed.uvs()[0].u, 0.1f, 1e-6);
    ed.press(0, 0, false, true); // shift: ignored
    EXPECT_FALSE(ed.dragging());
    // At zoom 1 the whole square is already in view, so panning does nothing.
    ed.view.pan(1, 0);
    EXPECT_EQ(ed.view.panX, 0); // zoom 1: nothing
    ed.view.zoomIn();
    ed.view.pan(1, 0);
    ed.view.pan(1, 0);
    // After one zoom-in, two pans to the right leave panX at 1.
    EXPECT_EQ(ed.view.panX, 1);
    EXPECT_NEAR(ed.view.uOf(0), 2.0f / 3, 1e-6);
    // pixelX inverts uOf, so a pixel mapped to u and back returns to 123.
    EXPECT_NEAR(ed.view.pixelX(ed.view.uOf(123)), 123, 1e-3);
}
