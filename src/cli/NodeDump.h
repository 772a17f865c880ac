#pragma once
// The node listing of lod-dump and block-dump: one line of text, or one JSON object, per node.
#include "lodmodel/LodModel.h"

#include <string>

namespace ns::cli {

// The node's fields (and with tables its vector, normal, vertex, colour and normal numbers) as JSON.
std::string nodeJson(const NodeRecord& n, int index, bool tables);
// The node's label, offset, owners, links and counts as one line of text (with its newline).
std::string nodeLine(const NodeRecord& n);

} // namespace ns::cli
