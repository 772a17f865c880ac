/*
 * Implements lod-resave. The input LOD is parsed, generatePointers lays the model out anew and
 * writeImageFile writes it to the second path.
 */
#include "cli/Command.h"
#include "cli/LodCliOptions.h"
#include "lodmodel/LodParser.h"
#include "lodmodel/LodWriter.h"

namespace ns::cli {
namespace {

int run(const Args& args, ConsoleUi& ui) {
    const Command& self = registry().at("lod-resave");
    if (args.positional.size() != 2) return usageError(self);
    LodModel model;
    if (int code = loadLodArgument(args, self, ui, model); code != kExitOk) return code;
    // generatePointers runs first, and its failure stops the write through the short-circuit.
    if (!generatePointers(model, ui) || !writeImageFile(model, ui, args.positional[1])) return kExitFailed;
    return kExitOk;
}

Register reg({"lod-resave",
              "<in.lod> <out.lod> [--max-nodes N] [--colors N]",
              "parse a LOD image, lay it out anew and write it to another file",
              {"--max-nodes", "--colors"},
              {},
              run});

} // namespace
} // namespace ns::cli
