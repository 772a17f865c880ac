// The class table loader over arbitrary Falcon4.ct and class data files, then a save and the record
// readers on what loaded. Input: a 16-bit length L, L bytes of Falcon4.ct, the rest is every class data
// file.
#include "ScratchRoot.h"
#include "database/ClassFields.h"
#include "database/ClassTable.h"
#include "platform/FileSystem.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// One folder per process for the files of each input, removed at exit.
struct Folder {
    std::filesystem::path dir = nsfuzz::scratchRoot() / ("nodesmith-fuzz-ct-" + std::to_string(getpid()));
    ns::AppSettings settings;
    Folder() {
        std::filesystem::create_directories(dir);
        settings.objectsFolder = ns::withTrailingSeparator(dir.string());
    }
    ~Folder() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

// Plain writes: the atomic writer syncs to disk, far too slow for a fuzzer.
void put(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

const ns::AppSettings& settings() {
    static Folder folder;
    return folder.settings;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    std::size_t split = std::min<std::size_t>(size - 2, std::size_t(data[0] | (data[1] << 8)));
    std::vector<uint8_t> ct(data + 2, data + 2 + split), rest(data + 2 + split, data + size);
    const ns::AppSettings& s = settings();
    put(s.gameFile("Falcon4.ct"), ct);
    for (const char* name : {"Falcon4.fcd", "Falcon4.ocd", "Falcon4.ucd", "Falcon4.vcd", "Falcon4.wcd"})
        put(s.gameFile(name), rest);
    ns::ClassTable table;
    if (ns::loadClassTable(table, s)) {
        ns::saveClassTable(table, s);
        if (table.count() > 0) ns::writeClassParents(table, s, table.count() - 1);
        ns::readBubbleDistance(s, table.count() - 1);
    }
    ns::readClassRecordLinks(s);
    ns::readNctr(s, data[0]);
    ns::readDeaggDistance(s, data[1], false);
    return 0;
}
