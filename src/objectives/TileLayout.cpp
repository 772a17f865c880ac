/*
 * Maps the 5 x 5 tile grid to picture coordinates, to settings value names and to the text of the
 * tile loading script, and moves a TileLayout to and from the settings. Both the script and the
 * settings walk the squares by row and column 0..4. The script counts from 1 and keeps only file
 * names, and parsing puts them back under a given folder.
 */
#include "objectives/TileLayout.h"

#include "platform/FileSystem.h"
#include "platform/TextFormat.h"

#include <cctype>
#include <sstream>

namespace ns {

void TileLayout::clear() {
    for (auto& row : squares)
        for (auto& s : row)
            s.clear();
}

// Square (2, 2) is centred on the origin and spans -1640..1640 on both axes. Row 0 spans
// -8200..-4920 on the first axis.
TileBounds tileBounds(int row, int column) {
    const float half = kTileFeet / 2;
    return {-half + kTileFeet * float(row - 2), half + kTileFeet * float(row - 2),
            -half + kTileFeet * float(column - 2), half + kTileFeet * float(column - 2)};
}

// Column 3, row 1 gives "Tile31". With both values in 0..4, each name ends in two digits and no
// two names are the same.
std::string tileValueName(int column, int row) {
    return formatText("Tile%d%d", column, row);
}

namespace {
std::string withoutFolder(const std::string& name) {
    std::size_t cut = name.find_last_of("/\\");
    return cut == std::string::npos ? name : name.substr(cut + 1);
}
} // namespace

std::string tileScript(const TileLayout& layout) {
    std::string out;
    for (int row = 0; row < 5; ++row)
        for (int column = 0; column < 5; ++column) {
            const std::string& path = layout.at(row, column);
            if (!path.empty())
                out += formatText("%d %d %s\r\n", column + 1, row + 1, withoutFolder(path).c_str());
        }
    return out;
}

TileLayout parseTileScript(const std::string& text, const std::string& folder) {
    TileLayout layout;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::istringstream fields(line);
        int column = 0, row = 0;
        std::string name;
        // Lines that do not start with two numbers are skipped. The rest of the line, past leading
        // white space, is the name, so a name may contain spaces.
        if (!(fields >> column >> row)) continue;
        std::getline(fields >> std::ws, name);
        name = withoutFolder(name);
        // A zero byte would cut the name short wherever it is used as a path, and a script cannot hold a
        // name that starts with white space (the reader skips it): such lines do not read.
        if (column < 1 || column > 5 || row < 1 || row > 5 || name.empty() ||
            name.find('\0') != std::string::npos || std::isspace(static_cast<unsigned char>(name[0])))
            continue;
        // A later line for the same square replaces an earlier one.
        layout.at(row - 1, column - 1) = withTrailingSeparator(folder) + name;
    }
    return layout;
}

TileLayout readTileSettings(SettingsStore& store) {
    TileLayout layout;
    // Without value Number every square stays empty. A missing square value also reads as empty,
    // and the value of Number itself is not checked.
    if (!store.read("Tiles", "Number")) return layout;
    for (int row = 0; row < 5; ++row)
        for (int column = 0; column < 5; ++column)
            layout.at(row, column) = store.read("Tiles", tileValueName(column, row)).value_or("");
    return layout;
}

void writeTileSettings(SettingsStore& store, const TileLayout& layout) {
    store.write("Tiles", "Number", "25");
    for (int row = 0; row < 5; ++row)
        for (int column = 0; column < 5; ++column)
            store.write("Tiles", tileValueName(column, row), layout.at(row, column));
}

} // namespace ns
