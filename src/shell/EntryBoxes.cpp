/*
 * Builds the date and text boxes of entry windows and limits what can be typed into them. The
 * limits are objects attached to the box, an event filter or a validator, each made with the box
 * as parent so that it is freed with it.
 */
#include "shell/EntryBoxes.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QEvent>
#include <QKeyEvent>
#include <QWidget>
#include <QRegularExpressionValidator>

namespace shell {

namespace {

class ApostropheFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Compares the text the key produces, not its key code, so the keyboard layout does not
        // matter. Returning true ends the event before the box sees it.
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->text() == QLatin1String("'"))
            return true;
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

QDateEdit* DateBox(QWidget* parent, const char* name)
{
    auto* d = new QDateEdit(parent);
    d->setObjectName(QString::fromLatin1(name));
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    return d;
}

QLineEdit* TextBox(QWidget* parent, const char* name, int maxLength)
{
    auto* b = new QLineEdit(parent);
    b->setObjectName(QString::fromLatin1(name));
    // Zero or less leaves the length QLineEdit sets by itself.
    if (maxLength > 0)
        b->setMaxLength(maxLength);
    return b;
}

void RefuseApostrophe(QWidget* box)
{
    box->installEventFilter(new ApostropheFilter(box));
}

void NumbersOnly(QLineEdit* box, bool fraction)
{
    // Both patterns accept an empty text, so the box can still be cleared.
    const QString pattern = fraction ? QStringLiteral("[.0-9]*") : QStringLiteral("[0-9]*");
    box->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), box));
}

} // namespace shell
