#include "database/TextureCodec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace ns {
namespace {

using Bytes = std::vector<uint8_t>;

struct PackCase {
    const char* name;
    Bytes input;
    Bytes packed;
};

Bytes repeated(Bytes unit, int times) {
    Bytes out;
    for (int i = 0; i < times; ++i)
        out.insert(out.end(), unit.begin(), unit.end());
    return out;
}

TEST(TextureCodecTest, PacksTheWorkedExamplesByteForByte) {
    const PackCase cases[] = {
        {"three literals", {0x61, 0x62, 0x63}, {0x07, 0x61, 0x62, 0x63}},
        {"sixteen zeros", Bytes(16, 0), {0x01, 0x00, 0xD0, 0x01}},
        {"ab six times", repeated({0x61, 0x62}, 6), {0x03, 0x61, 0x62, 0x80, 0x01}},
        {"eighteen zeros", Bytes(18, 0), {0x01, 0x00, 0xF0, 0x01}},
        {"forty zeros", Bytes(40, 0), {0x01, 0x00, 0xF0, 0x01, 0xF0, 0x12, 0x30, 0x23}},
        {"one byte", {0x7F}, {0x01, 0x7F}},
        {"nothing", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(packTexture(c.input), c.packed);
    }
}

// Textures of several kinds: runs, noise, gradients and repeating tiles, at sizes whose streams wrap
// the window many times and so exercise every path of the match tree.
Bytes makeTexture(int side, int kind, uint32_t seed) {
    std::mt19937 rng(seed);
    Bytes t(std::size_t(side) * side);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            uint8_t v = 0;
            switch (kind) {
            case 0:
                v = 0;
                break;
            case 1:
                v = uint8_t(rng());
                break;
            case 2:
                v = uint8_t((x + y) / 3);
                break;
            case 3:
                v = uint8_t(((x / 8) ^ (y / 8)) & 1 ? 200 : 17);
                break;
            case 4:
                v = uint8_t(rng() % 4);
                break;
            default:
                v = uint8_t((x * 7 + y * 13) % 251);
                break;
            }
            t[std::size_t(y) * side + x] = v;
        }
    return t;
}

TEST(TextureCodecTest, PackThenDecodeReturnsEveryTextureExactly) {
    for (int side : {1, 2, 3, 16, 33, 64, 128, 256}) {
        for (int kind = 0; kind < 6; ++kind) {
            SCOPED_TRACE("side " + std::to_string(side) + " kind " + std::to_string(kind));
            Bytes pixels = makeTexture(side, kind, uint32_t(side * 31 + kind));
            Bytes packed = packTexture(pixels);
            EXPECT_LE(packed.size(), pixels.size() + (pixels.size() + 7) / 8);
            Bytes out;
            TextureDecode d = decodeTexture(packed.data(), packed.size(), side, out);
            EXPECT_EQ(d.result, side);
            EXPECT_EQ(d.overrun, TextureDecode::Overrun::None);
            EXPECT_EQ(out, pixels);
        }
    }
}

TEST(TextureCodecTest, PackThenDecodeOfRandomLengthsAndAlphabets) {
    std::mt19937 rng(7);
    for (int round = 0; round < 60; ++round) {
        std::size_t n = rng() % 20000 + 1;
        unsigned alphabet = 1u + rng() % 6;
        Bytes data(n);
        for (auto& b : data)
            b = uint8_t(rng() % alphabet);
        Bytes packed = packTexture(data);
        // The decoder's limit is a square; use one large enough for n.
        int side = int(std::ceil(std::sqrt(double(n))));
        Bytes out;
        TextureDecode d = decodeTexture(packed.data(), packed.size(), side, out);
        ASSERT_EQ(out, data) << "round " << round;
        EXPECT_EQ(d.result, int(std::floor(std::sqrt(double(n)))));
    }
}

TEST(TextureCodecTest, DecoderResultsAndEdges) {
    Bytes out;
    // Nothing to decode.
    EXPECT_EQ(decodeTexture(nullptr, 0, 16, out).result, 0);
    const Bytes lit = {0x07, 0x61, 0x62, 0x63};
    EXPECT_EQ(decodeTexture(lit.data(), lit.size(), 0, out).result, 0);
    // Three bytes decoded: floor(sqrt(3)) = 1.
    EXPECT_EQ(decodeTexture(lit.data(), lit.size(), 4, out).result, 1);
    EXPECT_EQ(out, (Bytes{0x61, 0x62, 0x63}));

    // An end token after two literals gives 1 and keeps what came before it.
    const Bytes ended = {0x03, 0x10, 0x11, 0x50, 0x00, 0x01};
    TextureDecode d = decodeTexture(ended.data(), ended.size(), 4, out);
    EXPECT_EQ(d.result, 1);
    EXPECT_TRUE(d.endToken);
    EXPECT_EQ(out, (Bytes{0x10, 0x11}));

    // A copy token cut off after its first byte ends the stream without reading past it.
    const Bytes cut = {0x01, 0x05, 0x30};
    d = decodeTexture(cut.data(), cut.size(), 4, out);
    EXPECT_EQ(d.result, 1);
    EXPECT_FALSE(d.endToken);
    EXPECT_EQ(out, (Bytes{0x05}));

    // A last group with fewer than eight tokens decodes exactly.
    Bytes nine = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    Bytes packed = packTexture(nine);
    EXPECT_EQ(packed, (Bytes{0xFF, 1, 2, 3, 4, 5, 6, 7, 8, 0x01, 9}));
    d = decodeTexture(packed.data(), packed.size(), 3, out);
    EXPECT_EQ(d.result, 3);
    EXPECT_EQ(out, nine);
}

TEST(TextureCodecTest, OverrunsAreRefusedWithTheirMessages) {
    struct Case {
        const char* name;
        Bytes stream;
        int side;
        const char* text;
    };
    const Case cases[] = {
        // Five literals into a 2 x 2 texture: the fifth is bit 4 of the flag byte.
        {"raw byte", {0x1F, 1, 2, 3, 4, 5}, 2, "Texture bad: bout(4) >= 2 x 2 = 4  Raw Byte = 4"},
        // A literal then a copy of 15 bytes into 2 x 2.
        {"run length", {0x01, 0x00, 0xD0, 0x01}, 2, "Texture bad: bout(4) >= 2 x 2 = 4  run-length = 15"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes out;
        TextureDecode d = decodeTexture(c.stream.data(), c.stream.size(), c.side, out);
        EXPECT_EQ(d.result, 0);
        EXPECT_NE(d.overrun, TextureDecode::Overrun::None);
        EXPECT_EQ(textureOverrunText(d, c.side), c.text);
    }
    // A copy that ends exactly at the limit is not an overrun.
    const Bytes exact = {0x01, 0x00, 0xD0, 0x01};
    Bytes out;
    EXPECT_EQ(decodeTexture(exact.data(), exact.size(), 4, out).result, 4);
    EXPECT_EQ(out, Bytes(16, 0));
}

} // namespace
} // namespace ns
