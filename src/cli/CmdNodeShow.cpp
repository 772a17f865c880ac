// node-show: what a node's property dialog shows, and the warning its "Accept" would give.
#include "cli/CmdModelSource.h"
#include "cli/Command.h"
#include "cli/NodeDump.h"
#include "lodediting/LodEditor.h"
#include "lodediting/NodeDialogs.h"
#include "platform/TextFormat.h"

#include <cstdio>

namespace ns::cli {
namespace {

// Pads to a width of 10 with six decimals, so 1.5f becomes "  1.500000" and columns of these
// values line up.
std::string f6(float v) {
    return formatText("%10.6f", double(v));
}

// The three components as f6 fields joined by single spaces.
std::string vec(Vec3 v) {
    return f6(v.x) + " " + f6(v.y) + " " + f6(v.z);
}

// A node link is printed as a plain decimal, so -1 stays "-1".
std::string link(int v) {
    return std::to_string(v);
}

// The dialog's fields as lines of "Name: value".
std::string dialogText(const LodModel& model, const WorkingCopy& wc) {
    // Every field is read from the working copy; the model is used only for the root node's
    // texture list in the primitive case.
    const NodeRecord& n = wc.copy;
    std::string out;
    auto line = [&](const std::string& name, const std::string& value) { out += name + ": " + value + "\n"; };
    // Lower-case hex with no padding, so a value of 26 prints as 0x1a.
    line("VFT", formatText("0x%x", unsigned(n.vft)));
    line("chPtr", link(n.chPtr));
    // Each kind adds its own field lines after the two common ones; kinds not listed reach default
    // and show only VFT and chPtr.
    switch (n.kind()) {
    case NodeKind::Root:
        line("nxPtr", link(n.nxPtr));
        line("Textures", std::to_string(n.textures.size()));
        line("Vectors", std::to_string(n.vectors.size()));
        line("Normals", std::to_string(n.normals.size()));
        // Script numbers are shifted by one into scriptNames(), so script -1 shows
        // scriptNames()[0] and script 2 shows scriptNames()[3]; a number whose shifted index falls
        // outside the list is printed as the raw number.
        line("Script", n.script + 1 >= 0 && n.script + 1 < int(scriptNames().size())
                           ? scriptNames()[std::size_t(n.script + 1)]
                           : std::to_string(n.script));
        // One line per root texture slot, giving its index and the stored value.
        for (std::size_t t = 0; t < n.textures.size(); ++t)
            line("Texture " + std::to_string(t), std::to_string(n.textures[t]));
        break;
    case NodeKind::SubTree:
    case NodeKind::Special:
        line("nxPtr", link(n.nxPtr));
        line("Vectors", std::to_string(n.vectors.size()));
        // SubTree and Special share this case; only SubTree adds the Normals line and only Special
        // adds the Type line.
        if (n.kind() == NodeKind::SubTree) line("Normals", std::to_string(n.normals.size()));
        if (n.kind() == NodeKind::Special) line("Type", std::to_string(n.specialType));
        break;
    case NodeKind::Slot:
        line("Slot #", std::to_string(n.slotNumber));
        line("i", vec(n.axisI));
        line("j", vec(n.axisJ));
        line("k", vec(n.axisK));
        line("Location", vec(n.location));
        break;
    case NodeKind::DOF:
        line("nxPtr", link(n.nxPtr));
        line("DOF #", std::to_string(n.dofNumber));
        line("Vectors", std::to_string(n.vectors.size()));
        line("Normals", std::to_string(n.normals.size()));
        line("i", vec(n.axisI));
        line("j", vec(n.axisJ));
        line("k", vec(n.axisK));
        line("Translation", vec(n.translation));
        break;
    case NodeKind::Switch:
        line("Switch #", std::to_string(n.switchNumber));
        line("Switch States", std::to_string(n.states.size()));
        // Switch state lines come preformatted from switchStateLine and get no "Name: " prefix.
        for (std::size_t s = 0; s < n.states.size(); ++s)
            out += switchStateLine(int(s), n.states[s]) + "\n";
        break;
    case NodeKind::Split:
        line("Front Ptr", link(n.frontPtr));
        line("Back Ptr", link(n.backPtr));
        // The first three plane values are printed as the normal and the fourth as its location.
        line("nx ny nz", f6(n.plane[0]) + " " + f6(n.plane[1]) + " " + f6(n.plane[2]));
        line("Location", f6(n.plane[3]));
        break;
    case NodeKind::LitString:
        line("nVert", std::to_string(n.litVertices.size()));
        line("nx ny nz", vec(n.litNormal));
        line("Scale", f6(n.scale));
        line("Type", std::to_string(n.stringType));
        line("Front", std::to_string(n.frontColor));
        line("Back", std::to_string(n.backColor));
        // The column header is written even when there are no vertices to follow it.
        out += "Vert --------Color\n";
        for (std::size_t p = 0; p < n.litVertices.size(); ++p)
            out += litPointLine(int(p), n.litVertices[p]) + "\n";
        break;
    case NodeKind::PT:
    case NodeKind::LP:
    case NodeKind::CP: {
        // A primitive's texture number is looked up in the root node's texture list, not in any
        // list of this node.
        const std::vector<int32_t>& textures = model.nodes.front().textures;
        // Walks the main side and then side B; the break keeps PT and CP to the main side, so only
        // LP shows both, each under its own side heading.
        for (const Primitive* p : {&n.prim, &n.sideB}) {
            if (p == &n.sideB && n.kind() != NodeKind::LP) break;
            if (n.kind() == NodeKind::LP) out += p == &n.prim ? "Side  A\n" : "Side B\n";
            line("pType", std::to_string(p->pType));
            line("nVert", std::to_string(p->nVert));
            // The plane and texture lines appear only for the primitive types that the helpers
            // accept.
            if (hasPlaneFields(p->pType))
                line("Normal", f6(p->plane[0]) + " " + f6(p->plane[1]) + " " + f6(p->plane[2]) +
                                   "  Location " + f6(p->plane[3]));
            if (hasTexCoords(p->pType)) {
                const int t = p->texture;
                // An in-range texture number is shown through textureLine with the root's value
                // for it; any other number, such as -1, is printed as it stands.
                line("Texture", t >= 0 && t < int(textures.size()) ? textureLine(t, textures[std::size_t(t)])
                                                                   : std::to_string(t));
            }
            out += "Vert Color Shading Vector uTex vTex\n";
            // Each vertex row gives four integers and then u and v with six decimals.
            for (const VertexRow& r : vertexRows(*p))
                out += formatText("%d %d %d %d ", r.vert, r.color, r.shading, r.vector) +
                       formatText("%10.6f %10.6f\n", double(r.u), double(r.v));
        }
        break;
    }
    default:
        break;
    }
    return out;
}

int run(const Args& args, ConsoleUi& ui) {
    const Command& self = registry().at("node-show");
    // With a folder as the first word, the model source takes two words (folder and LOD);
    // otherwise it takes one (the file). The node number follows in either case.
    const bool folder = !args.positional.empty() && std::filesystem::is_directory(args.positional[0]);
    const std::size_t sourceWords = folder ? 2 : 1;
    // Exactly one word must follow the source, as in "dir 3 12" or "file.lod 12".
    if (args.positional.size() != sourceWords + 1) return usageError(self);
    long long node = 0;
    // Only the lower bound can be checked here; the upper bound needs the loaded model.
    if (!parseInt(args.positional[sourceWords], node) || node < 0)
        return usageError(self, "the node must be a whole number from 0");
    // A copy of the arguments cut to the source words, so openModelSource never sees the node
    // number; options are kept.
    Args source = args;
    source.positional.resize(sourceWords);
    ModelSource src;
    if (int code = openModelSource(source, self, ui, src); code != kExitOk) return code;
    const LodModel& model = *src.model;
    // The node count is known only once the model is loaded, so the upper bound is checked now.
    if (node >= model.nodeCount()) {
        std::fprintf(stderr, "node-show: there is no node %lld (the LOD has %d nodes)\n", node,
                     model.nodeCount());
        return kExitFailed;
    }
    WorkingCopy wc;
    // The dialog fields and the warning are computed on a copy, which leaves the loaded model
    // unchanged.
    makeWorkingCopy(model, int(node), wc);
    // The limits for the data check take the colour count from the source and the texture count
    // from the root node's list; firstDataError yields the first problem found, or nothing.
    DataLimits limits;
    limits.colorCount = src.colorCount;
    limits.textureCount = int(model.nodes.front().textures.size());
    const auto warning = firstDataError(wc, limits);
    const NodeKind kind = wc.copy.kind();
    // JSON output is a single object holding the dialog template, the caption, the warning (a
    // string, or null when there is none) and the node.
    if (args.has("--json")) {
        std::string text = "{\"template\":\"" + std::string(nodeDialogName(kind)) + "\",\"caption\":\"" +
                           jsonEscape(nodeDialogCaption(kind)) + "\",\"warning\":" +
                           (warning ? "\"" + jsonEscape(*warning) + "\"" : std::string("null")) +
                           ",\"node\":" + nodeJson(wc.copy, int(node), true) + "}\n";
        std::fwrite(text.data(), 1, text.size(), stdout);
        return kExitOk;
    }
    // Text output gives a heading line with the kind, template and caption, then the dialog
    // fields, then a line saying whether Accept would warn.
    std::string text = formatText("Node %lld: ", node) + kindName(kind) + " (" + nodeDialogName(kind) +
                       ", \"" + nodeDialogCaption(kind) + "\")\n" + dialogText(model, wc) +
                       (warning ? "Accept warns (Data Error): " + *warning + "\n" : "Accept: no warning\n");
    std::fwrite(text.data(), 1, text.size(), stdout);
    return kExitOk;
}

// Registers the command with its usage, its description, the options that take a value, the flag
// options and the handler.
Register reg({"node-show",
              "<dir|file.lod> [lod] <node> [--json] [--max-nodes N] [--colors N]",
              "show what a node's property dialog shows, and the warning its Accept would give",
              {"--max-nodes", "--colors"},
              {"--json"},
              run});

} // namespace
} // namespace ns::cli
