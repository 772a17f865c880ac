#pragma once
// A LOD written as glTF 2 (binary or text), OBJ or COLLADA through the assimp exporter, so that today's
// modelling tools can open it. The axes and units are those the import of these formats takes (see
// AssimpImport.h), so an exported model imports to the same positions.
//
// Root, SubTree, DOF and Special become nodes named by their labels (a DOF's axes and translation as
// the node's matrix); a Slot an empty node "Slot n" at its place; a Switch a node with one child node per
// branch (branch 0 visible, the others named "... (hidden)" and marked so in the node's metadata); a Split a
// node with a "front" and a "back" child. Polygons with three or more corners become triangle fans in one
// mesh per node and material; a material per header colour and texture (alpha where the polygon type is
// transparent). Textures are decoded through their palettes to PNG, palette index 0 transparent:
// embedded in GLB, files beside the model otherwise.
#include "database/HdrFile.h"
#include "database/ObjectDatabase.h"
#include "lodmodel/LodModel.h"
#include "platform/Ui.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace ns {

struct Workspace;

constexpr const char* kModelExportTitle = "Export Model";

// Global texture number -> RGBA texels, top row first, side x side; false when it cannot be had.
using TextureSource = std::function<bool(int32_t number, std::vector<uint8_t>& rgba, int& side)>;

// The exporter's format for the output's extension ("glb2", "gltf2", "obj", "collada"), or "".
std::string exportFormatOf(const std::filesystem::path& out);

// The files an export writes, all built in memory first.
struct ExportFiles {
    std::vector<std::pair<std::filesystem::path, std::vector<uint8_t>>> files;
    int meshes = 0, faces = 0, textures = 0;
};

// Builds every file of the export of model to out; false with the reason (nothing written).
bool buildExportFiles(const LodModel& model, const HdrFile& hdr, const TextureSource& textures,
                      const std::filesystem::path& out, ExportFiles& result, std::string& problem);

// Builds and writes the export (each file beside, then renamed over its name); shows any message.
bool exportModel(const LodModel& model, const HdrFile& hdr, const TextureSource& textures,
                 const std::filesystem::path& out, Ui& ui, ExportFiles* written = nullptr);

// The database's textures through their palettes, index 0 transparent.
TextureSource databaseTextures(const ObjectDatabase& db);

// RGBA texels as a PNG file.
std::vector<uint8_t> encodePng(int width, int height, const std::vector<uint8_t>& rgba);

// "Export Model...": the file dialog, then the export of the loaded model.
bool exportModelCommand(Workspace& ws, Ui& ui);

} // namespace ns
