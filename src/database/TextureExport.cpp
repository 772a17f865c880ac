// A texture of KoreaObj.tex saved as an 8-bit bitmap.
#include "database/BitmapImport.h"
#include "database/DialogTexts.h"
#include "database/TextureBitmap.h"
#include "database/TextureStore.h"
#include "platform/FolderMemory.h"
#include "platform/TextFormat.h"

namespace ns {

namespace {

// A number of the directory, or false after saying so.
bool textureHeld(const HdrFile& hdr, int t, Ui& ui) {
    // With no textures held, every t fails here and the message gives -1 as the last ID.
    const int count = int(heldTextures(hdr));
    if (t >= 0 && t < count) return true;
    ui.message(formatText("Texture ID# %d is greater than the last texture ID# %d.", t, count - 1),
               "Texture ID Too Large", Icon::Warning);
    return false;
}

} // namespace

Result<int> exportTexture(ObjectDatabase& db, int t, const std::filesystem::path& path, Ui& ui) {
    HdrFile& hdr = db.hdr;
    if (!textureHeld(hdr, t, ui)) return Failure{};
    std::filesystem::path file = path;
    // A dot anywhere in the filename counts as an extension: "tex" becomes "tex.bmp", but
    // "tex.old" is kept as it is.
    if (file.filename().string().find('.') == std::string::npos) file += ".bmp";

    const TextureEntry& e = hdr.textures[std::size_t(t)];
    DecodedTexture decoded;
    const int result = decodeTextureNumber(db, t, decoded, &ui);
    // The export goes on only when the decode result equals the header's side. A side below 1 is
    // refused first, so side is at least 1 from here on.
    if (e.sideLength < 1 || result != int(e.sideLength)) {
        ui.message("Texture size does not match hdr.Texture size.", "Texture Size Error", Icon::Warning);
        return Failure{};
    }
    const int side = int(e.sideLength);
    // A palette number the header does not hold falls back to palette 1.
    const int palette = e.paletteIndex < uint32_t(heldPalettes(hdr)) ? int(e.paletteIndex) : 1;
    // The bitmap takes its header from the side, its color table from the chosen header palette,
    // and its rows from the decoded indices.
    if (!writeBmpFile(file, textureBmpHeader(side), bmpColorTable(hdr.palettes[std::size_t(palette)]),
                      textureBmpRows(decoded.pixels, side))) {
        ui.message("An error was encountered trying to save bitmap.", "Texture Save Error", Icon::Warning);
        return Failure{};
    }
    ui.message(formatText("Texture #%d saved to file %s.", t, file.string().c_str()), "Texture Saved",
               Icon::Information);
    // On success the result is the texture's side length.
    return side;
}

Result<int> exportTextureCommand(ObjectDatabase& db, Ui& ui) {
    int t = ui.getNumber(numberRequest(NumberMode::Texture));
    if (t == kNumberCancelled) return Failure{};
    // The range check is left to exportTextureToChosenFile, so this command only handles the
    // cancel.
    return exportTextureToChosenFile(db, t, ui);
}

Result<int> exportTextureToChosenFile(ObjectDatabase& db, int t, Ui& ui) {
    // The number is checked before the save dialog opens, so a texture that is not held gets the
    // warning without a file being asked for.
    if (!textureHeld(db.hdr, t, ui)) return Failure{};
    FileRequest request;
    request.mode = FileRequest::Mode::Save;
    request.title = "Save Texture";
    request.filters = {{"Tex BMP ", "*.bmp"}};
    request.presetName = "*.bmp";
    request.mustExist = false;
    FileChoice choice = chooseFileReporting(ui, db.store, "Textures", request, workFolder(db.settings));
    if (!choice.ok) return Failure{};
    return exportTexture(db, t, choice.path(), ui);
}

} // namespace ns
