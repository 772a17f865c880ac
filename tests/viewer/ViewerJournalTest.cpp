#include "database/DatabaseJournal.h"
#include "platform/FileSystem.h"
#include "platform/Transaction.h"
#include "support/TempDir.h"
#include "viewer/ViewerFiles.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace ns::viewer {
namespace {

// A change killed before its journal was removed: the viewer, which only reads, sees the bytes from
// before the change and leaves the journal for the editor to undo.
TEST(ViewerJournal, ReadsTheStateBeforeAnInterruptedChange) {
    test::TempDir dir;
    const auto hdr = dir.path() / "KoreaObj.hdr";
    const auto lod = dir.path() / "KoreaObj.lod";
    const std::vector<uint8_t> oldHdr(64, 1), oldLod(100, 2), newHdr(64, 3), patch(20, 4);
    ASSERT_TRUE(writeFileAtomic(hdr, oldHdr));
    ASSERT_TRUE(writeFileAtomic(lod, oldLod));
    pid_t pid = fork();
    if (pid == 0) {
        setFileFault("kill@unlink:1");
        Transaction tx(databaseJournal(dir.path()));
        bool ok = tx.overwrite(lod, 10, patch) && tx.replaceFile(hdr, newHdr) && tx.commit();
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 137);
    std::vector<uint8_t> onDisk;
    ASSERT_TRUE(readWholeFile(lod, onDisk));
    ASSERT_NE(onDisk, oldLod); // the change reached the file
    std::vector<uint8_t> seen;
    ASSERT_TRUE(readDatabaseBytes(dir.path(), "KoreaObj.lod", 0, kToTheEnd, seen));
    EXPECT_EQ(seen, oldLod);
    ASSERT_TRUE(readDatabaseBytes(dir.path(), "KoreaObj.lod", 5, 20, seen));
    EXPECT_EQ(seen, std::vector<uint8_t>(oldLod.begin() + 5, oldLod.begin() + 25));
    ASSERT_TRUE(readDatabaseBytes(dir.path(), "KoreaObj.hdr", 0, kToTheEnd, seen));
    EXPECT_EQ(seen, oldHdr);
    EXPECT_TRUE(fileExists(databaseJournal(dir.path())));
}

} // namespace
} // namespace ns::viewer
