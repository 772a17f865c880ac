/*
 * Exercises LodEditor through a Rig that owns every object EditorContext refers to, so the editor
 * reads and writes the Rig's model, header, clipboard, numbering, working copy and settings, and
 * each test inspects those objects after its calls. Input arrives the way the window delivers it:
 * tree clicks, mouse presses carrying a {Shift, Ctrl} pair, tool numbers, arrows and timer ticks.
 * ScriptedUi supplies the queued answers, numbers and files, and records messages, beeps and file
 * dialogs. Groups cover selection modes, the finder, area search, tools, the parent record, vertex
 * editing, the display range, the DOF and switch palette, node dialogs, mouse zones, timers and
 * the undo history with its memory budget.
 */
#include "lodediting/LodEditor.h"

#include "session/Workspace.h"

#include "lodmodel/LodBuilder.h"
#include "platform/SettingsStore.h"
#include "support/LodFixtures.h"
#include "support/ScriptedUi.h"
#include "support/TempDir.h"
#include "support/TreeFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <numeric>

using namespace ns;
using namespace ns::test;

namespace {

// The editor area is kSide by kSide pixels; the mouse coordinates below are measured in it.
constexpr int kSide = 300;

// An editor over a model, opened and filled as the window does.
struct Rig {
    LodModel model;
    HdrFile hdr;
    NodeClipboard clipboard;
    WorkingCopy workingCopy;
    bool combine = true;
    LodNumbering numbering;
    double filterAngle = 130.0;
    RenumberList renumber;
    int colorFrom = 0, colorTo = 0;
    ScriptedUi ui;
    MemorySettingsStore store;
    Workspace ws{store};
    // saves counts calls of the save callback, and saveWorks is the value that callback returns.
    int saves = 0;
    bool saveWorks = true;
    TreeRecorder tree;
    // Declared last: members are built in declaration order, so every object EditorContext refers
    // to already exists when the editor is constructed.
    LodEditor editor;

    // parent -1 means the model has no parent record; minSearchArea widens small drag rectangles.
    explicit Rig(LodModel m, int parent = -1, int minSearchArea = 2)
        : model(std::move(m)),
          editor(EditorContext{model, hdr, clipboard, workingCopy, combine, numbering, filterAngle, renumber,
                               colorFrom, colorTo, ui, parent, minSearchArea, "",
                               [this] {
                                   // The callback reaches this Rig through this, so it counts
                                   // saves on the Rig in place.
                                   ++saves;
                                   return saveWorks;
                               },
                               &store, nullptr, &ws, &ws.texMap}) {
        editor.setTree(&tree);
        // open only schedules the tree fill; fillTick runs it so each test starts with a filled
        // tree.
        editor.open({0, 0, kSide, kSide});
        editor.fillTick();
        // Cleared so each test sees only the changes its own calls make.
        model.changed = false;
    }
    // Returns a copy of the selected node numbers.
    std::vector<int> selection() { return editor.selection().selection; }
};

// Inclusive on both ends: range(7, 12) holds the six numbers 7 to 12.
std::vector<int> range(int lo, int hi) {
    std::vector<int> v(std::size_t(hi - lo + 1));
    std::iota(v.begin(), v.end(), lo);
    return v;
}

// A root holding the given vectors with one PT child over vertices 0, 1 and 2, so node 1 is the
// PT.
LodModel boxModel(std::vector<Vec3> vectors) {
    LodModel m = newLodModel(vectors);
    NodeRecord pt = makePrimitiveNode(NodeKind::PT, makePrimitive(1, {0, 1, 2}, 1));
    addChild(m, 0, pt);
    finishModel(m);
    return m;
}

} // namespace

// ---- Selection modes ----

TEST(LodEditorSelection, BlockSelectsRangesFromItsFirstNode) {
    // chainModel(n) holds a root and n nodes, numbered 0 to n.
    Rig r(chainModel(20));
    r.editor.setSelectionMode(SelectionMode::Block, true);
    EXPECT_TRUE(r.editor.blockWaiting());
    // The first click sets the block's first node, 12; each later click selects the run between 12
    // and the clicked node, in either direction.
    r.editor.treeSelect(12);
    EXPECT_EQ(r.selection(), std::vector<int>{12});
    r.editor.treeSelect(7);
    EXPECT_EQ(r.selection(), range(7, 12));
    EXPECT_EQ(r.editor.selection().anchor, 7);
    r.editor.treeSelect(15);
    EXPECT_EQ(r.selection(), range(12, 15));
    EXPECT_EQ(r.editor.current(), 15);
}

TEST(LodEditorSelection, BlockCanStartAtTheRoot) {
    Rig r(chainModel(5));
    r.editor.setSelectionMode(SelectionMode::Block, true);
    // The root can serve as the block's first node.
    r.editor.treeSelect(0);
    r.editor.treeSelect(3);
    EXPECT_EQ(r.selection(), range(0, 3));
}

TEST(LodEditorSelection, ModesExcludeEachOtherAndEmptyTheSelection) {
    Rig r(chainModel(8));
    struct Case {
        SelectionMode mode;
        std::vector<int> clicks;
        std::vector<int> expected;
    };
    // Single toggles each click, so 5 twice leaves nothing and 5, 2, 7, 2 leaves {5, 7}; Normal
    // replaces the selection, so 5 then 2 leaves {2}.
    const Case cases[] = {
        {SelectionMode::Single, {5, 5}, {}},
        {SelectionMode::Single, {5, 2, 7, 2}, {5, 7}},
        {SelectionMode::Normal, {5, 2}, {2}},
    };
    for (const Case& c : cases) {
        // Each round starts with node 4 selected and a block waiting, so the mode change must
        // cancel the wait and, except for Normal, empty the selection.
        r.editor.treeSelect(4);
        r.editor.setSelectionMode(SelectionMode::Block, true);
        if (c.mode == SelectionMode::Normal)
            r.editor.setSelectionMode(SelectionMode::Block, false);
        else
            r.editor.setSelectionMode(c.mode, true);
        EXPECT_EQ(r.editor.selectionMode(), c.mode);
        EXPECT_FALSE(r.editor.blockWaiting());
        if (c.mode != SelectionMode::Normal) {
            EXPECT_TRUE(r.selection().empty());
        }
        for (int n : c.clicks)
            r.editor.treeSelect(n);
        EXPECT_EQ(r.selection(), c.expected);
        // Turning the mode off returns to Normal before the next case.
        r.editor.setSelectionMode(c.mode, false);
    }
}

