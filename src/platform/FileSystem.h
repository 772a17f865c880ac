#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace ns {

namespace fs = std::filesystem;

// The game's files inside the objects folder, found without regard to letter case. When no file of
// that name exists yet the path has the spelling given, so a new file is created with it.
fs::path findGameFile(const fs::path& folder, const std::string& name);

// Folder part of a path, up to and including the last separator.
std::string folderPart(const std::string& path);
// The folder with one trailing separator.
std::string withTrailingSeparator(const std::string& folder);

bool readWholeFile(const fs::path& path, std::vector<uint8_t>& out);
// Writes the bytes to a new file beside the target and renames it over the target, so that a crash
// leaves either the old or the new file. False when anything failed; the target is then untouched.
bool writeFileAtomic(const fs::path& path, const std::vector<uint8_t>& bytes);
// The name of the file written beside path before it replaces it.
fs::path besidePath(const fs::path& path);
// Writes the bytes to besidePath(path) and flushes them to disk; the target is untouched. False (and no
// file beside) when anything failed. Two files that must change together are both written beside first.
bool writeBeside(const fs::path& path, const std::vector<uint8_t>& bytes);
// Renames a finished file written beside the target over it.
bool replaceWith(const fs::path& finished, const fs::path& target);

bool fileExists(const fs::path& path);
// Whether the file opens for reading.
bool fileReadable(const fs::path& path);
// -1 when the file cannot be examined.
int64_t fileSizeOf(const fs::path& path);

} // namespace ns
