/*
 * Builds a modal dialog with three fields, filled with 10, 10 and 1, for the vector, normal and
 * texture counts. OK runs tryAccept(), which accepts the dialog only when every field parses to a
 * whole number in int range, and only then sets numbers().
 */
#include "shell/ui/NewModelDlg.h"

#include "platform/NumberText.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include <climits>

namespace ns {

NewModelDlg::NewModelDlg(QWidget* parent) : QDialog(parent) {
    setObjectName("NewModelDlg");
    setWindowTitle("Initialize New Model");
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    const std::pair<const char*, const char*> rows[] = {
        {"Number of Vectors", "10"}, {"Number of Normals", "10"}, {"Number of Textures", "1"}};
    // The loop bound of 3 matches both rows and edits_.
    for (std::size_t i = 0; i < 3; ++i) {
        edits_[i] = new QLineEdit(rows[i].second, this);
        form->addRow(rows[i].first, edits_[i]);
    }
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &NewModelDlg::tryAccept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

void NewModelDlg::tryAccept() {
    std::array<int, 3> values{};
    for (std::size_t i = 0; i < 3; ++i) {
        auto v = parseWholeInteger(edits_[i]->text().toStdString());
        // Text that does not parse, such as "abc", or a value outside int range, such as
        // 3000000000, is rejected; any int, negative included, passes here.
        if (!v || *v < INT_MIN || *v > INT_MAX) {
            QApplication::beep();
            edits_[i]->setFocus();
            edits_[i]->selectAll();
            // The dialog stays open with the bad field selected, and numbers_ keeps its previous
            // value.
            return;
        }
        values[i] = static_cast<int>(*v);
    }
    // numbers_ is set only after all three fields pass, so a partly valid entry never leaks out.
    numbers_ = values;
    accept();
}

} // namespace ns
