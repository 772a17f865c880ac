#pragma once
// The small, complete object database that `make-sample` writes and the tests build on.
#include "platform/Ui.h"

#include <filesystem>

namespace ns {

// Writes the whole sample database into dir (created when missing). False, with a message, on failure.
bool makeSampleDatabase(const std::filesystem::path& dir, Ui& ui);

} // namespace ns
