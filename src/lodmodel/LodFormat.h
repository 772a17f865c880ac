#pragma once
// The fixed facts of the LOD image: node kinds with their class tags and tag numbers, and the layout
// class of every primitive type.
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

NodeKind kindOfVft(uint32_t vft);
uint32_t vftOfKind(NodeKind kind);
int tagOfKind(NodeKind kind);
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
PrimLayout primLayout(int32_t pType);
// Bytes of the fixed fields (before the tables) and of the whole record with its tables.
int64_t primitiveFixedLength(const PrimLayout& layout);
int64_t primitiveRecordLength(int32_t pType, int64_t nVert);
// Bytes of tables per vertex: colours, normals, texture coordinates and vertex numbers.
int64_t primitiveBytesPerVertex(const PrimLayout& layout);

} // namespace ns
