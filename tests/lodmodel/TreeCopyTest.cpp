/*
 * Checks the copy side of the tree editor on small LodModel fixtures: copying one node, copying a
 * selection, block select and copy, branch selection, working copies and changing a primitive
 * node's kind. Each test builds a model with the builder helpers and checks its picture before
 * editing. It then runs one edit call through an Editor. Finally it checks the clipboard, the
 * selection, the changed flag, the UI calls made and that expectSound still accepts the expected
 * node count. copyNode keeps a node's own links, while copySelection and blockSelectCopy rewrite
 * links to positions inside the clipboard.
 */
#include "lodmodel/LodBuilder.h"
#include "lodmodel/TreeEdit.h"
#include "support/TreeFixtures.h"

#include <gtest/gtest.h>

namespace ns {
namespace {

using namespace test;

// Root -> S(1 2) -> 3, with a second SubTree S(4 5) behind it:
// reading order 0 R, 1 S, 2 S, 3 p3, 4 p4, 5 p5, 6 p1, 7 p2.
LodModel twoSubTrees() {
    // The model is finished once before the second SubTree gets children, so that it has settled
    // into reading order.
    LodModel m = newLodModel(someVectors(4));
    int a = addChild(m, 0, makeSubTree(someVectors(8)));
    addChild(m, a, leaf(1));
    addChild(m, a, leaf(2));
    int b = addSibling(m, a, makeSubTree(someVectors(8)));
    addSibling(m, b, leaf(3));
    finishModel(m);
    // The second SubTree's children.
    int s2 = 2;
    addChild(m, s2, leaf(4));
    addChild(m, s2, leaf(5));
    // Finishing again places p4 and p5, giving the eight nodes that expectSound counts.
    finishModel(m);
    return m;
}

TEST(TreeCopy, CopyNodeHoldsTheNodeAloneWithItsLinksAndMarksTheModelChanged) {
    Editor ed(twoSubTrees());
    ASSERT_EQ(picture(ed.model), "R(S(p1 p2) S(p4 p5) p3)");
    const int s = 1;
    // A working copy is held first so that the check below can show that copyNode releases it.
    makeWorkingCopy(ed.model, 5, ed.workingCopy); // a dialog's copy is replaced
    copyNode(ed.edit, s);
    ASSERT_EQ(ed.clipboard.count(), 1);
    EXPECT_EQ(ed.clipboard.nodes[0].kind(), NodeKind::SubTree);
    // A single copied node keeps its raw model links and vectors; they are not renumbered.
    EXPECT_EQ(ed.clipboard.nodes[0].chPtr, ed.model.nodes[s].chPtr);
    EXPECT_EQ(ed.clipboard.nodes[0].nxPtr, ed.model.nodes[s].nxPtr);
    EXPECT_EQ(ed.clipboard.nodes[0].vectors, ed.model.nodes[s].vectors);
    EXPECT_TRUE(ed.clipboard.holdsBlock);
    EXPECT_EQ(ed.sel.anchor, s);
    EXPECT_EQ(ed.sel.selection, std::vector<int>{s});
    // The model is expected to be marked changed even though the tree itself is untouched.
    EXPECT_TRUE(ed.model.changed);
    EXPECT_FALSE(ed.workingCopy.held());
    EXPECT_TRUE(ed.ui.calls.empty());
    // The tree still has all eight nodes: copying removes nothing.
    expectSound(ed.model, 8);
}

TEST(TreeCopy, CopySelectionLinksTheCopiesAsAChain) {
    LodModel m = newLodModel(someVectors(4));
    int sub = addChild(m, 0, makeSubTree(someVectors(2)));
    addChild(m, sub, leaf(1));
    int sw = addSibling(m, sub, makeSwitch(3, 2));
    addToState(m, sw, 0, leaf(2));
    addToState(m, sw, 1, leaf(3));
    int x = addSibling(m, sw, makeSplit());
    addFront(m, x, leaf(4));
    addBack(m, x, leaf(5));
    addSibling(m, x, leaf(6));
    finishModel(m);
    Editor ed(std::move(m));
    ASSERT_EQ(picture(ed.model), "R(S(p1) W3{p2|p3} X[p4|p5] p6)");
    // 1 S, 2 W, 3 X, 4 p6, then the branches.
    ed.select({1, 2, 3, 4});
    copySelection(ed.edit);
    ASSERT_EQ(ed.clipboard.count(), 4);
    const auto& c = ed.clipboard.nodes;
    // S's successor W sits at clipboard index 1.
    EXPECT_EQ(c[0].chPtr, 1);
    EXPECT_EQ(c[0].nxPtr, 1);
    // W's successor X becomes index 2.
    EXPECT_EQ(c[1].chPtr, 2);
    // The first state continues the chain; the second no longer names a node of the tree.
    EXPECT_EQ(c[1].states, (std::vector<int>{2, -1}));
    EXPECT_EQ(c[2].frontPtr, -1);
    EXPECT_EQ(c[2].backPtr, 3);
    // X's successor p6 becomes index 3.
    EXPECT_EQ(c[2].chPtr, 3);
    EXPECT_EQ(c[3].chPtr, -1); // the chain's last leaf had no successor
    EXPECT_TRUE(ed.clipboard.holdsBlock);
    // Ten nodes: R, S, W, X, p6 and the five leaves p1 to p5 in the branches.
    expectSound(ed.model, 10);
}

TEST(TreeCopy, BlockSelectCopiesTheNodeAndAllItReachesWithBlockRelativeLinks) {
    Editor ed(twoSubTrees());
    ed.combineVectors = false;
    // Node 2 is the second SubTree, so the block is S(p4 p5), its successor p3 and its children.
    ASSERT_TRUE(blockSelectCopy(ed.edit, 2));
    // S(4 5) -> p3: the second SubTree, its successor p3 and its children.
    ASSERT_EQ(ed.clipboard.count(), 4);
    // In reading order: 2 S, 3 p3, 4 p4, 5 p5.
    EXPECT_EQ(ed.sel.selection, (std::vector<int>{2, 3, 4, 5}));
    EXPECT_EQ(ed.tree.shownSelection, ed.sel.selection);
    EXPECT_EQ(ed.sel.anchor, 2);
    EXPECT_TRUE(ed.clipboard.holdsBlock);
    // Block-relative links: S's successor p3 is block index 1, and its first link below (p4) is
    // block index 2.
    EXPECT_EQ(ed.clipboard.nodes[0].chPtr, 1);
    EXPECT_EQ(ed.clipboard.nodes[0].nxPtr, 2);
    // p4's successor p5 is block index 3.
    EXPECT_EQ(ed.clipboard.nodes[2].chPtr, 3);
    UiCall msg = ed.onlyMessage();
    EXPECT_EQ(msg.text, "4 Block Nodes have been copied into the Clipboard.");
    EXPECT_EQ(msg.title, "Block Select and Copy");
    EXPECT_EQ(msg.icon, Icon::Information);
    // Unlike copyNode, a block copy leaves the changed flag alone.
    EXPECT_FALSE(ed.model.changed);
}

TEST(TreeCopy, BlockSelectRefusesTheRootAndABlockThatRunsPastTheLastNode) {
    Editor ed(twoSubTrees());
    // One node is copied first so that the refusal can be shown to leave the clipboard as it was.
    copyNode(ed.edit, 3);
    EXPECT_FALSE(blockSelectCopy(ed.edit, 0));
    UiCall msg = ed.onlyMessage();
    EXPECT_EQ(msg.text, "Unable to determine the current block.");
    EXPECT_EQ(msg.title, "Select Error");
    EXPECT_EQ(ed.clipboard.count(), 1); // unchanged

    // A table not in reading order: the last node still has an open link.
    LodModel raw = newLodModel(someVectors(1));
    raw.nodes.push_back(leaf(1));
    raw.nodes.push_back(leaf(2));
    // The Root links to node 2, and node 2 links back to node 1, which lies before it in the
    // table.
    raw.nodes[0].nxPtr = 2;
    raw.nodes[2].chPtr = 1;
    Editor r(std::move(raw));
    // Starting at node 2, the block reaches node 1 behind its start, so it is refused and the
    // clipboard stays empty.
    EXPECT_FALSE(blockSelectCopy(r.edit, 2));
    EXPECT_EQ(r.onlyMessage().text, "Unable to determine the current block.");
    EXPECT_TRUE(r.clipboard.empty());
}

TEST(TreeCopy, SelectBranchFindsTheRunOfAChainOrBeeps) {
    // R -> S1 -> S2, S2(b1 b2), S1(a1 a2): 0 R, 1 S1, 2 S2, 3 b1, 4 b2, 5 a1, 6 a2.
    LodModel m = newLodModel(someVectors(1));
    int s1 = addChild(m, 0, makeSubTree(someVectors(1)));
    int s2 = addSibling(m, s1, makeSubTree(someVectors(1)));
    addChild(m, s1, leaf(11));
    addChild(m, s1, leaf(12));
    addChild(m, s2, leaf(21));
    addChild(m, s2, leaf(22));
    finishModel(m);
    ASSERT_EQ(picture(m), "R(S(p11 p12) S(p21 p22))");
    struct Case {
        int node;
        std::vector<int> selected; // empty: a beep
    };
    const Case cases[] = {
        {3, {2, 3, 4}},                       // the last SubTree of a chain comes with its children
        {4, {2, 3, 4}},                       // the chain's last leaf selects its chain too
        {5, {5, 6}},    {6, {5, 6}}, {1, {}}, // a container with a successor ends the branch before itself
        {0, {}},                              // nothing stops the search before the Root
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.node);
        // A fresh UI and selection are made for each case, so that beep counts and selections do
        // not carry over.
        ScriptedUi ui;
        TreeSelection sel;
        bool ok = selectBranch(m, sel, c.node, ui);
        EXPECT_EQ(ok, !c.selected.empty());
        EXPECT_EQ(sel.selection, c.selected);
        // The anchor is the first selected node, or -1 when the call only beeps.
        EXPECT_EQ(sel.anchor, c.selected.empty() ? -1 : c.selected.front());
        EXPECT_EQ(ui.ofKind(UiCall::Kind::Beep).size(), c.selected.empty() ? 1u : 0u);
    }

