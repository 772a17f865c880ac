#pragma once
// Little-endian reads at offsets of a model file, bounded to one chunk.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace ns {

// Reads within [0, end); whatever lies beyond reads as zero, so counts larger than their chunk give
// zeros and nothing is read past the buffer.
class Bounded {
  public:
    Bounded(const std::vector<uint8_t>& bytes, uint64_t end)
        : bytes_(bytes), end_(std::min<uint64_t>(end, bytes.size())) {}
    uint8_t u8(uint64_t at) const { return at < end_ ? bytes_[at] : 0; }
    uint16_t u16(uint64_t at) const { return uint16_t(u8(at) | (u8(at + 1) << 8)); }
    uint32_t u32(uint64_t at) const {
        return uint32_t(u8(at)) | uint32_t(u8(at + 1)) << 8 | uint32_t(u8(at + 2)) << 16 |
               uint32_t(u8(at + 3)) << 24;
    }
    float f32(uint64_t at) const {
        uint32_t w = u32(at);
        float f;
        std::memcpy(&f, &w, sizeof f);
        return f;
    }
    // A NUL-terminated name; it stops at the end. length is the bytes before the NUL (or the end).
    std::string name(uint64_t at, uint64_t& length) const {
        std::string s;
        while (at + s.size() < end_ && bytes_[at + s.size()] != 0)
            s.push_back(char(bytes_[at + s.size()]));
        length = s.size();
        return s;
    }
    std::string name(uint64_t at) const {
        uint64_t length = 0;
        return name(at, length);
    }

  private:
    const std::vector<uint8_t>& bytes_;
    uint64_t end_;
};

} // namespace ns
