#pragma once
// Pictures made from decoded textures: the 24-bit display picture and BMP files written for export.
#include "database/HdrFile.h"

#include <cstdint>
#include <filesystem>
#include <vector>

namespace ns {

// The 40-byte bitmap info header.
struct BitmapInfoHeader {
    uint32_t size = 40;
    int32_t width = 0;
    int32_t height = 0; // negative: top row first
    uint16_t planes = 1;
    uint16_t bitCount = 8;
    uint32_t compression = 0;
    uint32_t sizeImage = 0;
    int32_t xPelsPerMeter = 0;
    int32_t yPelsPerMeter = 0;
    uint32_t clrUsed = 0;
    uint32_t clrImportant = 0;
};

// Bytes of one pixel row, padded to four bytes as bitmaps store them.
uint32_t bmpRowBytes(int32_t width, uint16_t bitCount);

struct DisplayPicture {
    BitmapInfoHeader header;
    std::vector<uint8_t> pixels; // rows top first, blue, green, red per texel, each row padded
};

// A 24-bit picture of S x S indices through the palette; an S below 1 gives an empty picture.
DisplayPicture makeDisplayPicture(const std::vector<uint8_t>& indices, int side, const PaletteEntry& palette);

// The 8-bit picture header and colour table (blue, green, red, 0) of a texture for export.
BitmapInfoHeader textureBmpHeader(int side);
std::vector<uint8_t> bmpColorTable(const PaletteEntry& palette);
// S x S indices laid out as rows of an 8-bit bitmap.
std::vector<uint8_t> textureBmpRows(const std::vector<uint8_t>& indices, int side);

// The whole BMP file: file header, info header, colour table and the rows. Rows are given in the
// header's order (top first when its height is negative) and written bottom row first.
std::vector<uint8_t> bmpFileBytes(BitmapInfoHeader header, const std::vector<uint8_t>& colorTable,
                                  const std::vector<uint8_t>& rows);
// Writes it beside the target and renames it over it; false when anything failed.
bool writeBmpFile(const std::filesystem::path& file, const BitmapInfoHeader& header,
                  const std::vector<uint8_t>& colorTable, const std::vector<uint8_t>& rows);

} // namespace ns
