#pragma once
// The texture mapping dialog without its widgets: the working set of (u, v) pairs of the selected
// polygons that use one texture position, every control as an operation on it, the join of nearly equal
// coordinates, the drawing pass over the texture picture, the area search and the exported outline map.
#include "database/ObjectDatabase.h"
#include "drawing/Canvas.h"
#include "drawing/ViewState.h"
#include "lodmodel/LodModel.h"
#include "platform/Ui.h"
#include "session/Workspace.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ns {

// pType 6..13 and 18..26 carry texture coordinates.
bool isTexturedType(int32_t pType);

// One textured side of a PT, CP or LP node in the working set. Side B is a flag of its own: a node
// number with 16384 added would name another node in a LOD of that many nodes.
struct TexMapPolygon {
    int node = -1;
    bool sideB = false;
    int offset = 0; // of its first pair in the coordinate list
    int count = 0;
};

struct TexMapWorkingSet {
    std::vector<int> selection; // the editor's selection, copied on opening
    int position = -1;          // in the Root's texture table
    std::vector<TexMapPolygon> polygons;
    std::vector<TexCoord> coords;
    int current = -1; // the polygon chosen in "Select Node"
};

// The textured side of a node that the working set means, or null.
const Primitive* texMapSide(const LodModel& model, int node, bool sideB);
Primitive* texMapSide(LodModel& model, int node, bool sideB);
// The (u, v) pairs a side holds: its table, at most nVert of them.
int texCoordCount(const Primitive& prim);

// Walks the selection in order (sides A, then B of LP nodes) and gathers the sides of position t.
TexMapWorkingSet buildWorkingSet(const LodModel& model, const std::vector<int>& selection, int position);
// The texture position of the first textured side found in the selection, if any.
std::optional<int> firstTexturePosition(const LodModel& model, const std::vector<int>& selection);
// Writes the coordinate list back into the polygons (a polygon whose table changed size keeps its own).
void writeBack(LodModel& model, const TexMapWorkingSet& set);

// ---- Coordinate operations (the whole list) ----
// The centre of the bounding box; (0.5, 0.5) for an empty list.
TexCoord coordCentre(const std::vector<TexCoord>& coords);
void moveCoords(std::vector<TexCoord>& coords, float du, float dv);
// Scales u and v about the centre by their own factors.
void scaleCoords(std::vector<TexCoord>& coords, float fu, float fv);
// Positive degrees turn clockwise on the screen (v grows downwards).
void rotateCoords(std::vector<TexCoord>& coords, float degrees);
void mirrorCoords(std::vector<TexCoord>& coords, bool horizontal);
// Everything into 0 .. 1 by the common range of u and v, then each centred at 0.5. A list whose values
// are all equal ends at 0.5 (no division by zero).
void normaliseCoords(std::vector<TexCoord>& coords);

enum class TexMapArrow { Left, Right, Up, Down }; // "<" ">" "^" "v"
enum class SkewEdges { None, TopLeft, BottomRight, Both };
// The skew of one arrow with step k; a zero range along the axis t is read from changes nothing.
void skewCoords(std::vector<TexCoord>& coords, TexMapArrow arrow, SkewEdges edges, float k);

enum class Projection { Front, Left, Top, Bottom, Back, Right };
// "Front", "Left", ... and the words of the command line ("front", "left", ...).
const char* projectionCaption(Projection p);
std::optional<Projection> projectionFromWord(const std::string& word);
// Projects the polygons facing direction d at angle A or more; returns how many were projected. Then
// normalises the whole list. A polygon with a vertex outside its owner's vector table keeps its pairs.
int projectCoords(const LodModel& model, TexMapWorkingSet& set, Projection d, float angleDegrees);

// ---- Join ----
// Joins the pairs of the nodes (all when `only` is null, else those listed) whose sides use position
// t: for every node i in order, every pair p of its side A, every pair q of another node's sides within
// tolerance on both axes takes p. Earlier nodes win. Returns the number of pairs changed. The indexed
// version gives the same coordinates and count as the plain walk.
int64_t joinTexVerts(LodModel& model, int position, const std::vector<int>* only, float tolerance);
int64_t joinTexVertsReference(LodModel& model, int position, const std::vector<int>* only, float tolerance);

