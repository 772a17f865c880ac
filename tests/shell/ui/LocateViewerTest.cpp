#include "EditorFixture.h"

#include "platform/qt/QtUi.h"
#include "shell/ViewerLaunch.h"

#include <QAbstractItemModel>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QListView>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

using namespace ns;
using namespace ns::test;

namespace {

namespace fs = std::filesystem;

// A folder with the viewer, a program of another name, a file that is no program and a subfolder.
struct ViewerFolder {
    TempDir dir;
    ViewerFolder() {
        for (const char* name : {"vistra", "helper", "notes.txt"})
            writeBytes(dir / name, {'#', '!', '/', 'b', 'i', 'n', '/', 's', 'h', '\n'});
        for (const char* name : {"vistra", "helper"})
            fs::permissions(dir / name,
                            fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec,
                            fs::perm_options::add);
        fs::create_directory(dir / "tools");
    }
};

// Shows the dialog and waits until its folder has been read (the model reads in the background).
void showLoaded(QFileDialog& dialog, const QString& folder) {
    auto* model = dialog.findChild<QFileSystemModel*>();
    ASSERT_NE(model, nullptr);
    QEventLoop loop;
    QObject::connect(model, &QFileSystemModel::directoryLoaded, &loop, [&](const QString& path) {
        if (QDir(path) == QDir(folder)) loop.quit();
    });
    // A bound on the wait only, so that a folder that is never read fails below instead of hanging.
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    dialog.show();
    loop.exec();
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

// The names the dialog's file list shows for its current folder.
std::set<std::string> listedNames(QFileDialog& dialog) {
    auto* view = dialog.findChild<QListView*>("listView");
    std::set<std::string> names;
    if (!view) return names;
    QAbstractItemModel* model = view->model();
    QModelIndex root = view->rootIndex();
    for (int r = 0; r < model->rowCount(root); ++r)
        names.insert(model->index(r, 0, root).data().toString().toStdString());
    return names;
}

} // namespace

TEST(LocateViewer, DialogListsFoldersAndProgramsOnly) {
    app();
    ViewerFolder folder;
    QString path = QString::fromStdString(folder.dir.path().string());
    FileRequest request = locateViewerRequest(folder.dir.path().string());
    ASSERT_TRUE(request.executablesOnly);
    std::unique_ptr<QFileDialog> dialog = makeFileDialog(request, nullptr);
    EXPECT_EQ(dialog->windowTitle(), "Locate OpenGL Viewer");
    showLoaded(*dialog, path);
    EXPECT_EQ(listedNames(*dialog), (std::set<std::string>{"helper", "tools", "vistra"}));

    dialog->resize(640, 420);
    QApplication::processEvents();
    std::string shot = std::string(NODESMITH_BUILD_DIR) + "/nodesmith-locate-viewer.png";
    EXPECT_TRUE(dialog->grab().toImage().save(QString::fromStdString(shot)));
    dialog->close();
}

TEST(LocateViewer, OtherDialogsStillListEveryFile) {
    app();
    ViewerFolder folder;
    QString path = QString::fromStdString(folder.dir.path().string());
    FileRequest request;
    request.title = "Open LOD File";
    request.filters = {{"All", "*"}};
    request.initialFolder = folder.dir.path().string();
    std::unique_ptr<QFileDialog> dialog = makeFileDialog(request, nullptr);
    dialog->setOption(QFileDialog::DontUseNativeDialog, true);
    showLoaded(*dialog, path);
    EXPECT_EQ(listedNames(*dialog), (std::set<std::string>{"helper", "notes.txt", "tools", "vistra"}));
    dialog->close();
}
