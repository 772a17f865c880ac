/*
 * Implements info. It takes an objects folder or a header file, locks the folder that holds it for
 * reading and opens it through openDatabase. It then prints the header's counts as JSON or as
 * aligned text. The exit code is OK only when the header loaded completely, so a partial load
 * still prints what was read but fails.
 */
#include "cli/Command.h"
#include "cli/Database.h"
#include "platform/FileSystem.h"

#include <cstdio>
#include <memory>
#include <string>

namespace ns::cli {
namespace {

int run(const Args& args, ConsoleUi& ui) {
    const Command& self = registry().at("info");
    if (args.positional.size() != 1) return usageError(self);
    const std::filesystem::path location = args.positional[0];
    DatabaseGuard guard;
    // A folder is locked as given; a header path locks the folder returned by databaseFolder for
    // it.
    if (!guard.open(std::filesystem::is_directory(location) ? location : databaseFolder(location),
                    Access::Read, ui))
        return kExitFailed;
    Database db;
    Result<HdrStatus> opened = openDatabase(location, *db.ws, ui);
    // When openDatabase yields no status, nothing is printed.
    if (!opened) return kExitFailed;
    const HdrStatus status = *opened;
    const HdrFile* hdr = &db.ws->hdr;
    const std::filesystem::path& file = hdr->path;
    // Parent records are read unless their count itself overran; a load that stopped earlier left the
    // count 0.
    std::size_t parentsShown = status == HdrParentOverrun ? 0 : hdr->heldParents().size();

    if (args.has("--json")) {
        // The status is printed as its integer. The nLOD array holds parentsShown values, which is
        // empty when the parent count overran.
        std::printf("{\"headerWord\": %u, \"colorCount\": %u, \"colorCount2\": %u, \"paletteCount\": %u, "
                    "\"textureCount\": %u, \"maxCompressedSize\": %u, \"maxNodes\": %u, \"lodCount\": %u, "
                    "\"parentCount\": %u, \"status\": %d, \"nLOD\": [",
                    hdr->headerWord, hdr->colorCount, hdr->colorCount2, hdr->paletteCount, hdr->textureCount,
                    hdr->maxCompressedSize, hdr->maxNodes, hdr->lodCount, hdr->parentCount,
                    static_cast<int>(status));
        // The first nLOD is printed bare and each later one after ", ".
        for (std::size_t i = 0; i < parentsShown; ++i)
            std::printf(i ? ", %u" : "%u", hdr->parents[i].nLOD);
        std::printf("]}\n");
    } else {
        // The text form shows the header's path but no per-parent nLOD values.
        std::printf("Object header:      %s\n", file.string().c_str());
        std::printf("Header word:        %u\n", hdr->headerWord);
        std::printf("Colours:            %u (second word %u)\n", hdr->colorCount, hdr->colorCount2);
        std::printf("Palettes:           %u\n", hdr->paletteCount);
        std::printf("Textures:           %u (largest packed size %u)\n", hdr->textureCount,
                    hdr->maxCompressedSize);
        std::printf("Maximum nodes:      %u\n", hdr->maxNodes);
        std::printf("LODs:               %u\n", hdr->lodCount);
        std::printf("Parents:            %u\n", hdr->parentCount);
        std::printf("Load status:        %d\n", static_cast<int>(status));
    }
    return hdr->loadedCompletely() ? kExitOk : kExitFailed;
}

Register reg({"info",
              "<objects-folder|header-file> [--json]",
              "load the object header and print its counts",
              {},
              {"--json"},
              run});

} // namespace
} // namespace ns::cli
