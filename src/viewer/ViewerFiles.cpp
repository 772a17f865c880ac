#include "viewer/ViewerFiles.h"

#include "database/TextureStore.h"
#include "platform/BinaryIo.h"
#include "platform/FileSystem.h"

namespace ns::viewer {

bool readDatabaseBytes(const std::filesystem::path& objectsFolder, const std::string& gameFile,
                       uint32_t offset, uint32_t length, std::vector<uint8_t>& out) {
    out.clear();
    BinaryFile file;
    if (!file.open(findGameFile(objectsFolder, gameFile), BinaryFile::Mode::Read)) return false;
    readPackedBytes(file, file.size(), offset, length, out);
    return true;
}

bool readModelFile(const std::filesystem::path& file, std::vector<uint8_t>& out) {
    std::error_code ec;
    // A folder "opens" on some systems; it holds no model.
    if (std::filesystem::is_directory(file, ec)) {
        out.clear();
        return false;
    }
    return readWholeFile(file, out);
}

} // namespace ns::viewer
