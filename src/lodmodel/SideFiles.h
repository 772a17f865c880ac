#pragma once
// What the side files of a LOD (blocks, slots, listings) share: the extension rule of their save
// dialogs and whole-file reads and writes that name the file when they fail.
#include "platform/Ui.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace ns {

// A path in which no "." appears anywhere (folders included) gets the extension, e.g. ".blk".
std::string withDefaultExtension(const std::string& path, const char* extension);

// Writes the file beside and renames it over the old one. On failure shows "The file %s could not be
// written." titled "File Error"; an old file is then untouched.
bool writeSideFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes, Ui& ui);
bool writeSideFile(const std::filesystem::path& path, const std::string& text, Ui& ui);
// On failure shows "The file %s could not be opened." titled "File Error".
bool readSideFile(const std::filesystem::path& path, std::vector<uint8_t>& out, Ui& ui);

} // namespace ns
