/*
 * Checks node deletion: deleteNode on single nodes, deleteSelection over a selection, and the Del,
 * Cut and block-delete commands. The deletable fixture places nodes in every position a deleted
 * node can leave: chain middle and end, containers with and without successors or children,
 * Switches with filled or empty states, and Splits with front or back branches. Each case starts
 * from a fresh Editor. A case either expects kEditDone, a new picture, the changed flag and
 * exactly one node fewer, or a single "Delete Error" message with the model untouched. Tests here
 * show that a kDeleteRefusedGoOn refusal lets deleteSelection continue, while a kEditNothing
 * refusal stops it.
 */
#include "lodmodel/LodBuilder.h"
#include "lodmodel/TreeEdit.h"
#include "support/TreeFixtures.h"

#include <functional>
#include <gtest/gtest.h>

namespace ns {
namespace {

using namespace test;

// Every kind of place a deleted node can leave:
// R(p1 p2 p3 S(p4 p5) W1{|p6} W2{p7} W3{p8} p9 X[p10|] X[|p11] p12 D4(p14) p15 S(p16) p17 X[|p13]).
LodModel deletable() {
    LodModel m = newLodModel(someVectors(2));
    // With prev -1 the node starts the Root's child list; otherwise it becomes prev's successor.
    auto chain = [&](int prev, NodeRecord n) {
        return prev < 0 ? addChild(m, 0, std::move(n)) : addSibling(m, prev, std::move(n));
    };
    int a = chain(-1, leaf(1));
    a = chain(a, leaf(2));
    a = chain(a, leaf(3));
    int s = chain(a, makeSubTree(someVectors(2)));
    addChild(m, s, leaf(4));
    addChild(m, s, leaf(5));
    int w1 = chain(s, makeSwitch(1, 2));
    addToState(m, w1, 1, leaf(6));
    int w2 = chain(w1, makeSwitch(2, 1));
    addToState(m, w2, 0, leaf(7));
    int w3 = chain(w2, makeSwitch(3, 1));
    addToState(m, w3, 0, leaf(8));
    a = chain(w3, leaf(9));
    int x1 = chain(a, makeSplit());
    addFront(m, x1, leaf(10));
    int x2 = chain(x1, makeSplit());
    addBack(m, x2, leaf(11));
    a = chain(x2, leaf(12));
    int d = addSibling(m, a, makeDof(4, someVectors(2)));
    addChild(m, d, leaf(14));
    a = addSibling(m, d, leaf(15));
    int s2 = addSibling(m, a, makeSubTree(someVectors(2)));
    addChild(m, s2, leaf(16));
    a = addSibling(m, s2, leaf(17));
    int x3 = addSibling(m, a, makeSplit());
    addBack(m, x3, leaf(13));
    finishModel(m);
    return m;
}

constexpr const char* kAll = "R(p1 p2 p3 S(p4 p5) W1{|p6} W2{p7} W3{p8} p9 X[p10|] X[|p11] p12 D4(p14) p15 "
                             "S(p16) p17 X[|p13])";

// Returns the index of the first node of a kind, or -1. For a Switch, number must equal
// switchNumber. For a Split or SubTree, number is the ordinal among nodes of that kind: with
// number 1 the first Split is skipped (number drops to 0) and the second is returned. Any other
// kind returns its first node.
int find(const LodModel& m, NodeKind kind, int number) {
    for (int i = 0; i < m.nodeCount(); ++i) {
        const NodeRecord& n = m.nodes[i];
        if (n.kind() != kind) continue;
        if (kind == NodeKind::Switch && n.switchNumber != number) continue;
        if (kind == NodeKind::Split && number-- > 0) continue;
        if (kind == NodeKind::SubTree && number-- > 0) continue;
        return i;
    }
    return -1;
}

TEST(TreeDelete, DeletingPassesTheNodesPlaceToItsSuccessorOrItsOnlyBranch) {
    ASSERT_EQ(picture(deletable()), kAll);
    struct Case {
        const char* what;
        std::function<int(const LodModel&)> node;
        int result;
        const char* text; // the refusal, or the picture after
    };
    // Nodes are looked up on each fresh model by leaf name or by kind and ordinal, not by fixed
    // index.
    auto leafNamed = [](int name) { return [name](const LodModel& m) { return named(m, name); }; };
    auto kind = [](NodeKind k, int n) { return [k, n](const LodModel& m) { return find(m, k, n); }; };
    const Case cases[] = {
        {"a leaf in a chain", leafNamed(2), kEditDone,
         "R(p1 p3 S(p4 p5) W1{|p6} W2{p7} W3{p8} p9 X[p10|] X[|p11] p12 D4(p14) p15 S(p16) p17 X[|p13])"},
        {"the last leaf of a chain", leafNamed(5), kEditDone,
         "R(p1 p2 p3 S(p4) W1{|p6} W2{p7} W3{p8} p9 X[p10|] X[|p11] p12 D4(p14) p15 S(p16) p17 X[|p13])"},
        {"a SubTree with a successor and children", kind(NodeKind::SubTree, 0), kDeleteRefusedGoOn,
         "You can not delete this node at this time."},
        {"the Root", kind(NodeKind::Root, 0), kEditNothing, "You can not delete the Root node."},
        {"a Switch with two states, one filled", kind(NodeKind::Switch, 1), kDeleteRefusedGoOn,
         "You can not delete this node at this time."},
        {"a Switch whose one state is filled, with a successor", kind(NodeKind::Switch, 2),
         kDeleteRefusedGoOn, "You can not delete this node at this time."},
        {"a Split with a front branch", kind(NodeKind::Split, 0), kEditNothing,
         "You can not delete this node at this time.  You must delete all nodes from the Ptr1 branch first."},
        {"a Split with a successor and a back branch", kind(NodeKind::Split, 1), kDeleteRefusedGoOn,
         "You can not delete all nodes from the chPtr branch first."},
        {"a Split with only a back branch", kind(NodeKind::Split, 2), kEditDone,
         "R(p1 p2 p3 S(p4 p5) W1{|p6} W2{p7} W3{p8} p9 X[p10|] X[|p11] p12 D4(p14) p15 S(p16) p17 p13)"},
        {"a DOF with children and a successor", kind(NodeKind::DOF, 0), kDeleteRefusedGoOn,
         "You can not delete this node at this time."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Editor ed(deletable());
        int node = c.node(ed.model);
        // A failed lookup would index past the table, so the case stops here.
        ASSERT_GE(node, 0);
        EXPECT_EQ(deleteNode(ed.edit, node), c.result);
        if (c.result == kEditDone) {
            EXPECT_TRUE(ed.ui.calls.empty());
            EXPECT_EQ(picture(ed.model), c.text);
            EXPECT_TRUE(ed.model.changed);
            // deletable has 27 nodes; a single delete leaves 26.
            expectSound(ed.model, deletable().nodeCount() - 1);
        } else {
            UiCall msg = ed.onlyMessage();
            EXPECT_EQ(msg.text, c.text);
            EXPECT_EQ(msg.title, "Delete Error");
            EXPECT_EQ(msg.icon, Icon::Error);
            // A refused delete must leave the whole picture as it was.
            EXPECT_EQ(picture(ed.model), kAll);
            EXPECT_FALSE(ed.model.changed);
        }
    }
}

TEST(TreeDelete, AContainersOrSwitchsOnlyBranchTakesItsPlace) {
    // The last SubTree: no successor, one child.
    LodModel m = newLodModel(someVectors(2));
    int s = addChild(m, 0, makeSubTree(someVectors(2)));
    addChild(m, s, leaf(3));
    addChild(m, s, leaf(4));
    int sp = addChild(m, 0, makeSpecial(1, someVectors(2)));
    addChild(m, sp, leaf(5));
    addChild(m, 0, makeSubTree());
    int w = addChild(m, 0, makeSwitch(5, 1));
    addToState(m, w, 0, leaf(1));
    addToState(m, w, 0, leaf(2));
    finishModel(m);
    // The picture shows that repeated addChild calls on the Root append each new node after the
    // earlier ones.
    ASSERT_EQ(picture(m), "R(S(p3 p4) Sp(p5) S() W5{p1 p2})");
    {
        Editor ed(m);
        // The Switch: its state's branch takes its place.
        EXPECT_EQ(deleteNode(ed.edit, find(m, NodeKind::Switch, 5)), kEditDone);
        EXPECT_EQ(picture(ed.model), "R(S(p3 p4) Sp(p5) S() p1 p2)");
        expectSound(ed.model, m.nodeCount() - 1);
    }
    {
        // A container without children passes its place to its successor, or leaves -1.
        Editor ed(m);
        // Ordinal 1 picks the second SubTree, the empty S().
        int empty = find(m, NodeKind::SubTree, 1);
        EXPECT_EQ(deleteNode(ed.edit, empty), kEditDone);
        EXPECT_EQ(picture(ed.model), "R(S(p3 p4) Sp(p5) W5{p1 p2})");
        expectSound(ed.model, m.nodeCount() - 1);
    }
    {
        // A container with children but a successor is refused; the last one gives its place to its
        // first child, also when it is the anchor.
        LodModel last = newLodModel(someVectors(2));
        int sub = addChild(last, 0, makeSubTree(someVectors(2)));
        addChild(last, sub, leaf(3));
        addChild(last, sub, leaf(4));
        finishModel(last);
        Editor ed(last);
        // Selecting node 1 makes the SubTree itself the anchor.
        ed.select({1});
        EXPECT_EQ(deleteNode(ed.edit, 1), kEditDone);
        EXPECT_EQ(picture(ed.model), "R(p3 p4)");
        // Root, p3 and p4 remain.
        expectSound(ed.model, 3);
    }
    {
        // With another node as the anchor, a container with children may not go.
        Editor ed(m);
        // The first SubTree becomes the anchor, so the Special node, which has a child and a
        // successor, is refused.
        ed.select({1});
        int special = find(m, NodeKind::Special, 0);
        EXPECT_EQ(deleteNode(ed.edit, special), kEditNothing);
        EXPECT_EQ(ed.onlyMessage().text, "You can not delete this node at this time.");
    }
}

TEST(TreeDelete, DeleteSelectionGoesFromTheLastNodeAndStopsAtAHardRefusal) {
    {
        // A whole block: children and successors go before the node they hang on.
        Editor ed(deletable());
        // The block from p12 to the end: p12, D4, p14, p15, S, p16, p17, X and p13, which is nine
        // nodes.
        ASSERT_TRUE(blockSelectCopy(ed.edit, named(ed.model, 12)));
        // The block copy's information message is cleared so that the later empty-calls check
        // covers only the deletes.
        ed.ui.calls.clear();
        std::vector<int> block = ed.sel.selection;
        // 30 is past the model's 27 nodes, so the check below shows that current is taken from the
        // block, not kept.
        ed.sel.current = 30;
        EXPECT_EQ(deleteSelection(ed.edit), int(block.size()));
        EXPECT_EQ(picture(ed.model), "R(p1 p2 p3 S(p4 p5) W1{|p6} W2{p7} W3{p8} p9 X[p10|] X[|p11])");
        EXPECT_EQ(int(block.size()), 9);
        // Afterwards current is the node just before the deleted block.
        EXPECT_EQ(ed.sel.current, block.front() - 1);
        EXPECT_TRUE(ed.sel.selection.empty());
        EXPECT_EQ(ed.sel.anchor, -1);
        EXPECT_TRUE(ed.ui.calls.empty());
        expectSound(ed.model, deletable().nodeCount() - int(block.size()));
    }
    {
        // A refusal that ends a block delete keeps what was deleted before it; the current node is never
        // above the Root.
        Editor ed(deletable());
        ed.select({0, named(ed.model, 1), named(ed.model, 2)});
        // Deleting from the last node removes p2 and p1, then the Root's refusal stops the loop,
        // so the count is 2.
        EXPECT_EQ(deleteSelection(ed.edit), 2);
        EXPECT_EQ(ed.onlyMessage().text, "You can not delete the Root node.");
        // current is clamped at 0, the Root, instead of going to -1.
        EXPECT_EQ(ed.sel.current, 0);
        EXPECT_EQ(
            picture(ed.model),
            "R(p3 S(p4 p5) W1{|p6} W2{p7} W3{p8} p9 X[p10|] X[|p11] p12 D4(p14) p15 S(p16) p17 X[|p13])");
        expectSound(ed.model, deletable().nodeCount() - 2);
    }
    {
        // A refusal with result 1 lets the loop go on.
        Editor ed(deletable());
        ed.select({named(ed.model, 1), find(ed.model, NodeKind::Switch, 1), named(ed.model, 9)});
        // p9 goes first, W1 is refused with the go-on result, and then p1 goes, so the count is 2
        // with one message.
        EXPECT_EQ(deleteSelection(ed.edit), 2);
        EXPECT_EQ(ed.onlyMessage().text, "You can not delete this node at this time.");
        EXPECT_EQ(
            picture(ed.model),
            "R(p2 p3 S(p4 p5) W1{|p6} W2{p7} W3{p8} X[p10|] X[|p11] p12 D4(p14) p15 S(p16) p17 X[|p13])");
    }
}

TEST(TreeDelete, TheDelButtonDeletesTheCurrentNodeOrTheSelection) {
    Editor ed(deletable());
    ed.sel.current = named(ed.model, 3);
    ed.select({ed.sel.current});
    // With one node selected, the command deletes that node.
    EXPECT_EQ(deleteCommand(ed.edit), kEditDone);
    EXPECT_EQ(named(ed.model, 3), -1);
    // The current node is selected again.
    EXPECT_EQ(ed.sel.selection, std::vector<int>{ed.sel.current});
    // The tree view is expected to show the new selection and to have been filled again.
    EXPECT_EQ(ed.tree.shownSelection, ed.sel.selection);
    EXPECT_GT(ed.tree.fills, 0);

    ed.select({named(ed.model, 1), named(ed.model, 2)});
    // With two nodes selected, the command deletes the selection.
    EXPECT_EQ(deleteCommand(ed.edit), kEditDone);
    EXPECT_EQ(named(ed.model, 1), -1);
    EXPECT_EQ(named(ed.model, 2), -1);
    // Three leaves have gone in all: p3, p1 and p2.
    expectSound(ed.model, deletable().nodeCount() - 3);
}

TEST(TreeDelete, CutCopiesThenDeletesAndBlockDeleteNeedsTwoNodes) {
    Editor ed(deletable());
    int p1 = named(ed.model, 1);
    ed.sel.current = p1;
    ed.select({p1});
    // Cut puts p1 into the clipboard (its color 1 is checked below) and then deletes it from the
    // tree.
    EXPECT_EQ(cutCommand(ed.edit), kEditDone);
    ASSERT_EQ(ed.clipboard.count(), 1);
    EXPECT_EQ(ed.clipboard.nodes[0].prim.color, 1);
    EXPECT_EQ(named(ed.model, 1), -1);

    ed.select({named(ed.model, 2)});
    // Block delete with a single selected node does nothing and leaves p2 in place.
    EXPECT_EQ(blockDeleteCommand(ed.edit), kEditNothing);
    EXPECT_NE(named(ed.model, 2), -1);
    ed.select({named(ed.model, 2), named(ed.model, 3)});
    // With two nodes selected, both are deleted.
    EXPECT_EQ(blockDeleteCommand(ed.edit), kEditDone);
    EXPECT_EQ(named(ed.model, 2), -1);
    EXPECT_EQ(named(ed.model, 3), -1);
    expectSound(ed.model, deletable().nodeCount() - 3);
}

} // namespace
} // namespace ns
