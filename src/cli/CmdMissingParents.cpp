/*
 * Runs the missing-parent check over a folder's classes and then lists, with their class-table
 * index, the classes whose names start with "!P-", "!L-" or "!L1-", followed by their count. The
 * folder is opened for writing only when --report asks for the report file, and for reading
 * otherwise. A bad --file-type is refused before anything is opened.
 */
#include "cli/CmdParentDatabase.h"
#include "database/DatabaseUtilities.h"

namespace ns::cli {
namespace {

int run(const Args& args, ConsoleUi& ui) {
    const Command& self = registry().at("missing-parents");
    if (args.positional.size() != 1) return usageError(self);
    bool bad = false;
    auto fileType = args.integer("--file-type", bad);
    // The File Type must be a whole number from 0 to 6. A non-number sets bad, and 7 or -1 is
    // refused with the same usage error.
    if (bad || (fileType && (*fileType < 0 || *fileType > 6)))
        return usageError(self, "--file-type takes a File Type number from 0 to 6");
    const bool report = args.has("--report");
    Database db;
    if (!db.open(args.positional[0], report ? Access::Write : Access::Read, ui)) return kExitFailed;
    Workspace& ws = *db.ws;
    // Without --file-type every class is checked ("View All"), and the report is named "Unknown".
    if (!checkMissingParents(ws.classes, ws.hdr, ws.settings, !fileType, fileType ? int(*fileType) : 0,
                             report, ui))
        return kExitFailed;
    int found = 0;
    // The list comes from the names as they stand after the check, and k is the class-table index
    // that is printed.
    for (int k = 0; k < ws.classes.count(); ++k) {
        const std::string& name = ws.classes.entries[std::size_t(k)].name;
        if (name.rfind("!P-", 0) == 0 || name.rfind("!L-", 0) == 0 || name.rfind("!L1-", 0) == 0) {
            std::printf("CT %d  %s\n", k, name.c_str());
            ++found;
        }
    }
    std::printf("%d classes without a parent or LOD1\n", found);
    return kExitOk;
}

Register reg({"missing-parents",
              "<dir> [--file-type T] [--report]",
              "list classes without a Normal parent, without LODs or without LOD1; --report writes "
              "MissingParent-LOD-<type>.txt in the objects folder",
              {"--file-type"},
              {"--report"},
              run});

} // namespace
} // namespace ns::cli
