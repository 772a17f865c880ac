// Parsing and writing LOD images, as a ratio to copying the same bytes in and out raw, each the median
// of several alternating repetitions in this run. The written bytes are checked against the image read
// (it was written by the same writer, so a round trip gives it back) outside the timed region. A
// scaling series from 100 to 10 000 nodes prints the time per node, which should stay flat.
#include "BenchRatio.h"
#include "lodmodel/LodBuilder.h"
#include "lodmodel/LodParser.h"
#include "lodmodel/LodWriter.h"
#include "platform/SilentUi.h"

#include <benchmark/benchmark.h>
#include <cstring>

namespace {

constexpr int kReps = 7;

// Below one Root, SubTrees of up to 99 textured, shaded quads each: nodes - 1 nodes besides the Root.
std::vector<uint8_t> image(int nodes) {
    ns::LodModel m = ns::newLodModel({}, {}, {1, 2, 3});
    int prevSub = -1, placed = 1;
    while (placed < nodes) {
        ns::VectorTable v(40, ns::Vec3{1, 2, 3});
        ns::NormalTable n(10, ns::Vec3{0, 0, 1});
        ns::NodeRecord sub = ns::makeSubTree(v, n);
        int subIndex = prevSub < 0 ? ns::addChild(m, 0, sub) : ns::addSibling(m, prevSub, sub);
        prevSub = subIndex;
        ++placed;
        int prev = -1;
        for (int k = 0; k < 99 && placed < nodes; ++k, ++placed) {
            ns::NodeRecord pt = ns::makePrimitiveNode(ns::NodeKind::PT, ns::makePrimitive(9, {0, 1, 2, 3}));
            prev = prev < 0 ? ns::addChild(m, subIndex, pt) : ns::addSibling(m, prev, pt);
        }
    }
    ns::finishModel(m);
    ns::SilentUi ui;
    std::vector<uint8_t> bytes;
    ns::saveImage(m, ui, bytes);
    return bytes;
}

bool roundTrip(const std::vector<uint8_t>& in, std::vector<uint8_t>& out) {
    ns::SilentUi ui;
    ns::LodModel m;
    return ns::parseLodImage(in, {20000, 2000}, ui, m) && ns::saveImage(m, ui, out);
}

void rawCopy(const std::vector<uint8_t>& image) {
    std::vector<uint8_t> in(image.size());
    std::memcpy(in.data(), image.data(), image.size());
    std::vector<uint8_t> out(in.size());
    std::memcpy(out.data(), in.data(), in.size());
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
}

// Argument: the node count.
void BM_LodParseAndWrite(benchmark::State& state) {
    const int nodes = int(state.range(0));
    const std::vector<uint8_t> bytes = image(nodes);
    std::vector<uint8_t> out;
    if (!roundTrip(bytes, out) || out != bytes) {
        state.SkipWithError("the LOD did not round-trip to the same bytes");
        return;
    }
    for (auto _ : state) {
        roundTrip(bytes, out);
        benchmark::DoNotOptimize(out.data());
    }
    nsbench::Pair p = nsbench::medianPair(
        kReps, [&] { roundTrip(bytes, out); }, [&] { rawCopy(bytes); });
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
    state.counters["nodes"] = nodes;
    state.counters["us_per_node"] = p.a * 1e6 / nodes;
    state.counters["ratio_to_raw_copy"] = p.ratio();
}
BENCHMARK(BM_LodParseAndWrite)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(5000)
    ->Arg(10001)
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
