#include "cli/Command.h"
#include "cli/Database.h"
#include "database/LodStore.h"

namespace ns::cli {
namespace {

int run(LodCheckMode mode, const char* name, const Args& args, ConsoleUi& ui) {
    if (args.positional.size() != 1) return usageError(registry().at(name));
    Database db;
    if (!db.open(args.positional[0], ui)) return kExitFailed;
    return exitCode(checkKoreaObjLod(*db.ws, ui, mode), ui);
}

Register check({"lod-check",
                "<dir>",
                "report ghost LODs and unused bytes of KoreaObj.lod",
                {},
                {},
                [](const Args& a, ConsoleUi& ui) { return run(LodCheckMode::Check, "lod-check", a, ui); }});
Register
    compact({"lod-compact",
             "<dir>",
             "remove ghost LODs and unused bytes from KoreaObj.lod",
             {},
             {},
             [](const Args& a, ConsoleUi& ui) { return run(LodCheckMode::Compact, "lod-compact", a, ui); }});

} // namespace
} // namespace ns::cli
