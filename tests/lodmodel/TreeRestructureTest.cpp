/*
 * Checks two edits through an Editor fixture whose scripted UI answers prompts and records
 * messages. breakBranch inserts a Split in front of a leaf's group, with the rest of the chain as
 * the back branch. wrapSelection and wrapCommand move a contiguous run of draw nodes under a new
 * DOF or SubTree, which gets a copy of the vectors the run uses. picture renders the tree as text:
 * R(...) is the Root's children, X[front|back] a Split, S(...) a SubTree, D0(...) a DOF and
 * W2{state|state} a Switch. Every refusal must leave both the tree and the changed flag untouched.
 */
#include "lodmodel/LodBuilder.h"
#include "lodmodel/TreeEdit.h"
#include "support/TreeFixtures.h"

#include <gtest/gtest.h>

namespace ns {
namespace {

using namespace test;

// R(p1 p2 p3 p4 p5 S(p6)).
LodModel fiveLeaves() {
    LodModel m = newLodModel(someVectors(10));
    int a = addChild(m, 0, leaf(1));
    for (int k = 2; k <= 5; ++k)
        a = addSibling(m, a, leaf(k));
    int s = addChild(m, 0, makeSubTree(someVectors(1)));
    addChild(m, s, leaf(6));
    finishModel(m);
    return m;
}

// The group runs from the first child of the Root up to the chosen leaf: p1 to p3, which is 3
// nodes. The Split takes the group as its front branch, and p4 to S(p6) become its back branch.
TEST(BreakBranch, ASplitGoesInFrontOfTheGroupWithTheRestAsItsBackBranch) {
    Editor ed(fiveLeaves());
    // The chain ends in the SubTree, so break at p3 of R(p1 p2 p3 p4 p5 S(p6)).
    ASSERT_EQ(picture(ed.model), "R(p1 p2 p3 p4 p5 S(p6))");
    ed.ui.answer(Answer::Yes);
    EXPECT_EQ(breakBranch(ed.edit, named(ed.model, 3)), kEditDone);
    auto asked = ed.ui.ofKind(UiCall::Kind::Ask);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].text, "Selected group contains 3 node(s).\nDo you wish to break the selected branch?");
    EXPECT_EQ(asked[0].title, "Branch Break Found");
    EXPECT_EQ(asked[0].buttons, Buttons::YesNo);
    EXPECT_EQ(picture(ed.model), "R(X[p1 p2 p3|p4 p5 S(p6)])");
    // The new Split sits at index 1 with an all-zero plane.
    EXPECT_EQ(ed.model.nodes[1].plane, (std::array<float, 4>{}));
    EXPECT_TRUE(ed.model.changed);
    // The count 9 matches the eight built nodes plus the new Split.
    expectSound(ed.model, 9);
}

