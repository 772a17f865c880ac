/*
 * Implements lod-extract. It opens the database for reading with a checked LOD number and writes
 * that LOD to the third positional path.
 */
#include "cli/Command.h"
#include "cli/Database.h"
#include "database/LodStore.h"

#include <cstdio>

namespace ns::cli {
namespace {

int run(const Args& args, ConsoleUi& ui) {
    const Command& self = registry().at("lod-extract");
    Database db;
    int n = 0;
    // openWithLodNumber demands three positionals, so positional[2] exists here.
    if (int code = openWithLodNumber(args, self, Access::Read, ui, db, n); code != kExitOk) return code;
    if (!extractLod(*db.ws, n, args.positional[2], ui)) return kExitFailed;
    std::printf("LOD# %d written to %s\n", n, args.positional[2].c_str());
    return kExitOk;
}

Register reg({"lod-extract",
              "<dir> <lod-number> <out.lod>",
              "write one LOD of KoreaObj.lod to a file of its own",
              {},
              {},
              run});

} // namespace
} // namespace ns::cli
