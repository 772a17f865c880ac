#pragma once
// One parent record as text: the F4Patch parent file (.dat) and the installation parent file (.ihr).
// Readers take the whole text first and give what it holds, or a refusal; nothing is applied to a
// parent until the whole file has been read.
#include "database/HdrFile.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace ns {

constexpr int kLodFileNameMax = 127;
constexpr int kClassNameMax = 23;
using LodFileNames = std::array<std::string, kMaxLodRefs>;

// The .ihr line 3 and the LOD file names around a parent.
struct IhrHead {
    std::string className;
    int ct = 0;
    int slot = 0;
    int parent = 0;
};

// The text of a .dat file (lines end in CR LF).
std::string parentDatText(const ParentRecord& record, const ParentData& data);
// The text of an .ihr file. A textureSets of 0 is written as 1 (the caller sets it in memory too). A slot
// with a file name is written "-1 name"; a slot with the reference -1 and no name as "-2 lod", which
// imports as "nothing to install here" instead of a file called "lod".
std::string parentIhrText(const IhrHead& head, const ParentRecord& record, const ParentData& data,
                          const LodFileNames& names);

// What a parent file holds, read whole.
struct ParentFileContent {
    ParentRecord record; // floats, dwords and the six counts; iUnk1 and iUnk2 are not in the files
    std::array<Position, kMaxDynamics> dynamics{};
    std::array<Position, kMaxSlots> slots{};
    std::array<float, kMaxLodRefs> distances{};
    // The reference each LOD slot is given; nothing keeps the parent's own.
    std::array<std::optional<int32_t>, kMaxLodRefs> references{};
    LodFileNames names;      // .ihr: the files to install, by slot
    bool namesFollow = true; // .ihr: false for "999 #LAST 0"
    IhrHead head;            // .ihr only
};

// Why a file was refused.
struct ParentFileRefusal {
    std::string text;
    std::string title;
    bool wrongType = false; // the first number is not the file's version
};

struct ParentFileRead {
    std::optional<ParentFileContent> content;
    ParentFileRefusal refusal;
};

ParentFileRead readParentDat(std::string_view text);
// classCount: the number of classes line 3 may name.
ParentFileRead readParentIhr(std::string_view text, int classCount);

// Stores a file's content into a parent: the record's fields but iUnk1 and iUnk2, the positions and
// distances within the counts, and the references the file gives. With names, all ten are replaced.
void applyParentFile(const ParentFileContent& content, ParentRecord& record, ParentData& data,
                     LodFileNames* names = nullptr);

// Whether a LOD file name from an .ihr file or a view may be used: a plain name inside the F4P Files
// folder (no folder part, no "..", at most 127 characters). Empty when it may, else why not.
std::string lodFileNameProblem(const std::string& name);

} // namespace ns
