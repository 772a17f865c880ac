/*
 * Produces the RGBA picture for a global texture number. It first tries replacement BMP and PNG
 * files in the model folder. Otherwise it decodes the texture from KoreaObj.tex and colours it
 * with the palette the header names. The outcome tells the caller whether to upload the image,
 * clear the texture or leave it unchanged.
 */
#include "viewer/TextureImages.h"

#include "database/TextureCodec.h"
#include "platform/TextFormat.h"
#include "viewer/ViewerFiles.h"

#include <algorithm>

namespace ns::viewer {

namespace {
constexpr int kMaxDatabaseSide = 4096;
}

RgbaImage expandTexels(const std::vector<uint8_t>& indices, int side, const PaletteEntry& palette) {
    RgbaImage img;
    img.side = side;
    std::size_t n = std::size_t(side) * std::size_t(side);
    img.rgba.resize(n * 4);
    for (std::size_t i = 0; i < n; ++i) {
        // Indices past the decoded data read as 0, which becomes a transparent texel.
        uint8_t c = i < indices.size() ? indices[i] : 0;
        uint8_t* t = &img.rgba[i * 4];
        t[0] = palette.red[c];
        t[1] = palette.green[c];
        t[2] = palette.blue[c];
        // Index 0 is always fully transparent, whatever alpha its palette entry has.
        t[3] = c == 0 ? 0 : palette.fourth[c];
    }
    return img;
}

TextureImage databaseTexture(const HdrFile& hdr, const std::filesystem::path& objectsFolder, int32_t n) {
    TextureImage result;
    if (n < 0) return result;
    // Both counts are capped by what the header actually holds, as with colours.
    uint32_t heldTextures = std::min<uint32_t>(hdr.textureCount, uint32_t(hdr.textures.size()));
    uint32_t heldPalettes = std::min<uint32_t>(hdr.paletteCount, uint32_t(hdr.palettes.size()));
    // A negative n has already returned Keep; from here on a bad directory entry empties the
    // texture.
    result.outcome = TextureOutcome::Empty;
    if (uint32_t(n) >= heldTextures) return result;
    const TextureEntry& e = hdr.textures[std::size_t(n)];
    if (e.sideLength < 1 || e.sideLength > kMaxDatabaseSide || e.paletteIndex >= heldPalettes) return result;
    std::vector<uint8_t> packed;
    if (!readDatabaseBytes(objectsFolder, "KoreaObj.tex", e.fileOffset, e.compressedSize, packed)) {
        // When the file cannot be read, the old texture is kept instead of cleared.
        result.outcome = TextureOutcome::Keep;
        return result;
    }
    int side = int(e.sideLength);
    std::vector<uint8_t> indices;
    // On an overrun the decoder keeps the S x S bytes it made, which is what is shown.
    decodeTexture(packed.data(), packed.size(), side, indices);
    result.outcome = TextureOutcome::Image;
    result.image = expandTexels(indices, side, hdr.palettes[e.paletteIndex]);
    return result;
}

bool usableReplacementSize(int width, int height, int maxSide) {
    if (width != height || width < 1 || width > maxSide) return false;
    // This is the power-of-two test: 64 & 63 is 0, while 48 & 47 is 32.
    return (width & (width - 1)) == 0;
}

TextureImage textureImage(int32_t n, const TextureSources& sources, const ImageFileLoader& loader,
                          ViewerLog& log) {
    if (!sources.databaseOnly && loader) {
        std::string base = sources.modelFolder + std::to_string(n);
        for (const char* ext : {".bmp", ".png"}) {
            std::string name = base + ext;
            ImageFile file = loader(name);
            // A missing file or a non-image file falls through to the next extension.
            if (file.type != ImageFile::Type::Bmp && file.type != ImageFile::Type::Png) continue;
            if (!file.loaded) return {}; // the texture stays as it was
            if (!usableReplacementSize(file.width, file.height, sources.maxSide)) {
                log.write(
                    formatText("Texture image %s is %d x %d: not square, a power of two and at most %d; "
                               "passed over.\n",
                               name.c_str(), file.width, file.height, sources.maxSide));
                // An unusable size is logged, and the next extension and then the database are
                // tried.
                continue;
            }
            TextureImage result;
            result.outcome = TextureOutcome::Image;
            // Width equals height here, so width serves as the side.
            result.image.side = file.width;
            result.image.rgba = std::move(file.rgba);
            return result;
        }
    }
    // Without a header there is no database lookup, and the default outcome keeps the texture.
    if (!sources.hdr) return {};
    return databaseTexture(*sources.hdr, sources.objectsFolder, n);
}

} // namespace ns::viewer
