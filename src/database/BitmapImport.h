#pragma once
// Reading 8-bit bitmaps and matching their colour tables to the header's palettes.
#include "database/HdrFile.h"
#include "platform/Ui.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace ns {

// Palette modes of loadBmpWithPalette below 14: find the palette silently, or report a failed match.
constexpr int kPaletteMatchSilent = -2;
constexpr int kPaletteMatchReport = -1;
// The game's stock palettes, never replaced or deleted.
constexpr int kStockPalettes = 14;

struct BmpInfo {
    int colorCount = 0; // 2, 16 or 256; 0 for anything else (compressed bitmaps included)
    int32_t width = 0;
    int32_t height = 0;
};

// What a bitmap file holds, located without trusting any of its numbers.
struct BmpContents {
    int32_t width = 0;
    int32_t height = 0;
    uint16_t bitsPerPixel = 0;
    uint32_t compression = 0;
    uint32_t colorsUsed = 0;
    // 256 colour-table entries read from where the table starts; bytes the file lacks are 0.
    std::array<uint8_t, 256> red{}, green{}, blue{};
    uint64_t pixelOffset = 0; // first byte of the pixel rows
};

// Nothing when the bytes hold no 40-byte info header (after an optional 14-byte file header).
std::optional<BmpContents> parseBmp(const uint8_t* data, std::size_t size);

// Colour count, width and height; colour count 0 when the file cannot be read or the header is not
// a 40-byte info header.
BmpInfo readBmpInfo(const uint8_t* data, std::size_t size);
BmpInfo readBmpInfo(const std::filesystem::path& file);

// The pixels of an uncompressed 8-bit bitmap, top row first; nothing when its rows are not all there.
std::optional<std::vector<uint8_t>> bmpPixels(const uint8_t* data, std::size_t size, const BmpContents& bmp);

// The first palette whose 256 colours equal the bitmap's in red, green and blue; -1 when none does.
int matchPalette(const HdrFile& hdr, const BmpContents& bmp);

// Stores the bitmap's colours as palette p (p below the count replaces red, green and blue; p at or
// beyond it appends, filling the palettes in between with black). False when p is beyond the table.
bool storeBitmapPalette(HdrFile& hdr, const BmpContents& bmp, int p);

// The number of palettes actually held (the count clamped to the table).
int heldPalettes(const HdrFile& hdr);

// Mode -2 or -1: matches the palette (sets `matched` to it, or to the mode) and loads the pixels into
// `pixels`. Mode above 13: stores the colour table as that palette and loads no pixels. Returns true
// when pixels were loaded (modes -2, -1) or the palette was stored (modes above 13).
bool loadBmpWithPalette(HdrFile& hdr, const std::filesystem::path& file, int mode, int& matched,
                        std::vector<uint8_t>* pixels, Ui& ui);
// The same over a bitmap already read.
bool loadBmpWithPalette(HdrFile& hdr, const uint8_t* data, std::size_t size, int mode, int& matched,
                        std::vector<uint8_t>* pixels, Ui& ui);

} // namespace ns
