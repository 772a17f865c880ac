// The texture decoder over hostile streams, and the encoder's round trip over any bytes.
#include "database/TextureCodec.h"

#include <cmath>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    // The first two bytes choose the side length the stream is decoded against.
    int side = int(data[0] | (data[1] << 8)) % 600;
    std::vector<uint8_t> out;
    ns::TextureDecode d = ns::decodeTexture(data + 2, size - 2, side, out);
    if (int64_t(out.size()) > int64_t(side) * side) std::abort();
    (void)d;

    std::vector<uint8_t> packed = ns::packTexture(data, size);
    if (packed.size() > size + (size + 7) / 8) std::abort();
    int limit = int(std::ceil(std::sqrt(double(size))));
    ns::TextureDecode back = ns::decodeTexture(packed.data(), packed.size(), limit, out);
    if (back.overrun != ns::TextureDecode::Overrun::None || out.size() != size ||
        !std::equal(out.begin(), out.end(), data))
        std::abort();
    return 0;
}
