// Tile squares, the tile script, the tile settings and the PCX reader.
#include "objectives/Pcx.h"
#include "objectives/TileLayout.h"
#include "platform/SettingsStore.h"

#include <gtest/gtest.h>

namespace ns::test {
namespace {

// Names are Tile followed by two digits. Each square is 3280 ft across, and the centre square (2,
// 2) spans −1640 to 1640 on both axes. Square (0, 4) reaches two squares further out: its first
// coordinate starts at −8200 and its second ends at 8200.
TEST(Tiles, SquaresRunColumnFirstAroundTheCentre) {
    EXPECT_EQ(tileValueName(2, 2), "Tile22");
    EXPECT_EQ(tileValueName(3, 1), "Tile31");
    TileBounds c = tileBounds(2, 2);
    EXPECT_EQ(c.first0, -1640.0f);
    EXPECT_EQ(c.first1, 1640.0f);
    EXPECT_EQ(c.second0, -1640.0f);
    EXPECT_EQ(c.second1, 1640.0f);
    TileBounds corner = tileBounds(0, 4);
    EXPECT_EQ(corner.first0, -1640.0f - 2 * 3280.0f);
    EXPECT_EQ(corner.second1, 1640.0f + 2 * 3280.0f);
}

TEST(Tiles, ScriptLinesOutsideTheSquaresAreSkippedAndNamesLoseTheirFolders) {
    struct Case {
        std::string line;
        int row, column;
        std::string path;
    };
    // Script lines give column, then row, each counted from 1, so 1 5 is row 4, column 0. Numbers
    // outside 1 to 5, a missing name or a non-number fill nothing. Folders with either slash style
    // are dropped, and the name is placed under the given folder.
    const Case cases[] = {
        {"3 3 Tile22.pcx", 2, 2, "/t/Tile22.pcx"},
        {"1 5 a.pcx\r", 4, 0, "/t/a.pcx"},
        {"2 1 C:\\tiles\\b.pcx", 0, 1, "/t/b.pcx"},
        {"5 5 ../up/c d.pcx", 4, 4, "/t/c d.pcx"},
        {"6 1 x.pcx", -1, -1, ""},
        {"0 2 x.pcx", -1, -1, ""},
        {"2 2", -1, -1, ""},
        {"two 2 x.pcx", -1, -1, ""},
        // A name with a zero byte names no file (the system would open the part before it); a name that
        // starts with a space could not be written back.
        {std::string("3 3 T \0x.pcx", 12), -1, -1, ""},
        {"3 3 up/ x.pcx", -1, -1, ""},
    };
    for (const Case& c : cases) {
        // Each line is parsed on its own with a newline added, so every case starts from an empty
        // layout.
        TileLayout l = parseTileScript(c.line + "\n", "/t");
        int filled = 0;
        for (int r = 0; r < 5; ++r)
            for (int col = 0; col < 5; ++col)
                if (!l.at(r, col).empty()) {
                    ++filled;
                    EXPECT_EQ(r, c.row) << c.line;
                    EXPECT_EQ(col, c.column) << c.line;
                    EXPECT_EQ(l.at(r, col), c.path) << c.line;
                }
        // Exactly one square is filled for a good line, and none for a bad one.
        EXPECT_EQ(filled, c.path.empty() ? 0 : 1) << c.line;
    }
    TileLayout l;
    l.at(2, 2) = "/x/Tile22.pcx";
    l.at(0, 3) = "/x/y/z.pcx";
    // Written back with only the file names, column and row counted from 1, and CRLF line ends.
    // The row 0 square comes before the row 2 one.
    EXPECT_EQ(tileScript(l), "4 1 z.pcx\r\n3 3 Tile22.pcx\r\n");
}

TEST(Tiles, SettingsKeepEverySquare) {
    MemorySettingsStore store;
    // An empty store yields empty squares.
    EXPECT_EQ(readTileSettings(store).at(2, 2), "");
    TileLayout l;
    l.at(2, 2) = "/x/centre.pcx";
    l.at(1, 3) = "/x/other.pcx";
    writeTileSettings(store, l);
    // The count and all 25 value names are written, with empty squares as empty strings, so a read
    // restores the same layout.
    EXPECT_EQ(store.read("Tiles", "Number"), "25");
    EXPECT_EQ(store.read("Tiles", "Tile22"), "/x/centre.pcx");
    EXPECT_EQ(store.read("Tiles", "Tile31"), "/x/other.pcx"); // column 3, row 1
    EXPECT_EQ(store.read("Tiles", "Tile00"), "");
    EXPECT_EQ(readTileSettings(store).squares, l.squares);
}

TEST(Pcx, RoundTripsAndRefusesDamage) {
    PcxImage img;
    img.width = 5;
    img.height = 3;
    // Values 200 and 255 are at or above 0xC0, which PCX run-length coding can store only as runs,
    // so the round trip covers that path. The runs of 0 and 7 cover repeated bytes.
    img.pixels = {0, 0, 0, 200, 200, 7, 7, 7, 7, 7, 1, 2, 3, 4, 255};
    // The uint8_t cast wraps the bytes modulo 256, giving a varied 768-byte palette.
    for (int i = 0; i < 768; ++i)
        img.palette[std::size_t(i)] = uint8_t(i * 3);
    const auto bytes = writePcx(img);
    PcxImage back;
    ASSERT_TRUE(readPcx(bytes, back));
    EXPECT_EQ(back.width, 5);
    EXPECT_EQ(back.pixels, img.pixels);
    EXPECT_EQ(back.palette, img.palette);
    struct Case {
        const char* name;
        std::size_t at;
        int value; // -1: cut the file there
    };
    // Damage at known places in the PCX layout. Byte 0 identifies the format and byte 3 is bits
    // per pixel. The 256-colour palette is preceded by a mark 769 bytes from the end. Pixel data
    // starts after the 128-byte header, and a 0xFF byte there is a run of 63 that overruns a
    // 5-pixel line. Byte 9 is the high byte of the maximum x.
    const Case cases[] = {{"not PCX", 0, 9},
                          {"4 bits", 3, 4},
                          {"no palette mark", bytes.size() - 769, 0},
                          {"cut in the pixels", 140, -1},
                          {"run past the line", 128, 0xFF},
                          {"huge width", 9, 0x7F}};
    for (const Case& c : cases) {
        auto bad = bytes;
        if (c.value < 0)
            bad.resize(c.at);
        else
            bad[c.at] = uint8_t(c.value);
        PcxImage out;
        EXPECT_FALSE(readPcx(bad, out)) << c.name;
    }
}

} // namespace
} // namespace ns::test
