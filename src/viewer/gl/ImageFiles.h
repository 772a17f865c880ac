#pragma once
// Image files through FreeImage: replacement textures in, snapshots and thumbnails out.
#include "viewer/TextureImages.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ns::viewer {

// The loader of replacement images: BMP or PNG as FreeImage tells them by their bytes, converted to 8 bits
// per channel.
ImageFile loadImageFile(const std::string& path);

// Writes an 8-bit RGB PNG from rows bottom row first (as glReadPixels gives them), beside the target and
// then over it. False when it could not be written.
bool writePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgbBottomUp);

} // namespace ns::viewer
