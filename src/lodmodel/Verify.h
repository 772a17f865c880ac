#pragma once
// Model verification: references outside their tables, unused table entries, duplicate vectors, node
// numbers out of range and tag mismatches, as a report file and five lists; and the clean-ups that go
// with it (unused entries, duplicate references, vectors within a tolerance of each other).
#include "lodmodel/LodModel.h"
#include "platform/Ui.h"

#include <filesystem>
#include <string>
#include <vector>

namespace ns {

enum class VerifyList { Vectors, Normals, Textures, Colors, Nodes };
constexpr int kVerifyListCount = 5;
// "Vectors:", "Normals:", "Textures:", "Colors:", "Nodes:"
const char* verifyListCaption(VerifyList list);

struct VerifyResult {
    std::vector<std::string> lists[kVerifyListCount];
    bool unusedFound = false;     // unused vectors or normals
    bool duplicatesFound = false; // vectors with exactly the same coordinates
    std::string report;           // the text of VerifyLOD.txt, lines ending "\r\n"
    bool reportWritten = false;

    const std::vector<std::string>& list(VerifyList l) const { return lists[int(l)]; }
};

// Runs every scan over the model; colorCount is the header's colour count.
VerifyResult verifyModel(const LodModel& model, int colorCount);
// "Check Model": verifyModel, then the report written (whole, beside and renamed) to reportPath. A
// report that cannot be written is warned about; the lists are filled all the same.
VerifyResult checkModel(const LodModel& model, int colorCount, const std::filesystem::path& reportPath,
                        Ui& ui);
// VerifyLOD.txt in the start folder.
std::filesystem::path verifyReportPath(const std::string& startFolder);

// The node a list line names: the number after the first "#" (vectors, normals) or the first "["
// (the others); an unused texture names none. -1 when there is no such number or it is no node of
// the model (any longer).
int verifyLineNode(const LodModel& model, VerifyList list, const std::string& line);

// ---- Clean-ups ----

enum class UnusedMode { Both, Vectors, Normals };
struct RemovedCounts {
    int vectors = 0;
    int normals = 0;
};
// Removes the vectors (of every Root, SubTree, DOF, Special) and normals (of every Root, SubTree, DOF)
// that no node uses and renumbers the references above them. Numbers outside the table are not marks;
// they stay outside it.
RemovedCounts deleteUnusedEntries(LodModel& model, UnusedMode mode);
// "Delete Unused Vectors and Normals" with its result box; sets changed.
RemovedCounts deleteUnusedCommand(LodModel& model, Ui& ui);

// Points every vertex number of the PT, LP and CP nodes at the first vector with exactly the same
// coordinates, in the tables of owners (all tables when owners is null). Returns the number of vectors
// that were mapped onto an earlier one. Numbers outside the table stay as they are.
int reassignDuplicateVectors(LodModel& model, const std::vector<int>* owners = nullptr);
// "Reassign Duplicate Vector References" with its result box; sets changed.
int reassignDuplicatesCommand(LodModel& model, Ui& ui);

// Within each table of owners (all when null), in order: a vector not yet handled leads, and every
// later one not yet handled whose |dx|, |dy| and |dz| (in double) are all within tolerance takes its
// coordinates. Returns the number of vectors moved.
int moveCoPositionedVectors(LodModel& model, double tolerance, const std::vector<int>* owners = nullptr);
// "Combine Co-Position Verts" with its result box; sets changed.
int combineCoPositionCommand(LodModel& model, double tolerance, Ui& ui);

// Joining the vectors of the selected table owners (the selection in its order; other nodes are
// passed over): moves the close ones together and, when any moved, points the polygons of those
// tables at the first of equal vectors. Returns the number moved.
int joinSelectedVectors(LodModel& model, const std::vector<int>& selection, double tolerance);
// The same with its result box; sets changed.
int joinVectorsCommand(LodModel& model, const std::vector<int>& selection, double tolerance, Ui& ui);
// Asks the distance ("Distance (ft)") and joins; false when cancelled.
bool joinVectorsAsked(LodModel& model, const std::vector<int>& selection, Ui& ui);

} // namespace ns
