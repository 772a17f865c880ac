#pragma once
// The object browser's rules without its window: which classes the list shows, how it sorts, what the
// fields read and how typed fields become class codes and parent numbers.
#include "database/AppSettings.h"
#include "database/ClassTable.h"
#include "database/HdrFile.h"
#include "platform/Ui.h"

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace ns {

struct BrowserRow {
    int ct = 0;
    std::string name;
    bool operator==(const BrowserRow&) const = default;
};

// "View All" on, or the File Type of one filter button.
struct BrowserFilter {
    bool viewAll = true;
    int fileType = 0;
};

std::vector<BrowserRow> listedClasses(const ClassTable& table, const BrowserFilter& filter);

enum BrowserColumn { ColumnCt = 0, ColumnName = 1 };

// One direction for both columns: ascending at first, flipped by every header click.
struct BrowserSort {
    bool ascending = true;
    // Sorts by the column in the current direction, then flips the direction for the next click.
    void click(std::vector<BrowserRow>& rows, int column);
};

struct ClassFieldTexts {
    std::string name, domain, classCode, type, subtype, specific, mode, fileType, altIndex, record;
    std::array<std::string, kClassParentSlots> parents;
};
ClassFieldTexts classFieldTexts(const ClassTableEntry& entry);

// The nine editable data fields as typed.
struct DataFieldInput {
    std::string domain, classCode, type, subtype, specific, mode, fileType, altIndex, record;
};
DataFieldInput dataFieldInput(const ClassFieldTexts& texts);

// The number a field starts with ("3) Land" reads 3); nothing when it starts with no number.
std::optional<long long> leadingNumber(const std::string& text);

// The parent number a slot edit holds, as the slot buttons and the parent "Update" take it: 0 to 65535.
std::optional<int> slotParentNumber(const std::string& text);

// Stores the data fields into the entry. On a field that is not a number or does not fit its width the
// entry is left as it was and the refusal text is returned.
std::optional<std::string> applyDataFields(ClassTableEntry& entry, const DataFieldInput& input);
std::optional<std::string> applyParentFields(ClassTableEntry& entry,
                                             const std::array<std::string, kClassParentSlots>& input);

// The class the two "Update" buttons write to: the current class while the list shows it selected.
// Nothing when its row is not listed (another filter hides it), so fields that belong to no visible class
// are never written into it.
std::optional<int> updateTarget(const std::vector<BrowserRow>& listed, int currentCt, int classCount);

// What an "Update" did. Refused: a field was not a number that fits (said so; nothing changed, and the
// typed text may be corrected). NotWritten: Falcon4.ct could not be written (said so; the class in memory
// is as it was, so the fields should show it again).
enum class ClassUpdate { Stored, Refused, NotWritten };

// The data "Update": stores the fields of class ct and writes the class table.
ClassUpdate updateClassData(ClassTable& table, const AppSettings& settings, int ct,
                            const DataFieldInput& input, Ui& ui);
// The parent "Update": stores the seven parent numbers of class ct and writes them to its record.
ClassUpdate updateClassParents(ClassTable& table, const AppSettings& settings, int ct,
                               const std::array<std::string, kClassParentSlots>& input, Ui& ui);

// The LOD number of the first LOD reference of a parent, for the "3-D Viewer" and "View LOD Tex"
// buttons; -1 when the parent is 0, not in the header, or its LOD1 is not a LOD of the directory.
int firstLodOfParent(const HdrFile& hdr, long long parent);

// The folder where `vistra --thumbnails` is expected to have put its pictures: "thumbnails" in the
// objects folder.
std::filesystem::path thumbnailFolder(const std::string& objectsFolder);
// The picture of the first LOD of the parent a slot field names, when the thumbnail folder has one.
std::optional<std::filesystem::path> parentThumbnail(const HdrFile& hdr, const std::string& objectsFolder,
                                                     const std::string& parentText);

// The filter buttons' File Types.
constexpr int kFilterVehicles = 5, kFilterWeapons = 6, kFilterFeatures = 1, kFilterObjectives = 3,
              kFilterUnits = 4;

} // namespace ns
