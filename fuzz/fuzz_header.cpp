// Loads arbitrary bytes as an object header and saves it again.
#include "database/HdrFile.h"

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static auto hdr = std::make_unique<ns::HdrFile>();
    std::vector<uint8_t> bytes(data, data + size);
    hdr->load(bytes);
    auto saved = hdr->serialize();
    // What was saved must load again without an overrun of the tables the save clamped.
    hdr->load(saved);
    return 0;
}
