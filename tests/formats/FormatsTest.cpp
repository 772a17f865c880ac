// The formats library on its own, as the viewer links it: header, node reader, texture codec and settings
// work without any other part of the core.
#include "database/HdrFile.h"
#include "database/TextureCodec.h"
#include "lodmodel/NodeReader.h"
#include "platform/BinaryIo.h"
#include "platform/SettingsStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

namespace ns {
namespace {

// Records each message text and declines every request: No, no file, cancelled numbers, no values,
// no progress and Abort.
class QuietUi : public Ui {
  public:
    std::vector<std::string> messages;
    void message(const std::string& text, const std::string&, Icon) override { messages.push_back(text); }
    Answer ask(const std::string&, const std::string&, Icon, Buttons) override { return Answer::No; }
    FileChoice chooseFile(const FileRequest&) override { return {}; }
    int getNumber(const NumberRequest&) override { return kNumberCancelled; }
    int getLodNumber(int, int) override { return kLodNumberCancelled; }
    std::optional<double> getFilterAngle(double) override { return std::nullopt; }
    std::optional<ChosenColor> chooseColor(const ChosenColor&) override { return std::nullopt; }
    std::unique_ptr<Progress> progress(const std::string&) override { return nullptr; }
    void beep(Beep) override {}
    CheckAnswer askRemoveSubtree(CheckQuestion&) override { return CheckAnswer::Abort; }
};

TEST(Formats, HeaderRoundTripsThroughItsFile) {
    auto hdr = std::make_unique<HdrFile>();
    hdr->colorCount = hdr->colorCount2 = 2;
    hdr->paletteCount = 1;
    hdr->palettes[0].red[7] = 99;
    hdr->textureCount = 1;
    hdr->lodCount = 2;
    hdr->lods[1] = LodRecord{0, 0, 0, 40, 12};
    hdr->parentCount = 1;
    hdr->parents[0].nLOD = 1;
    hdr->parentData[0].lods[0].reference = LodRef::fromLodNumber(1);
    // A random suffix keeps concurrent runs from writing the same temporary file.
    const auto file =
        std::filesystem::temp_directory_path() / ("formats-" + std::to_string(std::random_device{}()));
    ASSERT_TRUE(hdr->writeFile(file));
    auto back = std::make_unique<HdrFile>();
    bool opened = false;
    EXPECT_EQ(back->loadFile(file, &opened), HdrOk);
    std::filesystem::remove(file);
    EXPECT_TRUE(opened);
    EXPECT_EQ(back->palettes[0].red[7], 99);
    // With lodCount 2, indices 0 and 1 are held, which is why holdsLod(2) is false below.
    EXPECT_EQ(back->heldLods().size(), 2u);
    EXPECT_EQ(back->heldLods()[1].byteSize, 12u);
    ASSERT_EQ(back->lodRefsOf(0).size(), 1u);
    EXPECT_EQ(back->lodRefsOf(0)[0].lodNumber(), 1);
    EXPECT_TRUE(back->holdsLod(1));
    EXPECT_FALSE(back->holdsLod(2));
}

TEST(Formats, TextureCodecPacksAndDecodes) {
    std::vector<uint8_t> pixels(32 * 32);
    // Runs of seven equal bytes, cycling through 13 values, give the packer something to shorten.
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = uint8_t((i / 7) % 13);
    std::vector<uint8_t> packed = packTexture(pixels);
    EXPECT_LT(packed.size(), pixels.size());
    std::vector<uint8_t> out;
    TextureDecode d = decodeTexture(packed.data(), packed.size(), 32, out);
    EXPECT_EQ(d.overrun, TextureDecode::Overrun::None);
    EXPECT_EQ(out, pixels);
}

TEST(Formats, NodeReaderReadsARootAndRefusesDamage) {
    ByteWriter w; // a Root with one vector, read in block mode
    w.u32(Vft::Root);
    w.i32(-1);
    // Ten 32-bit integers follow the kind and −1, then one vector of three floats.
    for (int32_t v : {0, 1, 0, -1, 0, 0, -1, 0, 0, -1})
        w.i32(v);
    w.f32(1.5f), w.f32(2.5f), w.f32(-3.0f);
    QuietUi ui;
    NodeRecord node;
    NodeReadOptions block;
    block.mode = ReadMode::Block;
    ByteReader in(w.buffer());
    ASSERT_TRUE(readNode(in, block, ui, node));
    EXPECT_EQ(node.kind(), NodeKind::Root);
    ASSERT_EQ(node.vectors.size(), 1u);
    EXPECT_EQ(node.vectors[0], (Vec3{1.5f, 2.5f, -3.0f}));

    // Dropping the last four bytes removes the vector's z, so the reader runs out of data and
    // reports it through the Ui exactly once.
    std::vector<uint8_t> cut(w.buffer().begin(), w.buffer().end() - 4);
    ByteReader shortIn(cut);
    EXPECT_FALSE(readNode(shortIn, block, ui, node));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0], kMsgDataPastEnd);
}

TEST(Formats, SettingsAreNamedStrings) {
    MemorySettingsStore store;
    store.write("Paths", "FalconObjects", "/games/falcon/");
    EXPECT_EQ(store.read("Paths", "FalconObjects"), "/games/falcon/");
    // A key that was never written reads as absent, not as an empty value.
    EXPECT_FALSE(store.read("Paths", "Objects"));
}

} // namespace
} // namespace ns
