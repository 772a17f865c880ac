#pragma once
// Test face of the Ui seam: records every call with its exact text, title and icon, answers from
// queues filled by the test, and fails the test on a question, file dialog or number entry that the
// test did not script.
#include "platform/Ui.h"

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace ns::test {

struct UiCall {
    enum class Kind {
        Message,
        Ask,
        ChooseFile,
        GetNumber,
        GetLodNumber,
        FilterAngle,
        ChooseColor,
        Progress,
        Beep,
        AskCheck
    };
    Kind kind;
    std::string text;
    std::string title;
    Icon icon = Icon::None;
    Buttons buttons = Buttons::Ok;
    FileRequest file;
    NumberRequest number;
    int mode = 0; // the number entry's mode, the LOD count of the LOD number entry, the beep kind; for
                  // AskCheck 1 when the check box was shown checked
};

// The answer to a question with a check box; without a state the box is left as shown.
struct CheckReply {
    CheckAnswer answer = CheckAnswer::Abort;
    std::optional<bool> checked;
};

class ScriptedUi : public Ui {
  public:
    std::deque<Answer> answers;
    std::deque<FileChoice> files;
    std::deque<int> numbers;
    std::deque<int> lodNumbers;
    std::deque<CheckReply> checkReplies;
    // Filter angles typed, nothing for Cancel; colours chosen, nothing for Cancel.
    std::deque<std::optional<double>> angles;
    std::deque<std::optional<ChosenColor>> colors;
    std::vector<UiCall> calls;
    // Positions set on progress windows, in order, and the captions shown.
    std::vector<int> progressPositions;
    std::vector<std::string> progressCaptions;

    // Queue helpers.
    ScriptedUi& answer(Answer a) {
        answers.push_back(a);
        return *this;
    }
    ScriptedUi& file(const std::string& path);
    ScriptedUi& files_(const std::vector<std::string>& paths);
    ScriptedUi& cancelFile();
    ScriptedUi& number(int n) {
        numbers.push_back(n);
        return *this;
    }
    ScriptedUi& removeSubtree(CheckAnswer a, std::optional<bool> checked = {}) {
        checkReplies.push_back({a, checked});
        return *this;
    }

    std::vector<UiCall> ofKind(UiCall::Kind kind) const;
    std::vector<UiCall> messages() const { return ofKind(UiCall::Kind::Message); }
    // The last message box; fails the test when there was none.
    UiCall lastMessage() const;
    bool sawText(const std::string& text) const;
    // Fails the test if some scripted answer was never used.
    void expectAllUsed() const;

    void message(const std::string& text, const std::string& title, Icon icon) override;
    Answer ask(const std::string& text, const std::string& title, Icon icon, Buttons buttons) override;
    FileChoice chooseFile(const FileRequest& request) override;
    int getNumber(const NumberRequest& request) override;
    int getLodNumber(int current, int lodCount) override;
    // Recorded with the preset as "%4.1f" text.
    std::optional<double> getFilterAngle(double current) override;
    // Recorded with the start colour as "r g b" text.
    std::optional<ChosenColor> chooseColor(const ChosenColor& start) override;
    std::unique_ptr<Progress> progress(const std::string& caption) override;
    void beep(Beep kind) override;
    CheckAnswer askRemoveSubtree(CheckQuestion& question) override;
};

} // namespace ns::test
