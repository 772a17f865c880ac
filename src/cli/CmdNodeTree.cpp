// node-tree: OutputTree.txt of a LOD file, written into a folder.
#include "cli/Command.h"
#include "cli/LodCliOptions.h"
#include "lodmodel/TableListing.h"

#include <filesystem>

namespace ns::cli {
namespace {

int run(const Args& args, ConsoleUi& ui) {
    const Command& self = registry().at("node-tree");
    // Takes exactly two words: the LOD file and the target folder.
    if (args.positional.size() != 2) return usageError(self);
    std::error_code ec;
    // The error_code overload makes an unreadable path return false instead of throwing.
    if (!std::filesystem::is_directory(args.positional[1], ec))
        return usageError(self, "the folder must exist");
    LodModel model;
    if (int code = loadLodArgument(args, self, ui, model); code != kExitOk) return code;
    // The exit code follows whether outputNodeTree succeeded in writing into the folder.
    return outputNodeTree(model, args.positional[1], ui) ? kExitOk : kExitFailed;
}

Register reg({"node-tree",
              "<file.lod> <folder> [--max-nodes N] [--colors N]",
              "write OutputTree.txt, one line per node, into the folder",
              {"--max-nodes", "--colors"},
              {},
              run});

} // namespace
} // namespace ns::cli
