/*
 * Creates an OSMesa context that renders into buffer_, a width×height RGBA array owned by the
 * object, and reads the current frame back as tightly packed RGB.
 */
#include "viewer/gl/Offscreen.h"

#include <GL/osmesa.h>

namespace ns::viewer {

OffscreenContext::~OffscreenContext() {
    if (context_) OSMesaDestroyContext(static_cast<OSMesaContext>(context_));
}

bool OffscreenContext::create(int width, int height) {
    if (width < 1 || height < 1) return false;
    // RGBA colour, a 24-bit depth buffer, no stencil or accumulation buffer, and no shared
    // context.
    OSMesaContext c = OSMesaCreateContextExt(OSMESA_RGBA, 24, 0, 0, nullptr);
    if (!c) return false;
    context_ = c;
    buffer_.assign(std::size_t(width) * std::size_t(height) * 4, 0);
    return OSMesaMakeCurrent(c, buffer_.data(), GL_UNSIGNED_BYTE, width, height) == GL_TRUE;
}

std::vector<uint8_t> readFrame(int width, int height) {
    std::vector<uint8_t> rgb(std::size_t(width) * std::size_t(height) * 3);
    // Alignment 1 keeps rows unpadded: with width 5 a row is 15 bytes, and the default alignment
    // of 4 would pad it to 16 and write past the end of rgb.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    return rgb;
}

} // namespace ns::viewer
