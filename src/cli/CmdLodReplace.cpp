/*
 * Implements lod-replace. It opens the database for writing and loads the numbered LOD into the
 * workspace. replaceModelWith then puts the given file's model in its place.
 */
#include "cli/Command.h"
#include "cli/Database.h"
#include "database/LodStore.h"

#include <cstdio>

namespace ns::cli {
namespace {

int run(const Args& args, ConsoleUi& ui) {
    const Command& self = registry().at("lod-replace");
    Database db;
    int n = 0;
    if (int code = openWithLodNumber(args, self, Access::Write, ui, db, n); code != kExitOk) return code;
    ui.quietProgress = true;
    // The numbered LOD must be in the workspace before replaceModelWith runs; -1 is passed as it
    // stands.
    if (!loadLodByNumber(*db.ws, n, -1, ui)) return kExitFailed;
    // An unanswered question fails the command even when the replacement succeeded.
    if (!replaceModelWith(*db.ws, args.positional[2], ui) || ui.unanswered) return kExitFailed;
    std::printf("LOD# %d replaced by %s\n", n, args.positional[2].c_str());
    return kExitOk;
}

Register reg({"lod-replace",
              "<dir> <lod-number> <file.lod> --yes",
              "put the LOD of a file in place of a LOD of KoreaObj.lod",
              {},
              {},
              run});

} // namespace
} // namespace ns::cli
