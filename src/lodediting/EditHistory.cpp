/*
 * Keeps an undo list, a redo list and the current state of the LOD model as snapshots of shared
 * node pointers. snapshotOf reuses the pointer of the current snapshot wherever the node at the
 * same index is unchanged, so commit can spot an unchanged model by comparing pointers. Each
 * snapshot records the bytes it added, and release gives back the bytes of nodes no other kept
 * state holds; bytes_ follows both. reset must come before the first real step: commit on an
 * unbased history only sets the base. trim then drops the oldest undo steps past the step or byte
 * limit.
 */
#include "lodediting/EditHistory.h"

namespace ns {

namespace {

// Counts capacity, not size, so reserved space counts too: a vector<float> holding 3 values with
// capacity 8 gives 32 bytes.
template <class T> std::size_t bytesOf(const std::vector<T>& v) {
    return v.capacity() * sizeof(T);
}

std::size_t primitiveBytes(const Primitive& p) {
    return bytesOf(p.colors) + bytesOf(p.normals) + bytesOf(p.uvs) + bytesOf(p.vertices);
}

} // namespace

// snapshotOf uses this to decide whether a node can share the pointer already held by the current
// snapshot.
bool sameNode(const NodeRecord& a, const NodeRecord& b) {
    // Every field, the transient offsets included: a state is restored exactly as it was.
    return a.vft == b.vft && a.tag == b.tag && a.label == b.label && a.tableOwner == b.tableOwner &&
           a.normalOwner == b.normalOwner && a.nodeOn == b.nodeOn && a.chPtr == b.chPtr &&
           a.nxPtr == b.nxPtr && a.frontPtr == b.frontPtr && a.backPtr == b.backPtr && a.states == b.states &&
           a.vectors == b.vectors && a.normals == b.normals && a.wordA == b.wordA && a.wordB == b.wordB &&
           a.textures == b.textures && a.script == b.script && a.dofNumber == b.dofNumber &&
           a.axisI == b.axisI && a.axisJ == b.axisJ && a.axisK == b.axisK && a.translation == b.translation &&
           a.location == b.location && a.slotNumber == b.slotNumber && a.switchNumber == b.switchNumber &&
           a.plane == b.plane && a.specialType == b.specialType && a.litNormal == b.litNormal &&
           a.scale == b.scale && a.frontColor == b.frontColor && a.backColor == b.backColor &&
           a.stringType == b.stringType && a.wordC == b.wordC && a.litVertices == b.litVertices &&
           a.prim == b.prim && a.sideB == b.sideB && a.offset == b.offset && a.nodeLength == b.nodeLength &&
           a.dataOffset == b.dataOffset && a.dataLength == b.dataLength && a.vectorOffset == b.vectorOffset &&
           a.normalOffset == b.normalOffset && a.textureOffset == b.textureOffset &&
           a.stateTableOffset == b.stateTableOffset && a.stringOffset == b.stringOffset &&
           a.litVertexOffset == b.litVertexOffset && a.primOffset == b.primOffset &&
           a.sideBOffset == b.sideBOffset;
}

// The label is counted by its capacity in characters; the two primitives add their four tables
// each.
std::size_t nodeBytes(const NodeRecord& n) {
    return sizeof(NodeRecord) + n.label.capacity() + bytesOf(n.states) + bytesOf(n.vectors) +
           bytesOf(n.normals) + bytesOf(n.textures) + bytesOf(n.litVertices) + primitiveBytes(n.prim) +
           primitiveBytes(n.sideB);
}

// Nodes are matched only by index against current_, so inserting a node at 0 shifts every later
// node. Each then compares with its old neighbour and is usually copied again. bytes starts with
// the pointer array and grows only by the nodes actually copied.
ModelSnapshot EditHistory::snapshotOf(const LodModel& model) const {
    ModelSnapshot s;
    s.switchStates = model.switchStates;
    s.viewExtent = model.viewExtent;
    s.nodes.reserve(model.nodes.size());
    s.bytes = model.nodes.size() * sizeof(std::shared_ptr<const NodeRecord>);
    for (std::size_t i = 0; i < model.nodes.size(); ++i) {
        // An index past the end of current_ is a new node and is always copied.
        if (i < current_.nodes.size() && sameNode(*current_.nodes[i], model.nodes[i])) {
            s.nodes.push_back(current_.nodes[i]);
            continue;
        }
        s.nodes.push_back(std::make_shared<const NodeRecord>(model.nodes[i]));
        s.bytes += nodeBytes(model.nodes[i]);
    }
    return s;
}

// Each shared node is copied into the model, so later edits of the model leave the kept snapshot
// untouched.
void EditHistory::restore(const ModelSnapshot& s, LodModel& model) {
    model.nodes.clear();
    model.nodes.reserve(s.nodes.size());
    for (const auto& n : s.nodes)
        model.nodes.push_back(*n);
    model.switchStates = s.switchStates;
    model.viewExtent = s.viewExtent;
    model.changed = true;
}

// Must run before the snapshot's nodes are cleared. A use count of 1 means this snapshot is the
// last holder, while a node still held by a neighbour is counted when that neighbour goes.
std::size_t EditHistory::release(ModelSnapshot& s) {
    // A node is freed when no other kept state shares it.
    std::size_t freed = s.nodes.size() * sizeof(std::shared_ptr<const NodeRecord>);
    for (const auto& n : s.nodes)
        if (n.use_count() == 1) freed += nodeBytes(*n);
    s.nodes.clear();
    return freed;
}

void EditHistory::reset(const LodModel& model) {
    undo_.clear();
    redo_.clear();
    // Emptying current_ first stops snapshotOf from sharing with the old model, so current_.bytes
    // is the full size of the new base and bytes_ starts right.
    current_ = {};
    current_ = snapshotOf(model);
    bytes_ = current_.bytes;
    based_ = true;
}

// Until reset has run, the model only becomes the base and no step is recorded.
bool EditHistory::commit(const LodModel& model) {
    if (!based_) {
        reset(model);
        return false;
    }
    ModelSnapshot next = snapshotOf(model);
    // Node pointers stand for node equality here, because snapshotOf reuses the pointer of every
    // unchanged node at the same index.
    bool same = next.nodes.size() == current_.nodes.size() && next.switchStates == current_.switchStates &&
                next.viewExtent == current_.viewExtent;
    for (std::size_t i = 0; same && i < next.nodes.size(); ++i)
        same = next.nodes[i] == current_.nodes[i];
    if (same) return false;
    bytes_ += next.bytes;
    undo_.push_back(std::move(current_));
    current_ = std::move(next);
    // A new step drops every redo state, newest first, giving back only the nodes they alone held.
    while (!redo_.empty()) {
        bytes_ -= release(redo_.back());
        redo_.pop_back();
    }
    trim();
    return true;
}

// bytes_ stays as it is, since every state is still kept, only moved between the lists.
bool EditHistory::undo(LodModel& model) {
    if (undo_.empty()) return false;
    redo_.push_back(std::move(current_));
    current_ = std::move(undo_.back());
    undo_.pop_back();
    restore(current_, model);
    return true;
}

bool EditHistory::redo(LodModel& model) {
    if (redo_.empty()) return false;
    undo_.push_back(std::move(current_));
    current_ = std::move(redo_.back());
    redo_.pop_back();
    restore(current_, model);
    return true;
}

void EditHistory::trim() {
    // The oldest steps go first; the state the model is in always stays.
    while (!undo_.empty() && (undo_.size() > steps_ || bytes_ > budget_)) {
        bytes_ -= release(undo_.front());
        undo_.pop_front();
    }
}

} // namespace ns
