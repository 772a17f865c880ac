#pragma once
// Every byte the viewer takes from the object database comes through here, read only.
#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

namespace ns::viewer {

constexpr uint32_t kToTheEnd = std::numeric_limits<uint32_t>::max();

// The bytes [offset, offset + length) of a game file of the objects folder (KoreaObj.hdr, .lod or .tex,
// found regardless of letter case), as far as the file holds them. False when the file does not open.
bool readDatabaseBytes(const std::filesystem::path& objectsFolder, const std::string& gameFile,
                       uint32_t offset, uint32_t length, std::vector<uint8_t>& out);

// A file outside the database (a LOD file, a slot model) read whole. False when it does not open.
bool readModelFile(const std::filesystem::path& file, std::vector<uint8_t>& out);

} // namespace ns::viewer
