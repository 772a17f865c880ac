/*
 * Wraps the Ui file dialog with a folder remembered in the Paths section of the settings.
 * chooseFileRemembered reads and writes that folder, and chooseFileReporting adds
 * fileChosenOrReported, which shows a message only when the dialog returned a nonzero error code.
 */
#include "platform/FolderMemory.h"

#include "platform/FileSystem.h"

#include <string>
#include <utility>

namespace ns {

FileChoice chooseFileRemembered(Ui& ui, SettingsStore& settings, const std::string& valueName,
                                FileRequest request, const std::string& startFolder, bool rememberStart) {
    auto remembered = settings.read("Paths", valueName);
    // A remembered value is used as stored; only startFolder gets a separator added.
    request.initialFolder = remembered ? *remembered : withTrailingSeparator(startFolder);
    FileChoice choice = ui.chooseFile(request);
    if (choice.ok && !choice.paths.empty()) {
        // With rememberStart the folder written is the one the dialog opened in, which may be the
        // remembered one.
        std::string folder = rememberStart ? request.initialFolder : folderPart(choice.path());
        settings.write("Paths", valueName, withTrailingSeparator(folder));
    }
    return choice;
}

FileChoice chooseFileReporting(Ui& ui, SettingsStore& settings, const std::string& valueName,
                               FileRequest request, const std::string& startFolder, bool rememberStart) {
    FileChoice choice =
        chooseFileRemembered(ui, settings, valueName, std::move(request), startFolder, rememberStart);
    choice.ok = fileChosenOrReported(ui, choice);
    return choice;
}

bool fileChosenOrReported(Ui& ui, const FileChoice& choice) {
    if (choice.ok && !choice.paths.empty()) return true;
    if (choice.errorCode != 0)
        ui.message("File open error# " + std::to_string(choice.errorCode), "Error", Icon::Error);
    return false;
}

} // namespace ns
