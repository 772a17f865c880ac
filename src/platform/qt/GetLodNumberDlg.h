#pragma once
// "Select LOD" (a LOD number up to the last one; Cancel gives -1). The same dialog serves
// "Shader Filter Angle" (FilterAngleDlg), which edits the shading filter angle.
#include "platform/qt/NumberEntryDlg.h"

class QFormLayout;

namespace ns {

class GetLodNumberDlg : public NumberEntryDlg {
    Q_OBJECT
  public:
    // LOD mode.
    GetLodNumberDlg(int currentLod, int lodCount, QWidget* parent = nullptr);
    // Angle mode: the edit starts with the angle; OK stores the typed value in angle() and number()
    // gives it truncated.
    GetLodNumberDlg(double angle, QWidget* parent = nullptr);

    double angle() const { return angle_; }

    static int askLod(int currentLod, int lodCount, QWidget* parent);

  private:
    QFormLayout* build(const QString& label, const QString& text);
    std::optional<int> read(const std::string& text) override;
    bool angleMode_;
    int lodCount_ = 0;
    double angle_ = 0;
};

} // namespace ns
