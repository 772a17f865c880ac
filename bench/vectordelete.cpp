// Deleting 5 000 of 60 000 vectors under 20 000 polygons: the renumbering of the polygons' vertex and
// shader numbers one deleted number at a time from the highest down, as the table dialog describes it,
// against the one-pass map the dialog uses. Both start from the same model; the results are compared
// outside the timed region.
#include "BenchRatio.h"
#include "lodediting/TableEditors.h"
#include "lodmodel/LodBuilder.h"

#include <benchmark/benchmark.h>
#include <random>

namespace {

ns::LodModel model(int vectors, int polygons) {
    std::mt19937 rng(11);
    ns::VectorTable v(static_cast<std::size_t>(vectors), ns::Vec3{});
    ns::NormalTable n(static_cast<std::size_t>(vectors), ns::Vec3{});
    ns::LodModel m = ns::newLodModel(v, n);
    for (int p = 0; p < polygons; ++p) {
        std::vector<int32_t> corners;
        for (int k = 0; k < 4; ++k)
            corners.push_back(int32_t(rng() % uint32_t(vectors)));
        ns::Primitive prim = ns::makePrimitive(5, corners);
        prim.normals = corners;
        m.nodes.push_back(ns::makePrimitiveNode(ns::NodeKind::PT, prim));
        m.nodes.back().tableOwner = 0;
    }
    return m;
}

void BM_RenumberAfterVectorDeletion(benchmark::State& state) {
    const int vectors = 60000, polygons = 20000, deleted = int(state.range(0));
    const ns::LodModel start = model(vectors, polygons);
    std::mt19937 rng(5);
    std::vector<int> gone;
    for (int i = 0; i < vectors; ++i)
        gone.push_back(i);
    std::shuffle(gone.begin(), gone.end(), rng);
    gone.resize(std::size_t(deleted));
    ns::LodModel a, b;
    auto stepwise = [&] { ns::renumberAfterDeletionStepwise(b, 0, gone, gone); };
    auto onePass = [&] { ns::renumberAfterDeletion(a, 0, gone, gone); };
    for (auto _ : state) {
        nsbench::Pair p = nsbench::medianPair(3, onePass, stepwise, [&] {
            a = start;
            b = start;
        });
        // The timed runs reset both models before each side; the comparison runs both once more.
        a = start, b = start;
        onePass();
        stepwise();
        bool same = a.nodeCount() == b.nodeCount();
        for (int i = 1; same && i < a.nodeCount(); ++i)
            same = a.nodes[std::size_t(i)].prim.vertices == b.nodes[std::size_t(i)].prim.vertices &&
                   a.nodes[std::size_t(i)].prim.normals == b.nodes[std::size_t(i)].prim.normals;
        if (!same) {
            state.SkipWithError("the one-pass map and the stepwise walk disagree");
            return;
        }
        state.SetIterationTime(p.a);
        state.counters["ratio_to_stepwise"] = p.ratio();
        state.counters["stepwise_ms"] = p.b * 1000;
        state.counters["one_pass_ms"] = p.a * 1000;
    }
}
BENCHMARK(BM_RenumberAfterVectorDeletion)
    ->Arg(5000)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
