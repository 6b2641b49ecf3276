/*
 * Runs in-cell editing for the grid: one shared text box, combo box and date box are laid over the
 * current cell, filled from it and read back into it. A key or call opens an editor through
 * OpenEditor and ShowEditor, which record the cell in editRow_ and editCol_. Enter, a focus change
 * or a press on a button of the window then leads to StoreEdit, which reads, checks, hides, writes
 * and signals in that order. While an editor is open, CellEditors watches the whole application
 * for outside presses. A set editor_ marks an open edit, and committing_ keeps a check's own focus
 * changes from storing again.
 */
#include "platform/ui/FlexGridEditors.h"

#include "platform/sys/Clock.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/NumberRange.h"
#include "platform/ui/Tag.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace ui {

namespace {

// Matches what may stand in the box while a number is being typed, so unfinished texts such as "",
// "-" and "." pass too. The box's validator and IsNumberInput share it.
const QRegularExpression& NumberPattern()
{
    static const QRegularExpression pattern(QStringLiteral("^-?[0-9]*\\.?[0-9]*$"));
    return pattern;
}

bool IsEnterOrEscape(const QKeyEvent* event)
{
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter
        || event->key() == Qt::Key_Escape;
}

} // namespace

bool IsNumberInput(const QString& text)
{
    return NumberPattern().match(text).hasMatch();
}

// Stricter than IsNumberInput: "-" fits the typing pattern but does not convert, so it is refused
// here. An empty text counts as a value, so a number cell can be cleared.
bool IsNumberValue(const QString& text)
{
    if (text.isEmpty())
        return true;
    if (!IsNumberInput(text))
        return false;
    bool ok = false;
    text.toDouble(&ok);
    return ok;
}

bool LooksNumeric(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return false;
    bool ok = false;
    trimmed.toDouble(&ok);
    return ok;
}

// A result of 0 means the key has no character code, and the event filter then leaves it to Qt.
// Tab and control characters end up there, so Ctrl+C, whose text is a single character below 32,
// still works in the editor.
int KeyAsciiOf(const QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return 0;
    default:
        break;
    }
    const QString text = event->text();
    if (text.size() == 1) {
        const char16_t ch = text.at(0).unicode();
        if (ch >= 32 && ch != 127)
            return ch;
    }
    return 0;
}

// ---- the editor controls ---------------------------------------------------------------

CellEditors::CellEditors(QWidget* viewport, QObject* filter) : QObject(viewport), filter_(filter)
{
    text_ = new QLineEdit(viewport);
    text_->setFrame(false);
    list_ = new QComboBox(viewport);
    list_->setEditable(true);
    // Without this, Enter in an editable combo box would add the typed text to its items.
    list_->setInsertPolicy(QComboBox::NoInsert);
    date_ = new QDateEdit(viewport);
    date_->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    number_ = new QRegularExpressionValidator(NumberPattern(), this);
    for (QWidget* editor : {static_cast<QWidget*>(text_), static_cast<QWidget*>(list_), static_cast<QWidget*>(date_)})
        Name(editor, QString());
    // The combo box's inner line edit is listed too, because it gets the typed keys. It is the one
    // not hidden, since it has to appear along with its combo box.
    for (QWidget* editor : {static_cast<QWidget*>(text_), static_cast<QWidget*>(list_),
                            static_cast<QWidget*>(date_), static_cast<QWidget*>(list_->lineEdit())}) {
        SetTag(editor, QLatin1String(kNoEnter));
        if (editor != list_->lineEdit())
            editor->hide();
        editor->installEventFilter(filter_);
    }
}

CellEditors::~CellEditors()
{
    Detach();
}

// May be called more than once: clearing filter_ makes a later call, such as the destructor's,
// stop after ending the watch. The first call needs the editor widgets to be alive still.
void CellEditors::Detach()
{
    WatchOutside(nullptr, nullptr, nullptr);
    if (!filter_)
        return;
    for (QObject* editor : {static_cast<QObject*>(text_), static_cast<QObject*>(list_),
                            static_cast<QObject*>(date_), static_cast<QObject*>(list_->lineEdit())})
        editor->removeEventFilter(filter_);
    filter_ = nullptr;
}

