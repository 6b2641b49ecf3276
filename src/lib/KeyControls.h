#pragma once
// The key conventions' own: what they ask of a control (whose it is, whether Enter is its own,
// which button Enter presses, whether its window is the one at hand).

#include <QtCore/qnamespace.h>

class QAbstractButton;
class QComboBox;
class QLineEdit;
class QWidget;

namespace lib::keys {

QWidget* ControlOf(QWidget* w);
const QWidget* ControlOf(const QWidget* w);
bool FlagSet(const QWidget* w, const char* property);
bool TaggedNoEnter(const QWidget* w);
bool ConventionsApply(const QWidget* w);
bool InsideItemView(const QWidget* w);
bool IsPressButton(const QWidget* w);
bool KeepsEnter(const QWidget* c);
QAbstractButton* PressableDefault(const QWidget* w);
bool HoldsFocus(const QWidget* control);
QLineEdit* LineEditOf(QWidget* control);
QComboBox* ComboOfPopup(QWidget* w);
QWidget* PopupOwner(QWidget* w);
bool SelectingReason(Qt::FocusReason r);
bool TakesTabFocus(const QWidget* w);

} // namespace lib::keys
