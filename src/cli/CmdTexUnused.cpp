/*
 * Opens the database read-only, counts the textures no LOD uses with findUnusedTextures and prints
 * the count; a failed search gives kExitFailed.
 */
#include "cli/Database.h"
#include "database/TextureStore.h"

#include <cstdio>

namespace ns::cli {
namespace {

int run(const Args& args, ConsoleUi& ui) {
    if (args.positional.size() != 1) return usageError(registry().at("tex-unused"));
    return withDatabase(args.positional[0], Access::Read, ui, [&](Workspace& ws) {
        Result<int> unused = findUnusedTextures(ws, ui, true);
        // An empty Result ends the command with kExitFailed and prints no count.
        if (!unused) return kExitFailed;
        std::printf("%d unused textures\n", *unused);
        return kExitOk;
    });
}

Register
    reg({"tex-unused", "<dir>", "list the textures no LOD uses; report in UnusedTextures.txt", {}, {}, run});

} // namespace
} // namespace ns::cli
