// Thumbnails per second (read, prepare with textures, draw off screen, write PNG), as a ratio to reading
// the same LODs into the viewer's node objects alone, both measured in this run.
#include "database/HdrFile.h"
#include "platform/FileSystem.h"
#include "platform/SilentUi.h"
#include "shell/SampleDatabase.h"
#include "viewer/ViewerFiles.h"
#include "viewer/ViewerModel.h"
#include "viewer/gl/Thumbnails.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

// The sample database with its LODs repeated to 200 directory entries.
struct Database {
    // root is the per-process folder; objects holds the database and out receives the thumbnails,
    // both under root so one removal clears everything.
    fs::path root, objects, out;
    int lods = 0;
    Database() {
        // The process id keeps concurrent runs from sharing or deleting each other's folder.
        root = fs::temp_directory_path() / ("vistra-bench-" + std::to_string(::getpid()));
        objects = root / "objects";
        out = root / "thumbs";
        ns::SilentUi ui;
        ns::makeSampleDatabase(objects, ui);
        ns::HdrFile hdr;
        hdr.loadFile(objects / "KoreaObj.hdr");
        std::vector<uint8_t> file, grown;
        ns::readWholeFile(objects / "KoreaObj.lod", file);
        const uint32_t sample = hdr.lodCount;
        // Each of the 200 entries copies the record of entry n % lodCount and appends the bytes at
        // that record's offset and size to grown, with fileOffset set to grown's length before the
        // append, so entries lie end to end; with 3 sample LODs, entries 0, 1, 2, 3 take records
        // 0, 1, 2, 0.
        for (uint32_t n = 0; n < 200; ++n) {
            const ns::LodRecord& from = hdr.lods[n % sample];
            ns::LodRecord rec = from;
            rec.fileOffset = uint32_t(grown.size());
            grown.insert(grown.end(), file.begin() + from.fileOffset,
                         file.begin() + from.fileOffset + from.byteSize);
            hdr.lods[n] = rec;
        }
        hdr.lodCount = 200;
        lods = 200;
        ns::writeFileAtomic(objects / "KoreaObj.lod", grown);
        hdr.writeFile(objects / "KoreaObj.hdr");
    }
    // The error_code form of remove_all keeps a failed cleanup from throwing out of the
    // destructor.
    ~Database() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

const Database& database() {
    // Built on first use and removed at program exit, so both arguments render the same 200
    // entries.
    static Database db;
    return db;
}

// The baseline: a header load, then reading and parsing each LOD into viewer nodes, with no
// textures, drawing or PNG writing.
double decodeAlone(const Database& db) {
    ns::HdrFile hdr;
    auto t0 = std::chrono::steady_clock::now();
    hdr.loadFile(db.objects / "KoreaObj.hdr");
    ns::viewer::ViewerLog quiet = ns::viewer::ViewerLog::silent();
    for (uint32_t n = 0; n < hdr.lodCount; ++n) {
        std::vector<uint8_t> image;
        ns::viewer::readDatabaseBytes(db.objects, "KoreaObj.lod", hdr.lods[n].fileOffset,
                                      hdr.lods[n].byteSize, image);
        auto m = ns::viewer::readViewerModel(image, quiet);
        benchmark::DoNotOptimize(m->nodes.data());
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void BM_Thumbnails(benchmark::State& state) {
    const Database& db = database();
    ns::viewer::ThumbnailJob job{db.objects, db.out, db.root.string(), int(state.range(0))};
    ns::viewer::ViewerLog quiet = ns::viewer::ViewerLog::silent();
    double total = 0, alone = 0;
    int64_t runs = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        ns::viewer::ThumbnailResult r = ns::viewer::renderThumbnails(job, quiet);
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        // Every run must write one thumbnail per entry; the error is recorded, but the loop goes
        // on.
        if (r.exitCode != 0 || r.written != db.lods)
            state.SkipWithError("the thumbnails were not all written");
        // The loop body also runs this baseline, so the reported iteration time covers both; the
        // counters use their own clocks.
        alone += decodeAlone(db);
        ++runs;
    }
    // Two runs taking 4 s in total give 200 * 2 / 4 = 100 thumbnails per second.
    state.counters["thumbnails_per_second"] = runs ? double(db.lods) * double(runs) / total : 0;
    // A total of 4 s against 0.5 s of decoding alone gives 8.
    state.counters["ratio_to_decoding_alone"] = alone > 0 ? total / alone : 0;
}
BENCHMARK(BM_Thumbnails)->Arg(128)->Arg(256)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
