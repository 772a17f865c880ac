// Compacting a KoreaObj.lod (25 to 200 MB, a quarter of the LODs ghosts) as a ratio to a durable copy of
// the same file: copied, synced and renamed over an existing file, as the compaction itself must do.
// The setup is synced before each timed run so that neither side flushes the other's dirty pages; each
// figure is the median of several alternating runs; the packed file is checked against the original
// images outside the timed region.
#include "BenchRatio.h"
#include "database/LodStore.h"
#include "platform/FileSystem.h"
#include "platform/SilentUi.h"
#include "session/Workspace.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <random>
#include <unistd.h>

namespace {

// Copies a file the way a careful tool replaces one: into a new file beside the target inside the
// kernel, synced, then renamed over the target.
bool durableCopy(const std::filesystem::path& from, const std::filesystem::path& to) {
    auto beside = to;
    beside += ".new";
    int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    int out = ::open(beside.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    bool ok = in >= 0 && out >= 0;
    off_t size = ok ? ::lseek(in, 0, SEEK_END) : 0;
    loff_t at = 0;
    while (ok && at < size) {
        ssize_t n = ::copy_file_range(in, &at, out, nullptr, std::size_t(size - at), 0);
        ok = n > 0;
    }
    ok = ok && ::fsync(out) == 0;
    if (in >= 0) ::close(in);
    if (out >= 0) ::close(out);
    return ok && ::rename(beside.c_str(), to.c_str()) == 0;
}

// Says yes to the compaction's question, as the user who asked for it does (a declined question would
// leave only the check to be timed).
class AgreeingUi : public ns::SilentUi {
  public:
    ns::Answer ask(const std::string&, const std::string&, ns::Icon, ns::Buttons) override {
        return ns::Answer::Yes;
    }
};

std::vector<uint8_t> readAt(int fd, uint64_t at, uint32_t n) {
    std::vector<uint8_t> bytes(n);
    if (::pread(fd, bytes.data(), n, off_t(at)) != ssize_t(n)) bytes.clear();
    return bytes;
}

struct Database {
    const uint32_t lodTotal;
    const uint32_t parentTotal; // two LODs each
    const uint32_t usedParents; // three quarters
    std::filesystem::path dir, pristine;
    std::vector<ns::LodRecord> directory;
    ns::MemorySettingsStore store;
    std::unique_ptr<ns::Workspace> ws = std::make_unique<ns::Workspace>(store);

    explicit Database(uint32_t lods) : lodTotal(lods), parentTotal(lods / 2), usedParents(lods * 3 / 8) {
        std::random_device rd;
        dir = std::filesystem::temp_directory_path() / ("nodesmith-bench-" + std::to_string(rd()));
        std::filesystem::create_directories(dir);
        pristine = dir / "pristine.lod";
        ns::useHeaderPath(ws->settings, store, (dir / "KoreaObj.hdr").string());
        ns::HdrFile& hdr = ws->hdr;
        hdr.clear();
        hdr.path = dir / "KoreaObj.hdr";
        hdr.colorCount = hdr.colorCount2 = hdr.paletteCount = hdr.textureCount = 1;
        hdr.maxNodes = 5000;
        hdr.lodCount = lodTotal;
        hdr.parentCount = parentTotal;

        // Images of 20 to 30 KB of noise, with a few unused bytes now and then.
        std::mt19937 rng(7);
        std::FILE* f = std::fopen(pristine.string().c_str(), "wb");
        std::vector<uint8_t> image(32 * 1024);
        uint64_t at = 0;
        for (uint32_t n = 0; n < lodTotal; ++n) {
            uint32_t size = 20 * 1024 + rng() % (10 * 1024);
            for (uint32_t i = 0; i < size; i += 4)
                *reinterpret_cast<uint32_t*>(&image[i]) = static_cast<uint32_t>(rng());
            hdr.lods[n] = ns::LodRecord{0, 0, 0, static_cast<uint32_t>(at), size};
            uint32_t gap = n % 97 == 0 ? 500 : 0;
            std::fwrite(image.data(), 1, size + gap, f);
            at += size + gap;
        }
        std::fclose(f);
        for (uint32_t p = 0; p < parentTotal; ++p) {
            hdr.parents[p].nLOD = 2;
            hdr.parentData[p].lods[0].reference = ns::LodRef::fromLodNumber(int(2 * p));
            hdr.parentData[p].lods[1].reference = ns::LodRef::fromLodNumber(int(2 * p + 1));
        }
        directory.assign(hdr.lods.begin(), hdr.lods.begin() + lodTotal);

        // One class per used parent, spread so that ghosts lie all over the file.
        ns::ByteWriter ct;
        ct.u16(usedParents);
        for (uint32_t k = 0; k < usedParents; ++k) {
            ct.seek(2 + 81 * k + 60);
            ct.u16(k * parentTotal / usedParents);
            ct.seek(2 + 81 * k + 80);
            ct.u8(0);
        }
        ns::writeFileAtomic(dir / "Falcon4.ct", ct.take());
    }
    ~Database() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    void restore() {
        durableCopy(pristine, dir / "KoreaObj.lod");
        std::copy(directory.begin(), directory.end(), ws->hdr.lods.begin());
        ws->hdr.lodCount = lodTotal;
        ::sync();
    }
};

// Every LOD the compaction kept has the bytes it had in the original file, back to back from offset 0.
bool packedMatches(const Database& db) {
    int packed = ::open((db.dir / "KoreaObj.lod").c_str(), O_RDONLY | O_CLOEXEC);
    int original = ::open(db.pristine.c_str(), O_RDONLY | O_CLOEXEC);
    bool ok = packed >= 0 && original >= 0;
    uint64_t expectAt = 0;
    int kept = 0;
    for (uint32_t n = 0; ok && n < db.lodTotal; ++n) {
        const ns::LodRecord& now = db.ws->hdr.lods[n];
        if (now.byteSize == 0) continue;
        const ns::LodRecord& was = db.directory[n];
        ok = now.byteSize == was.byteSize && now.fileOffset == expectAt &&
             readAt(packed, now.fileOffset, now.byteSize) == readAt(original, was.fileOffset, was.byteSize);
        expectAt += now.byteSize;
        ++kept;
    }
    ok = ok && kept > 0 && kept < int(db.lodTotal) && uint64_t(::lseek(packed, 0, SEEK_END)) == expectAt;
    if (packed >= 0) ::close(packed);
    if (original >= 0) ::close(original);
    return ok;
}

void BM_CompactKoreaObjLod(benchmark::State& state) {
    Database db(uint32_t(state.range(0)));
    AgreeingUi ui;
    durableCopy(db.pristine, db.dir / "copy.lod"); // the copy replaces an existing file
    db.restore();
    if (!ns::checkKoreaObjLod(*db.ws, ui, ns::LodCheckMode::Compact) || !packedMatches(db)) {
        state.SkipWithError("compaction failed or changed the kept images");
        return;
    }
    bool ok = true;
    auto compact = [&] { ok = ns::checkKoreaObjLod(*db.ws, ui, ns::LodCheckMode::Compact) && ok; };
    auto copy = [&] { ok = durableCopy(db.pristine, db.dir / "copy.lod") && ok; };
    for (auto _ : state) {
        nsbench::Pair p = nsbench::medianPair(3, compact, copy, [&] { db.restore(); });
        state.SetIterationTime(p.a);
        const double mb = double(std::filesystem::file_size(db.pristine)) / (1024 * 1024);
        state.counters["fileMB"] = mb;
        state.counters["ratio_to_durable_copy"] = p.ratio();
        state.counters["ms_per_100MB"] = p.a * 1000 * 100 / mb;
    }
    if (!ok) state.SkipWithError("a compaction or a copy failed");
}
// The number of LODs: about 25, 50, 100 and 200 MB.
BENCHMARK(BM_CompactKoreaObjLod)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(4000)
    ->Arg(8000)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
