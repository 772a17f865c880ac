#pragma once
// The model a model-tool command works on: LOD n of a folder's KoreaObj.lod (read through a private
// Temp.lod; the folder is not written), or a LOD file alone. Results go to the file of --out only.
#include "cli/Command.h"
#include "cli/Database.h"
#include "cli/LodCliOptions.h"
#include "database/LodStore.h"
#include "lodmodel/LodWriter.h"
#include "platform/FileSystem.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

namespace ns::cli {

struct ModelSource {
    std::unique_ptr<Database> db; // set for a folder
    LodModel fileModel;
    LodModel* model = nullptr;
    int colorCount = 2000;
    std::filesystem::path folder;
};

// "<dir> <lod>" or "<file.lod>"; --colors and --max-nodes belong to a file alone. kExitOk when the
// model loaded, else the exit code to return (the reason has been shown).
inline int openModelSource(const Args& args, const Command& self, ConsoleUi& ui, ModelSource& src) {
    if (args.positional.empty()) return usageError(self);
    const std::string& first = args.positional[0];
    if (std::filesystem::is_directory(first)) {
        if (args.positional.size() != 2) return usageError(self, "a folder needs the LOD number after it");
        if (args.has("--colors") || args.has("--max-nodes"))
            return usageError(self,
                              "--colors and --max-nodes go with a LOD file alone; a folder has its header");
        long long n = 0;
        if (!parseInt(args.positional[1], n) || n < 0 || n > INT32_MAX)
            return usageError(self, "the LOD number must be a whole number from 0");
        src.db = std::make_unique<Database>();
        if (!src.db->open(first, Access::Read, ui)) return kExitFailed;
        Workspace& ws = *src.db->ws;
        if (!loadLodByNumber(ws, int(n), -1, ui)) return kExitFailed;
        src.model = &ws.doc.model;
        src.colorCount = int(std::min<std::size_t>(ws.hdr.colorCount, ws.hdr.colors.size()));
        src.folder = first;
        return kExitOk;
    }
    if (args.positional.size() != 1) return usageError(self, "a LOD file takes no LOD number");
    ParseLimits limits;
    std::string why;
    if (!lodParseLimits(args, limits, why)) return usageError(self, why);
    if (int code = loadLodArgument(args, self, ui, src.fileModel); code != kExitOk) return code;
    src.model = &src.fileModel;
    src.colorCount = limits.colorCount;
    return kExitOk;
}

// Where a node command's words stand: "<dir> <lod> <node> ..." or "<file.lod> <node> ...".
struct NodeArguments {
    std::size_t sourceWords = 1;
    int node = 0;
};

// Checks the positional words (after more of them behind the node) and the node number; kExitOk, or
// the usage error's exit code.
inline int readNodeArguments(const Args& args, const Command& self, std::size_t after, NodeArguments& out) {
    const bool folder = !args.positional.empty() && std::filesystem::is_directory(args.positional[0]);
    out.sourceWords = folder ? 2 : 1;
    if (args.positional.size() != out.sourceWords + 1 + after) return usageError(self);
    long long node = 0;
    if (!parseInt(args.positional[out.sourceWords], node) || node < 0 || node > INT32_MAX)
        return usageError(self, "the node must be a whole number from 0");
    out.node = int(node);
    return kExitOk;
}

// Opens the LOD the words name and checks that it holds the node; kExitOk, or the exit code (said so).
inline int openNodeModel(const Args& args, const Command& self, ConsoleUi& ui, const NodeArguments& at,
                         ModelSource& src) {
    Args source = args;
    source.positional.resize(at.sourceWords);
    if (int code = openModelSource(source, self, ui, src); code != kExitOk) return code;
    if (at.node >= src.model->nodeCount()) {
        std::fprintf(stderr, "%s: there is no node %d (the LOD has %d nodes)\n", self.name.c_str(), at.node,
                     src.model->nodeCount());
        return kExitFailed;
    }
    return kExitOk;
}

// Refuses an output that would overwrite a file of the object database the model came from.
inline bool outputAllowed(const ModelSource& src, const std::string& out, ConsoleUi& ui) {
    if (src.folder.empty()) return true;
    for (const char* name : {"KoreaObj.hdr", "KoreaObj.lod", "KoreaObj.tex"}) {
        std::error_code ec;
        const auto game = findGameFile(src.folder, name);
        if (std::filesystem::exists(out, ec) && std::filesystem::equivalent(out, game, ec)) {
            ui.message("The output " + out + " is a file of the object database; choose another file.",
                       "Error", Icon::Error);
            return false;
        }
    }
    return true;
}

// Lays the model out and writes it to the file (beside, then renamed over it).
inline bool writeModel(LodModel& model, const std::string& out, ConsoleUi& ui) {
    return generatePointers(model, ui) && writeImageFile(model, ui, out);
}

} // namespace ns::cli
