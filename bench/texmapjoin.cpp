// "Join Verts" with "All" on a LOD of textured quads (20 000 by default): the indexed join against the
// plain walk of every pair of nodes, on copies of the same model. Both must leave identical coordinates
// and count (checked outside the timed region); the ratio indexed / walk is printed.
#include "BenchRatio.h"
#include "lodediting/TextureMapping.h"
#include "lodmodel/LodBuilder.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <random>

namespace {

// Quads on a grid of cells that share edges, each corner moved by up to 0.0008 on each axis, spread over
// two texture positions.
ns::LodModel quads(int n) {
    ns::LodModel m = ns::newLodModel({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {}, {0, 1});
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> jitter(-0.0008f, 0.0008f);
    const int perRow = 150;
    const float s = 1.0f / perRow;
    for (int k = 0; k < n; ++k) {
        const float u = float(k % perRow) * s, v = float(k / perRow) * s;
        ns::Primitive p = ns::makePrimitive(6, {0, 1, 2, 3});
        p.plane = {0, 0, -1, 0};
        p.texture = k % 7 == 6 ? 1 : 0;
        p.uvs = {{u + jitter(rng), v + jitter(rng)},
                 {u + s + jitter(rng), v + jitter(rng)},
                 {u + s + jitter(rng), v + s + jitter(rng)},
                 {u + jitter(rng), v + s + jitter(rng)}};
        ns::addChild(m, 0, ns::makePrimitiveNode(ns::NodeKind::PT, std::move(p)));
    }
    ns::finishModel(m);
    return m;
}

bool sameCoordinates(const ns::LodModel& a, const ns::LodModel& b) {
    if (a.nodeCount() != b.nodeCount()) return false;
    for (int n = 0; n < a.nodeCount(); ++n) {
        const auto& x = a.nodes[std::size_t(n)].prim.uvs;
        const auto& y = b.nodes[std::size_t(n)].prim.uvs;
        if (x.size() != y.size() ||
            (!x.empty() && std::memcmp(x.data(), y.data(), x.size() * sizeof(x[0])) != 0))
            return false;
    }
    return true;
}

void BM_JoinVertsAll(benchmark::State& state) {
    const ns::LodModel original = quads(int(state.range(0)));
    ns::LodModel indexed, walked;
    int64_t countIndexed = 0, countWalked = 0;
    constexpr float kTolerance = 0.001f;
    for (auto _ : state) {
        nsbench::Pair p = nsbench::medianPair(
            1, [&] { countIndexed = ns::joinTexVerts(indexed, 0, nullptr, kTolerance); },
            [&] { countWalked = ns::joinTexVertsReference(walked, 0, nullptr, kTolerance); },
            [&] { indexed = walked = original; });
        // The second prepare reset the indexed copy; join it again, untimed, for the check.
        indexed = original;
        countIndexed = ns::joinTexVerts(indexed, 0, nullptr, kTolerance);
        state.SetIterationTime(p.a);
        state.counters["joined"] = double(countIndexed);
        state.counters["ratio_indexed_to_walk"] = p.ratio();
        std::printf("Join Verts, %lld quads: indexed %.4f s, walk %.4f s, ratio %.6f, %lld pairs joined\n",
                    (long long)state.range(0), p.a, p.b, p.ratio(), (long long)countIndexed);
    }
    if (countIndexed != countWalked || countIndexed == 0 || !sameCoordinates(indexed, walked))
        state.SkipWithError("the indexed join differs from the walk");
}

BENCHMARK(BM_JoinVertsAll)
    ->Arg(2000)
    ->Arg(20000)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
