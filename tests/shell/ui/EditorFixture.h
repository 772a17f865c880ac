#pragma once
// A main window over a small object database built by code, with ScriptedUi answering its dialogs and
// nothing started or shown outside the test.
#include "lodediting/ui/NodesmithDialog.h"
#include "platform/FileSystem.h"
#include "session/Workspace.h"
#include "shell/Commands.h"
#include "shell/SampleDatabase.h"
#include "shell/ui/FrontEndDlg.h"
#include "shell/ui/LodDataDialog.h"
#include "shell/ui/MainWindow.h"
#include "support/SampleDb.h"
#include "support/ScriptedUi.h"
#include "support/TempDir.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace ns::test {

inline QApplication& app() {
    static int argc = 1;
    static char name[] = "test_shell_ui";
    static char* argv[] = {name, nullptr};
    // Never destroyed: input devices made by synthetic events would be torn down at exit after the
    // offscreen platform, which crashes.
    static QApplication* instance = new QApplication(argc, argv);
    return *instance;
}

// Five LODs, four parents (parent k uses LOD k; parent 3 uses LOD 4) and classes of every filter type.
struct EditorFixture {
    SampleDb db;
    ScriptedUi ui;
    std::vector<ProcessRequest> started;
    // Called with each modal dialog the window runs; returns its result.
    std::function<int(QDialog&)> answerDialog = [](QDialog&) { return 0; };
    std::unique_ptr<MainWindow> window;

    explicit EditorFixture(bool developer = false) {
        app();
        db.writeDatabase({{rootImage(4, 2, 1, 1)},
                          {rootImage(6, 3, 2, 2)},
                          {rootImage(3, 1, 0, 3)},
                          {rootImage(5, 5, 3, 4)},
                          {rootImage(8, 2, 2, 5)}},
                         {{0}, {1}, {2}, {4}});
        std::vector<ClassSpec> classes(8);
        const uint8_t types[8] = {5, 6, 3, 1, 4, 5, 0, 3};
        for (int k = 0; k < 8; ++k) {
            ClassSpec& c = classes[std::size_t(k)];
            c.fileType = types[k];
            c.recordIndex = static_cast<uint32_t>(k % 4);
            c.codes = {2, 7, uint8_t(k), 1, 0, 3};
            c.parents = {uint16_t(k % 4), 0, 0, 0, 0, 0, 0};
            c.altIndex = 9;
        }
        db.writeClasses(classes);
        db.ws.settings.developerMenu = developer;
        window = std::make_unique<MainWindow>(db.ws, ui);
        window->setProcessStarter([this](const ProcessRequest& r, int&) {
            started.push_back(r);
            return true;
        });
        window->setDialogRunner([this](QDialog& d) { return answerDialog(d); });
        window->create(withTrailingSeparator(db.start.string()));
    }

    std::string header() const { return db.hdrFile().string(); }
    FrontEndDlg& browser() { return *window->frontEnd(); }
    int view() const { return window->state().currentView; }
    QString title() const { return window->windowTitle(); }
    bool enabled(int id) const { return window->action(id)->isEnabled(); }
};

// A main window over the bundled sample database, started on its header; ScriptedUi answers, modal
// dialogs are answered by answerDialog and no program is started.
struct SampleWindow {
    TempDir dir;
    MemorySettingsStore store;
    Workspace ws{store};
    ScriptedUi ui;
    std::function<int(QDialog&)> answerDialog = [](QDialog&) { return 0; };
    std::unique_ptr<MainWindow> window;

    explicit SampleWindow(bool hiRes = false) {
        app();
        ScriptedUi quiet;
        EXPECT_TRUE(makeSampleDatabase(dir / "objects", quiet));
        window = std::make_unique<MainWindow>(ws, ui);
        window->setDialogRunner([this](QDialog& d) { return answerDialog(d); });
        window->setProcessStarter([](const ProcessRequest&, int&) { return true; });
        window->create(dir.folder());
        ws.settings.hiRes = hiRes;
        window->start((dir / "objects" / "KoreaObj.hdr").string());
    }

    // Loads LOD n and opens the LOD editing window from "Edit LOD...", its tree filled.
    void editLod(int n) {
        EXPECT_TRUE(window->loadLod(n));
        window->lodDataView()->button("Edit LOD...")->click();
        EXPECT_NE(window->lodEditor(), nullptr);
        if (window->lodEditor()) window->lodEditor()->fillTick();
    }
};

} // namespace ns::test
