#pragma once
// Whole-database maintenance over the class table, the class data files and the parent records: the
// clamps of the database utility window, the missing parent check, the NCTR clean-up and the used-by
// reports.
#include "database/AppSettings.h"
#include "database/ClassTable.h"
#include "database/HdrFile.h"
#include "platform/Ui.h"

#include <array>
#include <filesystem>
#include <optional>
#include <string>

namespace ns {

struct DistanceRange {
    float min = 0, max = 0;
};
struct DeaggRange {
    int min = 0, max = 0;
};

// The database utility's ranges, kept for the whole run.
struct DbuRanges {
    DistanceRange classBubble{50000, 150000};
    DeaggRange classDeagg{10, 30};
    DistanceRange typeBubble{50000, 150000};
    DeaggRange typeDeagg{10, 30};
    // Normal, Repaired, Damaged, Destroyed, Left, Right, Both Destroyed.
    std::array<float, kClassParentSlots> slotMax{150000, 15000, 15000, 15000, 15000, 15000, 15000};
    DistanceRange lod1{150, 150000};
};

// The two counters of one "Check"; they add up over its runs.
struct DbuCounters {
    int deagg = 0;
    int distance = 0;         // Bubble or LOD distance changes
    bool lodChanged = false;  // any LOD distance changed, counted or not
    bool treeMissing = false; // Falcon4tree.ocd was missing in a run (said once)
};

// Why a Bubble/Deagg range is refused (a maximum of 0, a minimum above its maximum, a Deagg beyond 16
// bits): the error box's text and title, or nothing when the range is sound.
struct RangeRefusal {
    std::string text, title;
};
std::optional<RangeRefusal> bubbleDeaggRangeProblem(const DistanceRange& bubble, const DeaggRange& deagg);
std::optional<RangeRefusal> lodRangeProblem(const std::array<float, kClassParentSlots>& slotMax,
                                            const DistanceRange& lod1);

// Clamps the Bubble distances in Falcon4.ct, and for objectives the Deagg distances in Falcon4.ocd and
// Falcon4tree.ocd, of the loaded classes of class code c (all when -1) and File Type t (all when -1).
// The "By Class" ranges when c >= 0, else "By File Type". All changes of one run are made together or
// not at all. A missing Falcon4tree.ocd is never created: Falcon4.ocd is clamped alone and that is said.
// False when a class file is missing or short or the change failed (said so; nothing written).
bool clampBubbleDeagg(const ClassTable& classes, const AppSettings& settings, const DbuRanges& ranges,
                      int classCode, int fileType, bool silent, DbuCounters& counters, Ui& ui);

// Clamps the LOD switch distances of the parents of the matching classes in memory. Unless silent, the
// header is saved when any distance changed, and the count is shown. False when the save failed.
bool clampLodDistances(const ClassTable& classes, HdrFile& hdr, const DbuRanges& ranges, int classCode,
                       int fileType, bool silent, DbuCounters& counters, Ui& ui);

// The report of checkMissingParents: "MissingParent-LOD-<type>.txt" in the objects folder.
std::filesystem::path missingParentReportPath(const AppSettings& settings, int lastFileType);
// Reloads the class table, then marks the classes of the browser's filter that have no parent, no LODs
// or no LOD1 with "!P-", "!L-" or "!L1-" in memory; a Normal parent outside the header counts as "No
// Parent#". With report, writes the report. False when the class table or the report failed (said so).
bool checkMissingParents(ClassTable& classes, const HdrFile& hdr, const AppSettings& settings, bool viewAll,
                         int lastFileType, bool report, Ui& ui);

// Removes the blanks of the NCTR texts of the vehicle classes in Falcon4.vcd: leading ones go, the others
// become zero bytes. Returns the number of texts changed, or -1 when Falcon4.vcd is missing, shorter than
// a vehicle's record or could not be written (said so; nothing written).
int trimNctr(const ClassTable& classes, const AppSettings& settings, Ui& ui);

// How many class records of Falcon4.ct on disk use LOD L through their parents (report: classes,
// silent: slots), with "LODUsedBy.txt" in workFolder in report mode. -1 when Falcon4.ct or a class data
// file could not be read or the report not written (said so).
int findLodUsers(const HdrFile& hdr, const AppSettings& settings, const std::filesystem::path& workFolder,
                 int lod, bool report, Ui& ui);
// The parent used-by search in report mode ("ParentUsedBy.txt" in workFolder, and its message); the
// count of slots that name the parent, or -1 as above.
int findParentUsersReport(const AppSettings& settings, const std::filesystem::path& workFolder, int parent,
                          Ui& ui);

// The names of class data records as the reports take them: the name field of the File Type's class data
// file (never the names in memory, which may carry the missing-parent prefixes).
class ClassNames {
  public:
    explicit ClassNames(const AppSettings& settings) : settings_(settings) {}
    // "" for a type without a class data file; nothing when its file is missing or too short for the
    // record (problem() then says which).
    std::optional<std::string> nameOf(int fileType, uint32_t record);
    const std::string& problem() const { return problem_; }

  private:
    const AppSettings& settings_;
    std::array<std::optional<std::vector<uint8_t>>, 7> files_;
    std::array<bool, 7> tried_{};
    std::string problem_;
};

} // namespace ns
