/*
 * Drives ViewerLauncher with a ScriptedUi, an in-memory settings store and a recorder in place of
 * the process start. The viewer path is asked for through a file dialog when no usable one is
 * stored, saved under Paths/ModelViewer, then started with a LOD number or a file path as its
 * single argument. The tests also cover cancel and failure messages, the LOD-number and file entry
 * points, and the quoted command line. The real detached start is checked for the error codes it
 * returns.
 */
#include "shell/ViewerLaunch.h"
#include "support/ScriptedUi.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace ns;
using ns::test::ScriptedUi;

namespace {

struct Fixture {
    test::TempDir dir;
    MemorySettingsStore store;
    AppSettings settings;
    ScriptedUi ui;
    std::vector<ProcessRequest> started;
    int failWith = 0;
    // The launcher is built with the real startDetachedProcess and its start member is replaced in
    // the constructor body, so these launcher tests only record requests.
    ViewerLauncher launcher{settings, store, ui, startDetachedProcess, {}};
    std::string viewer;

    Fixture() {
        settings.objectsFolder = dir.folder() + "objects/";
        settings.startFolder = dir.folder();
        // The viewer must exist on disk, so three bytes are written under the program name the
        // launcher expects.
        viewer = (dir / viewerProgramName()).string();
        test::writeBytes(viewer, {1, 2, 3});
        // The recorder keeps each request and reports failWith both as the error code and, when
        // nonzero, as a failed start.
        launcher.start = [this](const ProcessRequest& r, int& error) {
            started.push_back(r);
            error = failWith;
            return failWith == 0;
        };
    }
};

} // namespace

TEST(ViewerLaunch, AsksForTheViewerOnceAndRemembersIt) {
    Fixture f;
    f.ui.file(f.viewer);
    // The first show finds no stored path, so it asks once and stores the chosen file under
    // Paths/ModelViewer.
    ASSERT_TRUE(f.launcher.showLod(3));
    ASSERT_EQ(f.ui.ofKind(test::UiCall::Kind::ChooseFile).size(), 1u);
    FileRequest asked = f.ui.ofKind(test::UiCall::Kind::ChooseFile)[0].file;
    EXPECT_EQ(asked.title, "Locate OpenGL Viewer");
    EXPECT_EQ(asked.presetName, viewerProgramName());
    ASSERT_EQ(asked.filters.size(), 1u);
    EXPECT_EQ(asked.filters[0].first, "3-D Model Viewer");
    EXPECT_NE(asked.filters[0].second, "*.exe");
    EXPECT_TRUE(asked.executablesOnly);
    EXPECT_EQ(f.store.read("Paths", "ModelViewer"), f.viewer);

    // A second show reads the stored path, so no dialog opens; a path with a space stays one
    // argument, neither split nor quoted.
    ASSERT_TRUE(f.launcher.showFile("/data/my model.lod"));
    EXPECT_EQ(f.ui.ofKind(test::UiCall::Kind::ChooseFile).size(), 1u); // not asked again
    ASSERT_EQ(f.started.size(), 2u);
    EXPECT_EQ(f.started[0].program, f.viewer);
    EXPECT_EQ(f.started[0].arguments, std::vector<std::string>{"3"});
    EXPECT_EQ(f.started[0].workingFolder, f.settings.objectsFolder);
    EXPECT_EQ(f.started[1].arguments, std::vector<std::string>{"/data/my model.lod"});
}

TEST(ViewerLaunch, AStaleViewerPathIsAskedForAgain) {
    Fixture f;
    f.store.write("Paths", "ModelViewer", (f.dir / "gone").string());
    // The stored path names a file that was never written, so the launcher asks again; cancelling
    // returns false with no message and keeps the old entry.
    f.ui.cancelFile();
    EXPECT_FALSE(f.launcher.showLod(0));
    EXPECT_TRUE(f.started.empty());
    EXPECT_TRUE(f.ui.messages().empty()); // cancel ends silently
    EXPECT_EQ(f.store.read("Paths", "ModelViewer"), (f.dir / "gone").string());
}

