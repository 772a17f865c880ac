/*
 * Implements export. The last positional is the output, whose extension must name a format, and
 * the remaining arguments form the model source. A source opened from a database lends its
 * textures and header. A LOD file alone is exported against a default-constructed header and an
 * empty texture source, and stderr says so.
 */
#include "cli/CmdModelSource.h"
#include "import/AssimpExport.h"

#include <cstdio>

namespace ns::cli {
namespace {

int run(const Args& args, ConsoleUi& ui) {
    const Command& self = registry().at("export");
    if (args.positional.size() < 2) return usageError(self);
    const std::string out = args.positional.back();
    if (exportFormatOf(out).empty())
        return usageError(self, "the output must end in .glb, .gltf, .obj or .dae");
    // The output is removed from a copy of the arguments so that openModelSource sees only the
    // source.
    Args source = args;
    source.positional.pop_back();
    ModelSource src;
    if (int code = openModelSource(source, self, ui, src); code != kExitOk) return code;
    if (!outputAllowed(src, out, ui)) return kExitFailed;
    ui.quietProgress = true;
    TextureSource textures;
    HdrFile noHeader;
    const HdrFile* hdr = &noHeader;
    if (src.db) {
        textures = databaseTextures(*src.db->ws);
        hdr = &src.db->ws->hdr;
    } else {
        std::fprintf(stderr, "a LOD file alone has no header: grey materials, no textures\n");
    }
    ExportFiles files;
    // files is filled with the counts of faces, meshes and textures printed below.
    if (!exportModel(*src.model, *hdr, textures, out, ui, &files)) return kExitFailed;
    std::printf("%d triangles in %d meshes, %d textures; written to %s\n", files.faces, files.meshes,
                files.textures, out.c_str());
    return kExitOk;
}

Register reg({"export",
              "<dir> <lod> | <file.lod> <out.glb|out.gltf|out.obj|out.dae> [--colors N] [--max-nodes N]",
              "write a LOD as a glTF, OBJ or COLLADA model with its colours and textures (PNG files beside "
              "it, or inside a .glb)",
              {"--colors", "--max-nodes"},
              {},
              run});

} // namespace
} // namespace ns::cli
