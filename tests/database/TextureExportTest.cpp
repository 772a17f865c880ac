/*
 * Tests exporting a texture to an 8-bit bitmap, building a 24-bit display picture from palette
 * indices, and adding the built-in sample textures. Each test builds a TextureDb fixture or a bare
 * Workspace and drives the command through a ScriptedUi, which hands out its scripted answers in
 * order and records every message and request. The tests then check the return value, the last
 * message and the requests recorded. The export checks also read the written file back through the
 * bitmap parser, comparing its pixels with the fixture's own pixels and its colour table with the
 * chosen palette.
 */
#include "TextureFixture.h"

#include "database/BitmapImport.h"
#include "database/SampleTextures.h"
#include "database/TextureBitmap.h"
#include "database/TextureStore.h"
#include "session/Workspace.h"

#include <gtest/gtest.h>

#include <set>

namespace ns::test {
namespace {

TEST(TextureExportTest, WritesAnEightBitBitmapOfTheTextureAndItsPalette) {
    // 14 palettes, textures of side 16 and 64, and one LOD listing texture 0. Texture 1 would get
    // palette 1 % 14 = 1, so moving it to palette 9 shows the export follows the entry's palette
    // index.
    TextureDb db(14, {16, 64}, {{0}});
    db.ws.hdr.textures[1].paletteIndex = 9;
    ScriptedUi ui;
    // The save path is given without an extension, and the expected file name below shows ".bmp"
    // being added.
    ui.number(1).file((db.start / "out").string());
    // On success the command yields the exported texture's side length, 64 here.
    EXPECT_EQ(exportTextureCommand(db.ws, ui).valueOr(-1), 64);
    const auto file = db.start / "out.bmp";
    EXPECT_EQ(ui.lastMessage().text, "Texture #1 saved to file " + file.string() + ".");
    EXPECT_EQ(ui.lastMessage().title, "Texture Saved");
    auto request = ui.ofKind(UiCall::Kind::ChooseFile)[0].file;
    EXPECT_EQ(request.title, "Save Texture");
    EXPECT_EQ(request.presetName, "*.bmp");

    Bytes b = readBytes(file);
    ASSERT_GE(b.size(), 54u);
    ByteReader r(b);
    EXPECT_EQ(r.u16(), 0x4D42u);
    // The size field must equal the real byte count of the file.
    EXPECT_EQ(r.u32(), b.size());
    r.u32();
    // 14-byte file header + 40-byte info header + 256 colours × 4 bytes = 1078, so the pixels
    // start right after the colour table.
    EXPECT_EQ(r.u32(), 14u + 40 + 1024);
    auto bmp = parseBmp(b.data(), b.size());
    ASSERT_TRUE(bmp);
    EXPECT_EQ(bmp->height, 64); // written bottom row first
    EXPECT_EQ(readBmpInfo(b.data(), b.size()).colorCount, 256);
    // The fixture keeps its pixels top row first, so this match shows the bottom-first rows were
    // ordered correctly.
    EXPECT_EQ(*bmpPixels(b.data(), b.size(), *bmp), db.pixels[1]);
    EXPECT_EQ(bmp->red, db.ws.hdr.palettes[9].red);
    EXPECT_EQ(bmp->blue, db.ws.hdr.palettes[9].blue);
}

TEST(TextureExportTest, FailuresGiveTheirResults) {
    TextureDb db(14, {32}, {{0}});
    ScriptedUi cancelled;
    cancelled.number(0).cancelFile();
    EXPECT_FALSE(exportTextureCommand(db.ws, cancelled));

    // The packed stream decodes to 32 × 32 = 1024 pixels, while side 64 needs 4096.
    db.ws.hdr.textures[0].sideLength = 64; // the stream ends early for 64 x 64
    ScriptedUi ui;
    EXPECT_FALSE(exportTexture(db.ws, 0, db.start / "x.bmp", ui));
    EXPECT_EQ(ui.lastMessage().text, "Texture size does not match hdr.Texture size.");
    EXPECT_EQ(ui.lastMessage().title, "Texture Size Error");
    // A size error must leave no partial bitmap behind.
    EXPECT_FALSE(std::filesystem::exists(db.start / "x.bmp"));

    ScriptedUi beyond;
    EXPECT_FALSE(exportTexture(db.ws, 3, db.start / "y.bmp", beyond));
    EXPECT_EQ(beyond.lastMessage().text, "Texture ID# 3 is greater than the last texture ID# 0.");

    // The menu command asks the number in an entry that starts empty; Cancel ends it.
    ScriptedUi menu;
    // Cancelling the number entry ends the command before any file dialog is opened.
    menu.number(kNumberCancelled);
    EXPECT_FALSE(exportTextureCommand(db.ws, menu));
    auto asked = menu.ofKind(UiCall::Kind::GetNumber);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].number.mode, NumberMode::Texture);
    EXPECT_EQ(asked[0].number.start, "");
    EXPECT_TRUE(menu.ofKind(UiCall::Kind::ChooseFile).empty());
}

