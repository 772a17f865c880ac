// The object database's journal: recovery at open, what readers see meanwhile, and saves whose header
// cannot be put in place, which are undone so that their messages tell the truth.
#include "database/DatabaseJournal.h"
#include "database/LodStore.h"
#include "platform/FileSystem.h"
#include "support/SampleDb.h"
#include "support/ScriptedUi.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace ns::test {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// Ten LODs, each used by its own parent.
struct JournalDb {
    SampleDb db;
    Workspace& ws = db.ws;
    JournalDb() {
        std::vector<LodSpec> lods;
        std::vector<std::vector<int>> parents;
        for (int n = 0; n < 10; ++n) {
            lods.push_back({rootImage(4 + n, 2, 1, n + 1)});
            parents.push_back({n});
        }
        db.writeDatabase(lods, parents);
        // Classes use parents 0 to 8, so parent 9, and with it LOD 9, has no class; the compaction
        // test calls that LOD a ghost.
        db.writeClasses(classesUsing({0, 1, 2, 3, 4, 5, 6, 7, 8}));
    }
    void load(int n) {
        ScriptedUi ui;
        ASSERT_TRUE(loadLodByNumber(ws, n, -1, ui));
    }
    void grow() {
        // Eight vectors of three floats add 96 bytes, the growth the killed-save test expects in
        // byteSize.
        for (int i = 0; i < 8; ++i)
            ws.doc.model.nodes[0].vectors.push_back({float(i), 1, 2});
        ws.doc.model.changed = true;
    }
    void shrink() {
        ws.doc.model.nodes[0].vectors.resize(ws.doc.model.nodes[0].vectors.size() - 2);
        ws.doc.model.changed = true;
    }
};

