/*
 * Drives the LOD editing window end to end over the sample database. Each test builds a
 * SampleEditor, which opens the main window, loads a LOD and opens the editor. It then clicks
 * buttons by name, sends mouse and key events straight to the drawing area, and calls the window's
 * timer ticks by hand to step its deferred work. Results are read from the editor core, the
 * workspace document and freshly rendered pictures, which are compared as whole images, so a
 * change shows only as inequality. Answers to questions are queued on f.ui and dialog results come
 * from answerDialog, so each must be set before the action that needs it.
 */
#include "EditorFixture.h"

#include "lodediting/ui/AreaSearchDlg.h"
#include "lodediting/ui/DOFnSwitchesDlg.h"
#include "lodediting/ui/FindItemDlg.h"
#include "lodediting/ui/LodDrawingArea.h"
#include "lodediting/ui/NodeTreeView.h"
#include "lodediting/ui/NodesmithDialog.h"
#include "lodediting/ui/VerifyModelDlg.h"
#include "partsfactory/ui/PartsFactoryDlg.h"
#include "session/Workspace.h"
#include "shell/SampleDatabase.h"

#include <QCheckBox>
#include <QInputDevice>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QProgressBar>
#include <QTimer>

#include <gtest/gtest.h>

#include <set>

using namespace ns;
using namespace ns::test;

namespace {

// The main window over the sample database with LOD n loaded and the editing window opened from
// "Edit LOD...", its tree filled.
struct SampleEditor : SampleWindow {
    // The editor is opened in the constructor, and w() dereferences lodEditor() unchecked, so the
    // accessors below are only usable while the editing view is current; after GoTo leaves it they
    // must not be called.
    explicit SampleEditor(int lod = 0, bool hiRes = false) : SampleWindow(hiRes) { editLod(lod); }
    NodesmithDialog& w() { return *window->lodEditor(); }
    LodEditor& core() { return w().editor(); }
    // Renders on each call, so a picture taken before an action and one taken after show whether
    // the drawing changed.
    QImage picture() { return w().drawingArea()->render(); }
    // QAbstractButton::click emits the same signals as a user click, synchronously, so the
    // window's handler has run when this returns.
    void click(const char* name) { w().button(name)->click(); }
};

// Devices of the test's own, never destroyed: Qt's default ones are made on first use and torn down
// at exit after the offscreen platform, which crashes.
const QPointingDevice* testMouse() {
    // The pointer is a function-local static, so the device is made once, shared by every event,
    // and never freed. The last two arguments give one touch point and three buttons.
    static const QPointingDevice* device =
        new QPointingDevice("test mouse", 9001, QInputDevice::DeviceType::Mouse,
                            QPointingDevice::PointerType::Generic, QInputDevice::Capability::Position, 1, 3);
    return device;
}

const QInputDevice* testKeyboard() {
    // Made once and never freed, for the same reason as the mouse.
    static const QInputDevice* device =
        new QInputDevice("test keyboard", 9002, QInputDevice::DeviceType::Keyboard);
    return device;
}

// Local and window positions are both p; the global one is mapped from it. A release reports no
// buttons held, as Qt does once the button is up, while a press or move reports b as held.
void mouse(QWidget* w, QEvent::Type type, QPoint p, Qt::MouseButton b, Qt::KeyboardModifiers m) {
    QMouseEvent e(type, QPointF(p), QPointF(p), QPointF(w->mapToGlobal(p)), b,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(b), m, testMouse());
    // sendEvent delivers at once, outside the event queue, so the handler's effects are visible as
    // soon as this returns.
    QCoreApplication::sendEvent(w, &e);
}

void key(QWidget* w, int k) {
    // Only a press is sent, with no release. It carries no native codes and no text, is not an
    // auto-repeat, and has a count of one.
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, 0, 0, 0, QString(), false, 1, testKeyboard());
    QCoreApplication::sendEvent(w, &press);
}

