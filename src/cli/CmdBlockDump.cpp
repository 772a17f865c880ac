// block-dump: the nodes of a block file in lod-dump's form, links as the block holds them (0 is its
// first node).
#include "cli/Command.h"
#include "cli/NodeDump.h"
#include "lodmodel/BlockFile.h"
#include "lodmodel/SideFiles.h"
#include "platform/TextFormat.h"

#include <cstdio>

namespace ns::cli {
namespace {

int run(const Args& args, ConsoleUi& ui) {
    const Command& self = registry().at("block-dump");
    // Exactly one block file is taken; any other count prints the usage.
    if (args.positional.size() != 1) return usageError(self);
    bool bad = false;
    auto colors = args.integer("--colors", bad);
    // A --colors that is not a whole number sets bad. One outside 0 to 1000000 is also refused.
    // Without --colors, parseBlock is given 2000.
    if (bad || (colors && (*colors < 0 || *colors > 1000000)))
        return usageError(self, "--colors takes 0 to 1000000");
    std::vector<uint8_t> bytes;
    if (!readSideFile(args.positional[0], bytes, ui)) return kExitFailed;
    std::vector<NodeRecord> nodes;
    if (!parseBlock(bytes, colors ? int(*colors) : 2000, ui, nodes)) return kExitFailed;
    // Labels are the block-relative position and the kind name, for example "3.<kind>" for the
    // fourth node, matching links where 0 is the first node.
    for (std::size_t k = 0; k < nodes.size(); ++k)
        nodes[k].label = formatText("%d.%s", int(k), kindName(nodes[k].kind()));
    if (args.has("--json")) {
        std::printf("{\"nodeCount\": %d, \"nodes\": [", int(nodes.size()));
        for (std::size_t k = 0; k < nodes.size(); ++k)
            std::printf("%s\n  %s", k ? "," : "", nodeJson(nodes[k], int(k), true).c_str());
        std::printf("\n]}\n");
        return kExitOk;
    }
    std::printf("%d block nodes\n", int(nodes.size()));
    for (const NodeRecord& n : nodes)
        std::fputs(nodeLine(n).c_str(), stdout);
    return kExitOk;
}

Register reg({"block-dump",
              "<in.blk> [--json] [--colors N]",
              "list the nodes of a block file, links block-relative (0 is its first node)",
              {"--colors"},
              {"--json"},
              run});

} // namespace
} // namespace ns::cli
