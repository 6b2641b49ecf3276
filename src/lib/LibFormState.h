#pragma once
// Form state: entry forms switch between view mode (every field empty and locked) and edit
// mode. The helpers walk all the controls of a form at once.
//
// Controls are the form's child widgets in creation order. Group boxes and tab widgets are
// controls that hold others (frames); plain widgets, frames without a line shape, stacked
// widgets, splitters and scroll areas only lay others out and are looked through. Controls
// are not walked into (a combo's line edit, a grid's cell editors, a date edit's field).
// Non-widget children (timers, actions, a report adapter) are no controls at all.
//
// What each helper does by kind:
//   kind          ClearLockForm          UnlockForm   ClearForm
//   text box      "" + disabled          enabled      ""
//   combo/list    no item + disabled     enabled      no item (an editable combo's text "")
//   check/option  off + disabled         enabled      off (also in an exclusive group)
//   line grid     disabled               enabled      fixed rows + one empty line, except "fgExt"
//   label         -                      enabled      "" when its Tag, trimmed, is "VAL" (any case)
//   line, shape   -                      -            -
//   report ctl    -                      -            -
//   others        disabled               enabled      -
//
// Failures: ClearLockForm ignores them and goes on; UnlockForm passes over a control that
// cannot be enabled (error 438) and stops at any other failure with the form-state box
// "Kestrova Libraty Procedure 01/02 Error"; ClearForm stops at the first failure with
// "Kestrova Libraty Procedure 01/03 Error".

#include "lib/ReportWindow.h"

#include <functional>

class QComboBox;
class QWidget;

namespace db {
class Connection;
}

namespace lib {

enum class ControlKind {
    TextBox,        // QLineEdit, QTextEdit, QPlainTextEdit
    ComboBox,       // QComboBox
    ListBox,        // QListWidget
    CheckBox,       // QCheckBox
    OptionButton,   // QRadioButton
    Grid,           // ui::FlexGrid
    DatePicker,     // QDateEdit (any QDateTimeEdit)
    Label,          // QLabel
    Line,           // QFrame shaped as a horizontal or vertical line
    Frame,          // QGroupBox, QTabWidget: controls holding controls
    Button,         // other buttons
    ListView,       // other item views (tree and list views)
    Report,         // carries kReportControlProperty
    Custom,         // implements FormStateControl
    Other,          // spin boxes, sliders, progress bars, tab bars ...
    Container,      // only lays out others: looked through, never touched
};

// A control made of several widgets (a picker built from a text box and a button, say)
// that the form-state helpers treat as one control: they call these instead of walking
// into it. Either may throw; a db::DbError numbered 438 from SetControlEnabled means the
// control has nothing to enable.
class FormStateControl {
public:
    virtual ~FormStateControl() = default;
    virtual void ClearValue() = 0;
    virtual void SetControlEnabled(bool enabled) = 0;
};

// Number of the runtime's "Object doesn't support this property or method".
inline constexpr int kErrNoSuchProperty = 438;

ControlKind KindOf(const QWidget* control);
// Visits every control of the form (not the form itself) with its kind; frames are visited
// before the controls they hold. Containers are not visited. Return false to stop.
void ForEachControl(QWidget* form, const std::function<bool(QWidget* control, ControlKind kind)>& visit);

void ClearLockForm(QWidget* form);
void UnlockForm(QWidget* form);
void ClearForm(QWidget* form);

// Before a report is previewed: shows all eleven buttons and controls of the preview window
// and maximises it. A setting that fails shows the coded box "(01/21) " and the next
// setting is still made.
void SetCrWindow(ReportWindow& report);

// Fills a cost-centre choice from "Select * from CostMst" on cn: "All cost centres" with
// item data 0, then each CostName with its CostId, in the order the table gives them.
// Without cost centres shows "You have not yet created any cost centre." (information
// icon, title "Information message") and leaves the combo as it was. A failed read shows
// the named box "Pop Cost" and leaves it as it was too.
void PopCost(QComboBox* combo, db::Connection& cn);

} // namespace lib
