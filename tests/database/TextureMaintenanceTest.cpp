/*
 * Tests the upkeep of KoreaObj.tex and its header. Compaction drops bytes that no texture entry
 * points to. The bad-texture check finds entries whose packed data overruns their side length. The
 * usage searches report which LOD texture tables list a texture. Each test builds a TextureDb
 * fixture and puts the fault in the in-memory header entries. It then runs the command through
 * ScriptedUi and checks the messages. Wherever a command refuses, fails or is declined, it also
 * checks that folderFingerprint of the objects folder is unchanged. Compaction runs in three
 * modes: CheckOnly, which only reports; Compact, which asks first; and Silent, which neither asks
 * nor reports.
 */
#include "TextureFixture.h"

#include "database/LodTextureTables.h"
#include "database/TextureStore.h"
#include "platform/FileSystem.h"

#include <gtest/gtest.h>

namespace ns::test {
namespace {

// Reads the texture numbers listed in a LOD image held in memory.
std::vector<uint32_t> lodImageTable(const Bytes& b) {
    return lodImageTextureTable(b.data(), b.size());
}

std::string textOf(const std::filesystem::path& file) {
    auto b = readBytes(file);
    return std::string(b.begin(), b.end());
}

// The fixture packs textures back to back in order, so there is no gap for compaction to remove.
TEST(TextureCompactTest, AnOrderedFileWithoutGhostsNeedsNoCompacting) {
    TextureDb db(14, {16, 32, 16}, {{0, 1}, {2}});
    const auto before = folderFingerprint(db.objects);
    ScriptedUi ui;
    EXPECT_TRUE(compactTextureFile(db.ws, ui, TextureCompaction::Compact));
    ASSERT_EQ(ui.messages().size(), 1u);
    EXPECT_EQ(ui.messages()[0].text, "KoreaObj.tex does not need compacting.");
    EXPECT_EQ(ui.messages()[0].title, "KoreaObj.tex Compacting");
    EXPECT_EQ(folderFingerprint(db.objects), before);
}

TEST(TextureCompactTest, AfterAReplacementCompactionRemovesTheGhost) {
    TextureDb db(14, {32, 16, 64}, {{0, 1, 2}});
    ScriptedUi ui;
    ui.file(db.bitmap("r.bmp", BmpLayout{}));
    // Replacing texture 2 moves its entry to new data, leaving its old bytes unreferenced between
    // texture 1's end and texture 2's new offset.
    ASSERT_EQ(appendTexturesCommand(db.ws, ui, TextureAppendMode::Replace, 2).valueOr(-1), 2);
    // Example: the gap is texture 2's new offset minus texture 1's offset minus texture 1's size.
    const auto ghostSize = db.ws.hdr.textures[2].fileOffset - db.ws.hdr.textures[1].fileOffset -
                           db.ws.hdr.textures[1].compressedSize;
    const auto sizeBefore = readBytes(db.texFile()).size();
    std::vector<Bytes> pixels;
    // The pixels are decoded before compacting, so the comparison afterwards shows no texture
    // moved wrongly.
    for (int t = 0; t < 3; ++t) {
        DecodedTexture d;
        decodeTextureNumber(db.ws, t, d, nullptr);
        pixels.push_back(d.pixels);
    }

    ScriptedUi check;
    // CheckOnly reports the unreferenced byte total but must not shorten the file.
    EXPECT_TRUE(compactTextureFile(db.ws, check, TextureCompaction::CheckOnly));
    EXPECT_EQ(check.lastMessage().text, "0 ghost Textures and unaccounted for bytes found totalling " +
                                            std::to_string(ghostSize) + " bytes.");
    EXPECT_EQ(readBytes(db.texFile()).size(), sizeBefore);

    ScriptedUi compact;
    compact.answer(Answer::Yes);
    EXPECT_TRUE(compactTextureFile(db.ws, compact, TextureCompaction::Compact));
    EXPECT_EQ(compact.lastMessage().text, "KoreaObj.tex compaction completed.");
    EXPECT_EQ(compact.progressCaptions.back(), "Compacting KoreaObj.tex File");
    EXPECT_EQ(readBytes(db.texFile()).size(), sizeBefore - ghostSize);
    // No file may be left at besidePath of KoreaObj.tex after a successful compaction.
    EXPECT_FALSE(std::filesystem::exists(besidePath(db.texFile())));
    for (int t = 0; t < 3; ++t) {
        DecodedTexture d;
        EXPECT_EQ(decodeTextureNumber(db.ws, t, d, nullptr),
                  int(db.ws.hdr.textures[std::size_t(t)].sideLength));
        EXPECT_EQ(d.pixels, pixels[std::size_t(t)]) << t;
    }
    // The moved offsets must also reach the header on disk, not only the in-memory copy.
    HdrFile saved;
    ASSERT_EQ(saved.loadFile(db.hdrFile()), HdrOk);
    EXPECT_EQ(saved.textures[2].fileOffset, db.ws.hdr.textures[2].fileOffset);

    ScriptedUi again;
    // A second run finds nothing left to drop.
    EXPECT_TRUE(compactTextureFile(db.ws, again, TextureCompaction::Compact));
    EXPECT_EQ(again.lastMessage().text, "KoreaObj.tex does not need compacting.");
}

TEST(TextureCompactTest, CompactionAsksFirstAndNoLeavesBothFiles) {
    TextureDb db(14, {16, 16, 16}, {{0, 1, 2}});
    // Blanking entry 1 leaves its 256 packed bytes in the file with nothing pointing at them.
    db.ws.hdr.textures[1] = TextureEntry{}; // its bytes become a ghost
    // The bytes to drop are the file size minus the two sizes still referenced.
    const auto dropped = readBytes(db.texFile()).size() - db.ws.hdr.textures[0].compressedSize -
                         db.ws.hdr.textures[2].compressedSize;
    const auto before = folderFingerprint(db.objects);
    ScriptedUi no;
    no.answer(Answer::No);
    EXPECT_FALSE(compactTextureFile(db.ws, no, TextureCompaction::Compact));
    const auto asked = no.ofKind(UiCall::Kind::Ask);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].text, "Compacting drops the " + std::to_string(dropped) +
                                 " bytes of KoreaObj.tex that no texture entry points to, and rewrites "
                                 "KoreaObj.tex and KoreaObj.hdr.\nContinue?");
    EXPECT_EQ(asked[0].title, "KoreaObj.tex Compacting");
    EXPECT_EQ(folderFingerprint(db.objects), before);
    // Declining leaves the in-memory offsets as they were, too.
    EXPECT_NE(db.ws.hdr.textures[2].fileOffset, db.ws.hdr.textures[0].compressedSize);
    // The silent form is the caller's to confirm.
    ScriptedUi silent;
    EXPECT_TRUE(compactTextureFile(db.ws, silent, TextureCompaction::Silent));
    EXPECT_TRUE(silent.messages().empty());
    EXPECT_TRUE(silent.ofKind(UiCall::Kind::Ask).empty());
    // Texture 0 stays at offset 0, so texture 2 now starts right after it.
    EXPECT_EQ(db.ws.hdr.textures[2].fileOffset, db.ws.hdr.textures[0].compressedSize);
}

