// Compacting a KoreaObj.lod of about 200 MB with 8000 LODs, a quarter of them ghosts, as a ratio to
// copying the same file.
#include "database/LodStore.h"
#include "platform/FileSystem.h"
#include "platform/SilentUi.h"
#include "session/Workspace.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <random>

namespace {

constexpr uint32_t kLods = 8000;
// Parent p holds LODs 2p and 2p + 1, so 4000 parents cover all 8000.
constexpr uint32_t kParents = 4000; // two LODs each
// Only these get a class, leaving 1000 parents and their 2000 LODs, the quarter, with none.
constexpr uint32_t kUsedParents = 3000;

struct Database {
    std::filesystem::path dir, pristine;
    std::vector<ns::LodRecord> directory;
    ns::MemorySettingsStore store;
    // Built from store, which is declared above it and so is initialised first.
    std::unique_ptr<ns::Workspace> ws = std::make_unique<ns::Workspace>(store);

    Database() {
        std::random_device rd;
        // A random folder name; the destructor removes the folder.
        dir = std::filesystem::temp_directory_path() / ("nodesmith-bench-" + std::to_string(rd()));
        std::filesystem::create_directories(dir);
        pristine = dir / "pristine.lod";
        ns::useHeaderPath(ws->settings, store, (dir / "KoreaObj.hdr").string());
        ns::HdrFile& hdr = ws->hdr;
        hdr.clear();
        hdr.path = dir / "KoreaObj.hdr";
        hdr.colorCount = hdr.colorCount2 = hdr.paletteCount = hdr.textureCount = 1;
        hdr.maxNodes = 5000;
        hdr.lodCount = kLods;
        hdr.parentCount = kParents;

        // Images of 20 to 30 KB of noise, with a few unused bytes now and then.
        std::mt19937 rng(7);
        std::FILE* f = std::fopen(pristine.string().c_str(), "wb");
        // 32 KB covers the largest image plus its gap: 20 * 1024 + 10 * 1024 - 1 + 500 = 31 219
        // bytes. The gap bytes are whatever the buffer held from earlier images.
        std::vector<uint8_t> image(32 * 1024);
        uint64_t at = 0;
        for (uint32_t n = 0; n < kLods; ++n) {
            uint32_t size = 20 * 1024 + rng() % (10 * 1024);
            for (uint32_t i = 0; i < size; i += 4)
                *reinterpret_cast<uint32_t*>(&image[i]) = static_cast<uint32_t>(rng());
            // Each record holds the image's offset in the file and its size; about 200 MB of
            // offsets fit in uint32_t.
            hdr.lods[n] = ns::LodRecord{0, 0, 0, static_cast<uint32_t>(at), size};
            // LODs 0, 97, ..., 7954 (83 of them) are each followed by 500 unused bytes.
            uint32_t gap = n % 97 == 0 ? 500 : 0;
            std::fwrite(image.data(), 1, size + gap, f);
            at += size + gap;
        }
        std::fclose(f);
        for (uint32_t p = 0; p < kParents; ++p) {
            hdr.parents[p].nLOD = 2;
            hdr.parentData[p].lods[0].reference = ns::LodRef::fromLodNumber(int(2 * p));
            hdr.parentData[p].lods[1].reference = ns::LodRef::fromLodNumber(int(2 * p + 1));
        }
        // Keeps the records as built, so that restore can put them back.
        directory.assign(hdr.lods.begin(), hdr.lods.begin() + kLods);

        // One class per used parent, spread so that ghosts lie all over the file.
        ns::ByteWriter ct;
        // The class table is a u16 count, then 81-byte records from offset 2, each with its
        // parent's index at byte 60; writing byte 80 makes every record its full length.
        ct.u16(kUsedParents);
        for (uint32_t k = 0; k < kUsedParents; ++k) {
            ct.seek(2 + 81 * k + 60);
            // k * 4000 / 3000 gives 0, 1, 2, 4, 5, 6, 8, ..., so parents 3, 7, 11, ... get no
            // class and the unused LODs are spread through the file.
            ct.u16(k * kParents / kUsedParents);
            ct.seek(2 + 81 * k + 80);
            ct.u8(0);
        }
        ns::writeFileAtomic(dir / "Falcon4.ct", ct.take());
    }
    ~Database() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    // Puts back the original file, records and LOD count, so every compaction starts from the same
    // state whatever the last one left.
    void restore() {
        std::filesystem::copy_file(pristine, dir / "KoreaObj.lod",
                                   std::filesystem::copy_options::overwrite_existing);
        std::copy(directory.begin(), directory.end(), ws->hdr.lods.begin());
        ws->hdr.lodCount = kLods;
    }
};

// A plain buffered copy, the way a user's file manager would do it without kernel shortcuts.
void copyFile(const std::filesystem::path& from, const std::filesystem::path& to) {
    // 1 MB buffer; if either file fails to open, nothing is copied and no error is reported.
    std::FILE* in = std::fopen(from.string().c_str(), "rb");
    std::FILE* out = std::fopen(to.string().c_str(), "wb");
    std::vector<char> buffer(1 << 20);
    std::size_t n;
    while (in && out && (n = std::fread(buffer.data(), 1, buffer.size(), in)) > 0)
        std::fwrite(buffer.data(), 1, n, out);
    if (in) std::fclose(in);
    if (out) std::fclose(out);
}

double seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

void BM_CompactKoreaObjLod(benchmark::State& state) {
    Database db;
    ns::SilentUi ui;
    double compact = 0, copy = 0;
    for (auto _ : state) {
        db.restore();
        auto start = std::chrono::steady_clock::now();
        bool ok = ns::checkKoreaObjLod(*db.ws, ui, ns::LodCheckMode::Compact);
        double t = seconds(start);
        if (!ok) state.SkipWithError("compaction failed");
        // Only the compaction time is reported; the copy below is timed separately for the ratio.
        state.SetIterationTime(t);
        compact += t;

        // Baseline: the same file copied whole.
        start = std::chrono::steady_clock::now();
        copyFile(db.pristine, db.dir / "copy.lod");
        copy += seconds(start);
    }
    state.counters["fileMB"] = double(std::filesystem::file_size(db.pristine)) / (1024 * 1024);
    // Total compaction time over total copy time across the three iterations.
    state.counters["ratio_to_copy"] = copy > 0 ? compact / copy : 0;
}
// Manual time keeps restore and the copy out of the reported time.
BENCHMARK(BM_CompactKoreaObjLod)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