// Starts the watch for an open editor, or ends it when open is null. The application-wide filter
// sees every event of the program, so it is installed only while an editor is open.
void CellEditors::WatchOutside(QWidget* open, FlexGrid* grid, std::function<bool()> store)
{
    open_ = open;
    grid_ = grid;
    store_ = std::move(store);
    dropPress_ = false;
    const bool watch = open != nullptr && qApp != nullptr;
    // Going from one open editor straight to another changes the fields above but keeps the filter
    // already installed.
    if (watch == watching_)
        return;
    watching_ = watch;
    if (!qApp)
        return;
    if (watch)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

void CellEditors::DropNextPress()
{
    dropPress_ = true;
    // Only the press being delivered now: a focus change without one drops nothing later.
    QMetaObject::invokeMethod(this, [this] { dropPress_ = false; }, Qt::QueuedConnection);
}

// Tells whether a widget belongs to the open editor, so that a click in it, or in its dropped-down
// list, is not taken for a press outside.
bool CellEditors::InsideOpenEditor(const QWidget* widget) const
{
    if (!open_ || !widget)
        return false;
    if (widget == open_ || open_->isAncestorOf(widget))
        return true;
    // The open list of the list editor is a window of its own.
    const QWidget* window = widget->window();
    return window && window->windowType() == Qt::Popup && window->parentWidget() == open_;
}

// Returning true swallows the event, so the widget pressed never sees it; false lets it through.
// Shortcut events are watched as well, because a button can be triggered by its shortcut without a
// press.
bool CellEditors::eventFilter(QObject* watched, QEvent* event)
{
    if (!open_ || !grid_)
        return false;
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick && type != QEvent::Shortcut)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || InsideOpenEditor(widget))
        return false;
    // Set when a click took the focus and the store was refused: that same click must not act on
    // its target as well.
    if (type != QEvent::Shortcut && dropPress_) {
        dropPress_ = false;
        return true;
    }
    // A button of the grid's own window acts on what is typed; other windows (a box, another
    // window of the program) and other controls do not store it by themselves.
    if (!qobject_cast<QAbstractButton*>(widget) || widget->window() != grid_->window())
        return false;
    if (DiscardsTyping(widget)) {
        grid_->CancelEdit();
        return false;
    }
    // Works on a copy because a successful store hides the editor, which calls WatchOutside and
    // replaces store_ while it would still be running. A refused store swallows the press, so the
    // button does not act on a value that was not taken.
    const std::function<bool()> store = store_;
    return !store();
}

// Loads the editor for the kind and returns it, still hidden; null means the kind has no editor.
// Text, number and list editors begin with start, whereas the date editor ignores it and reads the
// cell.
QWidget* CellEditors::Fill(ColKind kind, const QString& start, bool selectAll, const QStringList& items,
                           const QString& cell, const QString& dateFormat)
{
    switch (kind) {
    case ColKind::Text:
    case ColKind::Number:
        // Text and number columns share one box, so the validator is set or removed on each
        // opening; otherwise a text column would inherit the number rule.
        text_->setValidator(kind == ColKind::Number ? number_ : nullptr);
        text_->setText(start);
        if (selectAll)
            text_->selectAll();
        else
            text_->end(false);
        return text_;
    case ColKind::List:
        list_->clear();
        list_->addItems(items);
        list_->setCurrentIndex(-1);
        list_->setEditText(start);
        if (selectAll)
            list_->lineEdit()->selectAll();
        else
            list_->lineEdit()->end(false);
        return list_;
    case ColKind::Date: {
        // Tries the grid's own format, then day/month/year, then ISO. With none matching, an empty
        // cell included, the editor begins at today.
        QDate date = QDate::fromString(cell, dateFormat);
        if (!date.isValid())
            date = QDate::fromString(cell, QStringLiteral("dd/MM/yyyy"));
        if (!date.isValid())
            date = QDate::fromString(cell, Qt::ISODate);
        date_->setDate(date.isValid() ? date : sys::Today());
        return date_;
    }
    case ColKind::NoEntry:
        break;
    }
    return nullptr;
}

