/*
 * Implements dbu-check. Every option is parsed into a DbuRanges and checked by lodRangeProblem or
 * bubbleDeaggRangeProblem before the parent database is opened for writing. A usage error or a
 * refused range therefore opens and changes nothing. The clamps then run for one class, for one
 * file type, or for types 0 through 5 in turn. One DbuCounters gathers the changes across those
 * calls and is printed once at the end.
 */
#include "cli/CmdParentDatabase.h"
#include "database/ClassCodeNames.h"
#include "database/DatabaseUtilities.h"

namespace ns::cli {
namespace {

int run(const Args& args, ConsoleUi& ui) {
    const Command& self = registry().at("dbu-check");
    if (args.positional.size() != 2) return usageError(self);
    const std::string& what = args.positional[1];
    // The second positional chooses which distances are clamped, and only these two words are
    // accepted.
    if (what != "bubble-deagg" && what != "lod") return usageError(self, "check bubble-deagg or lod");
    bool bad = false;
    auto fileType = args.integer("--file-type", bad);
    if (bad || (fileType && (*fileType < 0 || *fileType > 5)))
        return usageError(self, "--file-type takes a File Type number from 0 to 5");
    int classCode = -1;
    if (args.has("--class")) {
        if (what != "bubble-deagg") return usageError(self, "--class belongs to bubble-deagg");
        const std::string& name = args.options.at("--class");
        // Every class code name is compared; if two codes shared a name, the later code would be
        // kept.
        for (int c = 0; c < kClassCodeNames; ++c)
            if (classCodeName(c) == name) classCode = c;
        if (classCode < 0) return usageError(self, "--class takes a class name such as Vehicle");
        // --class and --file-type exclude each other; this is checked only when --class was given.
        if (fileType) return usageError(self, "give --class or --file-type, not both");
    }
    DbuRanges ranges;
    // These references make a later --bubble or --deagg fill the class fields when a class was
    // named and the type fields otherwise.
    DistanceRange& bubble = classCode >= 0 ? ranges.classBubble : ranges.typeBubble;
    DeaggRange& deagg = classCode >= 0 ? ranges.classDeagg : ranges.typeDeagg;
    double low = 0, high = 0;
    if (args.has("--bubble")) {
        if (!parseRange(args.options.at("--bubble"), low, high))
            return usageError(self, "--bubble takes MIN:MAX");
        bubble = {float(low), float(high)};
    }
    if (args.has("--deagg")) {
        // Deagg bounds must be whole and within 1e9 either way, so the int conversion below cannot
        // overflow. For example, 2.5:10 is refused.
        if (!parseRange(args.options.at("--deagg"), low, high) || low != std::floor(low) ||
            high != std::floor(high) || std::fabs(low) > 1e9 || std::fabs(high) > 1e9)
            return usageError(self, "--deagg takes whole MIN:MAX");
        deagg = {int(low), int(high)};
    }
    if (args.has("--lod1")) {
        if (!parseRange(args.options.at("--lod1"), low, high))
            return usageError(self, "--lod1 takes MIN:MAX");
        ranges.lod1 = {float(low), float(high)};
    }
    if (args.has("--slot-max")) {
        // The appended comma makes the last value end like the others. With "1,2,3,4,5,6,7", the
        // list becomes "1,...,7,", and after seven reads at equals its length. Six values run out:
        // find returns npos, v is empty and the list is refused. Eight values leave at short of
        // the length, which the check after the loop refuses.
        std::string list = args.options.at("--slot-max") + ",";
        std::size_t at = 0;
        for (int s = 0; s < kClassParentSlots; ++s) {
            std::size_t comma = list.find(',', at);
            char* end = nullptr;
            std::string v = comma == std::string::npos ? "" : list.substr(at, comma - at);
            double d = std::strtod(v.c_str(), &end);
            // A non-empty *end means characters followed the number, and NaN or infinity is
            // refused as well.
            if (v.empty() || *end || !std::isfinite(d))
                return usageError(self, "--slot-max takes seven numbers");
            ranges.slotMax[std::size_t(s)] = float(d);
            at = comma + 1;
        }
        if (at != list.size()) return usageError(self, "--slot-max takes seven numbers");
    }
    auto refusal =
        what == "lod" ? lodRangeProblem(ranges.slotMax, ranges.lod1) : bubbleDeaggRangeProblem(bubble, deagg);
    // A refused range is shown as an error before any database is opened.
    if (refusal) {
        ui.message(refusal->text, refusal->title, Icon::Error);
        return kExitFailed;
    }
    Database db;
    if (!openParentDatabase(db, args.positional[0], Access::Write, ui)) return kExitFailed;
    Workspace& ws = *db.ws;
    DbuCounters counters;
    bool ok = true;
    if (what == "bubble-deagg") {
        if (classCode >= 0)
            ok = clampBubbleDeagg(ws.classes, ws.settings, ranges, classCode, -1, false, counters, ui);
        else if (fileType)
            ok = clampBubbleDeagg(ws.classes, ws.settings, ranges, -1, int(*fileType), false, counters, ui);
        else
            for (int t = 0; t <= 5 && ok; ++t)
                ok = clampBubbleDeagg(ws.classes, ws.settings, ranges, -1, t, t < 5, counters, ui);
        if (ok)
            std::printf("%d Deagg distances changed\n%d Bubble distances changed\n", counters.deagg,
                        counters.distance);
    } else {
        // The lod branch reads the header rather than the settings, and never a class, since
        // --class was refused for lod above.
        if (fileType)
            ok = clampLodDistances(ws.classes, ws.hdr, ranges, -1, int(*fileType), false, counters, ui);
        else
            for (int t = 0; t <= 5 && ok; ++t)
                ok = clampLodDistances(ws.classes, ws.hdr, ranges, -1, t, t < 5, counters, ui);
        if (ok) std::printf("%d LOD distances changed\n", counters.distance);
    }
    return ok ? kExitOk : kExitFailed;
}

Register reg({"dbu-check",
              "<dir> bubble-deagg|lod [--class NAME] [--file-type T] [--bubble A:B] [--deagg A:B] "
              "[--slot-max A,...,G] [--lod1 A:B]",
              "clamp Bubble and Deagg distances, or the parents' LOD switch distances, to ranges",
              {"--class", "--file-type", "--bubble", "--deagg", "--slot-max", "--lod1"},
              {},
              run});

} // namespace
} // namespace ns::cli
