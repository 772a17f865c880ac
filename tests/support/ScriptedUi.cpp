/*
 * Implements Ui for tests by recording each call as a UiCall in calls, before any answer is
 * chosen. Replies are popped from the front of the matching queue. An empty queue adds a test
 * failure and returns a cancel-like default, so the code under test keeps running. The queue
 * helpers return the object for chaining, and expectAllUsed checks at the end that nothing
 * scripted was left over. Progress windows report their positions and captions back into this
 * object's vectors.
 */
#include "support/ScriptedUi.h"

#include "platform/NumberText.h"

#include <gtest/gtest.h>

namespace ns::test {

namespace {
// Holds a reference to the ScriptedUi, so it must not outlive it. The range is ignored.
class ScriptedProgress : public Progress {
  public:
    explicit ScriptedProgress(ScriptedUi& ui) : ui_(ui) {}
    void setRange(int, int) override {}
    void setPosition(int position) override { ui_.progressPositions.push_back(position); }
    void setCaption(const std::string& caption) override { ui_.progressCaptions.push_back(caption); }

  private:
    ScriptedUi& ui_;
};
} // namespace

ScriptedUi& ScriptedUi::file(const std::string& path) {
    // Scripts one accepted dialog returning a single path. files_ scripts one dialog returning
    // several, and cancelFile pushes a default FileChoice, the same value an unscripted dialog
    // returns.
    FileChoice c;
    c.ok = true;
    c.paths.push_back(path);
    files.push_back(c);
    return *this;
}

ScriptedUi& ScriptedUi::files_(const std::vector<std::string>& paths) {
    FileChoice c;
    c.ok = true;
    c.paths = paths;
    files.push_back(c);
    return *this;
}

ScriptedUi& ScriptedUi::cancelFile() {
    files.push_back(FileChoice{});
    return *this;
}

// Returns copies of the recorded calls of one kind, in call order.
std::vector<UiCall> ScriptedUi::ofKind(UiCall::Kind kind) const {
    std::vector<UiCall> out;
    for (const auto& c : calls)
        if (c.kind == kind) out.push_back(c);
    return out;
}

UiCall ScriptedUi::lastMessage() const {
    auto m = messages();
    if (m.empty()) {
        ADD_FAILURE() << "no message box was shown";
        // Returns a blank message so the caller can still read its fields after the failure.
        return UiCall{UiCall::Kind::Message, {}, {}, Icon::None, Buttons::Ok, {}, {}, 0};
    }
    return m.back();
}

// Compares only the text field, exactly, never the title.
bool ScriptedUi::sawText(const std::string& text) const {
    for (const auto& c : calls)
        if (c.text == text) return true;
    return false;
}

// EXPECT rather than ASSERT, so every leftover queue is reported, not just the first.
void ScriptedUi::expectAllUsed() const {
    EXPECT_TRUE(answers.empty()) << answers.size() << " scripted answers unused";
    EXPECT_TRUE(files.empty()) << files.size() << " scripted files unused";
    EXPECT_TRUE(numbers.empty()) << numbers.size() << " scripted numbers unused";
    EXPECT_TRUE(lodNumbers.empty()) << lodNumbers.size() << " scripted LOD numbers unused";
    EXPECT_TRUE(checkReplies.empty()) << checkReplies.size() << " scripted check-box answers unused";
    EXPECT_TRUE(angles.empty()) << angles.size() << " scripted filter angles unused";
    EXPECT_TRUE(colors.empty()) << colors.size() << " scripted colours unused";
}

void ScriptedUi::message(const std::string& text, const std::string& title, Icon icon) {
    calls.push_back({UiCall::Kind::Message, text, title, icon, Buttons::Ok, {}, {}, 0});
}

Answer ScriptedUi::ask(const std::string& text, const std::string& title, Icon icon, Buttons buttons) {
    calls.push_back({UiCall::Kind::Ask, text, title, icon, buttons, {}, {}, 0});
    if (answers.empty()) {
        ADD_FAILURE() << "unscripted question: " << title << ": " << text;
        // An unscripted question answers Cancel when Cancel is offered and No otherwise.
        return buttons == Buttons::YesNoCancel ? Answer::Cancel : Answer::No;
    }
    Answer a = answers.front();
    answers.pop_front();
    return a;
}

FileChoice ScriptedUi::chooseFile(const FileRequest& request) {
    calls.push_back({UiCall::Kind::ChooseFile, {}, request.title, Icon::None, Buttons::Ok, request, {}, 0});
    if (files.empty()) {
        ADD_FAILURE() << "unscripted file dialog: " << request.title;
        return {};
    }
    FileChoice c = files.front();
    files.pop_front();
    return c;
}

int ScriptedUi::getNumber(const NumberRequest& request) {
    // The title is fixed and the request's mode goes into the mode slot.
    calls.push_back({UiCall::Kind::GetNumber,
                     request.label,
                     "Enter Data",
                     Icon::None,
                     Buttons::Ok,
                     {},
                     request,
                     static_cast<int>(request.mode)});
    if (numbers.empty()) {
        ADD_FAILURE() << "unscripted number entry: " << request.label;
        return kNumberCancelled;
    }
    int n = numbers.front();
    numbers.pop_front();
    return n;
}

int ScriptedUi::getLodNumber(int current, int lodCount) {
    // The current LOD number is recorded as decimal text, and the LOD count goes into the mode
    // slot.
    calls.push_back({UiCall::Kind::GetLodNumber,
                     std::to_string(current),
                     "Select LOD",
                     Icon::None,
                     Buttons::Ok,
                     {},
                     {},
                     lodCount});
    if (lodNumbers.empty()) {
        ADD_FAILURE() << "unscripted LOD number entry";
        return kLodNumberCancelled;
    }
    int n = lodNumbers.front();
    lodNumbers.pop_front();
    return n;
}

std::optional<double> ScriptedUi::getFilterAngle(double current) {
    calls.push_back({UiCall::Kind::FilterAngle,
                     angleText(current),
                     "Shader Filter Angle",
                     Icon::None,
                     Buttons::Ok,
                     {},
                     {},
                     0});
    // An unscripted angle returns nothing, the same as a scripted Cancel.
    if (angles.empty()) {
        ADD_FAILURE() << "unscripted filter angle";
        return std::nullopt;
    }
    std::optional<double> a = angles.front();
    angles.pop_front();
    return a;
}

std::optional<ChosenColor> ScriptedUi::chooseColor(const ChosenColor& start) {
    calls.push_back(
        {UiCall::Kind::ChooseColor,
         std::to_string(start.red) + " " + std::to_string(start.green) + " " + std::to_string(start.blue),
         "Color",
         Icon::None,
         Buttons::Ok,
         {},
         {},
         0});
    if (colors.empty()) {
        ADD_FAILURE() << "unscripted colour chooser";
        return std::nullopt;
    }
    // As with angles, an empty optional in the queue stands for Cancel.
    std::optional<ChosenColor> c = colors.front();
    colors.pop_front();
    return c;
}

std::unique_ptr<Progress> ScriptedUi::progress(const std::string& caption) {
    // The opening caption goes both into calls and into progressCaptions. Later setCaption calls
    // append to progressCaptions only.
    calls.push_back({UiCall::Kind::Progress, caption, {}, Icon::None, Buttons::Ok, {}, {}, 0});
    progressCaptions.push_back(caption);
    return std::make_unique<ScriptedProgress>(*this);
}

void ScriptedUi::beep(Beep kind) {
    // The beep kind is kept as an int in the mode slot.
    calls.push_back({UiCall::Kind::Beep, {}, {}, Icon::None, Buttons::Ok, {}, {}, static_cast<int>(kind)});
}

CheckAnswer ScriptedUi::askRemoveSubtree(CheckQuestion& q) {
    calls.push_back({UiCall::Kind::AskCheck,
                     q.text,
                     q.title,
                     Icon::None,
                     Buttons::YesNoCancel,
                     {},
                     {},
                     q.checked ? 1 : 0});
    // The mode slot already holds 1 if the box was shown checked. An unscripted question returns
    // Abort.
    if (checkReplies.empty()) {
        ADD_FAILURE() << "unscripted question: " << q.title << ": " << q.text;
        return CheckAnswer::Abort;
    }
    CheckReply r = checkReplies.front();
    checkReplies.pop_front();
    // The box state is overwritten only when the reply carries one.
    if (r.checked) q.checked = *r.checked;
    return r.answer;
}

} // namespace ns::test
