/*
 * Opens a database folder read-only and lets checkPalettes report, through ui, the palettes no
 * texture uses. The callback returns success whatever it finds.
 */
#include "cli/Database.h"
#include "database/Palettes.h"

namespace ns::cli {
namespace {

int run(const Args& args, ConsoleUi& ui) {
    if (args.positional.size() != 1) return usageError(registry().at("palette-check"));
    return withDatabase(args.positional[0], Access::Read, ui, [&](Workspace& ws) {
        checkPalettes(ws.hdr, ui);
        return kExitOk;
    });
}

Register reg({"palette-check", "<dir>", "count the palettes no texture uses", {}, {}, run});

} // namespace
} // namespace ns::cli
