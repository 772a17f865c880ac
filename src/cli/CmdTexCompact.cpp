#include "cli/CmdTexDatabase.h"
#include "database/TextureStore.h"

namespace ns::cli {
namespace {

int run(const Args& args, ConsoleUi& ui) {
    if (args.positional.size() != 1) return usageError(registry().at("tex-compact"));
    const bool check = args.has("--check");
    return withTexDatabase(args.positional[0], check ? Access::Read : Access::Write, ui, [&](Workspace& ws) {
        int mode = check ? kCompactCheckOnly : kCompactWithMessages;
        return CompactTextureFile(ws, ui, mode) ? kExitOk : kExitFailed;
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