TEST(LodEditorSelection, BranchModeOffEmptiesTheSelection) {
    // Root, a SubTree with a chain of five PTs under it, and a SubTree after it.
    LodModel m = newLodModel(someVectors(3));
    int sub = addChild(m, 0, makeSubTree(someVectors(3)));
    int prev = addChild(m, sub, leaf(1));
    for (int k = 2; k <= 5; ++k)
        prev = addSibling(m, prev, leaf(k));
    addSibling(m, sub, makeSubTree(someVectors(3)));
    finishModel(m);
    Rig r(std::move(m));
    std::vector<int> chain;
    // The PTs are found by kind rather than by assumed node numbers, since finishModel settles the
    // numbering.
    for (int i = 0; i < r.model.nodeCount(); ++i)
        if (r.model.nodes[std::size_t(i)].kind() == NodeKind::PT) chain.push_back(i);
    ASSERT_EQ(chain.size(), 5u);
    r.editor.setBranchMode(true);
    // Clicking the middle PT in branch mode selects all five PTs of its chain.
    r.editor.treeSelect(chain[2]);
    EXPECT_EQ(r.selection(), chain); // the chain around the node
    r.editor.setBranchMode(false);
    EXPECT_TRUE(r.selection().empty());
}

TEST(LodEditorSelection, IsolateFollowsTheSelection) {
    Rig r(chainModel(6));
    r.editor.setIsolate(true);
    r.editor.treeSelect(2);
    // isolatedNodes follows the selection after each change, in Normal and in Single mode.
    EXPECT_EQ(r.editor.options().isolatedNodes, std::vector<int>{2});
    r.editor.setSelectionMode(SelectionMode::Single, true);
    r.editor.treeSelect(4);
    r.editor.treeSelect(5);
    EXPECT_EQ(r.editor.options().isolatedNodes, (std::vector<int>{4, 5}));
}

// ---- Finder ----

TEST(LodEditorFinder, FindsTypesFromTheSearchPositionAndWraps) {
    Rig r(chainModel(3)); // 0 Root, 1..3 PT
    // Each find starts after the search position, so three finds step through nodes 1, 2 and 3.
    for (int expected : {1, 2, 3}) {
        ASSERT_TRUE(r.editor.findType("PT"));
        EXPECT_EQ(r.editor.current(), expected);
        EXPECT_EQ(r.selection(), std::vector<int>{expected});
    }
    EXPECT_EQ(r.editor.searchPosition(), 0); // behind the last node
    // A failed find reports with a message and leaves the search position at 0.
    EXPECT_FALSE(r.editor.findType("CP"));
    EXPECT_EQ(r.ui.lastMessage().text, "Node not found.");
    EXPECT_EQ(r.ui.lastMessage().title, "End of Tree Reached.");
    EXPECT_EQ(r.editor.searchPosition(), 0);
    // From position 0 the search wraps round and finds the root itself.
    ASSERT_TRUE(r.editor.findType("Root"));
    EXPECT_EQ(r.editor.current(), 0);
}

TEST(LodEditorFinder, FindNodeTakesOnlyNodeNumbers) {
    Rig r(chainModel(3));
    struct Case {
        int number;
        bool found;
    };
    // chainModel(3) has nodes 0 to 3 only; -1, 4 and 9999 each give exactly one message and move
    // nothing.
    for (Case c : {Case{0, true}, Case{3, true}, Case{4, false}, Case{-1, false}, Case{9999, false}}) {
        SCOPED_TRACE(c.number);
        // Cleared so the message count covers this case alone.
        r.ui.calls.clear();
        EXPECT_EQ(r.editor.findNode(c.number), c.found);
        if (c.found)
            EXPECT_EQ(r.editor.current(), c.number);
        else
            EXPECT_EQ(r.ui.messages().size(), 1u);
    }
}

// ---- Area search ----

TEST(LodEditorAreaSearch, SmallDragsWidenByMinSearchArea) {
    struct Case {
        int minSearchArea;
        Point a, b;
        IntRect expected;
    };
    // With minSearchArea 2, an extent of 0 or 1 is widened by 2 on each side (10..10 becomes
    // 8..12, 10..11 becomes 8..13) while an extent of 4 stays; corners given in any order are
    // sorted, and 0 widens nothing.
    const Case cases[] = {
        {2, {10, 10}, {10, 10}, {8, 8, 12, 12}},   // a one-pixel drag: 4 x 4
        {2, {20, 10}, {10, 14}, {10, 10, 20, 14}}, // wide and high enough
        {2, {10, 10}, {20, 11}, {10, 8, 20, 13}},  // only the height widened
        {5, {30, 30}, {32, 32}, {25, 25, 37, 37}}, {0, {30, 30}, {30, 30}, {30, 30, 30, 30}},
    };
    for (const Case& c : cases) {
        // A fresh Rig per case, since minSearchArea is fixed when the editor is built.
        Rig r(chainModel(1), -1, c.minSearchArea);
        EXPECT_EQ(r.editor.searchRect(c.a, c.b), c.expected);
    }
}

TEST(LodEditorAreaSearch, CtrlDragSearchesAndAListLineSelects) {
    Rig r(boxModel({{-5, -5, 0}, {5, -5, 0}, {0, 5, 0}}));
    // A one-pixel Ctrl drag at the centre of the area, where nothing lies (the triangle's edges pass
    // elsewhere), then a drag over the whole area.
    r.editor.mousePress(MouseButton::Left, {false, true}, 0, 0);
    r.editor.mouseRelease(MouseButton::Left, 0, 0);
    // The one-pixel press at (0, 0) widened by the default 2 gives the rectangle -2..2 on both
    // axes.
    EXPECT_EQ(r.editor.options().pickRect, (IntRect{-2, -2, 2, 2}));
    EXPECT_TRUE(r.editor.areaHits().empty());
    r.editor.mousePress(MouseButton::Left, {false, true}, 1, 1);
    // Moving with the button held after a Ctrl press draws a rectangle rubber band.
    r.editor.mouseMove(kSide - 2, kSide - 2);
    EXPECT_EQ(r.editor.rubber(), Rubber::Rect);
    r.editor.mouseRelease(MouseButton::Left, kSide - 2, kSide - 2);
    ASSERT_FALSE(r.editor.areaHits().empty());
    // The hit list never holds more than kMaxAreaHits nodes.
    EXPECT_LE(r.editor.areaHits().size(), std::size_t(kMaxAreaHits));
    const int hit = r.editor.areaHits().back();
    // Choosing a listed hit makes it current, the only selected node and the selectedNode of the
    // display options.
    r.editor.chooseHit(hit);
    EXPECT_EQ(r.editor.current(), hit);
    EXPECT_EQ(r.selection(), std::vector<int>{hit});
    EXPECT_EQ(r.editor.options().selectedNode, hit);
}