// Counts every item at every depth, so comparing the count with nodeCount() checks that the tree
// holds one item per node.
int treeItems(QTreeWidget* tree) {
    int n = 0;
    // A std::function is used because a lambda cannot name itself; the reference capture lets it
    // call itself and add to n.
    std::function<void(QTreeWidgetItem*)> count = [&](QTreeWidgetItem* item) {
        ++n;
        for (int i = 0; i < item->childCount(); ++i)
            count(item->child(i));
    };
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        count(tree->topLevelItem(i));
    return n;
}

} // namespace

TEST(LodEditWindow, OpensFromEditLodWithItsStateAndTree) {
    SampleEditor f;
    // Opening through "Edit LOD..." switches the main window's state to the LOD edit view and
    // names the loaded file in the title.
    EXPECT_EQ(f.window->state().currentView, ViewLodEdit);
    EXPECT_TRUE(f.window->windowTitle().startsWith("LOD Display and Edit - "));
    EXPECT_TRUE(f.window->windowTitle().endsWith("Koreaobj.lod"));
    // The Edit menu and "Find Node..." pass to the window.
    for (int id : {cmd::CutNode, cmd::CopyNode, cmd::PasteNode, cmd::DeleteNode, cmd::ReplaceNode,
                   cmd::BreakBranch, cmd::FindNode})
        EXPECT_TRUE(f.window->action(id)->isEnabled()) << id;
    // After construction the tree is already full, one item per node.
    EXPECT_EQ(treeItems(f.w().tree()), f.ws.doc.model.nodeCount());
    EXPECT_TRUE(f.w().tree()->pictures());
    EXPECT_TRUE(f.w().button("Markers")->isChecked());
    EXPECT_EQ(f.w().presetMarker(PresetView::Top)->text(), "X");
    EXPECT_EQ(f.w().presetMarker(PresetView::Front)->text(), "");
    // The node readout starts at the root, node 0, and the root's tree item is bold as the current
    // node.
    EXPECT_EQ(f.w().readout("Node:")->text(), "0");
    EXPECT_EQ(f.w().readout("End")->text(), "9999");
    EXPECT_EQ(f.w().readout("Parent #")->text(), QString::number(f.ws.doc.currentParent));
    EXPECT_EQ(f.w().indicator(SelectionMode::Block)->value(), 0);
    EXPECT_TRUE(f.w().tree()->itemOf(0)->font(0).bold());
    // Setting up again shows the text in place of the tree until the fill tick.
    f.w().open();
    EXPECT_EQ(f.w().rebuildingText()->text(), "Rebuilding Node Tree............");
    // The fill timer is not left to fire; fillTick is called directly so the result does not
    // depend on timing, and after it the timer is stopped and the tree is full again.
    EXPECT_TRUE(f.w().timer(kFillMs)->isActive());
    f.w().fillTick();
    EXPECT_FALSE(f.w().timer(kFillMs)->isActive());
    EXPECT_EQ(treeItems(f.w().tree()), f.ws.doc.model.nodeCount());
}

