#include "database/TextureCodec.h"

#include "platform/TextFormat.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace ns {

namespace {

constexpr int kMask = kTexWindowSize - 1;

int64_t isqrtFloor(int64_t v) {
    if (v <= 0) return 0;
    auto r = static_cast<int64_t>(std::sqrt(static_cast<double>(v)));
    while (r * r > v)
        --r;
    while ((r + 1) * (r + 1) <= v)
        ++r;
    return r;
}

} // namespace

TextureDecode decodeTexture(const uint8_t* packed, std::size_t packedSize, int side,
                            std::vector<uint8_t>& out) {
    TextureDecode d;
    out.clear();
    if (side < 1 || packedSize < 1) return d;
    const int64_t limit = int64_t(side) * side;
    // A copy token of two bytes gives at most 17 bytes, so the stream bounds the output as well.
    const int64_t bound = std::min<int64_t>(limit, int64_t(packedSize / 2) * kTexLookAhead + kTexLookAhead);
    out.resize(static_cast<std::size_t>(bound));
    uint8_t* o = out.data();
    int64_t n = 0;
    std::array<uint8_t, kTexWindowSize> window{};
    int r = 1;
    std::size_t i = 0;
    while (i < packedSize) {
        unsigned flags = packed[i++];
        for (int bit = 0; bit < 8 && i < packedSize; ++bit, flags >>= 1) {
            if (flags & 1) {
                if (n >= limit) {
                    d.overrun = TextureDecode::Overrun::RawByte;
                    d.outCount = n;
                    d.detail = bit;
                    out.resize(static_cast<std::size_t>(n));
                    return d;
                }
                uint8_t b = packed[i++];
                o[n++] = b;
                window[r] = b;
                r = (r + 1) & kMask;
                continue;
            }
            if (packedSize - i < 2) {
                i = packedSize; // cut off by the end of the data: the stream ends here
                break;
            }
            unsigned b0 = packed[i], b1 = packed[i + 1];
            i += 2;
            int length = int(b0 >> 4) + 2;
            int pos = int((b0 & 0x0F) << 8) | int(b1);
            if (pos == 0) {
                d.endToken = true;
                d.result = 1;
                out.resize(static_cast<std::size_t>(n));
                return d;
            }
            if (n + length > limit) {
                // Output what fits first, so the count in the report is where the limit was met.
                while (n < limit) {
                    uint8_t b = window[pos];
                    o[n++] = b;
                    window[r] = b;
                    r = (r + 1) & kMask;
                    pos = (pos + 1) & kMask;
                }
                d.overrun = TextureDecode::Overrun::RunLength;
                d.outCount = n;
                d.detail = length;
                out.resize(static_cast<std::size_t>(n));
                return d;
            }
            for (int k = 0; k < length; ++k) {
                uint8_t b = window[pos];
                o[n++] = b;
                window[r] = b;
                r = (r + 1) & kMask;
                pos = (pos + 1) & kMask;
            }
        }
    }
    out.resize(static_cast<std::size_t>(n));
    d.outCount = n;
    d.result = static_cast<int>(isqrtFloor(n));
    return d;
}

std::string textureOverrunText(const TextureDecode& d, int side) {
    if (d.overrun == TextureDecode::Overrun::None) return {};
    const char* kind = d.overrun == TextureDecode::Overrun::RawByte ? "Raw Byte" : "run-length";
    return formatText("Texture bad: bout(%lld) >= %d x %d = %lld  %s = %d",
                      static_cast<long long>(d.outCount), side, side, static_cast<long long>(side) * side,
                      kind, d.detail);
}

namespace {

// The encoder's binary tree of window positions. Node 0 doubles as "no node" and is written through
// like any other, which is what fixes the packed bytes of long inputs.
class MatchTree {
  public:
    static constexpr int kRoot = kTexWindowSize;

    explicit MatchTree(const uint8_t* window) : win_(window) {
        parent_.fill(0);
        smaller_.fill(0);
        larger_.fill(0);
    }

    void makeFirst(int p) {
        larger_[kRoot] = p;
        parent_[p] = kRoot;
    }

    // Inserts p; returns the match length and sets matchPos.
    int insert(int p, int& matchPos) {
        if (p == 0) return 0;
        int t = larger_[kRoot];
        int best = 0;
        // A walk longer than the node count could only follow a cycle; stop it instead of spinning.
        for (int steps = 0; steps <= kTexWindowSize + 1; ++steps) {
            int diff = 0;
            int i = commonPrefix(p, t, diff);
            if (i >= best) {
                best = i;
                matchPos = t;
                if (best == kTexLookAhead) {
                    replace(t, p);
                    return best;
                }
            }
            std::array<uint16_t, kTexWindowSize + 1>& side = diff < 0 ? smaller_ : larger_;
            int child = side[t];
            if (child == 0) {
                side[t] = static_cast<uint16_t>(p);
                parent_[p] = static_cast<uint16_t>(t);
                smaller_[p] = 0;
                larger_[p] = 0;
                return best;
            }
            t = child;
        }
        return best;
    }

