// texmap, texmap-export and tex-sets on the sample database: results, and bad input refused with a
// message and an exit code, no file changed.
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace ns::test {
namespace {

// Each test builds its own sample under dir/db and runs commands with dir/work as the working
// folder. dir is declared first so db can be formed from it.
struct Sample {
    TempDir dir;
    std::string db = (dir / "db").string();
    Sample() {
        std::filesystem::create_directory(dir / "work");
        // The work folder is made before make-sample, so runs in it have a folder to work in.
        EXPECT_EQ(runCli({"make-sample", db}), 0);
    }
    // out and err may stay null when the caller does not read them.
    int run(const std::vector<std::string>& args, std::string* out = nullptr, std::string* err = nullptr) {
        return runCliIn(dir / "work", args, out, err);
    }
};

// The sample's LOD 4 holds the panels; kAllPanels selects its nodes 1 to 12.
constexpr const char* kPanels = "4";
const std::string kAllPanels = "1,2,3,4,5,6,7,8,9,10,11,12";

TEST(TexMapCli, ProjectsJoinsAndWritesOnlyTheOutput) {
    Sample s;
    const std::string before = folderFingerprint(s.dir / "db");
    std::string out, err;
    const std::string lod = (s.dir / "work" / "panels.lod").string();
    // Steps run in order within one --ops string, separated by semicolons, and apply writes the
    // mapped result to --out.
    ASSERT_EQ(s.run({"texmap", s.db, kPanels, "--nodes", kAllPanels, "--ops",
                     "texture 0; top; cw x10; ccw x10; apply", "--out", lod},
                    &out, &err),
              0)
        << err;
    // Texture position 0 of the LOD holds texture 36.
    EXPECT_NE(out.find("texture position 0 (texture 36)"), std::string::npos) << out;
    EXPECT_NE(out.find("-Side B:"), std::string::npos) << out;
    EXPECT_NE(out.find("written to " + lod), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(lod));
    // Only --out is written: the database folder is unchanged.
    EXPECT_EQ(folderFingerprint(s.dir / "db"), before);

    // The panels' shared corners differ by 0.0003 and 0.0006: a join of 0.001 moves them.
    ASSERT_EQ(
        s.run({"texmap", s.db, kPanels, "--nodes", kAllPanels, "--ops", "join 0.001", "--json"}, &out, &err),
        0)
        << err;
    EXPECT_NE(out.find("\"changed\": true"), std::string::npos) << out;
    EXPECT_EQ(out.find("\"joined\": 0,"), std::string::npos) << out;
    EXPECT_NE(err.find("txVerts joined"), std::string::npos) << err;
    // A tolerance of 0.0001 joins nothing; 0.6 is clamped.
    ASSERT_EQ(s.run({"texmap", s.db, kPanels, "--nodes", kAllPanels, "--ops", "join 0.0001", "--json"}, &out),
              0);
    EXPECT_NE(out.find("\"joined\": 0,"), std::string::npos) << out;
    ASSERT_EQ(s.run({"texmap", s.db, kPanels, "--nodes", kAllPanels, "--ops", "join 0.6", "--json"}, &out),
              0);
    EXPECT_NE(out.find("\"changed\": false"), std::string::npos) << out;
    // The written file is a LOD the command reads again.
    ASSERT_EQ(s.run({"texmap", lod, "--nodes", "1", "--ops", "inc; dec; horizontal; vertical; <<; ^; +v; >"},
                    &out, &err),
              0)
        << err;
}

TEST(TexMapCli, BadInputSaysWhyAndChangesNothing) {
    Sample s;
    const std::string before = folderFingerprint(s.dir / "db");
    const std::string lod = (s.dir / "work" / "x.lod").string();
    struct Case {
        std::vector<std::string> args;
        int exit;
        const char* says;
    };
    // Exit 2 marks arguments that cannot be read; exit 1 marks well-formed input that the data
    // refuses.
    const std::vector<Case> cases = {
        {{"texmap", s.db, kPanels, "--nodes", "1,x", "--ops", "top", "--out", lod}, 2, "comma list"},
        {{"texmap", s.db, kPanels, "--nodes", "1", "--ops", "sideways", "--out", lod}, 2, "unknown step"},
        {{"texmap", s.db, kPanels, "--nodes", "1", "--ops", "cw x3", "--out", lod}, 2, "x10, x0.1"},
        {{"texmap", s.db, kPanels, "--ops", "top"}, 2, "--nodes"},
        {{"texmap", s.db, kPanels, "--nodes", "999", "--ops", "top", "--out", lod}, 1, "is not in the LOD"},
        {{"texmap", s.db, kPanels, "--nodes", "0", "--ops", "top", "--out", lod},
         1,
         "No textured nodes found among those selected."},
        {{"texmap", s.db, kPanels, "--nodes", "1", "--ops", "texture 40; top", "--out", lod},
         1,
         "holds no texture of the directory"},
        {{"texmap", s.db, "77", "--nodes", "1", "--ops", "top", "--out", lod}, 1, ""},
        {{"texmap", s.db, kPanels, "--nodes", "1", "--ops", "top", "--out",
          (s.dir / "db" / "KoreaObj.lod").string()},
         1,
         "file of the object database"},
        {{"texmap-export", s.db, kPanels, "12", (s.dir / "work" / "m.bmp").string()},
         1,
         "not in the Root's texture"},
        {{"texmap-export", s.db, kPanels, "-1", (s.dir / "work" / "m.bmp").string()}, 2, "whole number"},
        {{"texmap-export", s.db, kPanels, "0", (s.dir / "work" / "m.bmp").string(), "--size", "300"},
         2,
         "512 or 1024"},
        {{"texmap-export", s.db, kPanels, "0", (s.dir / "work" / "no" / "m.bmp").string()},
         1,
         "An error was encountered trying to save bitmap."},
        {{"tex-sets", s.db, "--parent", "0"}, 1, "has no LOD1"},
        {{"tex-sets", s.db, "--lod", "99"}, 1, "not in the LOD directory"},
        {{"tex-sets", s.db}, 2, "--parent or --lod"},
        {{"tex-sets", s.db, "--parent", "x"}, 2, "whole numbers"},
    };
    // The trace shows the command and its last argument, so a failing case can be told apart.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args.back());
        std::string out, err;
        EXPECT_EQ(s.run(c.args, &out, &err), c.exit) << err;
        // The LOD 77 case has an empty says, which find always matches, so this check alone makes
        // it print a message.
        EXPECT_FALSE(err.empty());
        EXPECT_NE(err.find(c.says), std::string::npos) << err;
    }
    // No case may leave its output behind, including the bitmap aimed at the missing work/no
    // folder.
    EXPECT_FALSE(std::filesystem::exists(lod));
    EXPECT_FALSE(std::filesystem::exists(s.dir / "work" / "m.bmp"));
    EXPECT_EQ(folderFingerprint(s.dir / "db"), before);
}

TEST(TexMapCli, ExportWritesAnNByNBitmap) {
    Sample s;
    for (const char* size : {"512", "1024"}) {
        // The name has no extension; the command adds ".bmp".
        const auto file = s.dir / "work" / (std::string("map") + size);
        std::string err;
        ASSERT_EQ(s.run({"texmap-export", s.db, kPanels, "1", file.string(), "--size", size}, nullptr, &err),
                  0)
            << err;
        const std::uintmax_t n = std::stoul(size);
        auto written = file;
        written += ".bmp";
        // An 8-bit bitmap: a 14-byte file header, a 40-byte info header, a 256 × 4 = 1024-byte
        // palette, and one byte per pixel. For 512 that is 14 + 40 + 1024 + 262144 = 263222 bytes.
        EXPECT_EQ(std::filesystem::file_size(written), 14u + 40u + 1024u + n * n);
        EXPECT_NE(err.find("Texture map (wireframe) saved to file"), std::string::npos);
    }
}

TEST(TexSetsCli, ListsTheSetsOfAParentAndOfALod) {
    Sample s;
    std::string out, err;
    // Parent 8 uses LOD 4, whose 12 textures split into 2 sets of 6.
    ASSERT_EQ(s.run({"tex-sets", s.db, "--parent", "8"}, &out, &err), 0) << err;
    EXPECT_NE(out.find("Model: Parent 8  LOD #: 4  Textures: 12  Sets: 2  Tex/Set: 6"), std::string::npos)
        << out;
    EXPECT_NE(out.find("Set 2 of 2:\n  42  size "), std::string::npos) << out;
    // With --sets 0, LOD 4 is listed as one set of all 12 textures, and no texture may report size
    // 0.
    ASSERT_EQ(s.run({"tex-sets", s.db, "--lod", "4", "--sets", "0", "--json"}, &out, &err), 0) << err;
    EXPECT_NE(out.find("\"sets\": 1, \"perSet\": 12"), std::string::npos) << out;
    EXPECT_NE(out.find("{\"texture\": 47, \"size\": "), std::string::npos) << out;
    EXPECT_EQ(out.find("\"size\": 0"), std::string::npos) << out;
}

} // namespace
} // namespace ns::test
