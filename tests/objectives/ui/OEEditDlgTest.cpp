// The objective editor window: its two templates' captions, the lists and buttons over the view's
// rules, and a screenshot on the sample airbase with tiles and labels on.
#include "objectives/ui/OEEditDlg.h"
#include "objectives/ui/ObjectiveDrawingArea.h"

#include "objectives/ObjectiveData.h"
#include "objectives/ObjectiveLists.h"
#include "platform/FileSystem.h"
#include "platform/SettingsStore.h"
#include "session/Workspace.h"
#include "shell/SampleDatabase.h"
#include "support/ScriptedUi.h"
#include "support/TempDir.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>

#include <gtest/gtest.h>

#include <set>

using namespace ns;
using ns::test::ScriptedUi;
using ns::test::TempDir;

namespace {

// Creates the single application object the widget tests need, on the first call. argc and argv
// are static because QApplication keeps a reference to argc for its whole life.
QApplication& app() {
    static int argc = 1;
    static char name[] = "test_objectives_ui";
    static char* argv[] = {name, nullptr};
    // Never destroyed: devices made for synthetic events would be torn down after the platform at exit.
    static QApplication* instance = new QApplication(argc, argv);
    return *instance;
}

// A host stub that counts GoTo and Save As requests and keeps the last title, so tests can see
// what the dialog forwards to it.
struct Host : ObjectiveEditHost {
    void goTo() override { ++goTos; }
    void saveAs() override { ++saveAses; }
    void setTitle(const std::string& t) override { title = t; }
    int goTos = 0, saveAses = 0;
    std::string title;
};

// An objective of three features (no models) at (±100, 0) and (0, 50), one taxiway header of two
// points naming feature 1.
ObjectiveState smallObjective() {
    // The features carry no models. Header 0's slot 0 names feature 1, and setPointMarks gives the
    // two points their first and last marks.
    ObjectiveState s;
    s.source.kind = ObjectiveSource::Kind::Data;
    s.ocdNumber = 3;
    const float at[3][2] = {{-100, 0}, {100, 0}, {0, 50}};
    for (int k = 0; k < 3; ++k) {
        FeatureEntry f;
        f.fed.x = at[k][0];
        f.fed.y = at[k][1];
        f.fed.heading = 90;
        f.fcdRecord[8] = uint8_t('A' + k);
        s.features.push_back(f);
    }
    PointHeader h;
    h.phd.listType = 1;
    h.phd.features[0] = 1;
    h.points = {{-50, -50, 3, 0}, {50, -50, 3, 0}};
    setPointMarks(h);
    s.headers.push_back(h);
    return s;
}

// The item texts of a list widget, in row order.
std::vector<std::string> lines(QListWidget* l) {
    std::vector<std::string> out;
    for (int i = 0; i < l->count(); ++i)
        out.push_back(l->item(i)->text().toStdString());
    return out;
}

// The titles of all group boxes in the window. Untitled boxes are skipped, so only labelled
// sections are compared.
std::set<std::string> groupTitles(const QWidget& w) {
    std::set<std::string> titles;
    for (QGroupBox* g : w.findChildren<QGroupBox*>())
        if (!g->title().isEmpty()) titles.insert(g->title().toStdString());
    return titles;
}

// Both templates share the switch captions and the tool buttons. They differ in object name, in
// the wording of some buttons, in group titles, in the location read-outs and in six extra vertex
// tools in the large template.
TEST(OEEditDlg, TemplatesCaptionsAndDisabledControls) {
    app();
    struct Case {
        bool large;
        const char* objectName;
        std::vector<std::pair<const char*, const char*>> captions; // control, caption
        std::set<std::string> groups;
        bool locationReadouts;
    };
    const Case cases[] = {
        {false,
         "OEEditDlg",
         {{"Refresh", "Refresh"}, {"Fast", "Fast"}, {"PD Labels", "PD Lbl On"}, {"Tiles", "Tile On"}},
         {"Edit", "Features"},
         false},
        {true,
         "R1024OEEditDlg",
         {{"Refresh", "Rfsh"}, {"Fast", "Fast Pan"}, {"PD Labels", "PD Lbl On"}, {"Tiles", "Tile On"}},
         {"Edit", "View Controls", "Features (FED)", "Feature Location"},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.objectName);
        MemorySettingsStore store;
        ObjectDatabase db(store);
        ObjectiveState s = smallObjective();
        ObjectiveLists l;
        ObjectiveEditMemory m;
        Host host;
        ScriptedUi ui;
        // Held through a base-class pointer, so both templates run the same checks.
        std::unique_ptr<OEEditDlg> w;
        if (c.large)
            w = std::make_unique<R1024OEEditDlg>(db, s, l, m, host, ui);
        else
            w = std::make_unique<OEEditDlg>(db, s, l, m, host, ui, false);
        w->open();
        EXPECT_EQ(w->objectName().toStdString(), c.objectName);
        for (const auto& [name, caption] : c.captions)
            EXPECT_EQ(w->button(name)->text().toStdString(), caption) << name;
        const std::pair<const char*, const char*> always[] = {
            {"Fill", "Fill On"},         {"PHD", "PHD Off"},        {"Feature", "Feature Off"},
            {"Label", "Label On"},       {"Isolate", "Isolate On"}, {"GoTo...", "GoTo..."},
            {"Move ^", "Move ^"},        {"Move v", "Move v"},      {"clr", "clr"},
            {"Tile Setup", "Tile Setup"}};
        for (const auto& [name, caption] : always)
            EXPECT_EQ(w->button(name)->text().toStdString(), caption) << name;
        EXPECT_EQ(groupTitles(*w), c.groups);
        EXPECT_EQ(w->readout("Loc X") != nullptr, c.locationReadouts);
        // Vertex tool buttons are found by the name vertex plus their text. All of them stay
        // disabled in both templates.
        std::vector<std::string> tools = {"Off", "<<V", "V>>", "undo", "V#", "Add"};
        if (c.large) tools.insert(tools.end(), {"<<X", "X>>", "cw", "<<Y", "Y>>", "ccw"});
        for (const std::string& t : tools) {
            QAbstractButton* b = w->button(QString::fromStdString("vertex " + t));
            ASSERT_NE(b, nullptr) << t;
            EXPECT_EQ(b->text().toStdString(), t);
            EXPECT_FALSE(b->isEnabled()) << t;
        }
        EXPECT_FALSE(w->button("Grd")->isEnabled());
        EXPECT_FALSE(w->button("Update Position")->isEnabled());
        // This host has no tile dialog.
        EXPECT_FALSE(w->button("Tile Setup")->isEnabled());
        // The objective has no name, so the title shows two spaces between the dashes.
        EXPECT_EQ(host.title, "Objective Display and Edit - Falcon4.ocd -  - OCD ID#3");
    }
}

TEST(OEEditDlg, ListsButtonsAndReadouts) {
    app();
    MemorySettingsStore store;
    ObjectDatabase db(store);
    ObjectiveState s = smallObjective();
    ObjectiveLists l;
    ObjectiveEditMemory m;
    Host host;
    ScriptedUi ui;
    R1024OEEditDlg w(db, s, l, m, host, ui);
    w.open();
    // B shows 0,1 because header 0's slot 0, counted from 1, refers to feature 1.
    EXPECT_EQ(lines(w.list(ObjectiveLists::List::Features)),
              (std::vector<std::string>{"0)   A", "1)   B-0,1 ", "2)   C"}));
    EXPECT_EQ(lines(w.list(ObjectiveLists::List::Headers)), (std::vector<std::string>{"0) 1)Taxiway"}));
    EXPECT_EQ(lines(w.list(ObjectiveLists::List::Points)),
              (std::vector<std::string>{"0) 3)Taxi Pt", "1) 3)Taxi Pt"}));
    EXPECT_EQ(w.readout("SOI")->text(), "Features");
    EXPECT_EQ(w.readout("CB")->text(), "0");
    // The location read-out shows the selected feature's X with two decimals. Feature 0 stands at
    // −100.
    EXPECT_EQ(w.readout("Loc X")->text(), "-100.00");

    // Selecting feature 1 and moving it down carries the header slot with it.
    w.list(ObjectiveLists::List::Features)->setCurrentRow(1);
    EXPECT_EQ(l.feature, 1);
    EXPECT_EQ(w.readout("Loc X")->text(), "100.00");
    // Moving B down swaps it with C. The header slot follows B, and the list selection moves to
    // row 2.
    w.button("Move v")->click();
    EXPECT_EQ(lines(w.list(ObjectiveLists::List::Features)),
              (std::vector<std::string>{"0)   A", "1)   C", "2)   B-0,1 "}));
    EXPECT_EQ(w.list(ObjectiveLists::List::Features)->currentRow(), 2);
    EXPECT_TRUE(s.changed);
    // CB shows how many items are on the active list's clipboard.
    w.button("Copy")->click();
    EXPECT_EQ(w.readout("CB")->text(), "1");
    w.button("clr")->click();
    EXPECT_EQ(w.readout("CB")->text(), "0");

    // The point list is active: "Delete" removes the selected point, and the last one left is marked
    // first and last.
    w.view().activate(ObjectiveLists::List::Points);
    w.list(ObjectiveLists::List::Points)->setCurrentRow(1);
    w.button("Delete")->click();
    EXPECT_EQ(s.headers[0].points.size(), 1u);
    // The remaining point keeps its type 3 and gains both marks: 3 + 768.
    EXPECT_EQ(s.headers[0].points[0].type, 3 + 768);
    EXPECT_EQ(lines(w.list(ObjectiveLists::List::Points)), (std::vector<std::string>{"0) 3)Taxi Pt"}));

    // Display switches flip their captions.
    w.button("Isolate")->click();
    EXPECT_EQ(w.button("Isolate")->text(), "Isolate Off");
    EXPECT_TRUE(w.view().display().isolate);

    // "Add" works on the point list; on the features it waits for a feature chooser.
    EXPECT_TRUE(w.button("Add")->isEnabled());
    // With points active, Add appends a point without asking for anything.
    w.button("Add")->click();
    EXPECT_EQ(s.headers[0].points.size(), 2u);
    w.list(ObjectiveLists::List::Features)->setFocus();
    w.view().activate(ObjectiveLists::List::Features);
    w.button("Copy")->click(); // refreshes the read-outs
    EXPECT_EQ(w.readout("SOI")->text(), "Features");
    // With features active, Add stays disabled and the feature count is unchanged.
    EXPECT_FALSE(w.button("Add")->isEnabled());
    EXPECT_EQ(s.features.size(), 3u);

    w.button("GoTo...")->click();
    w.button("Save As")->click();
    // Each button press reaches the host once.
    EXPECT_EQ(host.goTos, 1);
    EXPECT_EQ(host.saveAses, 1);
}

// The picture of the sample airbase with the sample's tiles and both kinds of labels.
TEST(OEEditDlg, ScreenshotOfTheSampleAirbaseWithTilesAndLabels) {
    app();
    TempDir dir;
    ScriptedUi quiet;
    // The sample database is written to a temporary folder. Its messages go to a separate
    // ScriptedUi, so ui holds only the messages from opening and loading.
    ASSERT_TRUE(makeSampleDatabase(dir / "objects", quiet));
    MemorySettingsStore store;
    Workspace ws(store);
    ScriptedUi ui;
    ASSERT_TRUE(openDatabase(dir / "objects" / "KoreaObj.hdr", ws, ui).ok());
    // Zero means loaded. On failure, the last message text is printed to explain why.
    ASSERT_EQ(LoadObjective(ws, ws.objective, 0, ui), 0) << (ui.calls.empty() ? "" : ui.calls.back().text);
    ASSERT_EQ(ws.objective.features.size(), 6u);
    // Every feature must have a non-empty model, so that the picture shows geometry.
    for (const FeatureEntry& f : ws.objective.features)
        ASSERT_TRUE(f.model && !f.model->empty()) << f.name();

    Host host;
    R1024OEEditDlg w(ws, ws.objective, ws.objectiveLists, ws.objectiveMemory, host, ui);
    w.open();
    const std::vector<uint8_t> script = ns::test::readBytes(dir / "objects" / "AirbaseTiles.txt");
    // The sample's tile script is parsed with the objects folder as its base, so the tile names
    // resolve there.
    w.view().loadTiles(parseTileScript(std::string(script.begin(), script.end()), (dir / "objects").string()),
                       ui);
    EXPECT_TRUE(ui.messages().empty());
    // Turns on tiles, feature labels, point labels and isolate, each from its start state.
    for (const char* name : {"Tiles", "Label", "PD Labels", "Isolate"})
        w.button(name)->click();
    w.button("Isolate")->click(); // back off: every header, and the selected point's label
    w.list(ObjectiveLists::List::Headers)->setCurrentRow(0);
    w.show();
    QApplication::processEvents();

    QImage picture = w.drawingArea()->render();
    // Tiles fill the ground around the centre; labels and features are drawn over them.
    int white = 0, other = 0;
    // Every fourth pixel in each direction is sampled. The tiles must cover enough ground that the
    // non-white samples exceed a quarter of the white ones.
    for (int y = 0; y < picture.height(); y += 4)
        for (int x = 0; x < picture.width(); x += 4)
            (picture.pixel(x, y) == qRgb(255, 255, 255) ? white : other)++;
    EXPECT_GT(other, white / 4);
    const std::string file = std::string(NODESMITH_BUILD_DIR) + "/nodesmith-objective-editor.png";
    // The whole window is saved under the build folder. Only the success of the save is checked.
    EXPECT_TRUE(w.grab().toImage().save(QString::fromStdString(file)));

    // Without tiles the ground is white.
    w.button("Tiles")->click();
    QImage plain = w.drawingArea()->render();
    int plainWhite = 0;
    for (int y = 0; y < plain.height(); y += 4)
        for (int x = 0; x < plain.width(); x += 4)
            if (plain.pixel(x, y) == qRgb(255, 255, 255)) ++plainWhite;
    // With tiles off, more samples are white than before.
    EXPECT_GT(plainWhite, white);
    // The objective's name is not fixed here, so only the start of the title is checked.
    EXPECT_EQ(host.title.rfind("Objective Display and Edit - Falcon4.ocd - ", 0), 0u);
}

} // namespace
