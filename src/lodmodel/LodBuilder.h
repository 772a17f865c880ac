#pragma once
// Building LODs by code (the sample database, importers, tests): make nodes, hang them into the tree,
// then finishModel() puts them in reading order. Indices returned while building are those of the
// node table before finishModel() renumbers it.
#include "lodmodel/LodModel.h"

#include <array>
#include <cstdint>
#include <vector>

namespace ns {

// A model whose node 0 is a Root with these tables (words A = 0, B = -1, as a new model writes them).
LodModel newLodModel(VectorTable vectors = {}, NormalTable normals = {}, std::vector<int32_t> textures = {},
                     int32_t script = -1);

// A node of the kind with its class tag, tag and defaults (no links, identity axes).
NodeRecord makeNode(NodeKind kind);
NodeRecord makeSubTree(VectorTable vectors = {}, NormalTable normals = {});
NodeRecord makeDof(int32_t dofNumber, VectorTable vectors = {}, NormalTable normals = {},
                   Vec3 translation = {});
NodeRecord makeSlot(int32_t slotNumber, Vec3 location = {});
// A Switch with stateCount empty states.
NodeRecord makeSwitch(int32_t switchNumber, int stateCount);
NodeRecord makeSplit(std::array<float, 4> plane = {});
NodeRecord makeSpecial(int32_t specialType, VectorTable vectors = {});
NodeRecord makeLitString(std::vector<int32_t> vertices, int32_t frontColor = 0, int32_t backColor = 0,
                         int32_t stringType = 0);
// A primitive of pType over these vertex numbers with one colour; the other tables the type needs are
// created zero-filled. An invalid pType gives a primitive with that pType and nothing else.
Primitive makePrimitive(int32_t pType, std::vector<int32_t> vertices, int32_t color = 0);
// A PT or CP node (any other kind gives a PT).
NodeRecord makePrimitiveNode(NodeKind kind, Primitive prim);
NodeRecord makeLp(Primitive sideA, Primitive sideB);

// Appends the node to the node table and links it at the end of a chain; returns its index.
int addChild(LodModel& model, int container, NodeRecord node); // the container's nxPtr chain
int addToState(LodModel& model, int switchIndex, int state, NodeRecord node);
int addFront(LodModel& model, int split, NodeRecord node);
int addBack(LodModel& model, int split, NodeRecord node);
int addSibling(LodModel& model, int node, NodeRecord sibling); // the end of node's chPtr chain

// Puts the nodes in reading order with labels and owners (tree regeneration).
void finishModel(LodModel& model);

} // namespace ns
