// Loads arbitrary bytes as an object header and saves it again.
#include "database/HdrFile.h"
#include "database/HdrFileBytes.h"

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static auto hdr = std::make_unique<ns::HdrFile>();
    // Reused between runs: a fresh megabyte for each save cost more than the save itself.
    static std::vector<uint8_t> saved;
    std::vector<uint8_t> bytes(data, data + size);
    hdr->load(bytes);
    ns::serializeHdrInto(*hdr, saved);
    // What was saved must load again without an overrun of the tables the save clamped.
    hdr->load(saved);
    return 0;
}
