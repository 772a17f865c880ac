/*
 * Runs the command-line entry point with argument lists and checks its exit codes, the text it
 * writes to out and err, and the files it produces. As checked here, 0 means success, 1 a refused
 * or failed operation, and 2 arguments that could not be used. The database commands run in
 * sequence on one fixture, so each depends on what the commands before it left.
 */
#include "TextureFixture.h"

#include <gtest/gtest.h>

namespace ns::test {
namespace {

TEST(TextureCliTest, PackAndUnpackRoundTrip) {
    TempDir dir;
    Bytes raw = bmpPattern(32, 32);
    writeBytes(dir / "raw", raw);
    std::string out;
    EXPECT_EQ(runCli({"tex-pack", (dir / "raw").string(), (dir / "packed").string()}, &out), 0);
    EXPECT_EQ(readBytes(dir / "packed"), packTexture(raw));
    // Unpacking with side 32 must restore all 1024 bytes and print result 32.
    EXPECT_EQ(runCli({"tex-unpack", (dir / "packed").string(), "32", (dir / "back").string()}, &out), 0);
    EXPECT_NE(out.find("result: 32"), std::string::npos);
    EXPECT_EQ(readBytes(dir / "back"), raw);

    std::string err;
    // Side 4 allows only 16 bytes, so the decode overruns, prints result 0 and exits with 1.
    EXPECT_EQ(runCli({"tex-unpack", (dir / "packed").string(), "4", (dir / "small").string()}, &out, &err),
              1);
    EXPECT_NE(out.find("result: 0"), std::string::npos);
    EXPECT_NE(err.find("Texture Buffer Overrun: Texture bad: bout(16) >= 4 x 4 = 16"), std::string::npos);
    // A side that is not a number gives exit code 2.
    EXPECT_EQ(runCli({"tex-unpack", (dir / "packed").string(), "side", (dir / "x").string()}), 2);
}

TEST(TextureCliTest, DatabaseCommands) {
    TextureDb db(16, {16, 32}, {{0}});
    const std::string dir = db.objects.string();
    std::string out, err;
    BmpLayout layout;
    layout.colors = rgbTable(2);
    EXPECT_EQ(runCli({"tex-append", dir, db.bitmap("4.bmp", layout)}, &out, &err), 0) << err;
    EXPECT_NE(err.find("The texture ID# 4 has been added to KoreaObj.tex."), std::string::npos);
    EXPECT_EQ(runCli({"tex-export", dir, "4", (db.start / "e.bmp").string()}, &out, &err), 0) << err;
    // 14 and 40 are the standard BMP file and info header sizes, 1024 is 256 palette entries of 4
    // bytes, and 256 is the 16 × 16 pixel rows.
    EXPECT_EQ(readBytes(db.start / "e.bmp").size(), 14u + 40 + 1024 + 256);
    EXPECT_EQ(runCli({"tex-delete", dir, "1"}, &out, &err), 0) << err;
    EXPECT_EQ(runCli({"tex-compact", dir, "--check"}, &out, &err), 0) << err;
    EXPECT_NE(err.find("KoreaObj.tex Compacting: "), std::string::npos);
    // Without --yes, compaction asks first and, with no answer, exits with 1.
    EXPECT_EQ(runCli({"tex-compact", dir}, &out, &err), 1) << err; // asks first
    EXPECT_NE(err.find("Continue?\n(not answered"), std::string::npos) << err;
    EXPECT_EQ(runCli({"tex-compact", dir, "--yes"}, &out, &err), 0) << err;
    EXPECT_NE(err.find("KoreaObj.tex compaction completed."), std::string::npos);
    EXPECT_EQ(runCli({"tex-check", dir}, &out, &err), 0) << err;
    EXPECT_NE(out.find("0 bad textures"), std::string::npos);
    EXPECT_EQ(runCli({"tex-users", dir, "0"}, &out, &err), 0) << err;
    EXPECT_NE(err.find("Texture #0 used by LOD #0."), std::string::npos);
    EXPECT_EQ(runCli({"tex-unused", dir}, &out, &err), 0) << err;
    EXPECT_NE(out.find("4 unused textures"), std::string::npos);
    EXPECT_EQ(runCli({"palette-check", dir}, &out, &err), 0) << err;
    EXPECT_NE(err.find("Palette Check: 14 palettes used.  #2 unused palettes"), std::string::npos);
    EXPECT_EQ(runCli({"palette-compact", dir}, &out, &err), 0) << err;
    TempDir pals;
    EXPECT_EQ(runCli({"palette-export", dir, pals.path().string(), "--act"}, &out, &err), 0) << err;
    // Of 16 palettes, two are unused, so 14 remain after compaction, numbered 0 to 13. Each .act
    // file is 256 × 3 bytes.
    EXPECT_EQ(readBytes(pals / "PS-F4-Pal-13.act").size(), 768u);
    EXPECT_FALSE(std::filesystem::exists(pals / "PS-F4-Pal-14.act"));
    // Without --act, the export arguments are refused with 2.
    EXPECT_EQ(runCli({"palette-export", dir, pals.path().string()}), 2);

    HdrFile saved;
    ASSERT_EQ(saved.loadFile(db.hdrFile()), HdrOk);
    // Textures 0 and 1 plus the appended 4 give a count of 5. Texture 1 stays zeroed after
    // deletion and compaction.
    EXPECT_EQ(saved.textureCount, 5u);
    EXPECT_EQ(saved.paletteCount, 14u);
    EXPECT_EQ(saved.textures[1].compressedSize, 0u);
}

TEST(TextureCliTest, FailuresExitWithOne) {
    TextureDb db(14, {16}, {{0}});
    const std::string dir = db.objects.string();
    const auto before = folderFingerprint(db.objects);
    BmpLayout bad;
    bad.bits = 24;
    EXPECT_EQ(runCli({"tex-append", dir, db.bitmap("3.bmp", bad)}), 1);
    EXPECT_EQ(runCli({"tex-delete", dir, "9"}), 1);
    EXPECT_EQ(runCli({"tex-check", (db.root / "nowhere").string()}), 1);
    // None of the three failures may change the database folder.
    EXPECT_EQ(folderFingerprint(db.objects), before);
}

} // namespace
} // namespace ns::test
