/*
 * Builds a header byte stream field by field from a HeaderShape, with every value that is not a
 * count drawn from a small pseudo-random generator seeded by shape.seed, so the same shape always
 * gives the same bytes. Tables are written in the order colours, palettes, textures, LODs, parent
 * records, then parent data. The parent data pass reuses the slot, dynamic and LOD-reference
 * counts chosen in the record pass, so each record's byte fields match the data written behind it.
 */
#include "support/HeaderBytes.h"

#include "platform/BinaryIo.h"

namespace ns::test {

std::vector<uint8_t> headerBytes(const HeaderShape& shape) {
    ByteWriter w;
    // The +1 keeps the state nonzero even when the seed is 0.
    uint32_t state = shape.seed * 2654435761u + 1;
    auto next = [&]() {
        // Linear congruential step; each call advances the shared state, so the order of calls
        // fixes every value.
        state = state * 1664525u + 1013904223u;
        return state;
    };
    // next() % 200000 is 0..199999, and dividing by 100 and subtracting 1000 gives
    // -1000.00..999.99.
    auto nextFloat = [&]() { return static_cast<float>(next() % 200000) / 100.0f - 1000.0f; };

    w.u32(next());
    w.u32(shape.colors);
    w.u32(next());
    for (uint32_t i = 0; i < shape.colors; ++i)
        for (int k = 0; k < 4; ++k)
            w.f32(static_cast<float>(next() % 1001) / 1000.0f);
    w.u32(shape.palettes);
    for (uint32_t i = 0; i < shape.palettes; ++i) {
        // 1024 bytes are 256 entries of four channels, so each palette takes 1032 bytes with its
        // two words.
        for (int s = 0; s < 1024; ++s)
            w.u8(next() >> 24);
        w.u32(next());
        w.u32(next());
    }
    w.u32(shape.textures);
    w.u32(next());
    for (uint32_t i = 0; i < shape.textures * 10; ++i)
        w.u32(next());
    w.u32(shape.maxNodes);
    w.u32(shape.lods);
    for (uint32_t i = 0; i < shape.lods * 5; ++i)
        w.u32(next());
    w.u32(shape.parents);
    std::vector<uint32_t> slots(shape.parents), dyn(shape.parents), refs(shape.parents);
    for (uint32_t i = 0; i < shape.parents; ++i) {
        slots[i] = i % 4;
        dyn[i] = i % 3;
        refs[i] = 1 + i % 2;
        // Defaults cycle (slots, dynamics, refs) as (0,0,1), (1,1,2), (2,2,1) and so on; the
        // callback may replace any of them.
        if (shape.parentCounts) shape.parentCounts(i, slots[i], dyn[i], refs[i]);
        for (int k = 0; k < 7; ++k)
            w.f32(nextFloat());
        w.u32(next());
        w.u32(next());
        w.u16(next() & 0xffff);
        w.u16(dyn[i]);
        w.u8(refs[i]);
        w.u8(next() & 0xff);
        w.u8(next() & 0xff);
        w.u8(slots[i]);
        w.u16(next() & 0xffff);
        w.u16(next() & 0xffff);
    }
    for (uint32_t i = 0; i < shape.parents; ++i) {
        // A real file cannot hold more than the byte fields say, but the loader must stop before reading it.
        for (uint32_t s = 0; s < slots[i] * 3; ++s)
            w.f32(nextFloat());
        for (uint32_t s = 0; s < dyn[i] * 3; ++s)
            w.f32(nextFloat());
        for (uint32_t s = 0; s < refs[i]; ++s) {
            // Odd references between 1 and 15999.
            w.i32(static_cast<int32_t>(2 * (next() % 8000) + 1));
            w.f32(nextFloat());
        }
    }
    return w.take();
}

} // namespace ns::test
