/*
 * Holds the editing steps of the vector table, normal table, per-vertex vector and texture list
 * dialogs, plus renumbering after table deletions and moving a whole model. The dialogs change the
 * WorkingCopy's side tables and write them into the model on accept. newNormal and assignNewVector
 * are the exceptions: they append to the owner's model table at once. Both table dialogs keep each
 * row's model index, or -1, in origin_ and gather deleted model indices in deleted_, so accept can
 * renumber the references held by nodes owned by that table. NodeDialogMemory carries offsets, the
 * rotation centre and the clipboards between dialogs.
 */
#include "lodediting/TableEditors.h"

#include "drawing/Transform.h"
#include "lodediting/NodeDialogs.h"

#include <algorithm>
#include <cmath>

namespace ns {
namespace {

// The lists are sorted and free of duplicates, as the lower_bound in shifted and the backward
// walks over selections need.
void sortUnique(std::vector<int>& v) {
    std::sort(v.begin(), v.end());
    v.erase(std::unique(v.begin(), v.end()), v.end());
}

// old minus the count of deleted numbers below it.
int32_t shifted(int32_t old, const std::vector<int>& deleted) {
    // lower_bound counts the deleted numbers smaller than old. Example with deleted {2, 5}: 7
    // becomes 5 and 3 becomes 2. The deleted 5 becomes 4, which is the new number of the old 6.
    return old - int32_t(std::lower_bound(deleted.begin(), deleted.end(), old) - deleted.begin());
}

// Calls f on each number list of the nodes whose tableOwner is owner, with true for vector numbers
// and false for normal numbers. The lists are a LitString's points and a primitive's vertices and
// normals, with side B only for an LP. A single per-primitive normal is passed as a one-element
// list and written back.
template <class F> void forOwnedNumbers(LodModel& model, int owner, F&& f) {
    for (NodeRecord& n : model.nodes) {
        if (n.tableOwner != owner) continue;
        const NodeKind k = n.kind();
        if (k == NodeKind::LitString) {
            f(n.litVertices, true);
            continue;
        }
        if (!isPrimitiveNode(k)) continue;
        for (Primitive* p : {&n.prim, &n.sideB}) {
            if (p == &n.sideB && k != NodeKind::LP) break;
            f(p->vertices, true);
            f(p->normals, false);
            std::vector<int32_t> one{p->normal};
            if (primLayout(p->pType).normal == PerVertex::One) {
                f(one, false);
                p->normal = one[0];
            }
        }
    }
}

// These kinds own a normal table; holdsVectors adds Special, which owns vectors only.
bool holdsNormals(NodeKind k) {
    return k == NodeKind::Root || k == NodeKind::SubTree || k == NodeKind::DOF;
}

bool holdsVectors(NodeKind k) {
    return holdsNormals(k) || k == NodeKind::Special;
}

} // namespace

void renumberAfterDeletion(LodModel& model, int owner, const std::vector<int>& dv,
                           const std::vector<int>& dn) {
    std::vector<int> vecs = dv, norms = dn;
    sortUnique(vecs);
    sortUnique(norms);
    if (vecs.empty() && norms.empty()) return;
    forOwnedNumbers(model, owner, [&](std::vector<int32_t>& list, bool vectors) {
        const std::vector<int>& d = vectors ? vecs : norms;
        // An empty deletion list for one table leaves that table's numbers unchanged.
        if (d.empty()) return;
        for (int32_t& x : list)
            x = shifted(x, d);
    });
}

void renumberAfterDeletionStepwise(LodModel& model, int owner, const std::vector<int>& dv,
                                   const std::vector<int>& dn) {
    std::vector<int> vecs = dv, norms = dn;
    sortUnique(vecs);
    sortUnique(norms);
    forOwnedNumbers(model, owner, [&](std::vector<int32_t>& list, bool vectors) {
        const std::vector<int>& d = vectors ? vecs : norms;
        // The deleted numbers are walked from highest to lowest so each comparison still uses the
        // old numbering. In ascending order, deleted {2, 5} would take 6 down to 5 and stop. In
        // descending order it goes to 5 and then 4, the same result as shifted.
        for (auto it = d.rbegin(); it != d.rend(); ++it)
            for (int32_t& x : list)
                if (x > *it) --x;
    });
}

void restoreSideTables(WorkingCopy& wc, const LodModel& model) {
    if (wc.owner < 0 || wc.owner >= model.nodeCount()) return;
    wc.vectors = model.nodes[std::size_t(wc.owner)].vectors;
    wc.normals = model.nodes[std::size_t(wc.owner)].normals;
}

// ---- "LODVectorDataDlg" ----

VectorTableDialog::VectorTableDialog(WorkingCopy& wc, LodModel& model, NodeDialogMemory& memory,
                                     Vec3& readouts, Ui& ui)
    : wc_(wc), model_(model), mem_(memory), readouts_(readouts), ui_(ui) {
    // The offsets and rotation centre come from the last dialog. The readouts vector holds the
    // three angles in z, x, y order, and applyRotation writes them back in that same order.
    offsets = mem_.lastOffsets;
    pivot = mem_.rotationCentre;
    zAxis = readouts_.x;
    xAxis = readouts_.y;
    yAxis = readouts_.z;
    // Normals follow the vectors only while there is one per vector; a Special has none.
    parallel_ = holdsNormals(wc_.copy.kind()) && wc_.normals.size() == wc_.vectors.size();
    // origin_ holds each row's index in the model's table, or -1 for rows added here;
    // deleteSelected turns it into deleted_.
    for (int i = 0; i < int(wc_.vectors.size()); ++i)
        origin_.push_back(i);
}

// Out-of-range rows are dropped, and sel_ is kept ascending so deletions can walk it backwards.
void VectorTableDialog::select(const std::vector<int>& rows) {
    sel_.clear();
    for (int r : rows)
        if (r >= 0 && r < int(wc_.vectors.size())) sel_.push_back(r);
    sortUnique(sel_);
}

std::vector<int> VectorTableDialog::affected(bool selectedOnly) const {
    if (selectedOnly) return sel_;
    std::vector<int> all(wc_.vectors.size());
    for (std::size_t i = 0; i < all.size(); ++i)
        all[i] = int(i);
    return all;
}

void VectorTableDialog::applyOffsets() {
    for (int i : affected(offsetsSelected)) {
        Vec3& v = wc_.vectors[std::size_t(i)];
        v = {v.x + offsets.x, v.y + offsets.y, v.z + offsets.z};
    }
    mem_.lastOffsets = offsets;
    touched_ = true;
}

bool VectorTableDialog::applyScaling() {
    // Only x and y are checked. A zero z factor is allowed, and setShadow uses it to flatten the
    // table.
    if (scale.x == 0.0f || scale.y == 0.0f) {
        ui_.message(
            "One of the scalers is zero. Using this scaler\n will make all the vectors zero in the axis.",
            "Zero Scaler found", Icon::Warning);
        return false;
    }
    if (!scaleSelected) {
        for (Vec3& v : wc_.vectors)
            v = {v.x * scale.x, v.y * scale.y, v.z * scale.z};
    } else {
        Vec3 lo{1e6f, 1e6f, 1e6f}, hi{-1e6f, -1e6f, -1e6f};
        for (int i : sel_) {
            const Vec3& v = wc_.vectors[std::size_t(i)];
            lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
            hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
        }
        // Selected rows scale about the centre of their box, or about the origin in shadow mode.
        // Example: x from 2 to 6 with factor 0.5 gives centre 4, so 2 becomes 3 and 6 becomes 5.
        // An empty selection changes nothing.
        Vec3 c = shadow ? Vec3{} : Vec3{(lo.x + hi.x) / 2, (lo.y + hi.y) / 2, (lo.z + hi.z) / 2};
        for (int i : sel_) {
            Vec3& v = wc_.vectors[std::size_t(i)];
            v = {c.x + scale.x * (v.x - c.x), c.y + scale.y * (v.y - c.y), c.z + scale.z * (v.z - c.z)};
        }
    }
    touched_ = true;
    return true;
}

void VectorTableDialog::setShadow(bool on) {
    shadow = on;
    scale = {1, 1, 1};
    if (!on) return;
    scaleSelected = false;
    // Shadow mode scales the whole table about the origin. With m the largest |x| or |y|, the
    // factors become 1/m, 1/m and 0. Example: m = 8 gives 0.125, 0.125 and 0, pressing the table
    // flat into -1..1.
    float m = 0;
    for (const Vec3& v : wc_.vectors)
        m = std::max({m, std::fabs(v.x), std::fabs(v.y)});
    // A table flat on the origin has nothing to fit: the factors stay at 1.0.
    if (m > 0) scale = {1.0f / m, 1.0f / m, 0.0f};
}

void VectorTableDialog::applyRotation() {
    // The pivot and angles are stored first, so the next dialog and the readouts show what was
    // applied.
    mem_.rotationCentre = pivot;
    readouts_ = {zAxis, xAxis, yAxis};
    const Transform3x4 r = rotationAbout(zAxis, xAxis, yAxis, pivot);
    for (int i : affected(rotateSelected))
        wc_.vectors[std::size_t(i)] = apply(r, wc_.vectors[std::size_t(i)]);
    touched_ = true;
}

void VectorTableDialog::applyMirror() {
    for (int i : affected(mirrorSelected)) {
        Vec3& v = wc_.vectors[std::size_t(i)];
        if (mirrorX) v.x = -v.x;
        if (mirrorY) v.y = -v.y;
        if (mirrorZ) v.z = -v.z;
    }
    touched_ = true;
}

void VectorTableDialog::copyToClipboard() {
    // The clipboard is replaced, not added to. Each vector gets one normal, zero where the normal
    // table is shorter, so paste pairs them by position.
    mem_.vectorClip.clear();
    mem_.normalClip.clear();
    for (int i : sel_) {
        mem_.vectorClip.push_back(wc_.vectors[std::size_t(i)]);
        mem_.normalClip.push_back(std::size_t(i) < wc_.normals.size() ? wc_.normals[std::size_t(i)] : Vec3{});
    }
}

void VectorTableDialog::appendRows(const std::vector<Vec3>& vectors, const std::vector<Vec3>& normals) {
    // Appended rows get origin -1, so deleting them later adds nothing to deleted_. A normal is
    // appended only while the tables run in parallel.
    for (std::size_t k = 0; k < vectors.size(); ++k) {
        wc_.vectors.push_back(vectors[k]);
        origin_.push_back(-1);
        if (parallel_) wc_.normals.push_back(k < normals.size() ? normals[k] : Vec3{});
    }
    touched_ = true;
}

void VectorTableDialog::paste() {
    appendRows(mem_.vectorClip, mem_.normalClip);
}

void VectorTableDialog::addVector() {
    wc_.vectors.push_back({});
    origin_.push_back(-1);
    // The normal table is left as it is; it no longer runs beside the vectors.
    parallel_ = false;
    touched_ = true;
}

void VectorTableDialog::copyAndAppend(RenumberList& renumberList) {
    std::vector<Vec3> v, n;
    for (int i : sel_) {
        v.push_back(wc_.vectors[std::size_t(i)]);
        n.push_back(std::size_t(i) < wc_.normals.size() ? wc_.normals[std::size_t(i)] : Vec3{});
    }
    // first is the row number the first copy will take, read before appendRows grows the table.
    const int first = int(wc_.vectors.size());
    renumberList.clear();
    // Each source row is paired with its copy, up to kRenumberListCapacity pairs. Further rows are
    // still copied but not listed.
    for (std::size_t k = 0; k < sel_.size() && renumberList.size() < kRenumberListCapacity; ++k)
        renumberList.push_back({sel_[k], first + int(k)});
    appendRows(v, n);
}

bool VectorTableDialog::deleteSelected() {
    if (wc_.vectors.size() < 2 || sel_.empty()) return false;
    // The last vector stays.
    if (sel_.size() >= wc_.vectors.size()) sel_.pop_back();
    // Rows are erased from highest to lowest so each erase leaves the lower indices valid. Only
    // rows that came from the model add their index to deleted_. The normal at the same row is
    // erased only while the tables are parallel.
    for (auto it = sel_.rbegin(); it != sel_.rend(); ++it) {
        const std::size_t i = std::size_t(*it);
        if (origin_[i] >= 0) deleted_.push_back(origin_[i]);
        wc_.vectors.erase(wc_.vectors.begin() + std::ptrdiff_t(i));
        origin_.erase(origin_.begin() + std::ptrdiff_t(i));
        if (parallel_ && i < wc_.normals.size()) wc_.normals.erase(wc_.normals.begin() + std::ptrdiff_t(i));
    }
    // deleted_ gathers across several deletions, and since origin_ keeps model indices, later
    // deletions still report the right numbers.
    sortUnique(deleted_);
    sel_.clear();
    touched_ = true;
    return true;
}

bool VectorTableDialog::setRow(int row, Vec3 value) {
    if (row < 0 || row >= int(wc_.vectors.size())) return false;
    wc_.vectors[std::size_t(row)] = value;
    touched_ = true;
    return true;
}

int VectorTableDialog::accept() {
    // The table belongs to the node being edited (wc_.node), and renumbering covers the nodes
    // whose tableOwner is that node.
    const int owner = wc_.node;
    if (owner < 0 || owner >= model_.nodeCount()) return kDialogCancelled;
    NodeRecord& target = model_.nodes[std::size_t(owner)];
    target.vectors = wc_.vectors;
    wc_.copy.vectors = wc_.vectors;
    // Normals and their deletions follow only while parallel; otherwise the model's normal table
    // and its numbers are left as they were.
    if (parallel_) target.normals = wc_.copy.normals = wc_.normals;
    const std::vector<int> deletedNormals = parallel_ ? deleted_ : std::vector<int>{};
    renumberAfterDeletion(model_, owner, deleted_, deletedNormals);
    model_.changed = true;
    // Cleared so that a second accept does not shift the numbers again.
    deleted_.clear();
    return kDialogTreeChanged;
}

// ---- "LODNormalDataDlg" ----

NormalTableDialog::NormalTableDialog(WorkingCopy& wc, LodModel& model, NodeDialogMemory& memory, Ui& ui,
                                     bool polygonMode, bool sideB)
    : wc_(wc), model_(model), mem_(memory), ui_(ui), polygon_(polygonMode), sideB_(sideB) {
    // polygon_ picks what the dialog shows: either the whole normal table, or only the normals
    // that the shown side of a polygon names.
    for (int i = 0; i < int(wc_.normals.size()); ++i)
        origin_.push_back(i);
}

Primitive& NormalTableDialog::prim() {
    return sideB_ ? wc_.copy.sideB : wc_.copy.prim;
}
const Primitive& NormalTableDialog::prim() const {
    return sideB_ ? wc_.copy.sideB : wc_.copy.prim;
}

// In polygon mode, gives the shown side's normal numbers: one per vertex, the single one, or none,
// as the type's layout says.
std::vector<int> NormalTableDialog::entries() const {
    if (!polygon_) return {};
    const Primitive& p = prim();
    const PerVertex layout = primLayout(p.pType).normal;
    if (layout == PerVertex::Each) return {p.normals.begin(), p.normals.end()};
    if (layout == PerVertex::One) return {p.normal};
    return {};
}

std::vector<Vec3> NormalTableDialog::rows() const {
    if (!polygon_) return wc_.normals;
    std::vector<Vec3> out;
    for (int n : entries())
        out.push_back(n >= 0 && n < int(wc_.normals.size()) ? wc_.normals[std::size_t(n)] : Vec3{});
    return out;
}

void NormalTableDialog::select(const std::vector<int>& rows) {
    sel_.clear();
    const int count = int(this->rows().size());
    for (int r : rows)
        if (r >= 0 && r < count) sel_.push_back(r);
    sortUnique(sel_);
}

bool NormalTableDialog::ownerTakesNormals() const {
    // Only Root, SubTree and DOF owners take normals; a Special does not.
    return wc_.owner >= 0 && wc_.owner < model_.nodeCount() &&
           holdsNormals(model_.nodes[std::size_t(wc_.owner)].kind());
}

void NormalTableDialog::addNormal() {
    if (polygon_) {
        newNormal();
        return;
    }
    wc_.normals.push_back({});
    origin_.push_back(-1);
}

void NormalTableDialog::copyAndAppend() {
    if (polygon_) return;
    for (int i : sel_) {
        wc_.normals.push_back(wc_.normals[std::size_t(i)]);
        origin_.push_back(-1);
    }
}

bool NormalTableDialog::deleteSelected() {
    // Works in table mode only. The last normal stays, and rows go from highest to lowest as in
    // the vector dialog.
    if (polygon_ || wc_.normals.size() < 2 || sel_.empty()) return false;
    if (sel_.size() >= wc_.normals.size()) sel_.pop_back();
    for (auto it = sel_.rbegin(); it != sel_.rend(); ++it) {
        const std::size_t i = std::size_t(*it);
        if (origin_[i] >= 0) deleted_.push_back(origin_[i]);
        wc_.normals.erase(wc_.normals.begin() + std::ptrdiff_t(i));
        origin_.erase(origin_.begin() + std::ptrdiff_t(i));
    }
    sortUnique(deleted_);
    sel_.clear();
    return true;
}

bool NormalTableDialog::copyToClipboard() {
    if (sel_.empty()) return false;
    // Only the first selected row is copied, into the first three entries of the plane clipboard;
    // the fourth entry is kept.
    const Vec3 n = rows()[std::size_t(sel_.front())];
    mem_.plane[0] = n.x, mem_.plane[1] = n.y, mem_.plane[2] = n.z;
    return true;
}

bool NormalTableDialog::paste() {
    if (sel_.empty()) return false;
    return setRow(sel_.front(), {mem_.plane[0], mem_.plane[1], mem_.plane[2]});
}

bool NormalTableDialog::setRow(int row, Vec3 value) {
    int index = row;
    // In polygon mode the row maps through entries() to a table number. An edit therefore reaches
    // every primitive naming that normal, and nodesSharingNormal lists those primitives.
    if (polygon_) {
        const std::vector<int> e = entries();
        if (row < 0 || row >= int(e.size())) return false;
        index = e[std::size_t(row)];
    }
    if (index < 0 || index >= int(wc_.normals.size())) return false;
    wc_.normals[std::size_t(index)] = value;
    return true;
}

bool NormalTableDialog::newNormal() {
    if (!polygon_ || !ownerTakesNormals() || sel_.empty()) return false;
    // Gives the row a normal of its own. The current value is appended to the owner's model table
    // and to the working table. The vertex, or the whole primitive for a single normal, then takes
    // the new last number. The model changes here, before accept.
    const int row = sel_.front();
    const Vec3 value = rows()[std::size_t(row)];
    NodeRecord& owner = model_.nodes[std::size_t(wc_.owner)];
    owner.normals.push_back(value);
    wc_.normals.push_back(value);
    const int32_t number = int32_t(wc_.normals.size()) - 1;
    Primitive& p = prim();
    if (primLayout(p.pType).normal == PerVertex::Each)
        p.normals[std::size_t(row)] = number;
    else
        p.normal = number;
    model_.changed = true;
    return true;
}

int NormalTableDialog::accept() {
    if (polygon_) {
        // Polygon mode writes the whole working table to the owner. A failed check is only warned
        // about, and the result is still kDialogAccepted.
        if (!ownerTakesNormals()) return kDialogCancelled;
        model_.nodes[std::size_t(wc_.owner)].normals = wc_.normals;
        model_.changed = true;
        reportDataError(firstNormalError(wc_.normals), ui_);
        return kDialogAccepted;
    }
    const int node = wc_.node;
    // Table mode keeps the normals of the node being edited, which may be any vector-holding kind,
    // a Special included.
    if (node < 0 || node >= model_.nodeCount() || !holdsVectors(model_.nodes[std::size_t(node)].kind()))
        return kDialogCancelled;
    model_.nodes[std::size_t(node)].normals = wc_.normals;
    wc_.copy.normals = wc_.normals;
    // Deleted normals shift the normal numbers held by nodes this node owns, and only then does
    // the result ask for a tree change.
    const bool deletions = !deleted_.empty();
    renumberAfterDeletion(model_, node, {}, deleted_);
    deleted_.clear();
    model_.changed = true;
    reportDataError(firstNormalError(wc_.normals), ui_);
    return deletions ? kDialogTreeChanged : kDialogAccepted;
}

// Returns the indices of primitive nodes owned by owner whose side A, or whose side B for an LP,
// names normal. The normal may appear in the per-vertex list or as the single normal.
std::vector<int> nodesSharingNormal(const LodModel& model, int owner, int normal) {
    std::vector<int> out;
    for (int i = 0; i < model.nodeCount(); ++i) {
        const NodeRecord& n = model.nodes[std::size_t(i)];
        if (n.tableOwner != owner || !isPrimitiveNode(n.kind())) continue;
        bool uses = false;
        for (const Primitive* p : {&n.prim, &n.sideB}) {
            if (p == &n.sideB && n.kind() != NodeKind::LP) break;
            const PerVertex l = primLayout(p->pType).normal;
            if (l == PerVertex::Each)
                uses |= std::find(p->normals.begin(), p->normals.end(), normal) != p->normals.end();
            else if (l == PerVertex::One)
                uses |= p->normal == normal;
        }
        if (uses) out.push_back(i);
    }
    return out;
}

// ---- "NodeVectorEditDlg" ----

VertexVectorDialog::VertexVectorDialog(WorkingCopy& wc, LodModel& model, Ui& ui, bool sideB)
    : wc_(wc), model_(model), ui_(ui), sideB_(sideB) {}

std::vector<int32_t>& VertexVectorDialog::numbers() {
    if (wc_.copy.kind() == NodeKind::LitString) return wc_.copy.litVertices;
    return sideB_ ? wc_.copy.sideB.vertices : wc_.copy.prim.vertices;
}
const std::vector<int32_t>& VertexVectorDialog::numbers() const {
    if (wc_.copy.kind() == NodeKind::LitString) return wc_.copy.litVertices;
    return sideB_ ? wc_.copy.sideB.vertices : wc_.copy.prim.vertices;
}

std::vector<VertexVectorDialog::Row> VertexVectorDialog::rows() const {
    std::vector<Row> out;
    const auto& n = numbers();
    for (int k = 0; k < int(n.size()); ++k) {
        // Each row holds its position, the vector number, and the vector that number names, zero
        // when the number lies outside the table.
        Row r{k, n[std::size_t(k)], {}};
        if (r.vector >= 0 && r.vector < int(wc_.vectors.size())) r.at = wc_.vectors[std::size_t(r.vector)];
        out.push_back(r);
    }
    return out;
}

std::string VertexVectorDialog::sourceName() const {
    // Gives, for example, "Root Node #5". An owner of another kind gives the number alone, and an
    // owner out of range gives an empty string.
    if (wc_.owner < 0 || wc_.owner >= model_.nodeCount()) return "";
    const char* name = "";
    switch (model_.nodes[std::size_t(wc_.owner)].kind()) {
    case NodeKind::Root:
        name = "Root Node #";
        break;
    case NodeKind::SubTree:
        name = "Subtree Node #";
        break;
    case NodeKind::DOF:
        name = "DOF Node #";
        break;
    case NodeKind::Special:
        name = "Special Node #";
        break;
    default:
        break;
    }
    return std::string(name) + std::to_string(wc_.owner);
}

// A Special owns its vector table like the containers do, so its edits are kept as theirs are.
bool VertexVectorDialog::ownerEditable() const {
    return wc_.owner >= 0 && wc_.owner < model_.nodeCount() &&
           holdsVectors(model_.nodes[std::size_t(wc_.owner)].kind());
}

void VertexVectorDialog::applyOffsets() {
    // Each vector moves once however many vertices name it: vertices {3, 3, 7} move vectors 3 and
    // 7 once each. The change stays in the working table until accept.
    std::vector<int> used;
    for (int32_t v : numbers())
        if (v >= 0 && v < int(wc_.vectors.size())) used.push_back(v);
    sortUnique(used);
    for (int v : used) {
        Vec3& p = wc_.vectors[std::size_t(v)];
        p = {p.x + offsets.x, p.y + offsets.y, p.z + offsets.z};
    }
}

bool VertexVectorDialog::assignNewVector() {
    auto& n = numbers();
    if (!ownerEditable() || sel_.empty() || sel_.front() < 0 || sel_.front() >= int(n.size())) return false;
    // The selected vertex gets its own copy of its vector, appended to the owner's model table and
    // the working table. Moving that vertex then no longer moves the others.
    const int32_t old = n[std::size_t(sel_.front())];
    const Vec3 at = old >= 0 && old < int(wc_.vectors.size()) ? wc_.vectors[std::size_t(old)] : Vec3{};
    model_.nodes[std::size_t(wc_.owner)].vectors.push_back(at);
    wc_.vectors.push_back(at);
    n[std::size_t(sel_.front())] = int32_t(wc_.vectors.size()) - 1;
    model_.changed = true;
    return true;
}

bool VertexVectorDialog::setVector(int row, Vec3 at) {
    const auto& n = numbers();
    if (row < 0 || row >= int(n.size())) return false;
    const int32_t v = n[std::size_t(row)];
    // Vectors are shared, so every vertex naming the same number moves with this one.
    if (v < 0 || v >= int(wc_.vectors.size())) return false;
    wc_.vectors[std::size_t(v)] = at;
    return true;
}

int VertexVectorDialog::accept() {
    // Only the vector table is stored here; vertex numbers changed by assignNewVector stay in the
    // working copy.
    if (!ownerEditable()) {
        ui_.message("The vectors of this node's table owner can not be edited here.", "Node Vector Edit",
                    Icon::Warning);
        return kDialogCancelled;
    }
    // The owner's table grew by any new vectors already; the side table holds them all.
    model_.nodes[std::size_t(wc_.owner)].vectors = wc_.vectors;
    model_.changed = true;
    return kDialogAccepted;
}

// ---- "LODTextureDlg" ----

TextureListDialog::TextureListDialog(std::vector<int32_t> textures, int directoryCount, Ui& ui)
    : list_(std::move(textures)), directoryCount_(directoryCount), ui_(ui) {}

bool TextureListDialog::allowed(int number) {
    // Numbers from -1 to directoryCount - 1 pass. With 40 textures in the directory, 40 is refused
    // and -1 is kept.
    if (number >= directoryCount_ || number < -1) {
        ui_.message("Texture ID# too large.  Append the new textures before adding them to this model.",
                    "Texture ID Error", Icon::Warning);
        return false;
    }
    return true;
}

bool TextureListDialog::add(int number) {
    if (!allowed(number)) return false;
    list_.push_back(number);
    return true;
}

bool TextureListDialog::change(int line, int number) {
    if (line < 0 || line >= int(list_.size()) || !allowed(number)) return false;
    list_[std::size_t(line)] = number;
    return true;
}

bool TextureListDialog::remove(int line) {
    if (line < 0 || line >= int(list_.size())) return false;
    list_.erase(list_.begin() + line);
    return true;
}

void TextureListDialog::copyAndAppend(const std::vector<int>& lines) {
    // Copies from a snapshot, so appended lines are not copied again; a line named twice is
    // appended twice.
    const std::vector<int32_t> before = list_;
    for (int l : lines)
        if (l >= 0 && l < int(before.size())) list_.push_back(before[std::size_t(l)]);
}

std::vector<int32_t> TextureListDialog::accept() {
    // The check only warns, and the list comes back unchanged either way.
    reportDataError(firstTextureListError(list_, directoryCount_), ui_);
    return list_;
}

void moveModel(LodModel& model, Vec3 d) {
    // Shifts Slot locations, DOF translations and the vector tables of Root, SubTree and Special
    // nodes by d. A DOF's own vectors and all normals stay as they are.
    auto add = [&](Vec3& v) { v = {v.x + d.x, v.y + d.y, v.z + d.z}; };
    for (NodeRecord& n : model.nodes) {
        switch (n.kind()) {
        case NodeKind::Slot:
            add(n.location);
            break;
        case NodeKind::DOF:
            add(n.translation);
            break;
        case NodeKind::Root:
        case NodeKind::SubTree:
        case NodeKind::Special:
            for (Vec3& v : n.vectors)
                add(v);
            break;
        default:
            break;
        }
    }
    model.changed = true;
}

} // namespace ns
