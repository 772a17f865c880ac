/*
 * Runs the parent setup wizard's steps from the command line. It chooses a parent, sets its first
 * LOD either by number or by appending a LOD file, adds LoRez LODs with their distances, and saves
 * the header, optionally after updating the parent from its model. Arguments and LOD numbers are
 * checked before the steps that change things, and a summary line of the parent is printed at the
 * end.
 */
#include "cli/CmdParentDatabase.h"
#include "database/LodStore.h"
#include "shell/ParentViews.h"

namespace ns::cli {
namespace {

// "-1 file.lod" appends the file as the setup wizard does; else the LOD number typed.
std::optional<int> lodArgument(Workspace& ws, long long typed, const std::string& file, ConsoleUi& ui) {
    // A typed LOD number is used as it stands; only -1 leads to appending the file.
    if (typed != -1) return int(typed);
    const std::filesystem::path path(file);
    // The file's folder is stored as the "F4P Files" path, and appendLod then receives only the
    // file name.
    ws.store.write("Paths", "F4P Files", withTrailingSeparator(path.parent_path().string()));
    AppendResult appended = appendLod(ws, ui, AppendMode::Install, path.filename().string());
    if (!appended.ok) return std::nullopt;
    return appended.lodNumber;
}

int run(const Args& args, ConsoleUi& ui) {
    const Command& self = registry().at("parent-setup");
    const auto& pos = args.positional;
    long long parent = 0, lod = 0;
    // The parent runs from -1 to 4999 and the LOD from -1 to INT32_MAX. When the LOD is -1 a file
    // name must follow, making four words, as in "dir 12 -1 new.lod"; otherwise there must be
    // exactly three.
    if (pos.size() < 3 || !parseInt(pos[1], parent) || parent < -1 || parent > 4999 ||
        !parseInt(pos[2], lod) || lod < -1 || lod > INT32_MAX || pos.size() != (lod == -1 ? 4u : 3u))
        return usageError(self);
    bool bad = false;
    auto distance = args.integer("--distance", bad);
    // The distance must fit in an int.
    if (bad || (distance && (*distance > INT32_MAX || *distance < INT32_MIN)))
        return usageError(self, "--distance takes a whole number of feet");
    struct LoRez {
        long long lod;
        int distance;
    };
    std::vector<LoRez> loRez;
    for (const std::string& v : args.all("--lorez")) {
        std::size_t colon = v.find(':');
        // With no colon the whole word is the LOD number and the distance stays 10000, so "5"
        // gives 5 at 10000 and "5:2000" gives 5 at 2000.
        long long n = 0, dist = 10000;
        if (!parseInt(v.substr(0, colon), n) || n < 0 || n > INT32_MAX ||
            (colon != std::string::npos &&
             (!parseInt(v.substr(colon + 1), dist) || dist > INT32_MAX || dist < INT32_MIN)))
            return usageError(self, "--lorez takes LOD[:DISTANCE] with whole numbers");
        loRez.push_back({n, int(dist)});
    }
    Database db;
    if (!openParentDatabase(db, pos[0], Access::Write, ui)) return kExitFailed;
    Workspace& ws = *db.ws;
    SetupWizard wizard;
    // A refused parent ends the command before any LOD is checked.
    if (!wizard.useParent(ws.hdr, int(parent), ui)) return kExitFailed;
    // Nothing is written when a later step is refused: the steps check before they change anything on disk.
    for (const LoRez& l : loRez)
        if (l.lod >= ws.hdr.lodCount) {
            ui.message(formatText("LOD #%lld is not in the LOD directory (0 to %d).", l.lod,
                                  int(ws.hdr.lodCount) - 1),
                       "Model Database Setup", Icon::Warning);
            return kExitFailed;
        }
    // LOD1 and the LoRez LODs together must fit in kMaxLodRefs, so ten --lorez options are
    // refused.
    if (loRez.size() + 1 > kMaxLodRefs) {
        ui.message("A parent holds at most 10 LODs.", "Model Database Setup", Icon::Warning);
        return kExitFailed;
    }
    // Only an explicit LOD number is checked here; -1 is appended later.
    if (lod >= 0 && lod >= ws.hdr.lodCount) {
        ui.message(
            formatText("LOD #%lld is not in the LOD directory (0 to %d).", lod, int(ws.hdr.lodCount) - 1),
            "Model Database Setup", Icon::Warning);
        return kExitFailed;
    }
    auto lod1 = lodArgument(ws, lod, lod == -1 ? pos[3] : std::string(), ui);
    if (!lod1) return kExitFailed;
    // Without --distance, LOD1 gets a distance of 10000.
    if (!wizard.useLod1(ws, *lod1, distance ? std::optional<int>(int(*distance)) : std::optional<int>(10000),
                        ui))
        return kExitFailed;
    for (const LoRez& l : loRez)
        if (!wizard.addLoRezLod(ws, int(l.lod), l.distance, ui)) return kExitFailed;
    // Exactly one of updateParent and the plain header save runs.
    if (args.has("--update-from-model")) {
        if (!wizard.updateParent(ws, ui)) return kExitFailed;
    } else if (!ws.hdr.save(ui)) {
        return kExitFailed;
    }
    // The summary reads wizard.parent() rather than the typed number, which may be -1.
    const ParentRecord& r = ws.hdr.parents[std::size_t(wizard.parent())];
    std::printf("Parent %d  LOD1 %s", wizard.parent(), wizard.lod1Text.c_str());
    // Prints each LOD as number@distance for all nLOD references.
    for (int i = 0; i < r.nLOD; ++i)
        std::printf("  %d@%.6f",
                    ws.hdr.parentData[std::size_t(wizard.parent())].lods[std::size_t(i)].lodNumber(),
                    double(ws.hdr.parentData[std::size_t(wizard.parent())].lods[std::size_t(i)].distance));
    std::printf("  radius %.6f  switches %u  DOFs %u  slots %u\n", double(r.radius), r.nSwitch, r.nDOF,
                r.nSlot);
    return kExitOk;
}

Register
    reg({"parent-setup",
         "<dir> <parent|-1> <lod|-1 file.lod> [--distance D] [--lorez LOD[:D]]... [--update-from-model]",
         "the setup wizard's steps: choose or append a parent, its LOD1 and LoRez LODs; saves the header",
         {"--distance", "--lorez"},
         {"--update-from-model"},
         run});

} // namespace
} // namespace ns::cli