TEST(TextureCompactTest, CompactionThatWouldDropEveryByteIsRefused) {
    TextureDb db(14, {16, 16}, {{0, 1}});
    db.ws.hdr.textures[0] = TextureEntry{};
    db.ws.hdr.textures[1] = TextureEntry{};
    const auto size = readBytes(db.texFile()).size();
    const auto before = folderFingerprint(db.objects);
    // The refusal comes before any question, so even Silent mode reports it as an error.
    for (TextureCompaction mode : {TextureCompaction::Compact, TextureCompaction::Silent}) {
        ScriptedUi ui;
        EXPECT_FALSE(compactTextureFile(db.ws, ui, mode));
        EXPECT_EQ(ui.lastMessage().text, "Compacting would drop all " + std::to_string(size) +
                                             " bytes of KoreaObj.tex: no texture entry points into it.\n"
                                             "KoreaObj.tex was not compacted.");
        EXPECT_EQ(ui.lastMessage().icon, Icon::Error);
        EXPECT_TRUE(ui.ofKind(UiCall::Kind::Ask).empty());
        EXPECT_EQ(folderFingerprint(db.objects), before);
    }
}

TEST(TextureCompactTest, AHeaderThatCannotBeWrittenLeavesBothFilesAlone) {
    TextureDb db(14, {32, 16, 64}, {{0, 1, 2}});
    ScriptedUi replace;
    replace.file(db.bitmap("r.bmp", BmpLayout{}));
    ASSERT_EQ(appendTexturesCommand(db.ws, replace, TextureAppendMode::Replace, 2).valueOr(-1), 2);
    const std::vector<TextureEntry> entries(db.ws.hdr.textures.begin(), db.ws.hdr.textures.begin() + 3);
    // The header's folder does not exist, so the header write fails after compaction has been
    // worked out.
    db.ws.hdr.path = db.objects / "gone" / "KoreaObj.hdr";
    const auto before = folderFingerprint(db.objects);
    ScriptedUi ui;
    EXPECT_FALSE(compactTextureFile(db.ws, ui, TextureCompaction::Silent));
    ASSERT_EQ(ui.messages().size(), 1u);
    EXPECT_EQ(ui.lastMessage().text, "The object header could not be written to " + db.ws.hdr.path.string() +
                                         ".\nThe file on disk was left as it was.");
    EXPECT_EQ(folderFingerprint(db.objects), before);
    // The in-memory offsets must be restored along with the files on disk.
    for (std::size_t t = 0; t < entries.size(); ++t)
        EXPECT_EQ(db.ws.hdr.textures[t].fileOffset, entries[t].fileOffset) << t;
}

