// The objective files over hostile bytes: one input cut into Falcon4.ocd, .fed, .phd, .pd, .ct and .fcd
// (six 16-bit lengths first). An objective is loaded, then an objective made from the input is saved
// into a scratch copy: every file a save leaves holds exactly its count's records.
#include "objectives/ObjectiveData.h"
#include "platform/FileSystem.h"
#include "platform/ScratchFolder.h"
#include "platform/SettingsStore.h"
#include "platform/SilentUi.h"

#include "ScratchRoot.h"

#include <cstdlib>

// The scratch folders (made under TMPDIR) where the other file-based targets keep theirs.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("TMPDIR", nsfuzz::scratchRoot().c_str(), 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const char* const names[] = {"Falcon4.ocd", "Falcon4.fed", "Falcon4.phd",
                                        "Falcon4.pd",  "Falcon4.ct",  "Falcon4.fcd"};
    if (size < 16) return 0;
    ns::ScratchFolder scratch("nodesmith-fuzz-objectives-");
    if (!scratch.ok()) return 0;
    const uint8_t* at = data + 16;
    const uint8_t* end = data + size;
    for (int f = 0; f < 6; ++f) {
        std::size_t n = std::size_t(data[2 * f] | (data[2 * f + 1] << 8));
        n = std::min<std::size_t>(n, std::size_t(end - at));
        ns::writeFileAtomic(scratch.path() / names[f], std::vector<uint8_t>(at, at + n));
        at += n;
    }
    ns::MemorySettingsStore store;
    ns::ObjectDatabase db(store);
    db.settings.objectsFolder = ns::withTrailingSeparator(scratch.path().string());
    ns::SilentUi ui;
    const int n = data[12] | (data[13] << 8);
    ns::ObjectiveState loaded;
    if (ns::LoadObjective(db, loaded, n, ui) == 0 && loaded.features.empty()) std::abort();

    // An objective of the input's shape: features, headers and points by count.
    ns::ObjectiveState s;
    s.source.kind = ns::ObjectiveSource::Kind::Data;
    s.features.resize(data[14] % 8);
    s.headers.resize(data[15] % 5);
    for (std::size_t h = 0; h < s.headers.size(); ++h)
        s.headers[h].points.resize((data[15] >> 3) % 4 + h);
    if (ns::SaveObjective(db, s, n, ui) != ns::SaveRefused) {
        for (int f = 0; f < 4; ++f) {
            static const int sizes[] = {ns::kOcdRecordSize, ns::kFedRecordSize, ns::kPhdRecordSize,
                                        ns::kPdRecordSize};
            std::vector<uint8_t> bytes;
            if (!ns::readWholeFile(scratch.path() / names[f], bytes)) continue;
            if (bytes.size() < 2 ||
                bytes.size() != 2 + std::size_t(sizes[f]) * std::size_t(bytes[0] | (bytes[1] << 8)))
                std::abort();
        }
    }
    return 0;
}
