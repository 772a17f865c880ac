#pragma once
// The objective editor's background tiles: 25 squares of 3280 x 3280 ft in 5 rows and 5 columns, their
// place in the picture, the tile loading script and the layout kept in the settings (section Tiles).
#include "platform/SettingsStore.h"

#include <array>
#include <string>

namespace ns {

constexpr float kTileFeet = 3280.0f;

struct TileLayout {
    // The picture file of each square by dialog row and column (0..4 from the top-left); empty: none.
    std::array<std::array<std::string, 5>, 5> squares;
    std::string& at(int row, int column) { return squares[std::size_t(row)][std::size_t(column)]; }
    const std::string& at(int row, int column) const {
        return squares[std::size_t(row)][std::size_t(column)];
    }
    void clear();
};

// The square of dialog row r and column c in the picture's coordinates (a feature lies at (X, -Y, Z)):
// the first coordinate spans first0..first1, the second second0..second1.
struct TileBounds {
    float first0, first1, second0, second1;
};
TileBounds tileBounds(int row, int column);

// "Tile%d%d", column first.
std::string tileValueName(int column, int row);
// The script: one line "%d %d %s" (column, row from 1, file name without folder) per filled square.
std::string tileScript(const TileLayout& layout);
// Reads a script; each named file is taken from folder. Lines whose column or row lie outside 1..5, and
// lines that do not read, are skipped; names lose any folder part.
TileLayout parseTileScript(const std::string& text, const std::string& folder);

// The layout kept in the settings: read when value Number exists; written whole ("25" and every square).
TileLayout readTileSettings(SettingsStore& store);
void writeTileSettings(SettingsStore& store, const TileLayout& layout);

} // namespace ns
