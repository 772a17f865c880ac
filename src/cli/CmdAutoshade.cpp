/*
 * Implements the autoshade command. It first checks for --out and an optional --angle, then opens
 * the model from the sources the usage names and confirms the output may be written. It then runs
 * autoShade and writes the result. A parsed --angle goes onto the console UI rather than into
 * autoShade. filterAngle starts at kDefaultFilterAngle, is passed to autoShade by reference and is
 * printed afterwards.
 */
#include "cli/CmdModelSource.h"
#include "lodmodel/Normals.h"
#include "platform/NumberText.h"

#include <cstdio>

namespace ns::cli {
namespace {

int run(const Args& args, ConsoleUi& ui) {
    const Command& self = registry().at("autoshade");
    if (!args.has("--out")) return usageError(self, "--out names the file to write");
    if (args.has("--angle")) {
        auto angle = parseAngleEntry(args.options.at("--angle"));
        if (!angle) return usageError(self, "--angle takes a number of degrees");
        ui.angle = *angle;
    }
    ModelSource src;
    // openModelSource's own exit code is returned unchanged, so its usage and load failures keep
    // their codes.
    if (int code = openModelSource(args, self, ui, src); code != kExitOk) return code;
    const std::string& out = args.options.at("--out");
    // The output is checked before any shading, so a refused output leaves the model untouched.
    if (!outputAllowed(src, out, ui)) return kExitFailed;
    double filterAngle = kDefaultFilterAngle;
    if (!autoShade(*src.model, args.has("--reduce"), filterAngle, ui)) return kExitFailed;
    if (!writeModel(*src.model, out, ui)) return kExitFailed;
    std::printf("shaded with a filter angle of %s; written to %s\n", angleText(filterAngle).c_str(),
                out.c_str());
    return kExitOk;
}

Register
    reg({"autoshade",
         "<dir> <lod> | <file.lod> [--colors N] [--max-nodes N] [--angle A] [--reduce --yes] --out F",
         "compute the planes and build the shader normal tables (--reduce shares equal normals), write F",
         {"--out", "--angle", "--colors", "--max-nodes"},
         {"--reduce"},
         run});

} // namespace
} // namespace ns::cli
