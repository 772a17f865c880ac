#include "support/TempDir.h"

#include <QColor>
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

using namespace ns;
using ns::test::runCli;
using ns::test::TempDir;

namespace {

struct Rendered {
    int code = -1;
    std::string out, err;
    QImage image;
};

// The sample database once per test, and a render of it into view.png.
class RenderCli : public testing::Test {
  protected:
    void SetUp() override {
        std::string out, err;
        ASSERT_EQ(runCli({"make-sample", sample().string()}, &out, &err), 0) << err;
    }
    std::filesystem::path sample() const { return dir.path() / "objects"; }
    std::filesystem::path png() const { return dir.path() / "view.png"; }

    Rendered render(std::vector<std::string> args) {
        std::filesystem::remove(png());
        Rendered r;
        std::vector<std::string> all = {"render"};
        all.insert(all.end(), args.begin(), args.end());
        all.insert(all.end(), {"--out", png().string()});
        for (const char* option : {"--size", "--background"})
            if (std::find(args.begin(), args.end(), option) == args.end())
                all.insert(all.end(), {option, option == std::string("--size") ? "200" : "F0E0D0"});
        r.code = runCli(all, &r.out, &r.err);
        if (r.code == 0) r.image.load(QString::fromStdString(png().string()));
        return r;
    }

    TempDir dir;
};

QColor at(const QImage& image, int x, int y) {
    return QColor(image.pixel(x, y));
}

const QColor kBackground(0xF0, 0xE0, 0xD0);

// Names and sizes of the files of a folder.
std::vector<std::pair<std::string, std::uintmax_t>> listing(const std::filesystem::path& folder) {
    std::vector<std::pair<std::string, std::uintmax_t>> files;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        files.emplace_back(e.path().filename().string(), e.file_size());
    std::sort(files.begin(), files.end());
    return files;
}

TEST_F(RenderCli, EdgesLandWhereTheProjectionPutsThem) {
    auto before = listing(sample());
    // LOD 2: a base box of ±3 × ±1 × ±3 ft, parent radius 5, so 20 pixels per foot on 200 pixels.
    Rendered top = render({sample().string(), "2"});
    ASSERT_EQ(top.code, 0) << top.err;
    ASSERT_FALSE(top.image.isNull());
    EXPECT_EQ(top.image.size(), QSize(200, 200));
    EXPECT_EQ(at(top.image, 2, 2), kBackground);
    EXPECT_EQ(at(top.image, 100, 80), QColor(Qt::black));  // y = −1: 100 − 20
    EXPECT_EQ(at(top.image, 100, 120), QColor(Qt::black)); // y = +1
    EXPECT_EQ(at(top.image, 40, 100), QColor(Qt::black));  // x = −3: 100 − 60
    EXPECT_EQ(at(top.image, 100, 60), kBackground);

    // From the right, z points down the screen: the base spans ±3 ft both ways.
    Rendered right = render({sample().string(), "2", "--view", "right"});
    ASSERT_EQ(right.code, 0) << right.err;
    EXPECT_EQ(at(right.image, 100, 40), QColor(Qt::black));  // z = −3
    EXPECT_EQ(at(right.image, 160, 100), QColor(Qt::black)); // x = +3
    EXPECT_EQ(at(right.image, 70, 60), kBackground);
    EXPECT_EQ(at(right.image, 100, 60), kBackground);

    // Zoom and pan move the same edge: level 39 scales by 1.1, a pan of 1 ft shifts by 22 px.
    Rendered zoomed = render({sample().string(), "2", "--zoom", "39", "--pan", "0,1"});
    ASSERT_EQ(zoomed.code, 0) << zoomed.err;
    EXPECT_EQ(at(zoomed.image, 100, 100), QColor(Qt::black)); // y = −1 + 1 pan → the centre row
    EXPECT_EQ(at(zoomed.image, 100, 78), kBackground);
    EXPECT_EQ(listing(sample()), before); // the database is only read
}

TEST_F(RenderCli, SelectionIsOutlinedInRedAndFillsTakeTheHeaderColour) {
    // LOD 0, the box: no parent lookup for LOD 0, extent 20, so ±2 ft is ±10 pixels. Node 6 is the
    // +x face, drawn last: in the top view the line x = +2.
    Rendered selected = render({sample().string(), "0", "--select", "6"});
    ASSERT_EQ(selected.code, 0) << selected.err;
    EXPECT_EQ(at(selected.image, 110, 100), QColor(Qt::red));
    EXPECT_EQ(at(selected.image, 90, 100), QColor(Qt::black));
    EXPECT_EQ(at(selected.image, 100, 100), kBackground);

    Rendered filled = render({sample().string(), "0", "--fill"});
    ASSERT_EQ(filled.code, 0) << filled.err;
    // Colour 163 of the sample's colour cube: (4/5, 3/5, 1/5) × 255, truncated.
    EXPECT_EQ(at(filled.image, 100, 100), QColor(204, 153, 51));
    EXPECT_EQ(at(filled.image, 100, 90), QColor(Qt::black));
    EXPECT_EQ(at(filled.image, 100, 80), kBackground);

    // A LOD file alone has no colour table: the fill stays grey. Its extent comes from the vectors
    // (2.2 ft), so the box nearly fills the picture.
    std::string out, err;
    auto file = dir.path() / "box.lod";
    ASSERT_EQ(runCli({"lod-extract", sample().string(), "0", file.string()}, &out, &err), 0) << err;
    Rendered alone = render({file.string(), "--fill"});
    ASSERT_EQ(alone.code, 0) << alone.err;
    EXPECT_EQ(at(alone.image, 100, 100), QColor(100, 100, 100));
    EXPECT_EQ(at(alone.image, 100, 10), QColor(Qt::black)); // −2 × 45.45 px, truncated: −90
    EXPECT_EQ(at(alone.image, 100, 5), kBackground);
}

TEST_F(RenderCli, MarkersAndEyeView) {
    Rendered plain = render({sample().string(), "0"});
    Rendered markers = render({sample().string(), "0", "--markers"});
    ASSERT_EQ(markers.code, 0) << markers.err;
    EXPECT_EQ(at(plain.image, 106, 100), kBackground);
    EXPECT_EQ(at(markers.image, 106, 100), QColor(Qt::red));    // origin circle of radius 6
    EXPECT_EQ(at(markers.image, 200 / 6, 5), QColor(Qt::blue)); // border tick
    EXPECT_EQ(at(markers.image, 200 / 6, 30), kBackground);     // ticks are 25 pixels long

    // The wheel turned 60° about y: in the eye view the faces pointing away are left out.
    Rendered eye = render({sample().string(), "1", "--spin", "0,60,0", "--eye-view"});
    Rendered all = render({sample().string(), "1", "--spin", "0,60,0"});
    ASSERT_EQ(eye.code, 0) << eye.err;
    ASSERT_EQ(all.code, 0) << all.err;
    EXPECT_NE(eye.image, all.image);
    int eyeDark = 0, allDark = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x) {
            eyeDark += at(eye.image, x, y) == QColor(Qt::black);
            allDark += at(all.image, x, y) == QColor(Qt::black);
        }
    EXPECT_GT(eyeDark, 0);
    EXPECT_LT(eyeDark, allDark);
}