    // A single-state Switch without a successor starts its own branch.
    LodModel w = newLodModel(someVectors(1));
    int x = addChild(w, 0, makeSplit());
    addBack(w, x, leaf(1));
    int sw = addFront(w, x, makeSwitch(2, 1));
    addToState(w, sw, 0, leaf(2));
    addToState(w, sw, 0, leaf(3));
    finishModel(w);
    ASSERT_EQ(picture(w), "R(X[W2{p2 p3}|p1])");
    ScriptedUi ui;
    TreeSelection sel;
    // Node p3 lies in the only state of W, which has no successor, so the branch is W and its
    // state's chain p2 p3.
    EXPECT_TRUE(selectBranch(w, sel, named(w, 3), ui));
    EXPECT_EQ(sel.selection, (std::vector<int>{2, 3, 4}));
}

TEST(TreeCopy, WorkingCopyTakesTheOwnersTablesAndWritesBackWithItsKind) {
    LodModel m = newLodModel(someVectors(3), someVectors(2));
    int s = addChild(m, 0, makeSubTree(someVectors(5), someVectors(4)));
    addChild(m, s, leaf(1, {0, 1, 4}));
    finishModel(m);
    WorkingCopy wc;
    // Node 2 is p1, whose owner is the SubTree at 1, so the copy takes the SubTree's 5 vectors and
    // 4 normals, not the Root's 3 and 2.
    ASSERT_TRUE(makeWorkingCopy(m, 2, wc));
    EXPECT_EQ(wc.owner, 1);
    EXPECT_EQ(wc.vectors, someVectors(5));
    EXPECT_EQ(wc.normals, someVectors(4));
    // Only the working copy is edited here; the model stays unchanged until the copy is written
    // back.
    wc.copy.prim.color = 77;
    EXPECT_FALSE(m.changed);
    ASSERT_TRUE(writeBackWorkingCopy(m, wc));
    EXPECT_EQ(m.nodes[2].prim.color, 77);
    EXPECT_TRUE(m.changed);
    // Writing back releases the copy, so a second write-back fails.
    EXPECT_FALSE(wc.held());
    EXPECT_FALSE(writeBackWorkingCopy(m, wc));
    // The model has only three nodes (R, S, p1), so index 3 names no node.
    EXPECT_FALSE(makeWorkingCopy(m, 3, wc));
}

TEST(TreeCopy, ChangePolygonNodeTypeBuildsOrFreesSideB) {
    struct Case {
        NodeKind from, to;
        bool sideB;
    };
    const Case cases[] = {{NodeKind::PT, NodeKind::LP, true},
                          {NodeKind::CP, NodeKind::LP, true},
                          {NodeKind::PT, NodeKind::CP, false},
                          {NodeKind::LP, NodeKind::PT, false},
                          {NodeKind::LP, NodeKind::CP, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(kindName(c.from)) + "->" + kindName(c.to));
        LodModel m = newLodModel(someVectors(4));
        // Side A gets a plane, a UV and a texture so that the equality below shows that every
        // field survives the change.
        Primitive a = makePrimitive(7, {0, 1, 2}, 5);
        a.plane = {1, 2, 3, 4};
        a.uvs[1] = {0.5f, 0.25f};
        a.texture = 1;
        NodeRecord n =
            c.from == NodeKind::LP ? makeLp(a, makePrimitive(2, {3, 2})) : makePrimitiveNode(c.from, a);
        addChild(m, 0, n);
        finishModel(m);
        Editor ed(std::move(m));
        EXPECT_EQ(changeNodeType(ed.edit, 1, c.to), kEditDone);
        const NodeRecord& r = ed.model.nodes[1];
        EXPECT_EQ(r.kind(), c.to);
        // The tag is expected to equal the new kind's integer value.
        EXPECT_EQ(r.tag, int(c.to));
        EXPECT_EQ(r.label, std::string("1.") + kindName(c.to));
        EXPECT_EQ(r.prim, a);
        if (c.sideB)
            EXPECT_EQ(r.sideB, a);
        else
            EXPECT_EQ(r.sideB, Primitive{});
        EXPECT_TRUE(ed.model.changed);
        // Root and the one primitive node: the count stays 2.
        expectSound(ed.model, 2);
    }
    Editor ed(twoSubTrees());
    // Node 1 is a SubTree, which is not a primitive kind, so nothing changes.
    EXPECT_EQ(changeNodeType(ed.edit, 1, NodeKind::LP), kEditNothing); // a SubTree
    EXPECT_FALSE(ed.model.changed);
}

} // namespace
} // namespace ns
