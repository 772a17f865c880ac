#pragma once
// Helpers shared by the LOD store's source files.
#include "database/LodStore.h"
#include "lodmodel/LodModel.h"
#include "platform/BinaryIo.h"
#include "platform/Transaction.h"
#include "platform/Ui.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace ns {
struct Workspace;
}

namespace ns::lodstore {

inline uint64_t endOf(uint32_t offset, uint32_t size) {
    return uint64_t(offset) + uint64_t(size);
}

// Copies n bytes of an open file at `from` into a new file of a transaction, in large chunks.
enum class Copied { All, ReadShort, WriteFailed };
Copied copyBytes(BinaryFile& in, uint64_t from, uint64_t n, OutFile& out);

// Advances a progress bar of 0..100 by one each time more than step bytes were copied since the last
// advance, never beyond 100.
class CopyProgress {
  public:
    CopyProgress(Progress* bar, uint64_t span) : bar_(bar), step_(span / 100) {}
    void reset();
    void copied(uint64_t bytes);

  private:
    Progress* bar_;
    uint64_t step_;
    uint64_t since_ = 0;
    int position_ = 0;
};

// What a load replaces: the model with its source bookkeeping, the store's memory of it and the bytes of
// Temp.lod. Unless the load is kept, the destructor puts them back, so a LOD that fails to load leaves
// the editor as it was before the fetch (the failure has been reported by then).
class LoadRollback {
  public:
    explicit LoadRollback(Workspace& ws);
    ~LoadRollback();
    LoadRollback(const LoadRollback&) = delete;
    LoadRollback& operator=(const LoadRollback&) = delete;
    void keep() { kept_ = true; }

  private:
    Workspace& ws_;
    LodModel model_;
    LodStoreState store_;
    bool hadWorkingFile_ = false;
    std::vector<uint8_t> workingFile_;
    bool kept_ = false;
};

// Fetches the model's source into Temp.lod and parses it (the model is released first); a failed parse
// is reported as the load's failure.
bool fetchAndParse(Workspace& ws, Ui& ui);
// The open-file choice of "Open LOD File": false when cancelled, failed or the file is empty.
bool chooseLodFile(Workspace& ws, Ui& ui, std::string& path, int64_t& size);
// The size of a chosen LOD file; false, after saying so, when it is empty or missing.
bool lodFileSize(Ui& ui, const std::string& path, int64_t& size);
// Writes the image to Temp.lod; false, after saying so, when that failed.
bool writeWorkingFile(const Workspace& ws, Ui& ui, const std::vector<uint8_t>& image);
// Writes a LOD file of its own (beside, then renamed). The database files of the objects folder are
// refused: one image written over KoreaObj.lod would lose every other LOD.
bool writeExternalLod(const Workspace& ws, Ui& ui, const std::string& path,
                      const std::vector<uint8_t>& image);
// Reports KoreaObj.lod that could not be opened, and returns false.
bool lodOpenFailed(Ui& ui, const std::filesystem::path& path);
// True when the file name has a dot; a name without one gets ".lod".
bool hasExtension(const std::string& path);

} // namespace ns::lodstore
