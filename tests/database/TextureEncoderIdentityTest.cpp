// The encoder's indexed match search against the plain tree walk: the packed bytes must be identical
// on every kind of picture and size, including inputs whose node-0 writes cut the tree out of order.
#include "database/SampleTextures.h"
#include "database/TextureCodec.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>
#include <string>

namespace ns {
namespace {

using Bytes = std::vector<uint8_t>;

enum class Pattern { Gradient, Runs, Noise, Xor, Radial };

Bytes drawPattern(Pattern kind, int side, uint32_t seed) {
    std::mt19937 rng(seed);
    Bytes t(std::size_t(side) * side);
    uint8_t run = 0;
    int left = 0;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            uint8_t v = 0;
            switch (kind) {
            case Pattern::Gradient:
                v = uint8_t((x + 2 * y) / 3);
                break;
            case Pattern::Runs:
                if (left == 0) {
                    run = uint8_t(rng() % 7);
                    left = 1 + int(rng() % 30);
                }
                --left;
                v = run;
                break;
            case Pattern::Noise:
                v = uint8_t(rng());
                break;
            case Pattern::Xor:
                v = uint8_t(x ^ y);
                break;
            case Pattern::Radial: {
                double dx = x - side / 2.0, dy = y - side / 3.0;
                v = uint8_t(int(std::sqrt(dx * dx + dy * dy) * 1.5));
                break;
            }
            }
            t[std::size_t(y) * side + x] = v;
        }
    return t;
}

const char* patternName(Pattern p) {
    constexpr std::array names = {"gradient", "runs", "noise", "xor", "radial"};
    return names[std::size_t(p)];
}

void expectSameAsPlainWalk(const Bytes& input, const std::string& what) {
    SCOPED_TRACE(what);
    TexturePackStats stats;
    Bytes packed = packTextureWith(TextureSearch::Indexed, input.data(), input.size(), &stats);
    ASSERT_EQ(packed, packTextureReference(input.data(), input.size()));
    // The adaptive search switches between both searches on the way, and still gives the same bytes.
    ASSERT_EQ(packTexture(input), packed);
    // More than the first few strings must have been answered by the index, or nothing was compared.
    if (input.size() > 64) {
        EXPECT_GT(stats.indexedInserts, 0u);
    }
    Bytes out;
    int side = int(std::ceil(std::sqrt(double(input.size()))));
    decodeTexture(packed.data(), packed.size(), side, out);
    EXPECT_EQ(out, input);
}

TEST(TextureEncoderIdentityTest, PatternsOfManySidesPackAsThePlainWalk) {
    // Every side up to 64, then sides around the window size and the powers of two up to 1024; the
    // largest sides only for the patterns whose plain walk is quick, to keep the test short.
    std::vector<int> sides;
    for (int s = 1; s <= 64; ++s)
        sides.push_back(s);
    for (int s : {65, 90, 127, 128, 129, 181, 255, 256, 257})
        sides.push_back(s);
    const Pattern all[] = {Pattern::Gradient, Pattern::Runs, Pattern::Noise, Pattern::Xor, Pattern::Radial};
    for (Pattern p : all)
        for (int side : sides)
            expectSameAsPlainWalk(drawPattern(p, side, uint32_t(side)),
                                  std::string(patternName(p)) + " side " + std::to_string(side));
    for (Pattern p : {Pattern::Runs, Pattern::Radial})
        expectSameAsPlainWalk(drawPattern(p, 512, 512u), std::string(patternName(p)) + " side 512");
    expectSameAsPlainWalk(drawPattern(Pattern::Noise, 1024, 1024u), "noise side 1024");
}

TEST(TextureEncoderIdentityTest, SampleTexturesPackAsThePlainWalk) {
    for (int n = 0; n < kSampleTextureCount; ++n) {
        SampleTexture t = drawSampleTexture(n);
        expectSameAsPlainWalk(t.pixels, "sample texture " + std::to_string(n));
    }
}

// Runs of many different bytes make node 0's links cut subtrees out of the tree now and then; the
// encoder must notice, search with the plain walk until the tree is in order again, and still give the
// same bytes. The inputs are fixed by the seed, and some of them are known to need the fallback.
TEST(TextureEncoderIdentityTest, CutTreesFallBackToThePlainWalkWithTheSameBytes) {
    std::mt19937 rng(20261216);
    uint64_t fallbacks = 0, rechecks = 0;
    for (int round = 0; round < 80; ++round) {
        std::size_t n = 5000 + rng() % 35000;
        unsigned alphabet = 100 + rng() % 157;
        unsigned longest = 10 + rng() % 31;
        Bytes data;
        while (data.size() < n) {
            uint8_t v = uint8_t(rng() % alphabet);
            for (unsigned k = 1 + rng() % longest; k > 0 && data.size() < n; --k)
                data.push_back(v);
        }
        TexturePackStats stats;
        Bytes packed = packTextureWith(TextureSearch::Indexed, data.data(), data.size(), &stats);
        ASSERT_EQ(packed, packTextureReference(data.data(), data.size())) << "round " << round;
        fallbacks += stats.plainInserts;
        rechecks += stats.checks > 1 ? 1 : 0;
    }
    EXPECT_GT(fallbacks, 0u);
    EXPECT_GT(rechecks, 0u);
}

// The decoder copies from its output; a decoder with the window as written in the format is the
// reference, on streams of every kind (copies before any byte was written, overlapping copies,
// overruns, end tokens, cut-off tokens).
struct WindowDecode {
    Bytes out;
    TextureDecode::Overrun overrun = TextureDecode::Overrun::None;
    bool endToken = false;
};

WindowDecode decodeWithWindow(const Bytes& p, int64_t limit) {
    WindowDecode d;
    std::array<uint8_t, kTexWindowSize> window{};
    int r = 1;
    std::size_t i = 0;
    auto put = [&](uint8_t b) {
        d.out.push_back(b);
        window[r] = b;
        r = (r + 1) % kTexWindowSize;
    };
    while (i < p.size()) {
        unsigned flags = p[i++];
        for (int bit = 0; bit < 8 && i < p.size(); ++bit, flags >>= 1) {
            if (flags & 1) {
                if (int64_t(d.out.size()) >= limit) {
                    d.overrun = TextureDecode::Overrun::RawByte;
                    return d;
                }
                put(p[i++]);
                continue;
            }
            if (p.size() - i < 2) return d;
            int length = (p[i] >> 4) + 2;
            int pos = ((p[i] & 0x0F) << 8) | p[i + 1];
            i += 2;
            if (pos == 0) {
                d.endToken = true;
                return d;
            }
            for (int k = 0; k < length; ++k) {
                if (int64_t(d.out.size()) >= limit) {
                    d.overrun = TextureDecode::Overrun::RunLength;
                    return d;
                }
                put(window[(pos + k) % kTexWindowSize]);
            }
        }
    }
    return d;
}

TEST(TextureEncoderIdentityTest, DecoderMatchesTheWindowDecoderOnAnyStream) {
    std::mt19937 rng(99);
    for (int round = 0; round < 4000; ++round) {
        std::size_t n = round % 200 == 0 ? 20000 : rng() % 400;
        unsigned literalShare = rng() % 256;
        Bytes stream(n);
        for (auto& b : stream)
            b = uint8_t(rng() % 256 < literalShare ? rng() : (rng() % 3 ? 0xFF : rng()));
        int side = 1 + int(rng() % 200);
        Bytes out;
        TextureDecode d = decodeTexture(stream.data(), stream.size(), side, out);
        WindowDecode w = decodeWithWindow(stream, int64_t(side) * side);
        ASSERT_EQ(out, w.out) << "round " << round;
        ASSERT_EQ(d.overrun, w.overrun) << "round " << round;
        ASSERT_EQ(d.endToken, w.endToken) << "round " << round;
    }
}

} // namespace
} // namespace ns
