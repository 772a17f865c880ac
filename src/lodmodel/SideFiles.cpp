/*
 * Helpers shared by the side files: the default extension for a save dialog's path, and whole-file
 * reads and writes that show a File Error naming the path when they fail.
 */
#include "lodmodel/SideFiles.h"

#include "platform/FileSystem.h"
#include "platform/TextFormat.h"

namespace ns {

// A dot anywhere counts, folder names included, so "my.dir/out" gets no extension.
std::string withDefaultExtension(const std::string& path, const char* extension) {
    return path.find('.') == std::string::npos ? path + extension : path;
}

bool writeSideFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes, Ui& ui) {
    if (writeFileAtomic(path, bytes)) return true;
    ui.message(formatText("The file %s could not be written.", path.string().c_str()), "File Error",
               Icon::Error);
    return false;
}

bool writeSideFile(const std::filesystem::path& path, const std::string& text, Ui& ui) {
    return writeSideFile(path, std::vector<uint8_t>(text.begin(), text.end()), ui);
}

bool readSideFile(const std::filesystem::path& path, std::vector<uint8_t>& out, Ui& ui) {
    std::error_code ec;
    // A directory is refused before any read, with the same message as a file that cannot be
    // opened.
    if (!std::filesystem::is_directory(path, ec) && readWholeFile(path, out)) return true;
    ui.message(formatText("The file %s could not be opened.", path.string().c_str()), "File Error",
               Icon::Error);
    return false;
}

} // namespace ns
