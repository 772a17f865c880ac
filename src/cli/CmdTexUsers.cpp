#include "cli/CmdTexDatabase.h"
#include "database/TextureStore.h"

#include <cstdio>

namespace ns::cli {
namespace {

int run(const Args& args, ConsoleUi& ui) {
    const Command& self = registry().at("tex-users");
    long long t = 0;
    if (args.positional.size() != 2 || !parseInt(args.positional[1], t) || t < 0 || t > 1000000)
        return usageError(self);
    return withTexDatabase(args.positional[0], Access::Read, ui, [&](Workspace& ws) {
        int uses = FindTextureUsers(ws, ui, int(t), true);
        if (uses < 0) return kExitFailed;
        std::printf("%d uses\n", uses);
        return kExitOk;
    });
}

Register reg({"tex-users",
              "<dir> <texture-number>",
              "find the LODs that use a texture; report in TextureUsedBy.txt",
              {},
              {},
              run});

} // namespace
} // namespace ns::cli
