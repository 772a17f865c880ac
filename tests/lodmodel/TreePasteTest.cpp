/*
 * Checks pasting from the clipboard: pasteNode, replaceNode, pasteBranch and the paste and replace
 * commands. Each case first fills the clipboard with copyNode or copySelection. It then pastes at
 * a target found by kind or by leaf name, and compares pictures. A successful paste must empty the
 * clipboard, clear the holdsBlock flag, the anchor and the selection, and set the changed flag
 * (expectClipboardReset). A refusal must show one message with the expected text, title and icon,
 * and leave the model, the clipboard and the changed flag alone. expectSound checks that the node
 * count grows by the number of nodes pasted.
 */
#include "lodmodel/LodBuilder.h"
#include "lodmodel/TreeEdit.h"
#include "support/TreeFixtures.h"

#include <gtest/gtest.h>

namespace ns {
namespace {

using namespace test;

// R(p1 p2 p3 S(p4 p5)): 0 R, 1 p1, 2 p2, 3 p3, 4 S, 5 p4, 6 p5. The Root has 4 vectors, S 8.
LodModel chainAndSubTree() {
    LodModel m = newLodModel(someVectors(4));
    int a = addChild(m, 0, leaf(1));
    a = addSibling(m, a, leaf(2));
    a = addSibling(m, a, leaf(3));
    int s = addSibling(m, a, makeSubTree(someVectors(8)));
    // Vertex index 5 fits S's eight vectors but not the Root's four, which the refusal and replace
    // cases rely on.
    addChild(m, s, leaf(4, {5}));
    addChild(m, s, leaf(5));
    finishModel(m);
    return m;
}

// R(X[p1|p2] W3{p3|p4} S(p5 p9)).
LodModel everyTarget() {
    LodModel m = newLodModel(someVectors(4));
    int x = addChild(m, 0, makeSplit({1, 0, 0, 0}));
    addFront(m, x, leaf(1));
    addBack(m, x, leaf(2));
    int w = addSibling(m, x, makeSwitch(3, 2));
    addToState(m, w, 0, leaf(3));
    addToState(m, w, 1, leaf(4));
    int s = addSibling(m, w, makeSubTree(someVectors(2)));
    addChild(m, s, leaf(5));
    addChild(m, s, leaf(9));
    finishModel(m);
    return m;
}

// Returns the first node of a kind in table order, or -1 when there is none.
int kindAt(const LodModel& m, NodeKind kind) {
    for (int i = 0; i < m.nodeCount(); ++i)
        if (m.nodes[i].kind() == kind) return i;
    return -1;
}

// The state expected after any successful paste or replace: the clipboard is used up and the
// selection is cleared.
void expectClipboardReset(const Editor& ed) {
    EXPECT_TRUE(ed.clipboard.empty());
    EXPECT_FALSE(ed.clipboard.holdsBlock);
    EXPECT_EQ(ed.sel.anchor, -1);
    EXPECT_TRUE(ed.sel.selection.empty());
    EXPECT_TRUE(ed.model.changed);
}

TEST(TreePaste, PasteNodeInsertsBehindTheTargetsInsertionLink) {
    struct Case {
        const char* target;
        NodeKind kind; // the target found by kind, or a leaf by name
        int name;
        const char* picture;
    };
    const Case cases[] = {
        {"Root", NodeKind::Root, 0, "R(p9 X[p1|p2] W3{p3|p4} S(p5 p9))"},
        {"Split", NodeKind::Split, 0, "R(X[p9 p1|p2] W3{p3|p4} S(p5 p9))"},
        {"Switch", NodeKind::Switch, 0, "R(X[p1|p2] W3{p9 p3|p4} S(p5 p9))"},
        {"SubTree", NodeKind::SubTree, 0, "R(X[p1|p2] W3{p3|p4} S(p9 p5 p9))"},
        {"leaf", NodeKind::PT, 1, "R(X[p1 p9|p2] W3{p3|p4} S(p5 p9))"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        Editor ed(everyTarget());
        // The source p9 is switched off so that the count below can tell the pasted copy (on) from
        // the source (off).
        ed.model.nodes[named(ed.model, 9)].nodeOn = false;
        copyNode(ed.edit, named(ed.model, 9));
        // copyNode sets changed, so it is cleared here; expectClipboardReset then shows that the
        // paste set it again.
        ed.model.changed = false;
        // Container targets are found by kind, and the leaf target by its name.
        int target = c.kind == NodeKind::PT ? named(ed.model, c.name) : kindAt(ed.model, c.kind);
        // At a container the node goes first in its first branch (the Split's front, the Switch's
        // state 0); at a leaf it becomes the leaf's successor.
        EXPECT_EQ(pasteNode(ed.edit, target), kEditDone);
        EXPECT_EQ(picture(ed.model), c.picture);
        expectClipboardReset(ed);
        EXPECT_TRUE(ed.ui.calls.empty());
        int on = 0, off = 0;
        for (const NodeRecord& n : ed.model.nodes)
            if (isPrimitiveNode(n.kind()) && n.prim.color == 9) ++(n.nodeOn ? on : off);
        EXPECT_EQ(on, 1); // the pasted copy is shown
        EXPECT_EQ(off, 1);
        // everyTarget has 10 nodes, so one paste gives 11.
        expectSound(ed.model, 11);
        // The clipboard was emptied by the paste, so a second paste does nothing.
        EXPECT_EQ(pasteCommand(ed.edit), kEditNothing); // the clipboard served one paste
    }
}

TEST(TreePaste, PastedContainersTakeTheContinuationAsChildrenAndASplitAsItsBackBranch) {
    {
        // A SubTree pasted at a leaf takes the leaf's old successors as its children.
        Editor ed(chainAndSubTree());
        // copyNode copies the SubTree alone, without p4 and p5.
        copyNode(ed.edit, 4);
        EXPECT_EQ(pasteNode(ed.edit, 1), kEditDone);
        // p1's old successors p2, p3 and S become the new SubTree's children; 7 + 1 = 8 nodes.
        EXPECT_EQ(picture(ed.model), "R(p1 S(p2 p3 S(p4 p5)))");
        expectSound(ed.model, 8);
    }
    {
        // At a SubTree it wraps that SubTree's old children.
        Editor ed(chainAndSubTree());
        copyNode(ed.edit, 4);
        EXPECT_EQ(pasteNode(ed.edit, 4), kEditDone);
        // The pasted SubTree becomes the only child of the old S and holds p4 p5.
        EXPECT_EQ(picture(ed.model), "R(p1 p2 p3 S(S(p4 p5)))");
        expectSound(ed.model, 8);
    }
    {
        Editor ed(everyTarget());
        copyNode(ed.edit, kindAt(ed.model, NodeKind::Split));
        EXPECT_EQ(pasteNode(ed.edit, named(ed.model, 5)), kEditDone);
        // p5's old successor p9 becomes the pasted Split's back branch, and its front stays empty.
        EXPECT_EQ(picture(ed.model), "R(X[p1|p2] W3{p3|p4} S(p5 X[|p9]))");
        expectSound(ed.model, 11);
    }
}

TEST(TreePaste, PasteNodeRefusals) {
    LodModel stateless = everyTarget();
    // A Switch with zero states is added under S as a target for the stateless case.
    addChild(stateless, kindAt(stateless, NodeKind::SubTree), makeSwitch(6, 0));
    finishModel(stateless);
    struct Case {
        const char* what;
        int copied; // -1: the Switch, -2: the Root, else a leaf by name
        int target; // -1: the stateless Switch, else a leaf by name
        const char* text;
        const char* title;
        Icon icon;
    };
    const Case cases[] = {
        {"a Switch", -1, 1, "You can not paste a Switch.  Insert one using the AddNode '+' button.",
         "Paste Error", Icon::Warning},
        {"the Root", -2, 1, "You can not paste a Root node.", "Paste Error", Icon::Warning},
        {"into a stateless Switch", 5, -1, "The Switch has no state to paste into.", "Paste Error",
         Icon::Error},
        // p4 uses vector 5 of the SubTree's eight; the Root holds four.
        {"vertices outside the new table", 4, 1,
         "A node to paste refers to a vector that its new vector table does not hold.", "Paste Error",
         Icon::Error},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Only the vector case needs the SubTree fixture, where p4 uses vector 5.
        LodModel m = c.copied == 4 ? chainAndSubTree() : stateless;
        Editor ed(m);
        int copied = c.copied == -1 ? kindAt(m, NodeKind::Switch) : c.copied == -2 ? 0 : named(m, c.copied);
        // For the stateless case, the scan below picks the last Switch whose states list is empty.
        int target = c.target == -1 ? int(m.nodes.size()) - 1 : named(m, c.target);
        if (c.target == -1) {
            for (int i = 0; i < m.nodeCount(); ++i)
                if (m.nodes[i].kind() == NodeKind::Switch && m.nodes[i].states.empty()) target = i;
        }
        copyNode(ed.edit, copied);
        ed.model.changed = false;
        EXPECT_EQ(pasteNode(ed.edit, target), kEditNothing);
        UiCall msg = ed.onlyMessage();
        EXPECT_EQ(msg.text, c.text);
        EXPECT_EQ(msg.title, c.title);
        EXPECT_EQ(msg.icon, c.icon);
        // A refused paste leaves the tree, the one clipboard node and the changed flag as they
        // were.
        EXPECT_EQ(picture(ed.model), picture(m));
        EXPECT_EQ(ed.clipboard.count(), 1);
        EXPECT_FALSE(ed.model.changed);
        expectSound(ed.model, m.nodeCount());
    }
    // The same leaf fits its own SubTree's table.
    Editor ed(chainAndSubTree());
    copyNode(ed.edit, named(ed.model, 4));
    EXPECT_EQ(pasteNode(ed.edit, named(ed.model, 5)), kEditDone);
    EXPECT_EQ(picture(ed.model), "R(p1 p2 p3 S(p4 p5 p4))");
}

TEST(TreePaste, ReplaceTakesTheTargetsLinksOrRefuses) {
    LodModel m = everyTarget();
    int w3 = kindAt(m, NodeKind::Switch);
    int w2 = addSibling(m, w3, makeSwitch(8, 3));
    addToState(m, w2, 2, leaf(6));
    addSibling(m, w2, makeLp(makePrimitive(1, {0}, 7), makePrimitive(1, {0}, 7)));
    int w1 = addSibling(m, w2, makeSwitch(1, 2));
    addToState(m, w1, 1, leaf(10));
    finishModel(m);
    // W8 has three states with p6 in the third, and W1 has two with p10 in the second.
    ASSERT_EQ(picture(m), "R(X[p1|p2] W3{p3|p4} S(p5 p9) W8{||p6} l7 W1{|p10})");
    auto sw = [&](int number) {
        for (int i = 0; i < m.nodeCount(); ++i)
            if (m.nodes[i].kind() == NodeKind::Switch && m.nodes[i].switchNumber == number) return i;
        return -1;
    };
    struct Case {
        const char* what;
        int copied, target;
        const char* text; // nullptr: replaced
        Icon icon;
        const char* picture;
    };
    const Case cases[] = {
        {"a PT over a PT", named(m, 9), named(m, 1), nullptr, Icon::None,
         "R(X[p9|p2] W3{p3|p4} S(p5 p9) W8{||p6} l7 W1{|p10})"},
        {"a Switch over one with as many states", sw(1), sw(3), nullptr, Icon::None,
         "R(X[p1|p2] W1{p3|p4} S(p5 p9) W8{||p6} l7 W1{|p10})"},
        {"a SubTree over itself", kindAt(m, NodeKind::SubTree), kindAt(m, NodeKind::SubTree), nullptr,
         Icon::None, "R(X[p1|p2] W3{p3|p4} S(p5 p9) W8{||p6} l7 W1{|p10})"},
        {"an LP over a PT", named(m, 7), named(m, 1), "You can only paste the same type of node.",
         Icon::Error, nullptr},
        {"a Switch over one with another state count", sw(8), sw(3),
         "Number of Switch States does not match.", Icon::Error, nullptr},
        {"the Root over itself", 0, 0, "You can not paste over the Root node.", Icon::Information, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Editor ed(m);
        copyNode(ed.edit, c.copied);
        ed.model.changed = false;
        int result = replaceNode(ed.edit, c.target);
        if (!c.text) {
            EXPECT_EQ(result, kEditDone);
            EXPECT_EQ(picture(ed.model), c.picture);
            expectClipboardReset(ed);
            // Replace swaps one node for another, so the node count does not change.
            expectSound(ed.model, m.nodeCount());
            continue;
        }
        EXPECT_EQ(result, kEditNothing);
        UiCall msg = ed.onlyMessage();
        EXPECT_EQ(msg.text, c.text);
        EXPECT_EQ(msg.title, "Paste Error");
        EXPECT_EQ(msg.icon, c.icon);
        EXPECT_EQ(picture(ed.model), picture(m));
        EXPECT_FALSE(ed.model.changed);
    }
}

TEST(TreePaste, ReplaceNeedsExactlyOneClipboardNodeThatFitsTheTable) {
    Editor ed(chainAndSubTree());
    // With an empty clipboard, replace only beeps.
    EXPECT_EQ(replaceNode(ed.edit, 1), kEditNothing);
    EXPECT_EQ(ed.ui.ofKind(UiCall::Kind::Beep).size(), 1u);
    ed.ui.calls.clear();
    ed.select({1, 2});
    copySelection(ed.edit);
    // Two copied nodes are refused with a message instead of a beep.
    EXPECT_EQ(replaceNode(ed.edit, 3), kEditNothing);
    EXPECT_EQ(ed.onlyMessage().text, "Replace needs exactly one node in the Clipboard.");
    // This copy of p4 replaces the two-node clipboard; over p1 its vector 5 does not fit the
    // Root's four.
    copyNode(ed.edit, named(ed.model, 4));
    EXPECT_EQ(replaceNode(ed.edit, 1), kEditNothing);
    EXPECT_EQ(ed.onlyMessage().text,
              "A node to paste refers to a vector that its new vector table does not hold.");
    // None of the three refusals changed the tree.
    EXPECT_EQ(picture(ed.model), "R(p1 p2 p3 S(p4 p5))");
    // "Rpl" only with branch mode off and at most one node selected.
    ed.sel.branchMode = true;
    EXPECT_EQ(replaceCommand(ed.edit), kEditNothing);
    // In branch mode the command is ignored without any UI call.
    EXPECT_TRUE(ed.ui.calls.empty());
}

TEST(TreePaste, PasteBranchLinksTheCopiesAsANestedChainBeforeTheContinuation) {
    Editor ed(chainAndSubTree());
    ed.select({1, 2, 3});
    copySelection(ed.edit);
    // The copied chain p1 p2 p3 goes between p4 and its old successor p5; 7 + 3 = 10 nodes.
    EXPECT_EQ(pasteBranch(ed.edit, named(ed.model, 4)), kEditDone);
    EXPECT_EQ(picture(ed.model), "R(p1 p2 p3 S(p4 p1 p2 p3 p5))");
    expectClipboardReset(ed);
    expectSound(ed.model, 10);

    // A Split in the middle: the continuation goes to its back branch, the rest to its front.
    LodModel m = newLodModel(someVectors(2));
    int a = addChild(m, 0, leaf(1));
    int x = addSibling(m, a, makeSplit());
    addFront(m, x, leaf(2));
    int s = addBack(m, x, makeSubTree(someVectors(1)));
    addChild(m, s, leaf(7));
    addChild(m, s, leaf(8));
    finishModel(m);
    ASSERT_EQ(picture(m), "R(p1 X[p2|S(p7 p8)])");
    Editor b(std::move(m));
    // In reading order, 1 is p1, 2 is X and 3 is p2, X's front branch.
    b.select({1, 2, 3}); // p1, X, p2
    copySelection(b.edit);
    EXPECT_EQ(pasteBranch(b.edit, named(b.model, 7)), kEditDone);
    // The copied X keeps p2 in front, and the continuation p8 becomes its back branch.
    EXPECT_EQ(picture(b.model), "R(p1 X[p2|S(p7 p1 X[p2|p8])])");
    expectSound(b.model, 10);
}

TEST(TreePaste, PasteBranchAsksAboutALeadingSubTree) {
    struct Case {
        CheckAnswer answer;
        bool combine;
        const char* picture; // nullptr: nothing changed
        std::size_t rootVectors;
    };
    const Case cases[] = {
        {CheckAnswer::No, true, "R(p1 S(p4 p2 p3 S(p4 p5)))", 4},
        // p4 uses the SubTree's vector 5, which the Root does not hold: it is appended.
        {CheckAnswer::Yes, true, "R(p1 p4 p2 p3 S(p4 p5))", 5},
        {CheckAnswer::Abort, true, nullptr, 4},
    };
    for (const Case& c : cases) {
        Editor ed(chainAndSubTree());
        // The copied S has no successor, so it leads the block with p4 as its child.
        ed.select({4, 5}); // S (no successor) and p4
        copySelection(ed.edit);
        // The answer is scripted for the one AskCheck prompt; the test expects combineVectors to
        // end false only for Yes.
        ed.ui.removeSubtree(c.answer, false);
        int result = pasteBranch(ed.edit, 1);
        auto asked = ed.ui.ofKind(UiCall::Kind::AskCheck);
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].text, "Remove the Subtree or DOF?");
        EXPECT_EQ(asked[0].title, "Subtree or DOF in Block");
        EXPECT_EQ(asked[0].mode, 1); // the box showed combineVectors
        EXPECT_EQ(ed.combineVectors, c.answer != CheckAnswer::Yes);
        EXPECT_EQ(ed.model.nodes[0].vectors.size(), c.rootVectors);
        if (!c.picture) {
            EXPECT_EQ(result, kEditNothing);
            EXPECT_EQ(picture(ed.model), "R(p1 p2 p3 S(p4 p5))");
            EXPECT_EQ(ed.clipboard.count(), 2);
            continue;
        }
        EXPECT_EQ(result, kEditDone);
        // No keeps S and wraps the continuation (9 nodes); Yes pastes p4 alone (8 nodes).
        EXPECT_EQ(picture(ed.model), c.picture);
        if (c.answer == CheckAnswer::Yes) {
            EXPECT_EQ(ed.model.nodes[0].vectors.back(), (Vec3{5, 10, 15}));
            // p4's old vector 5 becomes Root vector 4, the new last of its five.
            EXPECT_EQ(ed.model.nodes[named(ed.model, 4)].prim.vertices, std::vector<int32_t>{4});
        }
        expectSound(ed.model, c.answer == CheckAnswer::Yes ? 8 : 9);
    }
}

TEST(TreePaste, PasteBranchRefusalsChangeNothing) {
    LodModel m = newLodModel(someVectors(2));
    int s = addChild(m, 0, makeSubTree(someVectors(1)));
    addChild(m, s, leaf(1));
    int w = addSibling(m, s, makeSwitch(2, 2));
    int x = addSibling(m, w, makeSplit());
    addFront(m, x, leaf(2));
    addSibling(m, x, leaf(3));
    // A stateless W9 is added as a Root child, and p4 is made its successor.
    addSibling(m, addChild(m, 0, makeSwitch(9, 0)), leaf(4));
    finishModel(m);
    ASSERT_EQ(picture(m), "R(S(p1) W2{|} X[p2|] p3 W9{} p4)");
    struct Case {
        const char* what;
        std::vector<int> selection;
        int target;
        const char* text;
    };
    const Case cases[] = {
        {"a SubTree with a successor",
         {1, 8},
         0,
         "Unable to paste a SubTree, DOF or Special Node with a chPtr branch."},
        {"a Switch with two states", {2, 4}, 0, "Unable to paste a Switch Node with multiple branches."},
        {"a Split with a successor", {3, 4}, 0, "Unable to paste a Split Node with a chPtr branch."},
        {"the Root", {0, 4}, 0, "You can not paste a Root node."},
        {"into a stateless Switch", {4, 6}, 5, "The Switch has no state to paste into."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Editor ed(m);
        ed.select(c.selection);
        copySelection(ed.edit);
        std::vector<NodeRecord> before = ed.clipboard.nodes;
        // A leading SubTree triggers the remove prompt, so No is scripted to reach the refusal;
        // expectAllUsed then checks that the answer was taken.
        if (ed.clipboard.nodes[0].kind() == NodeKind::SubTree) ed.ui.removeSubtree(CheckAnswer::No);
        EXPECT_EQ(pasteBranch(ed.edit, c.target), kEditNothing);
        UiCall msg = ed.onlyMessage();
        EXPECT_EQ(msg.text, c.text);
        EXPECT_EQ(msg.title, "Paste Branch Error");
        EXPECT_EQ(msg.icon, Icon::Error);
        EXPECT_EQ(picture(ed.model), picture(m));
        // A refusal must not rewrite the clipboard's links.
        ASSERT_EQ(ed.clipboard.count(), int(before.size()));
        for (std::size_t k = 0; k < before.size(); ++k)
            EXPECT_EQ(ed.clipboard.nodes[k].chPtr, before[k].chPtr);
        EXPECT_FALSE(ed.model.changed);
        ed.ui.expectAllUsed();
    }
    Editor ed(m);
    // With an empty clipboard, pasteBranch only beeps.
    EXPECT_EQ(pasteBranch(ed.edit, 0), kEditNothing);
    EXPECT_EQ(ed.ui.ofKind(UiCall::Kind::Beep).size(), 1u);
}

} // namespace
} // namespace ns
