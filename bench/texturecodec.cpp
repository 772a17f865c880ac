// Decoding and packing textures, as ratios to zlib's inflate and deflate (level 6) and to memcpy of
// the same bytes, all measured in this run.
#include "database/TextureCodec.h"
#include "database/SampleTextures.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <chrono>
#include <cstring>
#include <random>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// One test texture held three ways: the raw pixels, packTexture's output and zlib level 6 output,
// all filled once by make so the timed loops do no setup.
struct Texture {
    int side;
    Bytes pixels, packed, deflated;
};

// Sizes the buffer with compressBound, the most level 6 can need for this input, then shrinks it
// to the length compress2 writes back through size.
Bytes deflate6(const Bytes& in) {
    uLongf size = compressBound(uLong(in.size()));
    Bytes out(size);
    compress2(out.data(), &size, in.data(), uLong(in.size()), 6);
    out.resize(size);
    return out;
}

Texture make(int side, Bytes pixels) {
    // Both packed forms are built from t.pixels, since the parameter is moved from here.
    Texture t{side, std::move(pixels), {}, {}};
    t.packed = ns::packTexture(t.pixels);
    t.deflated = deflate6(t.pixels);
    return t;
}

// Larger generated textures: painted areas with grain, the kind of picture artists deliver.
Bytes generated(int side, uint32_t seed) {
    std::mt19937 rng(seed);
    Bytes p(std::size_t(side) * side);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            // Rectangles 37 by 23 pixels get an area number from 0 to 63; for x=40, y=30 it is
            // (1*7 + 1*13) % 64 = 20, a base value of 60.
            int area = ((x / 37) * 7 + (y / 23) * 13) % 64;
            // About one pixel in eight gets 0 to 3 added, so a value is at most 63*3+3 = 192 and
            // fits a byte.
            p[std::size_t(y) * side + x] = uint8_t(area * 3 + (rng() % 8 == 0 ? rng() % 4 : 0));
        }
    return p;
}

const std::vector<Texture>& textureSet(int which) {
    // Both sets are built together on the first call and kept for the program's life, so every
    // benchmark and argument reuses the same bytes and packs them only once.
    static std::vector<Texture> sample, large;
    if (sample.empty()) {
        for (int n = 0; n < ns::kSampleTextureCount; ++n) {
            ns::SampleTexture s = ns::drawSampleTexture(n);
            sample.push_back(make(s.side, s.pixels));
        }
        for (int k = 0; k < 4; ++k)
            large.push_back(make(512 << (k % 2), generated(512 << (k % 2), uint32_t(k))));
    }
    // Any argument other than 0 selects the large set.
    return which == 0 ? sample : large;
}

// Counts raw pixel bytes, so throughput is reported against the decoded size, not the packed or
// deflated size.
std::size_t totalBytes(const std::vector<Texture>& set) {
    std::size_t n = 0;
    for (const auto& t : set)
        n += t.pixels.size();
    return n;
}

template <class F> double secondsFor(int reps, F f) {
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < reps; ++i)
        f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// One output buffer serves every call; DoNotOptimize keeps a decode whose result is never read
// from being dropped.
void decodeAll(const std::vector<Texture>& set, Bytes& out) {
    for (const auto& t : set) {
        ns::decodeTexture(t.packed.data(), t.packed.size(), t.side, out);
        benchmark::DoNotOptimize(out.data());
    }
}

void inflateAll(const std::vector<Texture>& set, Bytes& out) {
    for (const auto& t : set) {
        // Sized to the raw pixel count, since each deflated stream came from those pixels; size
        // goes in as the capacity and comes back as the length written.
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

void BM_Decode(benchmark::State& state) {
    const auto& set = textureSet(int(state.range(0)));
    Bytes out;
    for (auto _ : state)
        decodeAll(set, out);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(totalBytes(set)));
    const int reps = 5;
    // The ratios are taken after the timed loop, five passes per side; 0.5 means the codec took
    // half the time of inflate or memcpy.
    double codec = secondsFor(reps, [&] { decodeAll(set, out); });
    state.counters["vs_inflate"] = codec / secondsFor(reps, [&] { inflateAll(set, out); });
    state.counters["vs_memcpy"] = codec / secondsFor(reps, [&] { copyAll(set, out); });
}

void BM_Pack(benchmark::State& state) {
    const auto& set = textureSet(int(state.range(0)));
    std::size_t packed = 0, deflated = 0;
    for (const auto& t : set) {
        packed += t.packed.size();
        deflated += t.deflated.size();
    }
    auto packAll = [&] {
        for (const auto& t : set)
            benchmark::DoNotOptimize(ns::packTexture(t.pixels).data());
    };
    for (auto _ : state)
        packAll();
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(totalBytes(set)));
    // One pass per side: packing in 30 ms against 60 ms for deflate gives vs_deflate6 = 0.5.
    double codec = secondsFor(1, packAll);
    double zlib = secondsFor(1, [&] {
        for (const auto& t : set)
            benchmark::DoNotOptimize(deflate6(t.pixels).data());
    });
    Bytes out;
    state.counters["vs_deflate6"] = codec / zlib;
    state.counters["vs_memcpy"] = codec / secondsFor(1, [&] { copyAll(set, out); });
    // Below 1 means packed output is smaller: 300 000 packed bytes against 400 000 deflated gives
    // 0.75.
    state.counters["size_vs_deflate6"] = double(packed) / double(deflated);
}

// Argument 0: the sample database's textures; 1: larger generated textures.
BENCHMARK(BM_Decode)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pack)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
