#pragma once
// Checks that stop a command before it touches a game file. Each returns the message to show, or an
// empty text when the command may go on, so that the editor and the command line refuse alike.
#include "database/AppSettings.h"
#include "database/ClassTable.h"
#include "database/HdrFile.h"
#include "platform/Ui.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ns {

struct LodCheckReport;

// A command that writes KoreaObj.lod, KoreaObj.tex or KoreaObj.hdr from the header's tables, after a
// header load that did not complete: the missing tables would be written as zeros.
std::string writeRefusal(const HdrFile& hdr);
// A command that only reads the header's tables, after a header load that did not complete.
std::string readRefusal(const HdrFile& hdr);
// Shows the write refusal, if any, in an error box with the command's title; true when refused.
bool refuseWrite(const HdrFile& hdr, Ui& ui, const std::string& title);

// The LOD check and compaction decide which LODs are ghosts from the class table, so it must load
// completely (its size agreeing with its count, every record's class data present). Fills table when
// it does.
std::string classTableRefusal(const AppSettings& settings, ClassTable& table, bool compacting);

// A LOD compaction that would keep no byte of a file that has some.
std::string lodCompactionRefusal(const LodCheckReport& report);
// A texture compaction that would keep no byte of a file that has some.
std::string texCompactionRefusal(uint64_t keptBytes, uint64_t fileSize);

// The questions compactions ask before they start. ghostLods are the LOD numbers dropped.
std::string lodCompactionQuestion(const std::vector<int>& ghostLods, int64_t droppedBytes);
std::string texCompactionQuestion(int64_t droppedBytes);

} // namespace ns
