/*
 * Picks the viewer's objects folder. The order is a command-line argument, then the editor's
 * Paths/FalconObjects setting, then on Windows the game's registry base directory or a fixed path,
 * and elsewhere the current directory. readFolderSources gathers those values and skips every
 * settings read when an argument is given. chooseObjectsFolder then applies the order and returns
 * the line to print for the setting it used.
 */
#include "viewer/ObjectsFolder.h"

#include "platform/FileSystem.h"
#include "platform/SettingsStore.h"

#ifdef _WIN32
#include <QSettings>
#include <QString>
#endif

namespace ns::viewer {

namespace {
const char* const kGameObjects = "\\terrdata\\objects\\";
const char* const kFixedFolder = "c:\\microprose\\falcon4\\terrdata\\objects\\";

bool usable(const std::optional<std::string>& v) {
    // A setting counts only when it is present and not empty.
    return v && !v->empty();
}
} // namespace

FolderChoice chooseObjectsFolder(const FolderSources& s) {
    // The argument wins whenever it is present, even when empty, unlike the settings values.
    if (s.argument) return {withTrailingSeparator(*s.argument), ""};
    if (usable(s.settingsValue)) return {withTrailingSeparator(*s.settingsValue), "read NS reg\n"};
    if (s.windows) {
        // The objects subfolder is appended with no separator check, so a base of "d:\game" gives
        // "d:\game\terrdata\objects\".
        if (usable(s.gameBaseDir)) return {*s.gameBaseDir + kGameObjects, "read F4 reg\n"};
        return {kFixedFolder, ""};
    }
    return {withTrailingSeparator(s.currentDir), ""};
}

FolderSources readFolderSources(const std::optional<std::string>& argument,
                                const std::optional<std::string>& settingsFile,
                                const std::string& currentDir) {
    FolderSources s;
    s.argument = argument;
    s.currentDir = currentDir;
    if (argument) return s;
    if (settingsFile) {
        QtSettingsStore store(*settingsFile);
        s.settingsValue = store.read("Paths", "FalconObjects");
    } else {
        QtSettingsStore store;
        s.settingsValue = store.read("Paths", "FalconObjects");
    }
#ifdef _WIN32
    s.windows = true;
    // The game's key is read only when the editor's setting is missing or empty.
    if (!usable(s.settingsValue)) {
        QSettings game("HKEY_LOCAL_MACHINE\\Software\\MicroProse\\Falcon\\4.0", QSettings::NativeFormat);
        QVariant v = game.value("baseDir");
        if (v.isValid()) s.gameBaseDir = v.toString().toStdString();
    }
#endif
    return s;
}

} // namespace ns::viewer
