#pragma once
// The fixed facts of the LOD image: node kinds with their class tags and tag numbers, and the layout
// class of every primitive type.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace ns {

// The value of each kind is its tag number in the image's tag table.
enum class NodeKind : int {
    Invalid = 0,
    SubTree = 1,
    Root = 2,
    Slot = 3,
    DOF = 4,
    Switch = 5,
    Split = 6,
    PT = 7,
    LP = 8,
    CP = 9,
    Special = 10,
    LitString = 11,
};

namespace Vft {
constexpr uint32_t SubTree = 0x465138, Root = 0x465168, Slot = 0x4650b8, DOF = 0x465158, Switch = 0x465148,
                   Split = 0x465128, PT = 0x4650d8, LP = 0x465108, CP = 0x465118, Special = 0x4650f8,
                   LitString = 0x4650e8;
}

// Data offset of a node that owns no table entries at all.
constexpr int32_t kNoTableOffset = 999999;
// Links at or beyond this byte offset are not followed.
constexpr int32_t kLinkLimit = 24000000;
// Switch and DOF numbers of "no enclosing switch or DOF" in the walk context.
constexpr int kNoEnclosing = 99;
constexpr int kSwitchNumbers = 25;
constexpr int kMaxRememberedStates = 254;

namespace lodformat {
constexpr uint32_t kVfts[] = {0,          Vft::SubTree, Vft::Root, Vft::Slot, Vft::DOF,     Vft::Switch,
                              Vft::Split, Vft::PT,      Vft::LP,   Vft::CP,   Vft::Special, Vft::LitString};
// The node kinds' vfts lie 16 apart in one small range; a table over it finds a kind in one step (this runs
// for every node on every walk, so it is inline).
constexpr uint32_t kFirstVft =
    std::min({Vft::SubTree, Vft::Root, Vft::Slot, Vft::DOF, Vft::Switch, Vft::Split, Vft::PT, Vft::LP,
              Vft::CP, Vft::Special, Vft::LitString});
constexpr std::size_t kVftSlots = 16;
inline constexpr std::array<NodeKind, kVftSlots> kKindAtSlot = [] {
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
} // namespace lodformat

inline NodeKind kindOfVft(uint32_t vft) {
    const uint32_t rel = vft - lodformat::kFirstVft; // wraps for a vft below the range
    if (rel % 16 != 0 || rel / 16 >= lodformat::kVftSlots) return NodeKind::Invalid;
    return lodformat::kKindAtSlot[rel / 16];
}
uint32_t vftOfKind(NodeKind kind);
inline int tagOfKind(NodeKind kind) {
    return static_cast<int>(kind);
}
// "Root", "SubTree", ...; "Unknown" for Invalid.
const char* kindName(NodeKind kind);

inline bool isTableOwner(NodeKind k) {
    return k == NodeKind::SubTree || k == NodeKind::Root || k == NodeKind::DOF || k == NodeKind::Special;
}
inline bool isPrimitiveNode(NodeKind k) {
    return k == NodeKind::PT || k == NodeKind::LP || k == NodeKind::CP;
}

enum class PerVertex { None, One, Each };

// What a primitive record of one pType holds.
struct PrimLayout {
    bool valid = false;
    uint32_t flags = 0; // the drawing flags
    bool plane = false;
    PerVertex color = PerVertex::None;
    PerVertex normal = PerVertex::None;
    bool textured = false;
};

constexpr int kPrimTypeCount = 27;

namespace lodformat {
constexpr uint32_t kFlags[kPrimTypeCount] = {0x4,   0x4,   0x104, 0x105, 0x108, 0x10A, 0x124, 0x125, 0x128,
                                             0x12A, 0x1A4, 0x1A5, 0x1A8, 0x1AA, 0x114, 0x115, 0x118, 0x11A,
                                             0x134, 0x135, 0x138, 0x13A, 0x1B4, 0x1B5, 0x1B8, 0x1BA, 0x164};
// Every type's layout worked out once: reading and writing ask for one per primitive.
inline constexpr std::array<PrimLayout, kPrimTypeCount> kLayouts = [] {
    std::array<PrimLayout, kPrimTypeCount> layouts{};
    for (int t = 0; t < kPrimTypeCount; ++t) {
        PrimLayout& l = layouts[std::size_t(t)];
        l.valid = true;
        l.flags = kFlags[t];
        l.plane = (l.flags & 0x100) != 0;
        l.color = (l.flags & 0x8) ? PerVertex::Each : PerVertex::One;
        l.normal = (l.flags & 0x2) ? PerVertex::Each : (l.flags & 0x1) ? PerVertex::One : PerVertex::None;
        l.textured = (l.flags & 0x20) != 0;
    }
    return layouts;
}();
} // namespace lodformat

inline PrimLayout primLayout(int32_t pType) {
    if (pType < 0 || pType >= kPrimTypeCount) return PrimLayout{};
    return lodformat::kLayouts[std::size_t(pType)];
}
// Bytes of the fixed fields (before the tables) and of the whole record with its tables.
int64_t primitiveFixedLength(const PrimLayout& layout);
int64_t primitiveRecordLength(int32_t pType, int64_t nVert);
// Bytes of tables per vertex: colours, normals, texture coordinates and vertex numbers.
int64_t primitiveBytesPerVertex(const PrimLayout& layout);

} // namespace ns
