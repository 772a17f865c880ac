// The program's auto-shader against the reference that follows the rule step by step (every polygon
// against every other for every vertex), on grids of shaded quads. The reference is quadratic, so it
// runs only up to 20 000 polygons; the ratio there is the figure to watch.
#include "lodmodel/Normals.h"
#include "lodmodel/ShadeMath.h"
#include "support/AutoShaderReference.h"
#include "support/ShadeMeshes.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <map>

namespace {

constexpr int kReferenceLimit = 20000;

ns::LodModel meshWithPlanes(int polygons) {
    ns::LodModel m = ns::test::benchMesh(polygons);
    ns::calculateModelNormals(m);
    return m;
}

double secondsOf(const std::function<void()>& f) {
    auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::map<int, double>& referenceSeconds() {
    static std::map<int, double> seconds;
    return seconds;
}

void BM_AutoShadeReference(benchmark::State& state) {
    const int polygons = int(state.range(0));
    const ns::LodModel base = meshWithPlanes(polygons);
    double total = 0;
    for (auto _ : state) {
        ns::LodModel m = base;
        total += secondsOf([&] { ns::test::referenceAutoShadeTables(m, true, ns::shade::radians(130)); });
        benchmark::DoNotOptimize(m.nodes[0].normals.data());
    }
    referenceSeconds()[polygons] = total / double(state.iterations());
    state.counters["polygons"] = polygons;
}

void BM_AutoShade(benchmark::State& state) {
    const int polygons = int(state.range(0));
    const ns::LodModel base = meshWithPlanes(polygons);
    double total = 0;
    for (auto _ : state) {
        ns::LodModel m = base;
        total += secondsOf([&] { ns::autoShadeTables(m, true, ns::shade::radians(130)); });
        benchmark::DoNotOptimize(m.nodes[0].normals.data());
    }
    const double seconds = total / double(state.iterations());
    state.counters["polygons"] = polygons;
    auto ref = referenceSeconds().find(polygons);
    if (ref != referenceSeconds().end()) {
        state.counters["reference_to_program_ratio"] = ref->second / seconds;
        static bool shown = false;
        if (polygons == kReferenceLimit && !shown && (shown = true))
            std::fprintf(stderr, "auto-shader at %d polygons: reference %.3f s, program %.5f s, ratio %.0f\n",
                         polygons, ref->second, seconds, ref->second / seconds);
    }
}

// The reference runs first so that each program run finds its figure.
BENCHMARK(BM_AutoShadeReference)
    ->Arg(1000)
    ->Arg(5000)
    ->Arg(kReferenceLimit)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AutoShade)
    ->Arg(1000)
    ->Arg(5000)
    ->Arg(kReferenceLimit)
    ->Arg(50000)
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
