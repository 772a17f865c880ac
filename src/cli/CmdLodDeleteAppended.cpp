/*
 * Implements lod-delete-appended by opening the database for writing and passing its header to
 * deleteAppendedLod.
 */
#include "cli/Command.h"
#include "cli/Database.h"
#include "database/LodStore.h"

namespace ns::cli {
namespace {

int run(const Args& args, ConsoleUi& ui) {
    if (args.positional.size() != 1) return usageError(registry().at("lod-delete-appended"));
    Database db;
    if (!db.open(args.positional[0], Access::Write, ui)) return kExitFailed;
    // exitCode fails also when a question went unanswered.
    return exitCode(deleteAppendedLod(db.ws->hdr, ui), ui);
}

Register reg({"lod-delete-appended", "<dir> --yes", "drop the last entry of the LOD directory", {}, {}, run});

} // namespace
} // namespace ns::cli
