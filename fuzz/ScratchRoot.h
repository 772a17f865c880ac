#pragma once
// Where the fuzz targets that go through files keep them: in memory when the machine has a memory file
// system, since on a disk the file system's journal takes most of each run.
#include <filesystem>

namespace nsfuzz {

inline std::filesystem::path scratchRoot() {
    std::error_code ec;
    if (std::filesystem::is_directory("/dev/shm", ec)) return "/dev/shm";
    return std::filesystem::temp_directory_path();
}

} // namespace nsfuzz
