#pragma once
// A fresh folder under the system's temporary folder, removed with everything in it afterwards.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace ns::test {

class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    // The folder as a string with a trailing separator, the way the objects folder is held.
    std::string folder() const;
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

  private:
    std::filesystem::path path_;
};

std::vector<uint8_t> readBytes(const std::filesystem::path& path);
void writeBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);
// A checksum of every file in a folder (names and contents), to show that nothing was changed.
std::string folderFingerprint(const std::filesystem::path& folder);

// Runs nodesmith-cli with the arguments; returns the exit code and fills stdout/stderr text. env holds
// "NAME=value" settings for its environment.
int runCli(const std::vector<std::string>& args, std::string* out = nullptr, std::string* err = nullptr,
           const std::vector<std::string>& env = {});
// The same, started in the given folder (where the commands write their reports).
int runCliIn(const std::filesystem::path& folder, const std::vector<std::string>& args,
             std::string* out = nullptr, std::string* err = nullptr,
             const std::vector<std::string>& env = {});

} // namespace ns::test
