/*
 * Reads and writes 8-bit, one-plane PCX pictures whose scan lines are run-length encoded and whose
 * 256-colour palette follows a marker byte 12 in the last 769 bytes. readPcx checks the header,
 * decodes each line into a buffer of bytesPerLine bytes and keeps the first width of them.
 * writePcx builds the same layout, padding each line to an even length. readPcx assigns out only
 * on success, so a failed read leaves the caller's image untouched.
 */
#include "objectives/Pcx.h"

#include <algorithm>

namespace ns {

namespace {
constexpr std::size_t kHeaderSize = 128;
constexpr int kMaxSide = 8192;

int le16(const std::vector<uint8_t>& b, std::size_t at) {
    return b[at] | (b[at + 1] << 8);
}
} // namespace

bool readPcx(const std::vector<uint8_t>& b, PcxImage& out) {
    // The file must hold the 128-byte header plus the marker and the 768 palette bytes. Bytes 2, 3
    // and 65 must give run-length encoding, 8 bits per pixel and one plane.
    if (b.size() < kHeaderSize + 769 || b[0] != 10 || b[2] != 1 || b[3] != 8 || b[65] != 1) return false;
    int xmin = le16(b, 4), ymin = le16(b, 6), xmax = le16(b, 8), ymax = le16(b, 10);
    int bytesPerLine = le16(b, 66);
    int width = xmax - xmin + 1, height = ymax - ymin + 1;
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide || bytesPerLine < width)
        return false;
    // Image data runs from the header up to the palette marker, and every decoding read checks
    // against this limit.
    const std::size_t paletteAt = b.size() - 769;
    if (b[paletteAt] != 12) return false;
    PcxImage img;
    img.width = width;
    img.height = height;
    img.pixels.assign(std::size_t(width) * std::size_t(height), 0);
    std::copy(b.begin() + std::ptrdiff_t(paletteAt + 1), b.end(), img.palette.begin());
    std::size_t at = kHeaderSize;
    std::vector<uint8_t> line(static_cast<std::size_t>(bytesPerLine));
    for (int y = 0; y < height; ++y) {
        std::size_t filled = 0;
        while (filled < line.size()) {
            if (at >= paletteAt) return false;
            uint8_t v = b[at++];
            std::size_t run = 1;
            // A byte with both top bits set is a count, in its low six bits, for the byte after
            // it: 0xC3 0x07 gives three pixels of 7.
            if ((v & 0xC0) == 0xC0) {
                run = v & 0x3F;
                if (at >= paletteAt) return false;
                v = b[at++];
            }
            // A run may not carry past the end of its line.
            if (run > line.size() - filled) return false;
            std::fill_n(line.begin() + std::ptrdiff_t(filled), run, v);
            filled += run;
        }
        // Bytes past width in each line are padding and are dropped.
        std::copy_n(line.begin(), width,
                    img.pixels.begin() + std::ptrdiff_t(std::size_t(y) * std::size_t(width)));
    }
    out = std::move(img);
    return true;
}

std::vector<uint8_t> writePcx(const PcxImage& img) {
    std::vector<uint8_t> b(kHeaderSize, 0);
    // Lines are padded to an even length: width 5 gives 6 bytes per line, and the extra byte is 0.
    const int bytesPerLine = img.width + (img.width & 1);
    auto put16 = [&](std::size_t at, int v) {
        b[at] = uint8_t(v);
        b[at + 1] = uint8_t(v >> 8);
    };
    b[0] = 10, b[1] = 5, b[2] = 1, b[3] = 8;
    put16(8, img.width - 1);
    put16(10, img.height - 1);
    put16(12, 72);
    put16(14, 72);
    b[65] = 1;
    put16(66, bytesPerLine);
    put16(68, 1);
    for (int y = 0; y < img.height; ++y) {
        std::vector<uint8_t> line(std::size_t(bytesPerLine), 0);
        std::copy_n(img.pixels.begin() + std::ptrdiff_t(std::size_t(y) * std::size_t(img.width)), img.width,
                    line.begin());
        for (std::size_t x = 0; x < line.size();) {
            std::size_t run = 1;
            // Runs stop at 63, the largest count that six bits hold.
            while (x + run < line.size() && run < 63 && line[x + run] == line[x])
                ++run;
            // A single byte with both top bits set would read back as a count, so it goes out as a
            // run of one: 0xC1, then the byte.
            if (run > 1 || (line[x] & 0xC0) == 0xC0) b.push_back(uint8_t(0xC0 | run));
            b.push_back(line[x]);
            x += run;
        }
    }
    b.push_back(12);
    b.insert(b.end(), img.palette.begin(), img.palette.end());
    return b;
}

} // namespace ns
