// The parent views, the setup wizard and the database utility window in the main window; each writes
// its screenshot into the build folder.
#include "EditorFixture.h"

#include "session/Workspace.h"
#include "shell/ui/DBUUtilityDlg.h"
#include "shell/ui/HelpTestSetup.h"
#include "shell/ui/ParentDlg.h"
#include "shell/ui/ParentInstallDlg.h"

#include <QComboBox>
#include <QLabel>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace ns;
using namespace ns::test;

namespace {

// Flushes pending events first so layout and painting are done before the grab; the image goes to
// NODESMITH_BUILD_DIR under the given name, and a null grab or a failed save fails the test.
void saveShot(QWidget& widget, const char* name) {
    QApplication::processEvents();
    const std::string file = std::string(NODESMITH_BUILD_DIR) + "/" + name;
    QImage shot = widget.grab().toImage();
    EXPECT_FALSE(shot.isNull());
    EXPECT_TRUE(shot.save(QString::fromStdString(file))) << file;
}

// Opens the parent of slot `slot` of class ct through the browser's slot button.
void openSlot(EditorFixture& f, int ct, int slot, const QString& parent) {
    // Selects the class before typing the parent number, so the edit and button belong to that
    // class; the button click is what opens the view.
    f.browser().selectCt(ct);
    f.browser().edit(fe::FirstSlotEdit + slot)->setText(parent);
    f.browser().button(fe::FirstSlotButton + slot)->click();
}

} // namespace

// Parent 2 is given 3 DOF and 2 slots, with slot 1 at (1.5, 2.5, 3.5), before the slot button
// opens it, so the fields and slot list can be checked against those values.
TEST(ParentDialogs, ParentViewShowsUpdatesAndOpensItsLods) {
    EditorFixture f;
    f.window->start(f.header());
    HdrFile& hdr = f.db.ws.hdr;
    hdr.parents[2].nDOF = 3;
    hdr.parents[2].nSlot = 2;
    hdr.parentData[2].slots[1] = {1.5f, 2.5f, 3.5f};
    openSlot(f, 2, 0, "2");
    ASSERT_NE(f.window->parentView(), nullptr);
    ParentDlg& view = *f.window->parentView();
    EXPECT_EQ(f.view(), ViewParentData);
    EXPECT_EQ(f.title(), "LOD Parent Data");
    EXPECT_TRUE(f.enabled(cmd::WriteF4pParent));
    EXPECT_EQ(view.field("Parent")->text(), "2");
    EXPECT_EQ(view.field("nDOF")->text(), "3");
    EXPECT_EQ(view.slotList()->topLevelItemCount(), 2);
    // Column 3 of slot 1 shows its third coordinate, 3.5, with six decimals and two leading
    // spaces.
    EXPECT_EQ(view.slotList()->topLevelItem(1)->text(3), "  3.500000");
    EXPECT_TRUE(view.openButton(0)->isEnabled());
    EXPECT_FALSE(view.openButton(1)->isEnabled());
    saveShot(*f.window, "nodesmith-parent-view.png");

    // Update saves the edits; reading the header file into a fresh HdrFile proves they reached
    // disk and not only memory.
    view.field("iUnk2")->setText("300");
    view.distanceEdit(0)->setText("1234.5");
    view.button("Update")->click();
    HdrFile saved;
    saved.loadFile(f.db.hdrFile());
    EXPECT_EQ(saved.parents[2].iUnk2, 300);
    EXPECT_EQ(saved.parentData[2].lods[0].distance, 1234.5f);

    // A position edited by double-click goes into the record.
    f.answerDialog = [](QDialog& d) {
        // Runs while the position dialog is open: it sets the "Y" edit and reports Accepted, as a
        // user pressing OK would.
        d.findChild<QLineEdit*>("Y")->setText("-7.25");
        return int(QDialog::Accepted);
    };
    QTreeWidgetItem* row = view.slotList()->topLevelItem(1);
    // Emits the list's double-click signal directly instead of simulating a mouse event.
    Q_EMIT view.slotList()->itemDoubleClicked(row, 0);
    EXPECT_EQ(hdr.parentData[2].slots[1].y, -7.25f);

    // Button 0 switches to the LOD data view with 2 as the current LOD.
    view.openButton(0)->click();
    EXPECT_EQ(f.view(), ViewLodData);
    EXPECT_EQ(f.db.ws.doc.source.currentLod, 2);

    // A slot naming a parent outside the header is refused, and the view is not shown.
    const int before = f.view();
    // 40 names no parent record in the fixture header, so the view stays where it was and a
    // message names the parent.
    openSlot(f, 2, 1, "40");
    EXPECT_EQ(f.view(), before);
    EXPECT_NE(f.ui.lastMessage().text.find("Parent #40 is not a parent record"), std::string::npos);
}

