/*
 * Checks BMP import against the palettes of an HdrFile. bmpBytes builds a BMP from a BmpLayout
 * whose defaults give a 16 by 16 image at 8 bits with a file header. readBmpInfo gives the colour
 * count and width. parseBmp gives the colour table, and bmpPixels then turns the rows into a
 * top-first byte vector compared with bmpPattern. matchPalette and loadBmpWithPalette compare that
 * table with the header's palettes, and loadBmpWithPalette can also store it as a palette.
 */
#include "TextureFixture.h"

#include "database/BitmapImport.h"

#include <gtest/gtest.h>

namespace ns::test {
namespace {

// The count is 2 to the power of the bit depth for 1, 4 and 8 bits. 24-bit, compressed and
// 12-byte-header images report 0, while a BMP without its file header is still read.
TEST(BitmapInfoTest, ColourCountsWidthAndHeight) {
    struct Case {
        const char* name;
        BmpLayout layout;
        int colors;
    };
    BmpLayout eight;
    BmpLayout four;
    four.bits = 4;
    BmpLayout one;
    one.bits = 1;
    BmpLayout truecolor;
    truecolor.bits = 24;
    BmpLayout rle;
    rle.compression = 1;
    BmpLayout core;
    core.headerSize = 12;
    BmpLayout bare;
    bare.fileHeader = false;
    const Case cases[] = {{"8-bit", eight, 256},        {"4-bit", four, 16},    {"1-bit", one, 2},
                          {"24-bit", truecolor, 0},     {"compressed", rle, 0}, {"12-byte header", core, 0},
                          {"no file header", bare, 256}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes b = bmpBytes(c.layout);
        BmpInfo info = readBmpInfo(b.data(), b.size());
        EXPECT_EQ(info.colorCount, c.colors);
        // Width is checked only where a colour table was found; a zero count says nothing about
        // it.
        if (c.colors) {
            EXPECT_EQ(info.width, 16);
        }
    }
    // A path that cannot be opened gives a zero colour count rather than an error.
    EXPECT_EQ(readBmpInfo(std::filesystem::path("/nonexistent/x.bmp")).colorCount, 0);
}

TEST(BitmapPixelsTest, RowsComeTopFirstWithOrWithoutTheFileHeader) {
    for (bool fileHeader : {true, false}) {
        // A positive height stores rows bottom-up and a negative one top-down. All four
        // combinations must come out top row first, so the same bmpPattern fits each.
        for (int height : {8, -8}) {
            SCOPED_TRACE(std::to_string(fileHeader) + " " + std::to_string(height));
            BmpLayout layout;
            layout.width = 16;
            layout.height = height;
            layout.fileHeader = fileHeader;
            Bytes b = bmpBytes(layout);
            auto bmp = parseBmp(b.data(), b.size());
            ASSERT_TRUE(bmp);
            auto px = bmpPixels(b.data(), b.size(), *bmp);
            ASSERT_TRUE(px);
            EXPECT_EQ(*px, bmpPattern(16, 8));
            EXPECT_EQ(bmp->red, layout.colors.red);
            EXPECT_EQ(bmp->blue, layout.colors.blue);
        }
    }
    // Rows of a width that is not a multiple of four carry padding.
    BmpLayout odd;
    // At 8 bits a 5-pixel row takes 5 bytes padded to 8, and the padding must not appear in the
    // result.
    odd.width = 5;
    odd.height = 3;
    Bytes b = bmpBytes(odd);
    auto bmp = parseBmp(b.data(), b.size());
    EXPECT_EQ(*bmpPixels(b.data(), b.size(), *bmp), bmpPattern(5, 3));
    // A file that ends inside its rows gives nothing.
    b.resize(b.size() - 4);
    EXPECT_FALSE(bmpPixels(b.data(), b.size(), *bmp));
}

TEST(PaletteMatchTest, ExactColoursOnlyTheFourthByteIgnoredLowestWins) {
    auto hdr = std::make_unique<HdrFile>();
    hdr->paletteCount = 6;
    for (int p = 0; p < 6; ++p)
        setPalette(*hdr, p, rgbTable(p + 1), 0x11);
    setPalette(*hdr, 5, rgbTable(4)); // the same colours as palette 3
    BmpLayout layout;
    layout.colors = rgbTable(4);
    layout.reserved = 0x99;
    Bytes b = bmpBytes(layout);
    auto bmp = parseBmp(b.data(), b.size());
    // Palettes 3 and 5 both match; the lower index is returned.
    EXPECT_EQ(matchPalette(*hdr, *bmp), 3);
    // One colour off by one matches nothing.
    bmp->green[200] ^= 1;
    EXPECT_EQ(matchPalette(*hdr, *bmp), -1);
}

TEST(PaletteMatchTest, LoadReportsAFailedMatchOnlyWhenAsked) {
    TempDir dir;
    auto hdr = std::make_unique<HdrFile>();
    hdr->paletteCount = 14;
    BmpLayout layout;
    layout.colors = rgbTable(50);
    writeBytes(dir / "a.bmp", bmpBytes(layout));
    std::vector<uint8_t> pixels;
    // Starts at a value none of the results below use, so a call that leaves matched alone shows.
    int matched = 7;
    ScriptedUi ui;
    // Silent mode reports no match as -2 and shows nothing; report mode gives -1 and a message.
    EXPECT_FALSE(loadBmpWithPalette(*hdr, dir / "a.bmp", kPaletteMatchSilent, matched, &pixels, ui));
    EXPECT_EQ(matched, -2);
    EXPECT_TRUE(ui.messages().empty());
    EXPECT_FALSE(loadBmpWithPalette(*hdr, dir / "a.bmp", kPaletteMatchReport, matched, &pixels, ui));
    EXPECT_EQ(matched, -1);
    EXPECT_EQ(ui.lastMessage().text, "No F4 palette\tmatch. You need to save this BMP with a F4 palette.");
    EXPECT_EQ(ui.lastMessage().title, "Palette Error");
    // A file that cannot be read leaves the matched palette as it was.
    EXPECT_FALSE(loadBmpWithPalette(*hdr, dir / "missing.bmp", kPaletteMatchSilent, matched, &pixels, ui));
    EXPECT_EQ(matched, -1);

    // Mode p above 13 stores the colour table and loads no pixels.
    EXPECT_TRUE(loadBmpWithPalette(*hdr, dir / "a.bmp", 20, matched, &pixels, ui));
    // Writing palette 20 into a table of 14 grows paletteCount to 21. Palettes 14 to 19 in between
    // get zero colours and a fourth byte of 255.
    EXPECT_EQ(hdr->paletteCount, 21u);
    for (int p = 14; p < 20; ++p) {
        EXPECT_EQ(hdr->palettes[std::size_t(p)].red[9], 0);
        EXPECT_EQ(hdr->palettes[std::size_t(p)].fourth[9], 255);
    }
    EXPECT_EQ(hdr->palettes[20].green, layout.colors.green);
    EXPECT_EQ(hdr->palettes[20].fourth[0], 255);
    // The stored palette now matches exactly, so the silent load returns 20 and the 16 by 16 rows.
    EXPECT_TRUE(loadBmpWithPalette(*hdr, dir / "a.bmp", kPaletteMatchSilent, matched, &pixels, ui));
    EXPECT_EQ(matched, 20);
    EXPECT_EQ(pixels, bmpPattern(16, 16));

    // Replacing keeps the fourth plane.
    hdr->palettes[15].fourth.fill(7);
    // nullptr for the pixels is accepted when only a palette is written.
    EXPECT_TRUE(loadBmpWithPalette(*hdr, dir / "a.bmp", 15, matched, nullptr, ui));
    EXPECT_EQ(hdr->palettes[15].red, layout.colors.red);
    EXPECT_EQ(hdr->palettes[15].fourth[3], 7);
    EXPECT_EQ(hdr->paletteCount, 21u);
}

} // namespace
} // namespace ns::test
