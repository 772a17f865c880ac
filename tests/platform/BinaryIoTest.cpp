/*
 * Checks the little-endian byte reader and writer, game-file lookup by name, atomic file
 * replacement, folder-path splitting, the file chooser that remembers its folder, and both
 * settings stores. Reads past the end give zeros and set a short flag instead of failing. Writes
 * past the end grow the buffer with zeros.
 */
#include "platform/BinaryIo.h"
#include "platform/FileSystem.h"
#include "platform/FolderMemory.h"
#include "support/ScriptedUi.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace ns;
using ns::test::ScriptedUi;
using ns::test::TempDir;

TEST(BinaryIo, LittleEndianRoundTripAndShortReadsGiveZeros) {
    ByteWriter w;
    // u8 keeps only the low byte, so 0x1ff is stored as 0xff.
    w.u8(0x1ff);
    w.u16(0xBEEF);
    w.u32(0x12345678);
    w.f32(1.5f);
    const auto& b = w.buffer();
    // The buffer holds 1 + 2 + 4 + 4 = 11 bytes.
    ASSERT_EQ(b.size(), 11u);
    // The least significant byte comes first: 0xBEEF is stored as EF BE, and 0x12345678 starts
    // with 78.
    EXPECT_EQ(b[0], 0xff);
    EXPECT_EQ(b[1], 0xEF);
    EXPECT_EQ(b[2], 0xBE);
    EXPECT_EQ(b[3], 0x78);

    ByteReader r(b);
    EXPECT_EQ(r.u8(), 0xff);
    EXPECT_EQ(r.u16(), 0xBEEF);
    EXPECT_EQ(r.u32(), 0x12345678u);
    // Four bytes remain after seven are read. The u16 takes bytes 7 and 8, the zero low half of
    // 1.5f = 0x3FC00000. The u32 then gets C0 3F plus two missing bytes read as zero, which gives
    // 0x3FC0 and sets the short flag.
    EXPECT_FALSE(r.isShort());
    EXPECT_EQ(r.u16(), 0);       // low half of 1.5f
    EXPECT_EQ(r.u32(), 0x3FC0u); // high half, then zeros past the end
    EXPECT_TRUE(r.isShort());
    EXPECT_EQ(r.u32(), 0u);
}

TEST(BinaryIo, PartialValueAtEndKeepsPresentBytesAndZerosTheRest) {
    std::vector<uint8_t> bytes{0x34, 0x12, 0x7f};
    ByteReader r(bytes);
    r.skip(2);
    // Only 0x7f is left after skipping two of the three bytes. The three missing high bytes read
    // as zero, so the value is 0x7f.
    EXPECT_EQ(r.u32(), 0x7fu);
    EXPECT_TRUE(r.isShort());
    r.skip(~std::size_t(0)); // never wraps around
    // After the huge skip the position is clamped at the end, so every read returns zero.
    EXPECT_EQ(r.u8(), 0);
}

TEST(BinaryIo, WriterPatchesInPlaceAndGrowsWithZeros) {
    ByteWriter w;
    w.u32(1);
    // Seeking to 8, past the 4-byte end, and writing there zero-fills bytes 4..7. Seeking back to
    // 0 overwrites the first two bytes of the 1 without shrinking the buffer, which gives AA AA 0
    // 0 0 0 0 0 9.
    w.seek(8);
    w.u8(9);
    w.seek(0);
    w.u16(0xAAAA);
    EXPECT_EQ(w.buffer(), (std::vector<uint8_t>{0xAA, 0xAA, 0, 0, 0, 0, 0, 0, 9}));
}

TEST(FileSystem, GameFilesAreFoundRegardlessOfCaseAndNewOnesKeepTheGivenSpelling) {
    TempDir dir;
    test::writeBytes(dir / "KOREAOBJ.LOD", {1, 2, 3});
    // The lookup ignores case and returns the spelling on disk. A name with no match comes back
    // exactly as asked for.
    EXPECT_EQ(findGameFile(dir.path(), "KoreaObj.lod").filename(), "KOREAOBJ.LOD");
    EXPECT_EQ(findGameFile(dir.path(), "Falcon4.ct").filename(), "Falcon4.ct");
}