// Reads the editor into text and answers whether the value fits the column. The text is filled in
// even when a number or list entry is refused, and StoreEdit relies on that for its range check.
bool CellEditors::Value(const QWidget* editor, ColKind kind, const QStringList& items, bool limitToList,
                        const QString& dateFormat, QString& text) const
{
    if (editor == text_) {
        text = text_->text();
        return kind != ColKind::Number || IsNumberValue(text);
    }
    if (editor == list_) {
        text = list_->currentText();
        // An empty entry passes even in a limited list, so the cell can be cleared.
        if (text.isEmpty() || !limitToList)
            return true;
        for (const QString& item : items) {
            if (item.compare(text, Qt::CaseInsensitive) == 0) {
                // The item's own spelling is stored: typing "abc" for the item "ABC" yields "ABC".
                text = item;
                return true;
            }
        }
        return false;
    }
    if (editor == date_) {
        text = date_->date().toString(dateFormat);
        return true;
    }
    return false;
}

// Inserting replaces any selected text, as typing would. The date editor is not handled, so a
// replaced character is dropped there.
void CellEditors::Insert(QWidget* editor, const QString& text)
{
    if (editor == text_)
        text_->insert(text);
    else if (editor == list_)
        list_->lineEdit()->insert(text);
}

// An empty name puts back the editor's default object name, which is how HideEditor undoes a
// column's own name.
void CellEditors::Name(QWidget* editor, const QString& name)
{
    if (!name.isEmpty())
        editor->setObjectName(name);
    else if (editor == text_)
        editor->setObjectName(QStringLiteral("txtFlexEdit"));
    else if (editor == list_)
        editor->setObjectName(QStringLiteral("cboFlexEdit"));
    else if (editor == date_)
        editor->setObjectName(QStringLiteral("dtpFlexEdit"));
}

bool CellEditors::IsEditorObject(const QObject* object) const
{
    return object == text_ || object == list_ || object == date_ || object == list_->lineEdit();
}

// ---- FlexGrid: opening, storing and closing the editor ------------------------------------

QLineEdit* FlexGrid::TextEditor() const
{
    return editors_->text();
}

QComboBox* FlexGrid::ListEditor() const
{
    return editors_->list();
}

QDateEdit* FlexGrid::DateEditor() const
{
    return editors_->date();
}

bool FlexGrid::CanOpenEditor() const
{
    return !editor_ && isEnabled() && IsDataCell(row_, col_) && !isColumnHidden(col_)
        && ColumnKind(col_) != ColKind::NoEntry;
}

bool FlexGrid::OpenEditor(int keyAscii)
{
    if (!CanOpenEditor())
        return false;
    switch (ColumnKind(col_)) {
    case ColKind::Date: return ShowCellDate(keyAscii);
    case ColKind::List: return ShowCellList(keyAscii);
    default: return ShowCellText(keyAscii);
    }
}

bool FlexGrid::ShowCellList(int keyAscii)
{
    // The list editor opens as the text editor does, on the column's list.
    return ColumnKind(col_) == ColKind::List && ShowCellText(keyAscii);
}

// keyAscii decides the starting text. For a cell holding "125", Backspace (8) opens with "12", 0
// or a space opens with "125" selected, and "7" opens with just "7". A character that cannot begin
// a number opens a number column empty.
bool FlexGrid::ShowCellText(int keyAscii)
{
    if (!CanOpenEditor() || ColumnKind(col_) == ColKind::Date)
        return false;
    const ColKind kind = ColumnKind(col_);
    const QString cell = Text();
    QString start;
    bool selectAll = false;
    if (keyAscii == 8) {
        if (cell.isEmpty())
            return false;
        start = cell.left(cell.size() - 1);
    } else if (keyAscii == 0 || keyAscii == 32) {
        start = cell;
        selectAll = true;
    } else if (keyAscii > 32) {
        start = QString(QChar(char16_t(keyAscii)));
        if (kind == ColKind::Number && !IsNumberInput(start))
            start.clear();
    }
    return ShowEditor(kind, start, selectAll);
}

bool FlexGrid::ShowCellDate(int keyAscii)
{
    if (!CanOpenEditor() || ColumnKind(col_) != ColKind::Date)
        return false;
    // Backspace on an empty date cell opens nothing; otherwise the editor would show today's date
    // for a cell that has none.
    if (keyAscii == 8 && Text().isEmpty())
        return false;
    if (!ShowEditor(ColKind::Date, QString(), false))
        return false;
    // A digit is the first of the date typed: over the whole date, as the application's key
    // conventions take digits typed into a date box (day, month and year in order).
    if (keyAscii >= '0' && keyAscii <= '9') {
        QDateEdit* date = editors_->date();
        date->selectAll();
        // The digit is sent as a real key press, once the editor is open with its date selected,
        // so the date box applies its own typing rules to it.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_0 + (keyAscii - '0'), Qt::NoModifier, QString(QChar(char16_t(keyAscii))));
        QCoreApplication::sendEvent(date, &press);
    }
    return true;
}

