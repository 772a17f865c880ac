/*
 * Computes polygon planes and shader normals for the model's polygon nodes. Planes come from the
 * vector table of a node's tableOwner: calcWithVectors does one node and shows messages, while
 * calculateModelNormals does all nodes in double precision. Auto shading first recomputes all
 * planes, then groups polygons by normalOwner and clears their normal numbers to -1. One
 * TableShader per table then rebuilds that table's normal list, averaging the planes of neighbours
 * that share a vertex within a filter angle. An assigned normal of a neighbour is taken over as
 * is, so the order of polygons in a table decides which normals are shared.
 */
#include "lodmodel/Normals.h"

#include "lodmodel/ShadeMath.h"
#include "platform/TextFormat.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>

namespace ns {

namespace {

enum class PlaneOutcome { Done, Degenerate, TooFew, OutOfRange };

bool inTable(const VectorTable& table, int32_t v) {
    return v >= 0 && std::size_t(v) < table.size();
}

// The plane of one polygon from its first four vertex numbers (the third twice for a triangle).
PlaneOutcome polygonPlane(const Primitive& side, const VectorTable& table, bool inDouble,
                          std::array<float, 4>& out) {
    const std::vector<int32_t>& v = side.vertices;
    if (v.size() < 3) return PlaneOutcome::TooFew;
    // Example: vertices {4, 7, 9} give a=4, b=7, c=9, d=9; a fifth or later vertex is not used.
    const int32_t a = v[0], b = v[1], c = v[2], d = v.size() > 3 ? v[3] : v[2];
    // Every index is checked before the table is read, so a bad vertex number gives OutOfRange
    // instead of a read outside the table.
    if (!inTable(table, a) || !inTable(table, b) || !inTable(table, c) || !inTable(table, d))
        return PlaneOutcome::OutOfRange;
    const bool ok = inDouble ? shade::planeDouble(table[a], table[b], table[c], table[d], out)
                             : shade::planeFloat(table[a], table[b], table[c], table[d], out);
    return ok ? PlaneOutcome::Done : PlaneOutcome::Degenerate;
}

bool hasPlane(int32_t pType) {
    return primLayout(pType).plane;
}

Vec3 planeNormal(const Primitive& p) {
    return Vec3{p.plane[0], p.plane[1], p.plane[2]};
}

// The shader normal list of one table while it is rebuilt: appends, or with reuse finds the first
// entry equal in all three components (float ==, so -0.0 matches 0.0 and NaN matches nothing).
class NormalList {
  public:
    explicit NormalList(bool reuse) : reuse_(reuse) {}
    int indexOf(const Vec3& n) {
        // A normal with a NaN component never matches, so it is always appended, even with reuse.
        if (reuse_ && !std::isnan(n.x) && !std::isnan(n.y) && !std::isnan(n.z)) {
            // The slot is claimed with the index the normal is about to get, so the push_back
            // below must follow whenever added is true.
            auto [it, added] = first_.try_emplace(key(n), int(list.size()));
            if (!added) return it->second;
        }
        list.push_back(n);
        // appended counts the entries added, which autoShadeTables reports as new normals.
        ++appended;
        return int(list.size()) - 1;
    }
    NormalTable list;
    int appended = 0;