// ---- Tools ----

TEST(LodEditorTools, ParentEntriesOnlyWithAParent) {
    auto numbers = [](bool parent) {
        std::vector<int> out;
        for (const ToolEntry& t : toolEntries(parent))
            out.push_back(t.number);
        return out;
    };
    // With a parent the tools are numbered 0 to 18; without one, 15 and 16 are dropped, so index
    // 15 holds tool 17, "Make Shadow Model".
    EXPECT_EQ(numbers(true), range(0, 18));
    std::vector<int> without = range(0, 14);
    without.push_back(17);
    without.push_back(18);
    EXPECT_EQ(numbers(false), without);
    EXPECT_EQ(toolEntries(false)[15].caption, "Make Shadow Model");
}

// "Block - Export" writes what the selection copied; "Block - Import" reads it back into the clipboard.
TEST(LodEditorTools, BlockToolsRoundTripTheClipboardThroughAFile) {
    TempDir dir;
    const std::string file = (dir.path() / "part.blk").string();
    Rig r(chainModel(4));

    // Nothing selected: nothing to export, no file dialog.
    r.editor.setSelectionMode(SelectionMode::Single, true);
    // Cleared so the check below sees only dialogs this call opens.
    r.ui.calls.clear();
    EXPECT_EQ(r.editor.runTool(tool::BlockExport), ToolResult::Refused);
    EXPECT_TRUE(r.ui.ofKind(UiCall::Kind::ChooseFile).empty());
    EXPECT_FALSE(std::filesystem::exists(file));
    r.editor.setSelectionMode(SelectionMode::Single, false);

    r.editor.treeSelect(1);
    // BlockSelect copies the selected node into the clipboard, which BlockExport then writes.
    ASSERT_EQ(r.editor.runTool(tool::BlockSelect), ToolResult::Done);
    const std::size_t copied = r.clipboard.nodes.size();
    ASSERT_GT(copied, 0u);
    r.ui.file(file);
    EXPECT_EQ(r.editor.runTool(tool::BlockExport), ToolResult::Done);
    ASSERT_TRUE(std::filesystem::exists(file));

    const NodeClipboard written = r.clipboard;
    // Emptied so that only the import can refill it.
    r.clipboard = NodeClipboard{};
    r.ui.file(file);
    EXPECT_EQ(r.editor.runTool(tool::BlockImport), ToolResult::Done);
    ASSERT_EQ(r.clipboard.nodes.size(), copied);
    for (std::size_t i = 0; i < copied; ++i)
        EXPECT_EQ(r.clipboard.nodes[i].kind(), written.nodes[i].kind());
    // Exporting and importing touch the clipboard and the file, never the model.
    EXPECT_FALSE(r.model.changed);

    // A cancelled import leaves the clipboard as it was.
    r.ui.cancelFile();
    EXPECT_EQ(r.editor.runTool(tool::BlockImport), ToolResult::Refused);
    EXPECT_EQ(r.clipboard.nodes.size(), copied);
}

TEST(LodEditorTools, PartsFactoryIsHandedToTheWindow) {
    Rig r(chainModel(3));
    // The editor hands the window a result to act on, with no message and no change.
    EXPECT_EQ(r.editor.runTool(tool::PartsFactory), ToolResult::OpenPartsFactory);
    EXPECT_TRUE(r.ui.messages().empty());
    EXPECT_FALSE(r.model.changed);
}

TEST(LodEditorTools, TextureMappingOpensOverASelectionOnly) {
    Rig r(chainModel(3));
    r.editor.setSelectionMode(SelectionMode::Single, true); // empties the selection
    r.ui.calls.clear();
    // With nothing selected the tool is refused with one beep and no message, unlike BatchNodes
    // below, which explains itself.
    EXPECT_EQ(r.editor.runTool(tool::TextureMapping), ToolResult::Refused);
    EXPECT_EQ(r.ui.ofKind(UiCall::Kind::Beep).size(), 1u);
    EXPECT_TRUE(r.ui.messages().empty());
    r.editor.setSelectionMode(SelectionMode::Single, false);
    r.editor.treeSelect(2);
    EXPECT_EQ(r.editor.runTool(tool::TextureMapping), ToolResult::OpenTextureMapping);
    EXPECT_FALSE(r.model.changed);
}

TEST(LodEditorTools, BuiltEntriesRun) {
    Rig r(chainModel(4));
    r.editor.treeSelect(2);
    EXPECT_EQ(r.editor.runTool(tool::Verify), ToolResult::OpenVerify);
    EXPECT_EQ(r.editor.runTool(tool::BatchNodes), ToolResult::OpenNodeChanger);
    EXPECT_EQ(r.editor.runTool(tool::MoveModel), ToolResult::OpenMoveModel);
    r.editor.setSelectionMode(SelectionMode::Single, true); // empties the selection
    r.ui.calls.clear();
    EXPECT_EQ(r.editor.runTool(tool::BatchNodes), ToolResult::Refused);
    EXPECT_EQ(r.ui.messages().size(), 1u);
    r.editor.setSelectionMode(SelectionMode::Single, false);
    // Global normals asks first.
    r.ui.answer(Answer::No);
    EXPECT_EQ(r.editor.runTool(tool::GlobalNormals), ToolResult::Done);
    EXPECT_EQ(r.ui.ofKind(UiCall::Kind::Ask).back().title, "Global Normals Calc");
    // Wrapping the selection into a SubTree adds a node and is one undo step.
    r.editor.treeSelect(2);
    const int before = r.model.nodeCount();
    EXPECT_EQ(r.editor.runTool(tool::SelToSubtree), ToolResult::Done);
    // Wrapping the selection adds exactly one node, the SubTree, and leaves an undo step.
    EXPECT_EQ(r.model.nodeCount(), before + 1);
    EXPECT_TRUE(r.editor.history().canUndo());
}

// ---- Parent record ----

