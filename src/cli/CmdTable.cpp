// table: the vector, normal or texture table a node's table dialog shows, as the "Output Text" listing.
#include "cli/CmdModelSource.h"
#include "cli/Command.h"
#include "lodmodel/NodeClipboard.h"
#include "lodmodel/SideFiles.h"
#include "lodmodel/TableListing.h"

#include <cstdio>

namespace ns::cli {
namespace {

int run(const Args& args, ConsoleUi& ui) {
    const Command& self = registry().at("table");
    NodeArguments at;
    if (int code = readNodeArguments(args, self, 1, at); code != kExitOk) return code;
    const std::string& which = args.positional[at.sourceWords + 1];
    if (which != "vectors" && which != "normals" && which != "textures")
        return usageError(self, "the table is vectors, normals or textures");
    ModelSource src;
    if (int code = openNodeModel(args, self, ui, at, src); code != kExitOk) return code;
    const LodModel& model = *src.model;
    const int node = at.node;
    std::string text;
    if (which == "textures") {
        // The texture numbers every polygon's texture refers to are the Root's.
        text = textureListing(model.nodes.front().textures);
    } else {
        // A container's own tables; for any other node those of its table owner, as its dialog shows them.
        WorkingCopy wc;
        makeWorkingCopy(model, node, wc);
        const NodeRecord& n = model.nodes[std::size_t(node)];
        const bool own = isTableOwner(n.kind());
        text = which == "vectors" ? tableListing(ListingKind::Vectors, own ? n.vectors : wc.vectors)
                                  : tableListing(ListingKind::Normals, own ? n.normals : wc.normals);
    }
    if (!args.has("--out")) {
        std::fwrite(text.data(), 1, text.size(), stdout);
        return kExitOk;
    }
    const std::string& out = args.options.at("--out");
    if (!outputAllowed(src, out, ui)) return kExitFailed;
    return writeSideFile(out, text, ui) ? kExitOk : kExitFailed;
}

Register reg(
    {"table",
     "<dir|file.lod> [lod] <node> vectors|normals|textures [--out <file.txt>] [--max-nodes N] [--colors N]",
     "list the vector or normal table a node's dialog shows (its table owner's), or the Root's textures",
     {"--out", "--max-nodes", "--colors"},
     {},
     run});

} // namespace
} // namespace ns::cli
