// Every writing command killed at each of its file calls, then the database opened again: every game
// file holds the old state or the new one, byte for byte, never a mix. Also the lock that turns a
// second writer away and the clean-up of working folders left by stopped runs.
#include "support/SampleDb.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <sys/file.h>
#include <unistd.h>

namespace ns::test {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// The three game files whose bytes make up a database's state; other files in the folder are not
// compared.
const char* const kGameFiles[] = {"KoreaObj.hdr", "KoreaObj.lod", "KoreaObj.tex"};

// Snapshot of the game files' contents in kGameFiles order, so two states are equal only when
// every file matches byte for byte.
struct State {
    std::vector<Bytes> files;
    bool operator==(const State& o) const { return files == o.files; }
};

State stateOf(const fs::path& dir) {
    State s;
    for (const char* name : kGameFiles)
        s.files.push_back(readBytes(dir / name));
    return s;
}

// fs::copy with only the recursive option reports an error for a file that already exists, so the
// target is removed first. Each copy then starts from exactly the source's files.
void copyFolder(const fs::path& from, const fs::path& to) {
    fs::remove_all(to);
    fs::copy(from, to, fs::copy_options::recursive);
}

// An ASSERT here returns from this helper only: the failure is recorded and the calling test or
// setup goes on.
void run(const std::vector<std::string>& args) {
    std::string out, err;
    ASSERT_EQ(runCli(args, &out, &err), 0) << args[0] << ": " << err;
}

// An 8-bit bitmap of texture 0 whose last colour matches no palette.
void bitmapWithANewPalette(const fs::path& dir, const fs::path& bmp) {
    run({"tex-export", dir.string(), "0", bmp.string()});
    Bytes b = readBytes(bmp);
    // This is the offset of palette entry 255 in a bitmap with a 14-byte file header, a 40-byte
    // info header and four-byte entries: 14 + 40 + 1020 = 1074. The size check makes sure the
    // whole entry lies in the file before its first three bytes are overwritten.
    std::size_t last = 14 + 40 + 4 * 255;
    ASSERT_GT(b.size(), last + 3);
    b[last] = 11, b[last + 1] = 222, b[last + 2] = 33;
    writeBytes(bmp, b);
}

class JournalCli : public ::testing::Test {
  protected:
    // Runs once for the suite. The sample database and the input files are built a single time in
    // a heap-allocated TempDir that every test reads from, and TearDownTestSuite deletes it.
    static void SetUpTestSuite() {
        files_ = new TempDir;
        sample_ = files_->path() / "sample";
        std::string out, err;
        ASSERT_EQ(runCli({"make-sample", sample_.string()}, &out, &err), 0) << err;
        writeBytes(files_->path() / "smaller.lod", rootImage(2, 1, 1, 11));
        writeBytes(files_->path() / "larger.lod", rootImage(300, 40, 9, 12));
        writeBytes(files_->path() / "append.lod", rootImage(20, 3, 2, 13));
        run({"tex-export", sample_.string(), "4", (files_->path() / "texture.bmp").string()});
        // The same bitmap under another name, used by the tex-append case that gives no --number.
        fs::copy_file(files_->path() / "texture.bmp", files_->path() / "7.bmp");
        bitmapWithANewPalette(sample_, files_->path() / "newpalette.bmp");
    }
    static void TearDownTestSuite() {
        delete files_;
        files_ = nullptr;
    }
    static fs::path file(const std::string& name) { return files_->path() / name; }

