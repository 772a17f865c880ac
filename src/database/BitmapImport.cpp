/*
 * Reads a bitmap's info header and 256-entry colour table through ByteReader. The result then
 * takes one of two paths. It can be matched against the header's palettes and have its 8-bit pixel
 * rows copied out top row first. Or it can be stored as a replacing or appended palette.
 * loadBmpWithPalette chooses between the two by mode.
 */
#include "database/BitmapImport.h"

#include "platform/BinaryIo.h"
#include "platform/FileSystem.h"

#include <algorithm>

namespace ns {

namespace {

constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kFileHeaderSize = 14;

// A "BM" signature puts the info header after the 14-byte file header; without one the data is
// taken to begin with the info header.
std::size_t infoHeaderAt(const uint8_t* data, std::size_t size) {
    return (size >= 2 && data[0] == 'B' && data[1] == 'M') ? kFileHeaderSize : 0;
}

int colorsFromBits(uint32_t bits) {
    switch (bits) {
    case 1:
        return 2;
    case 4:
        return 16;
    case 8:
        return 256;
    default:
        return 0;
    }
}

} // namespace

std::optional<BmpContents> parseBmp(const uint8_t* data, std::size_t size) {
    std::size_t at = infoHeaderAt(data, size);
    if (size < at + kInfoHeaderSize) return std::nullopt;
    ByteReader r(data, size);
    r.seek(at);
    if (r.u32() != kInfoHeaderSize) return std::nullopt;
    BmpContents b;
    b.width = r.i32();
    b.height = r.i32();
    r.u16(); // planes
    b.bitsPerPixel = r.u16();
    b.compression = r.u32();
    r.skip(12); // image size and resolutions
    b.colorsUsed = r.u32();
    r.seek(at + kInfoHeaderSize);
    // 256 four-byte entries (blue, green, red, then a skipped byte) are always read, whatever the
    // bitmap's colour count.
    for (int k = 0; k < 256; ++k) {
        b.blue[k] = r.u8();
        b.green[k] = r.u8();
        b.red[k] = r.u8();
        r.u8();
    }
    // The pixel offset comes from the colour count, not from the file header. For an 8-bit bitmap
    // with colorsUsed 0 and a "BM" header it is 14 + 40 + 4 × 256 = 1078.
    uint64_t colors = b.colorsUsed != 0 ? b.colorsUsed : uint64_t(colorsFromBits(b.bitsPerPixel));
    b.pixelOffset = at + kInfoHeaderSize + 4 * colors;
    return b;
}

BmpInfo readBmpInfo(const uint8_t* data, std::size_t size) {
    BmpInfo info;
    auto b = parseBmp(data, size);
    if (!b) return info;
    // Bits per pixel and the low half of the compression word are judged together, so that a
    // compressed bitmap counts no colours.
    info.colorCount = colorsFromBits(uint32_t(b->bitsPerPixel) | ((b->compression & 0xFFFF) << 16));
    info.width = b->width;
    info.height = b->height;
    return info;
}

BmpInfo readBmpInfo(const std::filesystem::path& file) {
    std::vector<uint8_t> bytes;
    if (!readWholeFile(file, bytes)) return {};
    return readBmpInfo(bytes.data(), bytes.size());
}

std::optional<std::vector<uint8_t>> bmpPixels(const uint8_t* data, std::size_t size, const BmpContents& bmp) {
    if (bmp.bitsPerPixel != 8 || bmp.compression != 0 || bmp.width <= 0 || bmp.height == 0)
        return std::nullopt;
    const uint64_t width = uint64_t(bmp.width);
    // A negative height marks rows stored top row first.
    const bool topDown = bmp.height < 0;
    const uint64_t rows = topDown ? uint64_t(-int64_t(bmp.height)) : uint64_t(bmp.height);
    // Rows are padded to a multiple of 4 bytes: width 10 gives stride 12.
    const uint64_t stride = (width + 3) & ~uint64_t(3);
    // The last row needs only width bytes, not a full stride. Width 10 and 3 rows need 2 × 12 + 10
    // = 34 bytes after the offset. The division keeps stride × rows from overflowing.
    if (bmp.pixelOffset > size || (size - bmp.pixelOffset) / stride < rows - 1 ||
        (size - bmp.pixelOffset) - stride * (rows - 1) < width)
        return std::nullopt;
    std::vector<uint8_t> out(width * rows);
    for (uint64_t y = 0; y < rows; ++y) {
        // Bottom-up files store the last displayed row first, so the row order is flipped.
        uint64_t fileRow = topDown ? y : rows - 1 - y;
        const uint8_t* src = data + bmp.pixelOffset + fileRow * stride;
        std::copy(src, src + width, out.begin() + std::ptrdiff_t(y * width));
    }
    return out;
}

int heldPalettes(const HdrFile& hdr) {
    return static_cast<int>(hdr.heldPalettes().size());
}

int matchPalette(const HdrFile& hdr, const BmpContents& bmp) {
    for (int i = 0; i < heldPalettes(hdr); ++i) {
        const PaletteEntry& p = hdr.palettes[std::size_t(i)];
        // Only red, green and blue are compared; the fourth plane plays no part in a match.
        if (p.red == bmp.red && p.green == bmp.green && p.blue == bmp.blue) return i;
    }
    return -1;
}

bool storeBitmapPalette(HdrFile& hdr, const BmpContents& bmp, int p) {
    if (p < 0 || uint32_t(p) >= kMaxPalettes) return false;
    const int count = heldPalettes(hdr);
    if (p < count) {
        PaletteEntry& e = hdr.palettes[std::size_t(p)];
        e.red = bmp.red;
        e.green = bmp.green;
        e.blue = bmp.blue;
        return true;
    }
    // Only the colour planes are written; the palette's two trailing words stay as they were.
    for (int i = count; i < p; ++i) {
        PaletteEntry& e = hdr.palettes[std::size_t(i)];
        e.red.fill(0);
        e.green.fill(0);
        e.blue.fill(0);
        e.fourth.fill(255);
    }
    PaletteEntry& e = hdr.palettes[std::size_t(p)];
    e.red = bmp.red;
    e.green = bmp.green;
    e.blue = bmp.blue;
    e.fourth.fill(255);
    // Appending past the end fills the gap. With 14 palettes and p = 16, palettes 14 and 15 become
    // black, 16 takes the colours, and the count becomes 17.
    hdr.paletteCount = uint32_t(p) + 1;
    return true;
}

bool loadBmpWithPalette(HdrFile& hdr, const std::filesystem::path& file, int mode, int& matched,
                        std::vector<uint8_t>* pixels, Ui& ui) {
    std::vector<uint8_t> bytes;
    if (!readWholeFile(file, bytes)) return false;
    return loadBmpWithPalette(hdr, bytes.data(), bytes.size(), mode, matched, pixels, ui);
}

bool loadBmpWithPalette(HdrFile& hdr, const uint8_t* data, std::size_t size, int mode, int& matched,
                        std::vector<uint8_t>* pixels, Ui& ui) {
    auto bmp = parseBmp(data, size);
    if (!bmp) return false;
    // Storing a palette loads no pixels and leaves matched untouched.
    if (mode >= kStockPalettes) return storeBitmapPalette(hdr, *bmp, mode);

    // matched starts as the mode and is replaced by the first equal palette when there is one.
    matched = mode;
    int found = matchPalette(hdr, *bmp);
    if (found >= 0) matched = found;
    // Only mode -1 reports a failed match; with mode -2 the negative matched value makes the call
    // fail silently.
    if (matched == kPaletteMatchReport) {
        ui.message("No F4 palette\tmatch. You need to save this BMP with a F4 palette.", "Palette Error",
                   Icon::Error);
        return false;
    }
    if (matched < 0) return false;
    auto loaded = bmpPixels(data, size, *bmp);
    if (!loaded) return false;
    // A null pixels pointer still requires the rows to be complete but keeps none of them.
    if (pixels) *pixels = std::move(*loaded);
    return true;
}

} // namespace ns
