#pragma once
// The object database of a folder opened for one LOD or class command.
#include "cli/Command.h"
#include "platform/SettingsStore.h"
#include "platform/console/ConsoleUi.h"
#include "session/Workspace.h"

#include <filesystem>
#include <memory>
#include <string>

namespace ns::cli {

class LodWorkspace {
  public:
    LodWorkspace();
    ~LodWorkspace();
    LodWorkspace(const LodWorkspace&) = delete;
    LodWorkspace& operator=(const LodWorkspace&) = delete;

    // Loads the header of the folder. A header that did not load completely is refused, since saving it
    // would lose what was not read. Temp.lod goes to a private folder removed afterwards.
    bool open(const std::string& folder, ConsoleUi& ui);

    MemorySettingsStore store;
    std::unique_ptr<Workspace> ws;

  private:
    std::filesystem::path scratch_;
};

// Checks the "<dir> <lod-number> <file>" arguments and opens the folder. kExitOk with n set, else the
// exit code to return.
int openWithLodNumber(const Args& args, const Command& self, ConsoleUi& ui, LodWorkspace& db, int& n);

// The exit code after an operation: failed when it said so or a question went unanswered.
int exitCode(bool ok, const ConsoleUi& ui);

} // namespace ns::cli
