#pragma once
// One LOD in memory, format data only: its nodes in reading order (index 0 the Root), links as node indices
// (-1 none), every table owned by its node. The offsets kept in the records are transient: the parser leaves
// the ones it read, generatePointers() recomputes them for writing.
#include "lodmodel/LodFormat.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace ns {

struct Vec3 {
    float x = 0, y = 0, z = 0;
    bool operator==(const Vec3&) const = default;
};

struct TexCoord {
    float u = 0, v = 0;
    bool operator==(const TexCoord&) const = default;
};

using VectorTable = std::vector<Vec3>;
using NormalTable = std::vector<Vec3>;

// One polygon record of a PT, CP or LP side. The tables hold nVert entries each when the layout of
// pType has them; colour numbers index the header's colour table, normals the owner's normal table,
// vertices the owner's vector table, texture the position in the Root's texture table.
struct Primitive {
    int32_t pType = 0;
    int32_t nVert = 0;
    std::array<float, 4> plane{}; // nx, ny, nz, location; pType >= 2
    int32_t color = 0;            // the one colour
    int32_t normal = 0;           // the one normal
    int32_t texture = 0;
    std::vector<int32_t> colors;  // per-vertex colours
    std::vector<int32_t> normals; // per-vertex normals
    std::vector<TexCoord> uvs;
    std::vector<int32_t> vertices;
    // Transient, node-area relative.
    int32_t vertexOffset = 0, colorOffset = 0, normalOffset = 0, uvOffset = 0;

    bool operator==(const Primitive&) const = default;
};

struct NodeRecord {
    uint32_t vft = 0;
    int32_t tag = 0; // the tag list entry; kept equal to tagOfKind(kind())
    std::string label;
    int tableOwner = 0;
    int normalOwner = 0;
    bool nodeOn = true;

    int chPtr = -1;
    int nxPtr = -1;          // SubTree, Root, DOF, Special
    int frontPtr = -1;       // Split
    int backPtr = -1;        // Split
    std::vector<int> states; // Switch; -1 is an empty state

    // SubTree, Root, DOF; Special has vectors only.
    VectorTable vectors;
    NormalTable normals;
    int32_t wordA = 0, wordB = -1; // carried unchanged
    // Root
    std::vector<int32_t> textures;
    int32_t script = -1;
    // DOF and Slot
    int32_t dofNumber = 0;
    Vec3 axisI{1, 0, 0}, axisJ{0, 1, 0}, axisK{0, 0, 1};
    Vec3 translation; // DOF
    Vec3 location;    // Slot
    int32_t slotNumber = 0;
    // Switch
    int32_t switchNumber = 0;
    // Split
    std::array<float, 4> plane{};
    // Special
    int32_t specialType = 0;
    // LitString
    Vec3 litNormal;
    float scale = 0;
    int32_t frontColor = 0, backColor = 0;
    int32_t stringType = 0;
    int32_t wordC = 0; // carried unchanged
    std::vector<int32_t> litVertices;
    // PT and CP: prim; LP: prim is side A, sideB side B.
    Primitive prim;
    Primitive sideB;

    // Transient, node-area relative: where the node was read or will be written.
    int32_t offset = -1;
    int32_t nodeLength = 0;
    int32_t dataOffset = kNoTableOffset;
    int32_t dataLength = 0;
    int32_t vectorOffset = 0, normalOffset = 0, textureOffset = 0;
    int32_t stateTableOffset = 0;
    int32_t stringOffset = 0, litVertexOffset = 0;
    int32_t primOffset = 0, sideBOffset = 0;

    NodeKind kind() const { return kindOfVft(vft); }
};

struct LodModel {
    std::vector<NodeRecord> nodes;
    // Per switch number the state count last seen (0 when none was).
    std::array<int, kSwitchNumbers> switchStates{};
    // Set by every edit of the model; cleared by a save, or by "No" to the save prompt.
    bool changed = false;
    // Half-size of the initial view (computed on parse; a caller with a parent record uses its radius).
    float viewExtent = 20.0f;

    int nodeCount() const { return static_cast<int>(nodes.size()); }
    bool empty() const { return nodes.empty(); }
};

// Node length and data length of a node as the writer lays it out; -1 when its kind or a primitive
// type is invalid.
int64_t nodeLength(const NodeRecord& node);
// Bytes of the part of a node that lies at its own offset before any table reached through an offset
// (used to spot overlapping nodes); 8 for an invalid kind.
int64_t nodeHeadLength(NodeKind kind);
int64_t dataLength(const NodeRecord& node);

// Allocates the zero-filled tables that pType needs for nVert vertices and adds the record's length
// to runningTotal. False (nothing changed) for an invalid pType or a negative nVert.
bool createPrimitiveTables(Primitive& prim, int32_t pType, int32_t nVert, int64_t& runningTotal);

// Index of the node read from or placed at a byte offset, -1 if none.
int indexAtOffset(const LodModel& model, int32_t offset);

// Frees every node with its tables and forgets the per-model facts.
void releaseModel(LodModel& model);

// The largest of |min x|, max x, |min y|, max y over all vector tables, times 1.1; 20 when below 1.
float computeViewExtent(const LodModel& model);

// True when the index names a node other than the Root (a link to the Root counts as none).
inline bool isLink(const LodModel& model, int index) {
    return index > 0 && index < model.nodeCount();
}

} // namespace ns
