/*
 * Reads an objective from an export file into the workspace and applies positional edit operations
 * to it. It can then write the objective over an existing one given by --replace, write it to
 * another export file, and print it. Write access is requested only with --replace, and each step
 * ends the command on failure before the next one runs.
 */
#include "cli/Command.h"
#include "cli/Database.h"
#include "cli/ObjectiveCli.h"
#include "objectives/ObjectiveData.h"

namespace ns::cli {
namespace {

int run(const Args& args, ConsoleUi& ui) {
    const Command& self = registry().at("objective-import");
    if (args.positional.size() < 2) return usageError(self);
    bool bad = false;
    // bad flags a --replace value that is not a number; a number outside 0 to 65535 is also
    // refused.
    auto replace = args.integer("--replace", bad);
    if (bad || (replace && (*replace < 0 || *replace > 65535)))
        return usageError(self, "--replace takes an OCD number");
    Database db;
    if (!db.open(args.positional[0], replace ? Access::Write : Access::Read, ui)) return kExitFailed;
    Workspace& ws = *db.ws;
    ObjectiveState& s = ws.objective;
    if (!readExportFile(ws, args.positional[1], s, ui)) return kExitFailed;
    if (!runObjectiveOps(args.positional, 2, ws, s, ui)) return kExitFailed;
    // ReplaceObjective asks a callback for the target number; this one always returns the
    // --replace value.
    if (replace && !ReplaceObjective(ws, s, ui, [&] { return std::optional<int>{int(*replace)}; }))
        return kExitFailed;
    if (args.has("--export") && !writeExportFile(s, args.options.at("--export"), ui)) return kExitFailed;
    // The output is labelled with the path of the imported file.
    printObjective(s, args.positional[1], args.has("--json"));
    return kExitOk;
}

Register reg({"objective-import",
              "<dir> <f.leo> [op...] [--replace <ocd>] [--export <f.leo>] [--json]",
              "read an objective export file, edit it by index, and write it over an objective or to a file",
              {"--replace", "--export"},
              {"--json"},
              run});

} // namespace
} // namespace ns::cli
