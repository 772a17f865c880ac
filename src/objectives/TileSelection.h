#pragma once
// The background tile selection dialog's work: 25 squares that each hold a PCX picture or nothing, the
// move, delete and clear commands, the tile loading script and the layout kept in the settings.
#include "objectives/Pcx.h"
#include "objectives/TileLayout.h"
#include "platform/SettingsStore.h"
#include "platform/Ui.h"

#include <array>
#include <memory>
#include <optional>
#include <string>

namespace ns {

extern const char* const kTileDialogTitle; // "Background Tile Selection"
// The dialog's four help texts, as it shows them.
extern const char* const kTileHelpPlace;
extern const char* const kTileHelpOneTile;
extern const char* const kTileHelpMove;
extern const char* const kTileHelpRightClick;

// The pictures of a layout: one per filled square, nothing where the square is empty.
struct TilePictures {
    std::array<std::array<std::shared_ptr<const PcxImage>, 5>, 5> squares;
    const std::shared_ptr<const PcxImage>& at(int row, int column) const {
        return squares[std::size_t(row)][std::size_t(column)];
    }
};

// Reads a tile picture. A file that cannot be opened shows "File open error# %d" (titled "Error"), one that
// is not an 8-bit PCX picture a message naming it; nothing then.
std::shared_ptr<const PcxImage> loadTilePicture(const std::string& path, Ui& ui);
// The pictures of every filled square that names a readable picture, without messages: a square whose
// file went missing is left empty.
TilePictures loadTilePicturesQuietly(TileLayout& layout);

class TileSelectionModel {
  public:
    enum class Mode { Place, MovePick, MoveDrop, Delete };

    // Opening: all squares empty, then the layout of the settings' section Tiles (when value Number
    // exists), each square that names a readable picture filled.
    TileSelectionModel(SettingsStore& store, std::string startFolder);

    const TileLayout& layout() const { return layout_; }
    const TilePictures& pictures() const { return pictures_; }
    Mode mode() const { return mode_; }
    std::optional<std::array<int, 2>> picked() const { return picked_; }

    // A left click on square (row, column), both 0..4 from the top-left: places a picture in an empty
    // square (asks for the file), or does the pending move or delete. True when a square changed.
    bool click(int row, int column, Ui& ui);
    // A right click on a tile picks it to move; the next left click drops it.
    void rightClick(int row, int column);
    void startMove() { mode_ = Mode::MovePick, picked_.reset(); }
    void startDelete() { mode_ = Mode::Delete, picked_.reset(); }
    void clear();

    // "Save to Script" and "Load by Script". False when cancelled or after a message.
    bool saveScript(Ui& ui);
    bool loadScript(Ui& ui);
    // Fills the squares from a script text whose files lie in folder (no dialog).
    void loadScriptText(const std::string& text, const std::string& folder, Ui& ui);

    // "Accept": value Number "25" and every square's path ("" when empty).
    void accept();

    // Puts a picture into a square (what a placing click does once the file is chosen).
    bool place(int row, int column, const std::string& path, Ui& ui);

  private:
    void set(int row, int column, std::string path, std::shared_ptr<const PcxImage> picture);
    void swap(int row0, int column0, int row1, int column1);

    SettingsStore& store_;
    std::string startFolder_;
    TileLayout layout_;
    TilePictures pictures_;
    Mode mode_ = Mode::Place;
    std::optional<std::array<int, 2>> picked_;
};

} // namespace ns
