#pragma once
// Message and input boxes. Every window calls MsgBox/InputBox; in the program they show
// Qt boxes, in tests a script answers them and every box is recorded.
//
// The style argument combines one button set, one icon and optionally a default button,
// with the values the program was written with:
//   MsgBox("Are you sure you want to Exit?", vbQuestion + vbYesNo, "Exit");

#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QWidget;

namespace ui {

enum MsgBoxStyle : int {
    vbOKOnly = 0, vbOKCancel = 1, vbAbortRetryIgnore = 2, vbYesNoCancel = 3, vbYesNo = 4,
    vbRetryCancel = 5,
    vbCritical = 16, vbQuestion = 32, vbExclamation = 48, vbInformation = 64,
    vbDefaultButton1 = 0, vbDefaultButton2 = 256, vbDefaultButton3 = 512,
};

enum MsgBoxResult : int {
    vbOK = 1, vbCancel = 2, vbAbort = 3, vbRetry = 4, vbIgnore = 5, vbYes = 6, vbNo = 7,
};

// Title used when a caller gives none.
inline constexpr const char* kDefaultBoxTitle = "Tarvelo Pharma Retail";

struct BoxRequest {
    QString text;
    QString title;
    int buttons = vbOKOnly;   // style & 7
    int icon = 0;             // style & 0x70: vbCritical, vbQuestion, vbExclamation, vbInformation or 0
    int defaultButton = 0;    // 0, 1 or 2 (first, second, third button)
};

struct InputRequest {
    QString prompt;
    QString title;
    QString defaultText;
    bool password = false;    // the answer is typed hidden
};

// The results of a button set's buttons, in the order they are shown
// (vbYesNoCancel -> vbYes, vbNo, vbCancel). An unknown set gives vbOK alone.
std::vector<int> BoxButtons(int buttons);

// The answer of a box when the user just presses Enter: its default button,
// or the first button when the default names none.
int DefaultAnswer(const BoxRequest& box);

// Returns vbOK, vbCancel, vbYes, ... for the button pressed.
int MsgBox(const QString& text, int style = vbOKOnly, const QString& title = QString());

// Returns the text entered, or "" when cancelled (as InputBox does).
QString InputBox(const QString& prompt, const QString& title = QString(),
                 const QString& defaultText = QString(), bool password = false);

// The seam. The program installs nothing and gets Qt boxes parented to the active window;
// tests install their own handler (see tests/support/ScriptedBoxes.h).
class BoxHandler {
public:
    virtual ~BoxHandler() = default;
    virtual int Show(const BoxRequest& box) = 0;
    virtual QString Input(const InputRequest& box, bool* ok) = 0;
};

// Installs a handler and returns the one it replaced (nullptr = Qt boxes).
BoxHandler* SetBoxHandler(BoxHandler* handler);
BoxHandler* CurrentBoxHandler();

} // namespace ui
