/*
 * Builds the "Update Parent Record" and "Update Shadow Radius" tools, which measure the model and
 * write the result into one parent record of the header. parentBounds measures the box and radius.
 * updateParentFromModel turns that box, plus the switch, DOF and slot nodes, into record fields.
 * updateParentCommand runs the update on copies of the header entries, commits them, saves the
 * header and reports the outcome in a message.
 */
#include "lodediting/ParentUpdate.h"

#include "platform/TextFormat.h"

#include <algorithm>
#include <cmath>

namespace ns {

namespace {

// The first vector sets both corners and a zero radius, and later vectors only widen the box. An
// empty table therefore leaves b as it was.
void extend(const VectorTable& vectors, std::optional<ModelBounds>& b) {
    for (const Vec3& v : vectors) {
        if (!b) {
            b = ModelBounds{v, v, 0};
            continue;
        }
        b->min = {std::min(b->min.x, v.x), std::min(b->min.y, v.y), std::min(b->min.z, v.z)};
        b->max = {std::max(b->max.x, v.x), std::max(b->max.y, v.y), std::max(b->max.z, v.z)};
    }
}

std::optional<ModelBounds> boundsOver(const LodModel& model, NodeKind a, NodeKind b) {
    std::optional<ModelBounds> out;
    for (const NodeRecord& n : model.nodes)
        if (n.kind() == a || n.kind() == b) extend(n.vectors, out);
    return out;
}

} // namespace

std::optional<ModelBounds> parentBounds(const LodModel& model) {
    auto b = boundsOver(model, NodeKind::Root, NodeKind::Special);
    if (!b) b = boundsOver(model, NodeKind::DOF, NodeKind::Special);
    // The radius is taken once from the final box; z never enters it.
    if (b) b->radius = std::max({b->max.x, std::fabs(b->min.x), b->max.y, std::fabs(b->min.y)});
    return b;
}

bool updateParentFromModel(const LodModel& model, ParentUpdate what, ParentRecord& r, ParentData& data) {
    auto b = parentBounds(model);
    if (!b) return false;
    r.radius = b->radius;
    // The shadow radius update stops here, so the box, counts and slot positions keep their old
    // values.
    if (what == ParentUpdate::ShadowRadius) return true;
    const float scale = b->min.z == 0 && b->max.z == 0 ? 1.0f : 0.6f;
    r.minX = b->min.x * scale, r.maxX = b->max.x * scale;
    r.minY = b->min.y * scale, r.maxY = b->max.y * scale;
    r.minZ = b->min.z, r.maxZ = b->max.z;
    // Any switch or DOF number counts here, not only 0 to 30. The value -1 stands for none seen,
    // so the count comes out 0.
    int highestSwitch = -1, highestDof = -1, slots = 0;
    for (const NodeRecord& n : model.nodes) {
        switch (n.kind()) {
        case NodeKind::Switch:
            highestSwitch = std::max(highestSwitch, int(n.switchNumber));
            break;
        case NodeKind::DOF:
            highestDof = std::max(highestDof, int(n.dofNumber));
            break;
        case NodeKind::Slot:
            ++slots;
            // Positions exist for slot numbers 0..24 only.
            if (n.slotNumber >= 0 && n.slotNumber < int(kMaxSlots))
                data.slots[std::size_t(n.slotNumber)] = {n.location.x, n.location.y, n.location.z};
            break;
        default:
            break;
        }
    }
    // The count is clamped to fit a byte: a switch numbered 300 gives 255, and negative numbers
    // alone give 0.
    r.nSwitch = uint8_t(std::clamp(highestSwitch + 1, 0, 255));
    r.nDOF = uint8_t(std::clamp(highestDof + 1, 0, 255));
    // Every Slot node counts, capped at kMaxSlots, including those whose numbers stored no
    // position.
    r.nSlot = uint8_t(std::min(slots, int(kMaxSlots)));
    return true;
}

bool updateParentCommand(const LodModel& model, HdrFile& hdr, int parent, ParentUpdate what, Ui& ui) {
    if (parent < 0 || std::size_t(parent) >= hdr.parents.size() ||
        std::size_t(parent) >= hdr.parentData.size()) {
        ui.message("This model does not have a Parent.", "Warning - No Parent", Icon::Warning);
        return false;
    }
    // The update works on copies, so the header in memory stays untouched when the model gives no
    // box.
    ParentRecord record = hdr.parents[std::size_t(parent)];
    ParentData data = hdr.parentData[std::size_t(parent)];
    if (!updateParentFromModel(model, what, record, data)) {
        ui.message(formatText("Parent #%d was not changed: the model has no vectors to measure.", parent),
                   "Parent Record Not Updated", Icon::Warning);
        return false;
    }
    const ParentRecord oldRecord = hdr.parents[std::size_t(parent)];
    const ParentData oldData = hdr.parentData[std::size_t(parent)];
    hdr.parents[std::size_t(parent)] = record;
    hdr.parentData[std::size_t(parent)] = data;
    if (!hdr.save(ui)) {
        // The header on disk stayed as it was; so does the one in memory.
        hdr.parents[std::size_t(parent)] = oldRecord;
        hdr.parentData[std::size_t(parent)] = oldData;
        return false;
    }
    if (what == ParentUpdate::Record)
        ui.message(formatText("Parent #%d updated.  Double check the values in the parent record.", parent),
                   "Parent Record Updated", Icon::Information);
    else
        ui.message(formatText("Parent #%d: Radius updated to %f feet.", parent, double(record.radius)),
                   "Parent Record Updated", Icon::Information);
    return true;
}

} // namespace ns
