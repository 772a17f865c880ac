/*
 * Each node kind reads its own fields at fixed places past its node-area offset. It takes shared
 * tables and primitive records from the ImageReader, and pushes each link it holds onto the
 * LinkQueue as an offset plus the pointer field the created node must fill. Drawing never
 * recurses: a node draws its own primitives and queues children, pops and split markers on the
 * DrawQueue. Because that queue runs last-in first-out, an item queued earlier runs after
 * everything queued later. makeViewerNode picks the class for a tag.
 */
#include "viewer/ViewerNodes.h"

#include "viewer/ViewerModel.h"

#include <algorithm>

namespace ns::viewer {

namespace {

// Fills the twelve floats in storage order, advancing the reader past each one.
Transform12 readTransform(ByteReader& r) {
    Transform12 t{};
    for (float& v : t)
        v = r.f32();
    return t;
}

// Draws nothing when the record was outside the image or no draw object was made for it.
void drawPrimitive(const ViewerPrimitive& p, Renderer& r, const ViewerNode* owner) {
    if (p.data && p.drawObject) p.drawObject->draw(r, *p.data, owner);
}

void preparePrimitive(ViewerPrimitive& p, Renderer& r) {
    // A primitive without data keeps no draw object, which is what lets drawPrimitive skip it.
    if (p.data) p.drawObject = r.createDrawObject(*p.data);
}

} // namespace

void SubTreeNode::readTables(ImageReader& in, LinkQueue& links, const Transform12* transform) {
    // Seven words follow offset 8: vectors, two unused words, normals, first child. That ends at 8
    // + 7 × 4 = 36, where Root and DOF read their own fields.
    ByteReader r = in.at(int64_t(offset) + 8);
    int32_t vectorOffset = r.i32(), vectorCount = r.i32();
    r.i32(); // words A and B mean nothing here
    r.i32();
    int32_t normalOffset = r.i32(), normalCount = r.i32();
    int32_t first = r.i32();
    vectors = in.vectors(vectorOffset, vectorCount);
    normals = in.vectors(normalOffset, normalCount);
    // Only the vectors widen the box; normals never do.
    in.model().addToBox(vectors, transform);
    // The child is created later by the model's reader and written through this pointer, so child
    // stays null until then.
    links.push_back({first, &child});
}

void SubTreeNode::read(ImageReader& in, LinkQueue& links) {
    readTables(in, links, nullptr);
}

void SubTreeNode::draw(Renderer&, DrawQueue& q) const {
    q.list(child);
}

void RootNode::read(ImageReader& in, LinkQueue& links) {
    readTables(in, links, nullptr);
    // Root's own fields start where the SubTree part ends.
    ByteReader r = in.at(int64_t(offset) + 36);
    int32_t textureOffset = r.i32(), textureCount = r.i32();
    script = r.i32();
    textures = in.words(textureOffset, textureCount);
}

void RootNode::prepare(PrepareContext& p) {
    p.loadTextures(*textures);
}

void RootNode::draw(Renderer& r, DrawQueue& q) const {
    // A table the full stack refuses is not popped either, so the one below stays.
    if (r.pushTextureTable(*textures)) q.popTextures();
    // Queued after the texture pop, so the child list runs first with the table still pushed.
    q.list(child);
}

void DofNode::read(ImageReader& in, LinkQueue& links) {
    // The DOF fields come first because readTables adds the vectors to the box through this
    // transform.
    ByteReader r = in.at(int64_t(offset) + 36);
    dofNumber = r.i32();
    transform = readTransform(r);
    readTables(in, links, &transform);
}

void DofNode::draw(Renderer& r, DrawQueue& q) const {
    r.pushTransform(transform);
    // The pop is queued before the child list, so it runs only after the whole list has drawn
    // under the transform.
    q.popTransform();
    q.list(child);
}

void SlotNode::read(ImageReader& in, LinkQueue&) {
    ByteReader r = in.at(int64_t(offset) + 8);
    transform = readTransform(r);
    slotNumber = r.i32();
}

void SlotNode::draw(Renderer& r, DrawQueue& q) const {
    r.pushTransform(transform);
    q.popTransform();
    // Queued after the pop, so the slot model draws under the slot's transform.
    q.model(q.mainModel().slotModel(slotNumber));
}

void SwitchNode::read(ImageReader& in, LinkQueue& links) {
    ByteReader r = in.at(int64_t(offset) + 8);
    switchNumber = r.i32();
    int32_t count = r.i32();
    int32_t tableOffset = r.i32();
    // The count is clamped to 0..50: a negative count reads no words, and 80 reads only 50.
    auto table = in.words(tableOffset, std::clamp<int32_t>(count, 0, kMaxBranchHeads));
    // Links hold pointers into heads, so heads must not be resized after this point. A negative
    // word leaves its branch null and creates no link.
    heads.assign(table->size(), nullptr);
    for (std::size_t i = 0; i < table->size(); ++i)
        if ((*table)[i] >= 0) links.push_back({(*table)[i], &heads[i]});
}

void SwitchNode::draw(Renderer&, DrawQueue& q) const {
    // Every branch shows its first node only; queued last to first so that branch 0 comes first.
    for (std::size_t i = heads.size(); i-- > 0;)
        if (heads[i]) q.one(heads[i]);
}

void SplitNode::read(ImageReader& in, LinkQueue& links) {
    ByteReader r = in.at(int64_t(offset) + 8);
    for (float& v : plane)
        v = r.f32();
    int32_t frontOffset = r.i32(), backOffset = r.i32();
    links.push_back({frontOffset, &front});
    links.push_back({backOffset, &back});
}

void SplitNode::draw(Renderer& r, DrawQueue& q) const {
    // Queued in reverse: the side the eye is on is drawn last, over the other.
    if (r.facing(plane) > 0) {
        q.list(back);
        // The marker runs between the two sides, whichever order they take.
        q.splitMarker(&plane);
        q.list(front);
    } else {
        q.list(front);
        q.splitMarker(&plane);
        q.list(back);
    }
}

void SpecialNode::read(ImageReader& in, LinkQueue& links) {
    ByteReader r = in.at(int64_t(offset) + 8);
    // Special's words start at 8 like SubTree's, but its vectors are not added to the box.
    int32_t vectorOffset = r.i32(), vectorCount = r.i32();
    specialType = r.i32();
    int32_t first = r.i32();
    vectors = in.vectors(vectorOffset, vectorCount);
    links.push_back({first, &child});
}

void SpecialNode::draw(Renderer&, DrawQueue& q) const {
    q.list(child);
}

void PrimitiveNode::read(ImageReader& in, LinkQueue&) {
    ByteReader r = in.at(int64_t(offset) + 8);
    // PT and CP hold one record offset at 8; LP reads two records from the same place.
    prim.data = in.primitive(r.i32());
}

void PrimitiveNode::prepare(PrepareContext& p) {
    preparePrimitive(prim, p.renderer);
}

void PrimitiveNode::draw(Renderer& r, DrawQueue&) const {
    drawPrimitive(prim, r, owner);
}

void LpNode::read(ImageReader& in, LinkQueue&) {
    ByteReader r = in.at(int64_t(offset) + 8);
    int32_t a = r.i32(), b = r.i32();
    sideA.data = in.primitive(a);
    sideB.data = in.primitive(b);
}

void LpNode::prepare(PrepareContext& p) {
    preparePrimitive(sideA, p.renderer);
    preparePrimitive(sideB, p.renderer);
}

void LpNode::draw(Renderer& r, DrawQueue&) const {
    drawPrimitive(sideA, r, owner);
    drawPrimitive(sideB, r, owner);
}

std::unique_ptr<ViewerNode> makeViewerNode(int32_t tag) {
    switch (static_cast<NodeKind>(tag)) {
    case NodeKind::SubTree:
        return std::make_unique<SubTreeNode>();
    case NodeKind::Root:
        return std::make_unique<RootNode>();
    case NodeKind::Slot:
        return std::make_unique<SlotNode>();
    case NodeKind::DOF:
        return std::make_unique<DofNode>();
    case NodeKind::Switch:
        return std::make_unique<SwitchNode>();
    case NodeKind::Split:
        return std::make_unique<SplitNode>();
    case NodeKind::PT:
        return std::make_unique<PrimitiveNode>(NodeKind::PT);
    case NodeKind::LP:
        return std::make_unique<LpNode>();
    case NodeKind::CP:
        return std::make_unique<PrimitiveNode>(NodeKind::CP);
    case NodeKind::Special:
        return std::make_unique<SpecialNode>();
    case NodeKind::LitString:
        return std::make_unique<LitStringNode>();
    // Tags outside the enumerated kinds give no node object.
    default:
        return nullptr;
    }
}

} // namespace ns::viewer
