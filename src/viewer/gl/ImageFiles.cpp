/*
 * Moves pictures between FreeImage and flat byte arrays. loadImageFile decodes a BMP or PNG into
 * top-row-first RGBA with 8 bits per channel. writePng copies bottom-row-first RGB into a 24-bit
 * bitmap and encodes it as PNG in memory before writing the file. Bitmap owns each FreeImage
 * handle, so every early return unloads what was allocated.
 */
#include "viewer/gl/ImageFiles.h"

#include "platform/FileSystem.h"

#include <FreeImage.h>

namespace ns::viewer {

namespace {

struct Bitmap {
    FIBITMAP* bits = nullptr;
    explicit Bitmap(FIBITMAP* b) : bits(b) {}
    ~Bitmap() {
        if (bits) FreeImage_Unload(bits);
    }
    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;
};

// Judged on the source picture, before the 32-bit conversion. A standard bitmap of 32 bits or with
// transparency, or a 16-bit or float RGBA one, keeps its alpha; everything else is written fully
// opaque.
bool hasAlpha(FIBITMAP* b) {
    FREE_IMAGE_TYPE type = FreeImage_GetImageType(b);
    if (type == FIT_RGBA16 || type == FIT_RGBAF) return true;
    return type == FIT_BITMAP && (FreeImage_GetBPP(b) == 32 || FreeImage_IsTransparent(b));
}

// Any picture as 32 bits per pixel, 8 per channel. Wide channels are brought down first.
FIBITMAP* to32Bits(FIBITMAP* b) {
    FREE_IMAGE_TYPE type = FreeImage_GetImageType(b);
    if (type == FIT_BITMAP || type == FIT_RGB16 || type == FIT_RGBA16) return FreeImage_ConvertTo32Bits(b);
    // Other image types are first brought to a standard 8-bit type with linear scaling; that
    // intermediate is unloaded when standard goes out of scope, after the 32-bit copy has been
    // made.
    Bitmap standard(FreeImage_ConvertToStandardType(b, TRUE));
    return standard.bits ? FreeImage_ConvertTo32Bits(standard.bits) : nullptr;
}

} // namespace

ImageFile loadImageFile(const std::string& path) {
    ImageFile out;
    FREE_IMAGE_FORMAT format = FreeImage_GetFileType(path.c_str(), 0);
    // The format is read from the file's bytes, not its extension; an unknown or unreadable file
    // returns an ImageFile that is not loaded.
    if (format == FIF_UNKNOWN) return out;
    out.type = format == FIF_BMP   ? ImageFile::Type::Bmp
               : format == FIF_PNG ? ImageFile::Type::Png
                                   : ImageFile::Type::Other;
    // Formats other than BMP and PNG return with their type recorded but loaded still false.
    if (out.type == ImageFile::Type::Other) return out;
    Bitmap source(FreeImage_Load(format, path.c_str(), 0));
    if (!source.bits) return out;
    Bitmap wide(to32Bits(source.bits));
    if (!wide.bits) return out;
    int w = int(FreeImage_GetWidth(wide.bits)), h = int(FreeImage_GetHeight(wide.bits));
    bool alpha = hasAlpha(source.bits);
    out.width = w;
    out.height = h;
    // Four bytes per pixel, with the product computed in size_t rather than int.
    out.rgba.resize(std::size_t(w) * std::size_t(h) * 4);
    // FreeImage keeps the bottom row first; textures are uploaded top row first, as packed ones are.
    for (int y = 0; y < h; ++y) {
        // Output row y comes from scanline h-1-y: with h = 4, row 0 is scanline 3 and row 3 is
        // scanline 0.
        const BYTE* line = FreeImage_GetScanLine(wide.bits, h - 1 - y);
        uint8_t* o = &out.rgba[std::size_t(y) * std::size_t(w) * 4];
        for (int x = 0; x < w; ++x, line += 4, o += 4) {
            // FI_RGBA_* give each channel's byte offset within a FreeImage pixel, which depends on
            // the platform's byte order.
            o[0] = line[FI_RGBA_RED];
            o[1] = line[FI_RGBA_GREEN];
            o[2] = line[FI_RGBA_BLUE];
            o[3] = alpha ? line[FI_RGBA_ALPHA] : 255;
        }
    }
    out.loaded = true;
    return out;
}

bool writePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgbBottomUp) {
    // Refuses a width or height below 1, or a buffer shorter than width*height*3 bytes.
    if (width < 1 || height < 1 || rgbBottomUp.size() < std::size_t(width) * std::size_t(height) * 3)
        return false;
    Bitmap image(FreeImage_Allocate(width, height, 24));
    if (!image.bits) return false;
    for (int y = 0; y < height; ++y) {
        // No flip is needed: FreeImage's scanline 0 is the bottom row, the same order as the
        // input.
        BYTE* line = FreeImage_GetScanLine(image.bits, y);
        const uint8_t* in = &rgbBottomUp[std::size_t(y) * std::size_t(width) * 3];
        for (int x = 0; x < width; ++x, line += 3, in += 3) {
            line[FI_RGBA_RED] = in[0];
            line[FI_RGBA_GREEN] = in[1];
            line[FI_RGBA_BLUE] = in[2];
        }
    }
    FIMEMORY* memory = FreeImage_OpenMemory();
    if (!memory) return false;
    std::vector<uint8_t> bytes;
    // Encoding into memory first means a failed encode writes nothing to disk. The memory stream
    // is closed on every path once it has opened, and an empty result counts as failure.
    if (FreeImage_SaveToMemory(FIF_PNG, image.bits, memory, PNG_DEFAULT)) {
        BYTE* data = nullptr;
        DWORD size = 0;
        if (FreeImage_AcquireMemory(memory, &data, &size) && data) bytes.assign(data, data + size);
    }
    FreeImage_CloseMemory(memory);
    return !bytes.empty() && writeFileAtomic(path, bytes);
}

} // namespace ns::viewer
