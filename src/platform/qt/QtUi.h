#pragma once
// The editor's face of the Ui seam: real Qt dialogs parented to the main window.
#include "platform/Ui.h"

#include <memory>

class QFileDialog;
class QMessageBox;
class QString;
class QWidget;

namespace ns {

class QtUi : public Ui {
  public:
    explicit QtUi(QWidget* parent = nullptr) : parent_(parent) {}
    void setParent(QWidget* parent) { parent_ = parent; }

    void message(const std::string& text, const std::string& title, Icon icon) override;
    Answer ask(const std::string& text, const std::string& title, Icon icon, Buttons buttons) override;
    FileChoice chooseFile(const FileRequest& request) override;
    int getNumber(const NumberRequest& request) override;
    // The angle mode tells Cancel from a typed -99.
    std::optional<int> getAngle(const NumberRequest& request) override;
    int getLodNumber(int current, int lodCount) override;
    std::optional<double> getFilterAngle(double current) override;
    // QColorDialog, fully opened; its 16 custom colours are black at the first use of the run and
    // keep what the user puts there until the program ends.
    std::optional<ChosenColor> chooseColor(const ChosenColor& start) override;
    std::unique_ptr<Progress> progress(const std::string& caption) override;
    void beep(Beep kind) override;
    CheckAnswer askRemoveSubtree(CheckQuestion& question) override;

  private:
    QWidget* parent_;
};

// The box message and ask show (not yet shown): wide enough for its title, and text whose lines hold
// tabs laid out as aligned columns.
std::unique_ptr<QMessageBox> makeMessageBox(const std::string& text, const std::string& title, Icon icon,
                                            Buttons buttons, QWidget* parent);
// Text with tabs as an HTML table, one row per line and one cell per tab-separated part.
QString tabbedTextAsTable(const std::string& text);

// The file dialog chooseFile runs for a request (not yet shown).
std::unique_ptr<QFileDialog> makeFileDialog(const FileRequest& request, QWidget* parent);
// Sets the colour chooser's custom colours to black, once per run.
void prepareCustomColors();

// "Name (patterns);;Name (patterns)" for a Qt file dialog.
std::string qtFilterString(const FileRequest& request);

} // namespace ns