TEST(LodEditWindow, GoWhereOpensTheEditorAndGoToAsksToSave) {
    SampleEditor f;
    f.click("GoTo...");
    // Unchanged: no question; "Go Where?" chooses "CT Records".
    f.answerDialog = [](QDialog&) { return int(ViewParentSelection); };
    f.click("GoTo...");
    EXPECT_EQ(f.window->state().currentView, ViewParentSelection);
    // Leaving the view destroys the editor, so from here on only main-window commands can be used.
    EXPECT_EQ(f.window->lodEditor(), nullptr);
    // Back through "Go Where?" to the LOD data and the model editor.
    f.answerDialog = [](QDialog&) { return int(ViewLodData); };
    // GoTo is issued through command() because the editor, and with it the "GoTo..." button, no
    // longer exists in this view.
    f.window->command(cmd::GoTo);
    f.answerDialog = [](QDialog&) { return int(ViewLodEdit); };
    f.window->command(cmd::GoTo);
    ASSERT_NE(f.window->lodEditor(), nullptr);
    EXPECT_EQ(f.window->state().currentView, ViewLodEdit);
    // The reopened editor fills its tree on the tick, and the node clicks below need the tree's
    // items.
    f.w().fillTick();
    // A change, then leaving: "Save LOD?"; Cancel stays.
    f.w().tree()->clickNode(1);
    f.w().editCommand(EditCommand::Copy);
    f.w().tree()->clickNode(2);
    f.window->action(cmd::PasteNode)->trigger();
    ASSERT_TRUE(f.ws.doc.model.changed);
    // The Cancel is queued before the click that asks; the window stays in the edit view.
    f.ui.answer(Answer::Cancel);
    f.click("GoTo...");
    EXPECT_EQ(f.ui.ofKind(UiCall::Kind::Ask).back().title, "Save LOD?");
    EXPECT_EQ(f.window->state().currentView, ViewLodEdit);
    // No discards the change, so the second GoTo leaves without saving.
    f.ui.answer(Answer::No);
    f.answerDialog = [](QDialog&) { return int(ViewParentSelection); };
    f.click("GoTo...");
    EXPECT_EQ(f.window->state().currentView, ViewParentSelection);
    // Fails if any queued answer was left unused, so this proves both clicks asked "Save LOD?".
    f.ui.expectAllUsed();
}

TEST(LodEditWindow, ViewButtonsAndKeysChangeTheDrawing) {
    SampleEditor f;
    const QImage start = f.picture();
    // Each case pairs a button with the key that must have exactly the same effect on the view.
    struct Case {
        const char* button;
        int key;
    };
    for (Case c : {Case{"^", Qt::Key_Up}, Case{"L", Qt::Key_PageUp}, Case{"Zoom +", Qt::Key_Plus},
                   Case{"Front", Qt::Key_F}, Case{"Right", Qt::Key_R}}) {
        SCOPED_TRACE(c.button);
        // Reset before each step makes the button and the key both start from the start picture;
        // the equality also checks that Reset restores it.
        f.click("Reset");
        EXPECT_EQ(f.picture(), start);
        f.click(c.button);
        const QImage byButton = f.picture();
        EXPECT_NE(byButton, start);
        f.click("Reset");
        key(f.w().drawingArea(), c.key);
        // The key's picture must equal the button's, not merely differ from the start.
        EXPECT_EQ(f.picture(), byButton);
    }
    f.click("Reset");
    // With Pan on, ">" changes the picture, and Center alone brings back the start picture.
    f.click("Pan");
    f.click(">");
    EXPECT_NE(f.picture(), start);
    f.click("Center");
    EXPECT_EQ(f.picture(), start);
    f.click("Front");
    // The "X" marker moves from the Top preset to the Front preset.
    EXPECT_EQ(f.w().presetMarker(PresetView::Front)->text(), "X");
    EXPECT_EQ(f.w().presetMarker(PresetView::Top)->text(), "");
    // The Xs readout matches the first entry ShowSpin gives for the current view; both are trimmed
    // so that only padding may differ.
    EXPECT_EQ(f.w().readout("Xs")->text().trimmed(),
              QString::fromStdString(ShowSpin(f.core().area().view)[0]).trimmed());
    EXPECT_NE(f.w().button("^")->toolTip().indexOf("Up arrow"), -1);
}

