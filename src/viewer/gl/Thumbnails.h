#pragma once
// A PNG picture of every LOD of KoreaObj.lod, through one off-screen context: the header is read once and
// a texture is decoded once for every LOD that uses it.
#include "viewer/ViewerLog.h"

#include <filesystem>
#include <string>

namespace ns::viewer {

struct ThumbnailJob {
    std::filesystem::path objectsFolder;
    std::filesystem::path outputFolder;
    std::string currentDir; // replacement texture images are looked for here, as for a LOD by number
    int size = 128;
};

struct ThumbnailResult {
    int exitCode = 0;
    int written = 0;
    std::string error;
};

// Writes "<number>.png" for every LOD with image bytes; progress lines go to `progress`.
ThumbnailResult renderThumbnails(const ThumbnailJob& job, ViewerLog& progress);

// The budget of texel bytes kept between LODs.
constexpr std::size_t kThumbnailTextureBudget = std::size_t(256) << 20;

} // namespace ns::viewer
