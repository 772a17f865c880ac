#pragma once
// The 3DS scene as a LOD: a Root or SubTree per mesh object with faces, a CP node per face, all in one
// sibling chain.
#include "database/HdrFile.h"
#include "import/ImportCommon.h"
#include "import/tds/Read3ds.h"

namespace ns {

// Node count of the scene: faces + 1 over the objects that have faces.
int64_t nodeCount3ds(const Scene3ds& scene);
// Gives the materials with a map their texture numbers (shared by equal map names, any letter case)
// and returns the lines "%d - %s" of the options dialog, one per number.
std::vector<std::string> numberTextures3ds(Scene3ds& scene);

// 1 converted (model and image hold the finished LOD), 0 failed with its message shown, -1 cancelled
// in the options. model is only written on success.
int Convert3ds(Scene3ds& scene, const HdrFile& hdr, ConversionOptionsSource& options, Ui& ui, LodModel& model,
               std::vector<uint8_t>& image);

} // namespace ns
