#pragma once
// The texture tables of the LODs in KoreaObj.lod, read straight from each image's Root without
// parsing the rest of the image.
#include "database/HdrFile.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace ns {

// The texture numbers listed by one LOD image (empty when it lists none or is damaged).
std::vector<uint32_t> lodImageTextureTable(const uint8_t* image, std::size_t size);

// A LOD whose texture table could not be read, and why.
struct UnreadableLod {
    int lod = -1;
    std::string why;
};

// One table per LOD record (empty for empty records); nothing when the file cannot be opened. A LOD
// whose image lies beyond the end of the file or whose texture table lies outside its image gives an
// empty table; the first such LOD goes to unreadable when given.
std::optional<std::vector<std::vector<uint32_t>>> readLodTextureTables(const HdrFile& hdr,
                                                                       const std::filesystem::path& lodFile,
                                                                       UnreadableLod* unreadable = nullptr);

} // namespace ns
