#pragma once
// The key conventions' own: Alt+letter inside a form, answered by the form's controls as Qt's
// mnemonics are, before the frame's menu bar.

#include <QKeySequence>
#include <QList>
#include <QString>

class QKeyEvent;
class QWidget;

namespace lib::keys {

// A control of a form that answers an Alt key, as Qt's mnemonics do: a button (push, check,
// radio or tool button), a label (for its buddy), a tab of a tab bar, a group box's title.
struct Mnemonic {
    QWidget* control = nullptr;
    int tab = -1;   // the tab of a tab bar
};

QWidget* MnemonicForm(QWidget* w);
QKeySequence MnemonicOf(const QKeyEvent* ke);
QKeySequence MnemonicOfText(const QString& text, Qt::TextFormat format = Qt::PlainText);
QList<Mnemonic> MnemonicsOf(QWidget* form, const QKeySequence& key);
QList<Mnemonic> FormMnemonics(QWidget* receiver, const QKeyEvent* ke);
QWidget* FirstFocusIn(QWidget* box);
QWidget* FocusTarget(const Mnemonic& m);
void ActOnMnemonic(const Mnemonic& m);
void CycleMnemonics(const QList<Mnemonic>& found, QWidget* focus);
// A window of its own that the main window owns and that is not modal (a report's list window
// shown beside the main window): an Alt key none of its controls takes opens the main
// window's menu of that letter, as it does from the windows inside the main window. False when
// the window is no such window or the menu bar has no menu of the letter.
bool OpenOwnersMenu(QWidget* receiver, const QKeyEvent* ke);

} // namespace lib::keys
