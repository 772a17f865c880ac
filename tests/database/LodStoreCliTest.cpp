// The command-line faces of the LOD store and the class table.
#include "support/SampleDb.h"

#include <gtest/gtest.h>

namespace ns::test {
namespace {

// Fixture with four LODs, LOD n used only by parent n, and classes for parents 0 to 2. Parent 3
// and LOD 3 are therefore the one ghost the commands should find. dir() is the objects folder that
// every command takes.
class LodStoreCli : public ::testing::Test {
  protected:
    SampleDb db;
    std::string dir() const { return db.objects.string(); }

    void SetUp() override {
        std::vector<LodSpec> lods;
        std::vector<std::vector<int>> parents;
        for (int n = 0; n < 4; ++n) {
            lods.push_back({rootImage(3 + n, 1, 1, n + 1)});
            parents.push_back({n});
        }
        db.writeDatabase(lods, parents);
        db.writeClasses(classesUsing({0, 1, 2})); // parent 3 and its LOD are ghosts
    }
};

TEST_F(LodStoreCli, CheckThenCompact) {
    std::string out, err;
    auto fingerprint = folderFingerprint(db.objects);
    ASSERT_EQ(runCli({"lod-check", dir()}, &out, &err), 0) << err;
    // The ghost is LOD 3, built by rootImage with n = 3, so its size is the byte count the report
    // must name.
    std::string ghost = std::to_string(rootImage(6, 1, 1, 4).size());
    EXPECT_NE(
        err.find("KoreaObj.lod Compacting: 1 ghost Parents resulting in 1 ghost LODs found with total of " +
                 ghost + " bytes."),
        std::string::npos)
        << err;
    // lod-check only reports; the folder's fingerprint is unchanged.
    EXPECT_EQ(folderFingerprint(db.objects), fingerprint);

    // Compaction asks first; without an answer it is refused.
    EXPECT_EQ(runCli({"lod-compact", dir()}, &out, &err), 1);
    EXPECT_NE(err.find("KoreaObj.lod Compacting: Compacting drops 1 ghost LOD (LOD# 3) and"),
              std::string::npos)
        << err;
    EXPECT_NE(err.find("(not answered: run again with --yes or --no)"), std::string::npos) << err;
    EXPECT_EQ(folderFingerprint(db.objects), fingerprint);
    // With --yes the same command compacts, and a second check then finds nothing to do.
    ASSERT_EQ(runCli({"lod-compact", dir(), "--yes"}, &out, &err), 0) << err;
    EXPECT_NE(err.find("KoreaObj.lod compaction completed."), std::string::npos);
    ASSERT_EQ(runCli({"lod-check", dir()}, &out, &err), 0) << err;
    EXPECT_NE(err.find("KoreaObj.lod does not need compacting."), std::string::npos) << err;
}

// Extracting LOD 2 yields the n = 2 image. lod-append needs --yes: with no answer or with --no it
// exits with 1 and leaves the folder alone. With --yes it prints the new LOD number, 4, on stdout.
TEST_F(LodStoreCli, ExtractAppendReplaceDelete) {
    std::string out, err;
    auto extracted = db.start / "two.lod";
    ASSERT_EQ(runCli({"lod-extract", dir(), "2", extracted.string()}, &out, &err), 0) << err;
    EXPECT_EQ(readBytes(extracted), rootImage(5, 1, 1, 3));

    auto fingerprint = folderFingerprint(db.objects);
    EXPECT_EQ(runCli({"lod-append", dir(), extracted.string()}, &out, &err), 1);
    EXPECT_NE(err.find("--yes"), std::string::npos) << err;
    EXPECT_EQ(runCli({"lod-append", dir(), extracted.string(), "--no"}, &out, &err), 1);
    EXPECT_EQ(folderFingerprint(db.objects), fingerprint);
    ASSERT_EQ(runCli({"lod-append", dir(), extracted.string(), "--yes"}, &out, &err), 0) << err;
    EXPECT_EQ(out, "4\n");
    HdrFile hdr;
    ASSERT_EQ(hdr.loadFile(db.hdrFile()), HdrOk);
    EXPECT_EQ(hdr.lodCount, 5u);

    auto bigger = db.start / "bigger.lod";
    writeBytes(bigger, rootImage(30, 1, 1, 9));
    // Replaces LOD 1 with a larger image. The reloaded directory entry must point at bytes equal
    // to the new file, wherever they were placed.
    ASSERT_EQ(runCli({"lod-replace", dir(), "1", bigger.string(), "--yes"}, &out, &err), 0) << err;
    ASSERT_EQ(hdr.loadFile(db.hdrFile()), HdrOk);
    auto lod = readBytes(db.lodFile());
    std::vector<uint8_t> one(lod.begin() + hdr.lods[1].fileOffset,
                             lod.begin() + hdr.lods[1].fileOffset + hdr.lods[1].byteSize);
    EXPECT_EQ(one, readBytes(bigger));

    // Deleting the appended LOD lowers the count back to the original four.
    ASSERT_EQ(runCli({"lod-delete-appended", dir(), "--yes"}, &out, &err), 0) << err;
    ASSERT_EQ(hdr.loadFile(db.hdrFile()), HdrOk);
    EXPECT_EQ(hdr.lodCount, 4u);
}

// classes prints one record per class, either as JSON objects or as aligned text. Removing
// Falcon4.vcd makes it exit with 1 and a class table error.
TEST_F(LodStoreCli, Classes) {
    std::string out, err;
    ASSERT_EQ(runCli({"classes", dir(), "--json"}, &out, &err), 0) << err;
    EXPECT_NE(
        out.find(
            "{\"ct\": 1, \"domain\": 0, \"class\": 0, \"type\": 0, \"subtype\": 0, \"specific\": 0, "
            "\"mode\": 0, \"fileType\": 5, \"fileTypeName\": \"Vehicle\", \"record\": 1, \"name\": \"vcd "
            "1\", \"parents\": [1, 0, 0, 0, 0, 0, 0]}"),
        std::string::npos)
        << out;
    ASSERT_EQ(runCli({"classes", dir()}, &out, &err), 0) << err;
    EXPECT_NE(
        out.find(
            "CT 2  0) Unknown  0) Abstract  type 0  subtype 0  specific 0  0) Normal  5) Vehicle  record 2  "
            "\"vcd 2\"  parents 2 0 0 0 0 0 0"),
        std::string::npos)
        << out;
    std::filesystem::remove(db.objects / "Falcon4.vcd");
    EXPECT_EQ(runCli({"classes", dir()}, &out, &err), 1);
    EXPECT_NE(err.find("Class Table Error: The class data file"), std::string::npos) << err;
}

// Exit code 2 marks arguments that cannot be parsed or are absent. Code 1 marks well-formed
// arguments that fail, such as LOD 9 of four, a folder that does not exist, or a replacement file
// that is not there.
TEST_F(LodStoreCli, BadInput) {
    std::string out, err;
    auto fingerprint = folderFingerprint(db.objects);
    struct Case {
        std::vector<std::string> args;
        int code;
    };
    std::vector<Case> cases = {
        {{"lod-extract", dir(), "x", "a.lod"}, 2},
        {{"lod-extract", dir(), "9", (db.start / "a.lod").string()}, 1},
        {{"lod-check"}, 2},
        {{"lod-check", (db.root.path() / "nowhere").string()}, 1},
        {{"lod-replace", dir(), "0", (db.start / "missing.lod").string(), "--yes"}, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(runCli(c.args, &out, &err), c.code) << c.args[0] << ": " << err;
    // Without KoreaObj.lod, compaction exits with 1 and leaves the folder as it was.
    std::filesystem::remove(db.lodFile());
    fingerprint = folderFingerprint(db.objects);
    EXPECT_EQ(runCli({"lod-compact", dir()}, &out, &err), 1);
    EXPECT_NE(err.find("KoreaObj.lod could not be opened"), std::string::npos) << err;
    EXPECT_EQ(folderFingerprint(db.objects), fingerprint);
}

} // namespace
} // namespace ns::test
