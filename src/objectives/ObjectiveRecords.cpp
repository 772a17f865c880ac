/*
 * Moves the four objective record kinds between fixed byte layouts and structs, field by field
 * through ByteReader and ByteWriter. Each writer emits exactly the fields and widths its reader
 * takes, in the same order, so a read followed by a write keeps the layout. Signed fields are
 * written through a cast to 16 bits unsigned, which keeps their bit pattern. CountedFile wraps a
 * whole file as a little-endian 16-bit count followed by fixed-size records, and also maps list
 * and point type numbers to display names.
 */
#include "objectives/ObjectiveRecords.h"

#include "platform/TextFormat.h"

namespace ns {

// The order of reads defines the layout; writeOcd must keep the same order and widths.
OcdRecord readOcd(ByteReader& r) {
    OcdRecord v;
    v.word0 = r.u16();
    r.bytes(v.name.data(), v.name.size());
    v.word22 = r.u16();
    v.deaggDistance = r.i16();
    v.firstHeader = r.u16();
    r.bytes(v.bytes28.data(), v.bytes28.size());
    v.word48 = r.u16();
    v.featureCount = r.u8();
    v.runwayFeature = r.u8();
    v.firstFeature = r.u16();
    return v;
}

FedRecord readFed(ByteReader& r) {
    FedRecord v;
    v.ctIndex = r.u16();
    v.unk1 = r.u16();
    r.bytes(v.codes.data(), v.codes.size());
    v.value = r.u16();
    v.unk2 = r.u16();
    v.x = r.f32();
    v.y = r.f32();
    v.z = r.f32();
    v.heading = r.i16();
    v.unk3 = r.i16();
    return v;
}

PhdRecord readPhd(ByteReader& r) {
    PhdRecord v;
    v.owner = r.u16();
    v.listType = r.u8();
    v.pointCount = r.u8();
    r.bytes(v.features.data(), v.features.size());
    v.heading = r.u16();
    v.sine = r.f32();
    v.cosine = r.f32();
    v.firstPoint = r.u16();
    v.textureId = r.u16();
    v.runwayNumber = r.u8();
    v.lrBuilding = r.u8();
    v.next = r.u16();
    return v;
}

PdRecord readPd(ByteReader& r) {
    PdRecord v;
    v.x = r.f32();
    v.y = r.f32();
    v.type = r.u16();
    v.flag = r.u16();
    return v;
}

void writeOcd(ByteWriter& w, const OcdRecord& v) {
    w.u16(v.word0);
    w.bytes(v.name.data(), v.name.size());
    w.u16(v.word22);
    // The conversion is modulo 2^16, so −1 is written as 0xFFFF and reads back through i16 as −1.
    w.u16(static_cast<uint16_t>(v.deaggDistance));
    w.u16(v.firstHeader);
    w.bytes(v.bytes28.data(), v.bytes28.size());
    w.u16(v.word48);
    w.u8(v.featureCount);
    w.u8(v.runwayFeature);
    w.u16(v.firstFeature);
}

void writeFed(ByteWriter& w, const FedRecord& v) {
    w.u16(v.ctIndex);
    w.u16(v.unk1);
    w.bytes(v.codes.data(), v.codes.size());
    w.u16(v.value);
    w.u16(v.unk2);
    w.f32(v.x);
    w.f32(v.y);
    w.f32(v.z);
    w.u16(static_cast<uint16_t>(v.heading));
    w.u16(static_cast<uint16_t>(v.unk3));
}

void writePhd(ByteWriter& w, const PhdRecord& v) {
    w.u16(v.owner);
    w.u8(v.listType);
    w.u8(v.pointCount);
    w.bytes(v.features.data(), v.features.size());
    w.u16(v.heading);
    w.f32(v.sine);
    w.f32(v.cosine);
    w.u16(v.firstPoint);
    w.u16(v.textureId);
    w.u8(v.runwayNumber);
    w.u8(v.lrBuilding);
    w.u16(v.next);
}

void writePd(ByteWriter& w, const PdRecord& v) {
    w.f32(v.x);
    w.f32(v.y);
    w.u16(v.type);
    w.u16(v.flag);
}

// The count is little-endian: bytes 0x2C, 0x01 give 300. Fewer than two bytes count as 0.
int CountedFile::count() const {
    if (bytes.size() < 2) return 0;
    return bytes[0] | (bytes[1] << 8);
}

// With recordSize 10 and count 3, at least 32 bytes are needed; any bytes beyond that are allowed.
bool CountedFile::whole() const {
    return bytes.size() >= 2 && bytes.size() >= 2 + std::size_t(recordSize) * std::size_t(count());
}

// The reader covers exactly recordSize bytes starting at recordData(j); the index is not checked
// here, and holds() is the check.
ByteReader CountedFile::record(int j) const {
    return ByteReader(recordData(j), std::size_t(recordSize));
}

// Only the low 16 bits are stored: 300 becomes 0x2C, 0x01. A buffer shorter than the header is
// grown to two bytes, and the records are left untouched.
void CountedFile::setCount(int n) {
    if (bytes.size() < 2) bytes.resize(2);
    bytes[0] = static_cast<uint8_t>(n);
    bytes[1] = static_cast<uint8_t>(n >> 8);
}

// Bytes past the counted records are dropped; a buffer that is too short is padded with zero bytes
// up to the counted size.
std::vector<uint8_t> CountedFile::trimmed() const {
    std::vector<uint8_t> out = bytes;
    out.resize(2 + std::size_t(recordSize) * std::size_t(count()));
    return out;
}

namespace {
const char* const kListTypes[kListTypeCount] = {
    "0)NoList",        "1)Taxiway", "2)Not Used",     "3)Not Used",         "4)SAM",
    "5)Artillary",     "6)AAA",     "7)Not Used",     "8)Runway Dimension", "9)Not Used",
    "10)Static Radar", "11)Park",   "12)Left Runway", "13}Right Runway",    "14)Helipad",
    "15)FollowMe",     "16)Dock",   "17)Track"};
const char* const kPointTypes[kPointTypeCount] = {
    "0)No Pt",           "1)Runway Pt",        "2)TakeOff Pt",
    "3)Taxi Pt",         "4)SAM Pt",           "5)Artillary Pt",
    "6)AAA Pt",          "7)Radar Pt",         "8)Runway Dimension Pt",
    "9)Support Pt",      "10)Static Radar Pt", "11)Small Park Pt",
    "12)Larger Park Pt", "13)Small Dock Pt",   "14)Large Dock Pt",
    "15)Take Runway Pt", "16)HeliPad Pt",      "17)FollowMe Pt",
    "18)Track Pt",       "19)Critical Taxi Pt"};
} // namespace

// An index outside the table, such as 25, gives "25) ?".
std::string listTypeName(int listType) {
    if (listType >= 0 && listType < kListTypeCount) return kListTypes[listType];
    return formatText("%d) ?", listType);
}

std::string pointTypeName(int pointType) {
    if (pointType >= 0 && pointType < kPointTypeCount) return kPointTypes[pointType];
    return formatText("%d) ?", pointType);
}

} // namespace ns
