/*
 * Stores a control's tag in a dynamic property; a null control reads as an empty tag and ignores a
 * write.
 */
#include "platform/ui/Tag.h"

#include <QObject>
#include <QVariant>

namespace ui {

QString Tag(const QObject* control)
{
    if (!control)
        return QString();
    return control->property(kTagProperty).toString();
}

void SetTag(QObject* control, const QString& tag)
{
    if (control)
        control->setProperty(kTagProperty, tag);
}

bool IsNoEnter(const QObject* control)
{
    return Tag(control) == QLatin1String(kNoEnter);
}

} // namespace ui