TEST(TextureCompactTest, SilentCompactionShowsNothingAndATruncatedFileIsLeftAlone) {
    TextureDb db(14, {16, 16}, {{0, 1}});
    db.ws.hdr.textures[0] = TextureEntry{};
    ScriptedUi quiet;
    EXPECT_TRUE(compactTextureFile(db.ws, quiet, TextureCompaction::Silent));
    EXPECT_TRUE(quiet.messages().empty());
    // With entry 0 blank, texture 1 slides down to offset 0.
    EXPECT_EQ(db.ws.hdr.textures[1].fileOffset, 0u);

    auto bytes = readBytes(db.texFile());
    // The file is now 3 bytes shorter than texture 1's recorded size, so its data cannot be copied
    // whole.
    bytes.resize(bytes.size() - 3);
    writeBytes(db.texFile(), bytes);
    const auto before = folderFingerprint(db.objects);
    ScriptedUi ui;
    EXPECT_FALSE(compactTextureFile(db.ws, ui, TextureCompaction::Silent));
    EXPECT_EQ(ui.lastMessage().icon, Icon::Error);
    EXPECT_EQ(folderFingerprint(db.objects), before);
}

TEST(TextureCheckTest, BadTexturesAreReportedAndMaxSizeRaised) {
    TextureDb db(14, {16, 32, 16}, {{0}});
    db.ws.hdr.textures[1].sideLength = 8; // its 1024 bytes cannot fit in 8 x 8
    // A maximum below every real size shows the check raising it and saving the new value to the
    // header on disk.
    db.ws.hdr.maxCompressedSize = 1;
    ScriptedUi ui;
    EXPECT_EQ(checkBadTextures(db.ws, ui).valueOr(-1), 1);
    EXPECT_EQ(ui.lastMessage().text, "1 bad textures found.  Error report in BadTextures.txt");
    EXPECT_EQ(ui.lastMessage().title, "Bad Texture Found");
    EXPECT_EQ(ui.lastMessage().icon, Icon::Warning);
    const TextureEntry& e = db.ws.hdr.textures[1];
    EXPECT_EQ(textOf(db.reportFile("BadTextures.txt")),
              "Texture #1 bad: BMP Size = 8 Comp.Size = " + std::to_string(e.compressedSize) +
                  "  offset = " + std::to_string(e.fileOffset) + "\r\n");
    EXPECT_GT(db.ws.hdr.maxCompressedSize, 1u);
    HdrFile saved;
    ASSERT_EQ(saved.loadFile(db.hdrFile()), HdrOk);
    EXPECT_EQ(saved.maxCompressedSize, db.ws.hdr.maxCompressedSize);

    // Restoring the true side makes the same data pass the check.
    db.ws.hdr.textures[1].sideLength = 32;
    ScriptedUi clean;
    EXPECT_EQ(checkBadTextures(db.ws, clean).valueOr(-1), 0);
    EXPECT_EQ(clean.lastMessage().text, "No bad textures were found.");
    EXPECT_EQ(clean.lastMessage().title, "No Bad Textures Found");
}

TEST(TextureCheckTest, DecodingAnOverrunningTextureShowsTheMessage) {
    TextureDb db(14, {32}, {{0}});
    // Side 4 allows only 16 pixels, far fewer than the 1024 packed.
    db.ws.hdr.textures[0].sideLength = 4;
    DecodedTexture d;
    ScriptedUi ui;
    // With a UI given, decoding shows the overrun message and returns 0 in place of a side.
    EXPECT_EQ(decodeTextureNumber(db.ws, 0, d, &ui), 0);
    EXPECT_EQ(ui.lastMessage().title, "Texture Buffer Overrun");
    EXPECT_EQ(ui.lastMessage().text.rfind("Texture bad: bout(16) >= 4 x 4 = 16  ", 0), 0u);
}

