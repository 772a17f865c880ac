#pragma once
// The sample database's models: a box, a wheel, a model with a DOF and a switch model with a slot, with
// the parent records that use them.
#include "database/ObjectDatabase.h"
#include "lodmodel/LodModel.h"
#include "platform/Ui.h"

namespace ns {

constexpr int kSampleLodCount = 4;
constexpr int kSampleParentCount = 5; // parent 0 plus one per model

// The sample's models by LOD number: 0 box, 1 wheel, 2 DOF model, 3 switch model.
LodModel buildSampleLod(int n);

// Writes KoreaObj.lod with the sample models and fills the header's LOD directory and parent records.
bool addSampleLods(ObjectDatabase& db, Ui& ui);

} // namespace ns
