/*
 * Registers two read-only searches: lod-users counts the classes whose parents use a LOD, and
 * parent-users counts the classes that use a parent. Both print the count and return kExitFailed
 * on a negative count. --silent is passed to findLodUsers as a flag, while for parent-users it
 * selects findParentUsers over the report-writing search.
 */
#include "cli/CmdParentDatabase.h"
#include "database/DatabaseUtilities.h"
#include "database/ParentUsers.h"

namespace ns::cli {
namespace {

int lodUsers(const Args& args, ConsoleUi& ui) {
    const Command& self = registry().at("lod-users");
    long long lod = 0;
    // The LOD number must not exceed INT32_MAX before it is narrowed to int.
    if (args.positional.size() != 2 || !parseInt(args.positional[1], lod) || lod < 0 || lod > INT32_MAX)
        return usageError(self);
    Database db;
    if (!db.open(args.positional[0], Access::Read, ui)) return kExitFailed;
    int uses = findLodUsers(db.ws->hdr, db.ws->settings, reportFolder(), int(lod), !args.has("--silent"), ui);
    if (uses < 0) return kExitFailed;
    std::printf("%d uses\n", uses);
    return kExitOk;
}

int parentUsers(const Args& args, ConsoleUi& ui) {
    const Command& self = registry().at("parent-users");
    auto parent = args.positional.size() == 2 ? parentArgument(args.positional[1]) : std::nullopt;
    if (!parent) return usageError(self);
    // The guard holds the database open for the rest of the function, while the search reads
    // through settings whose objects folder is the given directory.
    DatabaseGuard guard;
    if (!guard.open(args.positional[0], Access::Read, ui)) return kExitFailed;
    AppSettings settings;
    settings.objectsFolder = withTrailingSeparator(args.positional[0]);
    int uses = 0;
    if (args.has("--silent")) {
        uses = findParentUsers(settings, *parent);
        // The silent search takes no ui, so its failure is reported here, naming the file it
        // reads.
        if (uses < 0)
            ui.message(settings.gameFile("Falcon4.ct").string() +
                           " could not be read, or its size does not agree with its record count.",
                       "Error", Icon::Error);
    } else {
        uses = findParentUsersReport(settings, reportFolder(), *parent, ui);
    }
    if (uses < 0) return kExitFailed;
    std::printf("%d uses\n", uses);
    return kExitOk;
}

Register regLod({"lod-users",
                 "<dir> <lod> [--silent]",
                 "find the classes whose parents use a LOD; report in LODUsedBy.txt (--silent counts slots)",
                 {},
                 {"--silent"},
                 lodUsers});
Register regParent({"parent-users",
                    "<dir> <parent> [--silent]",
                    "find the classes that use a parent; report in ParentUsedBy.txt",
                    {},
                    {"--silent"},
                    parentUsers});

} // namespace
} // namespace ns::cli
