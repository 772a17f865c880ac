// texmap-export: the texture mapping dialog's "Export Map...": the outlines of every polygon on one texture
// position as an 8-bit bitmap. The object database is only read.
#include "cli/CmdModelSource.h"
#include "lodediting/TextureMapping.h"
#include "platform/NumberText.h"

#include <climits>
#include <cstdio>

namespace ns::cli {
namespace {

// Positional arguments end with the texture position and the output path; everything before those
// two describes the model to open.
int run(const Args& args, ConsoleUi& ui) {
    const Command& self = registry().at("texmap-export");
    if (args.positional.size() < 3) return usageError(self);
    Args model = args;
    model.positional.resize(args.positional.size() - 2);
    const std::string& positionText = args.positional[args.positional.size() - 2];
    const std::string& out = args.positional.back();
    auto position = parseWholeInteger(positionText);
    // The INT_MAX bound lets the position be narrowed to int for writeTexMapFile below.
    if (!position || *position < 0 || *position > INT_MAX)
        return usageError(self, "the texture position must be a whole number from 0");
    int size = 512;
    if (args.has("--size")) {
        const std::string& s = args.options.at("--size");
        if (s != "512" && s != "1024") return usageError(self, "--size takes 512 or 1024");
        size = s == "1024" ? 1024 : 512;
    }
    ModelSource src;
    if (int code = openModelSource(model, self, ui, src); code != kExitOk) return code;
    if (!outputAllowed(src, out, ui)) return kExitFailed;
    const LodModel& lod = *src.model;
    // The position must index the Root node's texture list. An empty model, or one whose first
    // node is not the Root, counts as a list of 0 entries, so every position fails the check
    // below.
    const std::size_t listed =
        lod.empty() || lod.nodes[0].kind() != NodeKind::Root ? 0 : lod.nodes[0].textures.size();
    if (std::size_t(*position) >= listed) {
        ui.message("Texture position " + positionText + " is not in the Root's texture list (" +
                       std::to_string(listed) + " entries).",
                   "Error", Icon::Error);
        return kExitFailed;
    }
    MemorySettingsStore store;
    Workspace fileOnly(store);
    // When no database was opened, an empty workspace over an in-memory settings store is passed
    // instead; both locals live until the write returns.
    const ObjectDatabase& db = src.db ? static_cast<const ObjectDatabase&>(*src.db->ws) : fileOnly;
    std::filesystem::path file = out;
    // A file name with no dot gets ".bmp" appended, so "map" becomes "map.bmp" while "map.v2" is
    // left as it is.
    if (file.filename().string().find('.') == std::string::npos) file += ".bmp";
    return exitCode(writeTexMapFile(db, lod, int(*position), size, file, ui), ui);
}

Register reg({"texmap-export",
              "<dir> <lod> | <file.lod> <texture-position> <out.bmp> [--size 512|1024]",
              "draw the texture coordinates of every polygon on a texture position into an 8-bit bitmap",
              {"--size", "--colors", "--max-nodes"},
              {},
              run});

} // namespace
} // namespace ns::cli
