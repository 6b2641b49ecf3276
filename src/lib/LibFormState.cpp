/*
 * Walks the controls of a window and clears, locks or unlocks them by kind, and also sets up
 * report windows and fills a cost centre box. ForEachControl descends through the nested widgets,
 * KindOf sorts each one, and the visitor gets both; the form functions are visitors that differ in
 * what they touch and how they treat a failure. A visitor returning false ends the whole walk,
 * through all levels. The casts in the helpers rely on the kind being the one KindOf gave for that
 * same widget.
 */
#include "lib/LibFormState.h"

#include "lib/LibErrors.h"
#include "platform/db/Connection.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Tag.h"

#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QButtonGroup>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolBox>
#include <optional>

namespace lib {

namespace {

bool WalkInto(QWidget* holder, const std::function<bool(QWidget*, ControlKind)>& visit);

// Visits the direct children of parent and descends where needed; false means that a visitor
// stopped the walk and must be passed up unchanged. WalkInto and this function call each other for
// nested holders.
bool WalkChildren(QWidget* parent, const std::function<bool(QWidget*, ControlKind)>& visit)
{
    const QObjectList children = parent->children();   // a copy: handlers may add or remove children
    for (QObject* child : children) {
        auto* w = qobject_cast<QWidget*>(child);
        // Child dialogs and other top-level widgets have the form as parent but are windows of
        // their own, so they are left alone.
        if (!w || w->isWindow())
            continue;
        const ControlKind kind = KindOf(w);
        // A container only lays out others, so the visitor never sees it, just what it holds.
        if (kind == ControlKind::Container) {
            if (!WalkInto(w, visit))
                return false;
            continue;
        }
        if (!visit(w, kind))
            return false;
        // A frame is a control too: it is visited first, then its contents. Other kinds are not
        // entered, so the inner editor of a combo box is not taken for a separate text box.
        if (kind == ControlKind::Frame && !WalkInto(w, visit))
            return false;
    }
    return true;
}

bool WalkInto(QWidget* holder, const std::function<bool(QWidget*, ControlKind)>& visit)
{
    // Qt keeps the pages in an inner stacked widget, so they are fetched by index. This takes them
    // in tab order, hidden pages included, and passes over the tab bar.
    if (auto* tabs = qobject_cast<QTabWidget*>(holder)) {
        for (int i = 0; i < tabs->count(); ++i)
            if (QWidget* page = tabs->widget(i); page && !WalkChildren(page, visit))
                return false;
        return true;
    }
    if (auto* toolBox = qobject_cast<QToolBox*>(holder)) {
        for (int i = 0; i < toolBox->count(); ++i)
            if (QWidget* page = toolBox->widget(i); page && !WalkChildren(page, visit))
                return false;
        return true;
    }
    // The content goes through WalkInto again, so a tab widget set directly in the scroll area is
    // still walked page by page. An empty scroll area counts as a finished walk.
    if (auto* scroll = qobject_cast<QScrollArea*>(holder))
        return !scroll->widget() || WalkInto(scroll->widget(), visit);
    return WalkChildren(holder, visit);
}

bool HasChildWidgets(const QWidget* w)
{
    for (const QObject* c : w->children())
        if (c->isWidgetType() && !static_cast<const QWidget*>(c)->isWindow())
            return true;
    return false;
}

// Unchecks a check box or option button, also the checked one of an exclusive group
// (which Qt would otherwise keep checked).
void SetOff(QAbstractButton* button)
{
    if (!button->isChecked()) {
        if (auto* check = qobject_cast<QCheckBox*>(button))
            check->setCheckState(Qt::Unchecked);   // a tristate box may be partly checked
        return;
    }
    // Exclusivity is lifted only for the moment of unchecking and must be put back, or later
    // clicks would leave several options of the group checked.
    if (QButtonGroup* group = button->group(); group && group->exclusive()) {
        group->setExclusive(false);
        button->setChecked(false);
        group->setExclusive(true);
    } else if (button->autoExclusive()) {
        // Option buttons without a group exclude each other through their common parent, which
        // needs the same lifting and restoring.
        button->setAutoExclusive(false);
        button->setChecked(false);
        button->setAutoExclusive(true);
    } else {
        button->setChecked(false);
    }
}

// Step 1 of ClearLockForm and ClearForm: the value of a field.
void ClearValue(QWidget* control, ControlKind kind)
{
    switch (kind) {
    case ControlKind::TextBox:
        if (auto* line = qobject_cast<QLineEdit*>(control))
            line->setText(QString());
        else if (auto* text = qobject_cast<QTextEdit*>(control))
            text->clear();
        else if (auto* plain = qobject_cast<QPlainTextEdit*>(control))
            plain->clear();
        break;
    case ControlKind::ComboBox: {
        auto* combo = static_cast<QComboBox*>(control);
        // Index -1 drops the choice but keeps the items. Text typed into an editable box need not
        // match any item, so it is cleared as well.
        combo->setCurrentIndex(-1);
        if (combo->isEditable())
            combo->clearEditText();
        break;
    }
    case ControlKind::ListBox: {
        auto* list = static_cast<QListWidget*>(control);
        // The current row and the selection are separate in Qt, so both are reset; the items stay.
        list->setCurrentRow(-1);
        list->clearSelection();
        break;
    }
    case ControlKind::CheckBox:
    case ControlKind::OptionButton:
        SetOff(static_cast<QAbstractButton*>(control));
        break;
    case ControlKind::Custom:
        // FormStateControl is reached by a cast across from QWidget. It cannot give null here,
        // because KindOf reports Custom only after the same cast succeeded.
        dynamic_cast<FormStateControl*>(control)->ClearValue();
        break;
    // Grids, labels, date pickers, buttons and frames, among others, keep their content.
    default:
        break;
    }
}

void SetEnabled(QWidget* control, ControlKind kind, bool enabled)
{
    if (kind == ControlKind::Custom)
        dynamic_cast<FormStateControl*>(control)->SetControlEnabled(enabled);
    else
        control->setEnabled(enabled);
}

bool IsValLabel(const QWidget* label)
{
    // Case and outer blanks do not count: " val " marks a label as well as "VAL".
    return ui::Tag(label).trimmed().toUpper() == QLatin1String("VAL");
}

} // namespace

// Sorts a widget by the first test that fits, so the order matters: derived classes must come
// before their Qt bases. QListWidget is also a QAbstractItemView, QDateTimeEdit a
// QAbstractSpinBox, QCheckBox and QRadioButton are QAbstractButtons, and QLabel is a QFrame.
ControlKind KindOf(const QWidget* w)
{
    // Comes first so that a control with its own clearing and locking is handled through that
    // interface, whatever Qt class it derives from.
    if (dynamic_cast<const FormStateControl*>(w))
        return ControlKind::Custom;
    if (w->property(kReportControlProperty).toBool())
        return ControlKind::Report;
    if (qobject_cast<const QLabel*>(w))
        return ControlKind::Label;
    if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QTextEdit*>(w)
        || qobject_cast<const QPlainTextEdit*>(w))
        return ControlKind::TextBox;
    if (qobject_cast<const QComboBox*>(w))
        return ControlKind::ComboBox;
    if (qobject_cast<const ui::FlexGrid*>(w))
        return ControlKind::Grid;
    if (qobject_cast<const QListWidget*>(w))
        return ControlKind::ListBox;
    if (qobject_cast<const QAbstractItemView*>(w))
        return ControlKind::ListView;
    if (qobject_cast<const QDateTimeEdit*>(w))
        return ControlKind::DatePicker;
    if (qobject_cast<const QCheckBox*>(w))
        return ControlKind::CheckBox;
    if (qobject_cast<const QRadioButton*>(w))
        return ControlKind::OptionButton;
    if (qobject_cast<const QAbstractButton*>(w))
        return ControlKind::Button;
    if (qobject_cast<const QGroupBox*>(w) || qobject_cast<const QTabWidget*>(w) || qobject_cast<const QToolBox*>(w))
        return ControlKind::Frame;
    if (qobject_cast<const QScrollArea*>(w))
        return ControlKind::Container;
    // These have to be caught before the child test at the end: a spin box holds an inner line
    // edit, and as a Container it would have that editor visited as a text box.
    if (qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QAbstractSlider*>(w)
        || qobject_cast<const QProgressBar*>(w) || qobject_cast<const QTabBar*>(w)
        || qobject_cast<const QCalendarWidget*>(w) || qobject_cast<const QAbstractScrollArea*>(w))
        return ControlKind::Other;
    if (auto* frame = qobject_cast<const QFrame*>(w)) {
        const auto shape = frame->frameShape();
        if (shape == QFrame::HLine || shape == QFrame::VLine)
            return ControlKind::Line;
    }
    // Plain widgets, frames, splitters, stacked widgets, button boxes and composite widgets
    // of our own lay out others; a widget of another class holding nothing is a control.
    return HasChildWidgets(w) ? ControlKind::Container : ControlKind::Other;
}

