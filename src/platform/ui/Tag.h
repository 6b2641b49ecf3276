#pragma once
// The "Tag" text of a control. Forms set it when they load; the keyboard conventions read it
// (a control tagged "NOENTER" keeps Enter for itself instead of moving to the next control).
// Kept as the dynamic property "Tag" so any QObject can carry one.

#include <QString>

class QObject;

namespace ui {

inline constexpr const char* kTagProperty = "Tag";
inline constexpr const char* kNoEnter = "NOENTER";

QString Tag(const QObject* control);
void SetTag(QObject* control, const QString& tag);

// True when the control's tag is exactly "NOENTER".
bool IsNoEnter(const QObject* control);

} // namespace ui
