#include "cli/Command.h"
#include "cli/Database.h"

#include <cstdio>
#include <memory>

namespace ns::cli {
namespace {

int run(const Args& args, ConsoleUi& ui) {
    if (args.positional.size() != 2) return usageError(registry().at("header-resave"));
    Database db;
    Result<HdrStatus> status = openDatabase(args.positional[0], *db.ws, ui);
    if (!status) return kExitFailed;
    HdrFile& hdr = db.ws->hdr;
    hdr.path = args.positional[1];
    if (!hdr.save(ui)) return kExitFailed;
    return *status == HdrOk ? kExitOk : kExitFailed;
}

Register reg({"header-resave",
              "<header-file> <out-file>",
              "load an object header and save it to another file through the normal save path",
              {},
              {},
              run});

} // namespace
} // namespace ns::cli
