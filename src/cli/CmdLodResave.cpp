#include "cli/Command.h"
#include "cli/LodCliOptions.h"
#include "lodmodel/LodParser.h"
#include "lodmodel/LodWriter.h"

namespace ns::cli {
namespace {

int run(const Args& args, ConsoleUi& ui) {
    const Command& self = registry().at("lod-resave");
    if (args.positional.size() != 2) return usageError(self);
    ParseLimits limits;
    std::string why;
    if (!lodParseLimits(args, limits, why)) return usageError(self, why);
    LodModel model;
    if (!parseLodFile(args.positional[0], limits, ui, model)) {
        if (ui.errors == 0)
            ui.message("Could not read the LOD file " + args.positional[0] + ".", "Error", Icon::Error);
        ui.message("Model failed to load.  Aborting.", "Model Load Error", Icon::Error);
        return kExitFailed;
    }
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
