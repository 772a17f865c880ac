/*
 * Derives a parent record's radius, hit box, DOF and switch counts and slot positions from the
 * nodes of a loaded LOD model. A single box over the Root and Special vectors, or over the DOF
 * vectors when those hold none, feeds both the radius and the hit box. parentRecordFromModel runs
 * the three steps in order and writes into the caller's record and data in place.
 */
#include "lodediting/ParentFromModel.h"

#include <algorithm>
#include <cmath>

namespace ns {

namespace {

constexpr int kHighestCountedNumber = 30;

// Grows one box over every vector of nodes of either kind. The first vector found sets all six
// limits, so no sentinel values are needed and the result stays empty when those nodes hold no
// vectors.
std::optional<ModelBox> boxOver(const LodModel& model, NodeKind a, NodeKind b) {
    std::optional<ModelBox> box;
    for (const NodeRecord& n : model.nodes) {
        if (n.kind() != a && n.kind() != b) continue;
        for (const Vec3& v : n.vectors) {
            if (!box) {
                box = ModelBox{v.x, v.x, v.y, v.y, v.z, v.z};
                continue;
            }
            box->minX = std::min(box->minX, v.x);
            box->maxX = std::max(box->maxX, v.x);
            box->minY = std::min(box->minY, v.y);
            box->maxY = std::max(box->maxY, v.y);
            box->minZ = std::min(box->minZ, v.z);
            box->maxZ = std::max(box->maxZ, v.z);
        }
    }
    return box;
}

} // namespace

std::optional<ModelBox> modelBoundingBox(const LodModel& model) {
    auto box = boxOver(model, NodeKind::Root, NodeKind::Special);
    // When the first pass found nothing, the Specials hold no vectors, so the second pass in
    // effect measures the DOF vectors alone.
    return box ? box : boxOver(model, NodeKind::DOF, NodeKind::Special);
}

float modelRadius(const ModelBox& b) {
    // Z is left out. Example: x from -3 to 2 and y from -1 to 4 give 4.
    return std::max({b.maxX, std::fabs(b.minX), b.maxY, std::fabs(b.minY)});
}

DofSwitchCounts modelDofSwitchCounts(const LodModel& model) {
    DofSwitchCounts c;
    for (const NodeRecord& n : model.nodes) {
        if (n.kind() == NodeKind::DOF && n.dofNumber >= 0 && n.dofNumber <= kHighestCountedNumber)
            c.dofs = std::max(c.dofs, n.dofNumber + 1);
        if (n.kind() == NodeKind::Switch && n.switchNumber >= 0 && n.switchNumber <= kHighestCountedNumber)
            c.switches = std::max(c.switches, n.switchNumber + 1);
    }
    return c;
}

bool hitboxFromModel(const LodModel& model, ParentRecord& r) {
    auto box = modelBoundingBox(model);
    if (!box) return false;
    r.radius = modelRadius(*box);
    const float scale = box->minZ == 0 && box->maxZ == 0 ? 1.0f : 0.6f;
    r.minX = box->minX * scale;
    r.maxX = box->maxX * scale;
    r.minY = box->minY * scale;
    r.maxY = box->maxY * scale;
    r.minZ = box->minZ;
    r.maxZ = box->maxZ;
    return true;
}

void slotsFromModel(const LodModel& model, ParentRecord& r, ParentData& data) {
    int count = 0;
    for (const NodeRecord& n : model.nodes) {
        if (n.kind() != NodeKind::Slot) continue;
        ++count;
        // Every Slot node counts toward nSlot, but only numbers 0 to kMaxSlots-1 store a position.
        // Positions with no Slot node keep what data already held.
        if (n.slotNumber >= 0 && n.slotNumber < int(kMaxSlots))
            data.slots[std::size_t(n.slotNumber)] = {n.location.x, n.location.y, n.location.z};
    }
    r.nSlot = uint8_t(std::min<int>(count, kMaxSlots));
}

void parentRecordFromModel(const LodModel& model, ParentRecord& r, ParentData& data) {
    // The false result is ignored. A model with no vectors keeps its old radius and box, but its
    // counts and slots are still written.
    hitboxFromModel(model, r);
    DofSwitchCounts c = modelDofSwitchCounts(model);
    r.nSwitch = uint8_t(c.switches);
    r.nDOF = uint8_t(c.dofs);
    slotsFromModel(model, r, data);
}

} // namespace ns