TEST(LodEditWindow, TreeAndDrawingSelectEachOther) {
    SampleEditor f(3);
    // With "Isolate" only the selection is drawn: some other node's picture differs from node 1's.
    f.click("Isolate");
    f.w().tree()->clickNode(1);
    const QImage first = f.picture();
    bool differs = false;
    // Starts at node 2 and stops at the first node whose isolated picture differs from node 1's;
    // the check passes if any node does.
    for (int n = 2; n < f.ws.doc.model.nodeCount() && !differs; ++n) {
        f.w().tree()->clickNode(n);
        differs = f.picture() != first;
    }
    EXPECT_TRUE(differs);
    // A second click turns Isolate off again.
    f.click("Isolate");
    f.w().tree()->clickNode(2);
    // A tree click sets the core's current node and the drawing options' selected node, updates
    // the readout, and moves the bold font to that item alone.
    EXPECT_EQ(f.core().current(), 2);
    EXPECT_EQ(f.core().options().selectedNode, 2);
    EXPECT_EQ(f.w().readout("Node:")->text(), "2");
    EXPECT_TRUE(f.w().tree()->itemOf(2)->font(0).bold());
    EXPECT_FALSE(f.w().tree()->itemOf(0)->font(0).bold());

    // Ctrl + left drag over the whole area: the area search list.
    QWidget* area = f.w().drawingArea();
    // The drag runs from near the top left to near the bottom right, a few pixels inside so every
    // point lies within the widget and the rectangle covers the whole drawing.
    mouse(area, QEvent::MouseButtonPress, {2, 2}, Qt::LeftButton, Qt::ControlModifier);
    mouse(area, QEvent::MouseMove, {area->width() - 3, area->height() - 3}, Qt::LeftButton,
          Qt::ControlModifier);
    mouse(area, QEvent::MouseButtonRelease, {area->width() - 3, area->height() - 3}, Qt::LeftButton,
          Qt::ControlModifier);
    AreaSearchDlg* list = f.w().areaSearch();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->windowTitle(), "Area Search");
    ASSERT_GT(list->list()->count(), 0);
    // Row i of the list shows the label of node hits()[i]; the last row is used and its text is
    // checked against that node's label.
    const int last = list->list()->count() - 1;
    const int node = list->hits()[std::size_t(last)];
    EXPECT_EQ(list->list()->item(last)->text().toStdString(), f.ws.doc.model.nodes[std::size_t(node)].label);
    // Choosing a row makes its node both the current node and the only selected node, and makes
    // its tree item bold.
    list->list()->setCurrentRow(last);
    EXPECT_EQ(f.core().current(), node);
    EXPECT_EQ(f.core().selection().selection, std::vector<int>{node});
    EXPECT_TRUE(f.w().tree()->itemOf(node)->font(0).bold());
    // A new Ctrl press closes the list.
    mouse(area, QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton, Qt::ControlModifier);
    mouse(area, QEvent::MouseButtonRelease, {5, 5}, Qt::LeftButton, Qt::ControlModifier);
    // Lets any queued close or deletion run before the list is checked.
    QCoreApplication::processEvents();
    // Passes if the old list is gone, hidden, or replaced by a new one.
    EXPECT_TRUE(!f.w().areaSearch() || !f.w().areaSearch()->isVisible() || f.w().areaSearch() != list);
}

TEST(LodEditWindow, HeldPressRepeatsOnTicksAndRightButtonPans) {
    SampleEditor f;
    QWidget* area = f.w().drawingArea();
    // A reference, so the reads below see the live view values after each event.
    const ViewState& v = f.core().area().view;
    mouse(area, QEvent::MouseButtonPress, {area->width() / 2, 5}, Qt::LeftButton, Qt::NoModifier);
    EXPECT_TRUE(f.w().timer(kRepeatMs)->isActive());
    // Xs is read after the press, so the change below comes from the repeat tick alone.
    const float once = v.Xs;
    f.w().repeatTick();
    EXPECT_NE(v.Xs, once);
    mouse(area, QEvent::MouseButtonRelease, {area->width() / 2, 5}, Qt::LeftButton, Qt::NoModifier);
    // Releasing the button stops the repeat timer.
    EXPECT_FALSE(f.w().timer(kRepeatMs)->isActive());
    // A right press near the right edge enters pan mode at once: the cursor changes and panX is
    // already non-zero before any move.
    mouse(area, QEvent::MouseButtonPress, {area->width() - 4, area->height() / 2}, Qt::RightButton,
          Qt::NoModifier);
    EXPECT_TRUE(f.core().panMode());
    EXPECT_EQ(area->cursor().shape(), Qt::SizeAllCursor);
    EXPECT_NE(v.panX, 0.0f);
    mouse(area, QEvent::MouseButtonRelease, {area->width() - 4, area->height() / 2}, Qt::RightButton,
          Qt::NoModifier);
    // Releasing leaves pan mode and brings back the cross cursor.
    EXPECT_FALSE(f.core().panMode());
    EXPECT_EQ(area->cursor().shape(), Qt::CrossCursor);
}

