/*
 * Implements lod-append. It opens the database for writing, appends the file with appendLodFile in
 * interactive mode and prints only the new LOD number.
 */
#include "cli/Command.h"
#include "cli/Database.h"
#include "database/LodStore.h"

#include <cstdio>

namespace ns::cli {
namespace {

int run(const Args& args, ConsoleUi& ui) {
    if (args.positional.size() != 2) return usageError(registry().at("lod-append"));
    Database db;
    if (!db.open(args.positional[0], Access::Write, ui)) return kExitFailed;
    AppendResult r = appendLodFile(*db.ws, args.positional[1], AppendMode::Interactive, ui);
    // A question left unanswered fails the command even when the append itself reports ok.
    if (!r.ok || ui.unanswered) return kExitFailed;
    std::printf("%d\n", r.lodNumber);
    return kExitOk;
}

Register reg({"lod-append",
              "<dir> <file.lod> --yes",
              "append a LOD file to KoreaObj.lod and print its new LOD number",
              {},
              {},
              run});

} // namespace
} // namespace ns::cli
