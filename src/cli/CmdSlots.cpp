// slot-export and slot-import: the slot positions of a LOD file carried over through a slot file.
#include "cli/CmdModelSource.h"
#include "cli/Command.h"
#include "cli/LodCliOptions.h"
#include "lodmodel/SlotFile.h"

#include <cstdio>

namespace ns::cli {
namespace {

// Two positionals: the LOD file and the slot file to write. The printed count comes from
// slotNodeCount on the loaded model.
int exportRun(const Args& args, ConsoleUi& ui) {
    const Command& self = registry().at("slot-export");
    if (args.positional.size() != 2) return usageError(self);
    LodModel model;
    if (int code = loadLodArgument(args, self, ui, model); code != kExitOk) return code;
    if (!exportSlots(model, args.positional[1], ui)) return kExitFailed;
    std::printf("%d slots written to %s\n", slotNodeCount(model), args.positional[1].c_str());
    return kExitOk;
}

// Three positionals: the LOD file, the slot file and the output file. The slots are applied to the
// model in memory, then the whole model is written to the third path. Nothing is written when the
// import fails.
int importRun(const Args& args, ConsoleUi& ui) {
    const Command& self = registry().at("slot-import");
    if (args.positional.size() != 3) return usageError(self);
    LodModel model;
    if (int code = loadLodArgument(args, self, ui, model); code != kExitOk) return code;
    if (!importSlots(model, args.positional[1], ui)) return kExitFailed;
    if (!writeModel(model, args.positional[2], ui)) return kExitFailed;
    std::printf("slots of %s applied; %d nodes written to %s\n", args.positional[1].c_str(),
                model.nodeCount(), args.positional[2].c_str());
    return kExitOk;
}

// Both slot commands take --max-nodes and --colors as value options and have no flags.
Register exportReg({"slot-export",
                    "<file.lod> <out.slt> [--max-nodes N] [--colors N]",
                    "write the positions and axes of a LOD's Slot nodes to a slot file",
                    {"--max-nodes", "--colors"},
                    {},
                    exportRun});

Register
    importReg({"slot-import",
               "<file.lod> <in.slt> <out.lod> [--max-nodes N] [--colors N]",
               "give the Slot nodes of a LOD the positions and axes of a slot file, written to a new file",
               {"--max-nodes", "--colors"},
               {},
               importRun});

} // namespace
} // namespace ns::cli