TEST(LodEditorParent, UpdateStoresBoxSwitchesDofsAndSlots) {
    struct Case {
        std::vector<Vec3> vectors;
        float scale;
    };
    // When every z is 0 the x and y bounds are stored as measured; otherwise they are scaled by
    // 0.6 (max x 6 becomes 3.6), while min z is stored unscaled in both cases.
    const Case cases[] = {
        {{{-4, -2, 0}, {6, 3, 0}, {1, 8, 0}}, 1.0f},  // all z = 0: x and y unscaled
        {{{-4, -2, -1}, {6, 3, 2}, {1, 8, 0}}, 0.6f}, // otherwise scaled by 0.6
    };
    for (const Case& c : cases) {
        TempDir dir;
        LodModel m = newLodModel(c.vectors);
        addChild(m, 0, makeSwitch(3, 2));
        addChild(m, 0, makeDof(5));
        addChild(m, 0, makeSlot(2, {1, 2, 3}));
        addChild(m, 0, makeSlot(40, {9, 9, 9})); // no position beyond slot 24
        finishModel(m);
        // Parent 1, which the header below makes exist by holding two parent records.
        Rig r(std::move(m), 1);
        // The header is saved to this path, checked for existence at the end.
        r.hdr.path = dir / "KoreaObj.hdr";
        r.hdr.parentCount = 2;
        EXPECT_EQ(r.editor.runTool(tool::UpdateParent), ToolResult::Done);
        const ParentRecord& p = r.hdr.parents[1];
        EXPECT_FLOAT_EQ(p.minX, -4 * c.scale);
        EXPECT_FLOAT_EQ(p.maxX, 6 * c.scale);
        EXPECT_FLOAT_EQ(p.minY, -2 * c.scale);
        EXPECT_FLOAT_EQ(p.maxY, 8 * c.scale);
        EXPECT_FLOAT_EQ(p.minZ, c.vectors[0].z);
        EXPECT_FLOAT_EQ(p.radius, 8);
        // The counts are the highest number plus one: switch 3 gives 4 and DOF 5 gives 6.
        EXPECT_EQ(p.nSwitch, 4);
        EXPECT_EQ(p.nDOF, 6);
        EXPECT_EQ(p.nSlot, 2);
        EXPECT_FLOAT_EQ(r.hdr.parentData[1].slots[2].z, 3);
        EXPECT_EQ(r.ui.lastMessage().text,
                  "Parent #1 updated.  Double check the values in the parent record.");
        EXPECT_TRUE(std::filesystem::exists(r.hdr.path));
    }
}

TEST(LodEditorParent, RefusalsSayWhyAndStoreNothing) {
    TempDir dir;
    struct Case {
        int parent;
        bool vectors;
        bool writable;
        std::string text;
    };
    // No parent, no vectors and an unwritable path whose directory "missing" does not exist; the
    // last case shows the header's own error, so only the absence of "updated" is checked for it.
    const Case cases[] = {
        {-1, true, true, "This model does not have a Parent."},
        {1, false, true, "Parent #1 was not changed: the model has no vectors to measure."},
        {1, true, false, ""}, // the header's own error
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Rig r(c.vectors ? boxModel({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}) : newLodModel(), c.parent);
        r.hdr.path = c.writable ? dir / "KoreaObj.hdr" : dir / "missing" / "KoreaObj.hdr";
        // The radius must be the same afterwards in every case, including the failed write.
        const float before = r.hdr.parents[1].radius;
        EXPECT_EQ(r.editor.runTool(tool::UpdateShadowRadius), ToolResult::Refused);
        EXPECT_EQ(r.hdr.parents[1].radius, before);
        ASSERT_EQ(r.ui.messages().size(), 1u);
        if (!c.text.empty()) {
            EXPECT_EQ(r.ui.lastMessage().text, c.text);
        }
        EXPECT_EQ(r.ui.lastMessage().text.find("updated"), std::string::npos);
    }
}

// ---- Vertex tools ----

TEST(LodEditorVertices, MoveAndUndoRestoreTheVectorAndKeepChanged) {
    Rig r(boxModel({{-5, -5, 0}, {5, -5, 0}, {0, 5, 0}}));
    r.editor.treeSelect(1);
    // Vertex tools on give edit mode 3, the top view.
    r.editor.toggleVertexTools();
    ASSERT_EQ(r.editor.editMode(), 3);
    // The queued number 1 lets vertexNumber mark vertex 1 of the owning table.
    r.ui.number(1);
    ASSERT_TRUE(r.editor.vertexNumber());
    // A Ctrl click moves the marked vertex to the click; the top view changes only x and y.
    r.editor.mousePress(MouseButton::Left, {false, true}, 200, 100);
    r.editor.mouseRelease(MouseButton::Left, 200, 100);
    const Vec3 moved = r.model.nodes[0].vectors[1];
    EXPECT_NE(moved, (Vec3{5, -5, 0}));
    EXPECT_EQ(moved.z, 0); // the top view sets x and y
    EXPECT_TRUE(r.model.changed);
    EXPECT_TRUE(r.editor.canUndoVertex());
    // Cleared so the check below shows that the undo itself marks the model changed.
    r.model.changed = false;
    r.editor.undoVertex();
    EXPECT_EQ(r.model.nodes[0].vectors[1], (Vec3{5, -5, 0}));
    EXPECT_TRUE(r.model.changed);
    EXPECT_FALSE(r.editor.canUndoVertex());
}

TEST(LodEditorVertices, VertexNumberOnlyInTheOwnersTable) {
    Rig r(boxModel({{-5, -5, 0}, {5, -5, 0}, {0, 5, 0}}));
    r.editor.treeSelect(1);
    r.editor.toggleVertexTools();
    // Numbers outside 0 to 2, the root's table, are refused without marking a vertex; the last
    // message names the number, the node and the valid range.
    for (int v : {3, -1, 1000000}) {
        r.ui.number(v);
        EXPECT_FALSE(r.editor.vertexNumber());
        EXPECT_FALSE(r.editor.hasMarkedVertex());
    }
    EXPECT_EQ(r.ui.lastMessage().text, "Vertex 1000000 is not in the vector table of node 0 (0 to 2).");
}

