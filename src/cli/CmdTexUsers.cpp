/*
 * Opens the database read-only, counts the uses of one texture number with findTextureUsers and
 * prints that count.
 */
#include "cli/Database.h"
#include "database/TextureStore.h"

#include <cstdio>

namespace ns::cli {
namespace {

int run(const Args& args, ConsoleUi& ui) {
    const Command& self = registry().at("tex-users");
    long long t = 0;
    // Exactly two arguments are needed, and the texture number must lie from 0 to 1000000;
    // anything else prints the usage.
    if (args.positional.size() != 2 || !parseInt(args.positional[1], t) || t < 0 || t > 1000000)
        return usageError(self);
    return withDatabase(args.positional[0], Access::Read, ui, [&](Workspace& ws) {
        Result<int> uses = findTextureUsers(ws, ui, int(t), true);
        if (!uses) return kExitFailed;
        std::printf("%d uses\n", *uses);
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
