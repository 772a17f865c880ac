// Decoding and packing textures, as ratios to zlib's inflate and deflate (level 6), to memcpy of the same
// bytes and (packing) to the plain tree walk of the encoder, each the median of several repetitions of
// both sides in this run. The output is checked outside the timed region: decoded pixels equal the
// source, packed bytes equal the plain walk's. A scaling series prints the time per byte by side.
#include "database/TextureCodec.h"
#include "BenchRatio.h"
#include "database/SampleTextures.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
constexpr int kReps = 5;

struct Texture {
    int side;
    Bytes pixels, packed, deflated;
};

Bytes deflate6(const Bytes& in) {
    uLongf size = compressBound(uLong(in.size()));
    Bytes out(size);
    compress2(out.data(), &size, in.data(), uLong(in.size()), 6);
    out.resize(size);
    return out;
}

Texture make(int side, Bytes pixels) {
    Texture t{side, std::move(pixels), {}, {}};
    t.packed = ns::packTexture(t.pixels);
    t.deflated = deflate6(t.pixels);
    return t;
}

// Painted areas with grain, the kind of picture artists deliver.
Bytes painted(int side, uint32_t seed) {
    std::mt19937 rng(seed);
    Bytes p(std::size_t(side) * side);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            int area = ((x / 37) * 7 + (y / 23) * 13) % 64;
            p[std::size_t(y) * side + x] = uint8_t(area * 3 + (rng() % 8 == 0 ? rng() % 4 : 0));
        }
    return p;
}

Bytes gradient(int side) {
    Bytes p(std::size_t(side) * side);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            p[std::size_t(y) * side + x] = uint8_t((x + 2 * y) / 3);
    return p;
}

// A smooth picture with sensor-like noise: the closest generated kind to a photo reduced to 8 bits.
Bytes photoLike(int side, uint32_t seed) {
    std::mt19937 rng(seed);
    Bytes p(std::size_t(side) * side);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            double v = 128 + 60 * std::sin(x * 0.031) * std::cos(y * 0.017) + 30 * std::sin((x + y) * 0.007);
            p[std::size_t(y) * side + x] = uint8_t(int(v) + int(rng() % 5) - 2);
        }
    return p;
}

// 0: the sample database's textures; 1: painted 512 and 1024; 2: gradients 512 and 1024; 3: photo-like.
const std::vector<Texture>& textureSet(int which) {
    static std::vector<Texture> sets[4];
    auto& set = sets[which];
    if (!set.empty()) return set;
    if (which == 0)
        for (int n = 0; n < ns::kSampleTextureCount; ++n) {
            ns::SampleTexture s = ns::drawSampleTexture(n);
            set.push_back(make(s.side, s.pixels));
        }
    for (int side : {512, 1024}) {
        if (which == 1) set.push_back(make(side, painted(side, uint32_t(side))));
        if (which == 2) set.push_back(make(side, gradient(side)));
        if (which == 3) set.push_back(make(side, photoLike(side, uint32_t(side))));
    }
    return set;
}

std::size_t totalBytes(const std::vector<Texture>& set) {
    std::size_t n = 0;
    for (const auto& t : set)
        n += t.pixels.size();
    return n;
}

void decodeAll(const std::vector<Texture>& set, Bytes& out) {
    for (const auto& t : set) {
        ns::decodeTexture(t.packed.data(), t.packed.size(), t.side, out);
        benchmark::DoNotOptimize(out.data());
    }
}

void inflateAll(const std::vector<Texture>& set, Bytes& out) {
    for (const auto& t : set) {
        out.resize(t.pixels.size());
        uLongf size = uLongf(out.size());
        uncompress(out.data(), &size, t.deflated.data(), uLong(t.deflated.size()));
        benchmark::DoNotOptimize(out.data());
    }
}

void copyAll(const std::vector<Texture>& set, Bytes& out) {
    for (const auto& t : set) {
        out.resize(t.pixels.size());
        std::memcpy(out.data(), t.pixels.data(), t.pixels.size());
        benchmark::DoNotOptimize(out.data());
    }
}

// Every texture decodes to its pixels, with both codecs.
bool decodesExactly(const std::vector<Texture>& set) {
    Bytes out;
    for (const auto& t : set) {
        ns::decodeTexture(t.packed.data(), t.packed.size(), t.side, out);
        if (out != t.pixels) return false;
        out.resize(t.pixels.size());
        uLongf size = uLongf(out.size());
        if (uncompress(out.data(), &size, t.deflated.data(), uLong(t.deflated.size())) != Z_OK ||
            out != t.pixels)
            return false;
    }
    return true;
}

