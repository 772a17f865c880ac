// Results of nodesmith-cli that must not claim success: damage found by a check, outputs not written,
// inputs that the editor could not load, and databases that did not load completely.
#include "database/HdrFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <functional>

namespace ns::test {
namespace {

namespace fs = std::filesystem;

// Fixture for every test here: SetUp builds a fresh sample database under its own temporary root,
// so no test sees another's edits. The out and err members are reused by every runCli call, and
// said() searches whatever err holds after the latest one.
class CliResults : public ::testing::Test {
  protected:
    // Declared before db on purpose, because members are initialised in declaration order and db
    // is built from root.
    TempDir root;
    fs::path db = root / "db";
    std::string out, err;

    // A failed ASSERT in SetUp stops the test before its body, so no test runs against a half-made
    // sample.
    void SetUp() override { ASSERT_EQ(runCli({"make-sample", db.string()}, &out, &err), 0) << err; }

    fs::path hdrFile() const { return db / "KoreaObj.hdr"; }
    // Changes the header on disk through a callback.
    void editHeader(const std::function<void(HdrFile&)>& edit) {
        // Loads the header from disk, lets the caller change it in memory, then writes it back
        // over the same file.
        auto hdr = std::make_unique<HdrFile>();
        ASSERT_EQ(hdr->loadFile(hdrFile()), HdrOk);
        edit(*hdr);
        ASSERT_TRUE(hdr->writeFile(hdrFile()));
    }
    // Uses EXPECT rather than ASSERT because gtest's ASSERT macros only compile in functions that
    // return void.
    std::unique_ptr<HdrFile> header() const {
        auto hdr = std::make_unique<HdrFile>();
        EXPECT_EQ(hdr->loadFile(hdrFile()), HdrOk);
        return hdr;
    }
    bool said(const std::string& text) const { return err.find(text) != std::string::npos; }
};

// Cutting the header to 5000 bytes leaves it ending inside the palette table. Every command that
// writes must then exit with 1, print that exact damage report and leave every file in the
// database as it was.
TEST_F(CliResults, ATruncatedHeaderIsNeverWrittenFrom) {
    auto bytes = readBytes(hdrFile());
    bytes.resize(5000);
    writeBytes(hdrFile(), bytes);
    const std::string problem =
        "Hdr Array #3 Overrun \nKoreaObj.hdr ends at byte 5000, inside the palette table.";
    const std::vector<std::vector<std::string>> writers = {
        {"lod-compact", db.string(), "--yes"},
        {"tex-compact", db.string(), "--yes"},
        {"palette-compact", db.string()},
        {"lod-delete-appended", db.string(), "--yes"},
        {"tex-delete", db.string(), "-1"},
        {"lod-append", db.string(), (root / "x.lod").string(), "--yes"},
        {"header-resave", hdrFile().string(), hdrFile().string()},
        {"header-resave", hdrFile().string(), (db / "KoreaObj-copy.hdr").string()},
    };
    // Taken after the cut, so the comparisons check that the commands changed nothing further.
    const auto before = folderFingerprint(db);
    for (const auto& args : writers) {
        SCOPED_TRACE(args[0]);
        EXPECT_EQ(runCli(args, &out, &err), 1);
        EXPECT_TRUE(said(problem)) << err;
        EXPECT_EQ(folderFingerprint(db), before);
    }
    // The wording tells writing commands apart from reading ones: lod-compact is "refused", while
    // tex-users is "not run".
    EXPECT_EQ(runCli({"lod-compact", db.string(), "--yes"}, &out, &err), 1);
    EXPECT_TRUE(said("KoreaObj.hdr did not load completely, so this command was refused")) << err;
    EXPECT_EQ(runCli({"tex-users", db.string(), "0"}, &out, &err), 1);
    EXPECT_TRUE(said("KoreaObj.hdr did not load completely, so this command was not run")) << err;
    EXPECT_EQ(runCli({"info", db.string()}, &out, &err), 1);
    EXPECT_TRUE(said(problem)) << err;

    // Elsewhere the readable part may still be saved for study; the command still reports the damage.
    EXPECT_EQ(runCli({"header-resave", hdrFile().string(), (root / "study.hdr").string()}, &out, &err), 1);
    EXPECT_TRUE(fs::exists(root / "study.hdr"));
    EXPECT_EQ(folderFingerprint(db), before);
}

TEST_F(CliResults, AHeaderCutInsideItsLastTableIsIncompleteToo) {
    auto bytes = readBytes(hdrFile());
    // Dropping only the final four bytes puts the end inside the parent data table, which the
    // message names. For example, a 9000-byte header becomes 8996 bytes, and the message says
    // "ends at byte 8996".
    const std::size_t cut = bytes.size() - 4;
    bytes.resize(cut);
    writeBytes(hdrFile(), bytes);
    const auto before = folderFingerprint(db);
    EXPECT_EQ(runCli({"info", db.string()}, &out, &err), 1);
    EXPECT_TRUE(
        said("Error: KoreaObj.hdr ends at byte " + std::to_string(cut) + ", inside the parent data table."))
        << err;
    EXPECT_EQ(runCli({"lod-compact", db.string(), "--yes"}, &out, &err), 1);
    EXPECT_EQ(folderFingerprint(db), before);
}

TEST_F(CliResults, LodCheckFailsOnAFileShorterThanItsDirectory) {
    ASSERT_EQ(runCli({"lod-check", db.string()}, &out, &err), 0) << err;
    auto lod = readBytes(db / "KoreaObj.lod");
    const std::size_t full = lod.size();
    // Past the last LOD (no parent uses it) into the panels, which a parent uses.
    constexpr std::size_t kCut = 3000;
    // The file now holds full-3000 bytes. The message must give that figure next to full, the byte
    // the directory's LODs reach.
    lod.resize(full - kCut);
    writeBytes(db / "KoreaObj.lod", lod);
    EXPECT_EQ(runCli({"lod-check", db.string()}, &out, &err), 1);
    EXPECT_TRUE(said("KoreaObj.lod is shorter than its directory: the file has " +
                     std::to_string(full - kCut) + " bytes, its LODs reach to byte " + std::to_string(full) +
                     "."))
        << err;
    // The shortfall must be reported as a short file, not as a negative count of unaccounted
    // bytes.
    EXPECT_FALSE(said("-" + std::to_string(kCut) + " bytes unaccounted")) << err;
    EXPECT_TRUE(said("points beyond the end of KoreaObj.lod")) << err;
}

TEST_F(CliResults, TexCheckFailsOnBadTexturesAndRaisesTheLargestSizeFromGoodOnesOnly) {
    ASSERT_EQ(runCli({"tex-check", db.string()}, &out, &err), 0) << err;
    EXPECT_EQ(out, "0 bad textures\n");
    // Recorded before any edit, so the end of the test can check that bad textures never raised
    // it.
    const uint32_t largest = header()->maxCompressedSize;
    // Each of these sides makes texture 0 the only bad one. Each pass starts from the previous
    // edit, and only that field changes.
    for (uint32_t side : {0u, 65536u, 0xFFFFFFFFu, 48u}) {
        SCOPED_TRACE(side);
        editHeader([&](HdrFile& h) { h.textures[0].sideLength = side; });
        EXPECT_EQ(runCli({"tex-check", db.string()}, &out, &err), 1);
        EXPECT_EQ(out, "1 bad textures\n");
        EXPECT_TRUE(said("Bad Texture Found: 1 bad textures found.")) << err;
    }
    editHeader([&](HdrFile& h) {
        h.textures[0].sideLength = 16;             // its own side again
        h.textures[2].sideLength = 16;             // a side too small for its bytes
        h.textures[1].compressedSize = 0x7fffffff; // runs over everything behind it
    });
    // Taken after the edits, so the comparison below shows that tex-check wrote nothing to the
    // header.
    const auto headerBytes = readBytes(hdrFile());
    EXPECT_EQ(runCli({"tex-check", db.string()}, &out, &err), 1);
    EXPECT_EQ(out, "2 bad textures\n");
    // Texture 1's oversized compressed size is bad, so it must not become the new largest.
    EXPECT_EQ(header()->maxCompressedSize, largest);
    EXPECT_EQ(readBytes(hdrFile()), headerBytes);
}

// The parent folder does not exist, so no bitmap can be saved. The command must fail and must not
// print its success message.
TEST_F(CliResults, TexExportThatWritesNothingFails) {
    EXPECT_EQ(
        runCli({"tex-export", db.string(), "1", (root / "no-such-folder" / "t.bmp").string()}, &out, &err),
        1);
    EXPECT_TRUE(said("Texture Save Error: An error was encountered trying to save bitmap.")) << err;
    EXPECT_FALSE(said("Texture Saved")) << err;
    // The same export into an existing folder succeeds, which shows the failure above came from
    // the path alone.
    EXPECT_EQ(runCli({"tex-export", db.string(), "1", (root / "t.bmp").string()}, &out, &err), 0) << err;
    EXPECT_TRUE(fs::exists(root / "t.bmp"));
}

TEST_F(CliResults, LodAppendRefusesWhatTheParserRefuses) {
    ASSERT_EQ(runCli({"lod-extract", db.string(), "1", (root / "one.lod").string()}, &out, &err), 0) << err;
    auto image = readBytes(root / "one.lod");
    ASSERT_GT(image.size(), 200u);
    image.resize(image.size() - 40); // the Root is whole; the last nodes are cut off
    writeBytes(root / "bad.lod", image);
    const auto before = folderFingerprint(db);
    EXPECT_EQ(runCli({"lod-append", db.string(), (root / "bad.lod").string(), "--yes"}, &out, &err), 1);
    EXPECT_TRUE(said("a record or table lies outside the file")) << err;
    EXPECT_TRUE(said("Append LOD: The file " + (root / "bad.lod").string() +
                     " is not a LOD the editor can load; it was not appended."))
        << err;
    EXPECT_EQ(folderFingerprint(db), before);
    EXPECT_EQ(runCli({"lod-append", db.string(), (root / "one.lod").string(), "--yes"}, &out, &err), 0)
        << err;
}

TEST_F(CliResults, LodExtractOfAnEmptiedEntryWritesNothing) {
    // A zero byte size marks the entry as empty. Extraction must then fail without creating the
    // output file.
    editHeader([](HdrFile& h) { h.lods[1].byteSize = 0; });
    EXPECT_EQ(runCli({"lod-extract", db.string(), "1", (root / "one.lod").string()}, &out, &err), 1);
    EXPECT_TRUE(said("LOD# 1 is an empty directory entry (0 bytes); there is nothing to extract.")) << err;
    EXPECT_FALSE(fs::exists(root / "one.lod"));
}

TEST_F(CliResults, TexUnusedAndTexUsersRefuseWhenALodCannotBeRead) {
    ASSERT_EQ(runCli({"tex-unused", db.string()}, &out, &err), 0) << err;
    // LOD 1 cut to its first 40 bytes: its Root, and so its texture table, no longer fits.
    editHeader([](HdrFile& h) { h.lods[1].byteSize = 40; });
    for (const char* command : {"tex-unused", "tex-users"}) {
        SCOPED_TRACE(command);
        std::vector<std::string> args = {command, db.string()};
        // tex-users also needs a texture number, and 0 is used here.
        if (std::string(command) == "tex-users") args.push_back("0");
        EXPECT_EQ(runCli(args, &out, &err), 1);
        EXPECT_TRUE(
            said("LOD# 1 of KoreaObj.lod could not be read: its texture table lies outside its image.\n"
                 "The textures it uses are not known, so no report was made."))
            << err;
        EXPECT_EQ(out, "");
    }
    // An entry beyond the end of the file.
    editHeader([](HdrFile& h) {
        h.lods[1].byteSize = 200;
        // The offset is 1073741824 bytes, far past the end of the sample's LOD file.
        h.lods[1].fileOffset = 1u << 30;
    });
    EXPECT_EQ(runCli({"tex-unused", db.string()}, &out, &err), 1);
    EXPECT_TRUE(said("LOD# 1 of KoreaObj.lod could not be read: it lies beyond the end of the file.")) << err;
    // With the LOD file gone, the command fails at open and never reaches any single entry.
    fs::remove(db / "KoreaObj.lod");
    EXPECT_EQ(runCli({"tex-unused", db.string()}, &out, &err), 1);
    EXPECT_TRUE(said("KoreaObj.lod could not be opened")) << err;
}

TEST_F(CliResults, ClassesFailsOnADamagedClassTable) {
    auto ct = readBytes(db / "Falcon4.ct");
    // Setting the top bit of the second byte gives the damage that the message below reports as a
    // negative record count.
    ct[1] |= 0x80;
    writeBytes(db / "Falcon4.ct", ct);
    EXPECT_EQ(runCli({"classes", db.string()}, &out, &err), 1);
    EXPECT_TRUE(said("Class Table Error: The class table ")) << err;
    EXPECT_TRUE(said("has a negative record count")) << err;
    EXPECT_EQ(out, "");
    const auto before = folderFingerprint(db);
    // A damaged class table also stops lod-compact, and the database is left byte for byte as
    // before.
    EXPECT_EQ(runCli({"lod-compact", db.string(), "--yes"}, &out, &err), 1);
    EXPECT_TRUE(said("KoreaObj.lod was not compacted.")) << err;
    EXPECT_EQ(folderFingerprint(db), before);
}

} // namespace
} // namespace ns::test