    static TempDir* files_;
    static fs::path sample_;
};
TempDir* JournalCli::files_ = nullptr;
fs::path JournalCli::sample_;

// Each case first brings a fresh copy of the sample to its starting state and runs the command
// once without faults to learn the finished state. It then runs the command again on fresh copies,
// with a kill injected at call 1, 2, 3 and so on, until a run gets through.
TEST_F(JournalCli, EveryWritingCommandKilledAtEveryCallLeavesTheOldOrTheNewDatabase) {
    struct Case {
        const char* name;
        std::function<void(const fs::path& dir)> setup; // from the sample to the state before
        std::function<std::vector<std::string>(const fs::path& dir)> command;
    };
    auto str = [](const fs::path& p) { return p.string(); };
    const std::vector<Case> cases = {
        {"lod-compact",
         [&](const fs::path& d) {
             // A ghost LOD and unused bytes behind a LOD that became smaller.
             run({"lod-append", str(d), str(file("append.lod")), "--yes"});
             run({"lod-replace", str(d), "1", str(file("smaller.lod")), "--yes"});
         },
         [&](const fs::path& d) {
             return std::vector<std::string>{"lod-compact", str(d), "--yes"};
         }},
        {"tex-compact",
         [&](const fs::path& d) {
             run({"tex-delete", str(d), "5"});
         },
         [&](const fs::path& d) {
             return std::vector<std::string>{"tex-compact", str(d), "--yes"};
         }},
        {"lod-replace smaller in place",
         {},
         [&](const fs::path& d) {
             return std::vector<std::string>{"lod-replace", str(d), "2", str(file("smaller.lod")), "--yes"};
         }},
        {"lod-replace larger, the following LODs moved",
         {},
         [&](const fs::path& d) {
             return std::vector<std::string>{"lod-replace", str(d), "0", str(file("larger.lod")), "--yes"};
         }},
        {"lod-replace larger as the last LOD",
         {},
         [&](const fs::path& d) {
             return std::vector<std::string>{"lod-replace", str(d), "3", str(file("larger.lod")), "--yes"};
         }},
        {"lod-append",
         {},
         [&](const fs::path& d) {
             return std::vector<std::string>{"lod-append", str(d), str(file("append.lod")), "--yes"};
         }},
        {"lod-delete-appended",
         [&](const fs::path& d) {
             run({"lod-append", str(d), str(file("append.lod")), "--yes"});
         },
         [&](const fs::path& d) {
             return std::vector<std::string>{"lod-delete-appended", str(d), "--yes"};
         }},
        {"tex-append",
         {},
         [&](const fs::path& d) {
             return std::vector<std::string>{"tex-append", str(d), str(file("texture.bmp")), "--number",
                                             "-1"};
         }},
        {"tex-append replacing a texture",
         {},
         [&](const fs::path& d) {
             return std::vector<std::string>{"tex-append", str(d), str(file("7.bmp"))};
         }},
        {"tex-delete",
         {},
         [&](const fs::path& d) {
             return std::vector<std::string>{"tex-delete", str(d), "9"};
         }},
        {"palette-compact",
         [&](const fs::path& d) {
             // A palette that only a deleted texture used.
             run({"tex-append", str(d), str(file("newpalette.bmp")), "--number", "-1"});
             run({"tex-delete", str(d), "-1"});
         },
         [&](const fs::path& d) {
             return std::vector<std::string>{"palette-compact", str(d), "--yes"};
         }},
        {"header-resave",
         {},
         [&](const fs::path& d) {
             // The header of another state of the database over this one's.
             return std::vector<std::string>{"header-resave", str(file("other") / "KoreaObj.hdr"),
                                             str(d / "KoreaObj.hdr")};
         }},
    };
    // This folder holds the header that the header-resave case copies in: the sample with texture
    // 3 deleted. Resaving it over the sample's header therefore changes the state, as the check
    // that the command changed something requires.
    copyFolder(sample_, file("other"));
    run({"tex-delete", str(file("other")), "3"});

    TempDir work;
    const fs::path base = work / "base", after = work / "after", db = work / "db";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        copyFolder(sample_, base);
        // Cases with no setup start from the plain sample.
        if (c.setup) c.setup(base);
        const State before = stateOf(base);
        // The reference run works on its own copy, so base keeps the starting state for every kill
        // run.
        copyFolder(base, after);
        std::string out, err;
        ASSERT_EQ(runCli(c.command(after), &out, &err), 0) << err;
        const State done = stateOf(after);
        // A command that changed nothing would let every kill pass trivially as both the old and
        // the new state.
        ASSERT_FALSE(done == before) << "the command changed nothing";

        int killed = 0, undone = 0;
        // n is the file call at which the kill is injected. The loop ends at the first n the
        // command runs past, and 200 bounds it should the command never finish.
        for (int n = 1;; ++n) {
            SCOPED_TRACE(::testing::Message() << "kill@" << n);
            ASSERT_LT(n, 200);
            copyFolder(base, db);
            // 137 is the exit code runCli gives for a run stopped by the injected kill. Any other
            // code must be a normal success whose files match the reference result.
            int code = runCli(c.command(db), &out, &err, {"NODESMITH_FAULT=kill@" + std::to_string(n)});
            if (code != 137) {
                ASSERT_EQ(code, 0) << err;
                EXPECT_TRUE(stateOf(db) == done);
                break;
            }
            ++killed;
            // Opening the database again finishes what the kill left.
            ASSERT_EQ(runCli({"info", str(db)}, &out, &err), 0) << err;
            // Kills after which reopening printed the recovery message are counted as undone from
            // the journal.
            if (err.find("Object Database Recovered: ") != std::string::npos) ++undone;
            const State now = stateOf(db);
            EXPECT_TRUE(now == before || now == done) << "a mix of the old and the new database";
            // Any file whose name starts with KoreaObj., other than the three game files, is
            // reported as left behind. Names with other prefixes are not checked.
            for (const auto& e : fs::directory_iterator(db)) {
                std::string name = e.path().filename().string();
                EXPECT_TRUE(name.rfind("KoreaObj.", 0) != 0 || name == "KoreaObj.hdr" ||
                            name == "KoreaObj.lod" || name == "KoreaObj.tex")
                    << "left behind: " << name;
            }
        }
        std::printf("%s: killed at %d calls, %d of them undone from the journal\n", c.name, killed, undone);
        // Every command writes, syncs and renames more than once, and each but the header-only ones
        // reaches a point where only the journal can put the database back.
        EXPECT_GE(killed, 4);
        const std::string name = c.name;
        if (name != "lod-delete-appended" && name != "tex-delete" && name != "palette-compact" &&
            name != "header-resave") {
            EXPECT_GE(undone, 3);
        }
    }
}

