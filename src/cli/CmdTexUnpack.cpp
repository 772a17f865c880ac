/*
 * Decodes a packed texture file against a given side length and prints the decoder's result code.
 * The raw bytes are written only when the decoder reports no buffer overrun; read, overrun and
 * write failures end with kExitFailed.
 */
#include "cli/Command.h"
#include "database/TextureCodec.h"
#include "platform/FileSystem.h"

#include <cstdio>

namespace ns::cli {
namespace {

int run(const Args& args, ConsoleUi& ui) {
    const Command& self = registry().at("tex-unpack");
    long long side = 0;
    // The side is checked to lie from 0 to 65536 before it is narrowed to int for the decoder.
    if (args.positional.size() != 3 || !parseInt(args.positional[1], side) || side < 0 || side > 65536)
        return usageError(self, "the side must be a number from 0 to 65536");
    std::vector<uint8_t> packed;
    if (!readWholeFile(args.positional[0], packed)) {
        ui.message("Could not read " + args.positional[0] + ".", "Error", Icon::Error);
        return kExitFailed;
    }
    std::vector<uint8_t> raw;
    TextureDecode d = decodeTexture(packed.data(), packed.size(), int(side), raw);
    // The result code is printed before the overrun check, so it shows on failure too.
    std::printf("result: %d\n", d.result);
    if (d.overrun != TextureDecode::Overrun::None) {
        ui.message(textureOverrunText(d, int(side)), "Texture Buffer Overrun", Icon::Warning);
        return kExitFailed;
    }
    if (!writeFileAtomic(args.positional[2], raw)) {
        ui.message("Could not write " + args.positional[2] + ".", "Error", Icon::Error);
        return kExitFailed;
    }
    std::printf("decoded %zu bytes\n", raw.size());
    return kExitOk;
}

Register reg({"tex-unpack",
              "<packed-in> <side> <raw-out>",
              "decode a packed texture against a side length and print the decoder's result",
              {},
              {},
              run});

} // namespace
} // namespace ns::cli
