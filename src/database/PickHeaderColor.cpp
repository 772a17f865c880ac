/*
 * Converts between header colours, which hold float channels, and 0..255 byte values.
 * headerColorBytes scales a stored colour up to bytes. nearestHeaderColor scales bytes down and
 * searches for the closest colour that has the same alpha. PickHeaderColor runs the system chooser
 * first and passes its choice to that search.
 */
#include "database/PickHeaderColor.h"

#include <algorithm>
#include <cmath>

namespace ns {

namespace {

// About 1/255, so byte 255 maps to roughly 1.0.
constexpr float kByteScale = 0.003921569f;

// The smaller of the declared count and the stored entries, so a declared count larger than the
// vector never indexes past its end.
int colorCountOf(const HdrFile& hdr) {
    return int(std::min<std::size_t>(hdr.colorCount, hdr.colors.size()));
}

// For example, 0.5 scales to 127.5 and truncates to 127.
int toByte(float v) {
    const float scaled = v * 255.0f;
    if (!(scaled > 0.0f)) return 0; // NaN too
    return scaled >= 255.0f ? 255 : int(scaled);
}

} // namespace

ColorBytes headerColorBytes(const HdrFile& hdr, int number) {
    if (number < 0 || number >= colorCountOf(hdr)) return {};
    const ColorEntry& c = hdr.colors[std::size_t(number)];
    return {toByte(c.red), toByte(c.green), toByte(c.blue), toByte(c.alpha)};
}

int nearestHeaderColor(const HdrFile& hdr, int red, int green, int blue, int alpha) {
    const float r = float(red) * kByteScale, g = float(green) * kByteScale, b = float(blue) * kByteScale;
    const float a = float(alpha) * kByteScale;
    float best = 3.0f;
    int found = -1;
    for (int k = 0; k < colorCountOf(hdr); ++k) {
        const ColorEntry& c = hdr.colors[std::size_t(k)];
        if (!(std::fabs(c.alpha - a) < 0.001f)) continue;
        const float sum = std::fabs(c.red - r) + std::fabs(c.green - g) + std::fabs(c.blue - b);
        if (sum < best) {
            best = sum;
            found = k;
        }
    }
    return found;
}

int PickHeaderColor(const HdrFile& hdr, int red, int green, int blue, int alpha, Ui& ui) {
    std::optional<ChosenColor> chosen = ui.chooseColor(ChosenColor{red, green, blue});
    if (!chosen) return -1;
    return nearestHeaderColor(hdr, chosen->red, chosen->green, chosen->blue, alpha);
}

} // namespace ns
