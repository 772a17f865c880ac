#include "drawing/image/ImageCanvas.h"

#include <QGuiApplication>
#include <QImage>

#include <gtest/gtest.h>

#include <set>

namespace ns {
namespace {

class ImageCanvasTest : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "test";
        static char* argv[] = {name, nullptr};
        if (!QGuiApplication::instance()) app = new QGuiApplication(argc, argv);
    }
    ImageCanvasTest() : image(100, 100, QImage::Format_RGB32) { image.fill(QColor(200, 200, 200)); }
    QColor at(int x, int y) const { return QColor(image.pixel(x, y)); }

    static QGuiApplication* app;
    QImage image;
};
QGuiApplication* ImageCanvasTest::app = nullptr;

TEST_F(ImageCanvasTest, LinesAndCirclesInThePenWithoutAntialiasing) {
    {
        ImageCanvas canvas(image);
        canvas.setMapping(50, 50, 1.0);
        canvas.setPen({255, 0, 0}, 1);
        canvas.moveTo(-40, -40);
        canvas.lineTo(40, 30); // a slanted line: no blended pixels
        canvas.setPen({0, 0, 255}, 1);
        canvas.setBrush({0, 255, 0});
        canvas.circle(0, 20, 10); // outline only, whatever the brush
        canvas.lineTo(40, -40);   // the circle left the position where the line ended
    }
    std::set<QRgb> colours;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            colours.insert(image.pixel(x, y) & 0xffffff);
    EXPECT_EQ(colours, (std::set<QRgb>{0xc8c8c8, 0xff0000, 0x0000ff}));
    EXPECT_EQ(at(10, 10), QColor(255, 0, 0));
    EXPECT_EQ(at(50, 70), QColor(200, 200, 200)); // inside the circle
    EXPECT_EQ(at(50, 80), QColor(0, 0, 255));     // its bottom
    EXPECT_EQ(at(90, 45), QColor(0, 0, 255));     // the second line, from (90, 80) up to (90, 10)
}

TEST_F(ImageCanvasTest, PolygonsFillByWindingAndRectanglesStopBeforeRightAndBottom) {
    {
        ImageCanvas canvas(image);
        canvas.setMapping(0, 0, 1.0);
        canvas.fillRect(0, 0, 10, 10, {0, 0, 0});
        canvas.setPen({0, 0, 0}, 1);
        canvas.setBrush({0, 128, 0});
        // A five-pointed star drawn in one stroke: its centre is wound twice.
        canvas.polygon({{50, 10}, {74, 85}, {12, 38}, {88, 38}, {26, 85}});
    }
    EXPECT_EQ(at(9, 9), QColor(0, 0, 0));
    EXPECT_EQ(at(10, 10), QColor(200, 200, 200));
    EXPECT_EQ(at(50, 50), QColor(0, 128, 0)); // the centre: filled under the winding rule
    EXPECT_EQ(at(50, 20), QColor(0, 128, 0)); // a point
    EXPECT_EQ(at(50, 10), QColor(0, 0, 0));   // the outline
    EXPECT_EQ(at(5, 95), QColor(200, 200, 200));
}

TEST_F(ImageCanvasTest, RubberLinesUndoThemselvesAndTheMappingScales) {
    QImage before = image;
    {
        ImageCanvas canvas(image);
        canvas.invertLine(0, 0, 99, 99);
        EXPECT_NE(QColor(image.pixel(50, 50)), QColor(200, 200, 200));
        canvas.invertLine(0, 0, 99, 99);
    }
    EXPECT_EQ(image, before);
    {
        ImageCanvas canvas(image);
        canvas.setMapping(50, 50, 0.5); // half-pixel logical units
        canvas.setPen({0, 0, 0}, 1);
        canvas.moveTo(40, -60);
        canvas.lineTo(40, 60);
    }
    EXPECT_EQ(at(70, 50), QColor(0, 0, 0));
    EXPECT_EQ(at(70, 85), QColor(200, 200, 200));
}

TEST_F(ImageCanvasTest, PensAreMadeOncePerColourAndWidth) {
    ImageCanvas canvas(image);
    for (int k = 0; k < 50; ++k) {
        canvas.setPen({0, 0, 0}, 1);
        canvas.setPen({1, 2, 3}, 1);
        canvas.setPen({1, 2, 3}, 2);
    }
    EXPECT_EQ(canvas.cachedPens(), 3u);
}

TEST_F(ImageCanvasTest, TextPicturesAndFarAwayPoints) {
    {
        ImageCanvas canvas(image);
        canvas.setMapping(50, 50, 1.0);
        canvas.setTextColor({0, 0, 255});
        canvas.text(-40, -20, "X", TextAlign::BaselineLeft); // above the baseline, right of the anchor
        canvas.text(0, 30, "Z", TextAlign::Centre);
        Picture picture{2, 1, {0xffff0000u, 0xff00ff00u}};
        canvas.stretchPicture(picture, 20, 20, 20, 10);             // the right half green
        canvas.stretchPicture(Picture{4, 4, {1, 2}}, 0, 0, 10, 10); // too few pixels: ignored
        // A damaged model can put points far outside the area; drawing them must still finish.
        canvas.setPen({0, 0, 0}, 1);
        canvas.moveTo(-1000000000, -1000000000);
        canvas.lineTo(1000000000, 1000000000);
        canvas.setBrush({255, 255, 0});
        canvas.polygon({{-1000000000, 40}, {1000000000, 40}, {0, 1000000000}});
    }
    auto blueIn = [&](int x0, int y0, int x1, int y1) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (QColor(image.pixel(x, y)) == QColor(0, 0, 255)) return true;
        return false;
    };
    EXPECT_TRUE(blueIn(10, 15, 25, 30));
    EXPECT_FALSE(blueIn(0, 30, 10, 50));
    EXPECT_TRUE(blueIn(44, 75, 56, 82));
    EXPECT_EQ(at(85, 72), QColor(0, 255, 0));
    EXPECT_EQ(at(72, 78), QColor(255, 0, 0));
    EXPECT_EQ(at(40, 40), QColor(0, 0, 0));    // the long line runs through the area
    EXPECT_EQ(at(5, 95), QColor(255, 255, 0)); // the huge triangle covers the bottom rows
    EXPECT_EQ(at(5, 90), QColor(0, 0, 0));     // its top edge
}

} // namespace
} // namespace ns
