/*
 * Opens the parent database for writing, trims the NCTR texts of its classes with trimNctr and
 * prints how many changed; a negative count ends with kExitFailed.
 */
#include "cli/CmdParentDatabase.h"
#include "database/DatabaseUtilities.h"

namespace ns::cli {
namespace {

int run(const Args& args, ConsoleUi& ui) {
    if (args.positional.size() != 1) return usageError(registry().at("trim-nctr"));
    Database db;
    if (!openParentDatabase(db, args.positional[0], Access::Write, ui)) return kExitFailed;
    int changed = trimNctr(db.ws->classes, db.ws->settings, ui);
    if (changed < 0) return kExitFailed;
    std::printf("%d NCTR texts changed\n", changed);
    return kExitOk;
}

Register
    reg({"trim-nctr", "<dir>", "remove the blanks of the vehicles' NCTR texts in Falcon4.vcd", {}, {}, run});

} // namespace
} // namespace ns::cli
