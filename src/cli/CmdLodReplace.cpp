#include "cli/CmdLodWorkspace.h"
#include "cli/Command.h"
#include "database/LodStore.h"

#include <cstdio>

namespace ns::cli {
namespace {

int run(const Args& args, ConsoleUi& ui) {
    const Command& self = registry().at("lod-replace");
    long long n = 0;
    if (args.positional.size() != 3) return usageError(self);
    if (!parseInt(args.positional[1], n) || n < 0 || n > INT32_MAX)
        return usageError(self, "the LOD number must be a whole number from 0");
    LodWorkspace db;
    if (!db.open(args.positional[0], ui)) return kExitFailed;
    ui.quietProgress = true;
    if (!loadLodByNumber(*db.ws, static_cast<int>(n), -1, ui)) return kExitFailed;
    if (!replaceModel(*db.ws, ui, args.positional[2]) || ui.unanswered) return kExitFailed;
    std::printf("LOD# %lld replaced by %s\n", n, args.positional[2].c_str());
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
