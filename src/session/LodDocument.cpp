/*
 * Loads, creates, saves and replaces the single LOD held in Workspace::doc. Every load releases
 * the old model, fetches the source into Temp.lod and parses it (fetchAndParse). A LoadRollback
 * restores the document, numbering and Temp.lod bytes when a load fails. Saves write the image to
 * Temp.lod first and then to the target (saveModelTo), and clear the model's changed flag only
 * once both writes succeed. After a load by number, setUpNumbering rebuilds ws.numbering from the
 * model's DOF and switch nodes or the parent record. savePrompt asks about unsaved model and
 * objective changes before another action goes ahead.
 */
#include "session/LodDocument.h"

#include "database/WriteGates.h"
#include "lodmodel/LodBuilder.h"
#include "lodmodel/LodParser.h"
#include "lodmodel/LodWriter.h"
#include "platform/FileSystem.h"
#include "platform/FolderMemory.h"
#include "session/Workspace.h"

#include <algorithm>

namespace ns {

namespace {

constexpr float kDefaultExtent = 20.0f;

// The parent whose LOD references name n, in index order; -1 when none does.
int parentUsingLod(const HdrFile& hdr, int n) {
    // Parents are scanned in index order, so the first parent naming LOD n wins.
    for (std::size_t p = 0; p < hdr.heldParents().size(); ++p)
        for (const LodRef& ref : hdr.lodRefsOf(p))
            if (ref.lodNumber() == n) return static_cast<int>(p);
    return -1;
}

void setUpNumbering(Workspace& ws, int parent) {
    LodNumbering numbering;
    // Only numbers up to 30 raise the highest DOF or switch seen. Negative numbers are neither
    // counted nor marked.
    int highestDof = -1, highestSwitch = -1;
    for (const NodeRecord& node : ws.doc.model.nodes) {
        if (node.kind() == NodeKind::DOF) {
            int d = node.dofNumber;
            if (d <= 30) highestDof = std::max(highestDof, d);
            // A mark is set only for numbers inside the fixed arrays: 0..31 for DOFs and 0..25 for
            // switches.
            if (d >= 0 && d < kMarkedDofNumbers)
                numbering.dofMarks[std::size_t(d)] = numbering.dofVisible[std::size_t(d)] = true;
        } else if (node.kind() == NodeKind::Switch) {
            int s = node.switchNumber;
            if (s <= 30) highestSwitch = std::max(highestSwitch, s);
            if (s >= 0 && s < kMarkedSwitchNumbers)
                numbering.switchMarks[std::size_t(s)] = numbering.switchVisible[std::size_t(s)] = true;
        }
    }
    // With a parent, the counts come from its header record rather than the model. Without one,
    // they are the highest number seen plus one. For example, DOFs 2 and 5 give dofCount 6, and no
    // DOFs at all give 0.
    if (parent >= 0) {
        numbering.dofCount = ws.hdr.parents[std::size_t(parent)].nDOF;
        numbering.switchCount = ws.hdr.parents[std::size_t(parent)].nSwitch;
    } else {
        numbering.dofCount = highestDof + 1;
        numbering.switchCount = highestSwitch + 1;
    }
    ws.numbering = numbering;
}

// What a load replaces: the document, the numbering and the bytes of Temp.lod. Unless the load is kept,
// the destructor puts them back, so a LOD that fails to load leaves the editor as it was before the
// fetch (the failure has been reported by then).
class LoadRollback {
  public:
    explicit LoadRollback(Workspace& ws) : ws_(ws), doc_(ws.doc), numbering_(ws.numbering) {
        const std::string& temp = ws.settings.tempLodPath;
        // Temp.lod counts as saved only when the path is set, the file exists and it reads fully.
        // Otherwise the destructor treats it as absent before the load.
        hadWorkingFile_ = !temp.empty() && std::filesystem::exists(temp) && readWholeFile(temp, workingFile_);
    }
    ~LoadRollback() {
        if (kept_) return;
        // The saved copy is moved back, which is fine because the rollback object is ending.
        ws_.doc = std::move(doc_);
        ws_.numbering = numbering_;
        const std::string& temp = ws_.settings.tempLodPath;
        if (temp.empty()) return;
        std::vector<uint8_t> now;
        bool hasNow = std::filesystem::exists(temp) && readWholeFile(temp, now);
        if (hadWorkingFile_) {
            // Temp.lod is rewritten only when it has gone or its bytes differ, so a load that
            // failed before touching it causes no write.
            if (!hasNow || now != workingFile_) writeFileAtomic(temp, workingFile_);
        } else if (hasNow) {
            std::error_code ec;
            // A Temp.lod created by the failed load is removed. The error_code overload is used so
            // the removal cannot throw from a destructor.
            std::filesystem::remove(temp, ec);
        }
    }
    LoadRollback(const LoadRollback&) = delete;
    LoadRollback& operator=(const LoadRollback&) = delete;
    void keep() { kept_ = true; }

