#pragma once
// What the LOD data view shows for the loaded model.
#include "platform/Ui.h"

#include <string>

namespace ns {

struct Workspace;

struct LodDataTexts {
    std::string lodNumber, parent, name, lodOffset;
    std::string dofs, switches, lodSize, textures, vectors, normals;
    std::string lastLod, lastParent, lastCt, lastTexture;
};

// The fields of the LOD data view; LOD #, Parent, Name and LOD Offset read "n/a" unless the model came
// from KoreaObj.lod with a parent that uses it.
LodDataTexts lodDataTexts(const Workspace& ws);

// The "Select LOD" question: starts at the current LOD (0 for a model from a file of its own) and
// gives the LOD number chosen, or kLodNumberCancelled.
int askLodNumber(const Workspace& ws, Ui& ui);

} // namespace ns