  private:
    struct Key {
        uint32_t x, y, z;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const {
            uint64_t h = k.x * 0x9E3779B97F4A7C15ull;
            h ^= (h >> 29) + k.y * 0xBF58476D1CE4E5B9ull;
            h ^= (h >> 31) + k.z * 0x94D049BB133111EBull;
            return std::size_t(h ^ (h >> 32));
        }
    };
    static uint32_t bits(float f) {
        // -0.0f == 0.0f is true, so negative zero is rewritten as positive zero before its bits
        // are taken.
        if (f == 0.0f) f = 0.0f; // one key for both zeros
        uint32_t b;
        std::memcpy(&b, &f, sizeof b);
        return b;
    }
    static Key key(const Vec3& n) { return {bits(n.x), bits(n.y), bits(n.z)}; }
    bool reuse_;
    std::unordered_map<Key, int, KeyHash> first_;
};

// A polygon that shares a vertex with others, for one vertex number: where that number first occurs
// on its side A and, when side B has a normal per vertex, on side B.
struct Neighbour {
    int position; // in the table's polygon list
    int onA;      // -1 when side A does not use the vertex
    int onB;
};

// -1 marks a number as unassigned, which shadeSide and vertexNormal test for.
void resetShaderNormals(Primitive& p) {
    if (hasOneNormal(p.pType)) p.normal = -1;
    if (hasVertexNormals(p.pType)) std::fill(p.normals.begin(), p.normals.end(), -1);
}

// The shorter list bounds the loop, so a normals table shorter than the vertex list is never
// indexed past its end.
int sideVertexCount(const Primitive& p) {
    return int(std::min(p.vertices.size(), p.normals.size()));
}

class TableShader {
  public:
    TableShader(LodModel& model, const std::vector<int>& polygons, bool reuse, double filter)
        : m_(model), polys_(polygons), filter_(filter), normals_(reuse), skip_(polygons.size(), 0),
          skipStamp_(polygons.size(), 0) {
        // The neighbour index is built once, at construction; shading changes normal numbers but
        // not vertices.
        indexNeighbours();
    }

    // Treats every polygon of the table; progress gets the node being worked on.
    void run(const std::function<void(int node)>& working) {
        for (std::size_t p = 0; p < polys_.size(); ++p) {
            working(polys_[p]);
            NodeRecord& node = m_.nodes[polys_[p]];
            shadeSide(int(p), node.prim);
            // Polygons are treated in list order, so a polygon can only take over normals already
            // assigned to polygons before it.
            if (node.kind() == NodeKind::LP) shadeSide(int(p), node.sideB);
        }
    }

    NormalList& normals() { return normals_; }

  private:
    void indexNeighbours() {
        std::vector<int32_t> vertexOf;
        std::vector<Neighbour> entries;
        for (std::size_t q = 0; q < polys_.size(); ++q) {
            const NodeRecord& node = m_.nodes[polys_[q]];
            // Only polygons whose side A has a normal per vertex are indexed, so no other polygon
            // is ever found as a neighbour.
            if (!hasVertexNormals(node.prim.pType)) continue;
            vertexOf.clear();
            entries.clear();
            auto note = [&](const Primitive& side, bool sideB) {
                for (int m = 0; m < int(side.vertices.size()); ++m) {
                    const int32_t v = side.vertices[m];
                    std::size_t e = 0;
                    // A linear search over this polygon's distinct vertices, so a vertex number
                    // gets one entry even when it repeats on a side or appears on both sides.
                    while (e < vertexOf.size() && vertexOf[e] != v)
                        ++e;
                    if (e == vertexOf.size()) {
                        vertexOf.push_back(v);
                        entries.push_back({int(q), -1, -1});
                    }
                    int& first = sideB ? entries[e].onB : entries[e].onA;
                    // Only the first position of the vertex on each side is kept.
                    if (first < 0) first = m;
                }
            };
            note(node.prim, false);
            if (node.kind() == NodeKind::LP && hasVertexNormals(node.sideB.pType)) note(node.sideB, true);
            for (std::size_t e = 0; e < entries.size(); ++e)
                byVertex_[vertexOf[e]].push_back(entries[e]);
        }
    }

    void shadeSide(int p, Primitive& s) {
        const int n = int(s.vertices.size());
        // A side with several vertices and per-vertex normals has every entry overwritten. The new
        // stamp invalidates the skip cache left from the previous side.
        if (hasVertexNormals(s.pType) && n > 1) {
            ++stamp_;
            const Vec3 own = planeNormal(s);
            for (int k = 0; k < sideVertexCount(s); ++k)
                s.normals[k] = vertexNormal(p, s, own, s.vertices[k]);
            return;
        }
        // A side with one normal, or a per-vertex side with one vertex, takes its own plane
        // normal, and only while its number is still -1.
        if (hasOneNormal(s.pType) || (hasVertexNormals(s.pType) && n == 1)) {
            // A one-vertex side with an empty normals table has nothing to set.
            if (!hasOneNormal(s.pType) && s.normals.empty()) return;
            int32_t& index = hasOneNormal(s.pType) ? s.normal : s.normals[0];
            if (index == -1) index = normals_.indexOf(planeNormal(s));
        }
    }

