#pragma once
// The game's class table Falcon4.ct in memory, joined with the names from the class data files.
#include "database/AppSettings.h"
#include "platform/Ui.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace ns {

constexpr int kClassRecordSize = 81;
constexpr int kClassParentSlots = 7;
constexpr int kClassNameSize = 24;

// Record offsets inside Falcon4.ct.
constexpr int kClassCodesOffset = 8;
constexpr int kClassBubbleOffset = 24;
constexpr int kClassParentsOffset = 60;
constexpr int kClassFileTypeOffset = 76;
constexpr int kClassRecordIndexOffset = 77;

// The File Type byte of a class record.
enum ClassFileType : uint8_t {
    FileTypeUnknown = 0,
    FileTypeFeature = 1,
    FileTypeNone = 2,
    FileTypeObjective = 3,
    FileTypeUnit = 4,
    FileTypeVehicle = 5,
    FileTypeWeapon = 6,
};

struct ClassTableEntry {
    uint8_t domain = 0, classCode = 0, type = 0, subtype = 0, specific = 0, mode = 0;
    // Normal, Repaired, Damaged, Destroyed, Left Destroyed, Right Destroyed, Both Destroyed.
    std::array<uint16_t, kClassParentSlots> parents{};
    uint16_t altIndex = 0;
    uint8_t fileType = 0;
    uint32_t recordIndex = 0;
    std::string name; // at most 23 characters

    bool usesParent(int parent) const;
};

// Why a load failed; the table in memory is then left as it was.
enum ClassLoadStatus : int {
    ClassLoaded = 0,
    ClassTableMissing = 1,  // Falcon4.ct cannot be opened
    ClassTableShort = 2,    // Falcon4.ct holds fewer records than its count
    ClassDataMissing = 3,   // a class data file that some class needs cannot be opened
    ClassDataShort = 4,     // a class's record number lies beyond its class data file
    ClassCountNegative = 5, // Falcon4.ct's record count is below 0
    ClassTableLong = 6,     // Falcon4.ct holds more bytes than its count's records
};

struct ClassLoadResult {
    int status = ClassLoaded;
    std::string file;  // the file at fault
    int ctNumber = -1; // the class whose record was missing, for ClassDataShort
    int count = 0;     // Falcon4.ct's record count, for the size faults
    int64_t fileSize = 0;
    explicit operator bool() const { return status == ClassLoaded; }
};

// Whether a class table file of `size` bytes agrees with its record count: a count below 0, or a size
// other than 2 + 81 x count, is a damaged table (shifted records or a changed count), never read as
// records. Sets the count read; ClassLoaded when they agree.
int classTableShape(const std::vector<uint8_t>& bytes, int& count);

// The loaded table; an entry's position is its CT number.
struct ClassTable {
    std::vector<ClassTableEntry> entries;
    int count() const { return static_cast<int>(entries.size()); }
    // First class that lists the parent among its seven parent numbers, or -1.
    int firstUserOf(int parent) const;
};

// Where a class data file keeps the name of a record, by File Type.
struct ClassDataLayout {
    const char* fileName = nullptr; // nullptr: the type has no class data file
    int recordSize = 0;
    int nameOffset = 0;
    int nameLength = 0;
};
ClassDataLayout classDataLayout(int fileType);

// Reads Falcon4.ct and the names from the class data files. On failure the table is untouched.
ClassLoadResult loadClassTable(ClassTable& table, const AppSettings& settings);
// The text a caller shows for a failed load.
std::string classLoadErrorText(const ClassLoadResult& result);
// Loads and, on failure, shows the reason in an error box. True when loaded.
bool loadClassTableReporting(ClassTable& table, const AppSettings& settings, Ui& ui);

// Result of saveClassTable besides 0 (saved) and 1 (empty table, nothing written).
constexpr int kClassSaveFailed = 2;
// Writes the codes, parents, alternate index, File Type and Record of every entry into Falcon4.ct in
// place. 1 when the table is empty, kClassSaveFailed when the file is missing or shorter than the table.
int saveClassTable(const ClassTable& table, const AppSettings& settings);
// Writes the seven parent numbers of one entry into its record; false when it could not.
bool writeClassParents(const ClassTable& table, const AppSettings& settings, int ctNumber);

} // namespace ns
