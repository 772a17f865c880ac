/*
 * Drives texture appending, replacing and deleting on a fixture database through a scripted UI,
 * with no real dialogs. Each test checks the in-memory header directory (count, offsets, sizes,
 * palette and flag fields) against the bytes added to the texture file and the header saved on
 * disk. It also checks the message text, title and icon shown. Refused input must leave the folder
 * fingerprint and the texture count as they were.
 */
#include "TextureFixture.h"

#include "database/TextureStore.h"
#include "platform/FileSystem.h"

#include <gtest/gtest.h>

namespace ns::test {
namespace {

// Decodes texture t and expects the decoder's result to equal the entry's side length, meaning the
// whole square decoded. It returns the pixels for comparison with the source pattern.
Bytes decodeEntry(const TextureDb& db, int t) {
    DecodedTexture d;
    EXPECT_EQ(decodeTextureNumber(db.ws, t, d, nullptr), int(db.ws.hdr.textures[std::size_t(t)].sideLength));
    return d.pixels;
}

TEST(TextureAppendTest, AppendsABitmapNamedByNumberAfterTheLastTexture) {
    TextureDb db(16, {16, 32}, {{0, 1}});
    const auto before = readBytes(db.texFile());
    BmpLayout layout;
    layout.width = layout.height = 64;
    layout.colors = rgbTable(4); // palette 3
    std::string path = db.bitmap("5.bmp", layout);
    ScriptedUi ui;
    ui.file(path);
    // The digits in 5.bmp give the texture number, so no number prompt is scripted. The two
    // existing textures mean slots 2 to 4 must become empty entries.
    EXPECT_EQ(appendTexturesCommand(db.ws, ui).valueOr(-1), 5);

    HdrFile& hdr = db.ws.hdr;
    EXPECT_EQ(hdr.textureCount, 6u);
    for (int t : {2, 3, 4}) {
        const TextureEntry& e = hdr.textures[std::size_t(t)];
        // Adds the fields together, so one zero check covers them all.
        EXPECT_EQ(e.fileOffset + e.compressedSize + e.sideLength + e.flags + e.paletteIndex, 0u) << t;
    }
    const TextureEntry& e = hdr.textures[5];
    // New bytes go exactly at the old end of the texture file.
    EXPECT_EQ(e.fileOffset, before.size());
    EXPECT_EQ(e.sideLength, 64u);
    EXPECT_EQ(e.paletteIndex, 3u);
    EXPECT_EQ(e.flags, 160u);
    EXPECT_EQ(e.chromaKey, 0xFFFF00FFu);
    // The header keeps the largest compressed size, so it must not be smaller than the new
    // entry's.
    EXPECT_GE(hdr.maxCompressedSize, e.compressedSize);
    EXPECT_EQ(decodeEntry(db, 5), bmpPattern(64, 64));
    // The header on disk says the same.
    HdrFile saved;
    ASSERT_EQ(saved.loadFile(db.hdrFile()), HdrOk);
    EXPECT_EQ(saved.textureCount, 6u);
    EXPECT_EQ(saved.textures[5].compressedSize, e.compressedSize);
    EXPECT_EQ(ui.lastMessage().text, "The texture ID# 5 has been added to KoreaObj.tex.");
    EXPECT_EQ(ui.lastMessage().title, "Texture Appended");
    // After the command, the folder the bitmap came from is remembered with a trailing separator.
    EXPECT_EQ(db.store.read("Paths", "Textures"), withTrailingSeparator(db.start.string()));
}

TEST(TextureAppendTest, AppendingFarBeyondTheDirectoryCreatesZeroedEntries) {
    TextureDb db(14, {16}, {{0}});
    // The count is raised by hand, and slots 7000 to 7009 hold stale side lengths. Appending 7010
    // must zero that gap while leaving 6999, inside the old count, alone.
    db.ws.hdr.textureCount = 7000;
    db.ws.hdr.textures[6999].compressedSize = 1; // must survive untouched
    for (uint32_t t = 7000; t < 7010; ++t)
        db.ws.hdr.textures[t].sideLength = 99; // stale bytes behind the count
    BmpLayout layout;
    layout.colors = rgbTable(3); // palette 2
    ScriptedUi ui;
    ui.file(db.bitmap("7010.bmp", layout));
    EXPECT_EQ(appendTexturesCommand(db.ws, ui).valueOr(-1), 7010);
    EXPECT_EQ(db.ws.hdr.textureCount, 7011u);
    for (uint32_t t = 7000; t < 7010; ++t)
        EXPECT_EQ(db.ws.hdr.textures[t].sideLength, 0u);
    EXPECT_EQ(db.ws.hdr.textures[6999].compressedSize, 1u);
    EXPECT_EQ(db.ws.hdr.textures[7010].flags, 224u); // palette 2
    EXPECT_EQ(db.ws.hdr.textures[7010].chromaKey, 0u);
}

// Replace writes the new bytes at the end of the file and repoints the entry. The old bytes stay
// in place unreferenced, so the file's first before.size() bytes are unchanged.
TEST(TextureAppendTest, ReplacingATextureLeavesItsOldBytesAsAGhost) {
    TextureDb db(14, {16, 16, 16}, {{0, 1, 2}});
    const auto before = readBytes(db.texFile());
    BmpLayout layout;
    layout.width = layout.height = 32;
    layout.colors = rgbTable(2);
    ScriptedUi ui;
    // The file name carries no number here; the explicit number 2 decides which texture is
    // replaced.
    ui.file(db.bitmap("anything.bmp", layout));
    EXPECT_EQ(appendTexturesCommand(db.ws, ui, TextureAppendMode::Replace, 2).valueOr(-1),
              2); // mode 2 replaces texture 2
    const TextureEntry& e = db.ws.hdr.textures[2];
    EXPECT_EQ(e.fileOffset, before.size());
    EXPECT_EQ(e.sideLength, 32u);
    EXPECT_EQ(db.ws.hdr.textureCount, 3u);
    auto after = readBytes(db.texFile());
    EXPECT_TRUE(std::equal(before.begin(), before.end(), after.begin())); // old bytes stay
    EXPECT_EQ(ui.lastMessage().text, "The texture ID# 2 has been replaced.");
    EXPECT_EQ(ui.lastMessage().title, "Texture Replaced");
    EXPECT_EQ(decodeEntry(db, 2), bmpPattern(32, 32));
}

TEST(TextureAppendTest, AsksForTheNumberWhenTheNameHasNone) {
    TextureDb db(14, {16}, {{0}});
    BmpLayout layout;
    layout.colors = rgbTable(1);
    ScriptedUi ui;
    // A name without digits shows a warning and then asks for a number. Answering -1 in
    // TextureOrLast mode appends after the last texture, which gives 1 when one texture exists.
    ui.file(db.bitmap("roof.bmp", layout)).number(-1);
    EXPECT_EQ(appendTexturesCommand(db.ws, ui).valueOr(-1), 1);
    auto msgs = ui.messages();
    ASSERT_EQ(msgs.size(), 2u);
    EXPECT_EQ(msgs[0].text,
              "Could not get Texture ID from file roof.bmp. \nFor auto append/replace use a file name "
              "like 1234.bmp. \nEnter the Texture ID in next dialogbox.");
    EXPECT_EQ(msgs[0].title, "No Texture ID");
    auto asked = ui.ofKind(UiCall::Kind::GetNumber);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].number.mode, NumberMode::TextureOrLast);
    EXPECT_EQ(asked[0].number.start, "-1");
}