void BM_Decode(benchmark::State& state) {
    const auto& set = textureSet(int(state.range(0)));
    if (!decodesExactly(set)) {
        state.SkipWithError("decoded pixels differ from the source");
        return;
    }
    Bytes out;
    for (auto _ : state)
        decodeAll(set, out);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(totalBytes(set)));
    auto decode = [&] { decodeAll(set, out); };
    state.counters["vs_inflate"] = nsbench::medianPair(kReps, decode, [&] { inflateAll(set, out); }).ratio();
    state.counters["vs_memcpy"] = nsbench::medianPair(kReps, decode, [&] { copyAll(set, out); }).ratio();
}

void BM_Pack(benchmark::State& state) {
    const auto& set = textureSet(int(state.range(0)));
    std::size_t packed = 0, deflated = 0;
    for (const auto& t : set) {
        packed += t.packed.size();
        deflated += t.deflated.size();
        if (t.packed != ns::packTextureReference(t.pixels.data(), t.pixels.size())) {
            state.SkipWithError("packed bytes differ from the plain walk's");
            return;
        }
    }
    if (!decodesExactly(set)) {
        state.SkipWithError("packed textures do not decode to their pixels");
        return;
    }
    auto packAll = [&] {
        for (const auto& t : set)
            benchmark::DoNotOptimize(ns::packTexture(t.pixels).data());
    };
    for (auto _ : state)
        packAll();
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(totalBytes(set)));
    auto zlib = [&] {
        for (const auto& t : set)
            benchmark::DoNotOptimize(deflate6(t.pixels).data());
    };
    auto plain = [&] {
        for (const auto& t : set)
            benchmark::DoNotOptimize(ns::packTextureReference(t.pixels.data(), t.pixels.size()).data());
    };
    Bytes out;
    state.counters["vs_deflate6"] = nsbench::medianPair(kReps, packAll, zlib).ratio();
    state.counters["vs_plain_walk"] = nsbench::medianPair(3, packAll, plain).ratio();
    state.counters["vs_memcpy"] = nsbench::medianPair(kReps, packAll, [&] { copyAll(set, out); }).ratio();
    state.counters["size_vs_deflate6"] = double(packed) / double(deflated);
}

// Time per byte of packing and decoding one texture by side (argument 1: 0 gradient, 1 photo-like),
// with the ratios to zlib at that side.
void BM_Scaling(benchmark::State& state) {
    const int side = int(state.range(0));
    const Bytes pixels = state.range(1) == 0 ? gradient(side) : photoLike(side, 5);
    const Bytes packed = ns::packTexture(pixels);
    const Bytes deflated = deflate6(pixels);
    Bytes out;
    ns::decodeTexture(packed.data(), packed.size(), side, out);
    if (packed != ns::packTextureReference(pixels.data(), pixels.size()) || out != pixels) {
        state.SkipWithError("output differs");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(ns::packTexture(pixels).data());
    auto pack = [&] { benchmark::DoNotOptimize(ns::packTexture(pixels).data()); };
    auto zlibPack = [&] { benchmark::DoNotOptimize(deflate6(pixels).data()); };
    auto decode = [&] { ns::decodeTexture(packed.data(), packed.size(), side, out); };
    auto inflate = [&] {
        out.resize(pixels.size());
        uLongf size = uLongf(out.size());
        uncompress(out.data(), &size, deflated.data(), uLong(deflated.size()));
    };
    nsbench::Pair p = nsbench::medianPair(kReps, pack, zlibPack);
    nsbench::Pair d = nsbench::medianPair(kReps, decode, inflate);
    const double bytes = double(pixels.size());
    state.counters["pack_ns_per_byte"] = p.a * 1e9 / bytes;
    state.counters["pack_vs_deflate6"] = p.ratio();
    state.counters["decode_ns_per_byte"] = d.a * 1e9 / bytes;
    state.counters["decode_vs_inflate"] = d.ratio();
}

BENCHMARK(BM_Decode)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pack)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Scaling)->ArgsProduct({{64, 128, 256, 512, 1024}, {0, 1}})->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
