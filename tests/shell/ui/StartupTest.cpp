/*
 * Starts the main window in several ways and checks the view, title, enabled commands and stored
 * paths that result. A header path passed to start is used directly; without one the window asks
 * for the header file, and a cancel leaves a window with no header and only the menu bar. A
 * journal left by an unfinished change is rolled back before the header is read. The Menus tests
 * check which commands are built, enabled or checked, and that triggering them reaches the
 * workspace and the preference store. expectWholeMenuBar makes sure every top-level menu fits on
 * the bar.
 */
#include "EditorFixture.h"

#include "platform/Transaction.h"
#include "session/Workspace.h"
#include "shell/SampleDatabase.h"

#include <QMenuBar>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace ns;
using namespace ns::test;

namespace {

// Every menu of the bar has room: none is pushed behind the bar's overflow button.
void expectWholeMenuBar(MainWindow& window) {
    // Events are processed so the bar has its final width; each menu's geometry must be valid and
    // end inside the bar, and Qt's extension button, qt_menubar_ext_button, must be absent or
    // hidden.
    QApplication::processEvents();
    QMenuBar* bar = window.menuBar();
    EXPECT_GE(bar->width(), bar->sizeHint().width());
    for (QAction* a : bar->actions()) {
        QRect r = bar->actionGeometry(a);
        EXPECT_TRUE(r.isValid() && r.right() < bar->width()) << a->text().toStdString();
    }
    auto* overflow = bar->findChild<QToolButton*>("qt_menubar_ext_button");
    EXPECT_TRUE(overflow == nullptr || !overflow->isVisible());
}

} // namespace

TEST(Startup, ObjectsOptionOpensTheBrowserWithoutAsking) {
    EditorFixture f;
    // With the store emptied there is no saved path; the header given to start is used without a
    // file dialog, and its folder is written back as FalconObjects with a trailing separator.
    f.db.store.values.clear();
    f.window->start(f.header());
    EXPECT_TRUE(f.ui.ofKind(UiCall::Kind::ChooseFile).empty());
    EXPECT_EQ(f.db.store.read("Paths", "FalconObjects"), withTrailingSeparator(f.db.objects.string()));
    EXPECT_EQ(f.view(), ViewParentSelection);
    EXPECT_EQ(f.title(), "LOD Parent Selection");
    EXPECT_FALSE(f.window->state().noHeader);
    // The fixture header yields 8 browser rows and 5 LODs.
    EXPECT_EQ(f.browser().rows().size(), 8u);
    EXPECT_TRUE(f.browser().isVisible());
    EXPECT_EQ(f.db.ws.hdr.lodCount, 5u);
    // Parent selection greys the model-file and editing groups and the parent export.
    EXPECT_FALSE(f.enabled(cmd::SaveModel));
    EXPECT_FALSE(f.enabled(cmd::CutNode));
    EXPECT_FALSE(f.enabled(cmd::WriteF4pParent));
    EXPECT_TRUE(f.enabled(cmd::SelectModel));
    EXPECT_TRUE(f.enabled(cmd::ShowLastIndices));
    EXPECT_TRUE(f.ui.messages().empty());
}

TEST(Startup, AChangeThatDidNotFinishIsUndoneBeforeTheHeaderIsRead) {
    EditorFixture f;
    // The journal sits beside the header in the objects folder; the original bytes are read first
    // so they can be compared after recovery.
    const auto journal = f.db.objects / "KoreaObj.journal";
    const std::vector<uint8_t> hdr = readBytes(f.db.hdrFile()), lod = readBytes(f.db.lodFile());
    const std::vector<uint8_t> garbage(lod.size(), 0xEE);
    {
        // A change whose undo could not finish either leaves its journal, as a kill would.
        setFileFault("eio@fsync:4+");
        Transaction tx(journal);
        // Both writes go through the transaction: the LOD file is overwritten at offset 0 with
        // 0xEE bytes and the header is replaced by 100 such bytes; commit then fails under the
        // file fault, and the fault is cleared before the block ends.
        EXPECT_TRUE(tx.overwrite(f.db.lodFile(), 0, garbage));
        EXPECT_TRUE(tx.replaceFile(f.db.hdrFile(), std::vector<uint8_t>(100, 0xEE)));
        EXPECT_FALSE(tx.commit());
        setFileFault("");
    }
    // The data file as a kill after the writes in place leaves it.
    writeBytes(f.db.lodFile(), garbage);
    ASSERT_TRUE(std::filesystem::exists(journal));
    // Start must find the journal, restore both files byte for byte, remove the journal and report
    // the recovery once with an Information message.
    f.window->start(f.header());
    ASSERT_EQ(f.ui.messages().size(), 1u);
    EXPECT_EQ(f.ui.lastMessage().title, "Object Database Recovered");
    EXPECT_EQ(f.ui.lastMessage().icon, Icon::Information);
    EXPECT_EQ(readBytes(f.db.lodFile()), lod);
    EXPECT_EQ(readBytes(f.db.hdrFile()), hdr);
    EXPECT_FALSE(std::filesystem::exists(journal));
    EXPECT_EQ(f.db.ws.hdr.lodCount, 5u);
    EXPECT_EQ(f.view(), ViewParentSelection);
}

