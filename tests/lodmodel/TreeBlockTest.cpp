/*
 * Tests pasting a copied block of nodes into a LOD tree through the editor: the block keeps its
 * own shape, and the link the paste replaces is hung on the block's last node. When the block
 * starts with a SubTree or DOF, a scripted question decides whether to remove it, keep it or
 * abort. Removing it moves its vectors into the target's table, shared or duplicated as a checkbox
 * chooses. Damaged blocks must be refused with one message before the tree, the tables or the
 * clipboard change. Switch states, pasting at a node dialog's link in branch mode, and repeat
 * pastes are covered too.
 */
#include "lodmodel/LodBuilder.h"
#include "lodmodel/TreeEdit.h"
#include "support/TreeFixtures.h"

#include <functional>
#include <gtest/gtest.h>

namespace ns {
namespace {

using namespace test;

// R(S(p1 p2) S(p4 p5) p3): 0 R, 1 S, 2 S, 3 p3, 4 p4, 5 p5, 6 p1, 7 p2.
LodModel twoSubTrees() {
    // The tests pass node numbers from the index list above, which differs from the order of the
    // add calls.
    LodModel m = newLodModel(someVectors(4));
    int a = addChild(m, 0, makeSubTree(someVectors(8)));
    addChild(m, a, leaf(1));
    addChild(m, a, leaf(2));
    int b = addSibling(m, a, makeSubTree(someVectors(8)));
    addSibling(m, b, leaf(3));
    addChild(m, b, leaf(4));
    addChild(m, b, leaf(5));
    finishModel(m);
    return m;
}

// R(p1 D7(p11 p12)): the Root holds (0,0,0) and (1,1,3); the DOF turns x into y and moves by (1,2,3).
LodModel dofBlock(VectorTable dofVectors = {{1, 0, 0}, {0, 1, 0}}) {
    LodModel m = newLodModel({{0, 0, 0}, {1, 1, 3}});
    int a = addChild(m, 0, leaf(1));
    // Worked for the two DOF vectors: x is v·axisI + 1 and y is v·axisJ + 2, so (1,0,0) gives x 1
    // and y 1, and (0,1,0) gives x 2 and y 2, matching the Root-space points (1,1,3) and (2,2,3)
    // used below.
    NodeRecord d = makeDof(7, std::move(dofVectors), {}, {1, 2, 3});
    d.axisI = {0, 1, 0};
    d.axisJ = {-1, 0, 0};
    int dof = addSibling(m, a, d);
    // p11 uses DOF vectors 0 then 1 and p12 the reverse, so the remapped vertex lists show which
    // Root entry each vector became.
    addChild(m, dof, leaf(11, {0, 1}));
    addChild(m, dof, leaf(12, {1, 0}));
    finishModel(m);
    return m;
}

TEST(TreeBlock, PasteBlockKeepsTheBlocksShapeAndHangsTheContinuationOnItsLastNode) {
    Editor ed(twoSubTrees());
    ASSERT_EQ(picture(ed.model), "R(S(p1 p2) S(p4 p5) p3)");
    // The block starting at the second SubTree holds four nodes, since the model grows from 8 to
    // 12.
    ASSERT_TRUE(blockSelectCopy(ed.edit, 2));
    ed.ui.calls.clear();
    // The block starts with a SubTree, so the paste asks whether to remove it; No keeps it.
    ed.ui.removeSubtree(CheckAnswer::No);
    ed.sel.current = named(ed.model, 1);
    EXPECT_EQ(pasteBlock(ed.edit, ed.sel.current), kEditDone);
    // Pasted behind p1, the block's SubTree and p3 follow p1, and p1's old successor p2 now hangs
    // after p5, the block's last node.
    EXPECT_EQ(picture(ed.model), "R(S(p1 S(p4 p5 p2) p3) S(p4 p5) p3)");
    // A completed paste empties the clipboard, clears its block flag and collapses the selection
    // onto the current node.
    EXPECT_TRUE(ed.clipboard.empty());
    EXPECT_FALSE(ed.clipboard.holdsBlock);
    EXPECT_EQ(ed.sel.anchor, -1);
    EXPECT_EQ(ed.sel.rangeStart, ed.sel.current);
    EXPECT_TRUE(ed.model.changed);
    ed.ui.expectAllUsed();
    expectSound(ed.model, 12);
    // A second paste without a new copy does nothing.
    ed.ui.calls.clear();
    // With the clipboard empty, the paste beeps once and adds nothing.
    EXPECT_EQ(pasteBlock(ed.edit, 1), kEditNothing);
    EXPECT_EQ(ed.ui.ofKind(UiCall::Kind::Beep).size(), 1u);
    EXPECT_EQ(ed.model.nodeCount(), 12);
}

TEST(TreeBlock, BlockSelectToTheEndOfTheModelCopiesEverythingAfterTheNode) {
    Editor ed(twoSubTrees());
    ASSERT_TRUE(blockSelectCopy(ed.edit, 6)); // p1 -> p2, the last two nodes
    EXPECT_EQ(ed.clipboard.count(), 2);
    ed.ui.calls.clear();
    EXPECT_EQ(pasteBlock(ed.edit, 4), kEditDone); // behind p4
    // p4's old successor p5 moves behind p2, the block's last node; 8 + 2 = 10 nodes.
    EXPECT_EQ(picture(ed.model), "R(S(p1 p2) S(p4 p1 p2 p5) p3)");
    expectSound(ed.model, 10);
}

TEST(TreeBlock, RemovingALeadingDofMovesItsVectorsIntoTheTargetTable) {
    struct Case {
        const char* what;
        // The answer to the vector-combining checkbox, which the paste also stores in the editor.
        bool combine;
        LeadingContainer leading;
        // Whether the removal question is expected at all.
        bool asked;
        VectorTable rootVectors;
        // The expected vertex lists of the pasted p11 and p12.
        std::vector<int32_t> first, second;
    };
    // The DOF's (1,0,0) lies at (1,1,3) in the Root's space and (0,1,0) at (2,2,3).
    const Case cases[] = {
        {"combining", true, LeadingContainer::Ask, true, {{0, 0, 0}, {1, 1, 3}, {2, 2, 3}}, {1, 2}, {2, 1}},
        {"not combining",
         false,
         LeadingContainer::Ask,
         true,
         {{0, 0, 0}, {1, 1, 3}, {1, 1, 3}, {2, 2, 3}, {2, 2, 3}, {1, 1, 3}},
         {2, 3},
         {4, 5}},
        {"unasked", true, LeadingContainer::Remove, false, {{0, 0, 0}, {1, 1, 3}, {2, 2, 3}}, {1, 2}, {2, 1}},
    };
    // Combining reuses the Root's (1,1,3) and adds only (2,2,3), so p11 {0,1} becomes {1,2} and
    // p12 {1,0} becomes {2,1}. Not combining appends one entry for each vertex reference, giving
    // {2,3} and {4,5}. LeadingContainer::Remove removes the DOF without asking and combines.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Editor ed(dofBlock());
        ASSERT_EQ(picture(ed.model), "R(p1 D7(p11 p12))");
        ASSERT_TRUE(blockSelectCopy(ed.edit, 2));
        ed.ui.calls.clear();
        if (c.asked) ed.ui.removeSubtree(CheckAnswer::Yes, c.combine);
        EXPECT_EQ(pasteBlock(ed.edit, 1, c.leading), kEditDone);
        EXPECT_EQ(ed.ui.ofKind(UiCall::Kind::AskCheck).size(), c.asked ? 1u : 0u);
        EXPECT_EQ(ed.combineVectors, c.combine);
        // The DOF is dropped from the pasted copy, its children take its place behind p1, and the
        // original DOF hangs after p12; 5 + 2 = 7 nodes.
        EXPECT_EQ(picture(ed.model), "R(p1 p11 p12 D7(p11 p12))");
        EXPECT_EQ(ed.model.nodes[0].vectors, c.rootVectors);
        EXPECT_EQ(ed.model.nodes[2].prim.vertices, c.first);
        EXPECT_EQ(ed.model.nodes[3].prim.vertices, c.second);
        expectSound(ed.model, 7);
    }
}

TEST(TreeBlock, TheRemoveSubtreeQuestionCanKeepTheDofOrAbort) {
    Editor keep(dofBlock());
    blockSelectCopy(keep.edit, 2);
    keep.ui.removeSubtree(CheckAnswer::No, false);
    EXPECT_EQ(pasteBlock(keep.edit, 1), kEditDone);
    // The block's last node takes the continuation: the old DOF ends up inside the pasted one.
    EXPECT_EQ(picture(keep.model), "R(p1 D7(p11 p12 D7(p11 p12)))");
    EXPECT_TRUE(keep.combineVectors); // only Yes stores the box
    // Keeping the DOF pastes all three copied nodes: 5 + 3 = 8.
    expectSound(keep.model, 8);

    Editor abort(dofBlock());
    blockSelectCopy(abort.edit, 2);
    abort.ui.removeSubtree(CheckAnswer::Abort);
    // Cleared first, so the check shows that the aborted paste did not mark the model changed.
    abort.model.changed = false;
    EXPECT_EQ(pasteBlock(abort.edit, 1), kEditNothing);
    EXPECT_EQ(picture(abort.model), "R(p1 D7(p11 p12))");
    // Abort leaves the three copied nodes on the clipboard.
    EXPECT_EQ(abort.clipboard.count(), 3);
    EXPECT_FALSE(abort.model.changed);
}

TEST(TreeBlock, DamagedBlocksAreRefusedBeforeTheTreeChanges) {
    struct Case {
        const char* what;
        // Fills the clipboard with the damaged block for its case.
        std::function<void(Editor&)> fill;
        CheckAnswer answer; // asked when the block starts with a SubTree or DOF
        const char* text;
    };
    const Case cases[] = {
        {"a link outside the block",
         [](Editor& ed) {
             ed.clipboard.nodes = {leaf(1), leaf(2)};
             // A link to entry 5 in a two-node block.
             ed.clipboard.nodes[0].chPtr = 5;
         },
         CheckAnswer::No,
         "The links of the block do not reach each of its nodes exactly once from its first node."},
        {"an entry reached twice",
         [](Editor& ed) {
             // A SubTree with a successor and children, copied as a selection: both links name entry 1.
             ed.select({1, 6});
             copySelection(ed.edit);
         },
         CheckAnswer::No,
         "The links of the block do not reach each of its nodes exactly once from its first node."},
        {"an entry not reached",
         [](Editor& ed) {
             ed.clipboard.nodes = {leaf(1), leaf(2), leaf(3)};
             // The first node's link skips to entry 2, so entry 1 is never reached.
             ed.clipboard.nodes[0].chPtr = 2;
         },
         CheckAnswer::No,
         "The links of the block do not reach each of its nodes exactly once from its first node."},
        {"a removed SubTree whose successor would lose its children",
         [](Editor& ed) { blockSelectCopy(ed.edit, 1); }, CheckAnswer::Yes,
         "The links of the block do not reach each of its nodes exactly once from its first node."},
        {"vertices outside the removed SubTree's table",
         [](Editor& ed) {
             blockSelectCopy(ed.edit, 2);
             // The SubTree holds 8 vectors, indices 0 to 7, so 8 lies outside its table.
             ed.clipboard.nodes[2].prim.vertices = {8};
         },
         CheckAnswer::Yes,
         "A node to paste refers to a vector that the Subtree or DOF to remove does not hold."},
        {"vertices outside the target's table",
         [](Editor& ed) {
             blockSelectCopy(ed.edit, 6);
             // Pasting behind p3 puts the nodes under the Root's 4 vectors, indices 0 to 3.
             ed.clipboard.nodes[1].prim.vertices = {4};
         },
         CheckAnswer::No, "A node to paste refers to a vector that its new vector table does not hold."},
        {"a SubTree alone, removed",
         [](Editor& ed) {
             ed.clipboard.nodes = {makeSubTree(someVectors(2))};
             ed.clipboard.holdsBlock = true;
         },
         CheckAnswer::Yes, "Nothing is left to paste once the Subtree or DOF is removed."},
        {"the Root",
         [](Editor& ed) {
             ed.select({0, 3});
             copySelection(ed.edit);
         },
         CheckAnswer::No, "You can not paste a Root node."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Editor ed(twoSubTrees());
        c.fill(ed);
        ed.ui.calls.clear();
        std::vector<NodeRecord> before = ed.clipboard.nodes;
        // The question is scripted only when the block's first node owns a vector table and is
        // neither Special nor Root.
        if (isTableOwner(before[0].kind()) && before[0].kind() != NodeKind::Special &&
            before[0].kind() != NodeKind::Root)
            ed.ui.removeSubtree(c.answer);
        // Every damaged block is pasted behind p3.
        EXPECT_EQ(pasteBlock(ed.edit, 3), kEditNothing);
        UiCall msg = ed.onlyMessage();
        EXPECT_EQ(msg.text, c.text);
        EXPECT_EQ(msg.title, "Paste Block Error");
        EXPECT_EQ(picture(ed.model), "R(S(p1 p2) S(p4 p5) p3)");
        EXPECT_EQ(ed.model.nodes[0].vectors, someVectors(4));
        // The clipboard must come back with the same node count, links and vertex lists, so a
        // refusal leaves no partial remapping behind.
        ASSERT_EQ(ed.clipboard.count(), int(before.size()));
        for (std::size_t k = 0; k < before.size(); ++k) {
            EXPECT_EQ(ed.clipboard.nodes[k].chPtr, before[k].chPtr);
            EXPECT_EQ(ed.clipboard.nodes[k].prim.vertices, before[k].prim.vertices);
        }
        ed.ui.expectAllUsed();
        expectSound(ed.model, 8);
    }
}

TEST(TreeBlock, ASwitchEndingABlockTakesTheContinuationInItsLastState) {
    LodModel m = newLodModel(someVectors(1));
    int a = addChild(m, 0, leaf(1));
    addSibling(m, a, leaf(2));
    // makeSwitch(3, 2) gives Switch 3 two states, both empty, as W3{|} shows.
    addChild(m, 0, makeSwitch(3, 2));
    finishModel(m);
    Editor ed(std::move(m));
    ASSERT_EQ(picture(ed.model), "R(p1 p2 W3{|})");
    ASSERT_TRUE(blockSelectCopy(ed.edit, 3));
    EXPECT_EQ(pasteBlock(ed.edit, 1), kEditDone);
    // The pasted Switch's last state takes p1's old continuation: p2 followed by the original
    // Switch; 4 + 1 = 5 nodes.
    EXPECT_EQ(picture(ed.model), "R(p1 W3{|p2 W3{|}})");
    expectSound(ed.model, 5);

    // A stateless Switch gives a block no place to go.
    LodModel stateless = newLodModel(someVectors(1));
    addChild(stateless, 0, makeSwitch(4, 0));
    finishModel(stateless);
    Editor target(std::move(stateless));
    target.clipboard.nodes = {leaf(1)};
    // Node 1 is the stateless Switch; pasting into it is refused and the model keeps its two
    // nodes.
    EXPECT_EQ(pasteBlock(target.edit, 1), kEditNothing);
    UiCall msg = target.onlyMessage();
    EXPECT_EQ(msg.text, "The Switch has no state to paste into.");
    EXPECT_EQ(msg.title, "Paste Block Error");
    EXPECT_EQ(target.model.nodeCount(), 2);

    // Without states it could not take it.
    Editor none(ed.model);
    // A block ending in a stateless Switch has nowhere to hang the continuation, so the link check
    // refuses it.
    none.clipboard.nodes = {makeSwitch(4, 0)};
    EXPECT_EQ(pasteBlock(none.edit, 1), kEditNothing);
    EXPECT_EQ(none.onlyMessage().text,
              "The links of the block do not reach each of its nodes exactly once from its first node.");
}

TEST(TreeBlock, PlusInBranchModePastesTheBlockIntoTheWorkingCopysOwnTable) {
    LodModel m = newLodModel({{0, 0, 0}, {1, 1, 3}});
    int s = addChild(m, 0, makeSubTree({{9, 9, 9}}));
    addChild(m, s, leaf(20));
    NodeRecord d = makeDof(7, {{1, 0, 0}, {0, 1, 0}}, {}, {1, 2, 3});
    d.axisI = {0, 1, 0};
    d.axisJ = {-1, 0, 0};
    int dof = addSibling(m, s, d);
    addChild(m, dof, leaf(11, {0, 1}));
    addChild(m, dof, leaf(12, {1, 0}));
    finishModel(m);
    Editor ed(std::move(m));
    ASSERT_EQ(picture(ed.model), "R(S(p20) D7(p11 p12))");
    ASSERT_TRUE(blockSelectCopy(ed.edit, 2));
    // In branch mode, plus pastes the block while the clipboard holds one.
    ed.sel.branchMode = true;
    EXPECT_TRUE(plusPastesBlock(ed.edit));
    ed.ui.calls.clear();
    // The SubTree's node dialog, with edits not yet accepted.
    makeWorkingCopy(ed.model, 1, ed.workingCopy);
    ed.workingCopy.copy.wordA = 42;
    ed.workingCopy.copy.vectors.push_back({1, 1, 3});

    // A link the node does not have.
    EXPECT_EQ(pasteBlockAtLink(ed.edit, {LinkField::Front}), kEditNothing);
    UiCall msg = ed.onlyMessage();
    EXPECT_EQ(msg.text, "Nodes can not be inserted at this link.");
    EXPECT_EQ(msg.title, "Paste Block Error");
    EXPECT_TRUE(ed.workingCopy.held());

    ed.ui.removeSubtree(CheckAnswer::Yes);
    // Pasting at the Nx link removes the DOF on Yes, puts p11 and p12 ahead of p20 inside the
    // SubTree, and releases the working copy.
    EXPECT_EQ(pasteBlockAtLink(ed.edit, {LinkField::Nx}), kEditDone);
    EXPECT_FALSE(ed.workingCopy.held());
    EXPECT_EQ(picture(ed.model), "R(S(p11 p12 p20) D7(p11 p12))");
    const NodeRecord& sub = ed.model.nodes[1];
    // The dialog's unaccepted wordA is committed along with the paste.
    EXPECT_EQ(sub.wordA, 42);
    // (1,1,3) was already in the dialog's table; (2,2,3) is new.
    EXPECT_EQ(sub.vectors, (VectorTable{{9, 9, 9}, {1, 1, 3}, {2, 2, 3}}));
    EXPECT_EQ(ed.model.nodes[5].prim.vertices, (std::vector<int32_t>{1, 2})); // the pasted p11
    // The paste emptied the clipboard, so plus no longer pastes.
    EXPECT_FALSE(plusPastesBlock(ed.edit));
    // 6 + 2 = 8 nodes.
    expectSound(ed.model, 8);
}

} // namespace
} // namespace ns
