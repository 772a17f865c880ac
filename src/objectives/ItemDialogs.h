#pragma once
// What the objective editor's three item dialogs compute: the feature dialog, the point header dialog and
// the point dialog. Each model holds the values its dialog's boxes show; the dialog puts what was typed
// into `fields` before an action and shows `fields` after it.
#include "database/ObjectDatabase.h"
#include "platform/Ui.h"
#include "session/ObjectiveState.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace ns {

extern const char* const kFeatureDialogTitle; // "Feature (FED) Edit "
extern const char* const kHeaderDialogTitle;  // "Point Header Data Details"
extern const char* const kPointDialogTitle;   // "PD Data"
extern const char* const kPointNotLastText;   // "This PD is not last in this PHD list."
extern const char* const kPointNotLastTitle;  // "PD Not Last"

// The arrow buttons: "<" X - step, ">" X + step, "v" Y - step, "^" Y + step.
enum class ItemArrow { Left, Right, Down, Up };

// The "Offsets" group: the click point's X and Y (and "0.0" for Z) under "Paste X/Y" when there is one,
// else the last offsets under "Apply Offsets".
struct OffsetsView {
    std::string caption;
    std::array<std::string, 3> texts;
};
OffsetsView offsetsView(const ObjectiveEditMemory& memory);

// The step box ("%5.0f") and the increment box ("%d").
std::string stepText(float step);
std::string incrementText(int increment);

struct FeatureFields {
    std::array<uint8_t, 8> codes{}; // Domain ... Mode, Pad 1, Pad 2
    uint16_t ctIndex = 0, unk1 = 0, unk2 = 0, value = 0;
    int16_t unk3 = 0;
    int heading = 0;
    float x = 0, y = 0, z = 0;
    std::array<uint16_t, 4> parents{}; // Normal, Repaired, Damaged, Destroyed of the feature's class
};

class FeatureDialogModel {
  public:
    FeatureDialogModel(ObjectiveState& state, int feature, ObjectiveEditMemory& memory);

    FeatureFields fields;
    const FeatureEntry& feature() const { return state_.features[std::size_t(index_)]; }
    int index() const { return index_; }
    ObjectiveEditMemory& memory() { return memory_; }

    void arrow(ItemArrow a);
    void turn(bool clockwise);
    // "Apply Offsets" with the three offsets typed (remembered), or "Paste X/Y" with a click point.
    void applyOffsets(const std::array<float, 3>& typed);
    // "Update Pos": the typed position and heading go into the feature.
    void updatePosition();
    // "Normal" ... "Destroyed" (slot 0..3): the parent to show when it is at least 1; the fields are
    // stored then.
    std::optional<int> parentToShow(int slot);
    // "Update": the four typed parents go into the class record of every feature of this class and into
    // Falcon4.ct (whole file replaced); the class table in memory follows. False after a message.
    bool updateParents(ObjectDatabase& db, Ui& ui);
    // "Reload": stores the fields and reads the model again from its Normal parent's LOD. False after
    // "Error loading Feature.".
    bool reload(const ObjectDatabase& db, Ui& ui);
    // The LOD of the Normal parent for "View Textures" and "3-D Viewer" (at least 1 there); beeps and
    // gives nothing without one.
    std::optional<int> textureLod(const ObjectDatabase& db, Ui& ui) const;
    std::optional<int> viewerLod(const ObjectDatabase& db, Ui& ui) const;
    // "Accept": every field into the feature, the objective changed. "Cancel": position and heading of
    // entry back.
    void accept();
    void cancel();

  private:
    void storePosition();
    std::optional<int> normalLod(const ObjectDatabase& db) const;

    ObjectiveState& state_;
    int index_;
    ObjectiveEditMemory& memory_;
    float entryX_, entryY_, entryZ_;
    int16_t entryHeading_;
};

struct HeaderFields {
    uint16_t textureId = 0;
    int heading = 0; // 0..359
    uint8_t listType = 0;
    uint8_t runwayNumber = 0, lrBuilding = 0;
    std::array<uint8_t, 6> features{};
};

class HeaderDialogModel {
  public:
    HeaderDialogModel(ObjectiveState& state, int header);

    HeaderFields fields;
    int index() const { return index_; }

    // "Update Hding": the typed heading at once (with its sine and cosine).
    void updateHeading();
    // "OK": every field, the marks of the header's points, the objective changed.
    void ok();
    // "Cancel": the heading of entry back.
    void cancel();

  private:
    ObjectiveState& state_;
    int index_;
    PhdRecord entry_;
};

// Sets the heading of a header with its sine and cosine (degrees).
void setHeaderHeading(PhdRecord& phd, int heading);

struct PointFields {
    uint8_t type = 0; // 0..19
    float x = 0, y = 0;
    uint16_t flag = 0;
    bool first = false, last = false; // the "First PD" and "Last PD" toggles
};

class PointDialogModel {
  public:
    PointDialogModel(ObjectiveState& state, int header, int point, ObjectiveEditMemory& memory);

    PointFields fields;
    int header() const { return header_; }
    int point() const { return point_; }
    ObjectiveEditMemory& memory() { return memory_; }

    void arrow(ItemArrow a);
    // "Apply Offsets" with the X and Y offsets typed, or "Paste X/Y" with a click point.
    void applyOffsets(const std::array<float, 3>& typed);
    // The toggles exclude each other. "Last PD" on a point that is not its header's last is refused with
    // "This PD is not last in this PHD list."; false then.
    bool setLast(bool on, Ui& ui);
    void setFirst(bool on);
    // "Update X,Y".
    void updatePosition();
    // "OK": X, Y, Flag and the type; the marks again from the point's place; the objective changed.
    void ok();
    // "Cancel": X and Y of entry back.
    void cancel();

  private:
    PdRecord& target();

    ObjectiveState& state_;
    int header_, point_;
    ObjectiveEditMemory& memory_;
    float entryX_, entryY_;
};

} // namespace ns