TEST(Startup, TheHeaderDialogIsAskedWhenNoFolderIsGiven) {
    EditorFixture f;
    // The queued file answers the only header prompt, whose title and preset name are checked.
    f.ui.file(f.header());
    f.window->start();
    auto asked = f.ui.ofKind(UiCall::Kind::ChooseFile);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].file.title, "Open Falcon 4 Object Header File");
    EXPECT_EQ(asked[0].file.presetName, "KoreaObj.hdr");
    EXPECT_EQ(f.view(), ViewParentSelection);
    EXPECT_EQ(f.db.ws.settings.objectsFolder, withTrailingSeparator(f.db.objects.string()));
}

TEST(Startup, CancelledHeaderLeavesTheMenuOnly) {
    EditorFixture f;
    f.ui.cancelFile();
    f.window->start();
    EXPECT_TRUE(f.window->state().noHeader);
    EXPECT_EQ(f.view(), ViewNone);
    EXPECT_EQ(f.window->frontEnd(), nullptr);
    EXPECT_EQ(f.window->height(), 300);
    EXPECT_GE(f.window->width(), 300);
    EXPECT_EQ(f.window->pos(), QPoint(100, 100));
    EXPECT_TRUE(f.window->menuBar()->isVisible());
    expectWholeMenuBar(*f.window);
    // Commands that need a header or a model are disabled, while Exit, About and the preference
    // commands stay usable.
    for (int id :
         {cmd::SelectModel, cmd::OpenModelFile, cmd::ShowLastIndices, cmd::AppendParent, cmd::ViewerByLod})
        EXPECT_FALSE(f.enabled(id)) << id;
    for (int id : {cmd::Exit, cmd::About, cmd::HiResDisplay, cmd::MinSearchArea, cmd::ViewerCommands})
        EXPECT_TRUE(f.enabled(id)) << id;
    // Sent by number anyway, a header command refuses with a message.
    f.window->command(cmd::ShowLastIndices);
    ASSERT_EQ(f.ui.messages().size(), 1u);
    EXPECT_EQ(f.ui.lastMessage().icon, Icon::Warning);
    EXPECT_EQ(
        f.ui.lastMessage().text,
        "No object header is loaded.\nChoose KoreaObj.hdr with File > Open Object Header... to use this "
        "command.");
}

