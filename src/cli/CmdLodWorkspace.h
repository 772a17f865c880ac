#pragma once
// The object database of a folder opened for one LOD or class command.
#include "cli/Command.h"
#include "cli/HeaderOpen.h"
#include "platform/ScratchFolder.h"
#include "platform/SettingsStore.h"
#include "platform/console/ConsoleUi.h"
#include "shell/Workspace.h"

#include <filesystem>
#include <memory>
#include <string>

namespace ns::cli {

// The start of the names of the private working folders in the temporary folder.
constexpr const char* kScratchPrefix = "nodesmith-cli-";

class LodWorkspace {
  public:
    LodWorkspace();
    ~LodWorkspace();
    LodWorkspace(const LodWorkspace&) = delete;
    LodWorkspace& operator=(const LodWorkspace&) = delete;

    // Loads the header of the folder. A header that did not load completely is refused, since saving it
    // would lose what was not read. Temp.lod goes to a private folder removed afterwards.
    bool open(const std::string& folder, Access access, ConsoleUi& ui);

    MemorySettingsStore store;
    std::unique_ptr<Workspace> ws;

  private:
    DatabaseGuard guard_;
    std::unique_ptr<ScratchFolder> scratch_;
};

// Checks the "<dir> <lod-number> <file>" arguments and opens the folder. kExitOk with n set, else the
// exit code to return.
int openWithLodNumber(const Args& args, const Command& self, Access access, ConsoleUi& ui, LodWorkspace& db,
                      int& n);

// The exit code after an operation: failed when it said so or a question went unanswered.
int exitCode(bool ok, const ConsoleUi& ui);

} // namespace ns::cli
