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

// Reports KoreaObj.lod that could not be opened, and returns false.
bool lodOpenFailed(Ui& ui, const std::filesystem::path& path);

} // namespace ns::lodstore
