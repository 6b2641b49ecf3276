#pragma once
// Names the program keeps in capitals (account names). Every letter is raised by Unicode's
// case rules, the same on every computer whatever its language settings: "ñandú farmacia"
// becomes "ÑANDÚ FARMACIA" (and "ß" becomes "SS"). The window raises the text as it is
// typed and the store raises it again, through the same function, so what is shown is what
// is stored.

#include <QString>

class QLineEdit;

namespace lib {

QString UpperText(const QString& text);

// Raises every letter the user types or pastes into the box, keeping the cursor after it;
// text the program sets stays as it is.
void UpperCaseTyping(QLineEdit* box);

} // namespace lib