TEST(LodEditorVertices, AddedPolygonsBecomeASubTreeBlock) {
    Rig r(chainModel(1));
    // Add mode is edit mode 2.
    r.editor.toggleVertexTools();
    r.editor.toggleAdd();
    ASSERT_EQ(r.editor.editMode(), 2);
    auto ctrlClick = [&](int x, int y) {
        r.editor.mousePress(MouseButton::Left, {false, true}, x, y);
        r.editor.mouseRelease(MouseButton::Left, x, y);
    };
    ctrlClick(100, 100);
    ctrlClick(200, 100);
    ctrlClick(150, 200);
    // Shift click ends the three-point polygon and starts the next one.
    r.editor.mousePress(MouseButton::Left, {true, false}, 10, 10); // Shift click: next polygon
    r.editor.mouseRelease(MouseButton::Left, 10, 10);
    ctrlClick(120, 120);
    EXPECT_EQ(r.editor.clipboardText(), "2-4");
    // Yes answers the prompt shown when add mode is left.
    r.ui.answer(Answer::Yes);
    r.editor.toggleAdd();
    EXPECT_EQ(r.ui.lastMessage().text,
              "2 nodes place in Clipboard under a Subtree. Paste or Block Export them.");
    // A SubTree over the four clicked points plus the two nodes: the SubTree's nxPtr is 1, node 1
    // links to node 2 by chPtr 2, and node 2 ends the chain with -1.
    ASSERT_EQ(r.clipboard.count(), 3);
    EXPECT_TRUE(r.clipboard.holdsBlock);
    EXPECT_EQ(r.clipboard.nodes[0].kind(), NodeKind::SubTree);
    EXPECT_EQ(r.clipboard.nodes[0].vectors.size(), 4u);
    EXPECT_EQ(r.clipboard.nodes[0].nxPtr, 1);
    EXPECT_EQ(r.clipboard.nodes[1].prim.vertices, (std::vector<int32_t>{0, 1, 2}));
    EXPECT_EQ(r.clipboard.nodes[1].prim.color, 219);
    EXPECT_EQ(r.clipboard.nodes[1].chPtr, 2);
    EXPECT_EQ(r.clipboard.nodes[2].chPtr, -1);
    // Leaving add mode goes back to vertex tools, mode 3.
    EXPECT_EQ(r.editor.editMode(), 3);
}

TEST(LodEditorVertices, ShadowModelPastesSavesAndBeepsOnlyWhenSaved) {
    struct Case {
        bool draw;
        bool saveWorks;
        int saves;
        bool beep;
    };
    // Without drawing nothing is saved or beeped; with a triangle the model is saved once and the
    // beep comes only when the save reports success.
    for (Case c : {Case{false, true, 0, false}, Case{true, false, 1, false}, Case{true, true, 1, true}}) {
        Rig r(chainModel(1));
        r.saveWorks = c.saveWorks;
        const int before = r.model.nodeCount();
        // The first call enters the shadow edit mode; a second call inside it is refused.
        ASSERT_EQ(r.editor.runTool(tool::MakeShadowModel), ToolResult::Done);
        EXPECT_EQ(r.editor.runTool(tool::MakeShadowModel), ToolResult::Refused); // not inside an edit mode
        r.editor.toggleVertexTools();                                            // on: the top view
        if (c.draw)
            for (auto [x, y] : {std::pair{100, 100}, {200, 100}, {150, 200}}) {
                r.editor.mousePress(MouseButton::Left, {false, true}, x, y);
                r.editor.mouseRelease(MouseButton::Left, x, y);
            }
        r.ui.calls.clear();
        r.editor.toggleVertexTools(); // off: build, paste, save
        EXPECT_EQ(r.editor.editMode(), 0);
        EXPECT_EQ(r.saves, c.saves);
        EXPECT_EQ(r.ui.ofKind(UiCall::Kind::Beep).size(), c.beep ? 1u : 0u);
        EXPECT_EQ(r.model.nodeCount(), c.draw ? before + 1 : before); // one CP, its SubTree removed
        int shadows = 0;
        for (const NodeRecord& n : r.model.nodes)
            shadows += n.kind() == NodeKind::CP && n.prim.color == 1260 && n.prim.pType == 14;
        EXPECT_EQ(shadows, c.draw ? 1 : 0);
    }
}

// ---- Display range ----

TEST(LodEditorDisplay, RangeSetsTheDisplayFlags) {
    Rig r(chainModel(10));
    // Node numbers whose nodeOn flag is set.
    auto on = [&] {
        std::vector<int> out;
        for (int i = 0; i < r.model.nodeCount(); ++i)
            if (r.model.nodes[std::size_t(i)].nodeOn) out.push_back(i);
        return out;
    };
    r.editor.treeSelect(3);
    // A start at 3 with no end shows nodes 3 to 10.
    r.editor.toggleRangeStart();
    EXPECT_EQ(on(), range(3, 10));
    r.editor.treeSelect(6);
    // An end at 6 cuts the shown run to 3..6.
    r.editor.toggleRangeEnd();
    EXPECT_EQ(on(), range(3, 6));
    r.editor.treeSelect(1);
    r.editor.toggleRangeStart(); // off: 0
    EXPECT_EQ(on(), range(0, 6));
    r.editor.toggleRangeEnd(); // off: no upper limit, shown as 9999
    EXPECT_EQ(r.editor.rangeEnd(), 9999);
    EXPECT_EQ(on(), range(0, 10));
    r.editor.treeSelect(4);
    // nodeOn toggles the current node, node 4, off and back on.
    r.editor.toggleNodeOn();
    EXPECT_FALSE(r.editor.nodeOn());
    r.editor.toggleNodeOn();
    EXPECT_TRUE(r.editor.nodeOn());
}

TEST(LodEditorDisplay, EndOffHidesNothingBeyond9999) {
    // chainModel(10005) has 10006 nodes, so the last lies beyond 9999 and stays shown while node
    // 1, below the start at 2, is hidden.
    Rig r(chainModel(10005));
    r.editor.treeSelect(2);
    r.editor.toggleRangeStart();
    EXPECT_TRUE(r.model.nodes.back().nodeOn);
    EXPECT_FALSE(r.model.nodes[1].nodeOn);
}

// ---- "DOFs & Switches" ----

