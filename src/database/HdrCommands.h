#pragma once
// The small header commands of the main menu.
#include "database/HdrFile.h"

#include <filesystem>

namespace ns {

// "Relaod KO.hdr": loads the header again from its path and reports an overrun.
void reloadHeader(HdrFile& hdr, Ui& ui);
// "Append Parent Record": false when the table is full or the header could not be saved.
bool appendParentRecord(HdrFile& hdr, Ui& ui);
// "Delete Appended Parent Record": false when refused, declined or not saved.
bool deleteAppendedParentRecord(HdrFile& hdr, Ui& ui);
// "Set HDR Max Nodes...": lodFile is the object folder's KoreaObj.lod.
bool setMaxNodes(HdrFile& hdr, const std::filesystem::path& lodFile, Ui& ui);
// Largest node count over the LOD directory (first word of each non-empty image); -1 when the
// file cannot be opened.
int64_t largestLodNodeCount(const HdrFile& hdr, const std::filesystem::path& lodFile);
// "Show Last Indices...".
void showLastIndices(const HdrFile& hdr, Ui& ui);

} // namespace ns
