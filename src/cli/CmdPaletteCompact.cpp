/*
 * Opens a database folder for writing and runs compactPalettes on its header, which drops unused
 * palettes and renumbers the rest. The exit code follows its result.
 */
#include "cli/Database.h"
#include "database/Palettes.h"

namespace ns::cli {
namespace {

int run(const Args& args, ConsoleUi& ui) {
    if (args.positional.size() != 1) return usageError(registry().at("palette-compact"));
    return withDatabase(args.positional[0], Access::Write, ui,
                        [&](Workspace& ws) { return compactPalettes(ws.hdr, ui) ? kExitOk : kExitFailed; });
}

Register reg(
    {"palette-compact", "<dir>", "remove the palettes no texture uses and renumber the rest", {}, {}, run});

} // namespace
} // namespace ns::cli
