/*
 * Checks every texture of a folder opened for writing and prints how many are bad. It fails when
 * any are bad, or when the check itself fails.
 */
#include "cli/Database.h"
#include "database/TextureStore.h"

#include <cstdio>

namespace ns::cli {
namespace {

int run(const Args& args, ConsoleUi& ui) {
    if (args.positional.size() != 1) return usageError(registry().at("tex-check"));
    return withDatabase(args.positional[0], Access::Write, ui, [&](Workspace& ws) {
        Result<int> bad = checkBadTextures(ws, ui);
        if (!bad) return kExitFailed;
        std::printf("%d bad textures\n", *bad);
        return *bad == 0 ? kExitOk : kExitFailed;
    });
}

Register reg(
    {"tex-check", "<dir>", "check every texture of KoreaObj.tex; report in BadTextures.txt", {}, {}, run});

} // namespace
} // namespace ns::cli
