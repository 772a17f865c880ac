/*
 * Supports real-model import tests by finding assimp's test models and reading a face count from
 * the assimp command-line tool. It also imports through the nodesmith CLI into a sample database,
 * collects verify lines that report values out of range, and counts non-background pixels in a
 * viewer snapshot. The sample database is made once per process on first use, so import and
 * snapshot calls work in any order. Shell commands are built from paths passed through quote.
 */
#include "RealModels.h"

#include <QImage>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <regex>

namespace ns::test {

namespace {

// Each embedded single quote becomes '\'' (close, escaped quote, reopen), so it's becomes
// 'it'\''s'.
std::string quote(const std::string& s) {
    std::string q = "'";
    for (char c : s)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// Collects all of the command's standard output. The status is set only when popen succeeded. The
// pipe is released before pclose so the deleter does not close it twice.
std::string runShell(const std::string& cmd, int* status = nullptr) {
    std::string text;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(cmd.c_str(), "r"), pclose);
    if (!pipe) return text;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe.get()))
        text.append(buffer, n);
    int s = pclose(pipe.release());
    if (status) *status = s;
    return text;
}

// Red and green match 76 or 77, while blue matches only 153, since |152-153| is not below 1.
bool isBackground(QRgb c) {
    // (0.3, 0.3, 0.6) in bytes.
    return std::abs(qRed(c) - 76.5) < 1 && std::abs(qGreen(c) - 76.5) < 1 && std::abs(qBlue(c) - 153) < 1;
}

} // namespace

std::filesystem::path assimpModels() {
    return "/usr/share/assimp/models";
}

std::optional<long> assimpFaceCount(const std::filesystem::path& file) {
    std::string text = runShell("assimp info " + quote(file.string()) + " -r 2>/dev/null");
    std::smatch m;
    // Takes the first Faces: count that begins a line. Stderr was discarded, so a failing tool
    // yields no match and nullopt.
    static const std::regex faces(R"(\nFaces:\s+(\d+))");
    if (!std::regex_search(text, m, faces)) return std::nullopt;
    return std::stol(m[1].str());
}

const std::filesystem::path& sampleDatabase() {
    static TempDir dir;
    // The directory and the make-sample run live for the whole process, and the lambda runs only
    // once. Its result is not checked.
    static bool made = [] { return runCli({"make-sample", dir.path().string()}) == 0; }();
    (void)made;
    return dir.path();
}

ImportRun importWithCli(const std::filesystem::path& file, const std::filesystem::path& dir,
                        const std::vector<std::string>& extra) {
    ImportRun r;
    r.lod = dir / (file.stem().string() + ".lod");
    // Removing a stale output first means a failed import cannot leave an earlier .lod behind for
    // the caller.
    std::filesystem::remove(r.lod);
    std::vector<std::string> args{"import", sampleDatabase().string(), file.string(), r.lod.string()};
    args.insert(args.end(), extra.begin(), extra.end());
    r.exitCode = runCli(args, &r.out, &r.err);
    return r;
}

std::vector<std::string> outOfRangeFindings(const std::filesystem::path& lod,
                                            const std::filesystem::path& dir) {
    std::string out, err;
    int code =
        runCli({"verify", lod.string(), "--max-nodes", "8000", "--report", (dir / "VerifyLOD.txt").string()},
               &out, &err);
    // A failed verify becomes a single finding, so callers expecting an empty list fail and show
    // the error.
    if (code != 0) return {"verify failed: " + err};
    std::vector<std::string> found;
    std::size_t start = 0;
    while (start < out.size()) {
        std::size_t end = out.find('\n', start);
        // A last line without a newline still gets scanned.
        if (end == std::string::npos) end = out.size();
        std::string line = out.substr(start, end - start);
        if (line.find("out of range") != std::string::npos) found.push_back(line);
        start = end + 1;
    }
    return found;
}

bool viewerAvailable() {
#ifdef NODESMITH_VISTRA_PATH
    return true;
#else
    return false;
#endif
}

long snapshotModelPixels(const std::filesystem::path& lod, const std::filesystem::path& dir) {
#ifdef NODESMITH_VISTRA_PATH
    // From the start view; when that shows only backs of culled faces or edges, from behind (18 turns of
    // 10 degrees about z) and from above (9 about y), as a user would turn it.
    long drawn = -1;
    // Each key string is one view. The loop stops at the first view showing any pixel, and returns
    // -1 as soon as the viewer fails or writes no image.
    for (const std::string keys : {"", ";;;;;;;;;;;;;;;;;;", "]]]]]]]]]"}) {
        auto png = dir / "shot.png";
        std::filesystem::remove(png);
        // Started in the objects folder, as the editor starts it, with settings of its own.
        std::string cmd = "cd " + quote(sampleDatabase().string()) + " && " + quote(NODESMITH_VISTRA_PATH) +
                          " --snapshot " + quote(png.string()) + " --size 320x240 --settings " +
                          quote((dir / "none.ini").string()) +
                          (keys.empty() ? "" : " --keys " + quote(keys)) + " " + quote(lod.string()) +
                          " >/dev/null 2>&1 </dev/null";
        if (std::system(cmd.c_str()) != 0) return -1;
        QImage image(QString::fromStdString(png.string()));
        if (image.isNull()) return -1;
        drawn = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (!isBackground(image.pixel(x, y))) ++drawn;
        if (drawn > 0) break;
    }
    return drawn;
#else
    (void)lod, (void)dir;
    return -1;
#endif
}

} // namespace ns::test