TEST(BreakBranch, NoLeavesTheTreeWithTheGroupSelected) {
    Editor ed(fiveLeaves());
    ed.ui.answer(Answer::No);
    // Answering No still selects the whole group from p1 to the chosen node 4, and mirrors that
    // selection in the tree view.
    EXPECT_EQ(breakBranch(ed.edit, 4), kEditNothing);
    EXPECT_EQ(ed.sel.selection, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(ed.tree.shownSelection, ed.sel.selection);
    EXPECT_EQ(picture(ed.model), "R(p1 p2 p3 p4 p5 S(p6))");
    EXPECT_FALSE(ed.model.changed);
}

TEST(BreakBranch, TheGroupStartsBehindTheNodeThatEndsTheChainBefore) {
    // Inside the SubTree the group starts at its first child; in a Switch state behind the Switch.
    LodModel m = newLodModel(someVectors(1));
    int w = addChild(m, 0, makeSwitch(2, 2));
    addToState(m, w, 1, leaf(1));
    addToState(m, w, 1, leaf(2));
    finishModel(m);
    ASSERT_EQ(picture(m), "R(W2{|p1 p2})");
    Editor ed(m);
    ed.ui.answer(Answer::Yes);
    EXPECT_EQ(breakBranch(ed.edit, named(ed.model, 2)), kEditDone);
    EXPECT_EQ(ed.ui.ofKind(UiCall::Kind::Ask)[0].text,
              "Selected group contains 2 node(s).\nDo you wish to break the selected branch?");
    // Inside a Switch state the group starts right behind the Switch, so both leaves of state 1
    // become the Split's front branch, and its back branch is empty.
    EXPECT_EQ(picture(ed.model), "R(W2{|X[p1 p2|]})");
    expectSound(ed.model, 5);
}

TEST(BreakBranch, OnlyALeafCanBreakAChain) {
    // Index 0 is the Root and 6 is the SubTree, which are the two non-leaf nodes of fiveLeaves.
    for (int node : {0, 6}) {
        Editor ed(fiveLeaves());
        EXPECT_EQ(breakBranch(ed.edit, node), kEditNothing);
        UiCall msg = ed.onlyMessage();
        EXPECT_EQ(msg.text, "Unable to break the current branch at this node.");
        EXPECT_EQ(msg.title, "Break Branch Error");
        EXPECT_EQ(msg.icon, Icon::Error);
        EXPECT_EQ(picture(ed.model), "R(p1 p2 p3 p4 p5 S(p6))");
    }
}

// R(p1 p2 p3 p4) over a Root table of ten vectors; p2 uses 7 and 3, p3 uses 3 and 9.
LodModel wrappable() {
    LodModel m = newLodModel(someVectors(10));
    int a = addChild(m, 0, leaf(1, {0}));
    a = addSibling(m, a, leaf(2, {7, 3}));
    a = addSibling(m, a, leaf(3, {3, 9}));
    addSibling(m, a, leaf(4, {1}));
    finishModel(m);
    return m;
}

TEST(WrapSelection, TheSelectionMovesIntoANewDofWithTheVectorsItUses) {
    Editor ed(wrappable());
    ed.select({2, 3});
    ed.ui.answer(Answer::No);
    // wrapCommand returns whether the user chose to edit the new DOF's matrix: false for No here,
    // true for Yes below.
    EXPECT_FALSE(wrapCommand(ed.edit, NodeKind::DOF));
    auto asked = ed.ui.ofKind(UiCall::Kind::Ask);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].text, "Do you want to edit the DOF matrix?");
    EXPECT_EQ(asked[0].title, "Edit DOF Matrix");
    // Only the selected nodes move: the DOF takes p3's old successor.
    EXPECT_EQ(picture(ed.model), "R(p1 D0(p2 p3) p4)");
    const NodeRecord& dof = ed.model.nodes[2];
    ASSERT_EQ(dof.kind(), NodeKind::DOF);
    // The vectors are copied in the order of their first use. p2 brings Root vectors 7 and 3, and
    // p3 adds only 9, since 3 is already copied. Root vector 7 shows as {7,14,21}.
    EXPECT_EQ(dof.vectors, (VectorTable{{7, 14, 21}, {3, 6, 9}, {9, 18, 27}}));
    EXPECT_TRUE(dof.normals.empty());
    EXPECT_EQ(dof.axisI, (Vec3{1, 0, 0}));
    EXPECT_EQ(dof.translation, Vec3{});
    // The leaves are renumbered into the DOF's own table: p2's 7,3 becomes 0,1, and p3's 3,9
    // becomes 1,2.
    EXPECT_EQ(ed.model.nodes[named(ed.model, 2)].prim.vertices, (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(ed.model.nodes[named(ed.model, 3)].prim.vertices, (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(ed.model.nodes[named(ed.model, 2)].tableOwner, 2);
    EXPECT_EQ(ed.sel.current, 2);
    EXPECT_TRUE(ed.model.changed);
    expectSound(ed.model, 6);

    Editor yes(wrappable());
    yes.select({4});
    yes.ui.answer(Answer::Yes);
    EXPECT_TRUE(wrapCommand(yes.edit, NodeKind::DOF));
}

TEST(WrapSelection, ASubTreeAtTheEndOfAChain) {
    Editor ed(wrappable());
    ed.select({3, 4});
    // A SubTree wrap asks nothing, so no UI call is recorded. The copied table holds p3's 3 and 9
    // and then p4's 1.
    EXPECT_EQ(wrapSelection(ed.edit, NodeKind::SubTree), kEditDone);
    EXPECT_TRUE(ed.ui.calls.empty());
    EXPECT_EQ(picture(ed.model), "R(p1 p2 S(p3 p4))");
    EXPECT_EQ(ed.model.nodes[3].vectors, (VectorTable{{3, 6, 9}, {9, 18, 27}, {1, 2, 3}}));
    EXPECT_EQ(ed.model.nodes[3].wordB, -1);
    expectSound(ed.model, 6);
}

TEST(WrapSelection, Refusals) {
    LodModel m = wrappable();
    int s = addChild(m, 0, makeSubTree(someVectors(10)));
    addChild(m, s, leaf(5, {1}));
    addChild(m, s, makeLp(makePrimitive(1, {1, 2}, 6), makePrimitive(2, {1, 2}, 6)));
    addChild(m, s, makeLp(makePrimitive(1, {1, 2}, 7), makePrimitive(1, {1}, 7)));
    addChild(m, s, makeLp(makePrimitive(1, {1, 2}, 8), makePrimitive(1, {2, 1}, 8)));
    addChild(m, s, makePrimitiveNode(NodeKind::CP, makePrimitive(1, {}, 9)));
    addChild(m, s, leaf(10, {10}));
    addChild(m, s, makeSlot(1));
    finishModel(m);
    ASSERT_EQ(picture(m), "R(p1 p2 p3 p4 S(p5 l6 l7 l8 c9 p10 slot1))");
    auto at = [&](int name) { return named(m, name); };
    struct Case {
        const char* what;
        std::vector<int> selection;
        const char* text;
    };
    // Selections are raw table indices taken from at(). In the LP cases the two sides differ only
    // in one respect each: pType 1 against 2, two vertices against one, or the order 1,2 against
    // 2,1. c9 has no vertices. p10 uses vector 10 of a ten-entry table, whose last index is 9.
    const Case cases[] = {
        {"numbers with a gap",
         {1, 3},
         "Invalid range selected. The selected cell range has to be contiguous."},
        // The SubTree ends the Root's chain; its first child starts another.
        {"two chains",
         {at(4) + 1, at(4) + 2},
         "Invalid range selected. The selected cell range has to be contiguous."},
        {"a SubTree", {at(4) + 1}, "The selected branch must only contain draw nodes."},
        {"the Root", {0}, "The selected branch must only contain draw nodes."},
        {"a Slot", {at(10), at(10) + 1}, "The selected branch must only contain draw nodes."},
        {"sides of another type", {at(6)}, "A LP node had different pType values for each side."},
        {"sides of another length", {at(7)}, "A LP node had different vertices for each side."},
        {"sides with other vertices", {at(8)}, "A LP node had different vector references for each side."},
        {"no vertices", {at(9)}, "No vectors were found used in the selected range."},
        {"a vertex outside the table",
         {at(10)},
         "A selected node refers to a vector that its vector table does not hold."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Editor ed(m);
        ed.select(c.selection);
        EXPECT_EQ(wrapSelection(ed.edit, NodeKind::DOF), kEditNothing);
        UiCall msg = ed.onlyMessage();
        EXPECT_EQ(msg.text, c.text);
        EXPECT_EQ(msg.title, "Function Error!");
        EXPECT_EQ(msg.icon, Icon::Error);
        EXPECT_EQ(picture(ed.model), picture(m));
        EXPECT_FALSE(ed.model.changed);
    }
    // Owners differ only in a table not regenerated; the check still holds.
    Editor ed(m);
    ed.select({at(3), at(4)});
    // Only the stored tableOwner field is changed here. The wrap compares these fields as they
    // are, so p3 and p4 now count as two tables.
    ed.model.nodes[at(4)].tableOwner = at(4) + 1;
    EXPECT_EQ(wrapSelection(ed.edit, NodeKind::SubTree), kEditNothing);
    EXPECT_EQ(ed.onlyMessage().text, "Multiple vector tables were found within the selected range.");

    Editor none(m);
    EXPECT_EQ(wrapSelection(none.edit, NodeKind::DOF), kEditNothing); // nothing selected: nothing happens
    EXPECT_TRUE(none.ui.calls.empty());
}

} // namespace
} // namespace ns
