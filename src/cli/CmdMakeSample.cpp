#include "cli/Command.h"
#include "cli/Database.h"
#include "shell/SampleDatabase.h"

#include <cstdio>

namespace ns::cli {
namespace {

int run(const Args& args, ConsoleUi& ui) {
    if (args.positional.size() != 1) return usageError(registry().at("make-sample"));
    // The folder is made first, so that it can be locked while the sample is written into it.
    std::error_code ec;
    std::filesystem::create_directories(args.positional[0], ec);
    DatabaseGuard guard;
    if (!guard.open(args.positional[0], Access::Write, ui)) return kExitFailed;
    if (!makeSampleDatabase(args.positional[0], ui)) return kExitFailed;
    std::printf("Sample object database written to %s\n", args.positional[0].c_str());
    return kExitOk;
}

Register reg({"make-sample", "<dir>", "write the sample object database into a folder", {}, {}, run});

} // namespace
} // namespace ns::cli
