/*
 * Holds the state of the background tile selection dialog: a layout of picture paths, the decoded
 * pictures beside it, a click mode, and a picked square for moves. Every change to a square goes
 * through set or swap, which update the path and the picture together. Clicks act according to the
 * current mode; a delete or a move returns to Place once it is done. The script commands and
 * Accept pass the layout through TileLayout's script and settings functions.
 */
#include "objectives/TileSelection.h"

#include "platform/FileSystem.h"
#include "platform/FolderMemory.h"
#include "platform/TextFormat.h"

#include <cerrno>
#include <cstdio>
#include <utility>

namespace ns {

const char* const kTileDialogTitle = "Background Tile Selection";
const char* const kTileHelpPlace =
    "**Click on a square  to select and place a tile.  For multi-tile objectives "
    "place tile the center of the objective sits on in square #C3.";
const char* const kTileHelpOneTile =
    "**For a one-tile objective place the tile in square #C3.\n\n**It is not require to fill all squares.  "
    "Fill only those you need to cover the objective.";
const char* const kTileHelpMove =
    "** Click on Move button.\n** Click on tile to move.\n** Click on square where tile is to be moved to.";
const char* const kTileHelpRightClick =
    "*** or  Right-click on tile to move, then left-click on square to move to.";

namespace {

constexpr const char* kTilesFolderKey = "Tiles";

// Reads a whole file, giving the system's error number when it cannot be opened.
bool readFileWithError(const std::string& path, std::vector<uint8_t>& bytes, int& error) {
    // errno is cleared first so that a stale value is not reported. When a failure leaves it at 0,
    // a fixed number is given instead.
    errno = 0;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        error = errno != 0 ? errno : 2;
        return false;
    }
    // The stream only tests that the file opens and supplies the error number; the bytes come from
    // readWholeFile.
    std::fclose(f);
    if (!readWholeFile(path, bytes)) {
        error = errno != 0 ? errno : 5;
        return false;
    }
    return true;
}

void fileOpenError(Ui& ui, int error) {
    ui.message(formatText("File open error# %d", error), "Error", Icon::Error);
}

FileRequest tileRequest(FileRequest::Mode mode, const char* title, const char* filterName,
                        const char* pattern) {
    FileRequest r;
    r.mode = mode;
    r.title = title;
    r.filters = {{filterName, pattern}};
    r.mustExist = mode != FileRequest::Mode::Save;
    return r;
}

} // namespace

std::shared_ptr<const PcxImage> loadTilePicture(const std::string& path, Ui& ui) {
    std::vector<uint8_t> bytes;
    int error = 0;
    if (!readFileWithError(path, bytes, error)) {
        fileOpenError(ui, error);
        return nullptr;
    }
    auto image = std::make_shared<PcxImage>();
    // A file that does not decode returns null, not a half-read image.
    if (!readPcx(bytes, *image)) {
        ui.message(formatText("%s is not an 8-bit PCX picture.", path.c_str()), "Error", Icon::Error);
        return nullptr;
    }
    return image;
}

TilePictures loadTilePicturesQuietly(TileLayout& layout) {
    TilePictures pictures;
    for (int row = 0; row < 5; ++row)
        for (int column = 0; column < 5; ++column) {
            std::string& path = layout.at(row, column);
            // A square whose file cannot be read or decoded has its path cleared, which keeps the
            // layout and the pictures in step.
            if (path.empty()) continue;
            std::vector<uint8_t> bytes;
            auto image = std::make_shared<PcxImage>();
            if (readWholeFile(path, bytes) && readPcx(bytes, *image))
                pictures.squares[std::size_t(row)][std::size_t(column)] = std::move(image);
            else
                path.clear();
        }
    return pictures;
}

TileSelectionModel::TileSelectionModel(SettingsStore& store, std::string startFolder)
    : store_(store), startFolder_(std::move(startFolder)) {
    // The layout is read first. Loading the pictures may then empty the squares whose files fail.
    layout_ = readTileSettings(store_);
    pictures_ = loadTilePicturesQuietly(layout_);
}

void TileSelectionModel::set(int row, int column, std::string path, std::shared_ptr<const PcxImage> picture) {
    layout_.at(row, column) = std::move(path);
    pictures_.squares[std::size_t(row)][std::size_t(column)] = std::move(picture);
}

void TileSelectionModel::swap(int r0, int c0, int r1, int c1) {
    std::swap(layout_.at(r0, c0), layout_.at(r1, c1));
    std::swap(pictures_.squares[std::size_t(r0)][std::size_t(c0)],
              pictures_.squares[std::size_t(r1)][std::size_t(c1)]);
}

