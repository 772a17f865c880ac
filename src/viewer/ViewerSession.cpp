/*
 * Builds a session from the model argument and folder sources, then keeps it in step with key
 * presses. openSession must come first, because readModelArgument dereferences the header it
 * loads. loadSessionModel reads and prepares the main model and the slot models and sets the
 * camera distance. handleKey changes the view and, for the reload keys, calls reloadSession.
 */
#include "viewer/ViewerSession.h"

#include "platform/TextFormat.h"
#include "viewer/ObjectsFolder.h"
#include "viewer/ViewerFiles.h"

#include <algorithm>
#include <filesystem>

namespace ns::viewer {

TextureSources ViewerSession::textureSources(int maxSide) const {
    TextureSources t;
    // Texture lookups get no header table when no header is loaded.
    t.hdr = header ? &header->hdr : nullptr;
    t.objectsFolder = objectsFolder;
    t.modelFolder = modelFolder;
    t.databaseOnly = view.databaseTexturesOnly;
    t.maxSide = maxSide;
    return t;
}

bool openSession(ViewerSession& session, const std::string& modelArgument, const FolderSources& sources,
                 ViewerLog& log) {
    session.currentDir = sources.currentDir;
    FolderChoice folder = chooseObjectsFolder(sources);
    log.write(folder.printed);
    session.objectsFolder = folder.folder;
    session.modelArgument = modelArgument;
    session.modelFolder = modelFolderOf(modelArgument);
    session.header = loadViewerHeader(session.objectsFolder);
    return session.header->accepted;
}

std::unique_ptr<ViewerModel> readModelArgument(const ViewerSession& session, ViewerLog& log) {
    const std::string& arg = session.modelArgument;
    std::vector<uint8_t> image;
    bool opened = false;
    // A ".lod" path gets -1, so it always takes the file route below.
    long long n = isLodFilePath(arg) ? -1 : lodNumberOf(arg);
    const HdrFile& hdr = session.header->hdr;
    // Both the header's count and the records actually loaded bound the number. With lodCount 500
    // and 480 records, only 0..479 read from the database.
    long long held = std::min<long long>(hdr.lodCount, (long long)hdr.lods.size());
    if (!isLodFilePath(arg) && n >= 0 && n < held) {
        const LodRecord& rec = hdr.lods[std::size_t(n)];
        opened =
            readDatabaseBytes(session.objectsFolder, "KoreaObj.lod", rec.fileOffset, rec.byteSize, image);
    } else {
        // A number outside the directory is taken as a file name, which normally does not open.
        std::filesystem::path file(arg);
        if (file.is_relative()) file = std::filesystem::path(session.currentDir) / file;
        opened = readModelFile(file, image);
    }
    // The model is empty, so prepare and cameraDistance still work on it. A box at the origin
    // gives a distance of 2.
    if (!opened) return std::make_unique<ViewerModel>();
    return readViewerModel(image, log);
}

void loadSessionModel(ViewerSession& session, Renderer& renderer, ViewerLog& log) {
    session.model = readModelArgument(session, log);
    session.model->prepare(renderer);
    for (int s = 0; s < kSlotModels; ++s) {
        std::vector<uint8_t> image;
        auto file = std::filesystem::path(session.currentDir) / formatText("slot-%d.lod", s);
        if (!readModelFile(file, image)) continue;
        std::unique_ptr<ViewerModel> slot = readViewerModel(image, log);
        slot->prepare(renderer);
        // A slot image with no root is dropped at the end of the iteration. attachSlot cannot
        // refuse here, because s is always 0..9.
        if (slot->root) session.model->attachSlot(s, std::move(slot));
    }
    // Only the main model's box counts; slot models do not widen it.
    session.view.cameraDistance = cameraDistance(session.model->box);
}

void reloadSession(ViewerSession& session, Renderer& renderer) {
    std::unique_ptr<ViewerHeader> fresh = loadViewerHeader(session.objectsFolder);
    // A refused header is discarded, and the old one stays in use.
    if (fresh->accepted) session.header = std::move(fresh);
    if (session.model) session.model->prepare(renderer);
}

KeyAction handleKey(ViewerSession& session, Renderer& renderer, unsigned char key) {
    KeyAction action = applyKey(session.view, key);
    if (action == KeyAction::Reload) {
        reloadSession(session, renderer);
    } else if (action == KeyAction::ReloadDatabase) {
        // The flag is set only for the length of the reload, so only that preparation sees
        // database textures. It is always false afterwards.
        session.view.databaseTexturesOnly = true;
        reloadSession(session, renderer);
        session.view.databaseTexturesOnly = false;
    }
    return action;
}

} // namespace ns::viewer
