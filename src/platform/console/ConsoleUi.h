#pragma once
// The command-line face of the Ui seam: messages go to stderr as "Title: text"; questions are answered
// by the --yes / --no flags, and without them the question is refused rather than guessed. The commands
// give operations their files and numbers directly, so a file dialog or number entry is declined.
#include "platform/Ui.h"

#include <optional>

namespace ns {

class ConsoleUi : public Ui {
  public:
    std::optional<bool> answer;  // from --yes / --no
    std::optional<double> angle; // from --angle; without it the filter angle is taken as preset
    bool unanswered = false;     // a question was asked that no flag answered
    int errors = 0;              // error boxes shown
    bool quietProgress = false;
    std::optional<CheckAnswer> removeSubtree; // from --remove-subtree yes|no|abort
    bool noCombine = false;                   // --no-combine: the check box is cleared on Yes

    void message(const std::string& text, const std::string& title, Icon icon) override;
    Answer ask(const std::string& text, const std::string& title, Icon icon, Buttons buttons) override;
    FileChoice chooseFile(const FileRequest& request) override;
    int getNumber(const NumberRequest& request) override;
    int getLodNumber(int current, int lodCount) override;
    std::optional<double> getFilterAngle(double current) override;
    // A terminal has no colour chooser: always cancelled.
    std::optional<ChosenColor> chooseColor(const ChosenColor& start) override;
    std::unique_ptr<Progress> progress(const std::string& caption) override;
    void beep(Beep kind) override;
    CheckAnswer askRemoveSubtree(CheckQuestion& question) override;
};

} // namespace ns