TEST_F(RenderCli, BadInputIsRefusedWithoutAPicture) {
    struct Case {
        std::vector<std::string> args;
        int code;
        const char* message;
    };
    auto damaged = dir.path() / "damaged.lod";
    {
        std::FILE* f = std::fopen(damaged.string().c_str(), "wb");
        ASSERT_TRUE(f);
        const unsigned char junk[] = {5, 0, 0, 0, 2, 0, 0, 0, 9, 9, 9};
        std::fwrite(junk, 1, sizeof junk, f);
        std::fclose(f);
    }
    const Case cases[] = {
        {{sample().string(), "99"}, 1, "99"},
        {{sample().string(), "0", "--select", "7"}, 1, "Node 7 does not exist"},
        {{damaged.string()}, 1, "Model failed to load."},
        {{(dir.path() / "none.lod").string()}, 1, "Model failed to load."},
        {{sample().string()}, 2, "a folder needs the number"},
        {{damaged.string(), "3"}, 2, "takes no LOD number"},
        {{sample().string(), "0", "--view", "up"}, 2, "--view takes"},
        {{sample().string(), "0", "--view", "top", "--spin", "1,2,3"}, 2, "exclude each other"},
        {{sample().string(), "0", "--spin", "1,2"}, 2, "--spin takes"},
        {{sample().string(), "0", "--zoom", "82"}, 2, "--zoom takes"},
        {{sample().string(), "0", "--pan", "1,x"}, 2, "--pan takes"},
        {{sample().string(), "0", "--size", "5"}, 2, "--size takes"},
        {{sample().string(), "0", "--select", "-1"}, 2, "--select takes"},
        {{sample().string(), "0", "--background", "12345G"}, 2, "--background takes"},
    };
    for (const Case& c : cases) {
        Rendered r = render(c.args);
        EXPECT_EQ(r.code, c.code) << c.args[0] << " " << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_FALSE(std::filesystem::exists(png())) << r.err;
    }
    // An output folder that does not exist.
    std::string out, err;
    EXPECT_EQ(runCli({"render", sample().string(), "0", "--out", (dir.path() / "no" / "v.png").string()},
                     &out, &err),
              1);
    EXPECT_NE(err.find("Could not write"), std::string::npos) << err;
    EXPECT_EQ(runCli({"render", sample().string(), "0"}, &out, &err), 2);
}

} // namespace
