#pragma once
// Options shared by the LOD image commands.
#include "cli/Command.h"
#include "lodmodel/LodParser.h"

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

} // namespace ns::cli
