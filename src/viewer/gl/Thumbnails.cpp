/*
 * Renders one square picture per LOD record of the header through a single OSMesa context. Each
 * LOD's bytes are read from KoreaObj.lod and made into the session's model, which one GLRender
 * prepares and draws; the frame is then read back and written as <number>.png. The renderer keeps
 * textures across LODs and trims them to kThumbnailTextureBudget after each one, while the
 * session's view is reset for every LOD. The first failure ends the run, with an exit code and a
 * message in the result.
 */
#include "viewer/gl/Thumbnails.h"

#include "platform/FileSystem.h"
#include "platform/TextFormat.h"
#include "viewer/ViewerArgs.h"
#include "viewer/ViewerFiles.h"
#include "viewer/ViewerSession.h"
#include "viewer/gl/GLRender.h"
#include "viewer/gl/ImageFiles.h"
#include "viewer/gl/Offscreen.h"

#include <algorithm>

namespace ns::viewer {

ThumbnailResult renderThumbnails(const ThumbnailJob& job, ViewerLog& progress) {
    ThumbnailResult result;
    // Sets the code and the text and returns a copy of result, so written keeps the count reached
    // before the failure.
    auto fail = [&](int code, std::string text) {
        result.exitCode = code;
        result.error = std::move(text);
        return result;
    };
    ViewerSession session;
    session.currentDir = job.currentDir;
    session.objectsFolder = job.objectsFolder.string();
    session.header = loadViewerHeader(job.objectsFolder);
    if (!session.header->present)
        return fail(kExitFailed, "no KoreaObj.hdr in " + job.objectsFolder.string());
    if (!session.header->accepted) return fail(kExitHeaderRejected, "KoreaObj.hdr was refused");
    // Like a LOD given by number: replacement images come from the current directory.
    session.modelFolder = withTrailingSeparator(job.currentDir);

    std::error_code ec;
    std::filesystem::create_directories(job.outputFolder, ec);
    // Success is judged by the folder existing afterwards, so an output folder that was already
    // there is accepted.
    if (!std::filesystem::is_directory(job.outputFolder, ec))
        return fail(kExitFailed, "could not create " + job.outputFolder.string());

    OffscreenContext context;
    if (!context.create(job.size, job.size)) return fail(kExitFailed, "no off-screen OpenGL context");
    ViewerLog quiet = ViewerLog::silent();
    // The renderer's own messages go to a silent log; only progress lines reach the caller's log.
    GLRender renderer(session, quiet, loadImageFile);
    renderer.initContext();
    renderer.keepTextures();

    const HdrFile& hdr = session.header->hdr;
    // Bounded by both the declared LOD count and the number of records actually read.
    uint32_t count = std::min<uint32_t>(hdr.lodCount, uint32_t(hdr.lods.size()));
    for (uint32_t n = 0; n < count; ++n) {
        const LodRecord& rec = hdr.lods[n];
        // An empty record gets no file, so the file names keep gaps: they follow the LOD number,
        // not the count written.
        if (rec.byteSize == 0) continue;
        std::vector<uint8_t> image;
        if (!readDatabaseBytes(job.objectsFolder, "KoreaObj.lod", rec.fileOffset, rec.byteSize, image))
            return fail(kExitFailed, "KoreaObj.lod does not open");
        // A fresh view for each LOD, so no camera setting or flag carries over from the last one;
        // thumbnailView then fits the view to this model's box.
        session.view = ViewState{};
        session.view.width = session.view.height = job.size;
        session.model = readViewerModel(image, quiet);
        session.model->prepare(renderer);
        thumbnailView(session.view, session.model->box);
        renderer.drawFrame();
        // Waits for drawing to finish before the pixels are read.
        glFinish();
        std::vector<uint8_t> rgb = readFrame(job.size, job.size);
        // The model is released before trimming; its textures stay in the renderer for later LODs.
        session.model.reset();
        renderer.trimTextures(kThumbnailTextureBudget);
        auto file = job.outputFolder / (std::to_string(n) + ".png");
        if (!writePng(file.string(), job.size, job.size, rgb))
            return fail(kExitFailed, "could not write " + file.string());
        ++result.written;
        // Prints a line every 100 files. For example, if the 200th file is written at n = 349, it
        // prints "200 thumbnails, LOD 350 of <count>".
        if (result.written % 100 == 0)
            progress.write(formatText("%d thumbnails, LOD %u of %u\n", result.written, n + 1, count));
    }
    progress.write(
        formatText("Wrote %d thumbnails to %s\n", result.written, job.outputFolder.string().c_str()));
    return result;
}

} // namespace ns::viewer
