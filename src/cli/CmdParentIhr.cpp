/*
 * Two commands write and read installation parent files, which hold a parent record together with
 * a class name, a slot and up to ten LOD file names. Export takes the class and slot from the
 * options or works them out from the class table, and checks every named LOD file before writing.
 * Import reads a file into the header and hands it to a ParentInstallView. After that it can
 * install the LOD files, write the file again and save the header, in that order. Each command
 * ends with a message on failure, and import prints the result through printParent.
 */
#include "cli/CmdParentDatabase.h"
#include "database/ParentCommands.h"
#include "shell/ParentViews.h"

namespace ns::cli {
namespace {

// Prints a heading line for the parent, then one line per LOD reference.
void printParent(const HdrFile& hdr, const ClassTable& classes, const IhrHead& head,
                 const LodFileNames& names) {
    const ParentRecord& r = hdr.parents[std::size_t(head.parent)];
    const ParentData& d = hdr.parentData[std::size_t(head.parent)];
    // A CT outside the class table gives an empty class name rather than an error.
    std::string name =
        head.ct >= 0 && head.ct < classes.count() ? classes.entries[std::size_t(head.ct)].name : "";
    std::printf("Parent %d  CT %d  slot %d (%s)  class \"%s\"\n", head.parent, head.ct, head.slot,
                parentTypeName(head.slot).c_str(), name.c_str());
    std::printf(
        "radius %.6f  box %.6f %.6f %.6f %.6f %.6f %.6f  texture sets %u  dynamics %u  switches %u  DOFs %u  "
        "slots %u\n",
        double(r.radius), double(r.minX), double(r.maxX), double(r.minY), double(r.maxY), double(r.minZ),
        double(r.maxZ), r.textureSets, r.dynamicCount, r.nSwitch, r.nDOF, r.nSlot);
    // At most kMaxLodRefs lines are printed, even when nLOD is larger.
    for (int i = 0; i < std::min<int>(r.nLOD, kMaxLodRefs); ++i) {
        const LodRef& ref = d.lods[std::size_t(i)];
        // A reference of -1 is printed as "-1", and any other as its LOD number; the file suffix
        // appears only when a name was given for that position.
        std::printf("LOD %d  %s  distance %.6f%s%s\n", i + 1,
                    ref.reference == -1 ? "-1" : std::to_string(ref.lodNumber()).c_str(),
                    double(ref.distance), names[std::size_t(i)].empty() ? "" : "  file ",
                    names[std::size_t(i)].c_str());
    }
}

int exportIhr(const Args& args, ConsoleUi& ui) {
    const Command& self = registry().at("parent-export-ihr");
    auto parent = args.positional.size() == 3 ? parentArgument(args.positional[1]) : std::nullopt;
    if (!parent) return usageError(self);
    bool bad = false;
    auto ct = args.integer("--ct", bad);
    // Both option reads share bad, so a non-numeric value in either one trips it.
    auto slot = args.integer("--slot", bad);
    if (bad || (slot && (*slot < 0 || *slot > 6)))
        return usageError(self, "--ct and --slot take numbers (slot 0 to 6)");
    LodFileNames names;
    // Each --lod-file is K=NAME with K from 1 to 10, stored at index K-1, so "2=b.lod" fills
    // names[1]. A repeated K overwrites the earlier name, and an empty NAME leaves its position
    // treated as unnamed.
    for (const std::string& v : args.all("--lod-file")) {
        std::size_t eq = v.find('=');
        long long k = 0;
        if (eq == std::string::npos || !parseInt(v.substr(0, eq), k) || k < 1 || k > 10)
            return usageError(self, "--lod-file takes K=NAME with K from 1 to 10");
        names[std::size_t(k - 1)] = v.substr(eq + 1);
    }
    Database db;
    if (!openParentDatabase(db, args.positional[0], Access::Read, ui)) return kExitFailed;
    Workspace& ws = *db.ws;
    // The header is checked for this parent number before any class lookup.
    if (std::string problem = parentNumberProblem(ws.hdr, *parent); !problem.empty()) {
        ui.message(problem, "Error", Icon::Error);
        return kExitFailed;
    }
    IhrHead head;
    head.parent = *parent;
    // Without --ct, the class is the first one in the table that uses the parent; a negative
    // result reaches the "no class" message below.
    head.ct = ct ? int(*ct) : ws.classes.firstUserOf(*parent);
    if (head.ct < 0 || head.ct >= ws.classes.count()) {
        ui.message(ct ? formatText("CT %d is not in the class table.", head.ct)
                      : formatText("No class uses parent %d; name one with --ct.", *parent),
                   "Error", Icon::Error);
        return kExitFailed;
    }
    const ClassTableEntry& e = ws.classes.entries[std::size_t(head.ct)];
    head.className = e.name;
    if (slot) {
        head.slot = int(*slot);
    } else {
        head.slot = 0;
        // Counts down, so the lowest slot of the class that holds the parent wins; for matches at
        // slots 1 and 4 the result is 1. With no match the slot stays 0.
        for (int s = kClassParentSlots - 1; s >= 0; --s)
            if (e.parents[std::size_t(s)] == *parent) head.slot = s;
    }
    const int nLOD = ws.hdr.parents[std::size_t(*parent)].nLOD;
    // A name given for a LOD position the parent does not have is refused, and each name that
    // remains must pass lodFileNameProblem.
    for (int i = 0; i < int(kMaxLodRefs); ++i) {
        const std::string& n = names[std::size_t(i)];
        if (n.empty()) continue;
        if (i >= nLOD) {
            ui.message(
                formatText("Parent %d has %d LODs; --lod-file %d names no LOD of it.", *parent, nLOD, i + 1),
                "Error", Icon::Error);
            return kExitFailed;
        }
        if (std::string problem = lodFileNameProblem(n); !problem.empty()) {
            ui.message(problem, "Error", Icon::Error);
            return kExitFailed;
        }
    }
    return writeParentIhr(ws.hdr, head, names, args.positional[2], ui) ? kExitOk : kExitFailed;
}

int importIhr(const Args& args, ConsoleUi& ui) {
    const Command& self = registry().at("parent-import-ihr");
    if (args.positional.size() != 2) return usageError(self);
    // Installing and saving are the only steps that need write access.
    const bool writes = args.has("--install") || args.has("--save");
    Database db;
    if (!openParentDatabase(db, args.positional[0], writes ? Access::Write : Access::Read, ui))
        return kExitFailed;
    Workspace& ws = *db.ws;
    LodFileNames names;
    // Fills names from the file and returns its head; nothing comes back when the read fails.
    auto head = readParentIhrInto(ws.hdr, ws.classes, names, args.positional[1], ui);
    if (!head) return kExitFailed;
    int parent = head->parent, ct = head->ct, slot = head->slot;
    ParentInstallView view;
    ParentInstallView::Current cur{parent, ct, slot};
    // The view takes the imported data before any install, write or save step uses it.
    view.takeImport(ws, cur, *head, names);
    if (args.has("--install")) {
        // The --install folder is stored, with a trailing separator, as the "F4P Files" path
        // before installLods runs.
        ws.store.write("Paths", "F4P Files", withTrailingSeparator(args.options.at("--install")));
        if (!view.installLods(ws, cur, ui)) return kExitFailed;
    }
    // The head used for writing and printing keeps the class name, CT, slot and parent that were
    // read.
    IhrHead now{head->className, ct, slot, parent};
    // Writes the view's current names, not the list filled when the file was read.
    if (args.has("--write-ihr") &&
        !writeParentIhr(ws.hdr, now, view.names(), args.options.at("--write-ihr"), ui))
        return kExitFailed;
    // The header is updated from the view's field texts after they pass through installFieldInput.
    if (args.has("--save") && !view.updateHeader(ws, cur, installFieldInput(view.texts()), ui))
        return kExitFailed;
    printParent(ws.hdr, ws.classes, now, view.names());
    return kExitOk;
}

Register regExport({"parent-export-ihr",
                    "<dir> <parent> <out.ihr> [--ct N] [--slot S] [--lod-file K=NAME]...",
                    "write a parent record as an installation parent file (class, slot and LOD files)",
                    {"--ct", "--slot", "--lod-file"},
                    {},
                    exportIhr});
Register
    regImport({"parent-import-ihr",
               "<dir> <in.ihr> [--install <folder>] [--write-ihr <out.ihr>] [--save]",
               "read an installation parent file; install its LOD files, write it again, save the header",
               {"--install", "--write-ihr"},
               {"--save"},
               importIhr});

} // namespace
} // namespace ns::cli
