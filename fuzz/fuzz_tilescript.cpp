// The tile loading script over hostile text: every square read names a file of the script's folder, and
// the script written from the layout reads back to the same layout.
#include "objectives/TileLayout.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    ns::TileLayout layout = ns::parseTileScript(text, "/tiles");
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c) {
            const std::string& p = layout.at(r, c);
            if (!p.empty() && (p.rfind("/tiles/", 0) != 0 || p.find_first_of("/\\", 7) != std::string::npos))
                std::abort();
        }
    ns::TileLayout back = ns::parseTileScript(ns::tileScript(layout), "/tiles");
    if (back.squares != layout.squares) std::abort();
    return 0;
}
