/*
 * Two commands move one parent record between a database header and a parent text file. Export
 * opens the header read-only and writes the record to the file. Import opens the header for
 * writing, reads the file into the parent, and saves the header only when that read succeeded.
 */
#include "cli/CmdParentDatabase.h"
#include "database/ParentCommands.h"

namespace ns::cli {
namespace {

int exportDat(const Args& args, ConsoleUi& ui) {
    const Command& self = registry().at("parent-export-dat");
    // Needs exactly three words, and the parent must be a number from 0 to 4999; anything else
    // gives nullopt and then a usage error.
    auto parent = args.positional.size() == 3 ? parentArgument(args.positional[1]) : std::nullopt;
    if (!parent) return usageError(self);
    Database db;
    if (!db.open(args.positional[0], Access::Read, ui)) return kExitFailed;
    return writeParentDat(db.ws->hdr, *parent, args.positional[2], ui) ? kExitOk : kExitFailed;
}

// Reads the file into the parent, then saves the header as the view's "Update" does.
int importDat(const Args& args, ConsoleUi& ui) {
    const Command& self = registry().at("parent-import-dat");
    // The same argument shape as the export command.
    auto parent = args.positional.size() == 3 ? parentArgument(args.positional[1]) : std::nullopt;
    if (!parent) return usageError(self);
    Database db;
    // Write access is needed because the header is saved afterwards.
    if (!db.open(args.positional[0], Access::Write, ui)) return kExitFailed;
    if (!readParentDatInto(db.ws->hdr, *parent, args.positional[2], ui)) return kExitFailed;
    return db.ws->hdr.save(ui) ? kExitOk : kExitFailed;
}

// Both commands are registered from this file, each with its own handler.
Register regExport({"parent-export-dat",
                    "<dir> <parent> <out.dat>",
                    "write a parent record as an F4Patch parent text file",
                    {},
                    {},
                    exportDat});
Register regImport({"parent-import-dat",
                    "<dir> <parent> <in.dat>",
                    "read an F4Patch parent text file into a parent record and save the header",
                    {},
                    {},
                    importDat});

} // namespace
} // namespace ns::cli
