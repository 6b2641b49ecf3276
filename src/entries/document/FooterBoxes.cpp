/*
 * Filters the keys of registered line edits and checks the footer as a box is left or before a
 * save. Add ties a box to its code; eventFilter then notes the text at focus-in and sifts key
 * presses, while Left and Check run the caller's steps and show a refusal. Add must come first: a
 * box not registered gets no filter, and Box finds nothing for its code.
 */
#include "entries/document/FooterBoxes.h"

#include "lib/KeyConventions.h"
#include "platform/ui/MsgBox.h"
#include "shell/EntryBoxes.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace entries {

FooterBoxes::FooterBoxes(QWidget* form, FooterSteps steps) : QObject(form), form_(form), steps_(std::move(steps))
{
    // A step the window leaves out does the plain thing: every key of a number taken, nothing
    // done as a box is left, nothing refused.
    if (!steps_.typed)
        steps_.typed = [](int, int) { return true; };
    if (!steps_.left)
        steps_.left = [](int) {};
    if (!steps_.check)
        steps_.check = [] { return lib::Result<>(); };
}

void FooterBoxes::Add(QLineEdit* box, int code, bool validates)
{
    codes_[box] = code;
    box->installEventFilter(this);
    if (validates)
        shell::ValidateOnLeave(box, [this, box, code] { return Left(box, code); });
}

QLineEdit* FooterBoxes::Box(int code) const
{
    for (const auto& [box, c] : codes_)
        if (c == code)
            return box;
    return nullptr;
}

// The order matters: the left step hands the number over before the check judges the footer it
// produces. False refuses the leave.
bool FooterBoxes::Left(QLineEdit* box, int code)
{
    steps_.left(code);
    const lib::Result<> r = steps_.check();
    if (r)
        return true;
    lib::ShowRefusal(r.refusal());
    // The box holds again what it held as it was entered, and that is taken.
    box->setText(entered_[box]);
    // The refused number was already handed over above, so the step runs again with the restored
    // text; without it the document would keep a number the box no longer shows.
    steps_.left(code);
    return false;
}

bool FooterBoxes::Check(int lastCode)
{
    const lib::Result<> r = steps_.check();
    if (r)
        return true;
    lib::ShowRefusal(r.refusal());
    QLineEdit* box = Box(lastCode);
    // A hidden or disabled box can't take the focus, so the refusal is then shown without moving
    // it.
    if (box && box->isVisible() && box->isEnabled()) {
        box->setFocus();
        lib::SelAllText(box);
    }
    return false;
}

bool FooterBoxes::eventFilter(QObject* watched, QEvent* event)
{
    auto* box = qobject_cast<QLineEdit*>(watched);
    // Anything but a registered QLineEdit ends up at codes_.end() and goes to the base class.
    const auto it = box ? codes_.find(box) : codes_.end();
    if (it == codes_.end())
        return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::FocusIn) {
        entered_[box] = box->text();
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    int keyAscii = 0;
    if (key->key() == Qt::Key_Delete)
        keyAscii = 127;
    else if (key->key() == Qt::Key_Backspace)
        keyAscii = 8;
    else if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
        keyAscii = 13;
    else if (key->text().size() == 1 && key->text().at(0).isPrint())
        keyAscii = key->text().at(0).unicode();
    else
        return false;   // Tab, Shift+Tab, the arrows, the function keys: no characters
    if (!steps_.typed(it->second, keyAscii))
        return true;
    // This holds even when the typed step returned true: a minus (45) is dropped, a slash (47)
    // passes. Returning true from the filter swallows the key.
    const bool number = keyAscii == 8 || keyAscii == 13 || keyAscii == 127 || (keyAscii >= 46 && keyAscii <= 57);
    return !number;
}

lib::Result<> FooterRefusal(double discountRate, double net)
{
    if (discountRate > 100)
        return lib::Refuse(QStringLiteral("Discount rate should not be more than 100."), lib::kValidationTitle,
                           ui::vbInformation);
    if (net < 0)
        return lib::Refuse(QStringLiteral("Net amount should not be less than zero."), lib::kValidationTitle,
                           ui::vbInformation);
    return {};
}

} // namespace entries
