/*
 * Builds LOD models in memory. The makers fill a NodeRecord with the kind's vft and tag plus the
 * given fields. The add functions append a node to the node table and hook it onto a link held by
 * a node already in the table. finishModel hands the result to tree regeneration. A container must
 * be added before nodes are added under it, since its index is what the add functions take.
 */
#include "lodmodel/LodBuilder.h"

#include "lodmodel/TreeRegen.h"

namespace ns {

namespace {

// Appends node and stores its index in the link, or at the end of the chain the link starts.
int attach(LodModel& model, int& link, NodeRecord node) {
    // Taken before push_back, so this is the new node's index.
    int index = model.nodeCount();
    model.nodes.push_back(std::move(node));
    // A link of -1, 0 (the Root) or past the table counts as empty, so the new node becomes the
    // chain's head.
    if (!isLink(model, link)) {
        link = index;
        return index;
    }
    int last = link;
    // The guard bounds the walk to nodeCount steps, so a chPtr cycle cannot loop forever. Example:
    // chain 3 → 5 → -1 with a new node 7 walks 3 then 5 and sets nodes[5].chPtr to 7.
    for (int guard = 0; isLink(model, model.nodes[last].chPtr) && guard < model.nodeCount(); ++guard)
        last = model.nodes[last].chPtr;
    model.nodes[last].chPtr = index;
    return index;
}

} // namespace

NodeRecord makeNode(NodeKind kind) {
    NodeRecord n;
    n.vft = vftOfKind(kind);
    n.tag = tagOfKind(kind);
    return n;
}

LodModel newLodModel(VectorTable vectors, NormalTable normals, std::vector<int32_t> textures,
                     int32_t script) {
    LodModel m;
    NodeRecord root = makeNode(NodeKind::Root);
    root.vectors = std::move(vectors);
    root.normals = std::move(normals);
    root.textures = std::move(textures);
    root.script = script;
    root.label = "0.Root";
    m.nodes.push_back(std::move(root));
    return m;
}

NodeRecord makeSubTree(VectorTable vectors, NormalTable normals) {
    NodeRecord n = makeNode(NodeKind::SubTree);
    n.vectors = std::move(vectors);
    n.normals = std::move(normals);
    return n;
}

NodeRecord makeDof(int32_t dofNumber, VectorTable vectors, NormalTable normals, Vec3 translation) {
    NodeRecord n = makeNode(NodeKind::DOF);
    n.dofNumber = dofNumber;
    n.vectors = std::move(vectors);
    n.normals = std::move(normals);
    n.translation = translation;
    return n;
}

NodeRecord makeSlot(int32_t slotNumber, Vec3 location) {
    NodeRecord n = makeNode(NodeKind::Slot);
    n.slotNumber = slotNumber;
    n.location = location;
    return n;
}

NodeRecord makeSwitch(int32_t switchNumber, int stateCount) {
    NodeRecord n = makeNode(NodeKind::Switch);
    n.switchNumber = switchNumber;
    // A negative stateCount gives no states, and each state starts at -1, the empty state.
    n.states.assign(std::size_t(std::max(0, stateCount)), -1);
    return n;
}

NodeRecord makeSplit(std::array<float, 4> plane) {
    NodeRecord n = makeNode(NodeKind::Split);
    n.plane = plane;
    return n;
}

NodeRecord makeSpecial(int32_t specialType, VectorTable vectors) {
    NodeRecord n = makeNode(NodeKind::Special);
    n.specialType = specialType;
    n.vectors = std::move(vectors);
    return n;
}

NodeRecord makeLitString(std::vector<int32_t> vertices, int32_t frontColor, int32_t backColor,
                         int32_t stringType) {
    NodeRecord n = makeNode(NodeKind::LitString);
    n.litVertices = std::move(vertices);
    n.frontColor = frontColor;
    n.backColor = backColor;
    n.stringType = stringType;
    return n;
}

Primitive makePrimitive(int32_t pType, std::vector<int32_t> vertices, int32_t color) {
    Primitive p;
    int64_t total = 0;
    // createPrimitiveTables sizes and zero-fills the tables from the vertex count and zeroes
    // color. The vertex numbers and colour are therefore set afterwards, and the running total is
    // not used. On an invalid pType the given vertices are dropped.
    if (!createPrimitiveTables(p, pType, int32_t(vertices.size()), total)) {
        p.pType = pType;
        return p;
    }
    p.vertices = std::move(vertices);
    p.color = color;
    return p;
}

NodeRecord makePrimitiveNode(NodeKind kind, Primitive prim) {
    // Any kind but CP, including LP, yields a PT.
    NodeRecord n = makeNode(kind == NodeKind::CP ? NodeKind::CP : NodeKind::PT);
    n.prim = std::move(prim);
    return n;
}

NodeRecord makeLp(Primitive sideA, Primitive sideB) {
    NodeRecord n = makeNode(NodeKind::LP);
    n.prim = std::move(sideA);
    n.sideB = std::move(sideB);
    return n;
}

int addChild(LodModel& model, int container, NodeRecord node) {
    // The link is copied out and written back instead of being held by reference: attach's
    // push_back may reallocate nodes, and a reference into the table would then dangle.
    int link = model.nodes[container].nxPtr;
    int index = attach(model, link, std::move(node));
    model.nodes[container].nxPtr = link;
    return index;
}

int addToState(LodModel& model, int switchIndex, int state, NodeRecord node) {
    // states.at throws std::out_of_range for a state outside the switch's count.
    int link = model.nodes[switchIndex].states.at(std::size_t(state));
    int index = attach(model, link, std::move(node));
    model.nodes[switchIndex].states[std::size_t(state)] = link;
    return index;
}

int addFront(LodModel& model, int split, NodeRecord node) {
    int link = model.nodes[split].frontPtr;
    int index = attach(model, link, std::move(node));
    model.nodes[split].frontPtr = link;
    return index;
}

int addBack(LodModel& model, int split, NodeRecord node) {
    int link = model.nodes[split].backPtr;
    int index = attach(model, link, std::move(node));
    model.nodes[split].backPtr = link;
    return index;
}

int addSibling(LodModel& model, int node, NodeRecord sibling) {
    int link = model.nodes[node].chPtr;
    int index = attach(model, link, std::move(sibling));
    model.nodes[node].chPtr = link;
    return index;
}

void finishModel(LodModel& model) {
    regenerateTree(model);
}

} // namespace ns
