#pragma once
// 8-bit PCX pictures (run-length encoded, 256-colour palette at the end): the objective editor's tiles.
#include <array>
#include <cstdint>
#include <vector>

namespace ns {

struct PcxImage {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;        // width x height colour indices, rows from the top
    std::array<uint8_t, 768> palette{}; // red, green, blue per index
};

// False when the bytes are not a whole 8-bit, one-plane PCX picture with its palette.
bool readPcx(const std::vector<uint8_t>& bytes, PcxImage& out);
std::vector<uint8_t> writePcx(const PcxImage& image);

} // namespace ns
