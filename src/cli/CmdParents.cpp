/*
 * Lists every parent record of a database folder's header, either one per line as text or, with
 * --json, as a JSON array. Each record shows its radius, bounding box, counts and LOD references
 * with their distances, capped at kMaxLodRefs even when nLOD is larger. JSON output also includes
 * the dword1, dword2, iUnk1 and iUnk2 fields, which the text form leaves out.
 */
#include "cli/CmdParentDatabase.h"

#include <cstdio>

namespace ns::cli {
namespace {

int run(const Args& args, ConsoleUi& ui) {
    if (args.positional.size() != 1) return usageError(registry().at("parents"));
    Database db;
    if (!db.open(args.positional[0], Access::Read, ui)) return kExitFailed;
    const HdrFile& hdr = db.ws->hdr;
    const bool json = args.has("--json");
    // The array is opened before the loop, so zero parents give "[\n]\n".
    if (json) std::printf("[");
    for (uint32_t p = 0; p < hdr.parentCount; ++p) {
        const ParentRecord& r = hdr.parents[p];
        const ParentData& d = hdr.parentData[p];
        if (json) {
            // Each object after the first is preceded by a comma, and every object starts on a new
            // line.
            std::printf(
                "%s\n{\"parent\": %u, \"radius\": %g, \"box\": [%g, %g, %g, %g, %g, %g], \"dword1\": %u, "
                "\"dword2\": %u, \"textureSets\": %u, \"dynamics\": %u, \"nLOD\": %u, \"nSwitch\": %u, "
                "\"nDOF\": %u, \"nSlot\": %u, \"iUnk1\": %u, \"iUnk2\": %u, \"lods\": [",
                p ? "," : "", p, double(r.radius), double(r.minX), double(r.maxX), double(r.minY),
                double(r.maxY), double(r.minZ), double(r.maxZ), r.dword1, r.dword2, r.textureSets,
                r.dynamicCount, r.nLOD, r.nSwitch, r.nDOF, r.nSlot, r.iUnk1, r.iUnk2);
            // The number of LOD entries is capped as in the text form.
            for (int i = 0; i < std::min<int>(r.nLOD, kMaxLodRefs); ++i)
                std::printf("%s{\"lod\": %d, \"distance\": %g}", i ? ", " : "",
                            d.lods[std::size_t(i)].lodNumber(), double(d.lods[std::size_t(i)].distance));
            std::printf("]}");
        } else {
            std::printf(
                "Parent %u  radius %.6f  box %.6f %.6f %.6f %.6f %.6f %.6f  texture sets %u  dynamics %u  "
                "switches %u  DOFs %u  slots %u  LODs",
                p, double(r.radius), double(r.minX), double(r.maxX), double(r.minY), double(r.maxY),
                double(r.minZ), double(r.maxZ), r.textureSets, r.dynamicCount, r.nSwitch, r.nDOF, r.nSlot);
            for (int i = 0; i < std::min<int>(r.nLOD, kMaxLodRefs); ++i)
                std::printf(" %d@%.6f", d.lods[std::size_t(i)].lodNumber(),
                            double(d.lods[std::size_t(i)].distance));
            std::printf("\n");
        }
    }
    // The array is closed after the last object.
    if (json) std::printf("\n]\n");
    return kExitOk;
}

Register reg({"parents",
              "<dir> [--json]",
              "list the parent records: radius, hit box, counts and LODs with their switch distances",
              {},
              {"--json"},
              run});

} // namespace
} // namespace ns::cli