TEST(LodEditWindow, EditButtonsAndMenuChangeTreeAndDrawing) {
    SampleEditor f(3);
    f.click("Fill");
    const int count = f.ws.doc.model.nodeCount();
    const QImage start = f.picture();
    // Nothing has been edited yet, so there is nothing to undo.
    EXPECT_FALSE(f.w().button("Undo Edit")->isEnabled());
    // Copy a polygon node and paste it behind another one.
    int polygon = -1;
    // Finds the first primitive node; ASSERT_GT 0 checks both that one exists and that it is not
    // the root.
    for (int i = 0; i < count && polygon < 0; ++i)
        if (isPrimitiveNode(f.ws.doc.model.nodes[std::size_t(i)].kind())) polygon = i;
    ASSERT_GT(polygon, 0);
    f.w().tree()->clickNode(polygon);
    f.click("Cpy");
    // The clipboard box shows how many nodes were copied: one.
    EXPECT_EQ(f.w().clipboardBox()->text(), "1");
    f.click("Pst");
    // Paste adds exactly one node to both the model and the tree.
    EXPECT_EQ(f.ws.doc.model.nodeCount(), count + 1);
    EXPECT_EQ(treeItems(f.w().tree()), count + 1);
    EXPECT_TRUE(f.w().button("Undo Edit")->isEnabled());
    // Delete through the Edit menu.
    f.w().tree()->clickNode(polygon);
    // Deleting the node at the same index brings the count back to where it started.
    f.window->action(cmd::DeleteNode)->trigger();
    EXPECT_EQ(f.ws.doc.model.nodeCount(), count);
    // Cut through the menu: some polygon's cut shows in the drawing; undo brings the picture back.
    const QImage beforeCut = f.picture();
    bool shown = false;
    // Tries each primitive in turn until one whose cut changes the picture. A cut that shows
    // nothing is undone, so every iteration starts from the same count and the same undo stack.
    for (int p = 1; p < count && !shown; ++p) {
        if (!isPrimitiveNode(f.ws.doc.model.nodes[std::size_t(p)].kind())) continue;
        f.w().tree()->clickNode(p);
        f.window->action(cmd::CutNode)->trigger();
        ASSERT_EQ(f.ws.doc.model.nodeCount(), count - 1);
        shown = f.picture() != beforeCut;
        if (!shown) f.click("Undo Edit");
    }
    ASSERT_TRUE(shown);
    // Undoes the cut that showed, which restores both the picture and the count.
    f.click("Undo Edit");
    EXPECT_EQ(f.picture(), beforeCut);
    EXPECT_EQ(f.ws.doc.model.nodeCount(), count);
    // Undo the delete and the paste, then redo one.
    for (int i = 0; i < 2; ++i)
        f.click("Undo Edit");
    EXPECT_EQ(f.ws.doc.model.nodeCount(), count);
    EXPECT_EQ(f.picture(), start);
    EXPECT_EQ(treeItems(f.w().tree()), count);
    // The model stays marked changed even after undoing back to the start.
    EXPECT_TRUE(f.ws.doc.model.changed);
    // Redo re-applies the most recently undone step, the paste, so the count goes up by one.
    f.click("Redo Edit");
    EXPECT_EQ(f.ws.doc.model.nodeCount(), count + 1);
    // Leaving asks.
    f.ui.answer(Answer::Cancel);
    f.click("GoTo...");
    EXPECT_EQ(f.ui.ofKind(UiCall::Kind::Ask).back().title, "Save LOD?");
}

