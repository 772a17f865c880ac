#pragma once
// Texture-store fixtures built by hand: 8-bit bitmaps, LOD images whose Root lists given texture
// numbers, and an objects folder with a header, KoreaObj.lod and KoreaObj.tex.
#include "database/TextureCodec.h"
#include "platform/BinaryIo.h"
#include "support/SampleDb.h"
#include "support/ScriptedUi.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace ns::test {

using Bytes = std::vector<uint8_t>;

struct Rgb {
    std::array<uint8_t, 256> red{}, green{}, blue{};
};

// A colour table of its own for each seed; seed 0 gives a grey ramp.
inline Rgb rgbTable(int seed) {
    Rgb c;
    for (int k = 0; k < 256; ++k) {
        c.red[k] = uint8_t(k + seed * 7);
        c.green[k] = uint8_t(k * 3 + seed);
        c.blue[k] = uint8_t(255 - k + seed * 11);
    }
    return c;
}

struct BmpLayout {
    int32_t width = 16;
    int32_t height = 16;
    uint16_t bits = 8;
    uint32_t compression = 0;
    uint32_t headerSize = 40;
    bool fileHeader = true;
    Rgb colors = rgbTable(0);
    uint8_t reserved = 0x5A; // the fourth byte of each colour entry
    Bytes pixels;            // top row first; empty: a pattern from x and y
};

inline Bytes bmpPattern(int w, int h) {
    Bytes p(std::size_t(w) * std::size_t(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            p[std::size_t(y) * w + x] = uint8_t((x * 5 + y * 17) ^ (y >> 2));
    return p;
}

// An 8-bit bitmap laid out field by field, rows bottom first and padded to four bytes.
inline Bytes bmpBytes(const BmpLayout& s) {
    Bytes pixels = s.pixels.empty() ? bmpPattern(s.width, s.height < 0 ? -s.height : s.height) : s.pixels;
    const int rows = s.height < 0 ? -s.height : s.height;
    const int stride = (s.width + 3) & ~3;
    ByteWriter w;
    if (s.fileHeader) {
        w.bytes("BM", 2);
        w.u32(14 + 40 + 1024 + uint32_t(stride * rows));
        w.u32(0);
        w.u32(14 + 40 + 1024);
    }
    w.u32(s.headerSize);
    w.i32(s.width);
    w.i32(s.height);
    w.u16(1);
    w.u16(s.bits);
    w.u32(s.compression);
    w.u32(uint32_t(stride * rows));
    w.u32(0);
    w.u32(0);
    w.u32(0); // colours used: 0 means all 256
    w.u32(0);
    for (int k = 0; k < 256; ++k) {
        w.u8(s.colors.blue[k]);
        w.u8(s.colors.green[k]);
        w.u8(s.colors.red[k]);
        w.u8(s.reserved);
    }
    for (int k = 0; k < rows; ++k) {
        int y = s.height < 0 ? k : rows - 1 - k;
        for (int x = 0; x < stride; ++x)
            w.u8(x < s.width ? pixels[std::size_t(y) * s.width + x] : 0);
    }
    return w.take();
}

// A LOD image of a Root alone whose texture table lists the numbers.
inline Bytes rootWithTextures(const std::vector<uint32_t>& numbers) {
    ByteWriter w;
    w.u32(1);
    w.u32(2);
    w.u32(0x465168);
    w.i32(-1);
    w.u32(999999);
    w.u32(0);
    w.u32(0);
    w.i32(-1);
    w.u32(48);
    w.u32(0);
    w.i32(-1);
    w.u32(48);
    w.u32(uint32_t(numbers.size()));
    w.u32(0);
    for (uint32_t n : numbers)
        w.u32(n);
    return w.take();
}

inline void setPalette(HdrFile& hdr, int p, const Rgb& c, uint8_t fourth = 0) {
    PaletteEntry& e = hdr.palettes[std::size_t(p)];
    e.red = c.red;
    e.green = c.green;
    e.blue = c.blue;
    e.fourth.fill(fourth);
}

// An objects folder with `palettes` palettes (palette i from rgbTable(i + 1)), the textures packed one
// after another in KoreaObj.tex, and LODs listing the given texture numbers.
struct TextureDb : SampleDb {
    std::vector<Bytes> pixels; // decoded pixels of each texture written

    TextureDb(int palettes, const std::vector<int>& sides,
              const std::vector<std::vector<uint32_t>>& lodTables) {
        ws.hdr.paletteCount = uint32_t(palettes);
        for (int p = 0; p < palettes; ++p)
            setPalette(ws.hdr, p, rgbTable(p + 1));
        Bytes tex;
        ws.hdr.textureCount = uint32_t(sides.size());
        for (std::size_t t = 0; t < sides.size(); ++t) {
            Bytes px = bmpPattern(sides[t], sides[t]);
            for (auto& b : px)
                b = uint8_t(b + t);
            Bytes packed = packTexture(px);
            TextureEntry& e = ws.hdr.textures[t];
            e = TextureEntry{};
            e.fileOffset = uint32_t(tex.size());
            e.compressedSize = uint32_t(packed.size());
            e.sideLength = uint32_t(sides[t]);
            e.paletteIndex = uint32_t(t % std::size_t(palettes));
            ws.hdr.maxCompressedSize = std::max(ws.hdr.maxCompressedSize, e.compressedSize);
            tex.insert(tex.end(), packed.begin(), packed.end());
            pixels.push_back(px);
        }
        writeBytes(texFile(), tex);
        std::vector<LodSpec> lods;
        for (const auto& table : lodTables)
            lods.push_back({rootWithTextures(table), 0});
        if (lods.empty()) lods.push_back({rootWithTextures({}), 0});
        writeDatabase(lods, {{0}});
    }

    std::filesystem::path texFile() const { return objects / "KoreaObj.tex"; }
    std::filesystem::path reportFile(const std::string& name) const { return start / name; }
    // Writes a bitmap into the start folder and returns its path.
    std::string bitmap(const std::string& name, const BmpLayout& layout) const {
        writeBytes(start / name, bmpBytes(layout));
        return (start / name).string();
    }
};

} // namespace ns::test
