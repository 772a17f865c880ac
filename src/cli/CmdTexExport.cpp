/*
 * Saves one texture, numbered 0 to 1000000, of a read-only folder as a bitmap file. Errors
 * reported through the console fail the command even when exportTexture returns true.
 */
#include "cli/Database.h"
#include "database/TextureStore.h"

namespace ns::cli {
namespace {

int run(const Args& args, ConsoleUi& ui) {
    long long t = 0;
    if (args.positional.size() != 3 || !parseInt(args.positional[1], t) || t < 0 || t > 1000000)
        return usageError(registry().at("tex-export"));
    return withDatabase(args.positional[0], Access::Read, ui, [&](Workspace& ws) {
        return exportTexture(ws, int(t), args.positional[2], ui) && ui.errors == 0 ? kExitOk : kExitFailed;
    });
}

Register
    reg({"tex-export", "<dir> <texture-number> <out.bmp>", "save a texture as an 8-bit bitmap", {}, {}, run});

} // namespace
} // namespace ns::cli
