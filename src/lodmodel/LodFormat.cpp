#include "lodmodel/LodFormat.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace ns {

namespace {
constexpr uint32_t kVfts[] = {0,          Vft::SubTree, Vft::Root, Vft::Slot, Vft::DOF,     Vft::Switch,
                              Vft::Split, Vft::PT,      Vft::LP,   Vft::CP,   Vft::Special, Vft::LitString};
constexpr const char* kNames[] = {"Unknown", "SubTree", "Root", "Slot", "DOF",     "Switch",
                                  "Split",   "PT",      "LP",   "CP",   "Special", "LitString"};
constexpr uint32_t kFlags[kPrimTypeCount] = {0x4,   0x4,   0x104, 0x105, 0x108, 0x10A, 0x124, 0x125, 0x128,
                                             0x12A, 0x1A4, 0x1A5, 0x1A8, 0x1AA, 0x114, 0x115, 0x118, 0x11A,
                                             0x134, 0x135, 0x138, 0x13A, 0x1B4, 0x1B5, 0x1B8, 0x1BA, 0x164};
} // namespace

// The node kinds' vfts lie 16 apart in one small range; a table over it finds a kind in one step (this runs
// for every node on every walk).
constexpr uint32_t kFirstVft =
    std::min({Vft::SubTree, Vft::Root, Vft::Slot, Vft::DOF, Vft::Switch, Vft::Split, Vft::PT, Vft::LP,
              Vft::CP, Vft::Special, Vft::LitString});
constexpr std::size_t kVftSlots = 16;
constexpr std::array<NodeKind, kVftSlots> kKindAtSlot = [] {
    std::array<NodeKind, kVftSlots> kinds{};
    kinds.fill(NodeKind::Invalid);
    for (int k = 1; k <= 11; ++k)
        kinds[(kVfts[k] - kFirstVft) / 16] = static_cast<NodeKind>(k);
    return kinds;
}();
static_assert([] {
    for (int k = 1; k <= 11; ++k)
        if ((kVfts[k] - kFirstVft) % 16 != 0 || (kVfts[k] - kFirstVft) / 16 >= kVftSlots) return false;
    return true;
}());

NodeKind kindOfVft(uint32_t vft) {
    const uint32_t rel = vft - kFirstVft; // wraps for a vft below the range
    if (rel % 16 != 0 || rel / 16 >= kVftSlots) return NodeKind::Invalid;
    return kKindAtSlot[rel / 16];
}

uint32_t vftOfKind(NodeKind kind) {
    int k = static_cast<int>(kind);
    return (k >= 1 && k <= 11) ? kVfts[k] : 0;
}

int tagOfKind(NodeKind kind) {
    return static_cast<int>(kind);
}

const char* kindName(NodeKind kind) {
    int k = static_cast<int>(kind);
    return (k >= 1 && k <= 11) ? kNames[k] : kNames[0];
}

PrimLayout primLayout(int32_t pType) {
    PrimLayout l;
    if (pType < 0 || pType >= kPrimTypeCount) return l;
    l.valid = true;
    l.flags = kFlags[pType];
    l.plane = (l.flags & 0x100) != 0;
    l.color = (l.flags & 0x8) ? PerVertex::Each : PerVertex::One;
    l.normal = (l.flags & 0x2) ? PerVertex::Each : (l.flags & 0x1) ? PerVertex::One : PerVertex::None;
    l.textured = (l.flags & 0x20) != 0;
    return l;
}

int64_t primitiveFixedLength(const PrimLayout& l) {
    return 12 + (l.plane ? 16 : 0) + 4 + (l.normal != PerVertex::None ? 4 : 0) + (l.textured ? 8 : 0);
}

int64_t primitiveBytesPerVertex(const PrimLayout& l) {
    return (l.color == PerVertex::Each ? 4 : 0) + (l.normal == PerVertex::Each ? 4 : 0) +
           (l.textured ? 8 : 0) + 4;
}

int64_t primitiveRecordLength(int32_t pType, int64_t nVert) {
    PrimLayout l = primLayout(pType);
    if (!l.valid || nVert < 0) return -1;
    return primitiveFixedLength(l) + primitiveBytesPerVertex(l) * nVert;
}

} // namespace ns
