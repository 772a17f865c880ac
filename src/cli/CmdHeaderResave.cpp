#include "cli/Command.h"
#include "cli/HeaderOpen.h"

#include <cstdio>
#include <memory>

namespace ns::cli {
namespace {

int run(const Args& args, ConsoleUi& ui) {
    if (args.positional.size() != 2) return usageError(registry().at("header-resave"));
    // The folder written to is locked first, so that a header read from the same folder cannot change
    // before it is written.
    DatabaseGuard out, in;
    if (!out.open(databaseFolder(args.positional[1]), Access::Write, ui) ||
        !in.open(databaseFolder(args.positional[0]), Access::Read, ui))
        return kExitFailed;
    auto hdr = std::make_unique<HdrFile>();
    HdrStatus status;
    if (!loadHeaderReporting(args.positional[0], *hdr, ui, status)) return kExitFailed;
    hdr->path = args.positional[1];
    if (!hdr->save(ui)) return kExitFailed;
    return status == HdrOk ? kExitOk : kExitFailed;
}

Register reg({"header-resave",
              "<header-file> <out-file>",
              "load an object header and save it to another file through the normal save path",
              {},
              {},
              run});

} // namespace
} // namespace ns::cli
