#pragma once
// "Update Parent Record" and "Update Shadow Radius": the parent record of a LOD taken from the model's
// vectors, switches, DOFs and slots.
#include "database/HdrFile.h"
#include "lodmodel/LodModel.h"
#include "platform/Ui.h"

#include <optional>

namespace ns {

struct ModelBounds {
    Vec3 min, max;
    float radius = 0; // the largest of max x, |min x|, max y, |min y|
};

// The box over the Root and Special vector tables, or over the DOF and Special ones when those hold
// none; nothing when the model has no vectors there at all.
std::optional<ModelBounds> parentBounds(const LodModel& model);

enum class ParentUpdate { Record, ShadowRadius };

// Changes the parent record (and its slot positions) from the model; false when the model gives no box
// (nothing changed).
bool updateParentFromModel(const LodModel& model, ParentUpdate what, ParentRecord& record, ParentData& data);

// The tools: refuse without a parent, update, save the header, report. False when nothing was stored.
bool updateParentCommand(const LodModel& model, HdrFile& hdr, int parent, ParentUpdate what, Ui& ui);

} // namespace ns
