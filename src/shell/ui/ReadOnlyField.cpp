/*
 * Makes a line edit display-only: it turns on read-only mode and paints the field's base with the
 * window colour in every colour group.
 */
#include "shell/ui/ReadOnlyField.h"

#include <QLineEdit>
#include <QPalette>

namespace ns {

void makeReadOnlyField(QLineEdit* edit) {
    edit->setReadOnly(true);
    QPalette palette = edit->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::Base, palette.color(group, QPalette::Window));
    edit->setPalette(palette);
}

} // namespace ns
