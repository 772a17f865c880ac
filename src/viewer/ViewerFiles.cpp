#include "viewer/ViewerFiles.h"
#include "database/DatabaseJournal.h"

#include "database/TextureFile.h"
#include "platform/BinaryIo.h"
#include "platform/FileSystem.h"

namespace ns::viewer {

bool readDatabaseBytes(const std::filesystem::path& objectsFolder, const std::string& gameFile,
                       uint32_t offset, uint32_t length, std::vector<uint8_t>& out) {
    out.clear();
    const std::filesystem::path path = findGameFile(objectsFolder, gameFile);
    // An interrupted change is left to the editor to undo; until then its journal names the current
    // bytes, which are those from before the change.
    JournalView journal(databaseJournal(objectsFolder));
    if (journal.active()) {
        const int64_t size = journal.size(path);
        if (size < 0) return false;
        const uint64_t present =
            offset < uint64_t(size) ? std::min<uint64_t>(length, uint64_t(size) - offset) : 0;
        return present == 0 || journal.readRange(path, offset, std::size_t(present), out);
    }
    BinaryFile file;
    if (!file.open(path, BinaryFile::Mode::Read)) return false;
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
