// Importing a one-object 3DS mesh of 7999 nodes to LOD image bytes (read, convert, pointers, image,
// planes and shader normals), as a ratio to reading the same file with the assimp library.
#include "import/Build3ds.h"
#include "import/tds/Convert3ds.h"
#include "platform/SilentUi.h"

#include <assimp/Importer.hpp>
#include <assimp/scene.h>
#include <benchmark/benchmark.h>
#include <chrono>

namespace {

// A grid of quads, two faces each, 7998 faces in all: with its container 7999 nodes, the most an
// import may make.
std::vector<uint8_t> bigMesh() {
    ns::test::MeshSpec m;
    const int columns = 60, rows = 67; // 60 * 67 * 2 = 8040 faces, cut to 7998 below
    // (rows + 1) * (columns + 1) = 68 * 61 = 4148 vertices, all within uint16_t; the height (r * 7
    // + c * 3) % 5 runs from 0 to 4, so the grid is not flat.
    for (int r = 0; r <= rows; ++r)
        for (int c = 0; c <= columns; ++c)
            m.vertices.push_back({float(c), float(r), float((r * 7 + c * 3) % 5)});
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            // Row-major index into the vertex grid: the far corner is 67 * 61 + 60 = 4147.
            auto at = [&](int rr, int cc) { return uint16_t(rr * (columns + 1) + cc); };
            // Each cell splits along the diagonal from (r, c) to (r + 1, c + 1) into two
            // triangles.
            m.faces.push_back({at(r, c), at(r, c + 1), at(r + 1, c + 1)});
            m.faces.push_back({at(r, c), at(r + 1, c + 1), at(r + 1, c)});
        }
    // Drops the last 8040 - 7998 = 42 faces.
    m.faces.resize(7998);
    return ns::test::file3ds({}, {m});
}

double seconds(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Mean seconds over reps reads, or -1 as soon as a read yields no scene or no mesh.
double assimpSeconds(const std::vector<uint8_t>& file, int reps) {
    double total = 0;
    for (int r = 0; r < reps; ++r) {
        auto start = std::chrono::steady_clock::now();
        Assimp::Importer importer;
        // Flags 0 asks for no post-processing, and the "3ds" hint names the format of the memory
        // buffer.
        const aiScene* scene = importer.ReadFileFromMemory(file.data(), file.size(), 0, "3ds");
        benchmark::DoNotOptimize(scene);
        total += seconds(start);
        if (!scene || scene->mNumMeshes == 0) return -1;
    }
    return total / reps;
}

void BM_Import3dsToImage(benchmark::State& state) {
    static const std::vector<uint8_t> file = bigMesh();
    ns::HdrFile hdr;
    hdr.colorCount = 1;
    hdr.colors[0] = {1, 1, 1, 1};
    ns::SilentUi ui;
    // Measured once per run, before the timed loop; a failed read gives -1 and skips the
    // benchmark.
    double baseline = assimpSeconds(file, 20);
    if (baseline <= 0) {
        state.SkipWithError("assimp did not read the mesh");
        return;
    }
    double total = 0;
    int64_t runs = 0;
    int nodes = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        ns::Scene3ds scene;
        ns::FixedOptions options({3, 0, 0});
        ns::LodModel model;
        std::vector<uint8_t> image;
        // Convert3ds runs only when Read3ds returns 1, and both must return 1 for the import to
        // count.
        bool ok =
            ns::Read3ds(file, scene, ui) == 1 && ns::Convert3ds(scene, hdr, options, ui, model, image) == 1;
        benchmark::DoNotOptimize(image.data());
        total += seconds(start);
        ++runs;
        if (!ok) {
            state.SkipWithError("the mesh did not import");
            return;
        }
        // Kept from the last iteration for the nodes counter.
        nodes = model.nodeCount();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(file.size()));
    state.counters["nodes"] = nodes;
    // Mean import time over mean assimp read time; no runs gives 0.
    state.counters["ratio_to_assimp_read"] = runs ? (total / double(runs)) / baseline : 0;
}
BENCHMARK(BM_Import3dsToImage)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
