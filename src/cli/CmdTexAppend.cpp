#include "cli/CmdTexDatabase.h"
#include "database/TextureStore.h"

namespace ns::cli {
namespace {

int run(const Args& args, ConsoleUi& ui) {
    const Command& self = registry().at("tex-append");
    bool bad = false;
    auto number = args.integer("--number", bad);
    if (args.positional.size() < 2 || bad || (number && (*number < -1 || *number > 1000000)))
        return usageError(self);
    return withTexDatabase(args.positional[0], Access::Write, ui, [&](Workspace& ws) {
        ui.files.assign(args.positional.begin() + 1, args.positional.end());
        // The number answers the question asked for a file whose name does not begin with one.
        if (number) ui.numbers.push_back(int(*number));
        std::vector<uint8_t> before, after;
        readWholeFile(ws.hdr.path, before);
        AppendTextures(ws, ui, kAppendMenu);
        readWholeFile(ws.hdr.path, after);
        return before != after && ui.errors == 0 ? kExitOk : kExitFailed;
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
