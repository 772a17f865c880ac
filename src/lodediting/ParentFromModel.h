#pragma once
// What a loaded LOD tells its parent record: the hit box and radius, the DOF and switch counts, and the
// slot positions.
#include "database/HdrFile.h"
#include "lodmodel/LodModel.h"

#include <optional>

namespace ns {

struct ModelBox {
    float minX = 0, maxX = 0, minY = 0, maxY = 0, minZ = 0, maxZ = 0;
};

// Over the vectors of the Root and Special nodes; when these hold none, over those of the DOF and Special
// nodes. Nothing when the model has no vectors there.
std::optional<ModelBox> modelBoundingBox(const LodModel& model);
// The largest of maximum x, |minimum x|, maximum y and |minimum y|.
float modelRadius(const ModelBox& box);

// One more than the highest DOF and switch numbers present (numbers 0 to 30 count); 0 when none.
struct DofSwitchCounts {
    int dofs = 0, switches = 0;
};
DofSwitchCounts modelDofSwitchCounts(const LodModel& model);

// The radius and the hit box (x and y scaled by 0.6, by 1.0 when both z limits are 0; z unscaled). False
// when the model has no vectors (nothing changed).
bool hitboxFromModel(const LodModel& model, ParentRecord& record);
// The Slot nodes: their count (at most 25) into nSlot and each location into the slot position of its
// number (numbers outside 0 to 24 are not stored).
void slotsFromModel(const LodModel& model, ParentRecord& record, ParentData& data);
// "Update Parent Record" of the editing window: radius, hit box, switch and DOF counts and slots.
void parentRecordFromModel(const LodModel& model, ParentRecord& record, ParentData& data);

} // namespace ns
