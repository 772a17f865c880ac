/*
 * Gives tests a fresh directory under the system temp folder that is removed with all its contents
 * on destruction. Also provides whole-file byte helpers and a per-file size and hash summary of a
 * folder tree for comparing before and after. Finally, it runs the command-line program through
 * the shell, capturing its exit code, stdout and stderr.
 */
#include "support/TempDir.h"

#include "platform/FileSystem.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <sys/wait.h>

namespace ns::test {

TempDir::TempDir() {
    std::random_device rd;
    // create_directory returns false when the name already exists, so the loop keeps drawing
    // random suffixes until a new directory is made.
    for (;;) {
        auto p = std::filesystem::temp_directory_path() / ("nodesmith-test-" + std::to_string(rd()));
        if (std::filesystem::create_directory(p)) {
            path_ = p;
            break;
        }
    }
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code overload keeps the destructor from throwing.
    std::filesystem::remove_all(path_, ec);
}

std::string TempDir::folder() const {
    return withTrailingSeparator(path_.string());
}

std::vector<uint8_t> readBytes(const std::filesystem::path& path) {
    std::vector<uint8_t> out;
    readWholeFile(path, out);
    return out;
}

void writeBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    // Replaces any existing file; write errors are not reported.
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::string folderFingerprint(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(folder))
        if (e.is_regular_file()) files.push_back(e.path());
    // Files are sorted so the text does not depend on iteration order. Each line is the relative
    // path, the size and the hash.
    std::sort(files.begin(), files.end());
    std::ostringstream out;
    for (const auto& f : files) {
        auto bytes = readBytes(f);
        uint64_t h = 1469598103934665603ull; // FNV-1a
        for (uint8_t b : bytes)
            h = (h ^ b) * 1099511628211ull;
        out << std::filesystem::relative(f, folder).string() << ':' << bytes.size() << ':' << h << '\n';
    }
    return out.str();
}

namespace {
// Wraps s in single quotes for the shell, and each embedded quote becomes '\'' so it closes,
// escapes and reopens: it's becomes 'it'\''s'.
std::string quote(const std::string& s) {
    std::string q = "'";
    for (char c : s)
        q += (c == '\'') ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}
std::string slurp(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}
} // namespace

int runCli(const std::vector<std::string>& args, std::string* out, std::string* err,
           const std::vector<std::string>& env) {
    return runCliIn({}, args, out, err, env);
}

int runCliIn(const std::filesystem::path& folder, const std::vector<std::string>& args, std::string* out,
             std::string* err, const std::vector<std::string>& env) {
    TempDir capture;
    // The cd is added only when a folder is given. Each env entry is exported before the program
    // runs.
    std::string cmd = folder.empty() ? std::string() : "cd " + quote(folder.string()) + " && ";
    for (const auto& e : env)
        cmd += "export " + quote(e) + "; ";
    cmd += quote(NODESMITH_CLI_PATH);
    for (const auto& a : args)
        cmd += " " + quote(a);
    // Output goes to files in a capture folder that is removed on return. Stdin comes from
    // /dev/null, so a prompt cannot block.
    cmd +=
        " >" + quote((capture / "out").string()) + " 2>" + quote((capture / "err").string()) + " </dev/null";
    int status = std::system(cmd.c_str());
    if (out) *out = slurp(capture / "out");
    if (err) *err = slurp(capture / "err");
    // Returns the exit code, or -1 when the process did not exit normally.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace ns::test
