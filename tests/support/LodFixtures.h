#pragma once
// LOD models and raw image words for the LOD model tests, built by code.
#include "lodmodel/LodModel.h"

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace ns::test {

// A primitive of pType whose every field and table entry has a distinct value derived from seed;
// colour numbers stay below 100 and vertex/normal numbers below the table sizes given.
Primitive filledPrimitive(int32_t pType, int32_t nVert, int seed, int vectors = 8, int normals = 4);

// Every node kind and every pType 0..26: sibling chains, a switch with empty states (state 0 empty and
// state 1 not; state 1 empty and state 2 not), a split with only a back branch, a DOF inside a DOF, a
// Special with primitives below it, LPs with sides of different types, a LitString. In reading order.
LodModel everyKindModel();

// A Root whose only child is a chain of length PT nodes.
LodModel chainModel(int length);

// Generates pointers and writes the image; fails the test on any failure or message.
std::vector<uint8_t> imageOf(LodModel& model);

// Checks everything a model holds apart from the transient offsets (and, when withLabels is false,
// labels and owners).
void expectSameModel(const LodModel& expected, const LodModel& actual, bool withLabels = true);

// Little-endian words, for images laid out by hand.
class Words {
  public:
    Words& i(int32_t v);
    Words& u(uint32_t v) { return i(int32_t(v)); }
    Words& f(float v);
    Words& ints(std::initializer_list<int32_t> values);
    Words& floats(std::initializer_list<float> values);
    std::size_t size() const { return bytes.size(); }
    void patch(std::size_t byteOffset, int32_t v);
    std::vector<uint8_t> bytes;
};

// Reads and writes one 32-bit word of an image.
int32_t wordAt(const std::vector<uint8_t>& image, std::size_t byteOffset);
void setWord(std::vector<uint8_t>& image, std::size_t byteOffset, int32_t v);
// Byte offset of the node area in an image.
std::size_t nodeAreaStart(const std::vector<uint8_t>& image);

} // namespace ns::test