TEST(ViewerLaunch, FailuresAreReported) {
    Fixture f;
    // A FileChoice carrying errorCode 12 is reported as a file error. Then, with a stored path
    // that exists, a start failing with code 2 names the viewer program and that code.
    FileChoice broken;
    broken.errorCode = 12;
    f.ui.files.push_back(broken);
    EXPECT_FALSE(f.launcher.showLod(0));
    EXPECT_EQ(f.ui.lastMessage().text, "File error# 12");
    EXPECT_EQ(f.ui.lastMessage().title, "Error");

    f.store.write("Paths", "ModelViewer", f.viewer);
    f.failWith = 2;
    EXPECT_FALSE(f.launcher.showLod(0));
    EXPECT_EQ(f.ui.lastMessage().text, "Error starting " + viewerProgramName() + ". Error Code: 2");
    EXPECT_EQ(f.ui.lastMessage().title, "Error");
}

TEST(ViewerLaunch, ByLodNumberStartsOnlyForALodOfTheDirectory) {
    struct Case {
        int typed;
        bool starts;
    };
    // With 2 as the offered start and 5 as the count, only 0 to 4 start the viewer. 5, -1 and a
    // cancelled entry start nothing, though the number prompt is shown in each case.
    const Case cases[] = {{0, true}, {4, true}, {5, false}, {-1, false}, {kNumberCancelled, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        Fixture f;
        f.store.write("Paths", "ModelViewer", f.viewer);
        f.ui.number(c.typed);
        EXPECT_EQ(viewerByLodNumber(f.launcher, 2, 5), c.starts);
        EXPECT_EQ(f.started.size(), c.starts ? 1u : 0u);
        auto asked = f.ui.ofKind(test::UiCall::Kind::GetNumber);
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].number.mode, NumberMode::Lod);
        EXPECT_EQ(asked[0].number.start, "2");
    }
}

TEST(ViewerLaunch, ByFileRemembersTheFolderAndLoadsNothing) {
    Fixture f;
    f.store.write("Paths", "ModelViewer", f.viewer);
    test::writeBytes(f.dir / "x.lod", {1});
    f.ui.file((f.dir / "x.lod").string());
    // The chosen file's folder is saved under Paths/Objects, and its full path is the viewer's
    // only argument.
    ASSERT_TRUE(viewerByFile(f.launcher));
    auto asked = f.ui.ofKind(test::UiCall::Kind::ChooseFile);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].file.title, "Open LOD File");
    EXPECT_EQ(asked[0].file.initialFolder, f.settings.startFolder);
    EXPECT_EQ(f.store.read("Paths", "Objects"), f.dir.folder());
    ASSERT_EQ(f.started.size(), 1u);
    EXPECT_EQ(f.started[0].arguments, std::vector<std::string>{(f.dir / "x.lod").string()});
}

TEST(ViewerLaunch, CommandLineAsTyped) {
    // The program path is quoted in both forms; a LOD number is appended bare and a file path is
    // quoted.
    EXPECT_EQ(viewerCommandLine("/opt/vistra", 12), "\"/opt/vistra\" 12");
    EXPECT_EQ(viewerCommandLine("/opt/vistra", std::string("/m/a b.lod")), "\"/opt/vistra\" \"/m/a b.lod\"");
}

TEST(ProcessStart, MissingOrNonExecutableProgramsGiveTheirErrorCode) {
    test::TempDir dir;
    int error = 0;
    // A missing program gives ENOENT and a file without execute permission gives EACCES, each with
    // a false return.
    EXPECT_FALSE(startDetachedProcess({(dir / "none").string(), {}, dir.folder()}, error));
    EXPECT_EQ(error, ENOENT);
    test::writeBytes(dir / "plain", {1});
    EXPECT_FALSE(startDetachedProcess({(dir / "plain").string(), {}, dir.folder()}, error));
    EXPECT_EQ(error, EACCES);
}
