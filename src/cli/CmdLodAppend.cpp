#include "cli/CmdLodWorkspace.h"
#include "cli/Command.h"
#include "database/LodStore.h"

#include <cstdio>

namespace ns::cli {
namespace {

int run(const Args& args, ConsoleUi& ui) {
    if (args.positional.size() != 2) return usageError(registry().at("lod-append"));
    LodWorkspace db;
    if (!db.open(args.positional[0], Access::Write, ui)) return kExitFailed;
    ui.files.push_back(args.positional[1]);
    AppendResult r = appendLod(*db.ws, ui, AppendMode::Interactive);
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
