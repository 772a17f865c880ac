#pragma once
// The small, complete object database that `make-sample` writes and the tests build on.
#include "platform/Ui.h"

#include <filesystem>

namespace ns {

struct Workspace;

// Fills the header of a fresh workspace: colour table, fourteen stock-like palettes, and placeholder
// texture, LOD and parent tables that the later steps of the sample fill with real content.
void fillSampleHeader(Workspace& ws);

// Writes the whole sample database into dir (created when missing). False, with a message, on failure.
bool makeSampleDatabase(const std::filesystem::path& dir, Ui& ui);

} // namespace ns
