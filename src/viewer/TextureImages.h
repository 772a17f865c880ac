#pragma once
// Where the picture of a global texture number comes from: a replacement image beside the LOD (BMP, then
// PNG) or KoreaObj.tex decoded and coloured with the texture's palette.
#include "database/HdrFile.h"
#include "viewer/ViewerLog.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace ns::viewer {

// 8-bit red, green, blue, alpha per texel, side x side, rows in upload order.
struct RgbaImage {
    int side = 0;
    std::vector<uint8_t> rgba;
};

enum class TextureOutcome {
    Keep,  // leave the texture object as it was
    Empty, // the texture object holds no image
    Image, // upload `image`
};

struct TextureImage {
    TextureOutcome outcome = TextureOutcome::Keep;
    RgbaImage image;
};

// Colour indices to texels with a palette; index 0 is always transparent. Indices missing at the end
// (a short stream) count as index 0.
RgbaImage expandTexels(const std::vector<uint8_t>& indices, int side, const PaletteEntry& palette);

// Texture n from the database: none for a negative n, empty for a number without a directory entry, a
// side outside 1..4096 or a palette past the table, kept when KoreaObj.tex does not open.
TextureImage databaseTexture(const HdrFile& hdr, const std::filesystem::path& objectsFolder, int32_t n);

// What an image file loader reports for one name.
struct ImageFile {
    enum class Type { Unknown, Bmp, Png, Other };
    Type type = Type::Unknown; // Unknown also when the file is not there
    bool loaded = false;
    int width = 0, height = 0;
    // 8 bits per channel, rows top row first; alpha 255 where the file has none.
    std::vector<uint8_t> rgba;
};
using ImageFileLoader = std::function<ImageFile(const std::string& path)>;

// Whether a replacement image of this size can be a texture: square, a power of two, at most maxSide.
bool usableReplacementSize(int width, int height, int maxSide);

struct TextureSources {
    const HdrFile* hdr = nullptr;
    std::filesystem::path objectsFolder;
    std::string modelFolder; // replacement images are looked for here
    bool databaseOnly = false;
    int maxSide = 4096;
};

// The image of texture n: "<model folder><n>.bmp", then ".png", then the database.
TextureImage textureImage(int32_t n, const TextureSources& sources, const ImageFileLoader& loader,
                          ViewerLog& log);

} // namespace ns::viewer
