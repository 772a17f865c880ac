/*
 * Turns the header's load state, the class table load and the compaction sizes into texts that
 * either stop a command or ask before it goes on. Only refuseWrite shows anything itself; every
 * other function returns its text for the caller to show, so the editor and the command line can
 * use the same wording. Write refusals come from hdrWriteRefusalText. Read refusals add the
 * header's load problem to a fixed explanation.
 */
#include "database/WriteGates.h"

#include "database/LodStore.h"
#include "platform/TextFormat.h"

namespace ns {

namespace {

std::string headerName(const HdrFile& hdr) {
    // A header with no path is named by the fixed file name.
    return hdr.path.empty() ? std::string("KoreaObj.hdr") : hdr.path.filename().string();
}

// At most this many LOD numbers are listed in a question; the rest are counted.
constexpr std::size_t kListedLods = 40;

} // namespace

std::string writeRefusal(const HdrFile& hdr) {
    return hdrWriteRefusalText(hdr);
}

std::string readRefusal(const HdrFile& hdr) {
    // A completely loaded header gives an empty text, so the command may run.
    if (hdr.loadedCompletely()) return {};
    return hdrLoadProblemText(hdr) + "\n" + headerName(hdr) +
           " did not load completely, so this command was not run: its results would come from the "
           "header's incomplete tables.";
}

bool refuseWrite(const HdrFile& hdr, Ui& ui, const std::string& title) {
    std::string why = writeRefusal(hdr);
    if (why.empty()) return false;
    ui.message(why, title, Icon::Error);
    return true;
}

std::string classTableRefusal(const AppSettings& settings, ClassTable& table, bool compacting) {
    // Loading fills table as a side effect; a successful load gives an empty text.
    ClassLoadResult result = loadClassTable(table, settings);
    if (result) return {};
    return classLoadErrorText(result) + "\nThe LODs in use are not known, so KoreaObj.lod was not " +
           (compacting ? "compacted." : "checked.");
}

std::string lodCompactionRefusal(const LodCheckReport& report) {
    // Refused only when the file has bytes and none would be kept: a fileSize of 5000 with
    // usedBytes 0 is refused, while an empty file or any used byte lets the compaction go on.
    if (report.usedBytes > 0 || report.fileSize == 0) return {};
    return formatText("Compacting would drop all %lld bytes of KoreaObj.lod: no class uses any of its LODs.\n"
                      "KoreaObj.lod was not compacted.",
                      static_cast<long long>(report.fileSize));
}

std::string texCompactionRefusal(uint64_t keptBytes, uint64_t fileSize) {
    if (keptBytes > 0 || fileSize == 0) return {};
    return formatText("Compacting would drop all %llu bytes of KoreaObj.tex: no texture entry points into "
                      "it.\nKoreaObj.tex was not compacted.",
                      static_cast<unsigned long long>(fileSize));
}

std::string lodCompactionQuestion(const std::vector<int>& ghostLods, int64_t droppedBytes) {
    std::string what;
    // Without ghosts the question still names the dropped bytes, reading "no LOD".
    if (ghostLods.empty()) {
        what = "no LOD";
    } else {
        what = formatText("%d ghost LOD%s (LOD# ", static_cast<int>(ghostLods.size()),
                          ghostLods.size() == 1 ? "" : "s");
        // Only the first kListedLods numbers are listed: with 45 ghosts, 40 numbers are followed
        // by " and 5 more", and a single ghost reads "LOD" without an "s".
        for (std::size_t i = 0; i < ghostLods.size() && i < kListedLods; ++i)
            what += (i ? ", " : "") + std::to_string(ghostLods[i]);
        if (ghostLods.size() > kListedLods)
            what += formatText(" and %d more", static_cast<int>(ghostLods.size() - kListedLods));
        what += ")";
    }
    return formatText("Compacting drops %s and %lld bytes in all from KoreaObj.lod, and rewrites "
                      "KoreaObj.lod and KoreaObj.hdr.\nContinue?",
                      what.c_str(), static_cast<long long>(droppedBytes));
}

std::string texCompactionQuestion(int64_t droppedBytes) {
    return formatText("Compacting drops the %lld bytes of KoreaObj.tex that no texture entry points to, and "
                      "rewrites KoreaObj.tex and KoreaObj.hdr.\nContinue?",
                      static_cast<long long>(droppedBytes));
}

} // namespace ns
