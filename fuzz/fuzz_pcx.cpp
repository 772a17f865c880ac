// The PCX tile reader over hostile bytes: an accepted picture writes and reads back to the same pixels.
#include "objectives/Pcx.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ns::PcxImage img;
    if (!ns::readPcx(std::vector<uint8_t>(data, data + size), img)) return 0;
    if (img.pixels.size() != std::size_t(img.width) * std::size_t(img.height)) std::abort();
    ns::PcxImage back;
    if (!ns::readPcx(ns::writePcx(img), back) || back.pixels != img.pixels || back.palette != img.palette)
        std::abort();
    return 0;
}
