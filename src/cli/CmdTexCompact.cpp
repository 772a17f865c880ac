#include "cli/Database.h"
#include "database/TextureStore.h"

namespace ns::cli {
namespace {

int run(const Args& args, ConsoleUi& ui) {
    if (args.positional.size() != 1) return usageError(registry().at("tex-compact"));
    return withDatabase(args.positional[0], ui, [&](Workspace& ws) {
        TextureCompaction mode =
            args.has("--check") ? TextureCompaction::CheckOnly : TextureCompaction::Compact;
        return compactTextureFile(ws, ui, mode) ? kExitOk : kExitFailed;
    });
}

Register reg({"tex-compact",
              "<dir> [--check]",
              "remove ghost bytes from KoreaObj.tex (--check only looks)",
              {},
              {"--check"},
              run});

} // namespace
} // namespace ns::cli
