/*
 * Compacts a folder's texture file, or with --check only inspects it; the folder is opened
 * read-only for the check and for writing otherwise.
 */
#include "cli/Database.h"
#include "database/TextureStore.h"

namespace ns::cli {
namespace {

int run(const Args& args, ConsoleUi& ui) {
    if (args.positional.size() != 1) return usageError(registry().at("tex-compact"));
    const bool check = args.has("--check");
    return withDatabase(args.positional[0], check ? Access::Read : Access::Write, ui, [&](Workspace& ws) {
        // A failure from compactTextureFile in either mode gives the failed exit.
        TextureCompaction mode = check ? TextureCompaction::CheckOnly : TextureCompaction::Compact;
        return compactTextureFile(ws, ui, mode) ? kExitOk : kExitFailed;
    });
}

Register reg({"tex-compact",
              "<dir> --yes | --check",
              "remove ghost bytes from KoreaObj.tex (--check only looks)",
              {},
              {"--check"},
              run});

} // namespace
} // namespace ns::cli