void ForEachControl(QWidget* form, const std::function<bool(QWidget*, ControlKind)>& visit)
{
    // The form itself is never passed to visit, and a null form does nothing.
    if (form)
        WalkInto(form, visit);
}

void ClearLockForm(QWidget* form)
{
    ForEachControl(form, [](QWidget* control, ControlKind kind) {
        // Clearing and disabling are attempted separately and their failures dropped without a
        // box, so a control that cannot be cleared is still locked and the walk goes on.
        Attempt([&] { ClearValue(control, kind); });
        switch (kind) {
        case ControlKind::Line:
        case ControlKind::Label:
        case ControlKind::Report:
            break;
        // Frames and buttons are disabled too, not only entry fields, so a button needed while the
        // form is locked must be enabled again afterwards.
        default:
            Attempt([&] { SetEnabled(control, kind, false); });
        }
        return true;
    });
}

void UnlockForm(QWidget* form)
{
    ForEachControl(form, [](QWidget* control, ControlKind kind) {
        if (kind == ControlKind::Line || kind == ControlKind::Report)
            return true;
        // Each control is enabled by itself, since in Qt enabling a frame does not bring back a
        // child that was disabled explicitly.
        const std::optional<LibError> err = Attempt([&] { SetEnabled(control, kind, true); });
        // A control that lacks the property is passed over; any other failure shows one box and
        // ends the walk, leaving the later controls as they were.
        if (!err || err->number == kErrNoSuchProperty)
            return true;
        ShowFormStateBox(QStringLiteral("Kestrova Libraty Procedure 01/02 Error"), *err);
        return false;
    });
}

