/*
 * Loads one objective by number, applies the edit operations given as further positional words,
 * and then may save it under the same or another number, export it to a file, and print it. The
 * database is opened for writing only when --save or --save-as is given. The steps always run in
 * the order load, operations, save, export, print, and the first failing step ends the command
 * with a failure exit, so the later steps do not run.
 */
#include "cli/Command.h"
#include "cli/Database.h"
#include "cli/ObjectiveCli.h"
#include "objectives/ObjectiveData.h"

namespace ns::cli {
namespace {

int run(const Args& args, ConsoleUi& ui) {
    const Command& self = registry().at("objective-edit");
    long long n = 0;
    // The folder and the objective number are required; every word from the third on is an
    // operation for runObjectiveOps.
    if (args.positional.size() < 2 || !parseInt(args.positional[1], n) || n < 0 || n > 65535)
        return usageError(self);
    bool bad = false;
    // bad is set when --save-as is present but is not a whole number.
    auto saveAs = args.integer("--save-as", bad);
    // --save-as must lie from 0 to 65535 and cannot be combined with --save.
    if (bad || (saveAs && (*saveAs < 0 || *saveAs > 65535)) || (saveAs && args.has("--save")))
        return usageError(self, "--save or --save-as N (0 to 65535), not both");
    // Either save form makes this a writing run, which decides the access mode passed to open.
    const bool saving = args.has("--save") || saveAs;
    Database db;
    if (!db.open(args.positional[0], saving ? Access::Write : Access::Read, ui)) return kExitFailed;
    Workspace& ws = *db.ws;
    ws.settings.useTreeFiles = args.has("--tree");
    ObjectiveState& s = ws.objective;
    if (LoadObjective(ws, s, int(n), ui) != 0) return kExitFailed;
    if (!runObjectiveOps(args.positional, 2, ws, s, ui)) return kExitFailed;
    // Saves under the --save-as number, or otherwise under the number loaded. Only SaveRefused
    // fails the command; any other result carries on to export and print.
    if (saving && SaveObjective(ws, s, int(saveAs ? *saveAs : n), ui) == SaveRefused) return kExitFailed;
    if (args.has("--export") && !writeExportFile(s, args.options.at("--export"), ui)) return kExitFailed;
    printObjective(s, ocdFileName(s.source.treeFiles), args.has("--json"));
    return kExitOk;
}

Register reg(
    {"objective-edit",
     "<dir> <ocd> [--tree] [op...] [--save | --save-as <n>] [--export <f.leo>] [--json]",
     "edit an objective by index and save it into the objective files or an export file; ops: feature-add "
     "CT, "
     "{feature,header}-{delete,copy} I, {feature,header}-move I up|down, {feature,header}-paste AFTER, "
     "header-add AFTER, point-add|paste H AFTER, point-delete|copy H P, point-move H P up|down, "
     "feature-set K X Y Z HEADING, header-set H TYPE HEADING F1..F6, point-set H P X Y TYPE FLAG, rotate DEG "
     "(AFTER -1: at the start)",
     {"--save-as", "--export"},
     {"--tree", "--save", "--json"},
     run});

} // namespace
} // namespace ns::cli
