/*
 * Draws the sample textures procedurally and stores them. drawSampleTexture makes the
 * palette-index pixels of texture n. addSampleTextures packs each texture and appends it to one
 * file image, writes that file, and only then fills the header's texture directory with offsets,
 * sizes, sides and palettes. The header is changed in memory only.
 */
#include "database/SampleTextures.h"

#include "database/TextureCodec.h"
#include "database/TextureStore.h"
#include "platform/FileSystem.h"

#include <algorithm>
#include <cmath>

namespace ns {

SampleTexture drawSampleTexture(int n) {
    static const int sides[] = {16, 32, 64, 128, 256};
    SampleTexture t;
    // The side cycles through five sizes and the palette through 14. For example, n = 7 gives side
    // 64 (7 % 5 = 2), palette 7 and, through n % 8, the diagonal ramp.
    t.side = sides[n % 5];
    t.palette = n % 14;
    const int s = t.side;
    t.pixels.resize(std::size_t(s) * s);
    // The seed depends only on n, so the linear congruential steps give the same grain for a
    // texture every time. The top five bits become grain.
    uint32_t noise = 2166136261u ^ uint32_t(n);
    for (int y = 0; y < s; ++y) {
        for (int x = 0; x < s; ++x) {
            noise = noise * 1664525u + 1013904223u;
            const int grain = int(noise >> 27); // 0..31
            const double u = double(x) / s, v = double(y) / s;
            int value = 0;
            switch (n % 8) {
            case 0: // checker board
                value = (((x * 8 / s) ^ (y * 8 / s)) & 1) ? 200 : 60;
                break;
            case 1: { // bricks with mortar lines
                const int row = y * 8 / s;
                // Odd rows shift by an eighth of the side to stagger the bricks. With side 16, s /
                // 8 is 2, so mortar falls on every second row and every fourth column.
                const int shift = (row & 1) * (s / 8);
                const bool mortar = (y % (s / 8)) == 0 || ((x + shift) % (s / 4)) == 0;
                value = mortar ? 230 : 90 + grain;
                break;
            }
            case 2: // stripes
                value = ((x * 6 / s) & 1) ? 180 : 110;
                break;
            case 3: // radial gradient
                value = int(255 * std::min(1.0, std::hypot(u - 0.5, v - 0.5) * 2));
                break;
            case 4: // noise over a mid tone
                value = 96 + grain * 3;
                break;
            case 5: // wooden planks
                value = 120 + int(30 * std::sin((v * 40 + std::sin(u * 6) * 2))) + ((x * 4 / s) & 1) * 20;
                break;
            case 6: // rings
                value = int(128 + 100 * std::sin(std::hypot(u - 0.5, v - 0.5) * 40));
                break;
            default: // diagonal ramp
                // Runs from 0 at the top left to just under 255. For example, side 16 at x = y =
                // 15 gives 30 * 255 / 32 = 239.
                value = (x + y) * 255 / (2 * s);
                break;
            }
            // The sine and offset patterns can leave 0..255, so the value is clamped before
            // narrowing to a byte.
            t.pixels[std::size_t(y) * s + x] = uint8_t(std::clamp(value, 0, 255));
        }
    }
    return t;
}

bool addSampleTextures(ObjectDatabase& db, Ui& ui) {
    HdrFile& hdr = db.hdr;
    std::vector<uint8_t> file;
    std::vector<TextureEntry> entries;
    for (int n = 0; n < kSampleTextureCount; ++n) {
        SampleTexture t = drawSampleTexture(n);
        std::vector<uint8_t> packed = packTexture(t.pixels);
        entries.push_back(
            newTextureEntry(hdr, uint32_t(file.size()), uint32_t(packed.size()), t.side, t.palette));
        file.insert(file.end(), packed.begin(), packed.end());
    }
    const std::filesystem::path tex = texFilePath(db.settings);
    // The texture bytes are in place before the directory points at them.
    if (!writeFileAtomic(tex, file)) {
        ui.message("Could not write " + tex.string() + ".", "Error", Icon::Error);
        return false;
    }
    for (std::size_t n = 0; n < entries.size(); ++n) {
        hdr.textures[n] = entries[n];
        // maxCompressedSize only grows here, so it keeps the largest packed size among the old
        // value and the new entries.
        hdr.maxCompressedSize = std::max(hdr.maxCompressedSize, entries[n].compressedSize);
    }
    hdr.textureCount = uint32_t(entries.size());
    return true;
}

} // namespace ns
