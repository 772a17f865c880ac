/*
 * Recomputes the planes of a model's polygons and writes the model to the file named by --out. The
 * model is opened from a folder and LOD, or from a LOD file. The output path is approved by
 * outputAllowed before any work is done, then globalNormalCalc updates the model in memory and
 * writeModel saves it. The updated and total counts are printed last.
 */
#include "cli/CmdModelSource.h"
#include "lodmodel/Normals.h"

#include <cstdio>

namespace ns::cli {
namespace {

int run(const Args& args, ConsoleUi& ui) {
    const Command& self = registry().at("normals");
    // Checked before opening the model, so a missing --out costs no loading.
    if (!args.has("--out")) return usageError(self, "--out names the file to write");
    ModelSource src;
    if (int code = openModelSource(args, self, ui, src); code != kExitOk) return code;
    const std::string& out = args.options.at("--out");
    // Refusing the output here means no computation is wasted on a file that cannot be written.
    if (!outputAllowed(src, out, ui)) return kExitFailed;
    NormalTotals t = globalNormalCalc(*src.model, ui);
    if (!writeModel(*src.model, out, ui)) return kExitFailed;
    std::printf("%d of %d draw nodes updated; written to %s\n", t.updated, t.drawNodes, out.c_str());
    return kExitOk;
}

Register reg({"normals",
              "<dir> <lod> | <file.lod> [--colors N] [--max-nodes N] --out F",
              "compute every polygon's plane and write the model to F",
              {"--out", "--colors", "--max-nodes"},
              {},
              run});

} // namespace
} // namespace ns::cli
