#pragma once
// The texture set viewer without its widgets: the texture list of one model (the loaded model's Root, or
// the LOD1 of a parent read straight from KoreaObj.lod), its sets, the thumbnail grid with its click rule,
// the labels, replace and export. Each texture is decoded once per opening, "Replace" or "Refresh".
#include "database/ObjectDatabase.h"
#include "drawing/Canvas.h"
#include "drawing/ViewState.h"
#include "platform/Ui.h"
#include "session/LodDocument.h"

#include <optional>
#include <string>
#include <vector>

namespace ns {

// Where the list comes from.
struct TextureViewerSource {
    std::string name;
    int lodNumber = -1; // -1: "N/A"
    std::vector<int> textures;
    int sets = 1;
};

// The loaded model's Root list with 1 set; a model from a file is "External Model", LOD "N/A".
TextureViewerSource viewerSourceForModel(const LodDocument& doc);
// The texture table of parent p's LOD1 with its textureSets; nothing when the parent is 0 or not held,
// its LOD1 is not a LOD of the directory, or its image cannot be read (said so).
std::optional<TextureViewerSource> viewerSourceForParent(const ObjectDatabase& db, long long parent,
                                                         const std::string& name, Ui& ui);

constexpr int kViewerCells = 20, kViewerColumns = 5, kViewerRows = 4;

// The grid in pixels, relative to the frame's top-left: the template's dialog units times 1.5.
struct ViewerGeometry {
    static IntRect frame();     // 371 x 298 units
    static IntRect cell(int i); // 75 x 75 units at a pitch of 74, from one unit below the frame's top
};

struct ViewerLabels {
    std::string model, lod, textures, sets, perSet, setNumber, setOf, textId, size, palette;
};

class TextureViewer {
  public:
    TextureViewer(ObjectDatabase& db, Ui& ui, TextureViewerSource source);

    // Nothing to show: the viewer closes at once.
    bool empty() const { return source_.textures.empty(); }
    int count() const { return int(source_.textures.size()); }
    int sets() const { return sets_; }
    int perSet() const { return count() / sets_; }
    int currentSet() const { return set_; }
    int selected() const { return selected_; }
    const TextureViewerSource& source() const { return source_; }
    ViewerLabels labels();

    // Reads "Sets" (below 1 or not a number: 1), clamps the set and the selection; true when the
    // text was taken as typed.
    bool readSets(const std::string& text);
    // "Refresh": reads "Sets" and decodes again.
    void refresh(const std::string& setsText);
    void previous(); // "<"
    void next();     // ">"
    // A left release at p (frame coordinates); true when it selected a cell.
    bool release(Point p);
    void selectCell(int cell);

    // The decoded picture of list entry e (decoded on first use), null when it cannot be decoded.
    const Picture* picture(int entry);
    int decodedSide(int entry);
    // How many decodes ran since the viewer opened (for the once-per-opening rule).
    int decodes() const { return decodes_; }

    // "Replace Texture": the bitmap replaces the selected texture number (0 and 1 too).
    bool replaceSelected();
    // "Export Texture": asks for the file, then exports the selected texture.
    bool exportSelected();

    void draw(Canvas& canvas, Rgb background);

  private:
    struct Decoded {
        bool done = false;
        int side = 0;
        Picture picture;
    };
    void clampSelection();
    Decoded& decoded(int entry);

    ObjectDatabase& db_;
    Ui& ui_;
    TextureViewerSource source_;
    int sets_ = 1;
    int set_ = 0;
    int selected_ = 0;
    std::vector<Decoded> cache_;
    int decodes_ = 0;
};

} // namespace ns