void ClearForm(QWidget* form)
{
    ForEachControl(form, [](QWidget* control, ControlKind kind) {
        const std::optional<LibError> err = Attempt([&] {
            switch (kind) {
            case ControlKind::Grid:
                // The grid named fgExt keeps its rows, so renaming that widget changes what is
                // cleared.
                if (control->objectName() != QLatin1String("fgExt")) {
                    // Down to the caption rows, then one empty line under them.
                    auto* grid = static_cast<ui::FlexGrid*>(control);
                    // Two steps are needed: with 1 caption row and 20 rows the count goes to 1,
                    // then to 2. Setting 2 at once would keep the first data row.
                    grid->SetRows(grid->FixedRows());
                    grid->SetRows(grid->FixedRows() + 1);
                }
                break;
            case ControlKind::Label:
                if (IsValLabel(control))
                    static_cast<QLabel*>(control)->setText(QString());
                break;
            default:
                ClearValue(control, kind);
            }
        });
        // Unlike ClearLockForm, the first failure is shown and stops the walk, so the controls
        // after it keep their values.
        if (!err)
            return true;
        ShowFormStateBox(QStringLiteral("Kestrova Libraty Procedure 01/03 Error"), *err);
        return false;
    });
}

void SetCrWindow(ReportWindow& report)
{
    const QString code = QStringLiteral("(01/21) ");
    // Each option is attempted by itself, so one that fails shows its box and the rest, and the
    // maximizing, are still tried.
    for (int i = 0; i < ReportWindow::kOptionCount; ++i)
        if (auto err = Attempt([&] { report.SetWindowOption(ReportWindow::Option(i), true); }))
            ShowCodedInfoBox(code, *err);
    if (auto err = Attempt([&] { report.SetWindowState(ReportWindow::WindowState::Maximized); }))
        ShowCodedInfoBox(code, *err);
}

// Reads all cost centres before touching the box, so after a failed read or an empty table the box
// keeps its former entries. The rows come in the order the database returns them, as the query
// sets none.
void PopCost(QComboBox* combo, db::Connection& cn)
{
    struct Cost {
        QString name;
        int id = 0;
    };
    std::vector<Cost> costs;
    const std::optional<LibError> err = Attempt([&] {
        for (db::Recordset rs = cn.OpenRecordset(QStringLiteral("Select * from CostMst ")); !rs.EOF_(); rs.MoveNext())
            costs.push_back({rs[QStringLiteral("CostName")].toString(), int(rs[QStringLiteral("CostId")].toInt())});
    });
    if (err) {
        ShowNamedInfoBox(QStringLiteral("Pop Cost"), *err);
        return;
    }
    if (costs.empty()) {
        ui::MsgBox(QStringLiteral("You have not yet created any cost centre."), ui::vbInformation,
                   QStringLiteral("Information message"));
        return;
    }
    // Tested only now, so a call without a box still reports a failed read or an empty table.
    if (!combo)
        return;
    combo->clear();
    // The entry for all centres carries 0 as its data, where the others carry their CostId.
    combo->addItem(QStringLiteral("All cost centres"), 0);
    for (const Cost& c : costs)
        combo->addItem(c.name, c.id);
}

} // namespace lib