// An exclusive flock on the database folder, taken here, stands for another writer. Each writing
// command must exit with 1 and the refusal and leave the folder's fingerprint as it was, while the
// reading commands still succeed. Once the descriptor is closed, a write goes through.
TEST_F(JournalCli, ASecondWriterIsTurnedAwayWhileReadersGoOn) {
    TempDir work;
    const fs::path db = work / "db";
    copyFolder(sample_, db);
    int fd = ::open(db.c_str(), O_RDONLY | O_DIRECTORY);
    // LOCK_NB makes the call fail at once rather than wait, so a lock that cannot be taken shows
    // up as a failure here.
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    const auto before = folderFingerprint(db);
    std::string out, err;
    const std::string refusal =
        "Database In Use: The object database in " + db.string() +
        " is being changed by another program.\nTry again when it has finished; nothing "
        "was changed.";
    for (std::vector<std::string> args :
         {std::vector<std::string>{"lod-append", db.string(), file("append.lod").string(), "--yes"},
          {"tex-delete", db.string(), "3"},
          {"tex-append", db.string(), file("texture.bmp").string(), "--number", "-1"},
          {"lod-compact", db.string(), "--yes"},
          {"palette-compact", db.string()},
          {"header-resave", (db / "KoreaObj.hdr").string(), (db / "KoreaObj.hdr").string()}}) {
        SCOPED_TRACE(args[0]);
        EXPECT_EQ(runCli(args, &out, &err), 1);
        EXPECT_NE(err.find(refusal), std::string::npos) << err;
    }
    EXPECT_EQ(folderFingerprint(db), before);
    EXPECT_EQ(runCli({"lod-check", db.string()}, &out, &err), 0) << err;
    EXPECT_EQ(runCli({"tex-unused", db.string()}, &out, &err), 0) << err;
    ::close(fd);
    // Closing the descriptor releases the lock, so the same tex-delete that was refused now
    // succeeds.
    EXPECT_EQ(runCli({"tex-delete", db.string(), "3"}, &out, &err), 0) << err;
}

TEST_F(JournalCli, WorkingFoldersOfStoppedRunsAreRemovedAtTheNextStart) {
    // The folder is named with the stale prefix and this process's id and holds a leftover working
    // file. Starting any command, even the read-only info, must remove it.
    const fs::path stale = fs::temp_directory_path() / ("nodesmith-cli-stale" + std::to_string(::getpid()));
    fs::create_directories(stale);
    writeBytes(stale / "Temp.lod", {1, 2});
    std::string out, err;
    ASSERT_EQ(runCli({"info", sample_.string()}, &out, &err), 0) << err;
    EXPECT_FALSE(fs::exists(stale));
}

} // namespace
} // namespace ns::test
