#include "platform/FolderMemory.h"

#include "platform/FileSystem.h"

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

} // namespace ns
