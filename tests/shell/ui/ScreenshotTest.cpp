/*
 * Renders the main window and its views on real data and saves each as a PNG in the build folder,
 * checking what the picture depends on as it goes. The sample database window supplies the
 * browser, the LOD data view and the objective editor, and the plain fixture supplies a window
 * with no header and a filtered browser. expectReadable measures each browser name, code and field
 * with the widget's font metrics, so text that gets cut off fails. Scripted answers such as queued
 * LOD numbers and a dialog runner take the user's place, and each grab follows processEvents so
 * layout is finished.
 */
#include "EditorFixture.h"

#include "objectives/ui/OEEditDlg.h"
#include "objectives/ui/OEFeatureDlg.h"
#include "session/Workspace.h"
#include "shell/SampleDatabase.h"

#include <QHeaderView>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace ns;
using namespace ns::test;

namespace {

// Every listed name and every field's text fits its column or edit without being cut.
void expectReadable(FrontEndDlg& browser) {
    QTreeWidget* list = browser.list();
    QFontMetrics metrics(list->font());
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = list->topLevelItem(i);
        // Each text's horizontal advance plus an 8-pixel margin must fit: a 120-pixel name needs a
        // column at least 128 pixels wide.
        EXPECT_LE(metrics.horizontalAdvance(item->text(1)) + 8, list->columnWidth(1))
            << item->text(1).toStdString();
        EXPECT_LE(metrics.horizontalAdvance(item->text(0)) + 8, list->columnWidth(0));
    }
    // The column-0 header gets a 16-pixel margin instead of 8.
    EXPECT_LE(metrics.horizontalAdvance(list->headerItem()->text(0)) + 16, list->columnWidth(0));
    for (int id : {fe::Name, fe::Domain, fe::Class, fe::Mode, fe::FileType}) {
        QLineEdit* e = browser.edit(id);
        EXPECT_LE(QFontMetrics(e->font()).horizontalAdvance(e->text()) + 8, e->width())
            << e->text().toStdString();
    }
}

} // namespace

TEST(Screenshot, MainWindowOnTheSampleDatabase) {
    SampleWindow s;
    ASSERT_NE(s.window->frontEnd(), nullptr);
    MainWindow& window = *s.window;
    Workspace& ws = s.ws;
    ScriptedUi& ui = s.ui;
    // A class whose codes all have names, so the fields show them.
    for (const BrowserRow& row : window.frontEnd()->rows())
        if (ws.classes.entries[std::size_t(row.ct)].fileType == FileTypeVehicle) {
            window.frontEnd()->selectCt(row.ct);
            break;
        }
    QApplication::processEvents();
    // Events are processed before measuring so the columns and edits have their final widths.
    expectReadable(*window.frontEnd());

    QImage shot = window.grab().toImage();
    // The grab is in device pixels: at a ratio of 2, an 800×600 window gives a 1600×1200 image.
    EXPECT_EQ(shot.size(), window.size() * shot.devicePixelRatio());
    std::string file = std::string(NODESMITH_BUILD_DIR) + "/nodesmith-main-window.png";
    EXPECT_TRUE(shot.save(QString::fromStdString(file)));

    // The queued LOD number 1 answers the prompt from SelectModel, which must leave the LOD data
    // view current before its grab.
    ui.lodNumbers.push_back(1);
    window.command(cmd::SelectModel);
    ASSERT_EQ(window.state().currentView, ViewLodData);
    QApplication::processEvents();
    std::string lodFile = std::string(NODESMITH_BUILD_DIR) + "/nodesmith-lod-data.png";
    EXPECT_TRUE(window.grab().toImage().save(QString::fromStdString(lodFile)));
}

TEST(Screenshot, WindowWithoutAHeaderShowsItsWholeMenuBar) {
    EditorFixture f;
    f.ui.cancelFile();
    f.window->start();
    QApplication::processEvents();
    std::string file = std::string(NODESMITH_BUILD_DIR) + "/nodesmith-no-header.png";
    EXPECT_TRUE(f.window->grab().toImage().save(QString::fromStdString(file)));
    // The File menu with its way to a header.
    QMenu* fileMenu =
        f.window->action(cmd::OpenObjectHeader)->associatedObjects().isEmpty()
            ? nullptr
            : qobject_cast<QMenu*>(f.window->action(cmd::OpenObjectHeader)->associatedObjects()[0]);
    ASSERT_NE(fileMenu, nullptr);
    // Popping the menu up at the window's corner makes it paint so it can be grabbed; hiding it
    // afterwards leaves no open popup behind.
    fileMenu->popup(f.window->mapToGlobal(QPoint(0, 0)));
    QApplication::processEvents();
    std::string menuFile = std::string(NODESMITH_BUILD_DIR) + "/nodesmith-file-menu.png";
    EXPECT_TRUE(fileMenu->grab().toImage().save(QString::fromStdString(menuFile)));
    fileMenu->hide();
}

