/*
 * Writes every palette of a database folder's header into an output folder, in the format chosen
 * by exactly one of the --psp and --act flags. The folder path gets a trailing separator before
 * the export call, and the exit code follows whether a result came back.
 */
#include "cli/Database.h"
#include "database/Palettes.h"
#include "platform/FileSystem.h"

namespace ns::cli {
namespace {

int run(const Args& args, ConsoleUi& ui) {
    const Command& self = registry().at("palette-export");
    // Comparing the two flags refuses both when both are given and when neither is given.
    if (args.positional.size() != 2 || args.has("--psp") == args.has("--act"))
        return usageError(self, "give the two folders and one of --psp or --act");
    return withDatabase(args.positional[0], Access::Read, ui, [&](Workspace& ws) {
        // The separator lets the exporters append file names directly to the folder path.
        const std::string folder = withTrailingSeparator(args.positional[1]);
        Result<int> files =
            args.has("--psp") ? exportPspPalettes(ws.hdr, folder, ui) : exportActPalettes(ws.hdr, folder, ui);
        return files ? kExitOk : kExitFailed;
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
