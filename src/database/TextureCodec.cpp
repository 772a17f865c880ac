#include "database/TextureCodec.h"

#include "platform/TextFormat.h"
#include "platform/Untraced.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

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
    // Room behind the output for whole 16-byte copies and 8-byte literal groups; cut off at the end.
    constexpr int64_t kSlack = 16;
    out.resize(static_cast<std::size_t>(bound + kSlack));
    uint8_t* o = out.data();
    int64_t n = 0;
    // The window always holds the last 4096 bytes of the output: window position w was last written by
    // output byte n - ((r - w) mod 4096), with r = (n + 1) mod 4096. So copies read the output itself;
    // only positions the stream has not written yet read the window's initial zeros.
    std::size_t i = 0;
    while (i < packedSize) {
        unsigned flags = packed[i++];
        if (flags == 0xFF && packedSize - i >= 8 && limit - n >= 8) {
            // Eight raw bytes that all fit: one copy.
            std::memcpy(o + n, packed + i, 8);
            n += 8;
            i += 8;
            continue;
        }
        for (int bit = 0; bit < 8 && i < packedSize; ++bit, flags >>= 1) {
            if (flags & 1) {
                if (n >= limit) {
                    d.overrun = TextureDecode::Overrun::RawByte;
                    d.outCount = n;
                    d.detail = bit;
                    out.resize(static_cast<std::size_t>(n));
                    return d;
                }
                o[n++] = packed[i++];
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
            int dist = (int((n + 1) & kMask) - pos) & kMask;
            if (dist == 0) dist = kTexWindowSize;
            const bool overrun = n + length > limit;
            // Output what fits first, so the count in the report is where the limit was met.
            const int count = overrun ? int(limit - n) : length;
            if (dist <= n && dist >= 16) {
                // A whole 16 bytes at once (what lies past count is written over later or cut off), then
                // the one byte a 17-byte copy has left, which may repeat a byte just copied.
                std::memcpy(o + n, o + n - dist, 16);
                if (count > 16) o[n + 16] = o[n + 16 - dist];
            } else if (dist <= n && dist >= 8 && count <= 8) {
                std::memcpy(o + n, o + n - dist, 8);
            } else if (dist <= n && dist >= count) {
                std::memcpy(o + n, o + n - dist, std::size_t(count));
            } else if (dist == 1 && n >= 1) {
                std::memset(o + n, o[n - 1], std::size_t(count)); // a run of the last byte
            } else {
                // Overlapping the bytes it produces, or reaching back before the first output byte.
                for (int64_t k = n; k < n + count; ++k)
                    o[k] = k >= dist ? o[k - dist] : 0;
            }
            n += count;
            if (overrun) {
                d.overrun = TextureDecode::Overrun::RunLength;
                d.outCount = n;
                d.detail = length;
                out.resize(static_cast<std::size_t>(n));
                return d;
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

constexpr int kRoot = kTexWindowSize;
constexpr int kNodes = kTexWindowSize + 1;

// The first eight bytes of the string at p as a number that orders like the bytes.
uint64_t headKey(const uint8_t* win, int p) {
    uint64_t x;
    std::memcpy(&x, win + p, 8);
    if constexpr (std::endian::native == std::endian::little) x = __builtin_bswap64(x);
    return x;
}

// Orders the look-ahead strings at a and b like memcmp, given the head key of a.
NS_UNTRACED int compareStrings(const uint8_t* win, uint64_t headA, int a, int b) {
    uint64_t hb = headKey(win, b);
    if (headA != hb) return headA < hb ? -1 : 1;
    uint64_t x = headKey(win, a + 8), y = headKey(win, b + 8);
    if (x != y) return x < y ? -1 : 1;
    return int(win[a + 16]) - int(win[b + 16]);
}

int compareStrings(const uint8_t* win, int a, int b) {
    return compareStrings(win, headKey(win, a), a, b);
}

// Leading equal bytes of the look-ahead strings at p and t, with the difference of the first unequal
// pair. The window mirrors its first bytes behind its end, so no index needs wrapping here.
NS_UNTRACED int commonPrefix(const uint8_t* win, int p, int t, int& diff) {
    const uint8_t* a = win + p;
    const uint8_t* b = win + t;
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

// The tree's nodes in key order, in blocks of at most 64 node numbers, each node's block known. Finding
// the neighbours of a new string is a binary search; insert and erase move at most one block.
class OrderedIndex {
  public:
    static constexpr int kCap = 64;

    struct Slot {
        int block = 0; // rank of the block in key order
        int pos = 0;
        int equal = 0; // the node with the same string, else 0
        int pred = 0;  // the neighbours in key order, 0 when there is none
        int succ = 0;
    };

    explicit OrderedIndex(const uint8_t* window) : win_(window) {}

    bool empty() const { return order_.empty(); }

    void build(const std::vector<uint16_t>& seq) {
        pool_.clear();
        free_.clear();
        order_.clear();
        constexpr int kFill = kCap * 3 / 4;
        for (std::size_t at = 0; at < seq.size(); at += kFill) {
            int id = newBlock();
            Block& b = pool_[id];
            b.n = static_cast<uint16_t>(std::min<std::size_t>(kFill, seq.size() - at));
            for (int k = 0; k < b.n; ++k) {
                b.item[k] = seq[at + k];
                b.head[k] = headKey(win_, seq[at + k]);
                blockOf_[seq[at + k]] = static_cast<uint16_t>(id);
            }
            order_.push_back(static_cast<uint16_t>(id));
        }
        renumber(0);
    }

    Slot find(int p) const {
        Slot s;
        const uint64_t head = headKey(win_, p);
        // The last block whose first string is not above p's: first by the head keys of the blocks' first
        // items, kept in one array, then the blocks whose first head equals p's by their whole strings.
        const int blocks = int(order_.size());
        int lo = lowerBound(firstHead_.data(), blocks, head) - 1;
        int sameEnd = lo + 1 < blocks && firstHead_[lo + 1] == head
                          ? upperBound(firstHead_.data(), blocks, head)
                          : lo + 1;
        for (int l = lo + 1, h = sameEnd; l < h;) {
            int m = (l + h) / 2;
            if (compareStrings(win_, head, p, pool_[order_[m]].item[0]) >= 0) {
                lo = m;
                l = m + 1;
            } else {
                h = m;
            }
        }
        if (lo < 0) lo = 0;
        const Block& b = pool_[order_[lo]];
        int l = lowerBound(b.head, b.n, head);
        if (l < b.n && b.head[l] == head) {
            // Pictures with flat areas give many strings with the same head: search those by halves.
            int h = upperBound(b.head, b.n, head);
            while (l < h) {
                int m = (l + h) / 2;
                int c = compareStrings(win_, head, p, b.item[m]);
                if (c == 0) {
                    s.block = lo;
                    s.pos = m;
                    s.equal = b.item[m];
                    return s;
                }
                if (c > 0)
                    l = m + 1;
                else
                    h = m;
            }
        }
        s.block = lo;
        s.pos = l;
        if (l > 0)
            s.pred = b.item[l - 1];
        else if (lo > 0) {
            const Block& prev = pool_[order_[lo - 1]];
            s.pred = prev.item[prev.n - 1];
        }
        if (l < b.n)
            s.succ = b.item[l];
        else if (lo + 1 < int(order_.size()))
            s.succ = pool_[order_[lo + 1]].item[0];
        return s;
    }

    void replaceAt(const Slot& s, int p) {
        int id = order_[s.block];
        pool_[id].item[s.pos] = static_cast<uint16_t>(p);
        pool_[id].head[s.pos] = headKey(win_, p);
        if (s.pos == 0) firstHead_[s.block] = pool_[id].head[0];
        blockOf_[p] = static_cast<uint16_t>(id);
    }

    void insertAt(Slot s, int p) {
        int id = order_[s.block];
        if (pool_[id].n == kCap) {
            int upper = newBlock();
            Block& b = pool_[id];
            Block& u = pool_[upper];
            constexpr int kHalf = kCap / 2;
            u.n = kCap - kHalf;
            std::memcpy(u.item, b.item + kHalf, sizeof(uint16_t) * u.n);
            std::memcpy(u.head, b.head + kHalf, sizeof(uint64_t) * u.n);
            for (int k = 0; k < u.n; ++k)
                blockOf_[u.item[k]] = static_cast<uint16_t>(upper);
            b.n = kHalf;
            order_.insert(order_.begin() + s.block + 1, static_cast<uint16_t>(upper));
            renumber(s.block + 1);
            if (s.pos > kHalf) {
                id = upper;
                s.pos -= kHalf;
            }
        }
        Block& b = pool_[id];
        std::memmove(b.item + s.pos + 1, b.item + s.pos, sizeof(uint16_t) * (b.n - s.pos));
        std::memmove(b.head + s.pos + 1, b.head + s.pos, sizeof(uint64_t) * (b.n - s.pos));
        b.item[s.pos] = static_cast<uint16_t>(p);
        b.head[s.pos] = headKey(win_, p);
        ++b.n;
        if (s.pos == 0) firstHead_[rank_[id]] = b.head[0];
        blockOf_[p] = static_cast<uint16_t>(id);
    }

    void erase(int p) {
        int id = blockOf_[p];
        Block& b = pool_[id];
        int j = lowerBound(b.head, b.n, headKey(win_, p));
        while (j < b.n && b.item[j] != p)
            ++j;
        if (j == b.n) return;
        std::memmove(b.item + j, b.item + j + 1, sizeof(uint16_t) * (b.n - j - 1));
        std::memmove(b.head + j, b.head + j + 1, sizeof(uint64_t) * (b.n - j - 1));
        --b.n;
        int rank = rank_[id];
        if (b.n == 0) {
            dropBlock(rank);
            return;
        }
        if (j == 0) firstHead_[rank] = b.head[0];
        // Keep blocks from thinning out, so the binary search stays short.
        if (b.n >= kCap / 4) return;
        constexpr int kMerged = kCap * 3 / 4;
        if (rank + 1 < int(order_.size()) && b.n + pool_[order_[rank + 1]].n <= kMerged)
            mergeInto(rank, rank + 1);
        else if (rank > 0 && b.n + pool_[order_[rank - 1]].n <= kMerged)
            mergeInto(rank - 1, rank);
    }

  private:
    struct Block {
        uint16_t n = 0;
        uint16_t item[kCap];
        uint64_t head[kCap]; // head keys of the items, for a search that stays in one array
    };

    int newBlock() {
        if (!free_.empty()) {
            int id = free_.back();
            free_.pop_back();
            pool_[id].n = 0;
            return id;
        }
        pool_.emplace_back();
        rank_.resize(pool_.size());
        return int(pool_.size()) - 1;
    }

    void dropBlock(int rank) {
        free_.push_back(order_[rank]);
        order_.erase(order_.begin() + rank);
        renumber(rank);
    }

    // Appends the block at rank `from` to the block before it and drops it.
    void mergeInto(int to, int from) {
        Block& a = pool_[order_[to]];
        Block& b = pool_[order_[from]];
        std::memcpy(a.item + a.n, b.item, sizeof(uint16_t) * b.n);
        std::memcpy(a.head + a.n, b.head, sizeof(uint64_t) * b.n);
        for (int k = 0; k < b.n; ++k)
            blockOf_[b.item[k]] = order_[to];
        a.n = static_cast<uint16_t>(a.n + b.n);
        dropBlock(from);
    }

    void renumber(int from) {
        firstHead_.resize(order_.size());
        for (int k = from; k < int(order_.size()); ++k) {
            rank_[order_[k]] = static_cast<uint16_t>(k);
            firstHead_[k] = pool_[order_[k]].head[0];
        }
    }

    // The number of the n keys (in order) that are below key, without branching on the data.
    NS_UNTRACED static int lowerBound(const uint64_t* keys, int n, uint64_t key) {
        if (n <= 0) return 0;
        const uint64_t* base = keys;
        for (int len = n; len > 1;) {
            int half = len / 2;
            base = base[half] < key ? base + half : base;
            len -= half;
        }
        return int(base - keys) + (*base < key ? 1 : 0);
    }

    // The number of the n keys (in order) that are not above key.
    static int upperBound(const uint64_t* keys, int n, uint64_t key) {
        return key == UINT64_MAX ? n : lowerBound(keys, n, key + 1);
    }

    const uint8_t* win_;
    std::vector<Block> pool_;
    std::vector<uint16_t> free_;
    std::vector<uint16_t> order_;
    std::vector<uint16_t> rank_;
    std::vector<uint64_t> firstHead_; // by rank
    std::array<uint16_t, kNodes> blockOf_{};
};

// Where an insert puts the new string: the match it reports, and the node it replaces (a full match) or
// the node and side it hangs from.
struct Placement {
    enum class Kind { None, Replace, Attach };
    int length = 0;
    int matchPos = 0;
    Kind kind = Kind::None;
    int at = 0;
    bool larger = false;
    bool operator==(const Placement&) const = default;
};

// The encoder's binary tree of window positions. Node 0 doubles as "no node" and is written through
// like any other, which is what fixes the packed bytes of long inputs; every pointer write of the plain
// tree is kept. With `indexed`, the search walk is replaced by a lookup in the ordered index of the
// reachable nodes, which gives the same answer while the tree is a proper search tree. Writes through
// node 0 can cut and graft subtrees; any write that reaches the indexed nodes other than by an ordinary
// insert or delete makes the tree be checked again, and while it is not in order the plain walk runs.
class MatchTree {
  public:
    MatchTree(const uint8_t* window, TextureSearch search) : win_(window), index_(window), search_(search) {
        parent_.fill(0);
        smaller_.fill(0);
        larger_.fill(0);
        inTree_.fill(0);
    }

    void makeFirst(int p) {
        larger_[kRoot] = static_cast<uint16_t>(p);
        parent_[p] = kRoot;
        if (search_ == TextureSearch::Indexed) rebuild();
    }

    // Inserts p; returns the match length and sets matchPos.
    int insert(int p, int& matchPos) {
        if (p == 0) return 0;
        if (search_ != TextureSearch::Plain && !indexed_ && ++sinceFailure_ >= retryAfter_ && deepWalks()) {
            sinceFailure_ = 0;
            retryAfter_ = rebuild() ? kFirstRetry : std::min(retryAfter_ * 2, kTexWindowSize);
        }
        if (indexed_ && inTree_[p]) dropIndex();
        if (indexed_ && search_ == TextureSearch::Adaptive && shallowTree(p)) {
            // The plain walk is as quick here and needs no index kept up to date.
            indexed_ = false;
            sinceFailure_ = 0;
            retryAfter_ = 0;
        }
        Placement pl;
        int steps = 0;
        if (indexed_) {
            if (!indexedPlacement(p, pl)) {
                dropIndex();
                pl = walk(p, steps);
            }
        } else {
            pl = walk(p, steps);
        }
        if (indexed_) {
            ++stats.indexedInserts;
#ifndef NDEBUG
            // The debug build checks every indexed answer against the plain walk.
            assert(pl == walk(p, steps));
#endif
        } else {
            ++stats.plainInserts;
            stats.walkSteps += uint64_t(steps);
            windowSteps_ += steps;
            ++windowWalks_;
        }
        apply(p, pl);
        matchPos = pl.matchPos;
        return pl.length;
    }

    void remove(int p) {
        if (indexed_) {
            if (p != 0 && inTree_[p]) {
                index_.erase(p);
                inTree_[p] = 0;
                plainRemove(p);
                return;
            }
            if (parent_[p] == 0) return;
            // A node outside the searched tree that still has a parent: its unlinking may graft.
            recording_ = true;
            touchedTree_ = false;
            plainRemove(p);
            recording_ = false;
            if (touchedTree_ && !rebuild()) {
                sinceFailure_ = 0;
                retryAfter_ = kFirstRetry;
            }
            return;
        }
        plainRemove(p);
    }

    TexturePackStats stats;

  private:
    using Links = std::array<uint16_t, kNodes>;
    static constexpr int kFirstRetry = 64;

    // The plain search: the reference for every answer. Untraced, as it runs up to thousands of steps per
    // byte on runs and gradients.
    NS_UNTRACED Placement walk(int p, int& steps) const {
        Placement pl;
        int t = larger_[kRoot];
        int best = 0;
        // A walk longer than the node count could only follow a cycle; stop it instead of spinning.
        for (steps = 1; steps <= kTexWindowSize + 2; ++steps) {
            int diff = 0;
            int i = commonPrefix(win_, p, t, diff);
            if (i >= best) {
                best = i;
                pl.matchPos = t;
                if (best == kTexLookAhead) {
                    pl.kind = Placement::Kind::Replace;
                    pl.at = t;
                    pl.length = best;
                    return pl;
                }
            }
            bool larger = diff >= 0;
            int child = larger ? larger_[t] : smaller_[t];
            if (child == 0) {
                pl.kind = Placement::Kind::Attach;
                pl.at = t;
                pl.larger = larger;
                pl.length = best;
                return pl;
            }
            t = child;
        }
        pl.length = best;
        pl.kind = Placement::Kind::None;
        return pl;
    }

    // The walk's answer from the index: in a search tree the walk passes both neighbours of the new
    // string in key order, and the longest match is with one of them; ties go to the deeper one, which
    // is the one whose child slot on the new string's side is free. An equal string is replaced.
    bool indexedPlacement(int p, Placement& pl) {
        OrderedIndex::Slot s = index_.find(p);
        if (s.equal != 0) {
            pl = {kTexLookAhead, s.equal, Placement::Kind::Replace, s.equal, false};
            index_.replaceAt(s, p);
            inTree_[s.equal] = 0;
            inTree_[p] = 1;
            return true;
        }
        int diff = 0;
        int predLen = s.pred ? commonPrefix(win_, p, s.pred, diff) : -1;
        int succLen = s.succ ? commonPrefix(win_, p, s.succ, diff) : -1;
        int best = std::max(predLen, succLen);
        if (s.pred && larger_[s.pred] == 0) {
            pl = {best, predLen == best ? s.pred : s.succ, Placement::Kind::Attach, s.pred, true};
        } else if (s.succ && smaller_[s.succ] == 0) {
            pl = {best, succLen == best ? s.succ : s.pred, Placement::Kind::Attach, s.succ, false};
        } else {
            return false;
        }
        index_.insertAt(s, p);
        inTree_[p] = 1;
        return true;
    }

    void apply(int p, const Placement& pl) {
        if (pl.kind == Placement::Kind::Replace) {
            replace(pl.at, p);
        } else if (pl.kind == Placement::Kind::Attach) {
            (pl.larger ? larger_ : smaller_)[pl.at] = static_cast<uint16_t>(p);
            parent_[p] = static_cast<uint16_t>(pl.at);
            smaller_[p] = 0;
            larger_[p] = 0;
        }
    }

    void put(Links& links, int node, int value) {
        if (recording_ && links[node] != value && (node == kRoot || (node != 0 && inTree_[node])))
            touchedTree_ = true;
        links[node] = static_cast<uint16_t>(value);
    }

    void plainRemove(int p) {
        if (parent_[p] == 0) return;
        if (larger_[p] == 0) {
            linkInto(smaller_[p], p);
        } else if (smaller_[p] == 0) {
            linkInto(larger_[p], p);
        } else {
            int q = smaller_[p];
            for (int steps = 0; larger_[q] != 0 && steps <= kTexWindowSize; ++steps)
                q = larger_[q];
            plainRemove(q);
            put(smaller_, q, smaller_[p]);
            put(larger_, q, larger_[p]);
            put(parent_, smaller_[q], q);
            put(parent_, larger_[q], q);
            linkInto(q, p);
        }
    }

    // Puts node into p's place under p's parent; node may be 0.
    void linkInto(int node, int p) {
        int up = parent_[p];
        put(parent_, node, up);
        if (larger_[up] == p)
            put(larger_, up, node);
        else
            put(smaller_, up, node);
        put(parent_, p, 0);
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

    // Adaptive search: the index pays off when the plain walks are long. Judged over windows of walks.
    static constexpr int kWindow = 512;
    static constexpr int kDeepWalk = 48;
    static constexpr int kShallowWalk = 32;

    bool deepWalks() {
        if (search_ != TextureSearch::Adaptive) return true;
        if (windowWalks_ < kWindow) return false;
        bool deep = windowSteps_ >= int64_t(kDeepWalk) * windowWalks_;
        windowSteps_ = 0;
        windowWalks_ = 0;
        return deep;
    }

    // While indexed, one walk in a window (without writes) samples the depth the plain walk would have.
    bool shallowTree(int p) {
        if (++sinceSample_ < kWindow / 8) return false;
        sinceSample_ = 0;
        int steps = 0;
        walk(p, steps);
        sampleSteps_ += steps;
        if (++samples_ < 8) return false;
        bool shallow = sampleSteps_ < int64_t(kShallowWalk) * samples_;
        sampleSteps_ = 0;
        samples_ = 0;
        return shallow;
    }

    void dropIndex() {
        indexed_ = false;
        sinceFailure_ = 0;
        retryAfter_ = kFirstRetry;
    }

    // Checks that the tree under the root is a search tree in strict key order with consistent parent
    // links, and indexes it; otherwise the plain walk takes over.
    NS_UNTRACED bool rebuild() {
        ++stats.checks;
        indexed_ = false;
        seq_.clear();
        stack_.clear();
        ++epoch_;
        int top = larger_[kRoot];
        if (top == 0 || top >= kRoot || parent_[top] != kRoot) return false;
        int v = top;
        while (v != 0 || !stack_.empty()) {
            while (v != 0) {
                if (v >= kRoot || seen_[v] == epoch_) return false;
                seen_[v] = epoch_;
                stack_.push_back(static_cast<uint16_t>(v));
                int c = smaller_[v];
                if (c != 0 && parent_[c] != v) return false;
                v = c;
            }
            v = stack_.back();
            stack_.pop_back();
            if (!seq_.empty() && compareStrings(win_, seq_.back(), v) >= 0) return false;
            seq_.push_back(static_cast<uint16_t>(v));
            int c = larger_[v];
            if (c != 0 && parent_[c] != v) return false;
            v = c;
        }
        inTree_.fill(0);
        for (uint16_t n : seq_)
            inTree_[n] = 1;
        index_.build(seq_);
        indexed_ = true;
        return true;
    }

    const uint8_t* win_;
    Links parent_, smaller_, larger_;
    OrderedIndex index_;
    std::array<uint8_t, kNodes> inTree_;
    std::array<uint32_t, kNodes> seen_{};
    uint32_t epoch_ = 0;
    std::vector<uint16_t> seq_, stack_;
    TextureSearch search_;
    bool indexed_ = false;
    int64_t windowSteps_ = 0, sampleSteps_ = 0;
    int windowWalks_ = 0, samples_ = 0, sinceSample_ = 0;
    bool recording_ = false;
    bool touchedTree_ = false;
    int sinceFailure_ = 0;
    int retryAfter_ = kFirstRetry;
};

std::vector<uint8_t> pack(const uint8_t* data, std::size_t n, TextureSearch search, TexturePackStats* stats) {
    std::vector<uint8_t> out;
    if (n == 0) return out;
    out.reserve(n + (n + 7) / 8);
    // The first look-ahead bytes of the window are mirrored behind its end for the match compare.
    std::array<uint8_t, kTexWindowSize + kTexLookAhead> window{};
    auto store = [&window](int pos, uint8_t b) {
        window[pos] = b;
        if (pos < kTexLookAhead) window[pos + kTexWindowSize] = b;
    };
    auto tree = std::make_unique<MatchTree>(window.data(), search);

    int r = 1;
    std::size_t in = std::min<std::size_t>(n, kTexLookAhead);
    for (std::size_t k = 0; k < in; ++k)
        store(int(k) + 1, data[k]);
    int remaining = static_cast<int>(in);
    tree->makeFirst(1);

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
            tree->remove(ahead);
            if (in < n)
                store(ahead, data[in++]);
            else
                --remaining;
            r = (r + 1) & kMask;
            if (remaining > 0) matchLength = tree->insert(r, matchPos);
        }
    }
    out[flagAt] = flags;
    if (stats) *stats = tree->stats;
    return out;
}

} // namespace

std::vector<uint8_t> packTexture(const uint8_t* data, std::size_t n, TexturePackStats* stats) {
    return pack(data, n, TextureSearch::Adaptive, stats);
}

std::vector<uint8_t> packTextureWith(TextureSearch search, const uint8_t* data, std::size_t n,
                                     TexturePackStats* stats) {
    return pack(data, n, search, stats);
}

std::vector<uint8_t> packTextureReference(const uint8_t* data, std::size_t n) {
    return pack(data, n, TextureSearch::Plain, nullptr);
}

} // namespace ns
