#include "lib/UpperCase.h"

#include <QLineEdit>

namespace lib {

QString UpperText(const QString& text)
{
    return text.toUpper();
}

void UpperCaseTyping(QLineEdit* box)
{
    // Only what the user edits: a name set by the program shows as it is stored.
    QObject::connect(box, &QLineEdit::textEdited, box, [box](const QString& text) {
        const QString raised = UpperText(text);
        if (raised == text)
            return;
        // A letter that raises to two ("ß") moves the cursor with what was before it.
        const int pos = int(UpperText(text.left(box->cursorPosition())).size());
        box->setText(raised);
        box->setCursorPosition(pos);
    });
}

} // namespace lib
