#pragma once
// The host seam: every message box, question, file dialog, number entry, progress window and beep
// of a core operation goes through one of these calls, so that the editor, the command-line tool
// and the tests each answer them their own way.
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ns {

enum class Icon { None, Information, Warning, Error, Question };
enum class Buttons { Ok, YesNo, YesNoCancel };
enum class Answer { Ok, Yes, No, Cancel };
enum class Beep { Default, Warning, Error };

struct FileRequest {
    enum class Mode { Open, OpenMany, Save };
    Mode mode = Mode::Open;
    std::string title;
    // Pairs of display name and pattern list, e.g. {"F4 Object File  ", "*.hdr"}.
    std::vector<std::pair<std::string, std::string>> filters;
    std::string presetName;
    std::string initialFolder;
    bool mustExist = true;
    // Lists only files the system would run (where programs carry no extension to filter by).
    bool executablesOnly = false;
};

struct FileChoice {
    bool ok = false;
    std::vector<std::string> paths; // one path unless the request was OpenMany
    int errorCode = 0;              // non-zero when the dialog itself failed
    const std::string& path() const {
        static const std::string empty;
        return paths.empty() ? empty : paths.front();
    }
};

// Cancel of the number entry, as the editor's dialogs return it.
constexpr int kNumberCancelled = -99;
constexpr int kLodNumberCancelled = -1;

// The number-entry dialog's modes (the GetDataDlg modes). Distance reads a decimal number of feet and
// gives it in thousandths; the others read a whole number.
enum class NumberMode {
    Distance = -1,
    None = 0,
    Texture = 1,
    Lod = 2,
    Parent = 3,
    TextureOrLast = 4,
    ParentOrAppend = 5,
    LodOrAppend = 6,
    LodDistance = 7,
    MaxNodes = 8,
    MinSearchArea = 9,
    Palette = 10,
    Vector = 11,
    OcdId = 12,
    Angle = 13, // whole degrees, either sign
};

// What the number entry shows: its mode, and the label and start text the core chose for it.
struct NumberRequest {
    NumberMode mode = NumberMode::None;
    std::string label;
    std::string start;
};

// A colour of the system colour chooser, each component 0 to 255.
struct ChosenColor {
    int red = 0, green = 0, blue = 0;
    bool operator==(const ChosenColor&) const = default;
};

// A question with one check box, answered Yes, No or Abort (the remove-subtree question of a block
// paste). The box shows `checked`; on Yes it holds the state the user left it in.
struct CheckQuestion {
    std::string text;
    std::string title;
    std::string checkLabel;
    bool checked = false;
};
enum class CheckAnswer { Yes, No, Abort };

class Progress {
  public:
    virtual ~Progress() = default;
    virtual void setRange(int low, int high) = 0;
    virtual void setPosition(int position) = 0;
    virtual void setCaption(const std::string& caption) = 0;
};

class Ui {
  public:
    virtual ~Ui() = default;
    virtual void message(const std::string& text, const std::string& title, Icon icon) = 0;
    virtual Answer ask(const std::string& text, const std::string& title, Icon icon, Buttons buttons) = 0;
    virtual FileChoice chooseFile(const FileRequest& request) = 0;
    // Returns the number typed, or kNumberCancelled.
    virtual int getNumber(const NumberRequest& request) = 0;
    // The number entry in angle mode: any whole number of degrees, or nothing when cancelled. Faces whose
    // number entry can tell Cancel from a typed -99 answer here; the others go through getNumber.
    virtual std::optional<int> getAngle(const NumberRequest& request) {
        int n = getNumber(request);
        if (n == kNumberCancelled) return std::nullopt;
        return n;
    }
    // The "Select LOD" dialog: returns the LOD number typed or kLodNumberCancelled.
    virtual int getLodNumber(int current, int lodCount) = 0;
    // "Shader Filter Angle" (FilterAngleDlg), preset with current: the decimal typed, or nothing when
    // cancelled. Whether the angle makes sense is the caller's to check.
    virtual std::optional<double> getFilterAngle(double current) = 0;
    // The system colour chooser, opened at start: the colour chosen, or nothing when cancelled.
    virtual std::optional<ChosenColor> chooseColor(const ChosenColor& start) = 0;
    // Progress window with the caption; closed when the object is destroyed.
    virtual std::unique_ptr<Progress> progress(const std::string& caption) = 0;
    virtual void beep(Beep kind) = 0;
    // "Subtree or DOF in Block": Yes removes the leading SubTree or DOF, No keeps it, Abort stops.
    virtual CheckAnswer askRemoveSubtree(CheckQuestion& question) = 0;
};

} // namespace ns
