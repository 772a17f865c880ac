// The objective editor's item dialogs, tile selection and area search list, driven offscreen on the
// sample airbase.
#include "database/ClassTable.h"
#include "objectives/ObjectiveData.h"
#include "objectives/ObjectiveRecords.h"
#include "objectives/ui/OEAddFeatureDlg.h"
#include "objectives/ui/OEAreaSearchDlg.h"
#include "objectives/ui/OEFeatureDlg.h"
#include "objectives/ui/OEPDDlg.h"
#include "objectives/ui/OEPHDDlg.h"
#include "objectives/ui/TileSelectionDlg.h"
#include "platform/SettingsStore.h"
#include "session/Workspace.h"
#include "shell/SampleDatabase.h"
#include "support/ScriptedUi.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace ns;
using namespace ns::test;

namespace {

// Builds the one QApplication on first call and hands back the same one after; Qt needs argc and
// argv to stay valid for as long as the application exists, so both live in static storage.
QApplication& app() {
    static int argc = 1;
    static char name[] = "test_objectives_ui";
    static char* argv[] = {name, nullptr};
    // Never destroyed: devices made for synthetic events would be torn down after the platform at exit.
    static QApplication* instance = new QApplication(argc, argv);
    return *instance;
}

// The sample database opened, with its airbase (OCD 0) loaded.
struct SampleAirbase {
    TempDir dir;
    MemorySettingsStore store;
    // Declared after store because the workspace is built on it, and members are built in
    // declaration order.
    Workspace ws{store};
    ScriptedUi ui;
    // Uses EXPECT rather than ASSERT, so a failed step is reported and the later steps still run;
    // the steps go in order: make the sample, open it, load its class table, then load objective
    // 0, whose zero return is success.
    SampleAirbase() {
        app();
        EXPECT_TRUE(makeSampleDatabase(dir / "sample", ui));
        EXPECT_TRUE(openDatabase(dir / "sample", ws, ui));
        EXPECT_TRUE(loadClassTableReporting(ws.classes, ws.settings, ui));
        EXPECT_EQ(LoadObjective(ws, ws.objective, 0, ui), 0);
    }
};

// Shows the widget and runs pending events so it is laid out before the grab, then writes the
// picture into the build folder; the file path goes into the failure message.
void saveShot(QWidget& widget, const char* name) {
    widget.show();
    QApplication::processEvents();
    const std::string file = std::string(NODESMITH_BUILD_DIR) + "/" + name;
    QImage shot = widget.grab().toImage();
    EXPECT_FALSE(shot.isNull());
    EXPECT_TRUE(shot.save(QString::fromStdString(file))) << file;
}

// Objective memory is shared with the dialog: the step of 25 set here fills the Step box, padded
// to five characters, and the increment typed later is written back to it.
TEST(ObjectiveDialogs, FeatureDialogShowsTheFeatureAndMovesItWithTheArrows) {
    SampleAirbase s;
    int redraws = 0;
    std::vector<int> parentsShown;
    FeatureDialogActions actions;
    actions.redraw = [&] { ++redraws; };
    actions.showParent = [&](int p) { parentsShown.push_back(p); };
    s.ws.objectiveMemory.step = 25;
    OEFeatureDlg d(s.ws, s.ws.objective, 2, s.ws.objectiveMemory, s.ui, actions);
    EXPECT_EQ(d.windowTitle(), "Feature (FED) Edit ");
    EXPECT_EQ(d.box("Name")->text(), "Sample Tower");
    EXPECT_EQ(d.box("CT Index")->text(), "15");
    EXPECT_EQ(d.box("Heading")->text(), "45");
    EXPECT_EQ(d.box("X")->text(), "250.000000");
    EXPECT_EQ(d.box("Step")->text(), "   25");
    EXPECT_EQ(d.box("Normal")->text(), "2");
    EXPECT_EQ(d.offsetsButton()->text(), "Apply Offsets");
    EXPECT_FALSE(d.button("View Textures")->isEnabled()); // no action given
    saveShot(d, "nodesmith-objective-feature-dialog.png");

    // The arrow reads the typed Y before moving: -10 plus the step of 25 gives 15, stored at once
    // and shown again with six decimals.
    d.box("Y")->setText("-10");
    d.button("^")->click();
    EXPECT_FLOAT_EQ(s.ws.objective.features[2].fed.y, 15);
    EXPECT_EQ(d.box("Y")->text(), "15.000000");
    d.box("Increment")->setText("20");
    // Counter-clockwise takes the new increment: 45 - 20 = 25; each move calls redraw once, so two
    // moves give 2.
    d.button("ccw")->click();
    EXPECT_EQ(s.ws.objective.features[2].fed.heading, 25);
    EXPECT_EQ(s.ws.objectiveMemory.increment, 20);
    EXPECT_EQ(redraws, 2);
    // Cancel puts the position and heading of entry back.
    d.button("Cancel")->click();
    EXPECT_FLOAT_EQ(s.ws.objective.features[2].fed.y, 300);
    EXPECT_EQ(s.ws.objective.features[2].fed.heading, 45);
    EXPECT_FALSE(s.ws.objective.changed);

    // With a click point the offsets paste it.
    s.ws.objectiveMemory.clickPoint = std::array<float, 2>{-12.5f, 40};
    // With a click point held, the offsets button turns into "Paste X/Y" and the offset boxes
    // start from that point, X at -12.5 and Z at 0.
    OEFeatureDlg e(s.ws, s.ws.objective, 0, s.ws.objectiveMemory, s.ui, actions);
    EXPECT_EQ(e.offsetsButton()->text(), "Paste X/Y");
    EXPECT_EQ(e.box("Offset X")->text(), "-12.50");
    EXPECT_EQ(e.box("Offset Z")->text(), "0.0");
    e.offsetsButton()->click();
    e.box("Unk1")->setText("4242");
    e.button("Accept")->click();
    // Accept stores both the pasted X and the typed Unk1, and only this path marks the objective
    // changed.
    EXPECT_FLOAT_EQ(s.ws.objective.features[0].fed.x, -12.5f);
    EXPECT_EQ(s.ws.objective.features[0].fed.unk1, 4242);
    EXPECT_TRUE(s.ws.objective.changed);

    // A parent button shows its parent and closes the dialog.
    OEFeatureDlg f(s.ws, s.ws.objective, 0, s.ws.objectiveMemory, s.ui, actions);
    // Feature 0's Repaired button passes parent 1 to showParent and ends the dialog as accepted.
    f.button("Repaired")->click();
    EXPECT_EQ(parentsShown, std::vector<int>{1});
    EXPECT_EQ(f.result(), QDialog::Accepted);

    // Text that is not wholly a finite number in range leaves the field as it was.
    for (const char* typed : {"nan", "inf", "1e39", "12abc", ""}) {
        OEFeatureDlg g(s.ws, s.ws.objective, 0, s.ws.objectiveMemory, s.ui, actions);
        g.box("Y")->setText(typed);
        g.box("Unk1")->setText(typed);
        const float y = s.ws.objective.features[0].fed.y;
        g.button("Accept")->click();
        EXPECT_EQ(s.ws.objective.features[0].fed.y, y) << typed;
        EXPECT_EQ(s.ws.objective.features[0].fed.unk1, 4242) << typed;
    }
}

// Header 1 opens with list type 1 selected, and its Feature boxes are counted from 1, so "Feature
// 3" writes features[2].
TEST(ObjectiveDialogs, HeaderDialogListsTheListTypesAndStoresOnOk) {
    SampleAirbase s;
    OEPHDDlg d(s.ws.objective, 1, {});
    EXPECT_EQ(d.windowTitle(), "Point Header Data Details");
    ASSERT_EQ(d.listType()->count(), 18);
    EXPECT_EQ(d.listType()->itemText(13), "13}Right Runway");
    EXPECT_EQ(d.listType()->currentText(), "1)Taxiway");
    EXPECT_EQ(d.box("Feature 2")->text(), "4");
    d.listType()->setCurrentIndex(5);
    d.box("Heading")->setText("300");
    d.box("Feature 3")->setText("2");
    d.button("OK")->click();
    const PhdRecord& phd = s.ws.objective.headers[1].phd;
    EXPECT_EQ(phd.listType, 5);
    EXPECT_EQ(phd.heading, 300);
    // OK works the sine out again from the new heading: sin(300°) ≈ -0.8660254.
    EXPECT_NEAR(phd.sine, -0.8660254f, 1e-5);
    EXPECT_EQ(phd.features[2], 2);
    EXPECT_TRUE(s.ws.objective.changed);
}

// Opens point 0 of header 1; its first toggle is on and its last toggle is off.
TEST(ObjectiveDialogs, PointDialogTogglesAndOk) {
    SampleAirbase s;
    int redraws = 0;
    OEPDDlg d(s.ws.objective, 1, 0, s.ws.objectiveMemory, s.ui, [&] { ++redraws; });
    EXPECT_EQ(d.windowTitle(), "PD Data");
    ASSERT_EQ(d.type()->count(), 20);
    EXPECT_EQ(d.type()->currentText(), "3)Taxi Pt");
    EXPECT_TRUE(d.firstToggle()->isChecked());
    EXPECT_FALSE(d.lastToggle()->isChecked());
    // Setting "last" is refused with a message, and neither toggle changes.
    d.lastToggle()->click();
    EXPECT_EQ(s.ui.lastMessage().text, "This PD is not last in this PHD list.");
    EXPECT_FALSE(d.lastToggle()->isChecked());
    EXPECT_TRUE(d.firstToggle()->isChecked());
    d.box("X")->setText("-790");
    // "Update X,Y" writes the point and redraws at once, before OK.
    d.button("Update X,Y")->click();
    EXPECT_FLOAT_EQ(s.ws.objective.headers[1].points[0].x, -790);
    EXPECT_EQ(redraws, 1);
    d.type()->setCurrentIndex(19);
    d.box("Flag")->setText("9");
    d.button("OK")->click();
    const PdRecord& p = s.ws.objective.headers[1].points[0];
    // The stored type is the chosen index plus 256: index 19 gives 275.
    EXPECT_EQ(p.type, 19 + 256);
    EXPECT_EQ(p.flag, 9);
}

// Add mode lists only class table entries whose file type is Feature; choosing the last row gives
// class index 16.
TEST(ObjectiveDialogs, FeatureSelectionAddsByClassAndReplacesByRecord) {
    SampleAirbase s;
    OEAddFeatureDlg add(s.ws, false, s.ui, {});
    EXPECT_EQ(add.windowTitle(), "Feature Selection");
    ASSERT_FALSE(add.classes().empty());
    for (int ct : add.classes())
        EXPECT_EQ(s.ws.classes.entries[std::size_t(ct)].fileType, FileTypeFeature);
    ASSERT_NE(add.button("Add"), nullptr);
    ASSERT_NE(add.button("3-D Viewer"), nullptr);
    add.list()->setCurrentRow(int(add.classes().size()) - 1);
    EXPECT_EQ(add.field("Name")->text(), "Sample Runway");
    EXPECT_EQ(add.field("File Type")->text(), "1) Feature");
    add.button("Add")->click();
    EXPECT_EQ(add.chosen(), 16);

    // Replace mode has no Add or 3-D Viewer button; after row 2 is chosen and Replace is clicked,
    // chosen holds 2.
    OEAddFeatureDlg replace(s.ws, true, s.ui, {});
    EXPECT_EQ(replace.button("3-D Viewer"), nullptr);
    EXPECT_EQ(replace.button("Add"), nullptr);
    replace.list()->setCurrentRow(2);
    EXPECT_EQ(replace.field("Name")->text(), "Sample Bridge");
    replace.button("Replace")->click();
    EXPECT_EQ(replace.chosen(), 2);

    OEAddFeatureDlg cancelled(s.ws, false, s.ui, {});
    cancelled.button("Cancel")->click();
    // Cancel leaves chosen empty, so it tests false.
    EXPECT_FALSE(cancelled.chosen());
}

TEST(ObjectiveDialogs, TileSelectionPlacesMovesAndAccepts) {
    SampleAirbase s;
    const std::string folder = (s.dir / "sample").string();
    // The last argument picks the layout, which the object name shows: "800TileSelectionDlg" for
    // the small one and "TileSelectionDlg" for the large one.
    TileSelectionDlg d(s.store, folder, s.ui, false);
    EXPECT_EQ(d.objectName(), "800TileSelectionDlg");
    EXPECT_EQ(d.windowTitle(), "Background Tile Selection");
    // Queues the file the next file chooser returns; only the first plain click asks for one.
    s.ui.file((s.dir / "sample" / "Tile22.pcx").string());
    d.clickSquare(2, 2, false);
    EXPECT_TRUE(d.square(2, 2)->hasPicture());
    // A click with true picks up the tile at (2, 2); the plain click at (0, 4) then puts it down
    // there, so the one queued file is enough.
    d.clickSquare(2, 2, true);
    d.clickSquare(0, 4, false);
    EXPECT_FALSE(d.square(2, 2)->hasPicture());
    EXPECT_TRUE(d.square(0, 4)->hasPicture());
    d.button("Accept")->click();
    // Accept writes each placed square to the "Tiles" settings group; square (0, 4) is stored
    // under Tile40.
    EXPECT_EQ(s.store.read("Tiles", "Tile40"), (s.dir / "sample" / "Tile22.pcx").string());

    // The large layout reads it back; "Load by Script" fills the squares the sample script names.
    TileSelectionDlg large(s.store, folder, s.ui, true);
    EXPECT_EQ(large.objectName(), "TileSelectionDlg");
    EXPECT_TRUE(large.square(0, 4)->hasPicture());
    s.ui.file((s.dir / "sample" / "AirbaseTiles.txt").string());
    large.button("Load by Script")->click();
    EXPECT_FALSE(large.square(0, 4)->hasPicture());
    EXPECT_TRUE(large.square(2, 2)->hasPicture());
    EXPECT_TRUE(large.square(1, 2)->hasPicture());
    large.button("Cancel")->click();
    // A key never written reads back as an empty string.
    EXPECT_EQ(s.store.read("Tiles", "Tile22"), ""); // Cancel writes nothing
    // Fails if a queued file answer was never used.
    s.ui.expectAllUsed();
}

TEST(ObjectiveDialogs, AreaSearchListSelectsAndOpens) {
    SampleAirbase s;
    // The first hit names feature 3 and the second names header 0, point 2, each with -1 in the
    // slots it does not use; the list text follows that form.
    std::vector<AreaHit> hits = {{3, -1, -1}, {-1, 0, 2}};
    OEAreaSearchDlg d(s.ws.objective, hits);
    EXPECT_EQ(d.windowTitle(), "Area Search");
    ASSERT_EQ(d.list()->count(), 2);
    EXPECT_EQ(d.list()->item(0)->text(), "3) Sample Crate");
    EXPECT_EQ(d.list()->item(1)->text(), "0-2) 8)Runway Dimension Pt");
    std::vector<AreaHit> chosen, opened;
    QObject::connect(&d, &OEAreaSearchDlg::hitChosen, [&](const AreaHit& h) { chosen.push_back(h); });
    QObject::connect(&d, &OEAreaSearchDlg::hitOpened, [&](const AreaHit& h) { opened.push_back(h); });
    // Choosing a row sends hitChosen, and the double-click sent by hand sends hitOpened, each with
    // the matching hit.
    d.list()->setCurrentRow(1);
    Q_EMIT d.list()->itemDoubleClicked(d.list()->item(1));
    EXPECT_EQ(chosen, std::vector<AreaHit>{hits[1]});
    EXPECT_EQ(opened, std::vector<AreaHit>{hits[1]});
}

} // namespace
