/*
 * Reads fields from the raw class and fcd record bytes that FeatureEntry keeps, and writes parent
 * numbers back into its copy of the class record. Every multi-byte field is little-endian,
 * whatever the host's byte order. The two ObjectiveState queries scan the features and point
 * headers for a point total and the first runway feature.
 */
#include "session/ObjectiveState.h"

#include <cstring>

namespace ns {

namespace {
uint16_t le16(const uint8_t* p) {
    // For example, the bytes {0x34, 0x12} give 0x1234.
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
} // namespace

std::string OcdRecord::nameText() const {
    const char* text = reinterpret_cast<const char*>(name.data());
    // The name ends at the first NUL or after all 20 bytes, so a name filling the array needs no
    // terminator.
    return std::string(text, strnlen(text, name.size()));
}

std::string FeatureEntry::name() const {
    // The name is bytes 8..27 of the fcd record, cut at the first NUL.
    const char* text = reinterpret_cast<const char*>(fcdRecord.data() + 8);
    return std::string(text, strnlen(text, 20));
}

uint16_t FeatureEntry::parent(int slot) const {
    // Each slot is two bytes from offset 60. For example, slot 3 reads bytes 66 and 67.
    return le16(classRecord.data() + 60 + 2 * slot);
}

uint16_t FeatureEntry::normalParent() const {
    return parent(0);
}

void FeatureEntry::setParent(int slot, uint16_t value) {
    // The low byte goes first, matching le16.
    classRecord[60 + 2 * slot] = static_cast<uint8_t>(value);
    classRecord[61 + 2 * slot] = static_cast<uint8_t>(value >> 8);
}

uint32_t FeatureEntry::fcdNumber() const {
    const uint8_t* p = classRecord.data() + 77;
    // Bytes 77..80 are the last four of the 81-byte class record.
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

int ObjectiveState::totalPoints() const {
    int total = 0;
    for (const PointHeader& h : headers)
        total += static_cast<int>(h.points.size());
    return total;
}

uint8_t ObjectiveState::runwayFeature() const {
    // The search stops before index 255, so a found index always fits a byte and can never equal
    // the kNoRunwayFeature value.
    for (std::size_t k = 0; k < features.size() && k < kNoRunwayFeature; ++k)
        if (features[k].runway) return static_cast<uint8_t>(k);
    return kNoRunwayFeature;
}

} // namespace ns
