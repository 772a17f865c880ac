/*
 * Implements lod-dump. loadLodArgument reads the one LOD file, and its nodes are printed as a JSON
 * array, with tables on request, or as one nodeLine each after a count line.
 */
#include "cli/Command.h"
#include "cli/LodCliOptions.h"
#include "cli/NodeDump.h"
#include "lodmodel/LodParser.h"

#include <cstdio>
#include <string>

namespace ns::cli {
namespace {

int run(const Args& args, ConsoleUi& ui) {
    const Command& self = registry().at("lod-dump");
    if (args.positional.size() != 1) return usageError(self);
    LodModel model;
    if (int code = loadLodArgument(args, self, ui, model); code != kExitOk) return code;
    // This check runs after the load, so a file that fails to load reports that first.
    if (args.has("--tables") && !args.has("--json")) return usageError(self, "--tables goes with --json");
    if (args.has("--json")) {
        std::printf("{\"nodeCount\": %d, \"nodes\": [", model.nodeCount());
        // Each node's position in model.nodes is passed as its number. Every node after the first
        // is preceded by a comma.
        for (int i = 0; i < model.nodeCount(); ++i)
            std::printf("%s\n  %s", i ? "," : "", nodeJson(model.nodes[i], i, args.has("--tables")).c_str());
        std::printf("\n]}\n");
        return kExitOk;
    }
    std::printf("%d nodes, view extent %g\n", model.nodeCount(), double(model.viewExtent));
    for (const NodeRecord& n : model.nodes)
        std::fputs(nodeLine(n).c_str(), stdout);
    return kExitOk;
}

Register reg({"lod-dump",
              "<in.lod> [--json [--tables]] [--max-nodes N] [--colors N]",
              "list the nodes of a LOD image as the editor reads them",
              {"--max-nodes", "--colors"},
              {"--json", "--tables"},
              run});

} // namespace
} // namespace ns::cli
