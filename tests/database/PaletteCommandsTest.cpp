/*
 * These tests cover the palette commands: add or replace, delete, check, compact, and export to
 * PSP .pal and Photoshop .act files. Each test builds a TextureDb with a given palette count and
 * queues the numbers and files the command will ask for on a ScriptedUi. It then checks the
 * palette table in memory, the message shown, and where a command writes, the saved header, the
 * exported files or an unchanged folder fingerprint. Stock palettes are refused for replace and
 * delete, and stock and added palettes are told apart by number.
 */
#include "TextureFixture.h"

#include "database/Palettes.h"
#include "platform/FileSystem.h"

#include <gtest/gtest.h>

namespace ns::test {
namespace {

TEST(PaletteAddTest, AddingBeyondTheTableFillsTheGapWithBlack) {
    // The table starts with 16 palettes.
    TextureDb db(16, {16}, {{0}});
    BmpLayout layout;
    layout.colors = rgbTable(77);
    // Stale colours and trailing words behind the count: the colours are overwritten, the words kept.
    setPalette(db.ws.hdr, 18, rgbTable(5), 7);
    db.ws.hdr.palettes[18].word0 = 0x1234;
    db.ws.hdr.palettes[20].word1 = 0x5678;
    ScriptedUi ui;
    ui.number(20).file(db.bitmap("p.bmp", layout));
    EXPECT_TRUE(addReplacePaletteCommand(db.ws, ui));
    // The number prompt is preset to 16, the current count, which is the next free palette.
    EXPECT_EQ(ui.ofKind(UiCall::Kind::GetNumber)[0].number.start, "16");
    // Adding #20 to 16 palettes sets the count to 21, one past the new last index. The gap 16..19
    // is filled with black: Rgb{} colours with the fourth byte 255. The trailing words on 18 and
    // 20 survive.
    EXPECT_EQ(db.ws.hdr.paletteCount, 21u);
    EXPECT_EQ(db.ws.hdr.palettes[18].fourth[0], 255);
    EXPECT_EQ(db.ws.hdr.palettes[18].red, Rgb{}.red);
    EXPECT_EQ(db.ws.hdr.palettes[18].blue, Rgb{}.blue);
    EXPECT_EQ(db.ws.hdr.palettes[18].word0, 0x1234u);
    EXPECT_EQ(db.ws.hdr.palettes[20].red, layout.colors.red);
    EXPECT_EQ(db.ws.hdr.palettes[20].fourth[9], 255);
    EXPECT_EQ(db.ws.hdr.palettes[20].word1, 0x5678u);
    EXPECT_EQ(ui.lastMessage().text, "Palette #20 has been added/replaced in KoreaObj.hdr.");
    EXPECT_EQ(ui.lastMessage().title, "Palette Added/Replaced");
    // Reloading from disk shows the command saved the header file, not only the table in memory.
    HdrFile saved;
    ASSERT_EQ(saved.loadFile(db.hdrFile()), HdrOk);
    EXPECT_EQ(saved.paletteCount, 21u);
}

TEST(PaletteAddTest, RefusalsChangeNothing) {
    struct Case {
        const char* name;
        int number;
        const char* text;
    };
    // Palette 13 is stock and is refused. 1000 is one past the last allowed index of a
    // 1000-palette table.
    const Case cases[] = {
        {"stock", 13, "You cannot replace the original F4 palettes"},
        {"beyond the table", 1000, "Palette #1000 is too large: KoreaObj.hdr holds at most 1000 palettes."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TextureDb db(16, {16}, {{0}});
        const auto before = folderFingerprint(db.objects);
        ScriptedUi ui;
        ui.number(c.number);
        EXPECT_FALSE(addReplacePaletteCommand(db.ws, ui));
        EXPECT_EQ(ui.lastMessage().text, c.text);
        EXPECT_EQ(ui.lastMessage().title, "Add/Replace Palette");
        // An unchanged fingerprint shows a refusal writes no file.
        EXPECT_EQ(folderFingerprint(db.objects), before);
    }
}

TEST(PaletteDeleteTest, TheCountFollowsTheLastPaletteWithColour) {
    struct Case {
        const char* name;
        int palettes;
        std::vector<int> blackened; // palettes made black before the delete
        int deleted;
        uint32_t count;
    };
    // Deleting the last palette also drops any black palettes just below it. With 18 palettes and
    // 15 and 16 black, deleting 17 leaves a count of 15. Deleting a middle palette, 15 of 18,
    // keeps the count at 18.
    const std::vector<Case> cases = {
        {"last of 18", 18, {}, 17, 17},
        {"black ones below go too", 18, {15, 16}, 17, 15},
        {"all black down to the stock ones", 17, {14, 15}, 16, 14},
        {"a middle one keeps its place", 18, {}, 15, 18},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TextureDb db(c.palettes, {16}, {{0}});
        for (int p : c.blackened)
            setPalette(db.ws.hdr, p, Rgb{}, 255);
        ScriptedUi ui;
        ui.number(c.deleted);
        EXPECT_TRUE(deletePaletteCommand(db.ws.hdr, ui));
        EXPECT_EQ(db.ws.hdr.paletteCount, c.count);
        // A deleted palette is zeroed, fourth byte included, unlike the black fill on add, which
        // sets the fourth byte to 255.
        EXPECT_EQ(db.ws.hdr.palettes[std::size_t(c.deleted)].red[5], 0);
        EXPECT_EQ(db.ws.hdr.palettes[std::size_t(c.deleted)].fourth[5], 0);
        EXPECT_EQ(ui.lastMessage().text,
                  "Palette #" + std::to_string(c.deleted) + " has been deleted from KoreaObj.hdr.");
        EXPECT_EQ(ui.lastMessage().title, "Palette Deleted");
    }
}

TEST(PaletteDeleteTest, StockAndOutsideNumbersAreRefused) {
    TextureDb db(16, {16}, {{0}});
    const auto before = folderFingerprint(db.objects);
    ScriptedUi ui;
    // Two answers are queued: 3, a stock palette, for the first call, and 16, one past the last of
    // 16, for the second.
    ui.number(3).number(16);
    EXPECT_FALSE(deletePaletteCommand(db.ws.hdr, ui));
    EXPECT_EQ(ui.lastMessage().text, "You cannot delete the original F4 palettes");
    EXPECT_EQ(ui.lastMessage().title, "Add/Replace Palette");
    EXPECT_FALSE(deletePaletteCommand(db.ws.hdr, ui));
    EXPECT_EQ(ui.lastMessage().text, "Palette #16 is not in KoreaObj.hdr; the last palette is #15.");
    EXPECT_EQ(db.ws.hdr.paletteCount, 16u);
    EXPECT_EQ(folderFingerprint(db.objects), before);
}

TEST(PaletteCompactTest, CheckCountsAndCompactRenumbers) {
    // Textures on palettes 0, 15 and 17 of 18: palettes 14 and 16 are unused.
    TextureDb db(18, {16, 16, 16}, {{0}});
    // With 18 palettes and textures on 0, 15 and 17, the check finds 14 and 16 unused: 2 unused
    // and 16 used.
    db.ws.hdr.textures[0].paletteIndex = 0;
    db.ws.hdr.textures[1].paletteIndex = 15;
    db.ws.hdr.textures[2].paletteIndex = 17;
    const auto p15 = db.ws.hdr.palettes[15].red;
    const auto p17 = db.ws.hdr.palettes[17].red;
    db.ws.hdr.palettes[17].fourth.fill(9);
    // The trailing words belong to the place, not to the colours that move into it.
    db.ws.hdr.palettes[14].word0 = 14;
    db.ws.hdr.palettes[17].word0 = 17;
    ScriptedUi check;
    EXPECT_EQ(checkPalettes(db.ws.hdr, check), 2);
    EXPECT_EQ(check.lastMessage().text, "16 palettes used.  #2 unused palettes");
    EXPECT_EQ(check.lastMessage().title, "Palette Check");

    ScriptedUi ui;
    // Compacting moves 15 to 14 and 17 to 15, points the textures at the new places, and sets the
    // count to 16. Palette 14 keeps its word0 of 14, and palette 15 keeps its own 0 rather than
    // taking 17 from palette 17.
    EXPECT_TRUE(compactPalettes(db.ws.hdr, ui));
    EXPECT_EQ(db.ws.hdr.paletteCount, 16u);
    EXPECT_EQ(db.ws.hdr.textures[0].paletteIndex, 0u);
    EXPECT_EQ(db.ws.hdr.textures[1].paletteIndex, 14u);
    EXPECT_EQ(db.ws.hdr.textures[2].paletteIndex, 15u);
    EXPECT_EQ(db.ws.hdr.palettes[14].red, p15);
    EXPECT_EQ(db.ws.hdr.palettes[15].red, p17);
    EXPECT_EQ(db.ws.hdr.palettes[15].fourth[0], 9);
    EXPECT_EQ(db.ws.hdr.palettes[14].word0, 14u);
    EXPECT_EQ(db.ws.hdr.palettes[15].word0, 0u);
    EXPECT_EQ(ui.lastMessage().text, "Palette has been compacted.  #2 unsed palettes removed");
    EXPECT_EQ(ui.lastMessage().title, "Palette Compaction");
}

TEST(PaletteCompactTest, NoTexturesOnTheAddedPalettes) {
    TextureDb db(16, {16}, {{0}});
    ScriptedUi ui;
    // Only palettes 14 and 15 are unused here, even though no texture uses palettes 1..13, so the
    // stock palettes count as used.
    EXPECT_EQ(checkPalettes(db.ws.hdr, ui), 2);
    EXPECT_EQ(ui.lastMessage().text, "14 palettes used.  #2 unused palettes");
}

TEST(PaletteExportTest, PalAndActFiles) {
    TextureDb db(15, {16}, {{0}});
    TempDir out;
    // The export folder is read from the Paths/Textures setting.
    db.store.write("Paths", "Textures", out.folder());
    ScriptedUi ui;
    // One file is written per palette, named by palette number, so 15 palettes give files 0..14.
    EXPECT_EQ(exportPspPalettesCommand(db.ws, ui).valueOr(-1), 15);
    EXPECT_EQ(ui.lastMessage().text, "15 PSP *.pal files generated in folder " + out.folder() + ".");
    EXPECT_EQ(ui.lastMessage().title, "PSP Palette Files");
    auto pal = readBytes(out / "PSP-F4-Pal-14.pal");
    std::string text(pal.begin(), pal.end());
    EXPECT_EQ(text.substr(0, 21), "JASC-PAL\r\n0100\r\n256\r\n");
    // The 21-byte JASC header is three lines, and 256 colour lines follow, giving 259 line ends.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 259);
    // The fixture's palette 14 holds rgbTable(15), just as palette 3 below holds rgbTable(4).
    const Rgb c = rgbTable(15);
    const std::string first = std::to_string(c.red[0]) + " " + std::to_string(c.green[0]) + " " +
                              std::to_string(c.blue[0]) + "\r\n";
    EXPECT_EQ(text.substr(21, first.size()), first);

    EXPECT_EQ(exportActPalettesCommand(db.ws, ui).valueOr(-1), 15);
    EXPECT_EQ(ui.lastMessage().text, "15 PhotoShop *.act files generated in folder " + out.folder() + ".");
    EXPECT_EQ(ui.lastMessage().title, "PhotoShop Palette Files");
    auto act = readBytes(out / "PS-F4-Pal-3.act");
    // An .act file is raw RGB, 256 × 3 = 768 bytes, so its last three bytes are colour 255.
    ASSERT_EQ(act.size(), 768u);
    const Rgb c3 = rgbTable(4);
    EXPECT_EQ((Bytes{act[765], act[766], act[767]}), (Bytes{c3.red[255], c3.green[255], c3.blue[255]}));

    // A Textures folder that does not exist makes the first file open fail.
    db.store.write("Paths", "Textures", (out / "missing" / "").string());
    ScriptedUi failed;
    EXPECT_FALSE(exportActPalettesCommand(db.ws, failed));
    EXPECT_EQ(failed.lastMessage().text, "Error opening palette file.");
    EXPECT_EQ(failed.lastMessage().title, "File Error");
}

} // namespace
} // namespace ns::test
