/*
 * Tests for addNodes, the edit core behind the Add Nodes dialog. They cover which request fields
 * it refuses and in what order, how fifty polygons are chained, the fields each kind is built
 * with, where the old continuation goes, and which links accept new nodes. Each case builds a
 * fresh Editor over target(), takes a working copy of the node to add at, and calls addNodes with
 * a link. A refusal leaves the tree, the changed flag and the held working copy untouched. A
 * success releases the working copy. picture() prints the tree in the notation of target's
 * comment, and expectSound is given the node count the model must then have.
 */
#include "lodmodel/LodBuilder.h"
#include "lodmodel/TreeEdit.h"
#include "support/TreeFixtures.h"

#include <gtest/gtest.h>

namespace ns {
namespace {

using namespace test;

// R(p1 p2 X[p3|] W9{|}): 0 R, 1 p1, 2 p2, 3 X, 4 W9, 5 p3.
LodModel target() {
    LodModel m = newLodModel(someVectors(2));
    int a = addChild(m, 0, leaf(1));
    a = addSibling(m, a, leaf(2));
    int x = addSibling(m, a, makeSplit());
    addFront(m, x, leaf(3));
    addSibling(m, x, makeSwitch(9, 2));
    finishModel(m);
    return m;
}

// Sets only the kind; every other field keeps its default. For example, request(NodeKind::Slot)
// alone is accepted in the link test.
AddNodesRequest request(NodeKind kind) {
    AddNodesRequest r;
    r.kind = kind;
    return r;
}

// Each case moves one or two fields off their defaults. The limits follow from the pairs: quantity
// 1 to 50; vector and normal counts refused at 0 and 10001; slot 0 to 30, DOF 0 to 25, switch 0 to
// 20; nVerts 1 to 100. The Special cases fix the order of checks: vector count, then normals, then
// pType, then single quantity. With default fields, a Special is refused on its normals before its
// pType is looked at.
TEST(AddNodes, ValidationRefusesInTheDialogsOrder) {
    struct Case {
        NodeKind kind;
        std::function<void(AddNodesRequest&)> set;
        const char* text; // nullptr: accepted
        const char* title;
    };
    using R = AddNodesRequest&;
    const Case cases[] = {
        {NodeKind::PT, [](R r) { r.quantity = 0; }, "Quantity variable is out of range (1-50).",
         "Quantity Error"},
        {NodeKind::Slot, [](R r) { r.quantity = 51; }, "Quantity variable is out of range (1-50).",
         "Quantity Error"},
        {NodeKind::SubTree, [](R r) { r.nVects = 0; }, "Invalid Vector count entered.", "SubTree Error"},
        {NodeKind::SubTree, [](R r) { r.nNorms = 10001; }, "Invalid Normal count entered.", "SubTree Error"},
        {NodeKind::SubTree, [](R r) { r.quantity = 2; }, "You can only add a single SubTree node at a time.",
         "Quantity Error"},
        {NodeKind::Slot, [](R r) { r.slot = 31; }, "Slot number is out of range (0-30).", "Slot Error"},
        {NodeKind::Slot, [](R r) { r.slot = 30; }, nullptr, nullptr},
        {NodeKind::DOF, [](R r) { r.nVects = 10001; }, "Invalid Vector count entered.", "DOF Error"},
        {NodeKind::DOF, [](R r) { r.nNorms = 0; }, "Invalid Normal count entered.", "DOF Error"},
        {NodeKind::DOF, [](R r) { r.slot = 26; }, "DOF number is out of range (0-25).", "DOF Error"},
        {NodeKind::DOF, [](R r) { r.quantity = 3; }, "You can only add a single DOF node at a time.",
         "Quantity Error"},
        {NodeKind::Switch, [](R r) { r.slot = -1; }, "Switch number is out of range (0-20).", "Switch Error"},
        {NodeKind::Switch, [](R r) { r.quantity = 2; }, "You can only add a single Switch node at a time.",
         "Quantity Error"},
        {NodeKind::Split, [](R r) { r.quantity = 2; }, "You can only add a single Split node at a time.",
         "Quantity Error"},
        {NodeKind::PT, [](R r) { r.pType = 3; }, "Invalid pType value for the PT node type.", "pType Error"},
        {NodeKind::PT, [](R r) { r.pType = 16; }, nullptr, nullptr},
        {NodeKind::LP, [](R r) { r.pType = 20; }, "Invalid pType value for the LP node type.", "pType Error"},
        {NodeKind::LP, [](R r) { r.pType = 27; }, "Invalid pType value for the LP node type.", "pType Error"},
        {NodeKind::LP, [](R r) { r.pType = 26; }, nullptr, nullptr},
        {NodeKind::CP, [](R r) { r.pType = 2; }, "Invalid pType value for the CP node type.", "pType Error"},
        {NodeKind::CP, [](R r) { r.pType = 25; }, nullptr, nullptr},
        // Polygons take 1 to 100 vertices, as a LitString does.
        {NodeKind::PT, [](R r) { r.pType = 1, r.nVerts = 0; }, "Invalid nVerts count entered.", "PT Error"},
        {NodeKind::LP, [](R r) { r.nVerts = 101; }, "Invalid nVerts count entered.", "LP Error"},
        {NodeKind::CP, [](R r) { r.nVerts = -3; }, "Invalid nVerts count entered.", "CP Error"},
        {NodeKind::CP, [](R r) { r.nVerts = 100; }, nullptr, nullptr},
        {NodeKind::Special, [](R r) { r.nVects = 0; }, "Invalid Vector count entered.", "Special Error"},
        {NodeKind::Special, [](R r) { r.pType = 1; }, "Normals should be set to zero.", "Special Error"},
        {NodeKind::Special, [](R r) { r.nNorms = 0; }, "pType should be set to 1 or 2 only.",
         "Special Error"},
        {NodeKind::Special, [](R r) { r.nNorms = 0, r.pType = 2, r.quantity = 2; },
         "You can only add a single Special node at a time.", "Quantity Error"},
        {NodeKind::LitString, [](R r) { r.nVerts = 101; }, "Invalid nVerts count entered.",
         "LitString Error"},
        {NodeKind::LitString, [](R r) { r.pType = 1; }, "pType should be set to 0 only.", "LitString Error"},
        {NodeKind::LitString, [](R r) { r.pType = 0, r.quantity = 50; }, nullptr, nullptr},
        {NodeKind::Root, [](R) {}, "You can not add that type of node at this time.",
         "Function not Available"},
    };
    for (const Case& c : cases) {
        AddNodesRequest r = request(c.kind);
        c.set(r);
        SCOPED_TRACE(std::string(kindName(c.kind)) + " " + (c.text ? c.text : "accepted"));
        Editor ed(target());
        // The working copy is p2 (node 2), and the new nodes go on its Ch link.
        makeWorkingCopy(ed.model, 2, ed.workingCopy);
        int result = addNodes(ed.edit, {LinkField::Ch}, r);
        UiCall msg = ed.onlyMessage();
        if (!c.text) {
            EXPECT_EQ(result, kEditDone);
            EXPECT_EQ(msg.title, "Node(s) added");
            continue;
        }
        EXPECT_EQ(result, kEditNothing);
        EXPECT_EQ(msg.text, c.text);
        EXPECT_EQ(msg.title, c.title);
        EXPECT_EQ(msg.icon, Icon::Error);
        EXPECT_EQ(picture(ed.model), "R(p1 p2 X[p3|] W9{|})");
        EXPECT_FALSE(ed.model.changed);
        // A refusal leaves the working copy held, which keeps the dialog open.
        EXPECT_TRUE(ed.workingCopy.held()); // the dialog stays open
    }
}

// Fifty PTs are added after node 1, and each new node's chPtr points to the next: node 2 + k
// points to 3 + k. The last, node 51, points to p2, whose new number named(ed.model, 2) looks up.
TEST(AddNodes, FiftyPolygonsChainInNumberOrderAndTheLastContinuesTheOldSuccessor) {
    Editor ed(target());
    makeWorkingCopy(ed.model, 1, ed.workingCopy);
    // This edit is in the working copy, not the model. It reaches node 1 only if addNodes writes
    // the copy back first.
    ed.workingCopy.copy.prim.color = 7; // the dialog's edit is written back
    AddNodesRequest r = request(NodeKind::PT);
    r.quantity = 50;
    r.pType = 2;
    r.nVerts = 4;
    // nx, ny, nz and scale become each polygon's plane {1, 2, 3, 4}.
    r.nx = 1, r.ny = 2, r.nz = 3, r.scale = 4;
    EXPECT_EQ(addNodes(ed.edit, {LinkField::Ch}, r), kEditDone);
    UiCall msg = ed.onlyMessage();
    EXPECT_EQ(msg.text, "50 node(s) added successfully.");
    EXPECT_EQ(msg.title, "Node(s) added");
    EXPECT_EQ(msg.icon, Icon::Information);
    EXPECT_FALSE(ed.workingCopy.held());
    EXPECT_EQ(ed.model.nodes[1].prim.color, 7);
    // The new nodes follow node 1 in number order; the 50th continues with p2.
    for (int k = 0; k < 50; ++k) {
        const NodeRecord& n = ed.model.nodes[2 + k];
        ASSERT_EQ(n.kind(), NodeKind::PT);
        EXPECT_EQ(n.chPtr, k == 49 ? named(ed.model, 2) : 3 + k);
        EXPECT_EQ(n.prim.nVert, 4);
        EXPECT_EQ(n.prim.vertices, std::vector<int32_t>(4, 0));
        EXPECT_EQ(n.prim.plane, (std::array<float, 4>{1, 2, 3, 4}));
        EXPECT_TRUE(n.nodeOn);
    }
    EXPECT_TRUE(ed.model.changed);
    // 6 original nodes plus 50 new ones makes 56.
    expectSound(ed.model, 56);

    r.quantity = 51;
    // The success released the working copy, so it is taken again before the over-limit request of
    // 51.
    makeWorkingCopy(ed.model, 1, ed.workingCopy);
    EXPECT_EQ(addNodes(ed.edit, {LinkField::Ch}, r), kEditNothing);
    EXPECT_EQ(ed.onlyMessage().text, "Quantity variable is out of range (1-50).");
}

// Each kind is checked for the fields its request sets. The old continuation p2 then lands in a
// different link by kind: nxPtr for SubTree, DOF and Special; state 0 for Switch; backPtr for
// Split; chPtr for the rest. In every case the new node is node 2, directly after node 1.
TEST(AddNodes, EachKindIsBuiltWithItsFieldsAndTakesTheContinuation) {
    struct Case {
        NodeKind kind;
        std::function<void(AddNodesRequest&)> set;
        std::function<void(const NodeRecord&)> check;
    };
    using R = AddNodesRequest&;
    using N = const NodeRecord&;
    const Case cases[] = {
        {NodeKind::Slot,
         [](R r) {
             r.slot = 4, r.position = {1, 2, 3};
         },
         [](N n) {
             EXPECT_EQ(n.slotNumber, 4);
             EXPECT_EQ(n.location, (Vec3{1, 2, 3}));
             EXPECT_EQ(n.axisI, (Vec3{1, 0, 0}));
             EXPECT_EQ(n.axisK, (Vec3{0, 0, 1}));
         }},
        {NodeKind::SubTree, [](R r) { r.nVects = 3, r.nNorms = 2; },
         [](N n) {
             EXPECT_EQ(n.vectors, VectorTable(3));
             EXPECT_EQ(n.normals, NormalTable(2));
             EXPECT_EQ(n.wordA, 0);
             EXPECT_EQ(n.wordB, -1);
         }},
        {NodeKind::DOF,
         [](R r) {
             r.slot = 25, r.position = {4, 5, 6};
         },
         [](N n) {
             EXPECT_EQ(n.dofNumber, 25);
             EXPECT_EQ(n.translation, (Vec3{4, 5, 6}));
             EXPECT_EQ(n.axisJ, (Vec3{0, 1, 0}));
             EXPECT_EQ(n.vectors.size(), 1u);
             EXPECT_EQ(n.normals.size(), 1u);
         }},
        {NodeKind::Switch, [](R r) { r.slot = 20; },
         [](N n) {
             EXPECT_EQ(n.switchNumber, 20);
             EXPECT_EQ(n.states.size(), 1u);
         }},
        {NodeKind::Split, [](R r) { r.nx = 0.5f, r.scale = -2; },
         [](N n) {
             EXPECT_EQ(n.plane, (std::array<float, 4>{0.5f, 0, 0, -2}));
             EXPECT_EQ(n.frontPtr, -1);
         }},
        {NodeKind::LP, [](R r) { r.pType = 9, r.nVerts = 3, r.ny = 1; },
         [](N n) {
             EXPECT_EQ(n.prim, n.sideB);
             EXPECT_EQ(n.prim.pType, 9);
             EXPECT_EQ(n.prim.colors.size(), 3u);
             EXPECT_EQ(n.prim.normals.size(), 3u);
             EXPECT_EQ(n.prim.uvs.size(), 3u);
             EXPECT_EQ(n.prim.plane, (std::array<float, 4>{0, 1, 0, 0}));
         }},
        {NodeKind::CP, [](R r) { r.pType = 1, r.nx = 5; },
         [](N n) {
             // Below pType 2 the plane stays zero, so nx = 5 is ignored.
             EXPECT_EQ(n.prim.plane, (std::array<float, 4>{})); // no plane below pType 2
             EXPECT_EQ(n.prim.nVert, 3);
         }},
        {NodeKind::Special, [](R r) { r.nNorms = 0, r.pType = 2, r.nVects = 5; },
         [](N n) {
             EXPECT_EQ(n.specialType, 2);
             EXPECT_EQ(n.vectors, VectorTable(5));
         }},
        {NodeKind::LitString, [](R r) { r.pType = 0, r.nVerts = 4, r.nz = 1, r.scale = 2.5f; },
         [](N n) {
             EXPECT_EQ(n.litVertices, std::vector<int32_t>(4, 0));
             EXPECT_EQ(n.litNormal, (Vec3{0, 0, 1}));
             EXPECT_EQ(n.scale, 2.5f);
             EXPECT_EQ(n.stringType, 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(kindName(c.kind));
        Editor ed(target());
        AddNodesRequest r = request(c.kind);
        c.set(r);
        makeWorkingCopy(ed.model, 1, ed.workingCopy);
        ASSERT_EQ(addNodes(ed.edit, {LinkField::Ch}, r), kEditDone);
        const NodeRecord& n = ed.model.nodes[2];
        ASSERT_EQ(n.kind(), c.kind);
        c.check(n);
        // The continuation p2 becomes the new node's successor or its contents.
        int p2 = named(ed.model, 2);
        switch (c.kind) {
        case NodeKind::SubTree:
        case NodeKind::DOF:
        case NodeKind::Special:
            EXPECT_EQ(n.nxPtr, p2);
            EXPECT_EQ(n.chPtr, -1);
            break;
        case NodeKind::Switch:
            EXPECT_EQ(n.states[0], p2);
            EXPECT_EQ(n.chPtr, -1);
            break;
        case NodeKind::Split:
            EXPECT_EQ(n.backPtr, p2);
            EXPECT_EQ(n.chPtr, -1);
            break;
        default:
            EXPECT_EQ(n.chPtr, p2);
        }
        // The vertices 0 of the new nodes, and of p2 below a new container, index tables that hold them.
        if (c.kind != NodeKind::Special && c.kind != NodeKind::SubTree && c.kind != NodeKind::DOF)
            expectSound(ed.model, 7);
    }
}

TEST(AddNodes, TheChosenLinkMustBeOneTheNodeHas) {
    struct Case {
        int node;
        NodeLink link;
        const char* picture; // nullptr: refused
    };
    // The Root accepts Nx, which puts the slot first among its children, but refuses Ch. X (node
    // 3) accepts Front and Back. W9 accepts state 1 but refuses state 2, since makeSwitch(9, 2)
    // gives it states 0 and 1. Leaf p1 refuses Nx.
    const Case cases[] = {
        {0, {LinkField::Nx}, "R(slot0 p1 p2 X[p3|] W9{|})"},
        {3, {LinkField::Front}, "R(p1 p2 X[slot0 p3|] W9{|})"},
        {3, {LinkField::Back}, "R(p1 p2 X[p3|slot0] W9{|})"},
        {4, {LinkField::State, 1}, "R(p1 p2 X[p3|] W9{|slot0})"},
        {4, {LinkField::State, 2}, nullptr},
        {0, {LinkField::Ch}, nullptr}, // nothing stands beside the Root
        {1, {LinkField::Nx}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture ? c.picture : "refused");
        Editor ed(target());
        makeWorkingCopy(ed.model, c.node, ed.workingCopy);
        int result = addNodes(ed.edit, c.link, request(NodeKind::Slot));
        UiCall msg = ed.onlyMessage();
        if (c.picture) {
            EXPECT_EQ(result, kEditDone);
            EXPECT_EQ(picture(ed.model), c.picture);
            expectSound(ed.model, 7);
        } else {
            EXPECT_EQ(result, kEditNothing);
            EXPECT_EQ(msg.text, "Nodes can not be added at this link.");
            EXPECT_EQ(picture(ed.model), "R(p1 p2 X[p3|] W9{|})");
        }
    }
}

// The names come out in kAddNodeKinds order, which is the ten-entry list the Add Nodes dialog
// shows.
TEST(AddNodes, TheListNamesTheKindsInTheDialogsOrder) {
    std::vector<std::string> names;
    for (NodeKind k : kAddNodeKinds)
        names.push_back(addNodeKindName(k));
    EXPECT_EQ(names, (std::vector<std::string>{"Subtree", "Slot", "DOF", "Switch", "Split", "PT", "LP", "CP",
                                               "Special", "LitString"}));
}

} // namespace
} // namespace ns