bool FlexGrid::ShowEditor(ColKind kind, const QString& start, bool selectAll)
{
    QWidget* editor = editors_->Fill(kind, start, selectAll, ColList(col_), Text(), dateFormat_);
    if (!editor)
        return false;
    // The cell is remembered apart from row_ and col_, so the value goes back to the cell it came
    // from even if the cursor has moved. PositionEditor reads these fields, so they are set before
    // it runs.
    editRow_ = row_;
    editCol_ = col_;
    editor_ = editor;
    editors_->Name(editor, editorNames_[size_t(col_)]);
    // The model does not count the fixed rows: with one fixed row, grid row 3 is model row 2.
    // Columns are not shifted.
    scrollTo(model()->index(row_ - fixedRows_, col_));
    PositionEditor();
    editor_->show();
    editor_->raise();
    editor_->setFocus(Qt::OtherFocusReason);
    editors_->WatchOutside(editor_, this, [this] { return CommitOpenEdit(); });
    return true;
}

// The text box takes the cell's exact rectangle; the list and date editors may grow below it to
// the height they need.
void FlexGrid::PositionEditor()
{
    if (!editor_)
        return;
    QRect rect = visualRect(model()->index(editRow_ - fixedRows_, editCol_));
    if (editor_ != TextEditor())
        rect.setHeight(std::max(rect.height(), editor_->sizeHint().height()));
    editor_->setGeometry(rect);
}

bool FlexGrid::EditorText(QString& text) const
{
    const size_t col = size_t(editCol_);
    return editors_->Value(editor_, ColumnKind(editCol_), lists_[col], limitToList_[col], dateFormat_, text);
}

bool FlexGrid::CommitEdit()
{
    return StoreEdit(true);
}

// With no editor open there is nothing to refuse, so this answers true where CommitEdit answers
// false. Callers can take false as "stay here".
bool FlexGrid::CommitOpenEdit()
{
    return !editor_ || StoreEdit(false);
}

bool FlexGrid::RefuseEdit()
{
    if (editor_)
        editor_->setFocus(Qt::OtherFocusReason);
    return false;
}

// Returns true only when the value reached the cell. On a refusal the editor stays open with the
// focus; moveOn lets the cursor advance after a store.
bool FlexGrid::StoreEdit(bool moveOn)
{
    if (!editor_ || committing_)
        return false;
    QString text;
    const bool read = EditorText(text);
    if (editor_ == TextEditor() && ColumnKind(editCol_) == ColKind::Number && !NumberInRange(editRow_, editCol_, text))
        return RefuseEdit();
    if (!read)
        return RefuseEdit();
    const int row = editRow_;
    const int col = editCol_;
    QWidget* editor = editor_;
    if (validator_) {
        // The validator may show a box, which takes the focus from the editor; the flag keeps that
        // focus change from starting a second store.
        committing_ = true;
        const bool ok = validator_(row, col, text);
        committing_ = false;
        if (editor_ != editor)
            return false;   // the validator closed the editor: the value is dropped
        if (!ok)
            return RefuseEdit();
    }
    // The old text is read before it is overwritten. The editor is closed before the cell is
    // written and the signal sent, so a handler finds no edit open and may start another.
    const QString old = TextMatrix(row, col);
    HideEditor();
    SetTextMatrix(row, col, text);
    const unsigned movesBefore = moves_;
    emit CellEdited(row, col, old, text);
    // A handler that moved the cursor, or opened an editor, has placed the user already.
    if (moveOn && moves_ == movesBefore && !editor_)
        MoveNext();
    return true;
}

bool FlexGrid::NumberInRange(int row, int col, const QString& text)
{
    const QString refused = NumberTextRefusal(text);
    if (refused.isEmpty())
        return true;
    const QString caption = fixedRows_ > 0 ? TextMatrix(0, col) : QString();
    committing_ = true;   // the box's focus change stores nothing
    MsgBox(LineColumnText(row - fixedRows_ + 1, caption) + refused, vbInformation, QStringLiteral("Validation message"));
    committing_ = false;
    return false;
}

