/*
 * Moves one parent record of the header between memory and a .dat or .ihr file, telling the user
 * through Ui messages when a step fails. The named-file functions check the parent number, read or
 * write the text through readText and writeText, and leave parsing to readParentDat and
 * readParentIhr. Content reaches the header only after the whole file was accepted. The commands
 * first get a path from chooseFileReporting, using a request built by parentFileRequest, and then
 * call the matching named-file function. Nothing here saves the header to disk.
 */
#include "database/ParentCommands.h"

#include "platform/FileSystem.h"
#include "platform/FolderMemory.h"
#include "platform/TextFormat.h"

namespace ns {

namespace {

bool writeText(const std::filesystem::path& file, const std::string& text, Ui& ui) {
    // Returns true only when writeFileAtomic succeeds; otherwise the user is told here, and the
    // false stops the caller from showing its success message.
    if (writeFileAtomic(file, std::vector<uint8_t>(text.begin(), text.end()))) return true;
    ui.message("Could not write " + file.string() + ".", "Error", Icon::Error);
    return false;
}

std::optional<std::string> readText(const std::filesystem::path& file, Ui& ui) {
    int64_t size = fileSizeOf(file);
    std::vector<uint8_t> bytes;
    // The size is checked before anything is read, so a file over kMaxParentFileSize (1 << 20 =
    // 1048576 bytes) is refused without being loaded.
    if (size > kMaxParentFileSize) {
        ui.message(file.string() + " is too large to be a parent file.\nNothing was imported.",
                   "Parent Record Import Error", Icon::Error);
        return std::nullopt;
    }
    // A negative size from fileSizeOf is reported as the same read failure as a failed
    // readWholeFile.
    if (size < 0 || !readWholeFile(file, bytes)) {
        ui.message("Could not read " + file.string() + ".", "Error", Icon::Error);
        return std::nullopt;
    }
    return std::string(bytes.begin(), bytes.end());
}

void showRefusal(const ParentFileRefusal& refusal, Ui& ui) {
    // A wrong-type refusal, where the version line did not match, gets a warning icon; any other
    // parse refusal gets an error icon.
    ui.message(refusal.text, refusal.title, refusal.wrongType ? Icon::Warning : Icon::Error);
}

FileRequest parentFileRequest(FileRequest::Mode mode, const char* title, const char* pattern,
                              const std::string& preset) {
    FileRequest r;
    r.mode = mode;
    r.title = title;
    r.filters = {{mode == FileRequest::Mode::Save ? "Export File" : "Import File", pattern}};
    r.presetName = preset;
    // Save dialogs label the filter "Export File" and accept a name that does not exist yet; Open
    // dialogs require an existing file.
    r.mustExist = mode != FileRequest::Mode::Save;
    return r;
}

// A saved name without "." gets the extension.
std::string withExtension(const std::string& path, const char* extension) {
    // Only the file-name part is searched for a dot, so a dot in a folder does not count:
    // "C:\my.dir\tank" becomes "C:\my.dir\tank.dat", while "tank.txt" is kept as it is.
    std::string file = std::filesystem::path(path).filename().string();
    return file.find('.') == std::string::npos ? path + extension : path;
}

bool reportParentNumber(const HdrFile& hdr, int parent, Ui& ui) {
    std::string problem = parentNumberProblem(hdr, parent);
    if (problem.empty()) return true;
    ui.message(problem, "Error", Icon::Error);
    return false;
}

} // namespace

std::string parentNumberProblem(const HdrFile& hdr, long long parent) {
    // The number must be below both parentCount and kMaxParents, because callers index parents and
    // parentData with it right after. The long long type lets a value be checked before it is
    // narrowed. With parentCount 0 the message reads "0 to -1".
    if (parent >= 0 && parent < (long long)hdr.parentCount && parent < (long long)kMaxParents) return {};
    return formatText("Parent #%lld is not a parent record of the header (0 to %d).", parent,
                      int(hdr.parentCount) - 1);
}

bool writeParentDat(const HdrFile& hdr, int parent, const std::filesystem::path& file, Ui& ui) {
    if (!reportParentNumber(hdr, parent, ui)) return false;
    return writeText(
        file, parentDatText(hdr.parents[std::size_t(parent)], hdr.parentData[std::size_t(parent)]), ui);
}

bool readParentDatInto(HdrFile& hdr, int parent, const std::filesystem::path& file, Ui& ui) {
    if (!reportParentNumber(hdr, parent, ui)) return false;
    auto text = readText(file, ui);
    if (!text) return false;
    // The text is parsed whole before anything is applied, so a refusal leaves the parent
    // untouched.
    ParentFileRead read = readParentDat(*text);
    if (!read.content) {
        showRefusal(read.refusal, ui);
        return false;
    }
    applyParentFile(*read.content, hdr.parents[std::size_t(parent)], hdr.parentData[std::size_t(parent)]);
    ui.message("The Parent record information has been imported.\nClick on Update button to save record.",
               "Parent Record Imported", Icon::Information);
    return true;
}

bool writeParentIhr(HdrFile& hdr, const IhrHead& head, const LodFileNames& names,
                    const std::filesystem::path& file, Ui& ui) {
    // This is checked only against kMaxParents, not parentCount, unlike writeParentDat.
    if (head.parent < 0 || head.parent >= int(kMaxParents)) {
        ui.message(formatText("Parent #%d is not a parent record number (0 to %d).", head.parent,
                              int(kMaxParents) - 1),
                   "Error", Icon::Error);
        return false;
    }
    ParentRecord& r = hdr.parents[std::size_t(head.parent)];
    // Setting textureSets to 1 in memory keeps the record the same as the file that parentIhrText
    // writes.
    if (r.textureSets == 0) r.textureSets = 1;
    return writeText(file, parentIhrText(head, r, hdr.parentData[std::size_t(head.parent)], names), ui);
}

std::optional<IhrHead> readParentIhrInto(HdrFile& hdr, ClassTable& classes, LodFileNames& names,
                                         const std::filesystem::path& file, Ui& ui) {
    auto text = readText(file, ui);
    if (!text) return std::nullopt;
    ParentFileRead read = readParentIhr(*text, classes.count());
    if (!read.content) {
        showRefusal(read.refusal, ui);
        return std::nullopt;
    }
    const ParentFileContent& c = *read.content;
    // readParentIhr already limited the parent number to 0 to kMaxParents - 1, so p is a valid
    // index, but it can lie past parentCount.
    std::size_t p = std::size_t(c.head.parent);
    // A parent beyond the count is filled from nothing, not from what an earlier header left there.
    if (p >= hdr.parentCount) {
        hdr.parents[p] = ParentRecord{};
        hdr.parentData[p] = ParentData{};
    }
    applyParentFile(c, hdr.parents[p], hdr.parentData[p], &names);
    // ct was range-checked against classes.count() by readParentIhr; the name is at most
    // kClassNameMax characters.
    classes.entries[std::size_t(c.head.ct)].name = c.head.className;
    return c.head;
}

int exportParentDat(const HdrFile& hdr, int parent, SettingsStore& store, const std::string& workFolder,
                    Ui& ui) {
    FileChoice choice = chooseFileReporting(
        ui, store, "F4P Files",
        parentFileRequest(FileRequest::Mode::Save, "Save F4P HDR Parent Info", "*.dat", "*.dat"), workFolder);
    if (!choice.ok) return 0;
    // Returns 0 without another message, because writeParentDat has already reported the failure.
    if (!writeParentDat(hdr, parent, withExtension(choice.path(), ".dat"), ui)) return 0;
    ui.message(
        "The F4Patch compatible Parent record has been saved.\nChange the LOD #'s you are importing to "
        "-1, -2,...-(LOD position).",
        "Parent Record Saved", Icon::Information);
    return 1;
}

int importParentDat(HdrFile& hdr, int parent, SettingsStore& store, const std::string& workFolder, Ui& ui) {
    FileChoice choice = chooseFileReporting(
        ui, store, "F4P Files",
        parentFileRequest(FileRequest::Mode::Open, "Import F4P HDR Parent Info", "*.dat", "*.dat"),
        workFolder);
    if (!choice.ok) return 0;
    return readParentDatInto(hdr, parent, choice.path(), ui) ? 1 : 0;
}

int exportParentIhr(HdrFile& hdr, const IhrHead& head, const LodFileNames& names, SettingsStore& store,
                    const std::string& workFolder, Ui& ui) {
    // The default name is built from the head, e.g. parent 12 of class "Tank" gives "12-Tank.ihr".
    FileChoice choice =
        chooseFileReporting(ui, store, "F4P Files",
                            parentFileRequest(FileRequest::Mode::Save, "Save HDR Parent Info", "*.ihr",
                                              formatText("%d-%s.ihr", head.parent, head.className.c_str())),
                            workFolder);
    if (!choice.ok) return 0;
    if (!writeParentIhr(hdr, head, names, withExtension(choice.path(), ".ihr"), ui)) return 0;
    ui.message("The installation Parent record has been saved.", "Parent Record Saved", Icon::Information);
    return 1;
}

std::optional<IhrHead> importParentIhr(HdrFile& hdr, ClassTable& classes, LodFileNames& names,
                                       SettingsStore& store, const std::string& workFolder, Ui& ui) {
    FileChoice choice = chooseFileReporting(
        ui, store, "F4P Files",
        parentFileRequest(FileRequest::Mode::Open, "Import HDR Parent Info", "*.ihr", "*.ihr"), workFolder);
    if (!choice.ok) return std::nullopt;
    return readParentIhrInto(hdr, classes, names, choice.path(), ui);
}

int writeF4pParentCommand(const HdrFile& hdr, int parent, SettingsStore& store, const std::string& workFolder,
                          Ui& ui) {
    // Any answer other than Yes returns 0 before a file dialog opens.
    if (ui.ask(
            "This function will write a F4Patch-compatible copy of the current Parent record.\nDo you wish "
            "to continue?",
            "Write Parent Record", Icon::Question, Buttons::YesNo) != Answer::Yes)
        return 0;
    return exportParentDat(hdr, parent, store, workFolder, ui);
}

} // namespace ns
