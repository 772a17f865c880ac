#include "cli/CmdLodWorkspace.h"
#include "cli/Command.h"
#include "database/LodStore.h"

#include <cstdio>

namespace ns::cli {
namespace {

int run(const Args& args, ConsoleUi& ui) {
    const Command& self = registry().at("lod-extract");
    long long n = 0;
    if (args.positional.size() != 3) return usageError(self);
    if (!parseInt(args.positional[1], n) || n < 0 || n > INT32_MAX)
        return usageError(self, "the LOD number must be a whole number from 0");
    LodWorkspace db;
    if (!db.open(args.positional[0], ui)) return kExitFailed;
    if (!extractLod(*db.ws, static_cast<int>(n), args.positional[2], ui)) return kExitFailed;
    std::printf("LOD# %lld written to %s\n", n, args.positional[2].c_str());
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
