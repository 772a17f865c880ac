// tex-sets: the texture set viewer's list: per set the texture numbers of a parent's LOD1 (or of one LOD)
// with their decoded side and palette. Nothing is written.
#include "cli/Database.h"
#include "database/LodStore.h"
#include "database/LodTextureTables.h"
#include "lodediting/TextureViewer.h"
#include "platform/NumberText.h"

#include <climits>
#include <cstdio>

namespace ns::cli {
namespace {

int run(const Args& args, ConsoleUi& ui) {
    const Command& self = registry().at("tex-sets");
    if (args.positional.size() != 1) return usageError(self);
    // Exactly one of --parent and --lod must be given; giving both or neither makes the two has()
    // calls agree and prints the usage.
    if (args.has("--parent") == args.has("--lod")) return usageError(self, "give --parent or --lod");
    bool bad = false;
    // Each integer() call sets bad on a malformed value and leaves the optional empty when the
    // option is absent; all three are read before bad is checked.
    auto parent = args.integer("--parent", bad);
    auto lod = args.integer("--lod", bad);
    auto sets = args.integer("--sets", bad);
    if (bad) return usageError(self, "--parent, --lod and --sets take whole numbers");
    return withDatabase(args.positional[0], Access::Read, ui, [&](Workspace& ws) {
        std::optional<TextureViewerSource> source;
        if (parent) {
            // A parent resolves through viewerSourceForParent to its LOD1, and an empty result is
            // reported as that LOD1 missing from the LOD directory.
            source = viewerSourceForParent(ws, *parent, "Parent " + std::to_string(*parent), ui);
            if (!source) {
                ui.message("Parent " + std::to_string(*parent) + " has no LOD1 in the LOD directory.",
                           "Error", Icon::Error);
                return kExitFailed;
            }
        } else {
            // A LOD number is checked against the header's LOD directory before its image is read.
            if (!ws.hdr.holdsLod(*lod)) {
                ui.message("LOD " + std::to_string(*lod) + " is not in the LOD directory.", "Error",
                           Icon::Error);
                return kExitFailed;
            }
            std::vector<uint8_t> image;
            if (!readLodImage(ws, int(*lod), ui, image)) return kExitFailed;
            source = TextureViewerSource{"LOD " + std::to_string(*lod), int(*lod), {}, 1};
            // The texture table of the raw LOD image fills the list; a number above INT_MAX
            // becomes -1, which the loop below treats as not held.
            for (uint32_t t : lodImageTextureTable(image.data(), image.size()))
                source->textures.push_back(t > uint32_t(INT_MAX) ? -1 : int(t));
        }
        TextureViewer v(ws, ui, *source);
        // --sets is handed to readSets as text; without it the viewer keeps its own grouping.
        if (sets) v.readSets(std::to_string(*sets));
        const bool json = args.has("--json");
        ViewerLabels l = v.labels();
        // JSON and text share one walk over the sets; the JSON form opens an object and its list
        // here and closes both after the loop.
        if (json)
            std::printf("{\"model\": \"%s\", \"lod\": %d, \"textures\": %d, \"sets\": %d, \"perSet\": %d, "
                        "\"list\": [",
                        jsonEscape(l.model).c_str(), source->lodNumber, v.count(), v.sets(), v.perSet());
        else
            std::printf("Model: %s  LOD #: %s  Textures: %d  Sets: %d  Tex/Set: %d\n", l.model.c_str(),
                        l.lod.c_str(), v.count(), v.sets(), v.perSet());
        for (int s = 0; s < v.sets(); ++s) {
            if (json)
                std::printf("%s\n  [", s ? "," : "");
            else
                std::printf("Set %d of %d:\n", s + 1, v.sets());
            for (int i = 0; i < v.perSet(); ++i) {
                // Entries are laid out set after set: with 4 per set, the third item (i = 2) of
                // the second set (s = 1) is entry 6.
                const int entry = s * v.perSet() + i;
                const int number = source->textures[std::size_t(entry)];
                // A number is held when it is non-negative and below the count of held textures.
                // Only then is a palette looked up; otherwise the text shows N/A and the JSON
                // shows null.
                const bool held = number >= 0 && uint32_t(number) < ws.hdr.heldTextures().size();
                const int side = v.decodedSide(entry);
                const std::string palette =
                    held ? std::to_string(ws.hdr.textures[std::size_t(number)].paletteIndex) : "N/A";
                if (json)
                    std::printf("%s{\"texture\": %d, \"size\": %d, \"palette\": %s}", i ? ", " : "", number,
                                side, held ? palette.c_str() : "null");
                else
                    std::printf("  %d  size %d  palette %s\n", number, side, palette.c_str());
            }
            if (json) std::printf("]");
        }
        if (json) std::printf("]}\n");
        return kExitOk;
    });
}

Register reg({"tex-sets",
              "<dir> (--parent P | --lod L) [--sets N] [--json]",
              "list the textures of a parent's LOD1 (or of a LOD) set by set, with decoded size and palette",
              {"--parent", "--lod", "--sets"},
              {"--json"},
              run});

} // namespace
} // namespace ns::cli
