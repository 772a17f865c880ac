/*
 * Applies one set of batch settings to the selected primitive nodes. activeChanges first decides
 * from the settings which changes take effect. applyBatchChanges then visits each selected node
 * once, optionally changes its polygon kind, and rebuilds each side (both sides of an LP) through
 * convertPolygon when a change applies. With unique normals, each rebuilt side gets fresh entries
 * in its table owner's normal table. After a reverse those entries are set again from the final
 * plane, and unused normals are pruned at the end. A kind change regenerates the tree.
 * batchNodeChange adds the completion message.
 */
#include "lodmodel/NodeChanger.h"

#include "lodmodel/Normals.h"
#include "lodmodel/TreeRegen.h"
#include "lodmodel/Verify.h"
#include "platform/TextFormat.h"

#include <algorithm>

namespace ns {

namespace {

// Filters other than PT, LP and CP map to Invalid.
NodeKind kindOf(NodeFilter f) {
    switch (f) {
    case NodeFilter::PT:
        return NodeKind::PT;
    case NodeFilter::LP:
        return NodeKind::LP;
    case NodeFilter::CP:
        return NodeKind::CP;
    default:
        return NodeKind::Invalid;
    }
}

// A side that received normals of its own, to give them its final plane.
struct OwnNormals {
    int node;
    bool sideB;
};

// Appends the side's plane normal to the table that serves the node, once or once per vertex.
// -1 when no table can take them.
int32_t newShaderNormals(LodModel& model, const NodeRecord& node, const Primitive& side, int32_t newType) {
    // Also -1 when the new type carries no normals, so convertPolygon gets no fresh entries.
    if (!ownsNormalTable(model, node.tableOwner)) return -1;
    const int32_t count = hasOneNormal(newType)       ? 1
                          : hasVertexNormals(newType) ? int32_t(side.vertices.size())
                                                      : 0;
    if (count <= 0) return -1;
    NormalTable& table = model.nodes[node.tableOwner].normals;
    const int32_t first = int32_t(table.size());
    // For a 4-vertex side with per-vertex normals and a table of 10 normals, this appends 4 copies
    // at 10 to 13 and returns 10.
    table.insert(table.end(), std::size_t(count), Vec3{side.plane[0], side.plane[1], side.plane[2]});
    return first;
}

} // namespace

ActiveChanges activeChanges(const BatchSettings& s, int textureCount, int colorCount,
                            const RenumberList& list) {
    ActiveChanges a;
    // typeFrom and typeTo both -1 means every side is rebuilt with its own type.
    a.keepOwnType = s.typeFrom == -1 && s.typeTo == -1;
    a.type = (s.typeTo >= 0 && s.typeTo < kPrimTypeCount) || a.keepOwnType;
    // A target equal to the source, or out of range, turns the change off.
    a.texture = s.textureTo >= 0 && s.textureTo < textureCount && s.textureTo != s.textureFrom;
    a.color = s.colorTo >= 0 && s.colorTo < colorCount && s.colorTo != s.colorFrom;
    a.useList = s.useList && processListAllowed(list);
    a.vertex = s.vertexFrom >= 0 || a.useList;
    return a;
}

BatchResult applyBatchChanges(LodModel& model, const std::vector<int>& selection, const BatchSettings& s,
                              int colorCount, const RenumberList& list) {
    BatchResult result;
    // Without a Root at node 0 the count is 0, which turns texture changes off.
    const int textureCount =
        !model.empty() && model.nodes[0].kind() == NodeKind::Root ? int(model.nodes[0].textures.size()) : 0;
    const ActiveChanges active = activeChanges(s, textureCount, colorCount, list);
    const NodeKind filterKind = kindOf(s.filter);
    const bool changeKind = s.changeKind && s.filter != NodeFilter::Any && s.kindTo != filterKind;
    std::vector<int> done;
    std::vector<OwnNormals> own;
    for (int index : selection) {
        if (index < 0 || index >= model.nodeCount()) continue;
        // Duplicate indices in the selection are handled once.
        if (std::find(done.begin(), done.end(), index) != done.end()) continue;
        done.push_back(index);
        NodeRecord& node = model.nodes[index];
        if (!isPrimitiveNode(node.kind())) continue;
        if (s.filter != NodeFilter::Any && node.kind() != filterKind) continue;
        // The kind changes before the sides are rebuilt, so the LP check below sees the new kind.
        if (changeKind && changePolygonKind(node, s.kindTo)) result.kindChanged = true;

        ConversionChanges ch;
        ch.reverse = s.reverse;
        ch.texture = active.texture;
        ch.textureFrom = s.textureFrom;
        ch.textureTo = s.textureTo;
        ch.color = active.color;
        ch.colorFrom = s.colorFrom;
        ch.colorTo = s.colorTo;
        ch.vertex = active.vertex;
        ch.vertexFrom = s.vertexFrom;
        ch.vertexTo = s.vertexTo;
        ch.list = active.useList ? &list : nullptr;
        // 0 when the table owner has no vector table of its own.
        ch.vectorCount = ownsVectorTable(model, node.tableOwner)
                             ? int32_t(model.nodes[node.tableOwner].vectors.size())
                             : 0;

        for (bool sideB : {false, true}) {
            if (sideB && node.kind() != NodeKind::LP) break;
            Primitive& side = sideB ? node.sideB : node.prim;
            if (!primLayout(side.pType).valid) continue;
            bool rebuild = false;
            int32_t newType = side.pType;
            if (active.type) {
                rebuild = s.typeFrom == -1 || side.pType == s.typeFrom;
                if (!active.keepOwnType) newType = s.typeTo;
            } else {
                // Without a type change a side is rebuilt only if another change applies. A
                // texture change applies only to folded types 6 and above.
                rebuild = (active.texture && foldedType(side.pType) >= 6) || active.color || s.reverse ||
                          active.vertex;
            }
            if (!rebuild) continue;
            // The normals are appended before conversion; if convertPolygon then fails, the side
            // is left as it was.
            ch.firstNewNormal = s.uniqueNormals ? newShaderNormals(model, node, side, newType) : -1;
            Primitive rebuilt;
            if (!convertPolygon(side, newType, ch, rebuilt)) continue;
            side = std::move(rebuilt);
            if (ch.firstNewNormal >= 0) own.push_back({index, sideB});
            // Only side A counts, so an LP whose side B alone was rebuilt is not counted in
            // changedNodes.
            if (!sideB) ++result.changedNodes;
        }
    }
    if (s.reverse) {
        // Normals are recalculated for the whole model, then the side-owned entries are set again
        // from each side's current plane.
        calculateModelNormals(model);
        // The new normals were copied from the plane before the polygon turned over.
        for (const OwnNormals& o : own) {
            NodeRecord& node = model.nodes[o.node];
            Primitive& side = o.sideB ? node.sideB : node.prim;
            NormalTable& table = model.nodes[node.tableOwner].normals;
            const Vec3 n{side.plane[0], side.plane[1], side.plane[2]};
            auto set = [&](int32_t k) {
                // Skips indices outside the table.
                if (k >= 0 && std::size_t(k) < table.size()) table[k] = n;
            };
            if (hasOneNormal(side.pType)) set(side.normal);
            if (hasVertexNormals(side.pType))
                for (int32_t k : side.normals)
                    set(k);
        }
    }
    // Pruning runs after the fix-up above.
    if (s.uniqueNormals) deleteUnusedEntries(model, UnusedMode::Normals);
    if (result.kindChanged) regenerateTree(model);
    // Set even when no node in the selection matched.
    model.changed = true;
    return result;
}

BatchResult batchNodeChange(LodModel& model, const std::vector<int>& selection, const BatchSettings& s,
                            int colorCount, const RenumberList& list, Ui& ui) {
    BatchResult r = applyBatchChanges(model, selection, s, colorCount, list);
    ui.message(formatText("%d nodes have been changed.", r.changedNodes), "Batch Node Changes Completed",
               Icon::Information);
    return r;
}

} // namespace ns
