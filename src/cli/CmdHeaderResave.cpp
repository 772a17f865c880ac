#include "cli/Command.h"
#include "database/HdrFile.h"

#include <cstdio>
#include <memory>

namespace ns::cli {
namespace {

int run(const Args& args, ConsoleUi& ui) {
    if (args.positional.size() != 2) return usageError(registry().at("header-resave"));
    auto hdr = std::make_unique<HdrFile>();
    bool opened = false;
    HdrStatus status = hdr->loadFile(args.positional[0], &opened);
    if (!opened) {
        ui.message("Could not open the object header " + args.positional[0] + ".", "Error", Icon::Error);
        return kExitFailed;
    }
    reportHdrStatus(ui, status);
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
