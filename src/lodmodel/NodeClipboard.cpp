/*
 * Moves a node between the model and a detached working copy. makeWorkingCopy snapshots the node
 * and its owner's tables, changePolygonNodeType edits only the snapshot, and writeBackWorkingCopy
 * replaces the node and empties the copy.
 */
#include "lodmodel/NodeClipboard.h"

namespace ns {

void WorkingCopy::clear() {
    node = -1;
    copy = NodeRecord{};
    owner = -1;
    vectors.clear();
    normals.clear();
}

bool makeWorkingCopy(const LodModel& model, int n, WorkingCopy& wc) {
    wc.clear();
    if (n < 0 || n >= model.nodeCount()) return false;
    wc.node = n;
    wc.copy = model.nodes[n];
    int owner = model.nodes[n].tableOwner;
    // An owner index out of range or of a kind that owns no tables leaves owner at -1 and the side
    // tables empty, which calcPolygonNormal treats as having no vector table.
    if (owner >= 0 && owner < model.nodeCount() && isTableOwner(model.nodes[owner].kind())) {
        wc.owner = owner;
        wc.vectors = model.nodes[owner].vectors;
        wc.normals = model.nodes[owner].normals;
    }
    return true;
}

bool writeBackWorkingCopy(LodModel& model, WorkingCopy& wc) {
    if (!wc.held() || wc.node >= model.nodeCount()) return false;
    NodeRecord& target = model.nodes[wc.node];
    wc.copy.tag = tagOfKind(wc.copy.kind());
    target = std::move(wc.copy);
    wc.clear();
    model.changed = true;
    return true;
}

bool changePolygonNodeType(LodModel& model, WorkingCopy& wc, NodeKind to) {
    NodeKind from = wc.copy.kind();
    if (!wc.held() || !isPrimitiveNode(from) || !isPrimitiveNode(to)) return false;
    // PT and CP both have one side, so switching between them leaves side B as it was.
    if (to == NodeKind::LP && from != NodeKind::LP)
        wc.copy.sideB = wc.copy.prim;
    else if (to != NodeKind::LP && from == NodeKind::LP)
        wc.copy.sideB = Primitive{};
    wc.copy.vft = vftOfKind(to);
    wc.copy.tag = tagOfKind(to);
    model.changed = true;
    return true;
}

} // namespace ns