TEST(TextureUsageTest, UnusedTexturesAreCountedAndReported) {
    // LOD tables {0,3}, {3,99} and {} leave textures 1, 2 and 4 unlisted; 99 names no texture and
    // adds nothing.
    TextureDb db(14, {16, 16, 16, 16, 16}, {{0, 3}, {3, 99}, {}});
    ScriptedUi ui;
    EXPECT_EQ(findUnusedTextures(db.ws, ui, true).valueOr(-1), 3);
    EXPECT_EQ(ui.lastMessage().text, "3 textures not used.  Error report in UnusedTextures.txt");
    EXPECT_EQ(ui.lastMessage().title, "Unused Texture Found");
    EXPECT_EQ(ui.progressCaptions.front(), "Checking for Orphaned Textures");
    EXPECT_EQ(textOf(db.reportFile("UnusedTextures.txt")),
              "Texture 1 not used.\r\nTexture 2 not used.\r\nTexture 4 not used.\r\n");
    ScriptedUi silent;
    // With reporting off, the count is the same but nothing is shown.
    EXPECT_EQ(findUnusedTextures(db.ws, silent, false).valueOr(-1), 3);
    EXPECT_TRUE(silent.messages().empty());
}

TEST(TextureUsageTest, UsersOfATextureByCount) {
    // Texture 0 appears in LOD 0 and LOD 2, giving 2. Texture 1 appears twice in LOD 0 and once in
    // LOD 1, giving 3, so repeats are counted. Texture 2 appears nowhere.
    TextureDb db(14, {16, 16, 16}, {{0, 1, 1}, {1}, {0}, {}});
    struct Case {
        int texture;
        int uses;
        const char* text;
        const char* title;
    };
    const Case cases[] = {
        {0, 2, "Textures #0 used by 2 LODs.  Report in TextureUsedBy.txt", "Texture Used By"},
        {1, 3, "Textures #1 used by 3 LODs.  Report in TextureUsedBy.txt", "Texture Used By"},
        {2, 0, "No LODs found using this texture.", "Unused Texture Found"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.texture);
        ScriptedUi ui;
        EXPECT_EQ(findTextureUsers(db.ws, ui, c.texture, true).valueOr(-1), c.uses);
        EXPECT_EQ(ui.lastMessage().text, c.text);
        EXPECT_EQ(ui.lastMessage().title, c.title);
    }
    // The last case, texture 2, had no users and left the report empty.
    EXPECT_EQ(textOf(db.reportFile("TextureUsedBy.txt")), "");
    ScriptedUi ui;
    // Rerunning for texture 1 shows one report line for each listing, including the repeat in LOD
    // 0.
    EXPECT_EQ(findTextureUsers(db.ws, ui, 1, true).valueOr(-1), 3);
    EXPECT_EQ(textOf(db.reportFile("TextureUsedBy.txt")),
              "Texture 1 used by LOD #0.\r\nTexture 1 used by LOD #0.\r\nTexture 1 used by LOD #1.\r\n");

    TextureDb single(14, {16}, {{}, {0}});
    ScriptedUi one;
    one.number(0);
    // With a single user, the message names the LOD directly and mentions no report file.
    EXPECT_EQ(findTextureUsersCommand(single.ws, one).valueOr(-1), 1);
    EXPECT_EQ(one.lastMessage().text, "Texture #0 used by LOD #1.");
    // The texture-number entry starts empty.
    auto asked = one.ofKind(UiCall::Kind::GetNumber);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].number.mode, NumberMode::Texture);
    EXPECT_EQ(asked[0].number.start, "");
}

TEST(TextureUsageTest, DamagedLodImagesListOnlyWhatTheyHold) {
    Bytes image = rootWithTextures({1, 2, 3});
    EXPECT_EQ(lodImageTable(image), (std::vector<uint32_t>{1, 2, 3}));
    // The count sits at byte 48 and the numbers start at byte 56, so removing 5 bytes loses number
    // 3 and part of number 2.
    Bytes cut(image.begin(), image.end() - 5); // the last number and a byte of the one before are gone
    EXPECT_EQ(lodImageTable(cut), (std::vector<uint32_t>{1}));
    Bytes huge = image;
    huge[0] = 0xFF; // a node count far beyond the image
    EXPECT_TRUE(lodImageTable(huge).empty());
    Bytes negative = image;
    // Byte 51 is the top byte of the little-endian count at bytes 48–51; setting it to 0x80 makes
    // the count negative when read as signed.
    negative[8 + 40 + 3] = 0x80; // a count below 1
    EXPECT_TRUE(lodImageTable(negative).empty());
}

} // namespace
} // namespace ns::test
