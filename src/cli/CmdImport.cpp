/*
 * Implements import. The options build a ConversionOptions, and the database is opened for
 * reading. The model file is imported into the workspace document, turned into an image by
 * saveImage and written to the output path. A model over the header's maximum node count is still
 * written and exits OK, with a warning on stderr.
 */
#include "cli/Command.h"
#include "cli/Database.h"
#include "database/LodStoreDetail.h"
#include "import/ImportModel.h"
#include "lodmodel/LodWriter.h"

#include <cstdio>

namespace ns::cli {
namespace {

int run(const Args& args, ConsoleUi& ui) {
    const Command& self = registry().at("import");
    if (args.positional.size() != 3) return usageError(self);
    ConversionOptions options;
    bool bad = false;
    // A well-formed value outside 0 to 3 is refused inside. A malformed one yields no value but
    // sets bad, which the next check catches.
    if (std::optional<long long> mode = args.integer("--color-mode", bad)) {
        if (*mode < 0 || *mode > 3) return usageError(self, "--color-mode takes 0 to 3");
        options.colorMode = int(*mode);
    }
    if (bad) return usageError(self, "--color-mode takes 0 to 3");
    // These flags add fixed amounts to the options: 4 for --clip and 12 for --transparent.
    if (args.has("--clip")) options.clipAdd = 4;
    if (args.has("--transparent")) options.transparentAdd = 12;
    Database db;
    if (!db.open(args.positional[0], Access::Read, ui)) return kExitFailed;
    ui.quietProgress = true;
    FixedOptions source(options);
    Workspace& ws = *db.ws;
    if (!importModelFile(ws, ui, args.positional[1], source)) return kExitFailed;
    std::vector<uint8_t> image;
    const std::string& out = args.positional[2];
    if (!saveImage(ws.doc.model, ui, image) || !writeExternalLod(ws.settings, ui, out, image))
        return kExitFailed;
    std::printf("%d nodes imported from %s; written to %s\n", ws.doc.model.nodeCount(),
                args.positional[1].c_str(), out.c_str());
    // The node count is cast to uint32_t so it compares unsigned with maxNodes.
    if (uint32_t(ws.doc.model.nodeCount()) > ws.hdr.maxNodes)
        std::fprintf(stderr, "%s\n", maxNodesWarning(ws.doc.model.nodeCount(), ws.hdr.maxNodes).c_str());
    return kExitOk;
}

Register reg({"import",
              "<dir> <in.3ds|in.p3d> <out.lod> [--color-mode 0-3] [--clip] [--transparent]",
              "convert a 3DS or P3D model into a LOD file (the options apply to 3DS files)",
              {"--color-mode"},
              {"--clip", "--transparent"},
              run});

} // namespace
} // namespace ns::cli
