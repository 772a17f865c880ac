#pragma once
// Builds raw KoreaObj.hdr bytes field by field, independently of the header's own writer, so that
// load and save can be checked against a layout written by hand.
#include <cstdint>
#include <functional>
#include <vector>

namespace ns::test {

struct HeaderShape {
    uint32_t colors = 3;
    uint32_t palettes = 2;
    uint32_t textures = 2;
    uint32_t lods = 3;
    uint32_t parents = 2;
    uint32_t maxNodes = 5000;
    // Per-parent counts (slots, dynamics, LOD references); called with the parent index.
    std::function<void(uint32_t, uint32_t& slots, uint32_t& dynamics, uint32_t& lodRefs)> parentCounts;
    // Parents whose counts overrun stop the writer there, as a real file would be laid out up to it.
    uint32_t seed = 1;
};

// The header as the game lays it out. Every field gets a distinct value derived from the seed; floats are
// ordinary numbers so that they survive any copy.
std::vector<uint8_t> headerBytes(const HeaderShape& shape);

} // namespace ns::test
