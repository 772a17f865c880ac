/*
 * Appends or replaces textures in a folder's texture store from bitmap files, through
 * appendTextures in its Menu mode. The command succeeds only when that call returns a result and
 * the console counted no errors.
 */
#include "cli/Database.h"
#include "database/TextureStore.h"

namespace ns::cli {
namespace {

int run(const Args& args, ConsoleUi& ui) {
    const Command& self = registry().at("tex-append");
    bool bad = false;
    auto number = args.integer("--number", bad);
    // The folder and at least one bitmap are required; --number, when given, must be a whole
    // number from -1 to 1000000.
    if (args.positional.size() < 2 || bad || (number && (*number < -1 || *number > 1000000)))
        return usageError(self);
    return withDatabase(args.positional[0], Access::Write, ui, [&](Workspace& ws) {
        const std::vector<std::string> bitmaps(args.positional.begin() + 1, args.positional.end());
        // The number serves a file whose name does not begin with one; without it the question is asked.
        std::optional<int> fallback;
        if (number) fallback = int(*number);
        Result<int> r = appendTextures(ws, bitmaps, TextureAppendMode::Menu, fallback, ui);
        return r && ui.errors == 0 ? kExitOk : kExitFailed;
    });
}

Register reg({"tex-append",
              "<dir> <file.bmp>... [--number N]",
              "append or replace textures from 8-bit bitmaps named by texture number (N for other names, -1 "
              "appends)",
              {"--number"},
              {},
              run});

} // namespace
} // namespace ns::cli