TEST(Screenshot, BrowserWithTheCurrentClassFilteredOut) {
    EditorFixture f;
    f.window->start(f.header());
    ASSERT_TRUE(f.browser().selectCt(1));
    // Clicks the header of column 1 and then the Units filter; with class 1 selected, ParentUpdate
    // must then be disabled.
    Q_EMIT f.browser().list()->header()->sectionClicked(1);
    f.browser().filterButton(fe::Units)->click();
    QApplication::processEvents();
    EXPECT_FALSE(f.browser().button(fe::ParentUpdate)->isEnabled());
    std::string file = std::string(NODESMITH_BUILD_DIR) + "/nodesmith-browser-filtered.png";
    EXPECT_TRUE(f.window->grab().toImage().save(QString::fromStdString(file)));
}

TEST(Screenshot, BrowserEditOpensTheObjectiveEditorOnTheSampleAirbase) {
    SampleWindow s;
    ASSERT_NE(s.window->frontEnd(), nullptr);
    MainWindow& window = *s.window;
    Workspace& ws = s.ws;
    ScriptedUi& ui = s.ui;
    int airbase = -1;
    // The loop keeps the last class named "Sample Airbase"; if there is none, -1 stays and the
    // assert stops here.
    for (int ct = 0; ct < ws.classes.count(); ++ct)
        if (ws.classes.entries[std::size_t(ct)].name == std::string("Sample Airbase")) airbase = ct;
    ASSERT_GE(airbase, 0);
    ASSERT_TRUE(window.frontEnd()->selectCt(airbase));
    // An objective read from an export file before gives way to the chosen record.
    ws.objective.source.kind = ObjectiveSource::Kind::ExportFile;
    ws.objective.source.exportPath = (s.dir / "old.leo").string();
    QPushButton* edit = window.frontEnd()->button(fe::Edit);
    ASSERT_TRUE(edit->isEnabled());
    // Edit loads the selected record into the objective, replacing the export-file source set
    // above, and shows the editor with six features.
    edit->click();
    ASSERT_EQ(window.state().currentView, ViewObjectiveEditor);
    auto* editor = qobject_cast<OEEditDlg*>(window.viewWidget(ViewObjectiveEditor));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->list(ObjectiveLists::List::Features)->count(), int(ws.objective.features.size()));
    EXPECT_EQ(ws.objective.features.size(), 6u);
    EXPECT_TRUE(window.windowTitle().startsWith("Objective Display and Edit - "));
    EXPECT_TRUE(window.windowTitle().contains("Sample Airbase")) << window.windowTitle().toStdString();
    // The item dialogs and the tile setup come from the main window.
    EXPECT_TRUE(editor->button("Tile Setup")->isEnabled());
    EXPECT_TRUE(editor->button("Add")->isEnabled());
    QApplication::processEvents();
    std::string file = std::string(NODESMITH_BUILD_DIR) + "/nodesmith-objective-view.png";
    EXPECT_TRUE(window.grab().toImage().save(QString::fromStdString(file)));

    // A double click on a feature opens its dialog, whose viewer and parent buttons the window serves.
    std::vector<std::string> opened;
    // The runner sees each dialog the window runs; it records a feature dialog, checks its
    // buttons, and returns 0 so every dialog ends cancelled.
    window.setDialogRunner([&opened](QDialog& dialog) {
        if (auto* feature = qobject_cast<OEFeatureDlg*>(&dialog)) {
            opened.push_back("feature");
            EXPECT_TRUE(feature->button("3-D Viewer")->isEnabled());
            EXPECT_TRUE(feature->button("Normal")->isEnabled());
            EXPECT_TRUE(feature->button("View Textures")->isEnabled());
        }
        return 0;
    });
    QListWidget* features = editor->list(ObjectiveLists::List::Features);
    features->setCurrentRow(0);
    Q_EMIT features->itemDoubleClicked(features->item(0));
    EXPECT_EQ(opened, std::vector<std::string>{"feature"});
    EXPECT_FALSE(ws.objective.changed) << "a cancelled dialog changes nothing";
    ui.expectAllUsed();
}
