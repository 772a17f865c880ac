/*
 * Loads the class table file into a ClassTable, joins each class's name from the class data file
 * of its File Type, and writes codes and parent numbers back into that file in place.
 * classTableShape first checks that the file is exactly 2 + 81 × count bytes long, so readEntry
 * can seek to any record without bounds checks. readNames then fills the names of a local vector.
 * loadClassTable moves that vector into the table only when every type succeeds. Saving patches
 * fixed offsets inside existing records and never grows the file.
 */
#include "database/ClassTable.h"

#include "platform/BinaryIo.h"
#include "platform/FileSystem.h"
#include "platform/TextFormat.h"

#include <algorithm>
#include <cstdio>

namespace ns {

namespace {

// Order in which names are joined; when several types fail, the first failing one in this list is
// reported. Unknown and None classes have no class data file and keep empty names.
constexpr int kFileTypeOrder[] = {FileTypeFeature, FileTypeObjective, FileTypeUnit, FileTypeVehicle,
                                  FileTypeWeapon};

// Byte offset of record k after the two-byte record count. For example, record 3 of 81-byte
// records starts at 2 + 243 = 245. With k equal to the count it gives the exact file size that
// count needs.
uint64_t recordStart(int k, int size) {
    return 2 + static_cast<uint64_t>(size) * static_cast<uint64_t>(k);
}

// Reads the six class codes from offset 8, then the seven 16-bit parents at bytes 60–73, altIndex
// at 74, the File Type byte at 76 and the 32-bit record index at 77–80, which ends the 81-byte
// record. Bytes between the codes and the parents are not read.
ClassTableEntry readEntry(ByteReader& r, int k) {
    ClassTableEntry e;
    r.seek(recordStart(k, kClassRecordSize) + kClassCodesOffset);
    e.domain = r.u8();
    e.classCode = r.u8();
    e.type = r.u8();
    e.subtype = r.u8();
    e.specific = r.u8();
    e.mode = r.u8();
    r.seek(recordStart(k, kClassRecordSize) + kClassParentsOffset);
    for (auto& p : e.parents)
        p = r.u16();
    e.altIndex = r.u16();
    e.fileType = r.u8();
    e.recordIndex = r.u32();
    return e;
}

// Joins the names of one File Type; false (with the fault in result) when its file is missing or short.
bool readNames(std::vector<ClassTableEntry>& entries, int fileType, const AppSettings& settings,
               ClassLoadResult& result) {
    ClassDataLayout layout = classDataLayout(fileType);
    bool needed = std::any_of(entries.begin(), entries.end(),
                              [&](const ClassTableEntry& e) { return e.fileType == fileType; });
    if (!needed) return true; // a database without classes of this kind needs no such file
    auto path = settings.gameFile(layout.fileName);
    std::vector<uint8_t> bytes;
    if (!readWholeFile(path, bytes)) {
        result = {ClassDataMissing, path.string(), -1};
        return false;
    }
    // Names are written into the caller's local entries, so a failure part way leaves only that
    // vector partly named.
    for (std::size_t k = 0; k < entries.size(); ++k) {
        ClassTableEntry& e = entries[k];
        if (e.fileType != fileType) continue;
        // Record r of a data file lies at 2 + recordSize × r, with the name at nameOffset inside
        // it. For example, a unit (336-byte records, name at 230) with record 2 has its name at 2
        // + 672 + 230 = 904.
        uint64_t at = recordStart(0, layout.recordSize) + uint64_t(layout.recordSize) * e.recordIndex +
                      uint64_t(layout.nameOffset);
        if (at + uint64_t(layout.nameLength) > bytes.size()) {
            result = {ClassDataShort, path.string(), static_cast<int>(k)};
            return false;
        }
        const char* text = reinterpret_cast<const char*>(bytes.data() + at);
        // The name stops at the first zero byte or after nameLength bytes, whichever comes first,
        // so a field filled to its end without a zero still gives a bounded name.
        e.name.assign(text, strnlen(text, static_cast<std::size_t>(layout.nameLength)));
    }
    return true;
}

} // namespace

bool ClassTableEntry::usesParent(int parent) const {
    return std::find(parents.begin(), parents.end(), parent) != parents.end();
}

// Linear scan in CT order, so the lowest CT number that lists the parent wins.
int ClassTable::firstUserOf(int parent) const {
    for (std::size_t k = 0; k < entries.size(); ++k)
        if (entries[k].usesParent(parent)) return static_cast<int>(k);
    return -1;
}

// Each layout gives file name, record size, name offset and name length. Any other type, including
// Unknown and None, gets a layout whose fileName is null.
ClassDataLayout classDataLayout(int fileType) {
    switch (fileType) {
    case FileTypeFeature:
        return {"Falcon4.fcd", 60, 8, 20};
    case FileTypeObjective:
        return {"Falcon4.ocd", 54, 2, 20};
    case FileTypeUnit:
        return {"Falcon4.ucd", 336, 230, 22};
    case FileTypeVehicle:
        return {"Falcon4.vcd", 160, 8, 15};
    case FileTypeWeapon:
        return {"Falcon4.wcd", 60, 12, 16};
    default:
        return {};
    }
}

// count is set from the stored value before the size checks, so callers can report it even for a
// damaged file; a file under two bytes leaves it 0. For example, count 2 needs 164 bytes: a
// 165-byte file is ClassTableLong and a 163-byte one is ClassTableShort.
int classTableShape(const std::vector<uint8_t>& bytes, int& count) {
    count = 0;
    if (bytes.size() < 2) return ClassTableShort;
    count = ByteReader(bytes).i16();
    if (count < 0) return ClassCountNegative;
    uint64_t needed = recordStart(count, kClassRecordSize);
    if (needed > bytes.size()) return ClassTableShort;
    if (needed < bytes.size()) return ClassTableLong;
    return ClassLoaded;
}

ClassLoadResult loadClassTable(ClassTable& table, const AppSettings& settings) {
    auto path = settings.gameFile("Falcon4.ct");
    std::vector<uint8_t> bytes;
    if (!readWholeFile(path, bytes)) return {ClassTableMissing, path.string(), -1};
    int count = 0;
    if (int shape = classTableShape(bytes, count); shape != ClassLoaded)
        return {shape, path.string(), -1, count, static_cast<int64_t>(bytes.size())};
    ByteReader r(bytes);

    std::vector<ClassTableEntry> entries;
    entries.reserve(static_cast<std::size_t>(count));
    for (int k = 0; k < count; ++k)
        entries.push_back(readEntry(r, k));

    // result stays ClassLoaded unless a readNames call fills in a fault. table.entries is replaced
    // only after every File Type has been named, so a failed load keeps the previous table.
    ClassLoadResult result;
    for (int type : kFileTypeOrder)
        if (!readNames(entries, type, settings, result)) return result;
    table.entries = std::move(entries);
    return result;
}

// Any status not listed, ClassDataShort among them, falls to the default text naming the CT
// number. The ClassTableLong text recomputes the needed size from the stored count.
std::string classLoadErrorText(const ClassLoadResult& result) {
    switch (result.status) {
    case ClassLoaded:
        return {};
    case ClassTableMissing:
        return "The class table " + result.file + " could not be opened.";
    case ClassTableShort:
        return "The class table " + result.file +
               " is shorter than its record count says.\nIt was not loaded.";
    case ClassCountNegative:
        return "The class table " + result.file +
               formatText(" has a negative record count (%d).\nIt was not loaded.", result.count);
    case ClassTableLong:
        return "The class table " + result.file +
               formatText(" holds %lld bytes, but its record count %d needs %lld (2 + 81 per record).\n"
                          "Its records do not match its count, so it was not loaded.",
                          static_cast<long long>(result.fileSize), result.count,
                          static_cast<long long>(recordStart(result.count, kClassRecordSize)));
    case ClassDataMissing:
        return "The class data file " + result.file +
               " could not be opened.\nThe class table was not loaded.";
    default:
        return "The class data file " + result.file + " has no record for " +
               formatText("CT #%d", result.ctNumber) + ".\nThe class table was not loaded.";
    }
}

bool loadClassTableReporting(ClassTable& table, const AppSettings& settings, Ui& ui) {
    ClassLoadResult result = loadClassTable(table, settings);
    if (result) return true;
    ui.message(classLoadErrorText(result), "Class Table Error", Icon::Error);
    return false;
}

// Returns 0 when written. The count word is rewritten first. Then, for each record, only the codes
// (8–13) and the block from the parents to the record index (60–80) are rewritten. The bubble
// distance at 24 and all other bytes stay as on disk, and a longer file keeps its extra bytes.
int saveClassTable(const ClassTable& table, const AppSettings& settings) {
    if (table.entries.empty()) return 1;
    auto path = settings.gameFile("Falcon4.ct");
    BinaryFile f(path, BinaryFile::Mode::Update);
    // Patching a file that lacks the records would append half records at its end.
    if (!f.isOpen() || f.size() < recordStart(table.count(), kClassRecordSize)) return kClassSaveFailed;
    f.seek(0);
    f.putU16(static_cast<uint32_t>(table.count()));
    for (int k = 0; k < table.count(); ++k) {
        const ClassTableEntry& e = table.entries[static_cast<std::size_t>(k)];
        f.seek(recordStart(k, kClassRecordSize) + kClassCodesOffset);
        for (uint8_t code : {e.domain, e.classCode, e.type, e.subtype, e.specific, e.mode})
            f.putU8(code);
        f.seek(recordStart(k, kClassRecordSize) + kClassParentsOffset);
        for (uint16_t p : e.parents)
            f.putU16(p);
        f.putU16(e.altIndex);
        f.putU8(e.fileType);
        f.putU32(e.recordIndex);
    }
    return f.close() ? 0 : kClassSaveFailed;
}

// Rejects CT numbers outside the table and files that do not hold that whole record, then rewrites
// only bytes 60–73 of it.
bool writeClassParents(const ClassTable& table, const AppSettings& settings, int ctNumber) {
    if (ctNumber < 0 || ctNumber >= table.count()) return false;
    BinaryFile f(settings.gameFile("Falcon4.ct"), BinaryFile::Mode::Update);
    if (!f.isOpen() || f.size() < recordStart(ctNumber + 1, kClassRecordSize)) return false;
    f.seek(recordStart(ctNumber, kClassRecordSize) + kClassParentsOffset);
    for (uint16_t p : table.entries[static_cast<std::size_t>(ctNumber)].parents)
        f.putU16(p);
    return f.close();
}

} // namespace ns