TEST(ParentDialogs, InstallModeShowsTheInstallView) {
    // With the fixture built as true, the setup wizard button turns install mode on, and the slot
    // button then opens the install view in place of the plain parent view.
    EditorFixture f(true);
    f.window->start(f.header());
    f.browser().button(fe::SetupWizard)->click(); // install mode on
    openSlot(f, 3, 2, "3");
    ASSERT_NE(f.window->parentInstallView(), nullptr);
    EXPECT_EQ(f.window->parentView(), nullptr);
    ParentInstallDlg& view = *f.window->parentInstallView();
    EXPECT_EQ(view.field("Parent Type")->text(), "Damaged");
    EXPECT_EQ(view.field("CT #")->text(), "3");
    EXPECT_EQ(view.lodEdit(0)->text(), "4");
    EXPECT_EQ(view.lodEdit(1)->text(), "-1");
    EXPECT_FALSE(view.button("Install LOD's")->isEnabled());
    EXPECT_NE(view.button("GoTo   CT"), nullptr);
    EXPECT_NE(view.button(" Update from LOD1"), nullptr);
    saveShot(*f.window, "nodesmith-parent-install-view.png");

    // "Update KO.hdr" takes the typed name into the class in memory and saves the header.
    view.field("Name")->setText("Renamed Class");
    view.button("Update KO.hdr")->click();
    EXPECT_EQ(f.db.ws.classes.entries[3].name, "Renamed Class");
    // GoTo CT leaves the install view for parent selection.
    view.button("GoTo   CT")->click();
    EXPECT_EQ(f.view(), ViewParentSelection);
}

TEST(ParentDialogs, SetupWizardEnablesItsSteps) {
    EditorFixture f;
    f.window->start(f.header());
    f.window->command(cmd::SetupWizard);
    ASSERT_NE(f.window->setupWizard(), nullptr);
    HelpTestSetup& w = *f.window->setupWizard();
    EXPECT_EQ(w.windowTitle(), "Model Database Setup");
    EXPECT_FALSE(w.button("Append/Select LOD1...")->isEnabled());
    EXPECT_TRUE(w.button("Add/Replace Texture(s)...")->isEnabled());
    // Five number answers are queued and taken in order by the three Append/Select buttons; after
    // them parent 4 is shown, its first LOD distance is 8000, and the LoRez step shows "(2) 2".
    f.ui.number(-1).number(1).number(8000).number(2).number(30000);
    w.button("Append/Select a Parent...")->click();
    EXPECT_EQ(w.shown("Append/Select a Parent...")->text(), "4");
    ASSERT_TRUE(w.button("Append/Select LOD1...")->isEnabled());
    w.button("Append/Select LOD1...")->click();
    ASSERT_TRUE(w.button("Append/Select LoRez LOD(s)...")->isEnabled());
    w.button("Append/Select LoRez LOD(s)...")->click();
    EXPECT_EQ(w.shown("Append/Select LoRez LOD(s)...")->text(), "(2) 2");
    EXPECT_EQ(f.db.ws.hdr.parentData[4].lods[0].distance, 8000.0f);
    EXPECT_EQ(f.window->state().browserParent, 4);
    saveShot(w, "nodesmith-setup-wizard.png");
    // Update Parent Record writes the header: reloaded from disk, it has 5 parents and 2 LODs on
    // parent 4.
    w.button("Update Parent Record...")->click();
    EXPECT_EQ(w.shown("Update Parent Record...")->text(), "Updated");
    HdrFile saved;
    saved.loadFile(f.db.hdrFile());
    EXPECT_EQ(saved.parentCount, 5u);
    EXPECT_EQ(saved.parents[4].nLOD, 2);
    f.ui.expectAllUsed();
}

TEST(ParentDialogs, DatabaseUtilityChecksWithItsRanges) {
    EditorFixture f(true);
    f.window->start(f.header());
    DBUUtilityDlg* shown = nullptr;
    // The utility window is driven from inside this runner because it is open only while the
    // runner runs; any other dialog is answered 0 at once.
    f.answerDialog = [&](QDialog& d) {
        shown = qobject_cast<DBUUtilityDlg*>(&d);
        if (!shown) return 0;
        EXPECT_EQ(d.windowTitle(), "Data Base Utility");
        EXPECT_EQ(shown->choice("By Class")->currentText(), "!All Classes");
        EXPECT_EQ(shown->choice("By File Type")->count(), 7);
        EXPECT_EQ(shown->field("By Class/Bubble Max")->text(), "    150000");
        EXPECT_EQ(shown->field("LOD Distance/Repaired")->text(), "     15000");
        saveShot(d, "nodesmith-database-utility.png");
        // A deagg maximum of 0 is refused with a titled message before the check runs.
        shown->field("By File Type/Deagg Max")->setText("0");
        shown->check("By File Type")->click();
        EXPECT_EQ(f.ui.lastMessage().title, "Bad Max Deagg Value");
        // Non-numeric text is refused by field name; once 150 is typed, the same check runs
        // through to its completion message.
        shown->field("LOD Distance/LOD1 Min")->setText("abc");
        shown->check("LOD Distance")->click();
        EXPECT_EQ(f.ui.lastMessage().text, "\"LOD1 Minimum\" must be a number.");
        shown->field("LOD Distance/LOD1 Min")->setText("150");
        shown->check("LOD Distance")->click();
        EXPECT_EQ(f.ui.lastMessage().title, "LOD Distance Check Completed");
        return 0;
    };
    f.window->command(cmd::DatabaseUtilities);
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(f.enabled(cmd::TrimNctr));
    EXPECT_TRUE(f.enabled(cmd::CheckNoParent));
    EXPECT_TRUE(f.enabled(cmd::InstallAllModels));

    // "Check for No Parent/LOD1" marks the browser's names.
    f.window->command(cmd::CheckNoParent);
    // rfind at position 0 is a prefix test: it is true only when a name starts with "!P-".
    bool marked = false;
    for (const BrowserRow& r : f.browser().rows())
        marked |= r.name.rfind("!P-", 0) == 0;
    EXPECT_TRUE(marked);
}
