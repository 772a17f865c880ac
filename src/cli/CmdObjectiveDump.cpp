/*
 * Prints one objective, read by its number from a database folder, as text or as JSON. The folder
 * is opened read-only. --tree sets the workspace's useTreeFiles setting before LoadObjective runs,
 * and printObjective labels the output with the file name chosen for the source's tree flag.
 */
#include "cli/Command.h"
#include "cli/Database.h"
#include "cli/ObjectiveCli.h"
#include "objectives/ObjectiveData.h"

namespace ns::cli {
namespace {

int run(const Args& args, ConsoleUi& ui) {
    const Command& self = registry().at("objective-dump");
    long long n = 0;
    // Exactly two words are required, and the objective number must lie from 0 to 65535.
    if (args.positional.size() != 2 || !parseInt(args.positional[1], n) || n < 0 || n > 65535)
        return usageError(self);
    Database db;
    if (!db.open(args.positional[0], Access::Read, ui)) return kExitFailed;
    Workspace& ws = *db.ws;
    ws.settings.useTreeFiles = args.has("--tree");
    // Any nonzero result of LoadObjective counts as failure.
    if (LoadObjective(ws, ws.objective, int(n), ui) != 0) return kExitFailed;
    printObjective(ws.objective, ocdFileName(ws.objective.source.treeFiles), args.has("--json"));
    return kExitOk;
}

Register reg({"objective-dump",
              "<dir> <ocd> [--tree] [--json]",
              "print one objective with its features, point headers and points (every field)",
              {},
              {"--tree", "--json"},
              run});

} // namespace
} // namespace ns::cli
