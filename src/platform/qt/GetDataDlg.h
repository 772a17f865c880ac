#pragma once
// "Enter Data": one label and one edit, as the request gives them; Cancel gives -99.
#include "platform/Ui.h"
#include "platform/qt/NumberEntryDlg.h"

namespace ns {

class GetDataDlg : public NumberEntryDlg {
    Q_OBJECT
  public:
    GetDataDlg(const NumberRequest& request, QWidget* parent = nullptr);
    // Shows the dialog modally and returns number().
    static int ask(const NumberRequest& request, QWidget* parent);

  private:
    std::optional<int> read(const std::string& text) override;
    NumberMode mode_;
};

} // namespace ns