TEST(Startup, AfterACancelledStartFileOpenObjectHeaderLoadsTheChosenHeader) {
    EditorFixture f;
    f.ui.cancelFile();
    f.window->start();
    ASSERT_TRUE(f.window->state().noHeader);
    QAction* open = f.window->action(cmd::OpenObjectHeader);
    ASSERT_NE(open, nullptr);
    EXPECT_TRUE(open->isEnabled());
    EXPECT_EQ(open->text(), "Open Object &Header...");

    // Cancelled again: still no header.
    f.ui.cancelFile();
    open->trigger();
    EXPECT_TRUE(f.window->state().noHeader);
    EXPECT_EQ(f.window->frontEnd(), nullptr);

    f.ui.file(f.header());
    open->trigger();
    // Three file prompts were made, one at start and one for each trigger; the third is the one
    // that succeeded.
    auto asked = f.ui.ofKind(UiCall::Kind::ChooseFile);
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[2].file.title, "Open Falcon 4 Object Header File");
    EXPECT_EQ(asked[2].file.presetName, "KoreaObj.hdr");
    EXPECT_FALSE(f.window->state().noHeader);
    EXPECT_EQ(f.db.ws.settings.objectsFolder, withTrailingSeparator(f.db.objects.string()));
    // The chosen folder is stored both in the settings and in the store under Paths/FalconObjects.
    EXPECT_EQ(f.db.store.read("Paths", "FalconObjects"), withTrailingSeparator(f.db.objects.string()));
    EXPECT_EQ(f.db.ws.hdr.lodCount, 5u);
    EXPECT_EQ(f.view(), ViewParentSelection);
    EXPECT_EQ(f.title(), "LOD Parent Selection");
    ASSERT_NE(f.window->frontEnd(), nullptr);
    EXPECT_TRUE(f.browser().isVisible());
    EXPECT_EQ(f.browser().rows().size(), 8u);
    EXPECT_TRUE(f.enabled(cmd::SelectModel));
    EXPECT_TRUE(f.enabled(cmd::ShowLastIndices));
    EXPECT_TRUE(f.ui.messages().empty()) << f.ui.lastMessage().text;
    expectWholeMenuBar(*f.window);
}

TEST(Startup, OpenObjectHeaderSwitchesToAnotherDatabase) {
    EditorFixture f;
    f.window->start(f.header());
    f.ui.lodNumbers.push_back(2);
    f.window->command(cmd::SelectModel);
    ASSERT_EQ(f.view(), ViewLodData);

    // A second database with two LODs and two classes is written so the switch shows in the
    // counts.
    SampleDb other;
    other.writeDatabase({{rootImage(4, 2, 1, 1)}, {rootImage(6, 3, 2, 2)}}, {{0}, {1}});
    other.writeClasses(classesUsing({0, 1}));
    // An unreadable choice keeps the database that is open.
    f.ui.file((other.objects / "missing.hdr").string());
    // A header file that does not exist gives an Error message and leaves the header, LOD 2 and
    // the LOD data view as they were.
    f.window->command(cmd::OpenObjectHeader);
    EXPECT_EQ(f.ui.lastMessage().title, "Error");
    EXPECT_EQ(f.db.ws.hdr.lodCount, 5u);
    EXPECT_EQ(f.db.ws.doc.source.currentLod, 2);
    EXPECT_EQ(f.view(), ViewLodData);

    f.ui.file(other.hdrFile().string());
    f.window->command(cmd::OpenObjectHeader);
    EXPECT_EQ(f.db.ws.settings.objectsFolder, withTrailingSeparator(other.objects.string()));
    EXPECT_EQ(f.db.ws.hdr.lodCount, 2u);
    EXPECT_EQ(f.db.ws.classes.count(), 2);
    EXPECT_TRUE(f.db.ws.doc.model.empty()); // LOD 2 belonged to the other database
    EXPECT_EQ(f.view(), ViewParentSelection);
    // Switching closes the LOD data view and empties the model, so SaveModel is disabled again.
    EXPECT_EQ(f.window->lodDataView(), nullptr);
    EXPECT_EQ(f.browser().rows().size(), 2u);
    EXPECT_FALSE(f.enabled(cmd::SaveModel));
}

TEST(Startup, AnUnreadableHeaderRunsWithoutOne) {
    EditorFixture f;
    // A path that cannot be read gives an Error and a window with no header, as a cancel would.
    f.window->start((f.db.objects / "missing.hdr").string());
    EXPECT_TRUE(f.window->state().noHeader);
    EXPECT_EQ(f.ui.lastMessage().title, "Error");
}

TEST(Startup, WrittenSampleDatabaseListsEveryClass) {
    SampleWindow s;
    ASSERT_NE(s.window->frontEnd(), nullptr);
    MainWindow& window = *s.window;
    Workspace& ws = s.ws;
    ScriptedUi& ui = s.ui;
    EXPECT_GT(ws.classes.count(), 6); // the sample has classes of every File Type
    // There is one browser row per class.
    EXPECT_EQ(static_cast<int>(window.frontEnd()->rows().size()), ws.classes.count());
    EXPECT_TRUE(ui.messages().empty()) << ui.lastMessage().text;
}

