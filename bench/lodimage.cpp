// Parsing and writing a 10 000-node LOD, as a ratio to copying the same bytes in and out raw.
#include "lodmodel/LodBuilder.h"
#include "lodmodel/LodParser.h"
#include "lodmodel/LodWriter.h"
#include "platform/SilentUi.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstring>

namespace {

// 100 SubTrees of 99 textured, shaded quads each, below one Root: 10 001 nodes.
std::vector<uint8_t> bigImage() {
    ns::LodModel m = ns::newLodModel({}, {}, {1, 2, 3});
    int prevSub = -1;
    for (int s = 0; s < 100; ++s) {
        ns::VectorTable v(40, ns::Vec3{1, 2, 3});
        ns::NormalTable n(10, ns::Vec3{0, 0, 1});
        ns::NodeRecord sub = ns::makeSubTree(v, n);
        int subIndex = prevSub < 0 ? ns::addChild(m, 0, sub) : ns::addSibling(m, prevSub, sub);
        prevSub = subIndex;
        int prev = -1;
        for (int k = 0; k < 99; ++k) {
            ns::NodeRecord pt = ns::makePrimitiveNode(ns::NodeKind::PT, ns::makePrimitive(9, {0, 1, 2, 3}));
            prev = prev < 0 ? ns::addChild(m, subIndex, pt) : ns::addSibling(m, prev, pt);
        }
    }
    ns::finishModel(m);
    ns::SilentUi ui;
    std::vector<uint8_t> image;
    ns::saveImage(m, ui, image);
    return image;
}

double rawCopySeconds(const std::vector<uint8_t>& image, int reps) {
    auto start = std::chrono::steady_clock::now();
    for (int r = 0; r < reps; ++r) {
        std::vector<uint8_t> in(image.size());
        std::memcpy(in.data(), image.data(), image.size());
        std::vector<uint8_t> out(in.size());
        std::memcpy(out.data(), in.data(), in.size());
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / reps;
}

void BM_LodParseAndWrite(benchmark::State& state) {
    static const std::vector<uint8_t> image = bigImage();
    ns::SilentUi ui;
    double raw = rawCopySeconds(image, 200);
    double total = 0;
    int64_t runs = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        ns::LodModel m;
        bool ok = ns::parseLodImage(image, {20000, 2000}, ui, m);
        std::vector<uint8_t> out;
        ok = ok && ns::saveImage(m, ui, out);
        if (!ok || out.size() != image.size()) state.SkipWithError("the LOD did not round-trip");
        benchmark::DoNotOptimize(out.data());
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++runs;
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(image.size()));
    state.counters["nodes"] = 10001;
    state.counters["ratio_to_raw_copy"] = runs ? (total / double(runs)) / raw : 0;
}
BENCHMARK(BM_LodParseAndWrite)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
