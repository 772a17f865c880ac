#pragma once
// The LZSS codec of KoreaObj.tex: a 4096-byte window, flag bytes with eight tokens each, literal bytes
// and two-byte copy tokens. Pure functions over byte buffers; the store and the viewer build on them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ns {

constexpr int kTexWindowSize = 4096;
constexpr int kTexLookAhead = 17;

struct TextureDecode {
    enum class Overrun { None, RawByte, RunLength };
    // 0 (nothing decoded, or overrun), 1 (an end token was met), else floor(sqrt(bytes decoded)).
    int result = 0;
    Overrun overrun = Overrun::None;
    // On overrun: the bytes decoded so far, and the flag bit (raw byte) or copy length (run-length).
    int64_t outCount = 0;
    int detail = 0;
    bool endToken = false;
};

// Decodes a packed stream into `out` (S * S indices at most; `out` holds what was decoded). A copy token
// cut off by the end of the data ends the stream.
TextureDecode decodeTexture(const uint8_t* packed, std::size_t packedSize, int side,
                            std::vector<uint8_t>& out);

// The overrun message of a failed decode (empty when there was no overrun).
std::string textureOverrunText(const TextureDecode& d, int side);

// Packs n bytes; the encoder's match tree decides between equally long matches, so the output is exact.
std::vector<uint8_t> packTexture(const uint8_t* data, std::size_t n);
inline std::vector<uint8_t> packTexture(const std::vector<uint8_t>& data) {
    return packTexture(data.data(), data.size());
}

} // namespace ns
