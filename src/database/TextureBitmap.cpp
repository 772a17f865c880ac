/*
 * Builds bitmap data from texture palette indices. makeDisplayPicture expands indices through a
 * palette into a 24-bit, top-first picture. textureBmpHeader, bmpColorTable and textureBmpRows
 * prepare the 8-bit header, colour table and padded rows that bmpFileBytes assembles into a whole
 * BMP file. writeBmpFile writes that file atomically. bmpRowBytes gives the padded row length they
 * share.
 */
#include "database/TextureBitmap.h"

#include "platform/BinaryIo.h"
#include "platform/FileSystem.h"

#include <algorithm>
#include <cstdlib>

namespace ns {

uint32_t bmpRowBytes(int32_t width, uint16_t bitCount) {
    // The width is taken by magnitude, so a negative width pads like a positive one.
    uint64_t bits = uint64_t(std::llabs(width)) * bitCount;
    // Rounds the row's bits up to whole 32-bit words. For example, width 5 at 24 bits is 120 bits,
    // which rounds to 128 bits, or 16 bytes.
    return uint32_t(((bits + 31) / 32) * 4);
}

DisplayPicture makeDisplayPicture(const std::vector<uint8_t>& indices, int side,
                                  const PaletteEntry& palette) {
    DisplayPicture pic;
    pic.header.bitCount = 24;
    pic.header.clrUsed = 256;
    if (side < 1) return pic;
    pic.header.width = side;
    pic.header.height = -side;
    const std::size_t s = std::size_t(side);
    // Adding s % 4 to 3s bytes gives a multiple of four, because 3s + s is 4s. For example, side 5
    // gives 15 + 1 = 16.
    const std::size_t pad = s % 4;
    pic.pixels.assign((3 * s + pad) * s, 0);
    uint8_t* out = pic.pixels.data();
    for (std::size_t y = 0; y < s; ++y) {
        for (std::size_t x = 0; x < s; ++x) {
            std::size_t at = y * s + x;
            // Texels past the end of a short index vector show as palette entry 0.
            uint8_t v = at < indices.size() ? indices[at] : 0;
            *out++ = palette.blue[v];
            *out++ = palette.green[v];
            *out++ = palette.red[v];
        }
        out += pad;
    }
    return pic;
}

BitmapInfoHeader textureBmpHeader(int side) {
    BitmapInfoHeader h;
    h.width = side;
    h.height = -side;
    h.bitCount = 8;
    // A negative side gives a size of 0 instead of a wrapped product.
    h.sizeImage = bmpRowBytes(side, 8) * uint32_t(std::max(side, 0));
    h.clrUsed = 256;
    return h;
}

std::vector<uint8_t> bmpColorTable(const PaletteEntry& palette) {
    std::vector<uint8_t> table(1024);
    for (int k = 0; k < 256; ++k) {
        table[std::size_t(4 * k)] = palette.blue[std::size_t(k)];
        table[std::size_t(4 * k + 1)] = palette.green[std::size_t(k)];
        table[std::size_t(4 * k + 2)] = palette.red[std::size_t(k)];
    }
    return table;
}

std::vector<uint8_t> textureBmpRows(const std::vector<uint8_t>& indices, int side) {
    if (side < 1) return {};
    const std::size_t s = std::size_t(side);
    const std::size_t stride = bmpRowBytes(side, 8);
    std::vector<uint8_t> rows(stride * s, 0);
    for (std::size_t y = 0; y < s; ++y) {
        // Both bounds are clipped to the index count, so rows past the end of a short vector stay
        // zero.
        std::size_t from = std::min(indices.size(), y * s);
        std::size_t to = std::min(indices.size(), from + s);
        std::copy(indices.begin() + std::ptrdiff_t(from), indices.begin() + std::ptrdiff_t(to),
                  rows.begin() + std::ptrdiff_t(y * stride));
    }
    return rows;
}

std::vector<uint8_t> bmpFileBytes(BitmapInfoHeader header, const std::vector<uint8_t>& colorTable,
                                  const std::vector<uint8_t>& rows) {
    // The file stores rows bottom up with a positive height, so a negative height is flipped here
    // and the rows are reversed on output.
    const bool topFirst = header.height < 0;
    if (topFirst) header.height = -header.height;
    const std::size_t stride = bmpRowBytes(header.width, header.bitCount);
    const std::size_t count = std::size_t(std::max(header.height, 0));
    // The image size follows the padded rows, so every reader finds the same layout.
    header.sizeImage = uint32_t(stride * count);
    const uint32_t tableBytes = 4 * header.clrUsed;
    // The file header is 14 bytes and the info header 40, both before the table. For example, 256
    // colours give an offset of 14 + 40 + 1024 = 1078.
    const uint32_t offset = 14 + 40 + tableBytes;

    ByteWriter w;
    w.bytes("BM", 2);
    w.u32(offset + header.sizeImage);
    w.u16(0);
    w.u16(0);
    w.u32(offset);
    w.u32(40);
    w.i32(header.width);
    w.i32(header.height);
    w.u16(header.planes);
    w.u16(header.bitCount);
    w.u32(header.compression);
    w.u32(header.sizeImage);
    w.i32(header.xPelsPerMeter);
    w.i32(header.yPelsPerMeter);
    w.u32(header.clrUsed);
    w.u32(header.clrImportant);
    std::vector<uint8_t> table(tableBytes, 0);
    // A short colour table is padded with zeros, and a long one is cut to clrUsed entries.
    std::copy_n(colorTable.begin(), std::min<std::size_t>(colorTable.size(), tableBytes), table.begin());
    w.bytes(table.data(), table.size());
    std::vector<uint8_t> row(stride, 0);
    for (std::size_t k = 0; k < count; ++k) {
        // For top-first input the last given row is written first. For example, a count of 3
        // writes rows 2, 1, 0.
        std::size_t y = topFirst ? count - 1 - k : k;
        std::fill(row.begin(), row.end(), 0);
        // Rows missing from a short buffer are written as zeros at full stride.
        if (y * stride < rows.size())
            std::copy_n(rows.begin() + std::ptrdiff_t(y * stride), std::min(stride, rows.size() - y * stride),
                        row.begin());
        w.bytes(row.data(), row.size());
    }
    return w.take();
}

bool writeBmpFile(const std::filesystem::path& file, const BitmapInfoHeader& header,
                  const std::vector<uint8_t>& colorTable, const std::vector<uint8_t>& rows) {
    return writeFileAtomic(file, bmpFileBytes(header, colorTable, rows));
}

} // namespace ns
