#pragma once
// A line edit that shows a value the user cannot change: read only, drawn on the window's own colour so
// that it does not look like a field to type in. Its text can still be selected and copied.
class QLineEdit;

namespace ns {

void makeReadOnlyField(QLineEdit* edit);

} // namespace ns