// ---- Export ----
// The N x N indices of the outline map of every side A of position t: the palette entry nearest to
// white as background, the one nearest to black for lines (both end points included); u and v clamped
// to 0 .. 1 and a pixel at N kept at N - 1.
std::vector<uint8_t> texMapBitmap(const LodModel& model, int position, int size, const PaletteEntry& palette);
// The palette of the texture at position t, a grey ramp when the texture or its palette is missing.
PaletteEntry texMapPalette(const ObjectDatabase& db, const LodModel& model, int position);
// Writes the outline map as an 8-bit bitmap; reports success or failure as the dialog does.
bool writeTexMapFile(const ObjectDatabase& db, const LodModel& model, int position, int size,
                     const std::filesystem::path& file, Ui& ui);

// The texture number of Root position t when it lies in the directory, else -1.
int texturePositionNumber(const ObjectDatabase& db, const LodModel& model, int position);
// The picture of texture number n (empty when it cannot be decoded or its palette is missing).
Picture texturePicture(const ObjectDatabase& db, int number);

// ---- The dialog's state and controls ----
enum class StepSize { Normal, Times10, Tenth }; // "x10" and "x0.1"

struct TexMapOptions {
    bool hideTexture = false;
    bool all = false;
    StepSize step = StepSize::Normal;
    bool slow = false;
    bool resize = false;
    bool skew = false; // "On"
    bool topLeft = false, bottomRight = false;
    bool unSkew = false;
    float angle = 45.0f;
};

struct TexMapContext {
    LodModel& model;
    ObjectDatabase& db;
    Ui& ui;
    TexMapRunSettings& run;
    int minSearchArea = 2;
    // The editor window's selection, taken again when the copy became empty.
    std::function<std::vector<int>()> editorSelection;
};

enum class JoinOutcome { NotRun, Clamped, Joined };

class TextureMapping {
  public:
    explicit TextureMapping(TexMapContext context);

    // Copies the selection, builds the set for the first textured side found; warns when there is none.
    void open(const std::vector<int>& selection);
    const TexMapWorkingSet& set() const { return set_; }
    TexMapOptions& options() { return options_; }
    const TexMapOptions& options() const { return options_; }
    const Picture& picture() const { return picture_; }
    int textureNumber() const { return textureNumber_; }

    // "Select Texture": "%d [%d]" per Root entry.
    std::vector<std::string> textureLines() const;
    // False (nothing changed) for a position whose texture number is not in the directory.
    bool chooseTexture(int position);
    // "Select Node": the item text, "%s-Side B" for side B.
    std::vector<std::string> nodeLines() const;
    void choosePolygon(int index);
    // "Edit Verts" works on the current polygon's slice of the list.
    std::vector<TexCoord> currentSlice() const;
    bool setCurrentSlice(const std::vector<TexCoord>& pairs);

    std::string angleText() const;     // "%6.2f"
    std::string toleranceText() const; // "%6.5f"
    // The boxes as typed; text that is not a number is refused (false, the value stays).
    bool setAngleText(const std::string& text);
    bool setToleranceText(const std::string& text);

    void arrow(TexMapArrow a, bool big);
    void incDec(bool inc);
    void rotate(bool cw);
    void mirror(bool horizontal);
    int project(Projection d);
    // "Join Verts": Joined means the dialog closes as with "Cancel" (the LOD holds the joins).
    JoinOutcome join();
    int64_t lastJoined() const { return joined_; }
    // "Export Map...": asks the file and the size, then writes.
    bool exportMap();
    // "Apply": write back, changed, beep, rebuild, first line current.
    void apply();
    // "Accept": write back as "Apply" (the dialog closes with 1).
    void accept();

    // The drawing pass over a square area of side w.
    void draw(Canvas& canvas, int w, Rgb background) const;
    // The nodes with a drawn vertex in the rectangle of a drag (widened by minSearchArea), at most 10.
    std::vector<int> areaSearch(Point a, Point b, int w) const;

  private:
    void rebuild(int position);
    float stepFactor() const;
    void pass(Canvas& canvas, int w, const IntRect* pick, std::vector<int>* hits) const;

    TexMapContext c_;
    TexMapWorkingSet set_;
    TexMapOptions options_;
    Picture picture_;
    int textureNumber_ = -1;
    int64_t joined_ = 0;
};

constexpr int kTexMapMaxHits = 10;

} // namespace ns
