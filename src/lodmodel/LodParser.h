#pragma once
// Parses a LOD image (node count, tag table, node area) into a LodModel.
#include "lodmodel/LodModel.h"
#include "platform/Ui.h"

#include <cstdint>
#include <filesystem>
#include <vector>

namespace ns {

struct ParseLimits {
    int maxNodes = 5000;   // the header's maxNodes
    int colorCount = 2000; // the header's colour count
};

// On success out holds the model (labels, owners, links as indices, view extent computed). On failure
// the messages have been shown and out is empty.
bool parseLodImage(const uint8_t* data, std::size_t size, const ParseLimits& limits, Ui& ui, LodModel& out);
bool parseLodImage(const std::vector<uint8_t>& image, const ParseLimits& limits, Ui& ui, LodModel& out);
// Reads the whole file as one image; false without a message when the file cannot be read.
bool parseLodFile(const std::filesystem::path& path, const ParseLimits& limits, Ui& ui, LodModel& out);

} // namespace ns
