#pragma once
// The controls FlexGrid lays over a cell while it is edited: one line edit (text and number
// columns), one editable combo box (list columns) and one date edit (date columns). At most
// one of them is open at a time; FlexGrid decides when one opens and what becomes of its
// value (FlexGridEditors.cpp holds that part of FlexGrid as well).
//
// While an editor is open the editors watch the rest of the application, so that pressing a
// button of the grid's window (by mouse or by its shortcut) first stores the value being
// typed: FlexGrid hands them the store as a callback; when it refuses, the press is dropped.

#include "platform/ui/FlexGrid.h"

#include <QObject>
#include <QPointer>
#include <functional>

class QComboBox;
class QDateEdit;
class QKeyEvent;
class QLineEdit;
class QRegularExpressionValidator;

namespace ui {

// Texts of number columns.
bool IsNumberInput(const QString& text);   // what the number editor may hold while typing
bool IsNumberValue(const QString& text);   // what a number column stores: empty or a number
bool LooksNumeric(const QString& text);    // a cell text that reads as a number

// The character a key stands for: 13 Enter, 8 Backspace, 27 Escape, 32 and above for text;
// 0 for keys that are not characters (arrows, function keys, Tab, control chords).
int KeyAsciiOf(const QKeyEvent* event);
// Whether a key (as KeyAsciiOf gives it) opens the picker of the box it is typed in: a
// character, Space or BackSpace; never Enter, Escape, Tab or a key that is no character,
// which go on to the window.
inline bool OpensPicker(int keyAscii)
{
    return keyAscii == 8 || keyAscii >= 32;
}

class CellEditors : public QObject {
public:
    // The editors are children of the grid's viewport, hidden, tagged "NOENTER", and send
    // their events through `filter` (the grid).
    CellEditors(QWidget* viewport, QObject* filter);
    ~CellEditors() override;

    QLineEdit* text() const { return text_; }
    QComboBox* list() const { return list_; }
    QDateEdit* date() const { return date_; }

    // Fills the editor of a column kind (nullptr for NoEntry): `start` is the text it opens
    // with, selected or with the cursor after it; a list editor offers `items`; a date
    // editor opens on `cell` read in `dateFormat` (today when it is no date).
    QWidget* Fill(ColKind kind, const QString& start, bool selectAll, const QStringList& items,
                  const QString& cell, const QString& dateFormat);
    // The open editor's value as the column stores it; false when the column refuses it.
    bool Value(const QWidget* editor, ColKind kind, const QStringList& items, bool limitToList,
               const QString& dateFormat, QString& text) const;
    // Types a character into the editor, in place of a key that was replaced.
    void Insert(QWidget* editor, const QString& text);
    // Names an editor: `name`, or its own name ("txtFlexEdit", "cboFlexEdit", "dtpFlexEdit")
    // when empty.
    void Name(QWidget* editor, const QString& name);
    // One of the editors or the combo box's inner line edit.
    bool IsEditorObject(const QObject* object) const;
    // The grid is going away: no more events to it.
    void Detach();

    // While `open` is an open editor of `grid`: before a button of the grid's window acts on
    // a mouse press or its shortcut, `store` runs; false drops the press. nullptr stops.
    void WatchOutside(QWidget* open, FlexGrid* grid, std::function<bool()> store);
    // The next mouse press outside the editor is dropped (its focus change already ran the
    // store, which refused).
    void DropNextPress();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool InsideOpenEditor(const QWidget* widget) const;

    QLineEdit* text_ = nullptr;
    QComboBox* list_ = nullptr;
    QDateEdit* date_ = nullptr;
    QRegularExpressionValidator* number_ = nullptr;
    QObject* filter_ = nullptr;
    QPointer<QWidget> open_;
    QPointer<FlexGrid> grid_;
    std::function<bool()> store_;
    bool watching_ = false;
    bool dropPress_ = false;
};

} // namespace ui
