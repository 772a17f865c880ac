// Every command of nodesmith-cli against the faults a user meets: a missing or unreadable class table,
// a missing class data file, KoreaObj.lod or KoreaObj.tex, a read-only folder, a full disk and a file
// size limit. A command that needed what was missing, or could not write its output in full, exits
// non-zero with a message; one that never needed it goes on. Either way every game file ends as it
// was before or as the same command leaves it without the fault, byte for byte.
#include "support/SampleDb.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace ns::test {
namespace {

namespace fs = std::filesystem;

enum class Fault {
    NoClassTable,
    UnreadableClassTable,
    NoClassData,
    NoLod,
    NoTex,
    ReadOnlyFolder,
    DiskFull,
    FileSizeLimit,
};
constexpr int kFaults = 8;

std::string faultName(Fault f) {
    static const char* names[kFaults] = {
        "NoClassTable", "UnreadableClassTable", "NoClassData", "NoLod",
        "NoTex",        "ReadOnlyFolder",       "DiskFull",    "FileSizeLimit"};
    return names[int(f)];
}

// The largest file a command may write under the file size limit: less than every game file, image and
// bitmap it copies, more than a short report.
constexpr rlim_t kFileSizeLimit = 512;

struct CliRun {
    int exit = -1;
    std::string out, err;
};

std::string slurp(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

// Runs nodesmith-cli in a folder of its own, optionally under a file size limit (SIGXFSZ ignored, so
// that an over-long write fails instead of killing the program).
CliRun runIn(const fs::path& cwd, const std::vector<std::string>& args, bool limitFileSize) {
    TempDir capture;
    const std::string out = (capture / "out").string(), err = (capture / "err").string();
    pid_t pid = fork();
    if (pid == 0) {
        int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int in = ::open("/dev/null", O_RDONLY);
        if (o < 0 || e < 0 || in < 0 || dup2(o, 1) < 0 || dup2(e, 2) < 0 || dup2(in, 0) < 0 ||
            chdir(cwd.c_str()) != 0)
            _exit(127);
        if (limitFileSize) {
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit limit{kFileSizeLimit, kFileSizeLimit};
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(127);
        }
        std::vector<char*> argv;
        std::string program = NODESMITH_CLI_PATH;
        argv.push_back(program.data());
        std::vector<std::string> copy = args;
        for (auto& a : copy)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    CliRun r;
    r.exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = slurp(out);
    r.err = slurp(err);
    return r;
}

// A small tmpfs, read-only or filled to the last byte once the database is in it.
class Mount {
  public:
    explicit Mount(const fs::path& at) : at_(at) {
        fs::create_directories(at);
        mounted_ = ::mount("tmpfs", at.c_str(), "tmpfs", 0, "size=4m") == 0;
        error_ = errno;
    }
    ~Mount() {
        if (mounted_) ::umount2(at_.c_str(), MNT_DETACH);
    }
    bool mounted() const { return mounted_; }
    std::string why() const { return std::strerror(error_); }
    bool makeReadOnly() {
        return ::mount(nullptr, at_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, "size=4m") == 0;
    }
    // Writes a filler file until not one more byte fits.
    void fill() {
        int fd = ::open((at_ / "filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        std::vector<char> block(1 << 16, 'x');
        for (std::size_t size = block.size(); size > 0; size /= 2)
            while (::write(fd, block.data(), size) == ssize_t(size)) {
            }
        ::close(fd);
    }

  private:
    fs::path at_;
    bool mounted_ = false;
    int error_ = 0;
};

// Name -> checksum of every regular file of a folder (not its subfolders).
using Files = std::map<std::string, uint64_t>;
Files filesOf(const fs::path& folder) {
    Files files;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec)) {
        if (!e.is_regular_file()) continue;
        std::string bytes = slurp(e.path());
        uint64_t h = 1469598103934665603ull;
        for (unsigned char b : bytes)
            h = (h ^ b) * 1099511628211ull;
        files[e.path().filename().string()] = h ^ bytes.size();
    }
    return files;
}

void copyFolder(const fs::path& from, const fs::path& to) {
    fs::create_directories(to);
    for (const auto& e : fs::directory_iterator(from))
        if (e.is_regular_file()) fs::copy_file(e.path(), to / e.path().filename());
}

// Where one run happens: the database, the current folder (reports and outputs) and the inputs.
struct Place {
    fs::path db, work, in;
};

// What a command needs; a fault of something it needs must make it fail.
enum Need : unsigned {
    ClassTable = 1,
    ClassData = 2,
    Lod = 4,
    Tex = 8,
    Writes = 16,      // writes into the database or the current folder
    SmallOutput = 32, // everything it writes is below the file size limit
    EmptyOutput = 64, // creates a file with nothing in it, which even a full disk takes
    ChangesDb = 128   // changes game files when it succeeds
};

struct CommandCase {
    const char* name;
    std::function<std::vector<std::string>(const Place&)> args;
    unsigned needs;
};

// The sample database, with a deleted LOD and a deleted texture so that both compactions have work.
// Made once per test program.
class Template {
  public:
    static Template& get() {
        static Template t;
        return t;
    }
    fs::path db() const { return dir_ / "db"; }
    fs::path in() const { return dir_ / "in"; }
    const Files& files() const { return files_; }
    bool ok = false;
    std::string why;

  private:
    Template() {
        CliRun r = runIn(dir_.path(), {"make-sample", (dir_ / "db").string()}, false);
        if (r.exit != 0) {
            fail("make-sample: " + r.err);
            return;
        }
        fs::create_directories(in());
        // Inputs: a LOD of the sample to append and to replace with, a bitmap of a texture and raw bytes.
        r = runIn(dir_.path(), {"lod-extract", db().string(), "2", (in() / "two.lod").string()}, false);
        if (r.exit != 0) {
            fail("lod-extract: " + r.err);
            return;
        }
        writeBytes(in() / "small.lod", rootImage(3, 1, 1, 5)); // smaller than any LOD of the sample
        r = runIn(dir_.path(), {"tex-export", db().string(), "1", (in() / "tex.bmp").string()}, false);
        if (r.exit != 0) {
            fail("tex-export: " + r.err);
            return;
        }
        std::vector<uint8_t> raw(4096);
        uint32_t noise = 1;
        for (uint8_t& b : raw)
            b = uint8_t((noise = noise * 1664525u + 1013904223u) >> 24); // packs to more than it was
        writeBytes(in() / "raw.bin", raw);
        r = runIn(dir_.path(), {"tex-pack", (in() / "raw.bin").string(), (in() / "packed.bin").string()},
                  false);
        if (r.exit != 0) {
            fail("tex-pack: " + r.err);
            return;
        }
        r = runIn(dir_.path(), {"lod-delete-appended", db().string(), "--yes"}, false);
        if (r.exit != 0) {
            fail("lod-delete-appended: " + r.err);
            return;
        }
        r = runIn(dir_.path(), {"tex-delete", db().string(), "-1"}, false);
        if (r.exit != 0) {
            fail("tex-delete: " + r.err);
            return;
        }
        files_ = filesOf(db());
        ok = true;
    }
    void fail(const std::string& text) { why = text; }
    TempDir dir_;
    Files files_;
};

const std::vector<CommandCase>& commands() {
    auto db = [](const Place& p) { return p.db.string(); };
    static const std::vector<CommandCase> table = {
        {"info",
         [=](const Place& p) {
             return std::vector<std::string>{"info", db(p)};
         },
         0},
        {"classes",
         [=](const Place& p) {
             return std::vector<std::string>{"classes", db(p)};
         },
         ClassTable | ClassData},
        {"header-resave",
         [=](const Place& p) {
             return std::vector<std::string>{"header-resave", (p.db / "KoreaObj.hdr").string(),
                                             (p.work / "out.hdr").string()};
         },
         Writes},
        {"lod-check",
         [=](const Place& p) {
             return std::vector<std::string>{"lod-check", db(p)};
         },
         ClassTable | ClassData | Lod},
        {"lod-compact",
         [=](const Place& p) {
             return std::vector<std::string>{"lod-compact", db(p), "--yes"};
         },
         ClassTable | ClassData | Lod | Writes | ChangesDb},
        {"lod-append",
         [=](const Place& p) {
             return std::vector<std::string>{"lod-append", db(p), (p.in / "two.lod").string(), "--yes"};
         },
         Lod | Writes | ChangesDb},
        {"lod-delete-appended",
         [=](const Place& p) {
             return std::vector<std::string>{"lod-delete-appended", db(p), "--yes"};
         },
         Writes | ChangesDb},
        {"lod-extract",
         [=](const Place& p) {
             return std::vector<std::string>{"lod-extract", db(p), "1", (p.work / "one.lod").string()};
         },
         Lod | Writes},
        {"lod-replace (moves the LODs behind it)",
         [=](const Place& p) {
             return std::vector<std::string>{"lod-replace", db(p), "0", (p.in / "two.lod").string(), "--yes"};
         },
         Lod | Writes | ChangesDb},
        {"lod-replace (in place)",
         [=](const Place& p) {
             return std::vector<std::string>{"lod-replace", db(p), "2", (p.in / "small.lod").string(),
                                             "--yes"};
         },
         Lod | Writes | ChangesDb},
        {"lod-dump",
         [=](const Place& p) {
             return std::vector<std::string>{"lod-dump", (p.in / "two.lod").string()};
         },
         0},
        {"lod-resave",
         [=](const Place& p) {
             return std::vector<std::string>{"lod-resave", (p.in / "two.lod").string(),
                                             (p.work / "re.lod").string()};
         },
         Writes},
        {"make-sample",
         [=](const Place& p) {
             return std::vector<std::string>{"make-sample", (p.work / "sample").string()};
         },
         Writes},
        {"palette-check",
         [=](const Place& p) {
             return std::vector<std::string>{"palette-check", db(p)};
         },
         0},
        {"palette-compact",
         [=](const Place& p) {
             return std::vector<std::string>{"palette-compact", db(p)};
         },
         Writes | ChangesDb},
        {"palette-export",
         [=](const Place& p) {
             return std::vector<std::string>{"palette-export", db(p), p.work.string(), "--act"};
         },
         Writes},
        {"tex-append",
         [=](const Place& p) {
             return std::vector<std::string>{"tex-append", db(p), (p.in / "tex.bmp").string(), "--number",
                                             "-1"};
         },
         Tex | Writes | ChangesDb},
        // The sample has no bad texture, so its report is empty.
        {"tex-check",
         [=](const Place& p) {
             return std::vector<std::string>{"tex-check", db(p)};
         },
         Tex | EmptyOutput},
        {"tex-compact",
         [=](const Place& p) {
             return std::vector<std::string>{"tex-compact", db(p), "--yes"};
         },
         Lod | Tex | Writes | ChangesDb},
        {"tex-compact --check",
         [=](const Place& p) {
             return std::vector<std::string>{"tex-compact", db(p), "--check"};
         },
         Lod | Tex},
        {"tex-delete",
         [=](const Place& p) {
             return std::vector<std::string>{"tex-delete", db(p), "2"};
         },
         Writes | ChangesDb},
        {"tex-export",
         [=](const Place& p) {
             return std::vector<std::string>{"tex-export", db(p), "1", (p.work / "one.bmp").string()};
         },
         Tex | Writes},
        {"texmap",
         [=](const Place& p) {
             return std::vector<std::string>{"texmap",
                                             db(p),
                                             "0",
                                             "--nodes",
                                             "1,2,3,4,5,6",
                                             "--ops",
                                             "top; join 0.001; apply",
                                             "--out",
                                             (p.work / "panels.lod").string()};
         },
         Lod | Writes},
        {"texmap-export",
         [=](const Place& p) {
             return std::vector<std::string>{"texmap-export", db(p), "0", "0",
                                             (p.work / "panels.bmp").string()};
         },
         Lod | Writes},
        {"tex-sets",
         [=](const Place& p) {
             return std::vector<std::string>{"tex-sets", db(p), "--parent", "1"};
         },
         Lod},
        {"tex-unused",
         [=](const Place& p) {
             return std::vector<std::string>{"tex-unused", db(p)};
         },
         Lod | Writes | SmallOutput},
        {"tex-users",
         [=](const Place& p) {
             return std::vector<std::string>{"tex-users", db(p), "0"};
         },
         Lod | Writes | SmallOutput},
        {"tex-pack",
         [=](const Place& p) {
             return std::vector<std::string>{"tex-pack", (p.in / "raw.bin").string(),
                                             (p.work / "p.bin").string()};
         },
         Writes},
        {"tex-unpack",
         [=](const Place& p) {
             return std::vector<std::string>{"tex-unpack", (p.in / "packed.bin").string(), "64",
                                             (p.work / "raw.bin").string()};
         },
         Writes},
    };
    return table;
}

// Whether the command must fail under the fault.
bool mustFail(Fault f, unsigned needs) {
    switch (f) {
    case Fault::NoClassTable:
    case Fault::UnreadableClassTable:
        return needs & ClassTable;
    case Fault::NoClassData:
        return needs & ClassData;
    case Fault::NoLod:
        return needs & Lod;
    case Fault::NoTex:
        return needs & Tex;
    case Fault::ReadOnlyFolder:
        return needs & (Writes | EmptyOutput);
    case Fault::DiskFull:
        return needs & Writes;
    case Fault::FileSizeLimit:
        return (needs & Writes) && !(needs & SmallOutput);
    }
    return false;
}

class CliFaults : public ::testing::TestWithParam<Fault> {};

// Sets up the database, inputs and current folder for one run under the fault.
struct FaultSetup {
    TempDir root;
    std::unique_ptr<Mount> mount;
    Place place;
    std::string skip;

    FaultSetup(std::optional<Fault> fault, const Template& t) {
        place.in = root / "in";
        copyFolder(t.in(), place.in);
        fs::path base = root.path();
        if (fault == Fault::ReadOnlyFolder || fault == Fault::DiskFull) {
            mount = std::make_unique<Mount>(root / "mnt");
            if (!mount->mounted()) {
                skip = "a tmpfs cannot be mounted here: " + mount->why();
                return;
            }
            base = root / "mnt";
        }
        place.db = base / "db";
        place.work = base / "work";
        copyFolder(t.db(), place.db);
        fs::create_directories(place.work);
        if (!fault) return;
        switch (*fault) {
        case Fault::NoClassTable:
            fs::remove(place.db / "Falcon4.ct");
            break;
        case Fault::UnreadableClassTable:
            fs::remove(place.db / "Falcon4.ct");
            fs::create_directory(place.db / "Falcon4.ct"); // opens, but no byte can be read
            break;
        case Fault::NoClassData:
            fs::remove(place.db / "Falcon4.vcd");
            break;
        case Fault::NoLod:
            fs::remove(place.db / "KoreaObj.lod");
            break;
        case Fault::NoTex:
            fs::remove(place.db / "KoreaObj.tex");
            break;
        case Fault::ReadOnlyFolder:
            if (!mount->makeReadOnly()) skip = "the tmpfs cannot be made read-only";
            break;
        case Fault::DiskFull:
            mount->fill();
            break;
        case Fault::FileSizeLimit:
            break;
        }
    }
};

TEST_P(CliFaults, EveryCommandFailsOnlyWhenItMustAndLeavesTheGameFilesWhole) {
    const Fault fault = GetParam();
    Template& t = Template::get();
    ASSERT_TRUE(t.ok) << t.why;
    for (const CommandCase& c : commands()) {
        SCOPED_TRACE(std::string(c.name) + " under " + faultName(fault));
        FaultSetup setup(fault, t);
        if (!setup.skip.empty()) GTEST_SKIP() << setup.skip;
        const Place& place = setup.place;
        const Files before = filesOf(place.db);
        CliRun run = runIn(place.work, c.args(place), fault == Fault::FileSizeLimit);
        const Files after = filesOf(place.db);
        const bool fail = mustFail(fault, c.needs);
        EXPECT_EQ(run.exit != 0, fail) << "exit " << run.exit << "\n" << run.err;
        if (run.exit != 0) {
            EXPECT_FALSE(run.err.empty()) << "a failure without a message";
            EXPECT_EQ(after, before) << "a failed command changed a game file\n" << run.err;
            continue;
        }
        if (!(c.needs & ChangesDb)) {
            EXPECT_EQ(after, before) << "a command that only reads changed a game file";
            continue;
        }
        // A command that succeeded leaves the files as it does without the fault, but for the file the
        // fault took away.
        FaultSetup clean(std::nullopt, t);
        CliRun reference = runIn(clean.place.work, c.args(clean.place), false);
        ASSERT_EQ(reference.exit, 0) << reference.err;
        Files expected = filesOf(clean.place.db);
        for (const auto& [name, sum] : t.files())
            if (!before.count(name)) expected.erase(name);
        EXPECT_EQ(after, expected) << "the game files differ from the command's result without the fault";
    }
}

INSTANTIATE_TEST_SUITE_P(AllFaults, CliFaults,
                         ::testing::Values(Fault::NoClassTable, Fault::UnreadableClassTable,
                                           Fault::NoClassData, Fault::NoLod, Fault::NoTex,
                                           Fault::ReadOnlyFolder, Fault::DiskFull, Fault::FileSizeLimit),
                         [](const ::testing::TestParamInfo<Fault>& info) { return faultName(info.param); });

} // namespace
} // namespace ns::test