TEST(LodEditWindow, ToolsRunOnAnExplicitChoiceOnly) {
    SampleEditor f(3);
    ASSERT_GE(f.ws.doc.currentParent, 0);
    QListWidget* tools = f.w().toolsList();
    // The list's length depends on a parent record being loaded, which the assert above ensures.
    EXPECT_EQ(tools->count(), 19); // with a parent record
    EXPECT_EQ(tools->item(15)->text(), "Update Parent Record");
    // Focus lets the arrow keys move the list's row; moving from row 0 to row 2 runs nothing,
    // which the null dialog shows.
    tools->setFocus();
    tools->setCurrentRow(0);
    for (int i = 0; i < 2; ++i)
        key(tools, Qt::Key_Down);
    EXPECT_EQ(tools->currentRow(), 2);
    EXPECT_EQ(f.w().verifyDialog(), nullptr);
    // Return runs the current tool; here it opens the verification dialog, which is modeless.
    key(tools, Qt::Key_Return);
    ASSERT_NE(f.w().verifyDialog(), nullptr);
    EXPECT_FALSE(f.w().verifyDialog()->isModal());
}

// Tools 13 runs the parts factory through the main window's dialog runner; what it made is in the
// clipboard and the window shows its count; the window's spin is given back.
TEST(LodEditWindow, PartsFactoryToolLeavesItsPartInTheClipboard) {
    SampleEditor f(3);
    // A known Ys is set, so the check at the end proves the factory's own spin change did not
    // carry over.
    f.core().area().view.Ys = 33;
    bool ran = false;
    // Answers the parts factory dialog: it sets the dialog's own Ys, makes a part and exits, then
    // returns the dialog's result.
    f.answerDialog = [&](QDialog& d) {
        auto* parts = qobject_cast<PartsFactoryDlg*>(&d);
        EXPECT_NE(parts, nullptr);
        if (!parts) return 0;
        ran = true;
        parts->state().view.Ys = 90;
        parts->button("Make Part")->click();
        parts->button("Exit")->click();
        return d.result();
    };
    // Queued before Go for the question the tool asks about saving the part.
    f.ui.answer(Answer::No); // do not save the part to a block file
    f.w().toolsList()->setCurrentRow(13);
    ASSERT_EQ(f.w().toolsList()->currentItem()->text(), "Parts Factory");
    // Go runs the tool on the current row, the parts factory.
    f.click("Go");
    EXPECT_TRUE(ran);
    EXPECT_EQ(f.ws.clipboard.count(), 15); // the default wheel
    EXPECT_TRUE(f.ws.clipboard.holdsBlock);
    EXPECT_EQ(f.w().clipboardBox()->text(), "15");
    EXPECT_EQ(f.core().area().view.Ys, 33);
    // The made part goes only to the clipboard; the loaded model is untouched.
    EXPECT_FALSE(f.ws.doc.model.changed);
}

