#pragma once
// What the number dialogs share: one edit, OK and Cancel. OK beeps and keeps the dialog open until the
// text reads as a number; Cancel leaves the dialog's "cancelled" number.
#include <QDialog>

#include <optional>
#include <string>

class QLineEdit;
class QVBoxLayout;

namespace ns {

class NumberEntryDlg : public QDialog {
    Q_OBJECT
  public:
    // The number accepted, or the cancelled value.
    int number() const { return number_; }
    QLineEdit* edit() const { return edit_; }

  protected:
    NumberEntryDlg(int cancelled, const QString& title, QWidget* parent);
    // The edit, starting with text, all of it selected and focused once finish() has run.
    QLineEdit* makeEdit(const QString& text);
    // Adds OK and Cancel below the fields.
    void finish(QVBoxLayout* layout);
    // The number the text gives, or nothing to refuse it.
    virtual std::optional<int> read(const std::string& text) = 0;

  private:
    void tryAccept();
    int number_;
    QLineEdit* edit_ = nullptr;
};

} // namespace ns
