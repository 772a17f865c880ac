#pragma once
// Lays a LodModel out as an image and writes it: generatePointers() computes every length and offset,
// writeImage() then produces the bytes. Links stay node indices throughout; they become byte offsets
// only in the bytes written.
#include "lodmodel/LodModel.h"
#include "platform/BinaryIo.h"
#include "platform/Ui.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

namespace ns {

// Room the layout walk has for pending entries (its counter starts at 1).
constexpr int kLayoutStackLimit = 8000;

// Computes node and data lengths, lays the nodes out (siblings before the node that links to them,
// the Root's tables last) and fills every transient offset. Shows its messages and fails on an invalid
// kind or pType, a too deep walk, or a tree that does not lay out (a node reached twice or not at all,
// a Root with a sibling). The model is unchanged apart from the transient fields.
bool generatePointers(LodModel& model, Ui& ui);

// Writes the image laid out by generatePointers(). Fails, with a message, on a node of unknown kind.
bool writeImage(const LodModel& model, Ui& ui, std::vector<uint8_t>& out);
// Writes the image to a file, beside and then over the old one; nothing is changed on failure.
bool writeImageFile(const LodModel& model, Ui& ui, const std::filesystem::path& path);

// Both steps, as every save runs them.
bool saveImage(LodModel& model, Ui& ui, std::vector<uint8_t>& out);

// The node's record as the image lays it out (with its switch state table, string header and vertex
// table, or primitive records with their tables). Links are written as link(index) returns them, table
// offsets as the node holds them. Also the form of a block file entry.
using LinkValue = std::function<int32_t(int index)>;
void writeNodeRecord(ByteWriter& out, const NodeRecord& node, const LinkValue& link);
// The node's own tables: vectors, normals, then the Root's texture numbers.
void writeNodeTables(ByteWriter& out, const NodeRecord& node);

} // namespace ns