TEST(LodEditWindow, PaletteEnablesOnlyNumbersPresent) {
    // Two LODs, so enabling is checked against two different sets of numbers.
    for (int lod : {2, 3}) {
        SampleEditor f(lod);
        // Show opens the palette and turns its own caption into "Hide".
        f.click("Show");
        ASSERT_NE(f.w().palette(), nullptr);
        EXPECT_EQ(f.w().button("Show")->text(), "Hide");
        std::set<int> dofs, switches;
        // Collects the DOF and switch numbers used in the model; each palette button must be
        // enabled exactly when its number occurs.
        for (const NodeRecord& n : f.ws.doc.model.nodes) {
            if (n.kind() == NodeKind::DOF) dofs.insert(n.dofNumber);
            if (n.kind() == NodeKind::Switch) switches.insert(n.switchNumber);
        }
        // Guards that the LOD gives at least one number to check.
        EXPECT_FALSE(dofs.empty() && switches.empty());
        for (int n = 0; n < kDofButtons; ++n)
            EXPECT_EQ(f.w().palette()->dofButton(n)->isEnabled(), dofs.count(n) > 0) << n;
        for (int n = 0; n < kSwitchButtons; ++n)
            EXPECT_EQ(f.w().palette()->switchButton(n)->isEnabled(), switches.count(n) > 0) << n;
        // Animating a DOF steps its angle on each driven tick.
        if (!dofs.empty()) {
            // Animate, then a DOF button, makes that DOF the test DOF; each of the three ticks
            // advances testAngle by one step, for a total of three steps.
            f.w().palette()->animate()->click();
            f.w().palette()->dofButton(*dofs.begin())->click();
            EXPECT_EQ(f.core().options().testDof, *dofs.begin());
            const QImage before = f.picture();
            for (int i = 0; i < 3; ++i)
                f.w().palette()->tick();
            EXPECT_NEAR(f.core().options().testAngle, 3 * kAnimationStep, 1e-5);
            EXPECT_NE(f.picture(), before);
        }
        f.click("Show");
        EXPECT_EQ(f.w().button("Show")->text(), "Show");
    }
}

TEST(LodEditWindow, TreeFloatsAndDocksWhenItsWindowCloses) {
    SampleEditor f;
    // Float moves the tree into its own window and renames the button "Dock".
    f.click("Float");
    ASSERT_NE(f.w().floatingTree(), nullptr);
    EXPECT_TRUE(f.w().floatingTree()->isVisible());
    EXPECT_EQ(f.w().floatingTree()->windowTitle(), "Node Tree - Double-Click to Edit Node");
    EXPECT_EQ(f.w().floatingTree()->size(), QSize(200, 600));
    EXPECT_EQ(f.w().button("Float")->text(), "Dock");
    const ViewState before = f.core().area().view;
    // Closing the floating window docks the tree back into the editor, and the view's zoom is
    // kept.
    f.w().floatingTree()->close();
    EXPECT_FALSE(f.w().floatingTree()->isVisible());
    EXPECT_EQ(f.w().button("Float")->text(), "Float");
    EXPECT_TRUE(f.w().isAncestorOf(f.w().tree()));
    EXPECT_EQ(f.core().area().view.zoomLevel, before.zoomLevel);
}

TEST(LodEditWindow, FinderAndDisplayControls) {
    SampleEditor f;
    // The Find Node action opens the finder dialog.
    f.window->action(cmd::FindNode)->trigger();
    ASSERT_NE(f.w().finder(), nullptr);
    EXPECT_EQ(f.w().finder()->windowTitle(), "Find Node Tree Item");
    f.w().finder()->types()->setCurrentRow(1); // "Root"
    // Searching by type moves the current node to the first match, the root.
    f.w().finder()->findType()->click();
    EXPECT_EQ(f.core().current(), 0);
    // A type with no nodes in this LOD reports "Node not found.".
    f.w().finder()->types()->setCurrentRow(10); // "LitString": none in the box
    f.w().finder()->findType()->click();
    EXPECT_EQ(f.ui.lastMessage().text, "Node not found.");
    f.w().finder()->number()->setText("2");
    // Searching by number selects node 2.
    f.w().finder()->findNode()->click();
    EXPECT_EQ(f.w().readout("Node:")->text(), "2");
    // "Node On" switches off the current node, node 2, and shows "Node Off".
    f.click("Node On");
    EXPECT_EQ(f.w().button("Node On")->text(), "Node Off");
    EXPECT_FALSE(f.ws.doc.model.nodes[2].nodeOn);
    // Blk and Sgl switch the selection mode, and each indicator shows 1 only while its own mode is
    // active.
    f.click("Blk");
    EXPECT_EQ(f.w().indicator(SelectionMode::Block)->value(), 1);
    f.click("Sgl");
    EXPECT_EQ(f.w().indicator(SelectionMode::Block)->value(), 0);
    EXPECT_EQ(f.w().indicator(SelectionMode::Single)->value(), 1);
    // After "Off", it reads "On", "<<V" reads "Set", and the "undo" button is disabled.
    f.click("Off");
    EXPECT_EQ(f.w().button("Off")->text(), "On");
    EXPECT_EQ(f.w().button("<<V")->text(), "Set");
    EXPECT_FALSE(f.w().button("undo")->isEnabled());
}

