#pragma once
// An OSMesa context drawing into memory: frames without a display, pixel for pixel (no multisampling).
#include <cstdint>
#include <vector>

namespace ns::viewer {

class OffscreenContext {
  public:
    OffscreenContext() = default;
    ~OffscreenContext();
    OffscreenContext(const OffscreenContext&) = delete;
    OffscreenContext& operator=(const OffscreenContext&) = delete;

    // Creates the context with a colour and depth buffer of this size and makes it current.
    bool create(int width, int height);

  private:
    void* context_ = nullptr;
    std::vector<uint8_t> buffer_;
};

// The current frame as 8-bit RGB, bottom row first.
std::vector<uint8_t> readFrame(int width, int height);

} // namespace ns::viewer