  private:
    Workspace& ws_;
    LodDocument doc_;
    LodNumbering numbering_;
    bool hadWorkingFile_ = false;
    std::vector<uint8_t> workingFile_;
    bool kept_ = false;
};

// Fetches the document's source into Temp.lod and parses it; the model is released first, so a failed
// load leaves no model.
bool fetchAndParse(Workspace& ws, Ui& ui) {
    // The old model is released before the fetch, so its memory is not held alongside the new
    // parse. A failure from here on leaves no model until a rollback restores the old one.
    releaseModel(ws.doc.model);
    if (!fetchToWorkingFile(ws, ws.doc.source, ui)) return false;
    ParseLimits limits;
    // The header's 32-bit maximum is clamped to fit an int. For example, 0xFFFFFFFF becomes
    // 2147483647.
    limits.maxNodes = static_cast<int>(std::min<uint32_t>(ws.hdr.maxNodes, INT32_MAX));
    limits.colorCount = static_cast<int>(ws.hdr.heldColors().size());
    if (!parseLodFile(ws.settings.tempLodPath, limits, ui, ws.doc.model)) {
        ui.message("Model failed to load.  Aborting.", "Model Load Error", Icon::Error);
        return false;
    }
    return true;
}

// Generates pointers and writes Temp.lod; image receives the bytes.
bool writeWorkingImage(Workspace& ws, Ui& ui, std::vector<uint8_t>& image) {
    // If building the image fails, Temp.lod is not written.
    return saveImage(ws.doc.model, ui, image) && writeWorkingFile(ws.settings, ui, image);
}

// Writes the model through Temp.lod to the target and clears changed; written receives the image's size.
bool saveModelTo(Workspace& ws, const LodSource& target, LongerImage longer, Ui& ui, uint32_t& written) {
    std::vector<uint8_t> image;
    if (!writeWorkingImage(ws, ui, image)) return false;
    if (!writeLodImage(ws, target, image, longer, ui)) return false;
    written = static_cast<uint32_t>(image.size());
    // changed is cleared only after both Temp.lod and the target were written. Any failure leaves
    // the model marked as changed.
    ws.doc.model.changed = false;
    return true;
}

uint32_t sizeField(int64_t size) {
    // For example, a size of 5 GiB is stored as 4294967295.
    return static_cast<uint32_t>(std::min<int64_t>(size, UINT32_MAX));
}

bool newModelNumbersValid(Ui& ui, int vectors, int normals, int textures) {
    // A Root cannot list more textures than the header's texture directory holds.
    if (vectors < 1 || vectors > 10000 || normals < 0 || normals > 10000 || textures < 0 ||
        textures > static_cast<int>(kMaxTextures)) {
        ui.message("One or more of the parameters are out of range.", "Parameter Error", Icon::Warning);
        return false;
    }
    return true;
}

// The save dialogs of new models and "Save Model As": they remember the folder they started in, and a
// name without a dot gets ".lod".
std::optional<std::string> chooseNewLodFile(Workspace& ws, Ui& ui, FileRequest request) {
    // The request is a copy, so forcing save mode does not change the caller's request.
    request.mode = FileRequest::Mode::Save;
    request.mustExist = false;
    FileChoice choice = chooseFileReporting(ui, ws.store, "Objects", request, ws.settings.startFolder, true);
    if (!choice.ok) return std::nullopt;
    std::string path = choice.path();
    // For example, "tank" becomes "tank.lod", while a name that already has an extension is kept
    // as typed.
    if (!hasExtension(path)) path += ".lod";
    return path;
}

} // namespace

bool loadLodByNumber(Workspace& ws, int n, int currentParent, Ui& ui) {
    LodDocument& doc = ws.doc;
    // Asking again for the LOD already shown, with a non-empty model, does nothing and reports
    // success.
    if (n == doc.lastLoaded && doc.source.currentLod == n && !doc.model.empty()) return true;
    // A selected parent outside the header's parent count is treated as no selection. For any LOD
    // other than 0, the first parent that uses it is then looked up.
    int parent =
        currentParent >= 0 && static_cast<uint32_t>(currentParent) < ws.hdr.parentCount ? currentParent : -1;
    if (parent < 0 && n != 0) parent = parentUsingLod(ws.hdr, n);

    LoadRollback rollback(ws);
    doc.source = LodSource::lod(n);
    doc.currentParent = parent;
    if (!fetchAndParse(ws, ui)) return false;
    // Once the parse has succeeded the load is kept. The steps below cannot fail.
    rollback.keep();
    if (parent >= 0) {
        // The view extent is the parent's radius, or kDefaultExtent (20) without a parent.
        doc.model.viewExtent = ws.hdr.parents[std::size_t(parent)].radius;
        int k = ws.classes.firstUserOf(parent);
        // The class name is that of the first class using the parent, or "N/A" when no class does.
        doc.parentClass = k >= 0 ? ws.classes.entries[std::size_t(k)].name : "N/A";
    } else {
        doc.model.viewExtent = kDefaultExtent;
        doc.parentClass.clear();
    }
    setUpNumbering(ws, parent);
    doc.lastLoaded = n;
    return true;
}

bool loadExternalModel(Workspace& ws, Ui& ui) {
    LoadRollback rollback(ws);
    // The source keeps its file and size, and currentLod -1 marks it as not a LOD of KoreaObj.lod.
    // The view extent is not set here.
    ws.doc.source.currentLod = -1;
    if (!fetchAndParse(ws, ui)) return false;
    rollback.keep();
    ws.doc.parentClass.clear();
    setUpNumbering(ws, -1);
    return true;
}

bool openExternalModel(Workspace& ws, const std::string& path, Ui& ui) {
    int64_t size = 0;
    // The size is read before anything changes, so a file that lodFileSize refuses leaves the
    // document untouched.
    if (!lodFileSize(ui, path, size)) return false;
    // This rollback restores the source and parent as well. The inner rollback in
    // loadExternalModel only goes back to the state after they were set.
    LoadRollback rollback(ws);
    ws.doc.source = LodSource::file(path, sizeField(size));
    ws.doc.currentParent = -1;
    if (!loadExternalModel(ws, ui)) return false;
    rollback.keep();
    return true;
}

bool openModelFile(Workspace& ws, Ui& ui) {
    auto path = chooseLodFile(ws, ui);
    return path && openExternalModel(ws, *path, ui);
}

bool newModelFile(Workspace& ws, const std::string& path, int vectors, int normals, int textures, Ui& ui) {
    if (!newModelNumbersValid(ui, vectors, normals, textures)) return false;
    // One Root whose tables are all zero, laid out by the writer.
    LodModel model = newLodModel(VectorTable(std::size_t(vectors)), NormalTable(std::size_t(normals)),
                                 std::vector<int32_t>(std::size_t(textures), 0));
    std::vector<uint8_t> image;
    // The new file is written before the document changes. If the load then fails, the file stays
    // on disk while the document goes back to what it was.
    if (!saveImage(model, ui, image) || !writeExternalLod(ws.settings, ui, path, image)) return false;
    LoadRollback rollback(ws);
    ws.doc.source = LodSource::file(path, static_cast<uint32_t>(image.size()));
    ws.doc.currentParent = -1;
    if (!loadExternalModel(ws, ui)) return false;
    rollback.keep();
    ws.doc.model.viewExtent = kDefaultExtent;
    return true;
}

bool newModel(Workspace& ws, Ui& ui, int vectors, int normals, int textures) {
    if (!newModelNumbersValid(ui, vectors, normals, textures)) return false;
    FileRequest request;
    request.title = "Save to New External LOD File";
    request.presetName = "*.lod";
    auto path = chooseNewLodFile(ws, ui, request);
    return path && newModelFile(ws, *path, vectors, normals, textures, ui);
}

bool saveModel(Workspace& ws, Ui& ui) {
    if (ws.doc.source.none()) {
        ui.message("The model has no file of its own yet.\nUse \"Save Model As\" to choose one.", "Error",
                   Icon::Warning);
        return false;
    }
    // A LOD of KoreaObj.lod must also pass refuseWrite, while external files are written without
    // that check.
    if (ws.doc.source.inKoreaObj() && refuseWrite(ws.hdr, ui, "Save Model")) return false;
    const LodSource target = ws.doc.source;
    uint32_t written = 0;
    if (!saveModelTo(ws, target, LongerImage::Ask, ui, written)) return false;
    // The recorded size follows what was just written, so the next replace compares against the
    // new length.
    ws.doc.source.lodSize = written;
    return true;
}

bool saveModelAsFile(Workspace& ws, const std::string& path, Ui& ui) {
    uint32_t written = 0;
    if (!saveModelTo(ws, LodSource::file(path), LongerImage::Ask, ui, written)) return false;
    // The document now belongs to the new file. Its parent is cleared because a file has no parent
    // record.
    ws.doc.source = LodSource::file(path, written);
    ws.doc.currentParent = -1;
    return true;
}

bool saveModelAs(Workspace& ws, Ui& ui, bool fromImporter) {
    FileRequest request;
    request.title = fromImporter ? "Save Converted File AS" : "Save Model AS";
    request.filters = {{"LOD File", "*.lod"}};
    auto path = chooseNewLodFile(ws, ui, request);
    return path && saveModelAsFile(ws, *path, ui);
}

namespace {
bool refuseWithoutKoreaObjLod(const Workspace& ws, Ui& ui) {
    // Returns true when it refused, so callers can chain it with refuseWrite.
    if (ws.doc.source.inKoreaObj()) return false;
    ui.message("Load a LOD from KoreaObj.lod before replacing it.", "Replace Model", Icon::Warning);
    return true;
}
} // namespace

bool replaceModelWith(Workspace& ws, const std::string& path, Ui& ui) {
    if (refuseWithoutKoreaObjLod(ws, ui) || refuseWrite(ws.hdr, ui, "Replace Model")) return false;
    // n is read before the source is replaced, because afterwards the document no longer names a
    // LOD of KoreaObj.lod.
    const int n = ws.doc.source.currentLod;
    int64_t size = 0;
    if (!lodFileSize(ui, path, size)) return false;
    // The replacement's size is compared with the recorded size of LOD n. For example, with an
    // original of 4000 bytes, a 3500-byte file gets the first question and a 4500-byte file the
    // second.
    std::string question =
        uint64_t(size) <= ws.doc.source.lodSize
            ? "The length of the replacement LOD is less than or equal to the original.\n"
              "This LOD will replace the original without changing the length of KoreaObj.lod .\n"
              "Do you wish to continue?"
            : "The length of the replacement LOD is greater than the original.\n"
              "The KoreaObj.lod may not be F4P compatible.\n"
              "Do you wish to continue?";
    if (ui.ask(question, "LOD Lengths Different", Icon::Question, Buttons::YesNo) != Answer::Yes)
        return false;
    // From here on the document belongs to the file; its image is saved as LOD n, the question asked.
    LoadRollback rollback(ws);
    ws.doc.source = LodSource::file(path, sizeField(size));
    ws.doc.currentParent = -1;
    if (!fetchAndParse(ws, ui)) return false;
    rollback.keep();
    uint32_t written = 0;
    // LongerImage::Accept is used because the user already agreed to a longer image above. If this
    // save fails, the document still belongs to the file and stays marked as changed.
    if (!saveModelTo(ws, LodSource::lod(n), LongerImage::Accept, ui, written)) return false;
    ws.doc.source.lodSize = written;
    return true;
}

bool replaceModel(Workspace& ws, Ui& ui) {
    // Both checks run before the file dialog, so the user is not asked for a file that would be
    // refused. replaceModelWith repeats them for callers that pass a path directly.
    if (refuseWithoutKoreaObjLod(ws, ui) || refuseWrite(ws.hdr, ui, "Replace Model")) return false;
    auto path = chooseLodFile(ws, ui);
    return path && replaceModelWith(ws, *path, ui);
}

bool updateWorkingFile(Workspace& ws, Ui& ui) {
    std::vector<uint8_t> image;
    // Only Temp.lod is written. The image is discarded, and changed and the source stay as they
    // were.
    return writeWorkingImage(ws, ui, image);
}

bool savePrompt(Workspace& ws, Ui& ui, PendingObjective* objective) {
    if (ws.doc.model.changed) {
        Answer a = ui.ask("Changes have been made to the current LOD.\n  Do you want to save the changes?",
                          "Save LOD?", Icon::Question, Buttons::YesNoCancel);
        if (a == Answer::Cancel) return false;
        if (a == Answer::Yes) {
            // A failed save stops the prompt, and the objective is not asked about.
            if (!saveModel(ws, ui)) return false;
        } else {
            // Answering No clears changed, so later prompts do not ask again about the same edits.
            ws.doc.model.changed = false;
        }
    }
    if (objective && objective->changed) {
        Answer a =
            ui.ask("Changes have been made to the current Objective.\n  Do you want to save the changes?",
                   "Save LOD?", Icon::Question, Buttons::YesNoCancel);
        if (a == Answer::Cancel) return false;
        if (a == Answer::Yes) {
            // An objective without a save function counts as saved.
            if (objective->save && !objective->save()) return false;
        } else if (objective->discard) {
            objective->discard();
        }
    }
    return true;
}

} // namespace ns
