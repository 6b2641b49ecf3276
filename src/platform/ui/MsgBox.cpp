/*
 * Turns a style number into a message box and the button pressed back into a result number, and
 * asks for a line of text in the same manner. MsgBox and InputBox first pack their arguments into
 * a request; an installed handler answers it, otherwise a Qt box is run through ExecBox.
 * BoxButtons fixes the order of a set's buttons, and both the box shown and DefaultAnswer count
 * the default button by that order.
 */
#include "platform/ui/MsgBox.h"

#include "platform/ui/ModalDialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <utility>

namespace ui {

namespace {

BoxHandler* g_handler = nullptr;

QString EffectiveTitle(const QString& title)
{
    return title.isEmpty() ? QString::fromLatin1(kDefaultBoxTitle) : title;
}

QMessageBox::StandardButton QtButtonOf(int result)
{
    switch (result) {
    case vbOK: return QMessageBox::Ok;
    case vbCancel: return QMessageBox::Cancel;
    case vbAbort: return QMessageBox::Abort;
    case vbRetry: return QMessageBox::Retry;
    case vbIgnore: return QMessageBox::Ignore;
    case vbYes: return QMessageBox::Yes;
    case vbNo: return QMessageBox::No;
    }
    return QMessageBox::Ok;
}

QMessageBox::Icon QtIconOf(int icon)
{
    // The icon values are compared whole and are not separate flags: 16 + 32 gives 48, which is
    // vbExclamation.
    switch (icon) {
    case vbCritical: return QMessageBox::Critical;
    case vbQuestion: return QMessageBox::Question;
    case vbExclamation: return QMessageBox::Warning;
    case vbInformation: return QMessageBox::Information;
    }
    return QMessageBox::NoIcon;
}

// The window a box belongs to: the active one, or while none is (a dialog has just closed and
// the window system has not given the focus back yet) the window of the control with the focus.
QWidget* BoxOwner()
{
    // A window can still be the active one just after it has hidden, so it must also be visible to
    // own the box.
    if (QWidget* active = QApplication::activeWindow(); active && active->isVisible())
        return active;
    if (QWidget* focus = QApplication::focusWidget(); focus && focus->isVisible())
        return focus->window();
    return nullptr;
}

int ShowQtBox(const BoxRequest& request)
{
    QMessageBox box(BoxOwner());
    box.setWindowTitle(request.title);
    box.setText(request.text);
    box.setTextFormat(Qt::PlainText);   // messages hold names typed by users, never markup
    box.setIcon(QtIconOf(request.icon));

    const std::vector<int> results = BoxButtons(request.buttons);
    // buttons[i] stands for results[i]; the loop after the box closes relies on this pairing to
    // turn the clicked button into its result.
    std::vector<QAbstractButton*> buttons;
    for (int result : results)
        buttons.push_back(box.addButton(QtButtonOf(result)));
    const int defaultIndex = request.defaultButton >= 0 && request.defaultButton < int(buttons.size())
        ? request.defaultButton : 0;
    box.setDefaultButton(qobject_cast<QPushButton*>(buttons[size_t(defaultIndex)]));
    // Escape and the window's close button answer Cancel where the box has one, and OK on
    // a box with OK alone; elsewhere the user has to pick a button.
    for (size_t i = 0; i < results.size(); ++i) {
        if (results[i] == vbCancel || (results.size() == 1 && results[i] == vbOK))
            box.setEscapeButton(buttons[i]);
    }

    ExecBox(box);
    QAbstractButton* clicked = box.clickedButton();
    for (size_t i = 0; i < buttons.size(); ++i) {
        if (buttons[i] == clicked)
            return results[i];
    }
    // Reached when the box ended with none of its buttons recorded as clicked; the answer is then
    // the same as for Enter.
    return DefaultAnswer(request);
}

} // namespace

std::vector<int> BoxButtons(int buttons)
{
    // The mask lets a caller pass a whole style as well as a bare button set.
    switch (buttons & 7) {
    case vbOKOnly: return {vbOK};
    case vbOKCancel: return {vbOK, vbCancel};
    case vbAbortRetryIgnore: return {vbAbort, vbRetry, vbIgnore};
    case vbYesNoCancel: return {vbYes, vbNo, vbCancel};
    case vbYesNo: return {vbYes, vbNo};
    case vbRetryCancel: return {vbRetry, vbCancel};
    }
    return {vbOK};
}

int DefaultAnswer(const BoxRequest& box)
{
    const std::vector<int> results = BoxButtons(box.buttons);
    // vbDefaultButton3 on a vbYesNo box gives index 2 with two buttons, so the answer falls back
    // to the first, vbYes.
    if (box.defaultButton >= 0 && box.defaultButton < int(results.size()))
        return results[size_t(box.defaultButton)];
    return results.front();
}

int MsgBox(const QString& text, int style, const QString& title)
{
    BoxRequest request;
    request.text = text;
    request.title = EffectiveTitle(title);
    // The style is split by bits: vbQuestion + vbYesNo + vbDefaultButton2 is 292, which gives
    // buttons 4, icon 32 and default index 1, the second button.
    request.buttons = style & 7;
    request.icon = style & 0x70;
    request.defaultButton = (style >> 8) & 3;
    if (g_handler)
        return g_handler->Show(request);
    return ShowQtBox(request);
}

QString InputBox(const QString& prompt, const QString& title, const QString& defaultText,
                 bool password)
{
    InputRequest request;
    request.prompt = prompt;
    request.title = EffectiveTitle(title);
    request.defaultText = defaultText;
    request.password = password;
    if (g_handler) {
        // Starts as false, so a handler that leaves it untouched counts as a cancel and its text
        // is dropped.
        bool ok = false;
        QString text = g_handler->Input(request, &ok);
        return ok ? text : QString();
    }

    QInputDialog dialog(BoxOwner());
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setWindowTitle(request.title);
    dialog.setLabelText(request.prompt);
    dialog.setTextValue(request.defaultText);
    dialog.setTextEchoMode(password ? QLineEdit::Password : QLineEdit::Normal);
    // A cancel and an empty text accepted with OK both reach the caller as an empty string; a
    // caller that tests for emptiness cannot tell them apart.
    if (ExecBox(dialog) != QDialog::Accepted)
        return QString();
    return dialog.textValue();
}

BoxHandler* SetBoxHandler(BoxHandler* handler)
{
    // The handler is not owned here: the caller keeps it alive while it is installed and can put
    // the returned one back afterwards.
    return std::exchange(g_handler, handler);
}

BoxHandler* CurrentBoxHandler()
{
    return g_handler;
}

} // namespace ui
