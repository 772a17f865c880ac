// The bitmap reader over hostile files: header, colour table and pixel rows, and a palette match.
#include "database/BitmapImport.h"

#include <cstdlib>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ns::BmpInfo info = ns::readBmpInfo(data, size);
    auto bmp = ns::parseBmp(data, size);
    if (!bmp) {
        if (info.colorCount != 0) std::abort();
        return 0;
    }
    auto pixels = ns::bmpPixels(data, size, *bmp);
    if (pixels) {
        uint64_t rows = bmp->height < 0 ? uint64_t(-int64_t(bmp->height)) : uint64_t(bmp->height);
        if (pixels->size() != uint64_t(bmp->width) * rows || pixels->size() > size) std::abort();
    }
    static auto hdr = std::make_unique<ns::HdrFile>();
    hdr->paletteCount = 20;
    if (ns::matchPalette(*hdr, *bmp) >= 20) std::abort();
    return 0;
}
