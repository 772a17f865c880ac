// Texture pictures: palette expansion, the database entry rules and the order of replacement images.
#include "ViewerFixtures.h"

#include "database/TextureCodec.h"
#include "viewer/TextureImages.h"

#include <gtest/gtest.h>

using namespace ns;
using namespace ns::viewer;

namespace {

PaletteEntry palette() {
    PaletteEntry p;
    for (int i = 0; i < 256; ++i) {
        p.red[std::size_t(i)] = uint8_t(i);
        p.green[std::size_t(i)] = uint8_t(255 - i);
        p.blue[std::size_t(i)] = uint8_t(i / 2);
        p.fourth[std::size_t(i)] = 200;
    }
    return p;
}

} // namespace

TEST(TextureImages, TexelsTakeThePaletteAndIndexZeroIsTransparent) {
    RgbaImage img = expandTexels({0, 1, 255, 4}, 2, palette());
    EXPECT_EQ(img.side, 2);
    EXPECT_EQ(img.rgba,
              (std::vector<uint8_t>{0, 255, 0, 0, 1, 254, 0, 200, 255, 0, 127, 200, 4, 251, 2, 200}));
    // A short stream leaves the rest at index 0.
    img = expandTexels({9}, 2, palette());
    EXPECT_EQ(std::vector<uint8_t>(img.rgba.begin() + 4, img.rgba.end()),
              (std::vector<uint8_t>{0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0}));
}

TEST(TextureImages, DatabaseEntries) {
    test::ViewerDb db;
    std::vector<uint8_t> indices(16 * 16, 3);
    db.setTexture(0, 16, indices);
    db.setTexture(1, 0, indices);                       // side 0
    db.setTexture(2, 8192, indices);                    // side beyond 4096
    db.setTexture(3, 16, indices, 7);                   // a palette past the table
    db.setTexture(4, 16, std::vector<uint8_t>(300, 5)); // more bytes than 16 x 16: an overrun
    db.setTexture(5, 16, std::vector<uint8_t>(10, 6));  // a short stream
    db.write();
    struct Case {
        int32_t n;
        TextureOutcome outcome;
    };
    const Case cases[] = {
        {-1, TextureOutcome::Keep}, {0, TextureOutcome::Image}, {1, TextureOutcome::Empty},
        {2, TextureOutcome::Empty}, {3, TextureOutcome::Empty}, {4, TextureOutcome::Image},
        {5, TextureOutcome::Image}, {6, TextureOutcome::Empty}, {9000, TextureOutcome::Empty}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        TextureImage t = databaseTexture(db.hdr, db.objects, c.n);
        EXPECT_EQ(t.outcome, c.outcome);
    }
    auto c3 = test::paletteColor(3);
    TextureImage t = databaseTexture(db.hdr, db.objects, 0);
    ASSERT_EQ(t.image.rgba.size(), 16u * 16u * 4u);
    EXPECT_EQ(std::vector<uint8_t>(t.image.rgba.begin(), t.image.rgba.begin() + 4),
              (std::vector<uint8_t>{c3[0], c3[1], c3[2], 255}));
    // The overrun keeps the first 256 bytes; the short stream is index 0 (transparent) after its 10 bytes.
    t = databaseTexture(db.hdr, db.objects, 4);
    EXPECT_EQ(t.image.rgba[255 * 4], test::paletteColor(5)[0]);
    t = databaseTexture(db.hdr, db.objects, 5);
    EXPECT_EQ(t.image.rgba[9 * 4 + 3], 255);
    EXPECT_EQ(t.image.rgba[10 * 4 + 3], 0);

    // Without KoreaObj.tex the texture stays as it was.
    std::filesystem::remove(db.objects / "KoreaObj.tex");
    EXPECT_EQ(databaseTexture(db.hdr, db.objects, 0).outcome, TextureOutcome::Keep);
}

TEST(TextureImages, ReplacementImagesComeFirstBmpBeforePng) {
    test::ViewerDb db;
    db.setTexture(7, 16, std::vector<uint8_t>(256, 2));
    db.write();
    std::map<std::string, ImageFile> files;
    std::vector<std::string> asked;
    ImageFileLoader loader = [&](const std::string& path) {
        asked.push_back(path);
        auto it = files.find(path);
        return it == files.end() ? ImageFile{} : it->second;
    };
    auto image = [](ImageFile::Type type, int w, int h, uint8_t red) {
        ImageFile f;
        f.type = type;
        f.loaded = true;
        f.width = w;
        f.height = h;
        f.rgba.assign(std::size_t(w) * std::size_t(h) * 4, red);
        return f;
    };
    TextureSources sources;
    sources.hdr = &db.hdr;
    sources.objectsFolder = db.objects;
    sources.modelFolder = "models/";
    sources.maxSide = 64;
    std::string printed;
    ViewerLog log = ViewerLog::toString(printed);
    auto firstRed = [&](int32_t n) {
        TextureImage t = textureImage(n, sources, loader, log);
        return t.outcome == TextureOutcome::Image ? int(t.image.rgba[0]) : -1;
    };

    EXPECT_EQ(firstRed(7), test::paletteColor(2)[0]); // nothing beside the model: the database
    EXPECT_EQ(asked, (std::vector<std::string>{"models/7.bmp", "models/7.png"}));
    files["models/7.png"] = image(ImageFile::Type::Png, 16, 16, 90);
    EXPECT_EQ(firstRed(7), 90);
    files["models/7.bmp"] = image(ImageFile::Type::Bmp, 32, 32, 80);
    EXPECT_EQ(firstRed(7), 80);
    sources.databaseOnly = true; // key Y
    EXPECT_EQ(firstRed(7), test::paletteColor(2)[0]);
    sources.databaseOnly = false;

    // A file of another kind, or one FreeImage cannot tell, is passed over.
    files["models/7.bmp"] = image(ImageFile::Type::Other, 16, 16, 70);
    EXPECT_EQ(firstRed(7), 90);
    // So is a picture OpenGL cannot take, with a line saying so.
    for (auto [w, h] : std::vector<std::pair<int, int>>{{16, 8}, {24, 24}, {128, 128}}) {
        printed.clear();
        files["models/7.bmp"] = image(ImageFile::Type::Bmp, w, h, 60);
        EXPECT_EQ(firstRed(7), 90);
        EXPECT_NE(printed.find("models/7.bmp"), std::string::npos);
    }
    // A BMP that does not load leaves the texture as it was.
    ImageFile broken;
    broken.type = ImageFile::Type::Bmp;
    files["models/7.bmp"] = broken;
    EXPECT_EQ(textureImage(7, sources, loader, log).outcome, TextureOutcome::Keep);
}

TEST(TextureImages, ReplacementSizes) {
    EXPECT_TRUE(usableReplacementSize(1, 1, 4096));
    EXPECT_TRUE(usableReplacementSize(256, 256, 4096));
    EXPECT_TRUE(usableReplacementSize(4096, 4096, 4096));
    EXPECT_FALSE(usableReplacementSize(8192, 8192, 4096));
    EXPECT_FALSE(usableReplacementSize(256, 128, 4096));
    EXPECT_FALSE(usableReplacementSize(96, 96, 4096));
    EXPECT_FALSE(usableReplacementSize(0, 0, 4096));
}
