#include "cli/Command.h"
#include "cli/Database.h"

#include <cstdio>
#include <filesystem>
#include <memory>

namespace ns::cli {
namespace {

// Whether two paths lie in the same folder (a database's files all lie in one).
bool sameFolder(const std::filesystem::path& a, const std::filesystem::path& b) {
    auto folder = [](const std::filesystem::path& p) {
        auto f = p.parent_path();
        return f.empty() ? std::filesystem::path(".") : f;
    };
    std::error_code ec;
    return std::filesystem::equivalent(folder(a), folder(b), ec);
}

int run(const Args& args, ConsoleUi& ui) {
    if (args.positional.size() != 2) return usageError(registry().at("header-resave"));
    // The folder written to is locked first, so that a header read from the same folder cannot change
    // before it is written.
    DatabaseGuard outGuard, inGuard;
    if (!outGuard.open(databaseFolder(args.positional[1]), Access::Write, ui) ||
        !inGuard.open(databaseFolder(args.positional[0]), Access::Read, ui))
        return kExitFailed;
    auto hdr = std::make_unique<HdrFile>();
    HdrStatus status;
    const std::filesystem::path in = args.positional[0], out = args.positional[1];
    if (!loadHeaderReporting(in, *hdr, ui, status)) return kExitFailed;
    // What did not load would be written as zeros: such a header may be saved for study elsewhere, but
    // never over the header itself or into the folder of its database.
    if (!hdr->loadedCompletely() && sameFolder(in, out)) {
        ui.message(out.string() + " lies in the folder of " + in.string() +
                       ", which did not load completely; an incomplete header is not written into its "
                       "database.\nNo file was changed.",
                   "Error", Icon::Error);
        return kExitFailed;
    }
    hdr->path = out;
    if (!hdr->writeFile(out)) {
        ui.message(hdrWriteFailedText(out), "Error", Icon::Error);
        return kExitFailed;
    }
    return hdr->loadedCompletely() ? kExitOk : kExitFailed;
}

Register reg({"header-resave",
              "<header-file> <out-file>",
              "load an object header and save it to another file through the normal save path",
              {},
              {},
              run});

} // namespace
} // namespace ns::cli
