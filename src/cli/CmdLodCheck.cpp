/*
 * lod-check and lod-compact share one run. It opens the database for writing only in compact mode
 * and passes the mode to checkKoreaObjLod. The name comes from each command, so a usage error
 * shows the right one.
 */
#include "cli/Command.h"
#include "cli/Database.h"
#include "database/LodStore.h"

namespace ns::cli {
namespace {

int run(LodCheckMode mode, const char* name, const Args& args, ConsoleUi& ui) {
    if (args.positional.size() != 1) return usageError(registry().at(name));
    Database db;
    if (!db.open(args.positional[0], mode == LodCheckMode::Compact ? Access::Write : Access::Read, ui))
        return kExitFailed;
    LodCheckReport report;
    bool ok = checkKoreaObjLod(*db.ws, ui, mode, &report);
    // A file shorter than its directory is damage, whatever else the check found.
    return report.fileShort() ? kExitFailed : exitCode(ok, ui);
}

// Each Register wraps run in a lambda that fixes the mode and the command name.
Register check({"lod-check",
                "<dir>",
                "report ghost LODs and unused bytes of KoreaObj.lod",
                {},
                {},
                [](const Args& a, ConsoleUi& ui) { return run(LodCheckMode::Check, "lod-check", a, ui); }});
Register
    compact({"lod-compact",
             "<dir> --yes",
             "remove ghost LODs and unused bytes from KoreaObj.lod",
             {},
             {},
             [](const Args& a, ConsoleUi& ui) { return run(LodCheckMode::Compact, "lod-compact", a, ui); }});

} // namespace
} // namespace ns::cli