TEST(TextureAppendTest, GivenBitmapsAndNumberAskNothingAndTextureZeroIsAResult) {
    TextureDb db(14, {16, 16}, {{0}});
    BmpLayout layout;
    layout.colors = rgbTable(1);
    const std::string roof = db.bitmap("roof.bmp", layout);
    ScriptedUi ui; // no file dialog and no number entry may be opened
    // Paths passed in skip the file dialog, and -1 in Menu mode appends after the last of two
    // textures, so the result is 2.
    Result<int> appended = appendTextures(db.ws, {roof}, TextureAppendMode::Menu, -1, ui);
    ASSERT_TRUE(appended);
    EXPECT_EQ(*appended, 2);
    EXPECT_EQ(db.ws.hdr.textureCount, 3u);
    EXPECT_EQ(ui.lastMessage().text, "The texture ID# 2 has been added to KoreaObj.tex.");

    // Replacing texture 0 gives 0, which is no longer also the failure.
    Result<int> replaced = appendTextures(db.ws, {roof}, TextureAppendMode::Replace, 0, ui);
    ASSERT_TRUE(replaced);
    EXPECT_EQ(*replaced, 0);
    EXPECT_EQ(ui.lastMessage().text, "The texture ID# 0 has been replaced.");
    EXPECT_EQ(decodeEntry(db, 0), bmpPattern(16, 16));
    EXPECT_TRUE(ui.ofKind(UiCall::Kind::ChooseFile).empty());
    EXPECT_TRUE(ui.ofKind(UiCall::Kind::GetNumber).empty());

    // A refused bitmap is a failure, and so is Replace without a number.
    layout.colors = rgbTable(1);
    layout.width = 24;
    ScriptedUi refused;
    // A width of 24 is refused, and appendTextures reports failure rather than a number.
    EXPECT_FALSE(appendTextures(db.ws, {db.bitmap("3.bmp", layout)}, TextureAppendMode::Menu, {}, refused));
    EXPECT_EQ(refused.lastMessage().text, "The bitmap resolution must be a power of 2");
    EXPECT_FALSE(appendTextures(db.ws, {roof}, TextureAppendMode::Replace, std::nullopt, refused));
    EXPECT_EQ(db.ws.hdr.textureCount, 3u);
}

