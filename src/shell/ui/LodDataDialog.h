#pragma once
// The LOD data view: what the loaded model is, where it lies and how large the database is.
#include <QWidget>

#include <map>

class QFormLayout;
class QLineEdit;
class QPushButton;

namespace ns {

class ShellHost;

class LodDataDialog : public QWidget {
    Q_OBJECT
  public:
    LodDataDialog(ShellHost& host, QWidget* parent = nullptr);
    // Shows the fields of the model as it is loaded.
    void refresh();

    // A field by its label ("LOD #:", "Vectors:", ...) and a button by its caption.
    QLineEdit* field(const QString& label) const;
    QPushButton* button(const QString& caption) const;

  private:
    QLineEdit* addField(QFormLayout* form, const QString& label);
    QPushButton* addButton(const QString& caption);
    void onSelectLod();

    ShellHost& host_;
    std::map<QString, QLineEdit*> fields_;
    std::map<QString, QPushButton*> buttons_;
};

} // namespace ns