TEST(Menus, DeveloperMenuAndPreferences) {
    EditorFixture plain;
    plain.window->start(plain.header());
    // The plain fixture builds no ReloadHeader action; the fixture built with true adds the Dev
    // Utilities and Find Node menus.
    EXPECT_EQ(plain.window->action(cmd::ReloadHeader), nullptr);

    EditorFixture f(true);
    f.window->start(f.header());
    QStringList captions;
    for (QAction* a : f.window->menuBar()->actions())
        captions << a->text();
    EXPECT_TRUE(captions.contains("Dev Utilities"));
    EXPECT_TRUE(captions.contains("&Find Node..."));
    EXPECT_FALSE(f.enabled(cmd::InstallModel));
    EXPECT_TRUE(f.enabled(cmd::ReloadHeader));
    // Commands whose work is not in this build are grey.
    EXPECT_FALSE(f.enabled(cmd::CutNode));
    EXPECT_TRUE(f.enabled(cmd::Import3ds));
    EXPECT_TRUE(f.enabled(cmd::ImportP3d));
    EXPECT_FALSE(f.enabled(cmd::ExportSlots));
    EXPECT_TRUE(f.enabled(cmd::FindCtsUsingLod));

    QAction* hiRes = f.window->action(cmd::HiResDisplay);
    EXPECT_FALSE(hiRes->isChecked());
    // Triggering the checkable action writes "1" under Preferences/HiRes.
    hiRes->trigger();
    EXPECT_TRUE(hiRes->isChecked());
    EXPECT_EQ(f.db.store.read("Preferences", "HiRes"), "1");
    // A cancelled number prompt leaves MinSearchArea stored as "2".
    f.ui.number(kNumberCancelled);
    f.window->command(cmd::MinSearchArea);
    EXPECT_EQ(f.db.store.read("Preferences", "MinSearchArea"), "2");
    f.window->action(cmd::UseTreeFiles)->trigger();
    EXPECT_TRUE(f.db.ws.settings.useTreeFiles);
    EXPECT_TRUE(f.window->action(cmd::UseTreeFiles)->isChecked());
}

TEST(Menus, HeaderCommandsWork) {
    EditorFixture f;
    f.window->start(f.header());
    f.window->command(cmd::ShowLastIndices);
    EXPECT_EQ(f.ui.lastMessage().title, "Last Indices");
    // The header starts with four parents, so the appended one gets ID 4 and the count becomes 5.
    f.window->action(cmd::AppendParent)->trigger();
    EXPECT_EQ(f.db.ws.hdr.parentCount, 5u);
    EXPECT_EQ(f.ui.lastMessage().text, "The Parent ID# 4 has been appended.");
}

TEST(Menus, CommandsReachTheirCoreOperations) {
    EditorFixture f;
    f.window->start(f.header());

    // The delete prompt is answered No; exactly one Ask must have been made, with this text and
    // title.
    f.ui.answer(Answer::No);
    f.window->action(cmd::DeleteTexture)->trigger();
    auto asked = f.ui.ofKind(UiCall::Kind::Ask);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].text, "This function will delete the last appended texture or a selected texture.\nDo "
                             "you wish to continue?");
    EXPECT_EQ(asked[0].title, "Delete Texture");

    // Palette 5 is refused as an original palette, and the number prompt must have been made in
    // Palette mode.
    f.ui.number(5);
    f.window->action(cmd::AddPalette)->trigger();
    EXPECT_EQ(f.ui.lastMessage().text, "You cannot replace the original F4 palettes");
    EXPECT_EQ(f.ui.lastMessage().title, "Add/Replace Palette");
    EXPECT_EQ(f.ui.ofKind(UiCall::Kind::GetNumber).back().number.mode, NumberMode::Palette);

    f.window->action(cmd::CheckLodFile)->trigger();
    EXPECT_EQ(f.ui.lastMessage().title, "KoreaObj.lod Compacting");

    // Sent by number while no model is loaded, a model command refuses.
    f.window->command(cmd::SaveModel);
    EXPECT_EQ(f.ui.lastMessage().text, "No LOD is loaded.");
    f.ui.expectAllUsed();
}