    int32_t vertexNormal(int p, const Primitive& s, const Vec3& own, int32_t v) {
        // The sums start from the side's own plane normal, so when no neighbour is in reach only
        // that normal enters them.
        shade::AngleSums sums = shade::startSums(own);
        auto found = byVertex_.find(v);
        if (found != byVertex_.end()) {
            for (const Neighbour& e : found->second) {
                if (e.position == p) continue;
                const NodeRecord& q = m_.nodes[polys_[e.position]];
                if (skipped(e.position, q.prim, s)) continue;
                if (e.onA >= 0) {
                    const Vec3 qn = planeNormal(q.prim);
                    // A neighbour within the filter angle that already has a normal at this vertex
                    // wins outright: its number is returned and the remaining neighbours are not
                    // looked at.
                    if (shade::angleBetween(own, qn) <= filter_) {
                        const int32_t index = normalAt(q.prim, e.onA);
                        if (index != -1) return index;
                        shade::addToSums(sums, qn);
                    }
                }
                if (e.onB >= 0) {
                    const Vec3 qn = planeNormal(q.sideB);
                    // The planes of neighbour side B are compared against kSideBLimit rather than
                    // the user's filter.
                    if (shade::angleBetween(own, qn) <= kSideBLimit) {
                        const int32_t index = normalAt(q.sideB, e.onB);
                        if (index != -1) return index;
                        shade::addToSums(sums, qn);
                    }
                }
            }
        }
        // With reuse, the averaged normal may match an earlier entry of the table and get that
        // entry's number.
        return normals_.indexOf(shade::averagedNormal(sums));
    }

    static int32_t normalAt(const Primitive& p, int m) {
        return m < int(p.normals.size()) ? p.normals[m] : -1;
    }

    // A neighbour whose side A has as many vertices as s, all of them among s's, is left out.
    bool skipped(int q, const Primitive& qa, const Primitive& s) {
        // The result depends only on s and the neighbour, so it is cached per neighbour for the
        // side being treated; the stamp shows which side a cached value belongs to.
        if (skipStamp_[q] == stamp_) return skip_[q] != 0;
        // Example: a neighbour whose side A is {3, 5, 8} is skipped for s with {8, 3, 5}, but not
        // for s with {3, 5, 8, 9}.
        bool all = qa.vertices.size() == s.vertices.size();
        for (std::size_t i = 0; all && i < qa.vertices.size(); ++i)
            all = std::find(s.vertices.begin(), s.vertices.end(), qa.vertices[i]) != s.vertices.end();
        skipStamp_[q] = stamp_;
        skip_[q] = all ? 1 : 0;
        return all;
    }