TEST(LodEditWindow, LargeLayoutDiffersInCaptionsAndSizesOnly) {
    // The same sample database in the standard and the large layout.
    SampleEditor standard(0, false), large(0, true);
    NodesmithDialog &s = standard.w(), &l = large.w();
    EXPECT_EQ(s.objectName(), "NodesmithDialog");
    EXPECT_EQ(l.objectName(), "R1024NodesmithDlg");
    std::set<QString> names, largeNames;
    std::map<QString, QString> differs;
    for (QAbstractButton* b : s.findChildren<QAbstractButton*>())
        if (b->parent() == &s || s.isAncestorOf(b)) names.insert(b->objectName());
    for (QAbstractButton* b : l.findChildren<QAbstractButton*>()) {
        largeNames.insert(b->objectName());
        // Each large button is looked up by object name in the standard window. Caption
        // differences are recorded, and each large button must be at least as wide as its standard
        // counterpart.
        QAbstractButton* other = s.button(b->objectName());
        if (!other) continue;
        if (other->text() != b->text()) differs[other->text()] = b->text();
        EXPECT_GE(b->width(), other->width()) << b->objectName().toStdString();
    }
    // Both layouts have the same set of button names.
    EXPECT_EQ(names, largeNames);
    // Any caption difference not in this map, or a missing one, fails the comparison.
    const std::map<QString, QString> expected = {
        {"Rfsh", "Refresh"}, {"Cpy", "Copy"},    {"Pst", "Paste"},
        {"Del", "Delete"},   {"Rpl", "Replace"}, {"Br Mode", "Branch Mode"},
        {"Blk", "Block"},    {"Sgl", "Single"},  {"Color", "Chg Color"}};
    EXPECT_EQ(differs, expected);
    EXPECT_GT(l.drawingArea()->width(), s.drawingArea()->width());
    // The standard drawing area is square.
    EXPECT_EQ(s.drawingArea()->width(), s.drawingArea()->height());
    EXPECT_EQ(l.toolsList()->count(), s.toolsList()->count());
}

TEST(Screenshot, LodEditWindowOnTheSampleDatabase) {
    SampleEditor f(3);
    f.w().tree()->clickNode(1);
    f.click("Fill");
    QApplication::processEvents();
    // Steps the window's own timer once, so the shot shows it after its tick has run.
    f.w().windowTick();
    // Every caption fits its button.
    for (QAbstractButton* b : f.w().findChildren<QAbstractButton*>()) {
        if (!b->isVisibleTo(&f.w())) continue;
        EXPECT_LE(QFontMetrics(b->font()).horizontalAdvance(b->text()) + 6, b->width())
            << b->text().toStdString();
    }
    QImage shot = f.window->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    const QString path = QString(NODESMITH_BUILD_DIR) + "/lod-edit-window.png";
    ASSERT_TRUE(shot.save(path));
    // The drawing shows the model: more than the background in the area.
    const QImage area = f.w().drawingArea()->picture();
    std::set<QRgb> colours;
    // Every third pixel in each direction is sampled; more than three distinct colours means the
    // area shows more than a plain background.
    for (int y = 0; y < area.height(); y += 3)
        for (int x = 0; x < area.width(); x += 3)
            colours.insert(area.pixel(x, y));
    EXPECT_GT(colours.size(), 3u);
}