// A 40-colour table matches none of the 16 palettes, so palette 16 is added and the count becomes
// 17. The second bitmap finds that palette and reuses it instead of adding another.
TEST(TextureAppendTest, UnmatchedColoursAddAPaletteThatTheNextTextureReuses) {
    TextureDb db(16, {16}, {{0}});
    BmpLayout layout;
    layout.colors = rgbTable(40);
    ScriptedUi ui;
    ui.files_({db.bitmap("1.bmp", layout), db.bitmap("2.bmp", layout)});
    EXPECT_EQ(appendTexturesCommand(db.ws, ui).valueOr(-1), 2);
    EXPECT_EQ(db.ws.hdr.paletteCount, 17u);
    EXPECT_EQ(db.ws.hdr.textures[1].paletteIndex, 16u);
    EXPECT_EQ(db.ws.hdr.textures[2].paletteIndex, 16u);
    EXPECT_EQ(db.ws.hdr.palettes[16].red, layout.colors.red);
    EXPECT_EQ(db.ws.hdr.palettes[16].fourth[0], 255);
    // The expected key packs 0xFF and the table's first colour as blue, green and red, from the
    // high byte down.
    const uint32_t key = 0xFF000000u | uint32_t(layout.colors.blue[0]) << 16 |
                         uint32_t(layout.colors.green[0]) << 8 | layout.colors.red[0];
    EXPECT_EQ(db.ws.hdr.textures[1].chromaKey, key);
    EXPECT_EQ(ui.lastMessage().text, "2 textures have been added to KoreaObj.tex.");
    EXPECT_EQ(ui.lastMessage().title, "Texture Appended");
}

