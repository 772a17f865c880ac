#include "platform/FileSystem.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <unistd.h>

namespace ns {

namespace {
bool equalNoCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}
bool isSeparator(char c) {
    return c == '/' || c == '\\';
}
} // namespace

fs::path findGameFile(const fs::path& folder, const std::string& name) {
    fs::path exact = folder / name;
    std::error_code ec;
    if (fs::exists(exact, ec)) return exact;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (equalNoCase(it->path().filename().string(), name)) return it->path();
    }
    return exact;
}

std::string folderPart(const std::string& path) {
    auto pos = path.find_last_of("/\\");
    return pos == std::string::npos ? std::string() : path.substr(0, pos + 1);
}

std::string withTrailingSeparator(const std::string& folder) {
    if (folder.empty() || isSeparator(folder.back())) return folder;
    return folder + static_cast<char>(fs::path::preferred_separator);
}

bool readWholeFile(const fs::path& path, std::vector<uint8_t>& out) {
    out.clear();
    std::FILE* f = std::fopen(path.string().c_str(), "rb");
    if (!f) return false;
    uint8_t chunk[65536];
    std::size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0)
        out.insert(out.end(), chunk, chunk + n);
    bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

fs::path besidePath(const fs::path& path) {
    fs::path p = path;
    p += ".new";
    return p;
}

bool replaceWith(const fs::path& finished, const fs::path& target) {
    std::error_code ec;
    fs::rename(finished, target, ec);
    if (ec) {
        fs::remove(finished, ec);
        return false;
    }
    return true;
}

bool writeBeside(const fs::path& path, const std::vector<uint8_t>& bytes) {
    fs::path tmp = besidePath(path);
    int fd = ::open(tmp.string().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return false;
    std::size_t done = 0;
    bool ok = true;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) {
            ok = false;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    if (ok && ::fsync(fd) != 0) ok = false;
    if (::close(fd) != 0) ok = false;
    if (!ok) {
        std::error_code ec;
        fs::remove(tmp, ec);
        return false;
    }
    return true;
}

bool writeFileAtomic(const fs::path& path, const std::vector<uint8_t>& bytes) {
    return writeBeside(path, bytes) && replaceWith(besidePath(path), path);
}

bool fileExists(const fs::path& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

bool fileReadable(const fs::path& path) {
    std::ifstream f(path, std::ios::binary);
    return f.good();
}

int64_t fileSizeOf(const fs::path& path) {
    std::error_code ec;
    auto size = fs::file_size(path, ec);
    return ec ? -1 : static_cast<int64_t>(size);
}

} // namespace ns
