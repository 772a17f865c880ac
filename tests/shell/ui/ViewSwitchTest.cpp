/*
 * Drives the editor's main window through its views: the parent browser, the LOD data view, the
 * GoTo dialog and the exit paths. Answers to prompts are queued on the fixture's UI before the
 * click or command that consumes them: LOD numbers on ui.lodNumbers, and file names and
 * yes/no/cancel answers through ui.file and ui.answer. Each test then checks the visible view, the
 * window title, field texts, the enabled state of commands and the working Temp.lod file. Modal
 * dialogs such as GoTo are answered through answerDialog, whose return value decides where the
 * window goes next.
 */
#include "EditorFixture.h"

#include "session/Workspace.h"
#include "shell/ui/GoToDialogBox.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace ns;
using namespace ns::test;

namespace {

// Reads the text of the LOD data view field whose label is given; the labels include their
// trailing colon, e.g. "LOD #:".
QString field(EditorFixture& f, const char* label) {
    return f.window->lodDataView()->field(label)->text();
}

} // namespace

TEST(LodDataView, SelectLodShowsTheLodFromTheDatabase) {
    EditorFixture f;
    f.window->start(f.header());
    // Consumed by the LOD number prompt that "Select LOD" raises; without it the prompt would have
    // no answer.
    f.ui.lodNumbers.push_back(4);
    f.browser().button(fe::SelectLod)->click();
    ASSERT_EQ(f.view(), ViewLodData);
    EXPECT_EQ(f.title(), "LOD Data");
    EXPECT_FALSE(f.browser().isVisible());
    EXPECT_TRUE(f.window->lodDataView()->isVisible());
    auto asked = f.ui.ofKind(UiCall::Kind::GetLodNumber);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].mode, 5); // the LOD count, for "Max. LOD:"
    EXPECT_EQ(field(f, "LOD #:"), "4");
    EXPECT_EQ(field(f, "Parent:"), "3");
    EXPECT_EQ(field(f, "Name:"), "fcd 3"); // class 3, a feature, is the first to use parent 3
    // Offset and size must match the database directory entry for LOD 4.
    EXPECT_EQ(field(f, "LOD Offset:"), QString::number(f.db.ws.hdr.lods[4].fileOffset));
    EXPECT_EQ(field(f, "LOD Size:"), QString::number(f.db.ws.hdr.lods[4].byteSize));
    EXPECT_EQ(field(f, "Vectors:"), "8");
    EXPECT_EQ(field(f, "Normals:"), "2");
    EXPECT_EQ(field(f, "Textures:"), "2");
    EXPECT_EQ(field(f, "DOFs:"), "0");
    EXPECT_EQ(field(f, "Last LOD #:"), "4");
    EXPECT_EQ(field(f, "Last Parent #:"), "3");
    EXPECT_EQ(field(f, "Last CT #:"), "7");
    // The last texture number is the header's texture count minus one.
    EXPECT_EQ(field(f, "Last Texture #:"), QString::number(int(f.db.ws.hdr.textureCount) - 1));
    // LOD data enables the model-file group and the parent export, greys editing.
    EXPECT_TRUE(f.enabled(cmd::SaveModel));
    EXPECT_TRUE(f.enabled(cmd::SaveModelAs));
    EXPECT_FALSE(f.enabled(cmd::CutNode));
    EXPECT_TRUE(f.enabled(cmd::VerifyModel));
    EXPECT_TRUE(f.enabled(cmd::CalculateNormals));
    EXPECT_FALSE(f.enabled(cmd::OutputNodeTree)); // editing group
}

TEST(LodDataView, OpenLodFileShowsAnExternalFile) {
    EditorFixture f;
    f.window->start(f.header());
    auto file = f.db.root / "outside.lod";
    writeBytes(file, rootImage(7, 1, 4, 9));
    // The file lies outside the database, so the database-only fields show "n/a", and the size is
    // read from the file itself.
    f.ui.file(file.string());
    f.browser().button(fe::OpenLod)->click();
    ASSERT_EQ(f.view(), ViewLodData);
    EXPECT_EQ(field(f, "LOD #:"), "n/a");
    EXPECT_EQ(field(f, "Parent:"), "n/a");
    EXPECT_EQ(field(f, "Name:"), "n/a");
    EXPECT_EQ(field(f, "LOD Offset:"), "n/a");
    EXPECT_EQ(field(f, "Vectors:"), "7");
    EXPECT_EQ(field(f, "Textures:"), "4");
    EXPECT_EQ(field(f, "LOD Size:"), QString::number(std::filesystem::file_size(file)));

    // "Select LOD..." of the view loads from the database again.
    f.ui.lodNumbers.push_back(1);
    f.window->lodDataView()->button("Select LOD...")->click();
    EXPECT_EQ(field(f, "LOD #:"), "1");
    EXPECT_EQ(field(f, "Parent:"), "1");
}