namespace {
// DOF 2 with a PT under it, and switch 4 with one PT in each of its two states.
LodModel dofSwitchModel() {
    LodModel m = newLodModel({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    int dof = addChild(m, 0, makeDof(2, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}));
    addChild(m, dof, makePrimitiveNode(NodeKind::PT, makePrimitive(1, {0, 1, 2}, 1)));
    int sw = addChild(m, 0, makeSwitch(4, 2));
    addToState(m, sw, 0, makePrimitiveNode(NodeKind::PT, makePrimitive(1, {0, 1, 2}, 2)));
    addToState(m, sw, 1, makePrimitiveNode(NodeKind::PT, makePrimitive(1, {0, 1, 2}, 3)));
    finishModel(m);
    return m;
}
} // namespace

TEST(LodEditorPalette, PresentNumbersOnlyAndNewOnesShowAfterAPaste) {
    Rig r(dofSwitchModel());
    r.numbering.dofMarks[2] = r.numbering.dofVisible[2] = true;
    r.numbering.switchMarks[4] = r.numbering.switchVisible[4] = true;
    // Of all kDofChecks and kSwitchChecks numbers, only the model's DOF 2 and switch 4 count as
    // present.
    for (int n = 0; n < kDofChecks; ++n)
        EXPECT_EQ(r.editor.dofPresent(n), n == 2) << n;
    for (int n = 0; n < kSwitchChecks; ++n)
        EXPECT_EQ(r.editor.switchPresent(n), n == 4) << n;
    r.editor.setDofVisible(2, false);
    EXPECT_FALSE(r.editor.options().dofVisible[2]);
    r.editor.setDofVisible(3, false); // not present: no effect
    EXPECT_TRUE(r.editor.options().dofVisible[3]);
    // A DOF of a number the model did not have, pasted in, is marked and drawn.
    r.numbering.dofMarks[7] = false;
    r.editor.options().dofVisible[7] = false;
    r.clipboard.nodes = {makeDof(7)};
    r.editor.treeSelect(1);
    r.editor.paste();
    EXPECT_TRUE(r.editor.dofPresent(7));
    EXPECT_TRUE(r.editor.options().dofVisible[7]);
}

TEST(LodEditorPalette, AnimationStepsBetweenMaxAndMin) {
    Rig r(dofSwitchModel());
    r.numbering.dofMarks[2] = r.numbering.switchMarks[4] = true;
    // Limits arrive as text in degrees and are compared below in radians.
    r.editor.setAnimate(true, "10.0", "-5.0");
    r.editor.chooseTestDof(2);
    EXPECT_EQ(r.editor.options().testDof, 2);
    const float max = 10.0f * 3.14159265f / 180.0f, min = -5.0f * 3.14159265f / 180.0f;
    float highest = 0, lowest = 0;
    int turns = 0, direction = 1;
    // 40 ticks: each moves the angle by kAnimationStep, and a change of direction counts as a
    // turn.
    for (int tick = 0; tick < 40; ++tick) {
        const float before = r.editor.options().testAngle;
        ASSERT_TRUE(r.editor.animateTick());
        const float after = r.editor.options().testAngle;
        EXPECT_NEAR(std::fabs(after - before), kAnimationStep, 1e-5);
        if ((after > before ? 1 : -1) != direction) ++turns, direction = -direction;
        highest = std::max(highest, after), lowest = std::min(lowest, after);
    }
    // The angle reaches each limit and passes it by less than one step before turning.
    EXPECT_GE(turns, 3);
    EXPECT_LT(highest, max + kAnimationStep);
    EXPECT_GE(highest, max);
    EXPECT_GT(lowest, min - kAnimationStep);
    EXPECT_LE(lowest, min);
    // Switch stepping: each tick the next branch.
    r.editor.chooseTestSwitch(4);
    r.editor.animateTick();
    r.editor.animateTick();
    EXPECT_EQ(r.editor.options().testBranch, 2);
    // Turning animation off clears the test DOF and switch, and ticks then report nothing to do.
    r.editor.setAnimate(false);
    EXPECT_EQ(r.editor.options().testDof, kNoTest);
    EXPECT_EQ(r.editor.options().testSwitch, kNoTest);
    EXPECT_FALSE(r.editor.animateTick());
}

TEST(LodEditorPalette, UnusableLimitsTakeTheDefaults) {
    Rig r(chainModel(1));
    struct Case {
        const char *max, *min;
        float expectMax, expectMin;
    };
    // Equal limits, a max below the min, non-numbers and empty text all fall back to 30 and -30.
    for (Case c : {Case{"20", "-10", 20, -10}, Case{"5", "5", 30, -30}, Case{"-10", "10", 30, -30},
                   Case{"abc", "-10", 30, -30}, Case{"", "", 30, -30}}) {
        r.editor.setAnimate(true, c.max, c.min);
        EXPECT_EQ(r.editor.animation().maxDegrees, c.expectMax) << c.max << " " << c.min;
        EXPECT_EQ(r.editor.animation().minDegrees, c.expectMin);
    }
}

// ---- Node dialogs ----

TEST(LodEditorDialogs, ResultsOfANodeDialog) {
    struct Case {
        int result;
        NodeKind dialog;
        DialogFollowUp expected;
        std::optional<NodeKind> next;
    };
    // From the cases: 0 and 20 do nothing, 1 and 5 regenerate at once, 10 defers the regeneration,
    // and 21 and 22 defer it and queue the dialog of the node's new kind.
    const Case cases[] = {
        {0, NodeKind::PT, DialogFollowUp::None, {}},
        {1, NodeKind::PT, DialogFollowUp::Regenerated, {}},
        {10, NodeKind::PT, DialogFollowUp::RegeneratePending, {}},
        {20, NodeKind::PT, DialogFollowUp::None, {}},
        {21, NodeKind::PT, DialogFollowUp::OpenOtherDialog, NodeKind::LP},
        {22, NodeKind::LP, DialogFollowUp::OpenOtherDialog, NodeKind::CP},
        {5, NodeKind::PT, DialogFollowUp::Regenerated, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        Rig r(chainModel(3));
        // Activating node 2 opens its dialog, which holds a working copy.
        ASSERT_TRUE(r.editor.treeActivate(2));
        ASSERT_TRUE(r.workingCopy.held());
        const int fills = r.tree.fills;
        if (c.result == 21 || c.result == 22) {
            // For 21 and 22 the node's kind is changed first, so the queued dialog matches the
            // node.
            ASSERT_TRUE(changePolygonNodeType(r.model, r.workingCopy, *c.next));
        }
        EXPECT_EQ(r.editor.dialogResult(c.result, c.dialog), c.expected);
        EXPECT_EQ(r.editor.pendingDialog(), c.next);
        const bool pending =
            c.expected == DialogFollowUp::RegeneratePending || c.expected == DialogFollowUp::OpenOtherDialog;
        EXPECT_EQ(r.editor.regeneratePending(), pending);
        if (c.expected == DialogFollowUp::Regenerated) {
            EXPECT_GT(r.tree.fills, fills);
        }
        if (pending) {
            // The tick carries out the deferred regeneration and clears the flag.
            r.editor.regenerateTick();
            EXPECT_FALSE(r.editor.regeneratePending());
        }
        if (c.next) {
            EXPECT_EQ(r.model.nodes[2].kind(), *c.next);
            // The window takes the queued dialog kind; the working copy is held again for it.
            EXPECT_EQ(r.editor.takePendingDialog(), c.next);
            EXPECT_TRUE(r.workingCopy.held()); // the new dialog's working copy
        }
    }
}

TEST(LodEditorDialogs, SingleModeClicksToggleInsteadOfOpening) {
    Rig r(chainModel(3));
    r.editor.setSelectionMode(SelectionMode::Single, true);
    // In Single mode activating a node toggles its selection and opens no dialog.
    EXPECT_FALSE(r.editor.treeActivate(2));
    EXPECT_EQ(r.selection(), std::vector<int>{2});
    EXPECT_FALSE(r.workingCopy.held());
}

// ---- Mouse and timers ----

TEST(LodEditorMouse, HeldZonesRepeatOnEveryTick) {
    Rig r(chainModel(1));
    const ViewState& v = r.editor.area().view;
    // Zone 2 (top middle) spins up; each tick repeats it while the button is held.
    auto turned = [](float from, float to) { return std::fmod(to - from + 720.0f, 360.0f); };
    // The press in zone 2 spins once at once; each repeat tick spins by the same step while held.
    r.editor.mousePress(MouseButton::Left, {}, kSide / 2, 10);
    const float first = v.Xs;
    const float step = turned(0, first);
    EXPECT_NE(step, 0.0f);
    for (int tick = 0; tick < 3; ++tick) {
        const float before = v.Xs;
        EXPECT_TRUE(r.editor.repeatTick());
        EXPECT_FLOAT_EQ(turned(before, v.Xs), step);
    }
    r.editor.mouseRelease(MouseButton::Left, kSide / 2, 10);
    // After release the repeat tick has nothing to do.
    EXPECT_FALSE(r.editor.repeatTick());
    // Right button: pan while held, zone 5 zooms out.
    ViewState out = v;
    // The expected zoom is one zoomOut step from the view before the press.
    zoomOut(out);
    // A right press in the centre zone 5 zooms out once and starts panning.
    r.editor.mousePress(MouseButton::Right, {}, kSide / 2, kSide / 2);
    EXPECT_TRUE(r.editor.panMode());
    EXPECT_EQ(v.zoomLevel, out.zoomLevel);
    r.editor.mouseMove(kSide - 5, kSide / 2); // zone 6: pans right
    const float pan = v.panX;
    r.editor.repeatTick();
    EXPECT_NE(v.panX, pan);
    r.editor.mouseRelease(MouseButton::Right, kSide - 5, kSide / 2);
    EXPECT_FALSE(r.editor.panMode());
}

TEST(LodEditorMouse, EditModeZonesChoosePresetViews) {
    Rig r(chainModel(1));
    r.editor.toggleVertexTools();
    // The area splits into three by three zones of kSide / 3 pixels; each click lands 5 pixels
    // right of a zone's centre.
    const int third = kSide / 3;
    struct Case {
        int column, row;
        PresetView view;
    };
    // The centre zone is not tested; the left column gives Back in its top and bottom rows and the
    // right column gives Front.
    const Case cases[] = {{0, 0, PresetView::Back},   {1, 0, PresetView::Top},   {2, 0, PresetView::Front},
                          {0, 1, PresetView::Left},   {2, 1, PresetView::Right}, {0, 2, PresetView::Back},
                          {1, 2, PresetView::Bottom}, {2, 2, PresetView::Front}};
    for (const Case& c : cases) {
        r.editor.preset(PresetView::Top);
        // For the Top case the view starts at Bottom, so a change to Top is visible.
        if (c.view == PresetView::Top) r.editor.preset(PresetView::Bottom);
        r.editor.mousePress(MouseButton::Left, {}, c.column * third + third / 2 + 5,
                            c.row * third + third / 2);
        r.editor.mouseRelease(MouseButton::Left, c.column * third + third / 2 + 5, c.row * third + third / 2);
        EXPECT_EQ(r.editor.area().view.lastViewButton, c.view) << c.column << "," << c.row;
    }
}

TEST(LodEditorMouse, MeasuringAndRotationAngles) {
    Rig r(chainModel(1));
    const ViewState& v = r.editor.area().view;
    // A Shift drag with the left button measures and draws a line rubber band.
    r.editor.mousePress(MouseButton::Left, {true, false}, 100, 100);
    r.editor.mouseMove(130, 140);
    EXPECT_EQ(r.editor.rubber(), Rubber::Line);
    r.editor.mouseRelease(MouseButton::Left, 130, 140);
    // The expected deltas come from ScreenToModel in the same view, so the check holds at any
    // zoom.
    const float du =
        ScreenToModel(v, 130, ScreenAxis::Horizontal) - ScreenToModel(v, 100, ScreenAxis::Horizontal);
    const float dv =
        ScreenToModel(v, 140, ScreenAxis::Vertical) - ScreenToModel(v, 100, ScreenAxis::Vertical);
    EXPECT_FLOAT_EQ(r.editor.measured().x, du); // top view: u is x, v is y
    EXPECT_FLOAT_EQ(r.editor.measured().y, dv);
    char len[32];
    // The length read-out is the distance formatted with %5.2f.
    std::snprintf(len, sizeof len, "%5.2f", std::sqrt(double(du) * du + double(dv) * dv));
    EXPECT_EQ(r.editor.readouts().len, len);
    // A quarter turn counter-clockwise around the press point, in the top view: about z.
    r.editor.mousePress(MouseButton::Right, {true, false}, 150, 150);
    r.editor.mouseMove(200, 150);
    r.editor.mouseRelease(MouseButton::Right, 150, 100);
    EXPECT_FLOAT_EQ(r.editor.rotationAngles().z, 90.0f);
    EXPECT_EQ(r.editor.readouts().len, "90.00");
    // In the left view the angle turns about -y and stays in 0..360.
    r.editor.preset(PresetView::Left);
    r.editor.mousePress(MouseButton::Right, {true, false}, 150, 150);
    r.editor.mouseMove(200, 150);
    r.editor.mouseRelease(MouseButton::Right, 150, 100);
    // The same gesture in the left view is -90 about y, reported as 270 to stay within 0..360.
    EXPECT_FLOAT_EQ(r.editor.rotationAngles().y, 270.0f);
}

TEST(LodEditorTimers, FillIsDeferredAndTheWindowTimerIdlesOut) {
    Rig r(chainModel(2));
    r.tree.fills = 0;
    // Opening again schedules a fill without running it.
    r.editor.open({0, 0, kSide, kSide});
    EXPECT_TRUE(r.editor.fillPending());
    EXPECT_EQ(r.tree.fills, 0);
    r.editor.fillTick();
    EXPECT_EQ(r.tree.fills, 1);
    // One label per node: the root and its two children.
    EXPECT_EQ(r.tree.labels.size(), 3u);
    EXPECT_TRUE(r.editor.windowTick()); // the pending redraw
    // After the redraw, kIdleTicks ticks in a row have nothing to do; an arrow key wakes the timer
    // and resets the idle count.
    for (int i = 0; i < kIdleTicks; ++i)
        EXPECT_FALSE(r.editor.windowTick());
    EXPECT_EQ(r.editor.idleTicks(), kIdleTicks);
    r.editor.arrow(Arrow::Up);
    EXPECT_TRUE(r.editor.windowTick());
    EXPECT_EQ(r.editor.idleTicks(), 0);
}

TEST(LodEditorView, ArrowsInEachEditMode) {
    Rig r(chainModel(1));
    ViewState& v = r.editor.area().view;
    // In mode 0 arrows spin the view.
    EXPECT_TRUE(r.editor.arrow(Arrow::Right)); // spin
    EXPECT_NE(v.Ys + v.Zs + v.Xs, 0.0f);
    // reset restores the neutral zoom and the Top view.
    r.editor.reset();
    EXPECT_EQ(v.zoomLevel, kNeutralZoomLevel);
    EXPECT_EQ(v.lastViewButton, PresetView::Top);
    // In mode 3 arrows pan and leave the spin at 0.
    r.editor.toggleVertexTools(); // mode 3: arrows pan
    r.editor.arrow(Arrow::Right);
    EXPECT_NE(v.panX, 0.0f);
    EXPECT_EQ(v.Xs, 0.0f);
    r.editor.toggleVertexTools();
    // The shadow tool enters mode 1, where arrows are ignored.
    r.editor.runTool(tool::MakeShadowModel); // mode 1: arrows do nothing
    EXPECT_FALSE(r.editor.arrow(Arrow::Right));
    r.editor.setFast(true);
    EXPECT_EQ(r.editor.speed(), 10.0f);
}

// ---- Undo ----

TEST(LodEditorUndo, TreeEditsUndoAndRedo) {
    Rig r(chainModel(4));
    // picture turns the model into a string, so whole states compare as strings.
    const std::string start = picture(r.model);
    r.editor.treeSelect(2);
    r.editor.copy();
    EXPECT_FALSE(r.editor.history().canUndo()); // copying changes no node
    r.editor.treeSelect(4);
    ASSERT_EQ(r.editor.paste(), kEditDone);
    const std::string pasted = picture(r.model);
    ASSERT_NE(pasted, start);
    r.editor.treeSelect(1);
    // Deletes node 1 after the paste, the second undo step.
    ASSERT_EQ(r.editor.del(), kEditDone);
    const std::string deleted = picture(r.model);
    // Cleared so the check below shows the undo setting it.
    r.model.changed = false;
    ASSERT_TRUE(r.editor.undo());
    EXPECT_EQ(picture(r.model), pasted);
    EXPECT_TRUE(r.model.changed);
    ASSERT_TRUE(r.editor.undo());
    EXPECT_EQ(picture(r.model), start);
    EXPECT_FALSE(r.editor.undo());
    ASSERT_TRUE(r.editor.redo());
    ASSERT_TRUE(r.editor.redo());
    EXPECT_EQ(picture(r.model), deleted);
    EXPECT_FALSE(r.editor.redo());
    // After redoing both steps the model must still be consistent in all its nodes.
    expectSound(r.model, r.model.nodeCount());
    // A new change drops what could be redone; another model clears the history.
    r.editor.undo();
    r.editor.treeSelect(2);
    r.editor.del();
    EXPECT_FALSE(r.editor.history().canRedo());
    r.editor.modelReplaced();
    EXPECT_FALSE(r.editor.history().canUndo());
}

TEST(LodEditorUndo, AHundredStepsWithinTheBudgetOnTenThousandNodes) {
    // 9999 chain nodes plus the root.
    LodModel m = chainModel(9999);
    ASSERT_EQ(m.nodeCount(), 10000);
    EditHistory h;
    // The model at reset is the base state; its byte count is the measure for the per-step cost.
    h.reset(m);
    const std::size_t base = h.bytes();
    // One node changed per step.
    for (int step = 0; step < 150; ++step) {
        m.nodes[std::size_t(1 + step)].prim.color = 1000 + step;
        ASSERT_TRUE(h.commit(m));
    }
    EXPECT_EQ(h.undoSteps(), kHistorySteps);
    // Each kept step must cost under a twentieth of the whole state, so one-node steps cannot be
    // stored as full copies.
    const std::size_t perStep = (h.bytes() - base) / kHistorySteps;
    EXPECT_LT(perStep, base / 20);
    // Undo all the way and back.
    for (std::size_t i = 0; i < kHistorySteps; ++i)
        ASSERT_TRUE(h.undo(m));
    // Undoing all kept steps stops at the oldest one kept: step 49 wrote node 50 and stays
    // applied, while node 51, written by step 50, returns to colour 1.
    EXPECT_EQ(m.nodes[50].prim.color, 1000 + 49); // the steps before the oldest kept stay applied
    EXPECT_EQ(m.nodes[51].prim.color, 1);
    for (std::size_t i = 0; i < kHistorySteps; ++i)
        ASSERT_TRUE(h.redo(m));
    // Redoing to the end restores the last step, which wrote 1000 + 149 into node 150.
    EXPECT_EQ(m.nodes[150].prim.color, 1149);
    // Steps that renumber every node (a node inserted at the front) copy the model; the budget bounds them.
    EditHistory bounded(kHistorySteps, 40 * base);
    bounded.reset(m);
    for (int step = 0; step < 45; ++step) {
        m.nodes.insert(m.nodes.begin() + 1, m.nodes[1]);
        m.nodes.pop_back();
        for (std::size_t i = 1; i < m.nodes.size(); ++i)
            m.nodes[i].label = std::to_string(step) + "." + std::to_string(i);
        ASSERT_TRUE(bounded.commit(m));
    }
    EXPECT_LE(bounded.bytes(), 40 * base);
    // Within 40 times the base state at least 30 of the 45 whole-model steps are still kept.
    EXPECT_GE(bounded.undoSteps(), 30u);
    // Prints the measured sizes in KiB and the history budget in MiB alongside the test output.
    std::cout << "[ figures  ] 10 000-node chain: state " << base / 1024 << " KiB, a one-node step "
              << perStep / 1024 << " KiB, a renumbering step about " << base / 1024 << " KiB; budget "
              << (kHistoryBudget >> 20) << " MiB\n";
}