bool TileSelectionModel::place(int row, int column, const std::string& path, Ui& ui) {
    auto picture = loadTilePicture(path, ui);
    if (!picture) return false;
    set(row, column, path, std::move(picture));
    return true;
}

bool TileSelectionModel::click(int row, int column, Ui& ui) {
    // Clicks outside the grid change nothing, not even the mode.
    if (row < 0 || row > 4 || column < 0 || column > 4) return false;
    const bool filled = !layout_.at(row, column).empty();
    switch (mode_) {
    // Delete lasts one click: it returns to Place even when the square was empty.
    case Mode::Delete:
        mode_ = Mode::Place;
        if (!filled) return false;
        set(row, column, {}, nullptr);
        return true;
    case Mode::MovePick:
        // Picking an empty square keeps MovePick, so the next click can still pick a tile.
        if (!filled) return false;
        picked_ = {row, column};
        mode_ = Mode::MoveDrop;
        return false;
    case Mode::MoveDrop: {
        auto [r0, c0] = *picked_;
        picked_.reset();
        mode_ = Mode::Place;
        // Dropping on the picked square cancels the move.
        if (r0 == row && c0 == column) return false;
        // A tile already there takes the moved tile's square.
        swap(r0, c0, row, column);
        return true;
    }
    case Mode::Place:
        break;
    }
    // In Place mode a filled square ignores clicks. Only an empty square asks for a file, and a
    // cancelled choice changes nothing.
    if (filled) return false;
    FileChoice choice = chooseFileReporting(
        ui, store_, kTilesFolderKey,
        tileRequest(FileRequest::Mode::Open, "Select Objective Tile", "Tiles File", "*.pcx"), startFolder_);
    if (!choice.ok) return false;
    return place(row, column, choice.path(), ui);
}

void TileSelectionModel::rightClick(int row, int column) {
    // This works from any mode and replaces a pending pick. An empty square is ignored.
    if (row < 0 || row > 4 || column < 0 || column > 4 || layout_.at(row, column).empty()) return;
    picked_ = {row, column};
    mode_ = Mode::MoveDrop;
}

void TileSelectionModel::clear() {
    layout_.clear();
    pictures_ = TilePictures{};
    mode_ = Mode::Place;
    picked_.reset();
}

bool TileSelectionModel::saveScript(Ui& ui) {
    FileRequest r = tileRequest(FileRequest::Mode::Save, "Save Tile Loading Script", "Script File", "*.txt");
    FileChoice choice = chooseFileRemembered(ui, store_, kTilesFolderKey, r, startFolder_);
    // A reported error is shown before the cancel check. A cancel with no error returns false
    // without a message.
    if (choice.errorCode != 0) {
        ui.message(formatText("File save error# %d", choice.errorCode), "Error", Icon::Error);
        return false;
    }
    if (!choice.ok || choice.path().empty()) return false;
    // The script holds only file names, so loading it later looks for the pictures in the script's
    // own folder.
    std::string text = tileScript(layout_);
    if (!writeFileAtomic(choice.path(), std::vector<uint8_t>(text.begin(), text.end()))) {
        ui.message(formatText("File save error# %d", errno != 0 ? errno : 5), "Error", Icon::Error);
        return false;
    }
    return true;
}

void TileSelectionModel::loadScriptText(const std::string& text, const std::string& folder, Ui& ui) {
    // Clearing first leaves empty every square the script does not name. Each file that fails to
    // load shows its message and leaves its square empty.
    clear();
    TileLayout wanted = parseTileScript(text, folder);
    for (int row = 0; row < 5; ++row)
        for (int column = 0; column < 5; ++column)
            if (!wanted.at(row, column).empty()) place(row, column, wanted.at(row, column), ui);
}

bool TileSelectionModel::loadScript(Ui& ui) {
    FileChoice choice = chooseFileReporting(
        ui, store_, kTilesFolderKey,
        tileRequest(FileRequest::Mode::Open, "Run Tile Loading Script", "Script File", "*.txt"),
        startFolder_);
    if (!choice.ok) return false;
    std::vector<uint8_t> bytes;
    int error = 0;
    if (!readFileWithError(choice.path(), bytes, error)) {
        fileOpenError(ui, error);
        return false;
    }
    loadScriptText(std::string(bytes.begin(), bytes.end()), folderPart(choice.path()), ui);
    return true;
}

void TileSelectionModel::accept() {
    // writeTileSettings is called only here, so the layout is stored only on Accept.
    writeTileSettings(store_, layout_);
}

} // namespace ns
