// The bitmaps written for textures open in other software: Qt's image reader sees the same pixels
// and colours.
#include "database/TextureFixture.h"

#include "database/TextureBitmap.h"
#include "database/TextureStore.h"

#include <QImage>
#include <gtest/gtest.h>

namespace ns::test {
namespace {

TEST(TextureBmpQtTest, ExportedTextureReadsBackWithTheSamePixelsAndPalette) {
    TextureDb db(14, {64}, {{0}});
    // Palette 6 replaces the fixture's default palette 0, so the colour table checked below comes
    // from the entry's palette index.
    db.ws.hdr.textures[0].paletteIndex = 6;
    ScriptedUi ui;
    ASSERT_EQ(exportTexture(db.ws, 0, db.start / "t.bmp", ui).valueOr(-1), 64);
    QImage image(QString::fromStdString((db.start / "t.bmp").string()));
    ASSERT_FALSE(image.isNull());
    // Qt reads the file as 8-bit indexed, so the colour table and the indices can be compared
    // directly.
    EXPECT_EQ(image.format(), QImage::Format_Indexed8);
    ASSERT_EQ(image.width(), 64);
    ASSERT_EQ(image.height(), 64);
    const PaletteEntry& pal = db.ws.hdr.palettes[6];
    ASSERT_EQ(image.colorTable().size(), 256);
    for (int k = 0; k < 256; ++k)
        EXPECT_EQ(image.colorTable()[k],
                  qRgb(pal.red[std::size_t(k)], pal.green[std::size_t(k)], pal.blue[std::size_t(k)]))
            << k;
    // Qt's rows run top down, so matching the fixture's top-first pixels confirms the bottom-first
    // rows were written in the right order.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            ASSERT_EQ(image.pixelIndex(x, y), db.pixels[0][std::size_t(y * 64 + x)]) << x << "," << y;
}

TEST(TextureBmpQtTest, DisplayPictureOfAnOddSideReadsBack) {
    PaletteEntry pal;
    for (int k = 0; k < 256; ++k) {
        pal.red[std::size_t(k)] = uint8_t(k);
        pal.green[std::size_t(k)] = uint8_t(k * 7);
        pal.blue[std::size_t(k)] = uint8_t(255 - k);
    }
    // Side 5 gives 15-byte rows padded to 16, testing that Qt skips the padding.
    const int side = 5;
    Bytes indices = bmpPattern(side, side);
    DisplayPicture pic = makeDisplayPicture(indices, side, pal);
    BitmapInfoHeader h = pic.header;
    // The count is zeroed to match the empty colour table passed to writeBmpFile.
    h.clrUsed = 0;
    TempDir dir;
    ASSERT_TRUE(writeBmpFile(dir / "d.bmp", h, {}, pic.pixels));
    QImage image(QString::fromStdString((dir / "d.bmp").string()));
    ASSERT_FALSE(image.isNull());
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            uint8_t v = indices[std::size_t(y * side + x)];
            // The header's negative height makes Qt read the rows top first, so row y matches
            // index row y.
            EXPECT_EQ(image.pixel(x, y), qRgb(pal.red[v], pal.green[v], pal.blue[v])) << x << "," << y;
        }
}

} // namespace
} // namespace ns::test
