#pragma once
// A Ui that shows nothing and declines every question: for benchmarks and fuzz targets, where the
// messages are not what is measured or checked.
#include "platform/Ui.h"

namespace ns {

class SilentUi : public Ui {
  public:
    void message(const std::string&, const std::string&, Icon) override {}
    Answer ask(const std::string&, const std::string&, Icon, Buttons buttons) override {
        return buttons == Buttons::YesNoCancel ? Answer::Cancel : Answer::No;
    }
    FileChoice chooseFile(const FileRequest&) override { return {}; }
    int getNumber(const NumberRequest&) override { return kNumberCancelled; }
    int getLodNumber(int, int) override { return kLodNumberCancelled; }
    std::optional<double> getFilterAngle(double) override { return std::nullopt; }
    std::optional<ChosenColor> chooseColor(const ChosenColor&) override { return std::nullopt; }
    std::unique_ptr<Progress> progress(const std::string&) override { return std::make_unique<NoProgress>(); }
    void beep(Beep) override {}
    CheckAnswer askRemoveSubtree(CheckQuestion&) override { return CheckAnswer::Abort; }

  private:
    struct NoProgress : Progress {
        void setRange(int, int) override {}
        void setPosition(int) override {}
        void setCaption(const std::string&) override {}
    };
};

} // namespace ns
