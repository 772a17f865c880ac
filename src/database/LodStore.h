#pragma once
// Moving LOD images between KoreaObj.lod, the working file Temp.lod and external LOD files. A LOD is
// never edited inside KoreaObj.lod: it is copied to Temp.lod, parsed, and written back through it.
#include "database/ObjectDatabase.h"
#include "platform/Ui.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace ns {

// Where a LOD image comes from and goes back to: a LOD of KoreaObj.lod, or an external file of its own.
struct LodSource {
    int currentLod = -1;      // LOD number in KoreaObj.lod, -1 for an external file
    std::string externalPath; // the external file (when currentLod is -1)
    uint32_t lodSize = 0;     // bytes of the image last fetched or written

    static LodSource lod(int n) { return {n, {}, 0}; }
    static LodSource file(const std::string& path, uint32_t size = 0) { return {-1, path, size}; }
    bool inKoreaObj() const { return currentLod >= 0; }
    // A model built in memory that has no file yet.
    bool none() const { return currentLod < 0 && externalPath.empty(); }
};

// ---- Raw images (no parsing) ----

// KoreaObj.lod of the objects folder.
std::filesystem::path koreaObjLodPath(const AppSettings& settings);
// The bytes of LOD n from KoreaObj.lod. Shows a message and returns false when the number is outside the
// directory, the file cannot be read, or the entry points beyond the end of the file.
bool readLodImage(const ObjectDatabase& db, int n, Ui& ui, std::vector<uint8_t>& image);
// Copies the source image (LOD currentLod, or externalPath) into Temp.lod and sets its lodSize.
bool fetchToWorkingFile(const ObjectDatabase& db, LodSource& source, Ui& ui);
// Writes LOD n into a file of its own.
bool extractLod(const ObjectDatabase& db, int n, const std::filesystem::path& out, Ui& ui);

// The node count of an image when its first node after the tag table is a Root, else -1.
int64_t rootCheck(const std::vector<uint8_t>& image);

enum class AppendMode { Interactive, Wizard, Install, CheckOnly };
struct AppendResult {
    bool ok = false;
    int lodNumber = -1; // the new LOD's number
    int64_t nodeCount = 0;
    std::string path; // the file appended
};
// Adds the raw LOD image of a file at the end of KoreaObj.lod with a new directory entry; interactive
// mode asks first. Only interactive mode saves the header itself.
AppendResult appendLodFile(ObjectDatabase& db, const std::filesystem::path& file, AppendMode mode, Ui& ui);
// "&Append Model..." and the wizard's and install dialog's forms: asks for the file (install mode takes
// installName inside Paths\F4P Files), then appendLodFile().
AppendResult appendLod(ObjectDatabase& db, Ui& ui, AppendMode mode, const std::string& installName = {});
// Drops the last directory entry after asking; its bytes stay in KoreaObj.lod.
bool deleteAppendedLod(HdrFile& hdr, Ui& ui);

enum class LodCheckMode { Check, Compact };
struct LodCheckReport {
    int ghostParents = 0;
    int ghostLods = 0;
    int64_t ghostBytes = 0;
    int64_t usedBytes = 0;
    int64_t fileSize = 0;
    int orderChanges = 0;
    int firstBeyondEnd = -1;       // a used entry pointing past the end of the file, -1 when none
    int64_t directoryEnd = 0;      // where the furthest image of the directory ends
    std::vector<int> ghostNumbers; // the ghost LODs, in directory order
    int64_t unaccounted() const { return fileSize - usedBytes - ghostBytes; }
    bool needsCompacting() const { return ghostLods != 0 || usedBytes != fileSize; }
    // The file ends before an image of its directory does: damage, not just bytes to reclaim.
    bool fileShort() const { return directoryEnd > fileSize; }
};
// Reports ghost LODs and unused bytes; Compact then asks and packs the used LODs. False when the check
// could not run, or the compaction was refused, declined or failed (no file is then changed). A
// report that finds the file shorter than its directory is filled in and the check returns true.
bool checkKoreaObjLod(ObjectDatabase& db, Ui& ui, LodCheckMode mode, LodCheckReport* report = nullptr);

// ---- Writing images back ----

// What a save does when the image grew beyond its place in KoreaObj.lod: ask first, or go on (Replace
// Model has asked already).
enum class LongerImage { Ask, Accept };
// Writes an image where the source names: over LOD currentLod of KoreaObj.lod (saving the header with
// its new directory entry) or into its external file. False, reported, when nothing was written.
bool writeLodImage(ObjectDatabase& db, const LodSource& target, const std::vector<uint8_t>& image,
                   LongerImage longer, Ui& ui);

// The open-file choice of a LOD file ("Open LOD File" unless titled otherwise), in the folder remembered
// as Paths\Objects; nothing when cancelled or failed (which is reported).
std::optional<std::string> chooseLodFile(ObjectDatabase& db, Ui& ui,
                                         const std::string& title = "Open LOD File");
// The size of a chosen LOD file; false, after saying so, when it is empty or missing.
bool lodFileSize(Ui& ui, const std::string& path, int64_t& size);
// Writes the image to Temp.lod; false, after saying so, when that failed.
bool writeWorkingFile(const AppSettings& settings, Ui& ui, const std::vector<uint8_t>& image);
// Writes a LOD file of its own (beside, then renamed). The database files of the objects folder are
// refused: one image written over KoreaObj.lod would lose every other LOD.
bool writeExternalLod(const AppSettings& settings, Ui& ui, const std::string& path,
                      const std::vector<uint8_t>& image);
// True when the file name has a dot; a name without one gets ".lod".
bool hasExtension(const std::string& path);

} // namespace ns
