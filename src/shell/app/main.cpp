// nodesmith: the editor of the Falcon 4 object database.
#include "database/AppSettings.h"
#include "platform/SettingsStore.h"
#include "platform/qt/QtUi.h"
#include "session/Workspace.h"
#include "shell/ui/MainWindow.h"

#include <QApplication>
#include <QScreen>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace {

// The usage text printed by --help, -help or -h.
const char* const kUsage =
    "Usage: nodesmith [-hires | -qkdv] [--objects <folder>]\n"
    "\n"
    "Opens the editor of the Falcon 4 object database.\n"
    "\n"
    "  -hires              use the large dialogs (only while the preference is not yet stored)\n"
    "  -qkdv               developer menu (\"Dev Utilities\") and install mode\n"
    "  --objects <folder>  open that folder's KoreaObj.hdr instead of asking for it at start\n"
    "                      (remembered as Paths\\FalconObjects, as the start-up dialog does)\n"
    "  --help              show this text\n";

// Without a window system Qt would abort in its constructor; say so plainly instead.
bool windowSystemAvailable() {
#if defined(__linux__)
    // On Linux a display is assumed when any of these three variables is set; QT_QPA_PLATFORM also
    // lets other Qt platform plugins pass.
    return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY") || std::getenv("QT_QPA_PLATFORM");
#else
    return true;
#endif
}

} // namespace

int main(int argc, char** argv) {
    // Help is checked on the raw argv before QApplication is built, so --help works without a
    // display.
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--help" || a == "-help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
    }
    if (!windowSystemAvailable()) {
        std::fputs("Nodesmith couldn't start! No display was found (DISPLAY is not set).\n", stderr);
        return 1;
    }
    QApplication app(argc, argv);
    std::optional<std::string> objects;
    std::string switches;
    QStringList args = QCoreApplication::arguments();
    // Reads Qt's argument list, which is taken after QApplication has been built. --objects
    // consumes the next argument; every other argument is joined with single spaces into the
    // switch string for parseCommandLine.
    for (int i = 1; i < args.size(); ++i) {
        std::string a = args[i].toStdString();
        if (a == "--objects") {
            if (i + 1 >= args.size()) {
                std::fputs("nodesmith: --objects needs a folder\n", stderr);
                return 2;
            }
            objects = args[++i].toStdString();
            continue;
        }
        switches += (switches.empty() ? "" : " ") + a;
    }

    // The folder is opened by the window, as a chosen header is, so that its checks and messages are
    // the ones of every other start.
    std::optional<std::string> location;
    if (objects) {
        std::error_code ec;
        // The error_code form keeps absolute() from throwing; on failure it yields an empty path,
        // and so an empty location.
        location = std::filesystem::absolute(*objects, ec).string();
    }

    // Without a primary screen no window can be placed, so the program stops here.
    if (!QGuiApplication::primaryScreen()) {
        std::fputs("Nodesmith couldn't start!\n", stderr);
        return 1;
    }

    ns::QtSettingsStore store;
    ns::Workspace ws(store);
    ns::parseCommandLine(ws.settings, switches);
    ns::QtUi ui;
    ns::MainWindow window(ws, ui);
    // The Ui gets the window as its parent only once the window exists. start then receives the
    // folder from --objects, or nothing.
    ui.setParent(&window);
    window.create(std::filesystem::current_path().string());
    window.start(location);
    return app.exec();
}