TEST(TextureAppendTest, RefusedBitmapsEndTheCommandWithNothingWritten) {
    struct Case {
        const char* name;
        BmpLayout layout;
        const char* text;
    };
    BmpLayout truecolor;
    truecolor.bits = 24;
    BmpLayout rle;
    rle.compression = 1;
    BmpLayout wide;
    wide.width = 24;
    wide.height = 24;
    BmpLayout tiny;
    tiny.width = tiny.height = 8;
    BmpLayout oblong;
    oblong.height = 32;
    BmpLayout oldHeader;
    oldHeader.headerSize = 12;
    // 8 × 8 is refused with the same power-of-2 message as 24 × 24. The 16 × 32 case shows the
    // default width of 16 in its message.
    const Case cases[] = {
        {"24-bit", truecolor, "This file is not a 256 color bitmap"},
        {"compressed", rle, "This file is not a 256 color bitmap"},
        {"old header", oldHeader, "This file is not a 256 color bitmap"},
        {"not a power of two", wide, "The bitmap resolution must be a power of 2"},
        {"too small", tiny, "The bitmap resolution must be a power of 2"},
        {"not square", oblong, "The bitmap is 16 x 32 pixels; a texture must be square."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh database per case, so each refusal is checked against an untouched folder.
        TextureDb db(14, {16}, {{0}});
        std::string path = db.bitmap("3.bmp", c.layout);
        const auto before = folderFingerprint(db.objects);
        ScriptedUi ui;
        ui.file(path);
        EXPECT_FALSE(appendTexturesCommand(db.ws, ui));
        EXPECT_EQ(ui.lastMessage().text, c.text);
        EXPECT_EQ(ui.lastMessage().title, "Bitmap Error with file 3.bmp");
        EXPECT_EQ(ui.lastMessage().icon, Icon::Error);
        EXPECT_EQ(folderFingerprint(db.objects), before);
        EXPECT_EQ(db.ws.hdr.textureCount, 1u);
    }
}

TEST(TextureAppendTest, CountingModeSkipsRefusedFilesAndSavesNothing) {
    TextureDb db(14, {16}, {{0}});
    BmpLayout good;
    BmpLayout bad;
    bad.bits = 4;
    ScriptedUi ui;
    ui.files_({db.bitmap("4.bmp", good), db.bitmap("5.bmp", bad), db.bitmap("6.bmp", good)});
    const auto header = readBytes(db.hdrFile());
    // CountOnly skips the 4-bit 5.bmp and counts the two good files. The count still reaches 7
    // because 6.bmp sets slot 6, but the header file on disk stays byte-identical.
    EXPECT_EQ(appendTexturesCommand(db.ws, ui, TextureAppendMode::CountOnly).valueOr(-1), 2);
    EXPECT_EQ(db.ws.hdr.textureCount, 7u);
    EXPECT_EQ(readBytes(db.hdrFile()), header);
    // Only the refusal is shown; no success message is given in this mode.
    ASSERT_EQ(ui.messages().size(), 1u);
    EXPECT_EQ(ui.messages()[0].title, "Bitmap Error with file 5.bmp");
}

TEST(TextureAppendTest, CancelAndAMissingTextureFile) {
    TextureDb db(14, {16}, {{0}});
    ScriptedUi cancelled;
    cancelled.cancelFile();
    // A cancelled file dialog fails without any message.
    EXPECT_FALSE(appendTexturesCommand(db.ws, cancelled));
    EXPECT_TRUE(cancelled.messages().empty());

    // With the texture file gone, the append fails with the path in its message and writes
    // nothing.
    std::filesystem::remove(db.texFile());
    BmpLayout layout;
    std::string path = db.bitmap("3.bmp", layout);
    const auto before = folderFingerprint(db.objects);
    ScriptedUi ui;
    ui.file(path);
    EXPECT_FALSE(appendTexturesCommand(db.ws, ui));
    EXPECT_EQ(ui.lastMessage().text, "KoreaObj.tex could not be opened:\n" + db.texFile().string());
    EXPECT_EQ(folderFingerprint(db.objects), before);
    EXPECT_EQ(db.ws.hdr.textureCount, 1u);
}

TEST(TextureAppendTest, AppendedBytesGoBehindTheFurthestEnd) {
    // Texture 1 lies first in the file but ends last; nothing of it may be overwritten.
    TextureDb db(14, {64, 16}, {{0, 1}});
    HdrFile& hdr = db.ws.hdr;
    // Swapping the entries makes the directory order differ from the file order. The append must
    // place its bytes after the furthest end of any entry, not after the last entry.
    std::swap(hdr.textures[0], hdr.textures[1]);
    const auto before = readBytes(db.texFile());
    ScriptedUi ui;
    ui.file(db.bitmap("2.bmp", BmpLayout{}));
    EXPECT_EQ(appendTexturesCommand(db.ws, ui).valueOr(-1), 2);
    EXPECT_EQ(hdr.textures[2].fileOffset, before.size());
    // Each swapped entry still decodes to its own pixels, so neither was overwritten.
    EXPECT_EQ(decodeEntry(db, 0), db.pixels[1]);
    EXPECT_EQ(decodeEntry(db, 1), db.pixels[0]);
}

TEST(TextureDeleteTest, DeletingTheLastTextureDropsTrailingHoles) {
    TextureDb db(14, {16, 16, 16, 16, 16}, {{0}});
    // Slots 2 and 3 are emptied, so deleting the last texture, 4, also drops them and the count
    // falls from 5 to 2.
    db.ws.hdr.textures[2] = TextureEntry{};
    db.ws.hdr.textures[3] = TextureEntry{};
    ScriptedUi ui;
    EXPECT_TRUE(deleteTexture(db.ws, -1, ui));
    EXPECT_EQ(db.ws.hdr.textureCount, 2u);
    EXPECT_EQ(ui.lastMessage().text, "The texture ID# 4 has been deleted.");
    EXPECT_EQ(ui.lastMessage().title, "Texture Deleted");
    HdrFile saved;
    ASSERT_EQ(saved.loadFile(db.hdrFile()), HdrOk);
    EXPECT_EQ(saved.textureCount, 2u);
}

TEST(TextureDeleteTest, DeletingAMiddleTextureZeroesIt) {
    TextureDb db(14, {16, 16, 16}, {{0}});
    ScriptedUi ui;
    EXPECT_TRUE(deleteTexture(db.ws, 1, ui));
    EXPECT_EQ(db.ws.hdr.textureCount, 3u);
    EXPECT_EQ(db.ws.hdr.textures[1].compressedSize, 0u);
    EXPECT_EQ(db.ws.hdr.textures[1].fileOffset, 0u);
    EXPECT_EQ(ui.lastMessage().text, "The texture ID# 1 has been deleted.");
}

TEST(TextureDeleteTest, TooLargeAsksAgainAndCancelChangesNothing) {
    TextureDb db(14, {16, 16}, {{0}});
    const auto before = folderFingerprint(db.objects);
    // The menu command asks whether to go on, then for a number until one is in the directory.
    ScriptedUi ui;
    // Scripted answers: Yes to go on, then 5, which is too large when the last ID is 1, then a
    // cancel that ends the loop. Only one message, the warning, is shown.
    ui.answer(Answer::Yes).number(5).number(kNumberCancelled);
    EXPECT_FALSE(deleteTextureCommand(db.ws, ui));
    ASSERT_EQ(ui.messages().size(), 1u);
    EXPECT_EQ(ui.messages()[0].text, "Texture ID# 5 is greater than the last texture ID# 1.");
    EXPECT_EQ(ui.messages()[0].title, "Texture ID Too Large");
    EXPECT_EQ(ui.messages()[0].icon, Icon::Warning);
    EXPECT_EQ(ui.ofKind(UiCall::Kind::Ask).at(0).text,
              "This function will delete the last appended texture or a selected texture.\nDo you wish to "
              "continue?");
    EXPECT_EQ(folderFingerprint(db.objects), before);
    // Given directly, the number is refused with the same message.
    ScriptedUi direct;
    EXPECT_FALSE(deleteTexture(db.ws, 2, direct));
    EXPECT_EQ(direct.lastMessage().text, "Texture ID# 2 is greater than the last texture ID# 1.");
    // Declined, nothing is asked further.
    ScriptedUi declined;
    declined.answer(Answer::No);
    EXPECT_FALSE(deleteTextureCommand(db.ws, declined));
    EXPECT_TRUE(declined.ofKind(UiCall::Kind::GetNumber).empty());
    EXPECT_EQ(folderFingerprint(db.objects), before);
}

TEST(TextureDeleteTest, TheOnlyTextureLeavesOneEmptyEntry) {
    TextureDb db(14, {16}, {{0}});
    ScriptedUi ui;
    // Deleting the only texture keeps one empty entry, so the count stays 1 and the saved header
    // still loads.
    EXPECT_TRUE(deleteTexture(db.ws, 0, ui));
    EXPECT_EQ(db.ws.hdr.textureCount, 1u);
    EXPECT_EQ(db.ws.hdr.textures[0].compressedSize, 0u);
    HdrFile saved;
    EXPECT_EQ(saved.loadFile(db.hdrFile()), HdrOk);
}

} // namespace
} // namespace ns::test
