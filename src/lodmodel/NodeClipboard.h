#pragma once
// The editor's node clipboard and the working copy that node dialogs edit and copying stages. Both
// outlive a LOD only until the next copy or paste.
#include "lodmodel/LodModel.h"

#include <vector>

namespace ns {

// Node copies that own their tables. A single copied node keeps the links it had in the tree (a paste
// overwrites them); a copied selection is linked as a chain and a block keeps block-relative links
// (0 is its first node).
struct NodeClipboard {
    std::vector<NodeRecord> nodes;
    // A block was put in: in branch mode a node dialog's "+" pastes it instead of adding nodes.
    bool holdsBlock = false;

    int count() const { return static_cast<int>(nodes.size()); }
    bool empty() const { return nodes.empty(); }
    void clear() { nodes.clear(); }
};

struct WorkingCopy {
    int node = -1; // the node it was made of; -1 when none is held
    NodeRecord copy;
    // The side tables: copies of the vector and normal tables of the node's table owner.
    int owner = -1;
    VectorTable vectors;
    NormalTable normals;

    bool held() const { return node >= 0; }
    void clear();
};

// Frees the previous working copy and copies node n with all its tables; the side tables take the
// tables of n's tableOwner when that is a Root, SubTree, DOF or Special. False when n names no node.
bool makeWorkingCopy(const LodModel& model, int n, WorkingCopy& wc);

// Puts the working copy into its node; a changed kind takes its class tag and tag number along. The
// working copy is then empty and the model changed. False when none is held or its node is gone.
bool writeBackWorkingCopy(LodModel& model, WorkingCopy& wc);

// Changes the working copy between PT, LP and CP: to LP side B becomes a copy of side A, from LP side
// B is freed. Sets the model's changed flag. False when the copy or the new kind is no polygon node.
bool changePolygonNodeType(LodModel& model, WorkingCopy& wc, NodeKind to);

} // namespace ns
