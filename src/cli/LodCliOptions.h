#pragma once
// Options shared by the LOD image commands.
#include "cli/Command.h"
#include "lodmodel/LodParser.h"

#include <string>

namespace ns::cli {

// Reads --max-nodes (default 5000) and --colors (default 2000); false on a bad value.
inline bool lodParseLimits(const Args& args, ParseLimits& limits, std::string& why) {
    bool bad = false;
    auto maxNodes = args.integer("--max-nodes", bad);
    auto colors = args.integer("--colors", bad);
    if (bad || (maxNodes && (*maxNodes < 1 || *maxNodes > 1000000)) ||
        (colors && (*colors < 0 || *colors > 1000000))) {
        why = "--max-nodes takes 1 to 1000000, --colors 0 to 1000000";
        return false;
    }
    limits.maxNodes = maxNodes ? int(*maxNodes) : 5000;
    limits.colorCount = colors ? int(*colors) : 2000;
    return true;
}

// Parses the LOD file named by the first argument with the limits of the options. kExitOk when the
// model loaded, else the exit code to return (a bad option, or a file that did not load, reported).
inline int loadLodArgument(const Args& args, const Command& self, ConsoleUi& ui, LodModel& model) {
    ParseLimits limits;
    std::string why;
    if (!lodParseLimits(args, limits, why)) return usageError(self, why);
    const std::string& file = args.positional[0];
    if (parseLodFile(file, limits, ui, model)) return kExitOk;
    if (ui.errors == 0) ui.message("Could not read the LOD file " + file + ".", "Error", Icon::Error);
    ui.message("Model failed to load.  Aborting.", "Model Load Error", Icon::Error);
    return kExitFailed;
}

} // namespace ns::cli
