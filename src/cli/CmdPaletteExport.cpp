#include "cli/CmdTexDatabase.h"
#include "database/Palettes.h"

namespace ns::cli {
namespace {

int run(const Args& args, ConsoleUi& ui) {
    const Command& self = registry().at("palette-export");
    if (args.positional.size() != 2 || args.has("--psp") == args.has("--act"))
        return usageError(self, "give the two folders and one of --psp or --act");
    return withTexDatabase(args.positional[0], Access::Read, ui, [&](Workspace& ws) {
        // The exports write to the remembered bitmap folder.
        ws.store.write("Paths", "Textures", withTrailingSeparator(args.positional[1]));
        int files = args.has("--psp") ? ExportPspPalettes(ws, ui) : ExportActPalettes(ws, ui);
        return files >= 0 ? kExitOk : kExitFailed;
    });
}

Register reg({"palette-export",
              "<dir> <out-folder> --psp|--act",
              "write every palette as a Paint Shop Pro .pal or a Photoshop .act file",
              {},
              {"--psp", "--act"},
              run});

} // namespace
} // namespace ns::cli