// Saves LOD 3 grown by 96 bytes in a child process that is killed right before its n-th file call.
int killedSave(JournalDb& j, int n) {
    // The child inherits the loaded and grown workspace. The parent receives the child's exit
    // code, or -1 if the child did not exit normally.
    pid_t pid = fork();
    if (pid == 0) {
        ScriptedUi ui;
        ui.answer(Answer::Yes);
        setFileFault("kill@" + std::to_string(n));
        // _exit skips the child's destructors and exit handlers, so the fixture objects copied
        // into it are not torn down there.
        _exit(saveModel(j.ws, ui) ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(DatabaseJournal, AnInterruptedSaveIsUndoneAtTheNextOpenWhichSaysSo) {
    int recovered = 0;
    // Each pass kills the save one file call later, until a pass lets it finish and exit 0; 100
    // bounds the search.
    for (int n = 1;; ++n) {
        SCOPED_TRACE(::testing::Message() << "kill@" << n);
        ASSERT_LT(n, 100);
        JournalDb j;
        j.load(3);
        j.grow();
        // The old header and LOD bytes are kept to compare with what recovery leaves.
        const Bytes hdr = readBytes(j.db.hdrFile()), lod = readBytes(j.db.lodFile());
        int code = killedSave(j, n);
        if (code == 0) break;
        ASSERT_EQ(code, 137);
        const bool journal = fs::exists(j.db.objects / "KoreaObj.journal");
        // Meanwhile a reader sees the header the journal describes as current.
        Bytes current;
        ASSERT_TRUE(readCurrentHeader(j.db.hdrFile(), current));
        // The old header is required only while a journal exists.
        if (journal) {
            EXPECT_EQ(current, hdr);
        }
        ScriptedUi ui;
        Recovery r = recoverDatabase(j.db.objects, ui);
        if (!journal) {
            EXPECT_EQ(r, Recovery::Clean);
            EXPECT_TRUE(ui.messages().empty());
        } else {
            ++recovered;
            EXPECT_EQ(r, Recovery::Recovered);
            ASSERT_EQ(ui.messages().size(), 1u);
            EXPECT_EQ(ui.lastMessage().title, "Object Database Recovered");
            EXPECT_EQ(ui.lastMessage().icon, Icon::Information);
            EXPECT_TRUE(ui.lastMessage().text.find("did not finish.\nIt was undone") != std::string::npos ||
                        ui.lastMessage().text.find("stopped before any file was changed") !=
                            std::string::npos)
                << ui.lastMessage().text;
        }
        // The old pair or the new pair, and nothing left beside them.
        HdrFile onDisk;
        ASSERT_EQ(onDisk.loadFile(j.db.hdrFile()), HdrOk);
        // Either the old pair in full, or the new header whose LOD 3 record is 96 bytes larger
        // than the one the parent's workspace still holds, since the save ran only in the child.
        if (readBytes(j.db.hdrFile()) == hdr) {
            EXPECT_EQ(readBytes(j.db.lodFile()), lod);
        } else {
            EXPECT_EQ(onDisk.lods[3].byteSize, j.ws.hdr.lods[3].byteSize + 96);
        }
        for (const auto& e : fs::directory_iterator(j.db.objects)) {
            std::string name = e.path().filename().string();
            // Any other KoreaObj.* file counts as left behind; names with other prefixes are
            // ignored.
            EXPECT_TRUE(name.rfind("KoreaObj.", 0) != 0 || name == "KoreaObj.lod" || name == "KoreaObj.hdr")
                << "left behind: " << name;
        }
    }
    // At least five kill points must fall where a journal exists, so the loop really covers
    // recovery.
    EXPECT_GE(recovered, 5);
}

TEST(DatabaseJournal, NothingChangesWhileAnUnfinishedChangeWaitsForItsUndo) {
    JournalDb j;
    j.load(3);
    j.grow();
    // Kill points are tried in order until one leaves the journal on disk.
    for (int n = 1; !fs::exists(j.db.objects / "KoreaObj.journal"); ++n) {
        ASSERT_LT(n, 100);
        ASSERT_EQ(killedSave(j, n), 137);
    }
    const auto before = folderFingerprint(j.db.objects);
    ScriptedUi ui;
    EXPECT_FALSE(j.ws.hdr.save(ui));
    EXPECT_EQ(ui.lastMessage().text,
              "KoreaObj.journal holds a change to the object database that another program did not "
              "finish.\nNothing was changed; open the object database again so that the change is undone "
              "first.");
    EXPECT_EQ(folderFingerprint(j.db.objects), before);
    // Once recovery has undone the change, the same save succeeds.
    EXPECT_EQ(recoverDatabase(j.db.objects, ui), Recovery::Recovered);
    EXPECT_TRUE(j.ws.hdr.save(ui));
}

TEST(DatabaseJournal, RecoveryRemovesWhatChangesLeftBesideTheGameFilesOnly) {
    JournalDb j;
    const fs::path& dir = j.db.objects;
    writeBytes(dir / "KoreaObj.tex", {1, 2, 3});
    for (const char* name : {"KoreaObj.hdr.new", "KoreaObj.lod.move", "KoreaObj.lod.new", "KoreaObj.tex.undo",
                             "KoreaObj.hdr.bak", "Falcon4.ct.new"})
        writeBytes(dir / name, {7});
    auto before = readBytes(j.db.hdrFile());
    ScriptedUi ui;
    // Leftovers without a journal give Clean and no message, yet the listed ones are still
    // removed.
    EXPECT_EQ(recoverDatabase(dir, ui), Recovery::Clean);
    EXPECT_TRUE(ui.messages().empty());
    for (const char* gone :
         {"KoreaObj.hdr.new", "KoreaObj.lod.move", "KoreaObj.lod.new", "KoreaObj.tex.undo"})
        EXPECT_FALSE(fs::exists(dir / gone)) << gone;
    // Files of the user's own and of other files stay.
    EXPECT_TRUE(fs::exists(dir / "KoreaObj.hdr.bak"));
    EXPECT_TRUE(fs::exists(dir / "Falcon4.ct.new"));
    EXPECT_EQ(readBytes(j.db.hdrFile()), before);
}

TEST(DatabaseJournal, ALockedDatabaseIsLeftAloneAndItsWritersAreTurnedAway) {
    JournalDb j;
    j.load(2);
    j.shrink();
    writeBytes(j.db.objects / "KoreaObj.hdr.new", {7});
    // The test holds an exclusive flock on the folder itself, as another program changing the
    // database would.
    int fd = ::open(j.db.objects.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    // The KoreaObj.hdr.new leftover must survive, since recovery does not touch a locked folder.
    auto before = folderFingerprint(j.db.objects);
    ScriptedUi ui;
    EXPECT_EQ(recoverDatabase(j.db.objects, ui), Recovery::InUse);
    EXPECT_FALSE(saveModel(j.ws, ui));
    EXPECT_EQ(ui.lastMessage().title, "Database In Use");
    EXPECT_EQ(ui.lastMessage().text, "The object database in " + j.db.objects.string() +
                                         " is being changed by another program.\nTry again when it has "
                                         "finished; nothing was changed.");
    EXPECT_EQ(ui.lastMessage().icon, Icon::Warning);
    EXPECT_EQ(folderFingerprint(j.db.objects), before);
    ::close(fd);
}

TEST(DatabaseJournal, AReplacedLodWhoseHeaderCannotBePutInPlaceIsPutBackAsWell) {
    JournalDb j;
    j.load(2);
    j.shrink();
    const Bytes hdr = readBytes(j.db.hdrFile()), lod = readBytes(j.db.lodFile());
    const LodRecord old = j.ws.hdr.lods[2];
    ScriptedUi ui;
    // The first rename is Temp.lod's, the second the header's.
    setFileFault("eio@rename:2");
    EXPECT_FALSE(saveModel(j.ws, ui));
    setFileFault("");
    EXPECT_EQ(ui.lastMessage().text, hdrWriteFailedText(j.ws.hdr.path));
    EXPECT_EQ(readBytes(j.db.lodFile()), lod);
    EXPECT_EQ(readBytes(j.db.hdrFile()), hdr);
    EXPECT_EQ(j.ws.hdr.lods[2].byteSize, old.byteSize);
    // The model stays marked changed, so the edit can be saved again.
    EXPECT_TRUE(j.ws.doc.model.changed);
    // The undo finishes inside the save and leaves no journal for the next open.
    EXPECT_FALSE(fs::exists(j.db.objects / "KoreaObj.journal"));
}

TEST(DatabaseJournal, ACompactionWhoseSecondRenameFailsIsUndoneWhole) {
    JournalDb j; // LOD 9 is a ghost
    const auto before = folderFingerprint(j.db.objects);
    // The first ten LOD records are copied to check that the offsets in memory are restored as
    // well.
    const std::vector<LodRecord> dir(j.ws.hdr.lods.begin(), j.ws.hdr.lods.begin() + 10);
    ScriptedUi ui;
    ui.answer(Answer::Yes); // the question before compacting
    setFileFault("eio@rename:2");
    EXPECT_FALSE(checkKoreaObjLod(j.ws, ui, LodCheckMode::Compact));
    setFileFault("");
    EXPECT_EQ(folderFingerprint(j.db.objects), before);
    // No message may suggest saving the header, since nothing on disk was changed.
    for (const auto& m : ui.messages())
        EXPECT_EQ(m.text.find("save the header"), std::string::npos) << m.text;
    EXPECT_EQ(ui.lastMessage().icon, Icon::Error);
    EXPECT_EQ(ui.lastMessage().text, hdrWriteFailedText(j.ws.hdr.path));
    for (std::size_t k = 0; k < dir.size(); ++k)
        EXPECT_EQ(j.ws.hdr.lods[k].fileOffset, dir[k].fileOffset) << k;
    // Done again without the fault, it compacts.
    ScriptedUi again;
    again.answer(Answer::Yes);
    EXPECT_TRUE(checkKoreaObjLod(j.ws, again, LodCheckMode::Compact));
    // After compaction the ghost LOD 9 has no bytes.
    EXPECT_EQ(j.ws.hdr.lods[9].byteSize, 0u);
}

TEST(DatabaseJournal, DataIsOnDiskBeforeTheHeaderThatPointsAtIt) {
    struct Case {
        const char* name;
        std::function<bool(JournalDb&, Ui&)> run;
        const char* data; // the file whose sync must come before the header's rename
    };
    const std::vector<Case> cases = {
        {"grown save moving the following LODs",
         [](JournalDb& j, Ui& ui) {
             j.load(3);
             j.grow();
             return saveModel(j.ws, ui);
         },
         "KoreaObj.lod"},
        {"compaction", [](JournalDb& j, Ui& ui) { return checkKoreaObjLod(j.ws, ui, LodCheckMode::Compact); },
         "KoreaObj.lod.new"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JournalDb j;
        std::vector<std::pair<std::string, fs::path>> calls;
        // Every file call is recorded in order, with its name and path.
        setFileCallObserver([&](const std::string& call, const fs::path& f) { calls.emplace_back(call, f); });
        ScriptedUi ui;
        ui.answer(Answer::Yes);
        bool ok = c.run(j, ui);
        setFileCallObserver({});
        ASSERT_TRUE(ok);
        // Paths are compared in canonical form, the form in which the observer reports them.
        const fs::path folder = fs::canonical(j.db.objects);
        auto index = [&](const std::string& call, const fs::path& file) {
            for (std::size_t i = 0; i < calls.size(); ++i)
                if (calls[i].first == call && calls[i].second == file) return int(i);
            return -1;
        };
        int dataSynced = index("fsync", folder / c.data),
            headerRenamed = index("rename", folder / "KoreaObj.hdr");
        ASSERT_GE(dataSynced, 0);
        ASSERT_GE(headerRenamed, 0);
        EXPECT_LT(dataSynced, headerRenamed);
        bool folderSynced = false;
        // The folder itself must be synced after the rename, so that the rename survives a crash.
        for (std::size_t i = std::size_t(headerRenamed) + 1; i < calls.size(); ++i)
            folderSynced |= calls[i].first == "fsync" && calls[i].second == folder;
        EXPECT_TRUE(folderSynced);
    }
}

} // namespace
} // namespace ns::test
