#include "platform/FolderMemory.h"

#include "platform/FileSystem.h"

#include <string>
#include <utility>

namespace ns {

FileChoice chooseFileRemembered(Ui& ui, SettingsStore& settings, const std::string& valueName,
                                FileRequest request, const std::string& startFolder, bool rememberStart) {
    auto remembered = settings.read("Paths", valueName);
    request.initialFolder = remembered ? *remembered : withTrailingSeparator(startFolder);
    FileChoice choice = ui.chooseFile(request);
    if (choice.ok && !choice.paths.empty()) {
        std::string folder = rememberStart ? request.initialFolder : folderPart(choice.path());
        settings.write("Paths", valueName, withTrailingSeparator(folder));
    }
    return choice;
}

FileChoice chooseFileReporting(Ui& ui, SettingsStore& settings, const std::string& valueName,
                               FileRequest request, const std::string& startFolder, bool rememberStart) {
    FileChoice choice =
        chooseFileRemembered(ui, settings, valueName, std::move(request), startFolder, rememberStart);
    if (choice.ok && !choice.paths.empty()) return choice;
    if (choice.errorCode != 0)
        ui.message("File open error# " + std::to_string(choice.errorCode), "Error", Icon::Error);
    choice.ok = false;
    return choice;
}

} // namespace ns