TEST(LodDataView, AFailedLoadKeepsTheModelItReplacedOrTheBrowser) {
    EditorFixture f;
    f.window->start(f.header());
    auto file = f.db.root / "broken.lod";
    // A short byte image that the loader rejects.
    writeBytes(file, {1, 0, 0, 0, 2, 0, 0, 0, 9, 9, 9});

    // With no model yet the browser stays.
    f.ui.file(file.string());
    f.browser().button(fe::OpenLod)->click();
    EXPECT_TRUE(f.db.ws.doc.model.empty());
    EXPECT_EQ(f.view(), ViewParentSelection);
    EXPECT_EQ(f.title(), "LOD Parent Selection");
    // With no model loaded, a failed load leaves no working copy behind.
    EXPECT_FALSE(std::filesystem::exists(f.db.ws.settings.tempLodPath));

    // Over a loaded LOD the view goes on showing it, and Temp.lod still holds it.
    f.ui.lodNumbers.push_back(1);
    f.window->command(cmd::SelectModel);
    ASSERT_EQ(f.view(), ViewLodData);
    // Snapshot of the working file, to prove that the failed load over a loaded LOD leaves it
    // untouched.
    auto temp = readBytes(f.db.ws.settings.tempLodPath);
    f.ui.file(file.string());
    f.window->command(cmd::OpenModelFile);
    EXPECT_FALSE(f.db.ws.doc.model.empty());
    EXPECT_EQ(f.db.ws.doc.source.currentLod, 1);
    EXPECT_EQ(f.view(), ViewLodData);
    EXPECT_EQ(f.title(), "LOD Data");
    EXPECT_EQ(field(f, "LOD #:"), "1");
    EXPECT_EQ(field(f, "Vectors:"), "6");
    EXPECT_EQ(readBytes(f.db.ws.settings.tempLodPath), temp);
    EXPECT_TRUE(f.window->isVisible());
    int failures = 0; // the parser says what is damaged before each
    for (const UiCall& m : f.ui.messages())
        failures += m.text == "Model failed to load.  Aborting.";
    // One failure message per load attempt: one from the browser and one over the loaded LOD.
    EXPECT_EQ(failures, 2);
    EXPECT_EQ(f.ui.lastMessage().title, "Model Load Error");
}

TEST(GoTo, ButtonsFollowTheView) {
    EditorFixture f;
    f.window->start(f.header());
    std::map<QString, bool> seen;
    int answer = 0;
    // Records each button's enabled state; the returned value is the view to switch to, and 0
    // leaves the view as it is.
    f.answerDialog = [&](QDialog& d) {
        auto& box = dynamic_cast<GoToDialogBox&>(d);
        EXPECT_EQ(box.windowTitle(), "Go Where?");
        for (const char* caption : {"No Where", "CT Records", "Parent Record", "LOD Data", "Model Editor",
                                    "Objective Editor", "Exit to Desktop"})
            seen[caption] = box.button(caption)->isEnabled();
        return answer;
    };
    f.browser().button(fe::GoTo)->click();
    // From the browser only "No Where" and "Exit to Desktop" are available.
    std::map<QString, bool> inBrowser = {
        {"No Where", true},      {"CT Records", false},       {"Parent Record", false}, {"LOD Data", false},
        {"Model Editor", false}, {"Objective Editor", false}, {"Exit to Desktop", true}};
    EXPECT_EQ(seen, inBrowser);

    f.ui.lodNumbers.push_back(2);
    f.window->command(cmd::SelectModel);
    ASSERT_EQ(f.view(), ViewLodData);
    // Returned by the dialog opened from the data view, so the window switches to the parent view.
    answer = ViewParentSelection;
    f.window->lodDataView()->button("GoTo...")->click();
    EXPECT_TRUE(seen["CT Records"]);
    EXPECT_FALSE(seen["LOD Data"]);
    EXPECT_FALSE(seen["Model Editor"]);
    EXPECT_TRUE(seen["Parent Record"]); // the parent view is built
    EXPECT_EQ(f.view(), ViewParentSelection);
    // The view left behind is remembered as the previous view.
    EXPECT_EQ(f.window->state().previousView, ViewLodData);
    EXPECT_EQ(f.title(), "LOD Parent Selection");
    EXPECT_FALSE(f.enabled(cmd::SaveModel));
    EXPECT_TRUE(f.browser().isVisible());
    EXPECT_FALSE(f.window->lodDataView()->isVisible());
}

