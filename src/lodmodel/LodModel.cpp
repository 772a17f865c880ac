/*
 * Sizes nodes as the writer lays them out, allocates primitive tables and finds nodes by byte
 * offset. It also clears a model and derives the initial view extent. nodeLength adds the kind's
 * head from nodeHeadLength to the variable parts, which come from primitiveRecordLength for
 * polygon nodes. createPrimitiveTables keeps the per-vertex tables in step with the type's layout.
 */
#include "lodmodel/LodModel.h"

#include <algorithm>
#include <cmath>

namespace ns {

int64_t nodeHeadLength(NodeKind kind) {
    switch (kind) {
    case NodeKind::SubTree:
        return 36;
    case NodeKind::Root:
        return 48;
    case NodeKind::Slot:
        return 60;
    case NodeKind::DOF:
        return 88;
    case NodeKind::Switch:
        return 20;
    case NodeKind::Split:
        return 32;
    case NodeKind::Special:
        return 24;
    case NodeKind::LitString:
        return 36;
    case NodeKind::PT:
    case NodeKind::CP:
        return 12;
    case NodeKind::LP:
        return 16;
    default:
        return 8;
    }
}

int64_t nodeLength(const NodeRecord& n) {
    const int64_t head = nodeHeadLength(n.kind());
    switch (n.kind()) {
    case NodeKind::Invalid:
        return -1;
    case NodeKind::Switch:
        // One 4-byte link per state follows the head; e.g. 3 states give 20 + 12 = 32 bytes.
        return head + 4 * int64_t(n.states.size());
    case NodeKind::LitString:
        // The string header (type, count, vertex offset, a spare word) and its vertex numbers follow.
        return head + 16 + 4 * int64_t(n.litVertices.size());
    case NodeKind::PT:
    case NodeKind::CP: {
        int64_t p = primitiveRecordLength(n.prim.pType, n.prim.nVert);
        return p < 0 ? -1 : head + p;
    }
    case NodeKind::LP: {
        int64_t a = primitiveRecordLength(n.prim.pType, n.prim.nVert);
        int64_t b = primitiveRecordLength(n.sideB.pType, n.sideB.nVert);
        // Both sides' records follow the 16-byte head, and an invalid side makes the whole node
        // invalid.
        return (a < 0 || b < 0) ? -1 : head + a + b;
    }
    default:
        return head;
    }
}

int64_t dataLength(const NodeRecord& n) {
    switch (n.kind()) {
    case NodeKind::SubTree:
    case NodeKind::DOF:
        // Each vector and normal is three floats (12 bytes), and the Root adds 4 per texture
        // entry. Example: a Root with 10 vectors, 2 normals and 3 textures gives 144 + 12 = 156.
        return 12 * int64_t(n.vectors.size() + n.normals.size());
    case NodeKind::Root:
        return 12 * int64_t(n.vectors.size() + n.normals.size()) + 4 * int64_t(n.textures.size());
    case NodeKind::Special:
        return 12 * int64_t(n.vectors.size());
    case NodeKind::Invalid:
        return -1;
    default:
        return 0;
    }
}

bool createPrimitiveTables(Primitive& prim, int32_t pType, int32_t nVert, int64_t& runningTotal) {
    PrimLayout l = primLayout(pType);
    if (!l.valid || nVert < 0) return false;
    prim.pType = pType;
    prim.nVert = nVert;
    // Earlier single values and offsets are discarded; the plane is left as it was.
    prim.color = prim.normal = prim.texture = 0;
    prim.colorOffset = prim.normalOffset = prim.uvOffset = prim.vertexOffset = 0;
    prim.colors.assign(l.color == PerVertex::Each ? nVert : 0, 0);
    prim.normals.assign(l.normal == PerVertex::Each ? nVert : 0, 0);
    prim.uvs.assign(l.textured ? nVert : 0, TexCoord{});
    prim.vertices.assign(nVert, 0);
    // The total grows only on success, after every check has passed.
    runningTotal += primitiveRecordLength(pType, nVert);
    return true;
}

int indexAtOffset(const LodModel& model, int32_t offset) {
    // Linear search returning the first node whose recorded offset matches.
    for (int i = 0; i < model.nodeCount(); ++i)
        if (model.nodes[i].offset == offset) return i;
    return -1;
}

void releaseModel(LodModel& model) {
    model.nodes.clear();
    // Capacity is released too; the changed flag is left as it is.
    model.nodes.shrink_to_fit();
    model.switchStates.fill(0);
    model.viewExtent = 20.0f;
}

float computeViewExtent(const LodModel& model) {
    float minX = 999999, maxX = -999999, minY = 999999, maxY = -999999;
    for (const NodeRecord& n : model.nodes) {
        // Only SubTree, Root, DOF and Special tables count, and z plays no part.
        if (!isTableOwner(n.kind())) continue;
        for (const Vec3& v : n.vectors) {
            minX = std::min(minX, v.x);
            maxX = std::max(maxX, v.x);
            minY = std::min(minY, v.y);
            maxY = std::max(maxY, v.y);
        }
    }
    // Example: x in [-3, 2] and y in [-1, 5] give max(3, 2, 1, 5) = 5, times 1.1 = 5.5. Points all
    // within 0.9 give less than 1 and fall back to 20.
    float extent = std::max({std::fabs(minX), maxX, std::fabs(minY), maxY}) * 1.1f;
    // With no vectors at all the start values would give a huge extent; NaN fails the test too.
    if (minX > maxX || !(extent >= 1.0f)) return 20.0f;
    return extent;
}

} // namespace ns
