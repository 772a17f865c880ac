/*
 * Reads a whole file, packs its bytes with the texture codec, writes the result to a second file
 * and prints both sizes. A read or write failure is shown as an error and ends with kExitFailed.
 */
#include "cli/Command.h"
#include "database/TextureCodec.h"
#include "platform/FileSystem.h"

#include <cstdio>

namespace ns::cli {
namespace {

int run(const Args& args, ConsoleUi& ui) {
    if (args.positional.size() != 2) return usageError(registry().at("tex-pack"));
    std::vector<uint8_t> raw;
    if (!readWholeFile(args.positional[0], raw)) {
        ui.message("Could not read " + args.positional[0] + ".", "Error", Icon::Error);
        return kExitFailed;
    }
    std::vector<uint8_t> packed = packTexture(raw);
    if (!writeFileAtomic(args.positional[1], packed)) {
        ui.message("Could not write " + args.positional[1] + ".", "Error", Icon::Error);
        return kExitFailed;
    }
    // The sizes are printed only after the write succeeded.
    std::printf("packed %zu bytes into %zu bytes\n", raw.size(), packed.size());
    return kExitOk;
}

Register
    reg({"tex-pack", "<raw-in> <packed-out>", "pack a raw byte file with the texture codec", {}, {}, run});

} // namespace
} // namespace ns::cli