TEST(GoTo, CancelledSelectModelOffersTheViews) {
    EditorFixture f;
    f.window->start(f.header());
    int dialogs = 0;
    f.answerDialog = [&](QDialog&) {
        ++dialogs;
        return 0;
    };
    // A cancelled LOD number prompt leads to exactly one dialog, and answering it with 0 keeps the
    // browser.
    f.ui.lodNumbers.push_back(kLodNumberCancelled);
    f.window->command(cmd::SelectModel);
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(f.view(), ViewParentSelection);
}

TEST(Exit, AsksToSaveAChangedModelAndRemovesTheWorkingFile) {
    EditorFixture f;
    f.window->start(f.header());
    f.ui.lodNumbers.push_back(1);
    f.window->command(cmd::SelectModel);
    std::filesystem::path temp = f.db.ws.settings.tempLodPath;
    ASSERT_TRUE(std::filesystem::exists(temp));
    f.db.ws.doc.model.changed = true;

    // The first Exit is cancelled at the save question, so the editor stays open.
    f.ui.answer(Answer::Cancel);
    f.window->command(cmd::Exit);
    EXPECT_FALSE(f.window->exited());
    EXPECT_TRUE(f.window->isVisible());
    EXPECT_EQ(f.ui.ofKind(UiCall::Kind::Ask).back().title, "Save LOD?");

    f.ui.answer(Answer::No);
    // The second Exit answers "No": nothing is saved, the working file is deleted and the model
    // emptied.
    f.window->lodDataView()->button("Exit  NS")->click();
    EXPECT_TRUE(f.window->exited());
    EXPECT_FALSE(f.window->isVisible());
    EXPECT_FALSE(std::filesystem::exists(temp));
    EXPECT_TRUE(f.db.ws.doc.model.empty());
    // Fails if any queued answer went unused.
    f.ui.expectAllUsed();
}

TEST(Exit, CloseBoxAsksNothingAndLeavesTheWorkingFile) {
    EditorFixture f;
    f.window->start(f.header());
    f.ui.lodNumbers.push_back(1);
    f.window->command(cmd::SelectModel);
    f.db.ws.doc.model.changed = true;
    // Closing the window skips the save question and leaves Temp.lod in place, unlike the Exit
    // command.
    f.window->close();
    EXPECT_FALSE(f.window->isVisible());
    EXPECT_TRUE(f.ui.ofKind(UiCall::Kind::Ask).empty());
    EXPECT_TRUE(std::filesystem::exists(f.db.ws.settings.tempLodPath));
}

TEST(Exit, FromGoToEndsTheEditor) {
    EditorFixture f;
    f.window->start(f.header());
    f.answerDialog = [&](QDialog& d) {
        // Clicking "Exit to Desktop" inside the dialog ends the editor, and the dialog's result is
        // passed back.
        dynamic_cast<GoToDialogBox&>(d).button("Exit to Desktop")->click();
        return d.result();
    };
    f.window->command(cmd::GoTo);
    EXPECT_TRUE(f.window->exited());
    EXPECT_FALSE(f.window->isVisible());
}

TEST(Window, SizedAroundEachViewAndNotResizable) {
    EditorFixture f;
    f.window->start(f.header());
    QSize browser = f.window->size();
    // Equal minimum and maximum sizes make the window fixed-size; it is sized again for each view.
    EXPECT_EQ(f.window->minimumSize(), f.window->maximumSize());
    EXPECT_GE(browser.width(), f.browser().sizeHint().width());
    EXPECT_GE(browser.height(), f.browser().sizeHint().height());
    f.ui.lodNumbers.push_back(0);
    f.window->command(cmd::SelectModel);
    ASSERT_EQ(f.view(), ViewLodData);
    EXPECT_EQ(f.window->minimumSize(), f.window->maximumSize());
    EXPECT_NE(f.window->size(), browser);
    EXPECT_EQ(f.window->lodDataView()->pos(), QPoint(0, 0));
}

TEST(Exit, BrowserButtonEndsTheEditor) {
    EditorFixture f;
    f.window->start(f.header());
    f.browser().button(fe::ExitNs)->click();
    EXPECT_TRUE(f.window->exited());
    // The front end pointer is cleared at once, but the widget is only scheduled for deletion.
    EXPECT_EQ(f.window->frontEnd(), nullptr);
    // Flushes the pending deferred deletes so the front end dialog is really gone before children
    // are counted.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(f.window->findChildren<FrontEndDlg*>().isEmpty());
}
