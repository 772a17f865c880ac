// Loading and saving a full-capacity object header, as ratios to copying its bytes, each the median of
// several alternating repetitions in this run. The saved bytes are checked against the bytes loaded
// outside the timed region.
#include "BenchRatio.h"
#include "database/HdrFile.h"

#include <benchmark/benchmark.h>
#include <cstring>
#include <memory>

namespace {

constexpr int kReps = 9;

// Every table at its capacity, every parent with its most slots, dynamics and LOD references, every
// field holding a value of its own.
std::vector<uint8_t> fullHeader() {
    auto h = std::make_unique<ns::HdrFile>();
    uint32_t v = 1;
    h->colorCount = h->colorCount2 = ns::kMaxColors;
    h->paletteCount = ns::kMaxPalettes;
    h->textureCount = ns::kMaxTextures;
    h->lodCount = ns::kMaxLods;
    h->parentCount = ns::kMaxParents;
    h->maxNodes = 6000;
    for (auto& c : h->colors)
        c = {float(v++), 0.5f, 0.25f, 1};
    for (auto& p : h->palettes) {
        for (int s = 0; s < 256; ++s)
            p.red[s] = p.green[s] = p.blue[s] = p.fourth[s] = uint8_t(v++);
        p.word0 = v++;
    }
    for (auto& t : h->textures) {
        t = {v, v + 1, 64, 0, 0, v + 2, 0, 0, v % 1000, 0};
        v += 3;
    }
    for (auto& l : h->lods) {
        l = {0, 0, 0, v, v + 1};
        v += 2;
    }
    for (std::size_t i = 0; i < h->parents.size(); ++i) {
        ns::ParentRecord& p = h->parents[i];
        p.radius = float(v++);
        p.nSlot = ns::kMaxSlots;
        p.dynamicCount = ns::kMaxDynamics;
        p.nLOD = ns::kMaxLodRefs;
        ns::ParentData& d = h->parentData[i];
        for (auto& s : d.slots)
            s = {float(v++), 1, 2};
        for (auto& l : d.lods)
            l = {int32_t(2 * (v++ % 8000) + 1), 100};
    }
    return h->serialize();
}

void copyBytes(const std::vector<uint8_t>& bytes) {
    std::vector<uint8_t> copy(bytes.size());
    std::memcpy(copy.data(), bytes.data(), bytes.size());
    benchmark::DoNotOptimize(copy.data());
    benchmark::ClobberMemory();
}

void BM_HeaderLoadAndSave(benchmark::State& state) {
    static const std::vector<uint8_t> bytes = fullHeader();
    auto hdr = std::make_unique<ns::HdrFile>();
    if (hdr->load(bytes) != ns::HdrOk || !hdr->loadedCompletely() || hdr->serialize() != bytes) {
        state.SkipWithError("the header did not load and save to the same bytes");
        return;
    }
    auto load = [&] { hdr->load(bytes); };
    auto save = [&] { benchmark::DoNotOptimize(hdr->serialize().data()); };
    for (auto _ : state) {
        load();
        save();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
    state.counters["bytes"] = double(bytes.size());
    state.counters["load_vs_copy"] = nsbench::medianPair(kReps, load, [&] { copyBytes(bytes); }).ratio();
    state.counters["save_vs_copy"] = nsbench::medianPair(kReps, save, [&] { copyBytes(bytes); }).ratio();
}
BENCHMARK(BM_HeaderLoadAndSave)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
