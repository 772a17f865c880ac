// The command line's output on the sample database, compared with what it printed when these files were
// recorded. Run with NODESMITH_UPDATE_GOLDEN=1 to record them again after a deliberate change.
#include "support/TempDir.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

namespace ns::test {
namespace {

const std::filesystem::path kGoldenFolder = std::filesystem::path(NODESMITH_SOURCE_DIR) / "tests/cli/golden";

std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

std::string readText(const std::filesystem::path& file) {
    std::ifstream f(file, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

// Runs one command in the work folder and compares exit code, stdout and stderr with its golden file;
// the temporary folder's name is replaced by <dir> so that the files hold no machine's paths.
void expectGolden(const std::string& name, const TempDir& dir, const std::vector<std::string>& args) {
    SCOPED_TRACE(name);
    std::string out, err;
    int code = runCliIn(dir / "work", args, &out, &err);
    std::string seen = "exit: " + std::to_string(code) + "\n--- stdout\n" + out + "--- stderr\n" + err;
    seen = replaceAll(seen, dir.path().string(), "<dir>");
    const auto file = kGoldenFolder / (name + ".txt");
    if (std::getenv("NODESMITH_UPDATE_GOLDEN")) {
        std::ofstream(file, std::ios::binary) << seen;
        return;
    }
    ASSERT_TRUE(std::filesystem::exists(file)) << file;
    EXPECT_EQ(seen, readText(file));
}

TEST(CliGolden, SampleDatabaseOutputIsUnchanged) {
    TempDir dir;
    std::filesystem::create_directory(dir / "work");
    const std::string sample = (dir / "sample").string();
    expectGolden("make-sample", dir, {"make-sample", sample});
    expectGolden("info", dir, {"info", sample, "--json"});
    for (int n = 0; n < 4; ++n) {
        const std::string lod = (dir / ("lod" + std::to_string(n) + ".lod")).string();
        expectGolden("lod-extract-" + std::to_string(n), dir,
                     {"lod-extract", sample, std::to_string(n), lod});
        expectGolden("lod-dump-" + std::to_string(n), dir, {"lod-dump", lod, "--json"});
        // Laid out anew by the writer; the bytes land in the work folder's fingerprint.
        expectGolden("lod-resave-" + std::to_string(n), dir,
                     {"lod-resave", lod, (dir / "work" / ("resaved" + std::to_string(n) + ".lod")).string()});
    }
    expectGolden("classes", dir, {"classes", sample, "--json"});
    expectGolden("tex-check", dir, {"tex-check", sample});
    expectGolden("palette-check", dir, {"palette-check", sample});
    expectGolden("tex-unused", dir, {"tex-unused", sample});
    expectGolden("lod-check", dir, {"lod-check", sample});
    expectGolden("objective-dump-0", dir, {"objective-dump", sample, "0", "--json"});
    expectGolden("objective-dump-1", dir, {"objective-dump", sample, "1"});
    expectGolden("objective-dump-2", dir, {"objective-dump", sample, "2"});
    expectGolden("objective-dump-3", dir, {"objective-dump", sample, "3", "--tree"});

    // The reports and the sample's own files, byte for byte.
    std::string files = folderFingerprint(dir / "sample") + "--- work\n" + folderFingerprint(dir / "work");
    const auto file = kGoldenFolder / "sample-files.txt";
    if (std::getenv("NODESMITH_UPDATE_GOLDEN")) {
        std::ofstream(file, std::ios::binary) << files;
        return;
    }
    EXPECT_EQ(files, readText(file));
}

} // namespace
} // namespace ns::test
