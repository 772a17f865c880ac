// Models of today's formats. Import: an OBJ mesh of 7999 nodes read with assimp and converted to LOD
// image bytes, as a ratio to assimp reading the same file alone. Export: a LOD of 10 000 nodes written
// as GLB, as a ratio to writing the same bytes to a file.
#include "import/AssimpExport.h"
#include "import/AssimpImport.h"
#include "import/tds/Convert3ds.h"
#include "lodmodel/LodBuilder.h"
#include "platform/FileSystem.h"
#include "platform/SilentUi.h"

#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

double seconds(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Gives a path in one folder per process, named by its id; the folder object is built on the first
// call, and its destructor removes the whole tree at exit, ignoring errors.
std::filesystem::path scratch(const std::string& name) {
    // One folder per run, taken away when the program ends.
    static struct Folder {
        std::filesystem::path path =
            std::filesystem::temp_directory_path() / ("nodesmith-bench-" + std::to_string(getpid()));
        ~Folder() {
            std::error_code ec;
            std::filesystem::remove_all(path, ec);
        }
    } folder;
    // Runs on every call; a folder that already exists is left as it is.
    std::filesystem::create_directories(folder.path);
    return folder.path / name;
}

// A grid of quads cut to 7998 triangles: with its container 7999 nodes, the most an import may make.
std::filesystem::path bigObj() {
    auto path = scratch("grid.obj");
    // Same grid as the 3DS import benchmark, but with the height in the second coordinate and the
    // row in the third.
    std::ofstream out(path);
    const int columns = 60, rows = 67;
    for (int r = 0; r <= rows; ++r)
        for (int c = 0; c <= columns; ++c)
            out << "v " << c << " " << (r * 7 + c * 3) % 5 << " " << r << "\n";
    int faces = 0;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            // OBJ vertex indices start at 1, hence the + 1.
            auto at = [&](int rr, int cc) { return rr * (columns + 1) + cc + 1; };
            // faces stops the writing at 7998: 3999 cells get both halves and the last cell gets
            // none.
            for (int half = 0; half < 2 && faces < 7998; ++half, ++faces)
                out << "f " << at(r, c) << " " << (half ? at(r + 1, c + 1) : at(r, c + 1)) << " "
                    << (half ? at(r + 1, c) : at(r + 1, c + 1)) << "\n";
        }
    return path;
}

void BM_ImportObjToImage(benchmark::State& state) {
    // Written once per process; the baseline and the timed loop both read this file from disk.
    static const std::filesystem::path file = bigObj();
    ns::HdrFile hdr;
    hdr.colorCount = 1;
    hdr.colors[0] = {1, 1, 1, 1};
    ns::SilentUi ui;
    double baseline = 0;
    const int reps = 5;
    for (int r = 0; r < reps; ++r) {
        auto start = std::chrono::steady_clock::now();
        Assimp::Importer importer;
        // No post-processing flags, so the baseline is assimp's read of the file alone.
        const aiScene* scene = importer.ReadFile(file.string(), 0);
        benchmark::DoNotOptimize(scene);
        baseline += seconds(start);
        if (!scene) {
            state.SkipWithError("assimp did not read the mesh");
            return;
        }
    }
    baseline /= reps;
    double total = 0;
    int64_t runs = 0;
    int nodes = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        ns::Scene3ds scene;
        ns::FixedOptions options({3, 0, 0});
        ns::LodModel model;
        std::vector<uint8_t> image;
        // Convert3ds runs only when readOtherModel succeeds.
        bool ok = ns::readOtherModel(file.string(), scene, ui) &&
                  ns::Convert3ds(scene, hdr, options, ui, model, image, ns::kModelImportTitle) == 1;
        benchmark::DoNotOptimize(image.data());
        total += seconds(start);
        ++runs;
        if (!ok) {
            state.SkipWithError("the mesh did not import");
            return;
        }
        nodes = model.nodeCount();
    }
    state.counters["nodes"] = nodes;
    state.counters["ratio_to_assimp_read"] = runs ? (total / double(runs)) / baseline : 0;
}
BENCHMARK(BM_ImportObjToImage)->Unit(benchmark::kMillisecond);

// A Root with 9999 quads over a grid of vectors, in three colours.
ns::LodModel bigLod() {
    // 101 vectors a side make 100 x 100 = 10 000 cells, of which 9999 get a quad.
    const int side = 101; // 100 x 100 quads, one cut
    ns::VectorTable vectors;
    for (int r = 0; r < side; ++r)
        for (int c = 0; c < side; ++c)
            vectors.push_back({float((r * 5 + c) % 3), float(c), float(r)});
    ns::LodModel m = ns::newLodModel(vectors);
    int made = 0;
    // Both loops test made, so the outer loop also stops once 9999 quads exist.
    for (int r = 0; r + 1 < side && made < 9999; ++r)
        for (int c = 0; c + 1 < side && made < 9999; ++c, ++made) {
            ns::Primitive p = ns::makePrimitive(
                2, {r * side + c, r * side + c + 1, (r + 1) * side + c + 1, (r + 1) * side + c}, made % 3);
            p.plane = {1, 0, 0, 0};
            // Every quad is a direct child of node 0.
            ns::addChild(m, 0, ns::makePrimitiveNode(ns::NodeKind::PT, p));
        }
    ns::finishModel(m);
    return m;
}

void BM_ExportLodToGlb(benchmark::State& state) {
    static const ns::LodModel model = bigLod();
    ns::HdrFile hdr;
    hdr.colorCount = 3;
    hdr.colors[0] = {1, 0, 0, 1};
    hdr.colors[1] = {0, 1, 0, 1};
    hdr.colors[2] = {0, 0, 1, 1};
    ns::SilentUi ui;
    const auto out = scratch("big.glb");
    ns::ExportFiles files;
    // An untimed export with &files gives the bytes for the baseline and checks that the export
    // works before any timing.
    if (!ns::exportModel(model, hdr, {}, out, ui, &files) || files.files.empty()) {
        state.SkipWithError("the LOD did not export");
        return;
    }
    // The bytes of the first exported file; their size is also reported.
    const std::vector<uint8_t> bytes = files.files.front().second;
    const auto plain = scratch("plain.bin");
    double baseline = 0;
    const int reps = 5;
    for (int r = 0; r < reps; ++r) {
        auto start = std::chrono::steady_clock::now();
        // The baseline is the mean time of writing those same bytes with writeFileAtomic, five
        // times.
        ns::writeFileAtomic(plain, bytes);
        baseline += seconds(start);
    }
    baseline /= reps;
    double total = 0;
    int64_t runs = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        // Each timed export is given the same out path.
        bool ok = ns::exportModel(model, hdr, {}, out, ui);
        total += seconds(start);
        ++runs;
        if (!ok) {
            state.SkipWithError("the LOD did not export");
            return;
        }
    }
    state.counters["nodes"] = model.nodeCount();
    state.counters["bytes"] = double(bytes.size());
    // Mean export time over mean write time; no runs gives 0.
    state.counters["ratio_to_writing_bytes"] = runs ? (total / double(runs)) / baseline : 0;
}
BENCHMARK(BM_ExportLodToGlb)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