void FlexGrid::CancelEdit()
{
    if (editor_)
        HideEditor();
}

void FlexGrid::HideEditor()
{
    // editor_ is cleared first, so the focus change caused below finds no open edit and stores
    // nothing.
    QWidget* editor = editor_;
    editor_ = nullptr;
    editRow_ = -1;
    editCol_ = -1;
    editors_->WatchOutside(nullptr, nullptr, nullptr);
    if (!editor)
        return;
    editors_->Name(editor, QString());
    // Give the focus back before hiding, so it does not wander to the next control; also
    // while the window is not active (a modal window of the edit just closed): the grid then
    // has it when the window is active again.
    QWidget* focus = window()->focusWidget();
    if (focus && (focus == editor || editor->isAncestorOf(focus)) && isEnabled())
        setFocus(Qt::OtherFocusReason);
    editor->hide();
    viewport()->update();
}

bool FlexGrid::IsEditorObject(QObject* object) const
{
    return editors_ && editors_->IsEditorObject(object);
}

bool FlexGrid::eventFilter(QObject* watched, QEvent* event)
{
    if (!IsEditorObject(watched))
        return QTableWidget::eventFilter(watched, event);

    switch (event->type()) {
    case QEvent::ShortcutOverride: {
        // Enter and Escape belong to the open editor, not to the window's buttons.
        auto* key = static_cast<QKeyEvent*>(event);
        if (editor_ && IsEnterOrEscape(key)) {
            // Accepting the override makes Qt deliver the key to the editor as an ordinary press
            // instead of triggering a shortcut.
            event->accept();
            return true;
        }
        break;
    }
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (!editor_)
            break;
        // The combo box passes its keys on to its line edit: handle each key once.
        if (watched == ListEditor()->lineEdit() && editor_ == ListEditor())
            break;
        const int original = KeyAsciiOf(key);
        if (original == 0)
            break;
        int ascii = original;
        // A handler can change the code: 0 swallows the key, and another printable character is
        // inserted in place of the typed one, for example "A" for "a". An unchanged character goes
        // on to the editor itself.
        emit EditorKeyPress(ascii);
        if (ascii == 0)
            return true;
        if (ascii == 13) {
            CommitEdit();
            return true;
        }
        if (ascii == 27) {
            CancelEdit();
            return true;
        }
        if (ascii != original && ascii >= 32) {
            editors_->Insert(editor_, QString(QChar(char16_t(ascii))));
            return true;
        }
        break;
    }
    case QEvent::FocusOut: {
        // Leaving the editor stores what was typed, without moving on. A box opened on top
        // of it, its own list popping up or another window taking over is not leaving it.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (editor_ && !committing_ && reason != Qt::PopupFocusReason
            && reason != Qt::ActiveWindowFocusReason) {
            QWidget* focus = QApplication::focusWidget();
            // Moving to a button marked as discarding drops the entry unchecked, so an invalid
            // value cannot hold the user in the cell. Focus passing between the combo box and its
            // inner line edit does not count as leaving.
            if (DiscardsTyping(focus)) {
                CancelEdit();
            } else if (!focus || (focus != editor_ && !editor_->isAncestorOf(focus))) {
                // Refused: the editor has the focus back, and the click that moved it away
                // does not act.
                if (!StoreEdit(false) && editor_ && reason == Qt::MouseFocusReason)
                    editors_->DropNextPress();
            }
        }
        break;
    }
    default:
        break;
    }
    return QTableWidget::eventFilter(watched, event);
}

namespace {
constexpr const char* kDiscardsTyping = "ui_discardsTyping";
}

// The mark is a dynamic property, looked up both on a press outside and on a focus change, so
// either route cancels the edit instead of storing it.
void SetDiscardsTyping(QWidget* button)
{
    if (button)
        button->setProperty(kDiscardsTyping, true);
}

bool DiscardsTyping(const QWidget* widget)
{
    return widget && widget->property(kDiscardsTyping).toBool();
}

// Stores the open edit of each grid in the window and stops at the first refusal. Grids handled
// before that keep their stored values. A null window counts as nothing to store.
bool CommitOpenEdits(QWidget* window)
{
    if (!window)
        return true;
    const auto grids = window->findChildren<FlexGrid*>();
    for (FlexGrid* grid : grids) {
        if (!grid->CommitOpenEdit())
            return false;
    }
    return true;
}

} // namespace ui