TEST(FileSystem, AtomicWriteReplacesWholeFileAndLeavesNothingBeside) {
    TempDir dir;
    auto target = dir / "KoreaObj.hdr";
    test::writeBytes(target, {1, 2, 3, 4, 5, 6});
    ASSERT_TRUE(writeFileAtomic(target, {7, 8}));
    EXPECT_EQ(test::readBytes(target), (std::vector<uint8_t>{7, 8}));
    // besidePath names the temporary file written next to the target. After a successful replace,
    // none is left.
    EXPECT_FALSE(fileExists(besidePath(target)));
    // A folder that does not exist: nothing written, failure reported.
    EXPECT_FALSE(writeFileAtomic(dir / "missing" / "x.hdr", {1}));
}

TEST(FileSystem, FolderParts) {
    // folderPart keeps everything up to and including the last separator, whether / or \, and
    // gives an empty string for a bare file name. withTrailingSeparator adds a separator only when
    // one is missing.
    EXPECT_EQ(folderPart("/a/b/KoreaObj.hdr"), "/a/b/");
    EXPECT_EQ(folderPart("C:\\Falcon\\Obj\\x.bmp"), "C:\\Falcon\\Obj\\");
    EXPECT_EQ(folderPart("x.bmp"), "");
    EXPECT_EQ(withTrailingSeparator("/a/b"), "/a/b/");
    EXPECT_EQ(withTrailingSeparator("/a/b/"), "/a/b/");
}

TEST(FolderMemory, MissingValueStartsInStartFolderAndChosenFolderIsRemembered) {
    MemorySettingsStore settings;
    ScriptedUi ui;
    ui.file("/data/bitmaps/1234.bmp");
    FileRequest req;
    req.title = "Append Texture";
    // With no stored "Textures" value, the dialog opens in the start folder with a separator
    // added. On success, the chosen file's folder is stored under Paths/Textures.
    auto choice = chooseFileRemembered(ui, settings, "Textures", req, "/start");
    ASSERT_TRUE(choice.ok);
    ASSERT_EQ(ui.calls.size(), 1u);
    EXPECT_EQ(ui.calls[0].file.initialFolder, "/start/");
    EXPECT_EQ(settings.read("Paths", "Textures"), "/data/bitmaps/");

    // Next time it starts there; a cancelled dialog writes nothing.
    ui.cancelFile();
    chooseFileRemembered(ui, settings, "Textures", req, "/start");
    EXPECT_EQ(ui.calls[1].file.initialFolder, "/data/bitmaps/");
    EXPECT_EQ(settings.read("Paths", "Textures"), "/data/bitmaps/");
}

TEST(SettingsStore, ValuesLongerThan255CharactersCountAsMissing) {
    MemorySettingsStore s;
    // 255 characters is the longest value kept; a 256-character value reads back as missing.
    s.write("Paths", "Objects", std::string(256, 'x'));
    EXPECT_FALSE(s.read("Paths", "Objects").has_value());
    s.write("Paths", "Objects", std::string(255, 'x'));
    EXPECT_TRUE(s.read("Paths", "Objects").has_value());
}

TEST(SettingsStore, QtStoreKeepsValuesBySubkey) {
    TempDir dir;
    {
        // The inner scope destroys the first store before a second one reads the same ini file, so
        // the values must have reached the file.
        QtSettingsStore s((dir / "settings.ini").string());
        s.write("Paths", "FalconObjects", "/games/falcon/objects/");
        s.write("Preferences", "HiRes", "1");
    }
    QtSettingsStore s((dir / "settings.ini").string());
    EXPECT_EQ(s.read("Paths", "FalconObjects"), "/games/falcon/objects/");
    EXPECT_EQ(s.read("Preferences", "HiRes"), "1");
    EXPECT_FALSE(s.read("Paths", "Textures").has_value());
}