    LodModel& m_;
    const std::vector<int>& polys_;
    double filter_;
    NormalList normals_;
    std::unordered_map<int32_t, std::vector<Neighbour>> byVertex_;
    // Whether a neighbour is left out for the side being treated (valid where its stamp is current).
    std::vector<char> skip_;
    std::vector<uint64_t> skipStamp_;
    // Starts at 0 like skipStamp_, and shadeSide increments it before the first lookup, so no
    // entry is current at first.
    uint64_t stamp_ = 0;
};

} // namespace

bool hasOneNormal(int32_t pType) {
    return primLayout(pType).normal == PerVertex::One;
}

bool hasVertexNormals(int32_t pType) {
    return primLayout(pType).normal == PerVertex::Each;
}

bool ownsNormalTable(const LodModel& model, int index) {
    if (index < 0 || index >= model.nodeCount()) return false;
    NodeKind k = model.nodes[index].kind();
    // Only Root, SubTree and DOF own a normal table here; ownsVectorTable goes by isTableOwner
    // instead.
    return k == NodeKind::Root || k == NodeKind::SubTree || k == NodeKind::DOF;
}

bool ownsVectorTable(const LodModel& model, int index) {
    return index >= 0 && index < model.nodeCount() && isTableOwner(model.nodes[index].kind());
}

std::string planeFieldText(float value) {
    // Ten characters wide with six decimals; for example, 0.5 gives "  0.500000".
    return formatText("%10.6f", double(value));
}

namespace {

// "Calc" with the vector table the node's corners index; null when its owner holds none.
CalcResult calcWithVectors(NodeRecord& node, const VectorTable* vectors, PolygonSide side, Ui& ui) {
    CalcResult r;
    if (!isPrimitiveNode(node.kind())) {
        ui.message("You can not calculate normals on this node type.", "Normal Error", Icon::Information);
        r.status = CalcStatus::WrongKind;
        return r;
    }
    const bool lp = node.kind() == NodeKind::LP;
    // LP sides must list the same vertices in the same order, because both planes are computed
    // from side A's vertices.
    if (lp && node.prim.vertices != node.sideB.vertices) {
        ui.message("Vectors on SideA and SideB must be in the same order.", "Vector Error",
                   Icon::Information);
        r.status = CalcStatus::SidesDiffer;
        return r;
    }
    if (!vectors) {
        ui.message("Unable to load the current vector table.", "Vector Error", Icon::Information);
        r.status = CalcStatus::NoVectorTable;
        return r;
    }
    // side only matters for LP nodes; PT and CP always write side A.
    Primitive& target = (lp && side == PolygonSide::B) ? node.sideB : node.prim;
    // r.plane starts as the target's current plane, which the early returns below hand back.
    r.plane = target.plane;
    std::array<float, 4> plane{};
    switch (polygonPlane(node.prim, *vectors, false, plane)) {
    case PlaneOutcome::TooFew:
        ui.message("Polygons need at least 3 vertices to calculate a normal.", "Vertice Error",
                   Icon::Information);
        r.status = CalcStatus::TooFewVertices;
        return r;
    case PlaneOutcome::OutOfRange:
        ui.message("A corner of this polygon names a vector outside the vector table.", "Vector Error",
                   Icon::Information);
        r.status = CalcStatus::VertexOutOfRange;
        return r;
    // A degenerate polygon returns without a message.
    case PlaneOutcome::Degenerate:
        r.status = CalcStatus::Degenerate;
        return r;
    case PlaneOutcome::Done:
        break;
    }
    // Side B faces the other way, so it gets side A's plane reversed.
    if (&target == &node.sideB) plane = shade::opposite(plane);
    r.plane = plane;
    // A pType without a plane field still gets the computed plane in r.plane, but the node is left
    // unchanged.
    if (!hasPlane(target.pType)) {
        r.status = CalcStatus::NoPlane;
        return r;
    }
    target.plane = plane;
    r.status = CalcStatus::Done;
    return r;
}

} // namespace

CalcResult calcPolygonNormal(const LodModel& model, NodeRecord& node, PolygonSide side, Ui& ui) {
    const VectorTable* vectors =
        ownsVectorTable(model, node.tableOwner) ? &model.nodes[node.tableOwner].vectors : nullptr;
    return calcWithVectors(node, vectors, side, ui);
}

CalcResult calcPolygonNormal(WorkingCopy& wc, PolygonSide side, Ui& ui) {
    // Uses the working copy's side tables, so the plane follows vector edits made in the copy
    // rather than the model's table.
    return calcWithVectors(wc.copy, wc.owner >= 0 ? &wc.vectors : nullptr, side, ui);
}

NormalTotals calculateModelNormals(LodModel& model) {
    NormalTotals t;
    // Starts at node 1, so node 0 is never recalculated.
    for (int i = 1; i < model.nodeCount(); ++i) {
        NodeRecord& node = model.nodes[i];
        if (!isPrimitiveNode(node.kind())) continue;
        ++t.drawNodes;
        // The first draw node without a vector table owner stops the whole pass. It is counted in
        // drawNodes, but no node after it is looked at.
        if (!ownsVectorTable(model, node.tableOwner)) {
            t.stopped = true;
            break;
        }
        if (!hasPlane(node.prim.pType)) continue;
        const bool lp = node.kind() == NodeKind::LP;
        // LP nodes whose sides list different vertices are skipped without a message, as are
        // polygons whose plane comes out degenerate.
        if (lp && node.prim.vertices != node.sideB.vertices) continue;
        std::array<float, 4> plane{};
        if (polygonPlane(node.prim, model.nodes[node.tableOwner].vectors, true, plane) != PlaneOutcome::Done)
            continue;
        node.prim.plane = plane;
        if (lp && hasPlane(node.sideB.pType)) node.sideB.plane = shade::opposite(plane);
        ++t.updated;
    }
    return t;
}

NormalTotals globalNormalCalc(LodModel& model, Ui& ui) {
    NormalTotals t = calculateModelNormals(model);
    // The model is marked changed whenever a draw node was seen, even if none was updated.
    if (t.drawNodes > 0) model.changed = true;
    ui.message(formatText("%d of %d draw nodes have been updated.", t.updated, t.drawNodes),
               "Normal Calculations", Icon::Information);
    return t;
}

bool globalNormalCalcAsked(LodModel& model, Ui& ui) {
    if (ui.ask("This function calculates the Normals for the current LOD.\nDo you wish to continue?",
               "Global Normals Calc", Icon::Question, Buttons::YesNo) != Answer::Yes)
        return false;
    globalNormalCalc(model, ui);
    return true;
}

ShadeTotals autoShadeTables(LodModel& model, bool reuse, double filterRadians, Progress* progress) {
    ShadeTotals totals;
    const int count = model.nodeCount();
    // One polygon list per node index, filled only for indices that own a normal table. Nodes are
    // added in index order, which is the order TableShader treats them in.
    std::vector<std::vector<int>> polygonsOf(std::size_t(std::max(count, 0)));
    for (int i = 0; i < count; ++i) {
        const NodeRecord& n = model.nodes[i];
        if (isPrimitiveNode(n.kind()) && ownsNormalTable(model, n.normalOwner))
            polygonsOf[n.normalOwner].push_back(i);
    }
    // All normal numbers are reset before any table is shaded, so no polygon takes over a number
    // left from an earlier run.
    for (int c = 0; c < count; ++c)
        for (int p : polygonsOf[c]) {
            resetShaderNormals(model.nodes[p].prim);
            if (model.nodes[p].kind() == NodeKind::LP) resetShaderNormals(model.nodes[p].sideB);
        }
    int shown = -1;
    auto working = [&](int node) {
        if (!progress || count <= 0) return;
        // The percent is the node index over the node count; for example, node 150 of 600 shows
        // 25. setPosition is only called when the value changes.
        const int percent = int(int64_t(node) * 100 / count);
        if (percent != shown) progress->setPosition(shown = percent);
    };
    for (int c = 0; c < count; ++c) {
        if (polygonsOf[c].empty()) continue;
        TableShader shader(model, polygonsOf[c], reuse, filterRadians);
        shader.run(working);
        totals.newNormals += shader.normals().appended;
        ++totals.tables;
        // The table's old normal list is replaced whole by the rebuilt one.
        model.nodes[c].normals = std::move(shader.normals().list);
    }
    return totals;
}

bool autoShade(LodModel& model, bool reuse, double& filterAngle, Ui& ui) {
    if (reuse &&
        ui.ask("This function will combine shader normals of nodes which use the same \nvertex indicies, but "
               "face opposite directions (e.g., wings or tail).\nDo you wish to continue?",
               "AutoSahade and Normals Reducer", Icon::Warning, Buttons::YesNo) != Answer::Yes)
        return false;
    std::optional<double> angle = ui.getFilterAngle(filterAngle);
    if (!angle) return false;
    // Written as a negation so that a NaN angle is rejected as well.
    if (!(*angle >= 0.0 && *angle <= 180.0)) {
        ui.message("Filter must be between 0 and 180 degrees.", "Error", Icon::Warning);
        return false;
    }
    filterAngle = *angle;
    // Planes are recalculated first because shading works from the plane normals.
    calculateModelNormals(model);
    ShadeTotals totals;
    {
        std::unique_ptr<Progress> progress = ui.progress("Creating Shader Normals");
        progress->setRange(0, 100);
        totals = autoShadeTables(model, reuse, shade::radians(filterAngle), progress.get());
    }
    ui.message(formatText("The model has been automatically shaded. %d new normals within %d tables.",
                          totals.newNormals, totals.tables),
               "Auto Shader", Icon::Information);
    // The model is marked changed only when at least one table was rebuilt.
    if (totals.tables > 0) model.changed = true;
    return true;
}

} // namespace ns
