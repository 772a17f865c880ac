/*
 * Deletes one texture of a folder opened for writing. The number must parse as a whole number from
 * -1 to 1000000, checked before the int cast, and -1 names the last texture.
 */
#include "cli/Database.h"
#include "database/TextureStore.h"

namespace ns::cli {
namespace {

int run(const Args& args, ConsoleUi& ui) {
    long long t = 0;
    if (args.positional.size() != 2 || !parseInt(args.positional[1], t) || t < -1 || t > 1000000)
        return usageError(registry().at("tex-delete"));
    return withDatabase(args.positional[0], Access::Write, ui,
                        [&](Workspace& ws) { return deleteTexture(ws, int(t), ui) ? kExitOk : kExitFailed; });
}

Register reg({"tex-delete",
              "<dir> <texture-number|-1>",
              "delete a texture (-1: the last one) from the directory",
              {},
              {},
              run});

} // namespace
} // namespace ns::cli