TEST(TextureDisplayTest, DisplayPictureRowsArePaddedAndColoured) {
    PaletteEntry pal;
    // Index k maps to red k, green 255 − k, blue k / 2, so each written colour can be traced to
    // its index.
    for (int k = 0; k < 256; ++k) {
        pal.red[std::size_t(k)] = uint8_t(k);
        pal.green[std::size_t(k)] = uint8_t(255 - k);
        pal.blue[std::size_t(k)] = uint8_t(k / 2);
    }
    Bytes indices = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    DisplayPicture pic = makeDisplayPicture(indices, 3, pal);
    EXPECT_EQ(pic.header.width, 3);
    // A negative height means the rows are stored top first.
    EXPECT_EQ(pic.header.height, -3);
    EXPECT_EQ(pic.header.bitCount, 24);
    EXPECT_EQ(pic.header.clrUsed, 256u);
    // 3 pixels × 3 bytes = 9 bytes a row, padded to 12; three rows make 36.
    ASSERT_EQ(pic.pixels.size(), 3u * (9 + 3));
    // Bytes 12–14 are the first pixel of the second row, index 4, stored blue, green, red = 2,
    // 251, 4.
    EXPECT_EQ((Bytes(pic.pixels.begin() + 12, pic.pixels.begin() + 15)), (Bytes{2, 251, 4})); // index 4
    EXPECT_EQ((Bytes(pic.pixels.begin() + 9, pic.pixels.begin() + 12)), (Bytes{0, 0, 0}));    // padding
    // Side 0 yields no pixel bytes at all.
    EXPECT_TRUE(makeDisplayPicture(indices, 0, pal).pixels.empty());
}

TEST(SampleTexturesTest, EveryTextureDecodesToItsDrawing) {
    MemorySettingsStore store;
    Workspace ws(store);
    TempDir dir;
    useHeaderPath(ws.settings, store, (dir / "KoreaObj.hdr").string());
    ws.hdr.paletteCount = 14;
    ScriptedUi ui;
    ASSERT_TRUE(addSampleTextures(ws, ui));
    EXPECT_EQ(ws.hdr.textureCount, uint32_t(kSampleTextureCount));
    std::set<int> sides;
    for (int t = 0; t < kSampleTextureCount; ++t) {
        SampleTexture s = drawSampleTexture(t);
        sides.insert(s.side);
        DecodedTexture d;
        // Passing a null UI decodes without showing any message; the return value is the side
        // length.
        EXPECT_EQ(decodeTextureNumber(ws, t, d, nullptr), s.side);
        EXPECT_EQ(d.pixels, s.pixels) << t;
        EXPECT_EQ(ws.hdr.textures[std::size_t(t)].paletteIndex, uint32_t(s.palette));
        // Every sample's compressed size must stay within the header's recorded maximum.
        EXPECT_LE(ws.hdr.textures[std::size_t(t)].compressedSize, ws.hdr.maxCompressedSize);
    }
    EXPECT_EQ(sides, (std::set<int>{16, 32, 64, 128, 256}));
}

} // namespace
} // namespace ns::test
