/*
 * Checks a model, prints each verify list under its caption and requires the report file to be
 * written. It then runs the clean-ups asked for and writes the model. Clean-ups edit the model in
 * memory, so they require --out, and the check always sees the model before any of them. The
 * output path is tested against the source before anything is checked.
 */
#include "cli/CmdModelSource.h"
#include "lodmodel/Verify.h"
#include "platform/NumberText.h"

#include <cstdio>

namespace ns::cli {
namespace {

int run(const Args& args, ConsoleUi& ui) {
    const Command& self = registry().at("verify");
    std::optional<double> tolerance;
    if (args.has("--combine")) {
        tolerance = parseWholeDecimal(args.options.at("--combine"));
        // The tolerance must parse and be non-negative, so 0 is accepted.
        if (!tolerance || *tolerance < 0) return usageError(self, "--combine takes a tolerance in feet");
    }
    const bool cleanUp = tolerance || args.has("--reassign") || args.has("--delete-unused");
    if (cleanUp && !args.has("--out"))
        return usageError(self, "the clean-ups need --out to write the model to");
    ModelSource src;
    if (int code = openModelSource(args, self, ui, src); code != kExitOk) return code;
    const std::string out = args.has("--out") ? args.options.at("--out") : std::string();
    if (!out.empty() && !outputAllowed(src, out, ui)) return kExitFailed;

    const std::string report = args.has("--report") ? args.options.at("--report") : "VerifyLOD.txt";
    VerifyResult r = checkModel(*src.model, src.colorCount, report, ui);
    for (int l = 0; l < kVerifyListCount; ++l) {
        std::printf("%s\n", verifyListCaption(VerifyList(l)));
        for (const std::string& line : r.lists[l])
            std::printf("  %s\n", line.c_str());
    }
    // A report that could not be written fails the command before any clean-up or write.
    if (!r.reportWritten) return kExitFailed;
    std::printf("Detailed Status Report saved in this File:\n  %s\n", report.c_str());

    // Clean-ups run in a fixed order, combine then reassign then delete unused, whatever order the
    // flags were given in.
    if (tolerance) combineCoPositionCommand(*src.model, *tolerance, ui);
    if (args.has("--reassign")) reassignDuplicatesCommand(*src.model, ui);
    if (args.has("--delete-unused")) deleteUnusedCommand(*src.model, ui);
    if (!out.empty()) {
        if (!writeModel(*src.model, out, ui)) return kExitFailed;
        std::printf("written to %s\n", out.c_str());
    }
    return kExitOk;
}

Register reg({"verify",
              "<dir> <lod> | <file.lod> [--colors N] [--max-nodes N] [--report F] [--combine T] [--reassign] "
              "[--delete-unused] [--out F]",
              "check a model: the report (VerifyLOD.txt here by default), the five lists, then the clean-ups "
              "asked for, in that order, and the model written to F",
              {"--report", "--combine", "--out", "--colors", "--max-nodes"},
              {"--reassign", "--delete-unused"},
              run});

} // namespace
} // namespace ns::cli
