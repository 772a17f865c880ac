/*
 * Maps node kinds to their class tags and names, and derives primitive record sizes from a type's
 * layout.
 */
#include "lodmodel/LodFormat.h"

namespace ns {

namespace {
constexpr const char* kNames[] = {"Unknown", "SubTree", "Root", "Slot", "DOF",     "Switch",
                                  "Split",   "PT",      "LP",   "CP",   "Special", "LitString"};
} // namespace

uint32_t vftOfKind(NodeKind kind) {
    int k = static_cast<int>(kind);
    // Any value outside 1 to 11, Invalid included, gives vft 0 here and "Unknown" below.
    return (k >= 1 && k <= 11) ? lodformat::kVfts[k] : 0;
}

const char* kindName(NodeKind kind) {
    int k = static_cast<int>(kind);
    return (k >= 1 && k <= 11) ? kNames[k] : kNames[0];
}

int64_t primitiveFixedLength(const PrimLayout& l) {
    // The normal word is counted for a single or a per-vertex normal. Example: type 0 (flags 0x4,
    // no plane, one colour, no normal, untextured) gives 16 fixed bytes, 4 per vertex, so 28 bytes
    // for 3 vertices.
    return 12 + (l.plane ? 16 : 0) + 4 + (l.normal != PerVertex::None ? 4 : 0) + (l.textured ? 8 : 0);
}

int64_t primitiveBytesPerVertex(const PrimLayout& l) {
    return (l.color == PerVertex::Each ? 4 : 0) + (l.normal == PerVertex::Each ? 4 : 0) +
           (l.textured ? 8 : 0) + 4;
}

int64_t primitiveRecordLength(int32_t pType, int64_t nVert) {
    PrimLayout l = primLayout(pType);
    // The -1 for an invalid type or negative count is passed on by nodeLength as an invalid node.
    if (!l.valid || nVert < 0) return -1;
    return primitiveFixedLength(l) + primitiveBytesPerVertex(l) * nVert;
}

} // namespace ns