    void remove(int p) {
        if (parent_[p] == 0) return;
        if (larger_[p] == 0) {
            linkInto(smaller_[p], p);
        } else if (smaller_[p] == 0) {
            linkInto(larger_[p], p);
        } else {
            int q = smaller_[p];
            for (int steps = 0; larger_[q] != 0 && steps <= kTexWindowSize; ++steps)
                q = larger_[q];
            remove(q);
            smaller_[q] = smaller_[p];
            larger_[q] = larger_[p];
            parent_[smaller_[q]] = static_cast<uint16_t>(q);
            parent_[larger_[q]] = static_cast<uint16_t>(q);
            linkInto(q, p);
        }
    }

  private:
    // Leading equal bytes of the look-ahead strings at p and t, with the difference of the first unequal
    // pair. The window mirrors its first bytes behind its end, so no index needs wrapping here.
    int commonPrefix(int p, int t, int& diff) const {
        const uint8_t* a = win_ + p;
        const uint8_t* b = win_ + t;
        if constexpr (std::endian::native == std::endian::little) {
            for (int off = 0; off < 16; off += 8) {
                uint64_t x, y;
                std::memcpy(&x, a + off, 8);
                std::memcpy(&y, b + off, 8);
                if (x != y) {
                    int i = off + std::countr_zero(x ^ y) / 8;
                    diff = int(a[i]) - int(b[i]);
                    return i;
                }
            }
            diff = int(a[16]) - int(b[16]);
            return diff == 0 ? kTexLookAhead : 16;
        }
        int i = 0;
        for (; i < kTexLookAhead; ++i) {
            diff = int(a[i]) - int(b[i]);
            if (diff != 0) break;
        }
        return i;
    }

    // Puts node into p's place under p's parent; node may be 0.
    void linkInto(int node, int p) {
        int up = parent_[p];
        parent_[node] = static_cast<uint16_t>(up);
        if (larger_[up] == p)
            larger_[up] = static_cast<uint16_t>(node);
        else
            smaller_[up] = static_cast<uint16_t>(node);
        parent_[p] = 0;
    }

    // p takes t's place with t's parent and children.
    void replace(int t, int p) {
        parent_[p] = parent_[t];
        smaller_[p] = smaller_[t];
        larger_[p] = larger_[t];
        parent_[smaller_[t]] = static_cast<uint16_t>(p);
        parent_[larger_[t]] = static_cast<uint16_t>(p);
        int up = parent_[t];
        if (larger_[up] == t)
            larger_[up] = static_cast<uint16_t>(p);
        else
            smaller_[up] = static_cast<uint16_t>(p);
        parent_[t] = 0;
    }

    const uint8_t* win_;
    std::array<uint16_t, kTexWindowSize + 1> parent_, smaller_, larger_;
};

} // namespace

std::vector<uint8_t> packTexture(const uint8_t* data, std::size_t n) {
    std::vector<uint8_t> out;
    if (n == 0) return out;
    out.reserve(n + (n + 7) / 8);
    // The first look-ahead bytes of the window are mirrored behind its end for the match compare.
    std::array<uint8_t, kTexWindowSize + kTexLookAhead> window{};
    auto store = [&window](int pos, uint8_t b) {
        window[pos] = b;
        if (pos < kTexLookAhead) window[pos + kTexWindowSize] = b;
    };
    MatchTree tree(window.data());

    int r = 1;
    std::size_t in = std::min<std::size_t>(n, kTexLookAhead);
    for (std::size_t k = 0; k < in; ++k)
        store(int(k) + 1, data[k]);
    int remaining = static_cast<int>(in);
    tree.makeFirst(1);

    int matchLength = 0;
    int matchPos = 0;
    uint64_t tokens = 0;
    std::size_t flagAt = 0;
    uint8_t flags = 0;
    while (remaining > 0) {
        if (matchLength > remaining) matchLength = remaining;
        if (tokens % 8 == 0) {
            if (tokens > 0) out[flagAt] = flags;
            flagAt = out.size();
            out.push_back(0);
            flags = 0;
        }
        int consumed;
        if (matchLength < 2) {
            flags |= uint8_t(1u << (tokens % 8));
            out.push_back(window[r]);
            consumed = 1;
        } else {
            out.push_back(uint8_t(((matchLength - 2) << 4) | (matchPos >> 8)));
            out.push_back(uint8_t(matchPos & 0xFF));
            consumed = matchLength;
        }
        ++tokens;
        for (int c = 0; c < consumed; ++c) {
            int ahead = (r + kTexLookAhead) & kMask;
            tree.remove(ahead);
            if (in < n)
                store(ahead, data[in++]);
            else
                --remaining;
            r = (r + 1) & kMask;
            if (remaining > 0) matchLength = tree.insert(r, matchPos);
        }
    }
    out[flagAt] = flags;
    return out;
}

} // namespace ns
