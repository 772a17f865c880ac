#pragma once
// The sample database's models: a box, a wheel, a model with a DOF, a switch model with a slot and
// textured panels, with the parent records that use them.
#include "database/ObjectDatabase.h"
#include "lodmodel/LodModel.h"
#include "platform/Ui.h"

namespace ns {

constexpr int kSampleLodCount = 5;
constexpr int kSamplePanelLod = 4;
constexpr int kSampleParentCount = 5; // parent 0 plus one for each model before the panels
// The parent of the textured panels, behind the three parents the database checks use: its 12 textures
// come in 2 sets.
constexpr int kSampleTextureSetParent = 8;

// The sample's models by LOD number: 0 box, 1 wheel, 2 DOF model, 3 switch model, 4 textured panels
// (PT, CP and two-sided LP faces over three texture positions, sharing edges whose coordinates differ
// slightly).
LodModel buildSampleLod(int n);

// Writes KoreaObj.lod with the sample models and fills the header's LOD directory and parent records.
bool addSampleLods(ObjectDatabase& db, Ui& ui);

} // namespace ns
