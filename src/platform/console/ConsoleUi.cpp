/*
 * Answers the Ui calls on a terminal. Text goes to stderr, and questions are settled by the
 * answers already stored in the object's public fields. A question no field answers sets
 * unanswered, and error boxes are counted in errors, so the caller can tell such a run from a real
 * answer. Progress prints only captions.
 */
#include "platform/console/ConsoleUi.h"

#include <cstdio>

namespace ns {

namespace {
// A terminal shows only the caption, when the window opens and when it changes.
class ConsoleProgress : public Progress {
  public:
    // The opening caption goes through setCaption, so quiet hides it as well.
    ConsoleProgress(const std::string& caption, bool quiet) : quiet_(quiet) { setCaption(caption); }
    void setRange(int, int) override {}
    void setPosition(int) override {}
    void setCaption(const std::string& caption) override {
        if (!quiet_) std::fprintf(stderr, "%s...\n", caption.c_str());
    }

  private:
    bool quiet_;
};
} // namespace

void ConsoleUi::message(const std::string& text, const std::string& title, Icon icon) {
    // Only error-icon messages are counted; the caller reads errors after the run.
    if (icon == Icon::Error) ++errors;
    std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
}

Answer ConsoleUi::ask(const std::string& text, const std::string& title, Icon, Buttons buttons) {
    std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
    if (!answer) {
        unanswered = true;
        std::fprintf(stderr, "(not answered: run again with --yes or --no)\n");
        // Without a flag the refusing choice is returned: Cancel where it is offered, else No, so
        // a YesNo question gives No.
        return buttons == Buttons::YesNoCancel ? Answer::Cancel : Answer::No;
    }
    std::fprintf(stderr, "-> %s\n", *answer ? "yes" : "no");
    // An Ok box returns Ok whichever flag was given.
    if (buttons == Buttons::Ok) return Answer::Ok;
    return *answer ? Answer::Yes : Answer::No;
}

FileChoice ConsoleUi::chooseFile(const FileRequest& request) {
    std::fprintf(stderr, "%s: no file given\n", request.title.c_str());
    return {};
}

int ConsoleUi::getNumber(const NumberRequest& request) {
    std::fprintf(stderr, "Enter Data: %s (no number given)\n", request.label.c_str());
    return kNumberCancelled;
}

int ConsoleUi::getLodNumber(int, int) {
    return kLodNumberCancelled;
}

std::optional<double> ConsoleUi::getFilterAngle(double current) {
    // A given --angle wins. Otherwise the preset current value is returned as if accepted, so this
    // call never cancels.
    return angle ? *angle : current;
}

std::optional<ChosenColor> ConsoleUi::chooseColor(const ChosenColor&) {
    std::fprintf(stderr, "Color: no colour chooser here\n");
    return std::nullopt;
}

std::unique_ptr<Progress> ConsoleUi::progress(const std::string& caption) {
    return std::make_unique<ConsoleProgress>(caption, quietProgress);
}

void ConsoleUi::beep(Beep) {
    std::fputc('\a', stderr);
}

CheckAnswer ConsoleUi::askRemoveSubtree(CheckQuestion& q) {
    std::fprintf(stderr, "%s: %s [%s: %s]\n", q.title.c_str(), q.text.c_str(), q.checkLabel.c_str(),
                 q.checked ? "on" : "off");
    if (!removeSubtree) {
        unanswered = true;
        std::fprintf(stderr, "(not answered: run again with --remove-subtree yes|no|abort)\n");
        // An unanswered paste question gives Abort, which stops the paste rather than guessing.
        return CheckAnswer::Abort;
    }
    // noCombine clears the box only on Yes, the one answer on which its state is reported back.
    if (*removeSubtree == CheckAnswer::Yes && noCombine) q.checked = false;
    const char* names[] = {"yes", "no", "abort"};
    // Indexing by the enum's value relies on CheckAnswer's order Yes, No, Abort matching these
    // names.
    std::fprintf(stderr, "-> %s\n", names[static_cast<int>(*removeSubtree)]);
    return *removeSubtree;
}

} // namespace ns
