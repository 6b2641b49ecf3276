#pragma once
// The line grid of the program's windows: a QTableWidget with the row/column surface the
// forms are written against.
//
// Coordinates are those of the whole grid: rows 0 .. FixedRows()-1 are the caption rows
// (shown as the grid's header, read and written through TextMatrix(0, c)), columns
// 0 .. FixedCols()-1 are grey fixed columns (serial numbers). Rows() and Cols() count the
// fixed ones. The QTableWidget underneath holds the non-fixed rows only, so forms should use
// this surface rather than QTableWidget's row calls.
//
// Editing: a key on a cell opens an editor over it, chosen by the column's kind:
//   Space     opens it with the cell's text (selected),
//   Backspace with the text less its last character (nothing on an empty cell),
//   any other character with that character (a number column opens empty for a non-number key).
// Enter in the editor stores the value (after the validator agrees), emits CellEdited and moves
// on as Enter on the grid does: one cell right, from the last column back to the row's start;
// a CellEdited handler that moved the cursor itself (or opened an editor) keeps its move.
// Escape closes the editor and keeps the cell as it was.
// The focus leaving the editor (Tab, a click on another control or cell), or a button of the
// window pressed while it is open (by mouse or by its shortcut), stores the value as Enter does
// but without moving; when the value is refused the editor keeps the focus and the press is
// dropped. A window's Save calls CommitOpenEdits(window) first, for whatever else acts on it.
// Editor code lives in FlexGridEditors.h/.cpp.
// The grid and its editors carry the tag "NOENTER", so Enter is theirs, not the window's.
//
// Forms that need their own handling connect KeyPress / EditorKeyPress and set the key to 0
// to swallow it, or open their own controls over the cell with PlaceOverCell().

#include <QColor>
#include <QStringList>
#include <QTableWidget>
#include <functional>
#include <vector>

class QComboBox;
class QDateEdit;
class QLineEdit;

namespace ui {

class CellEditors;

// Colours are kept as 0xBBGGRR values: blue in the high byte, red in the low byte.
QColor ColorFromBGR(unsigned int bgr);

// The current cell's colour while the grid has the focus: 0xFFFFC0 = red 192, green 255, blue 255.
inline constexpr unsigned int kCurrentCellBGR = 0xFFFFC0;

enum class ColKind {
    Text,      // free text
    Number,    // digits, one '.', a leading '-'
    List,      // editable list of the column's items
    NoEntry,   // no editor opens
    Date,      // date picker; the cell holds the date as text (see SetDateFormat)
};

// Where Enter moves from the last visible column.
enum class EnterMove {
    RowStart,  // first non-fixed column of the same row
    NextRow,   // first non-fixed column of the next row (the same row's start on the last row)
    Stay,      // Enter does not move the current cell
};

class FlexGrid : public QTableWidget {
    Q_OBJECT
public:
    explicit FlexGrid(QWidget* parent = nullptr);
    ~FlexGrid() override;

    // Size. New grids have 2 rows, 2 columns, 1 fixed row and 1 fixed column.
    int Rows() const;
    void SetRows(int rows);                 // at least FixedRows()
    int Cols() const;
    void SetCols(int cols);                 // at least 1; FixedCols() shrinks to fit
    int FixedRows() const { return fixedRows_; }
    void SetFixedRows(int rows);            // 0 .. Rows()
    int FixedCols() const { return fixedCols_; }
    void SetFixedCols(int cols);            // 0 .. Cols()

    // Cell text; out-of-range cells read "" and ignore writes.
    QString TextMatrix(int row, int col) const;
    void SetTextMatrix(int row, int col, const QString& text);
    // "<Left|^Centre|>Right": caption row texts, alignments and widths in one string.
    void SetFormatString(const QString& format);

    // The current cell. It may be set on a fixed cell (to write it through Text()); the
    // user can only reach non-fixed cells.
    int Row() const { return row_; }
    void SetRow(int row) { SetRowCol(row, col_); }
    int Col() const { return col_; }
    void SetCol(int col) { SetRowCol(row_, col); }
    void SetRowCol(int row, int col);
    QString Text() const { return TextMatrix(row_, col_); }
    void SetText(const QString& text) { SetTextMatrix(row_, col_, text); }
    // First visible non-fixed row.
    int TopRow() const;
    void SetTopRow(int row);

    // Widths and heights in pixels; a column of width 0 is hidden (and skipped by moves).
    int ColWidth(int col) const;
    void SetColWidth(int col, int width);
    int RowHeight(int row) const;
    void SetRowHeight(int row, int height);
    void SetRowHeightMin(int height);
    // Alignment of a column's cells; 0 (the default) aligns numbers right and text left.
    Qt::Alignment ColAlignment(int col) const;
    void SetColAlignment(int col, Qt::Alignment alignment);

    // Adds a row from tab-separated texts (column 0 first) at the row index, or at the end.
    void AddItem(const QString& tabbedText, int index = -1);
    // Removes a non-fixed row; the last non-fixed row cannot be removed (returns false).
    bool RemoveItem(int row);
    // Empties every cell, the caption rows too, and drops the cells' colours; keeps the size.
    void Clear();

    // Formatting of the current cell (non-fixed rows). An invalid colour is the default.
    QColor CellBackColor() const;
    void SetCellBackColor(const QColor& color);
    void SetCellBackColor(Qt::GlobalColor color) { SetCellBackColor(QColor(color)); }
    void SetCellBackColor(int) = delete;            // use ColorFromBGR for stored values
    void SetCellBackColor(unsigned int) = delete;
    QColor CellForeColor() const;
    void SetCellForeColor(const QColor& color);
    void SetCellForeColor(Qt::GlobalColor color) { SetCellForeColor(QColor(color)); }
    void SetCellForeColor(int) = delete;
    void SetCellForeColor(unsigned int) = delete;
    bool CellFontBold() const;
    void SetCellFontBold(bool bold);

    // Editing set-up.
    ColKind ColumnKind(int col) const;
    void SetColKind(int col, ColKind kind);
    // Items of a List column; with limitToList a value must be one of them (any case; the
    // item's spelling is stored) or empty.
    void SetColList(int col, const QStringList& items, bool limitToList = true);
    QStringList ColList(int col) const;
    // The name the editor opened over the column goes by while it is open (a form's own name
    // for its cell editor); empty: the editor's own name.
    void SetColEditorName(int col, const QString& name);
    // Text form of the dates a Date column stores (default "dd/MM/yyyy").
    void SetDateFormat(const QString& format);
    QString DateFormat() const { return dateFormat_; }
    // Asked before an edited value is stored; may change the text; false keeps the editor
    // open. A validator that closes the editor (CancelEdit) drops the value.
    using CellValidator = std::function<bool(int row, int col, QString& text)>;
    void SetValidator(CellValidator validator) { validator_ = std::move(validator); }
    void SetEnterMove(EnterMove move) { enterMove_ = move; }
    EnterMove GetEnterMove() const { return enterMove_; }
    // Enter passes over the columns that only show a figure (ColKind::NoEntry), as a clerk
    // walking a line expects; the arrows and the mouse still reach them. Off by default.
    void SetEnterPassesShownOnly(bool pass) { enterPassesShownOnly_ = pass; }
    // Enter on this column of the last row while that row is empty (no text in any of its
    // shown non-fixed cells) moves the focus on to the next control after the grid (the footer, the
    // narration) instead of walking round the row; -1 (the default): never.
    void SetLeaveColumn(int col) { leaveCol_ = col; }
    // Moves the focus to the next control after the grid in tab order, as Tab from the grid.
    void FocusNextControl();

    // Opens the current cell's editor as the key would (0 = as Space): ShowCellDate for a
    // date column, ShowCellList for a list column, ShowCellText for the others. False when
    // the cell takes no editor.
    bool OpenEditor(int keyAscii = 0);
    // The text editor (text, number and list columns) over the current cell, opened with the
    // typed key: Space (or 0) the cell's text selected, Backspace the cell's text without its
    // last character (nothing on an empty cell), another character that character alone.
    bool ShowCellText(int keyAscii);
    // The list editor (a list column's combo) over the current cell, seeded from the key as
    // ShowCellText seeds the text editor; false for a column of another kind.
    bool ShowCellList(int keyAscii);
    // The date editor over the current cell, on the cell's date (today when it holds none);
    // Backspace on an empty cell opens nothing. A digit is the first digit of a date typed
    // over the whole date (the application's key conventions
    // take the digits that follow).
    bool ShowCellDate(int keyAscii);
    // Stores the open editor's value as Enter does; false when refused or none is open.
    bool CommitEdit();
    // Stores the open editor's value without moving on: true when none is open or the value
    // was stored, false when it was refused (the editor stays open and takes the focus).
    bool CommitOpenEdit();
    // Closes the open editor; the cell keeps its text.
    void CancelEdit();
    bool EditorOpen() const { return editor_ != nullptr; }
    QWidget* Editor() const { return editor_; }
    QLineEdit* TextEditor() const;
    QComboBox* ListEditor() const;
    QDateEdit* DateEditor() const;

    // The Enter move: one visible column right, wrapping as GetEnterMove() says.
    void MoveNext();
    // The cursor on the first line's first cell a move may land on, scrolled into view, with
    // no editor open: where a new document's lines begin, whatever the last one left.
    void Home();

    // The current cell in the grid's own coordinates.
    QRect CellRect() const;
    // Lays a control of the form over the current cell (with the cell's height unless
    // keepHeight).
    void PlaceOverCell(QWidget* control, bool keepHeight = false) const;

signals:
    void LeaveCell();        // before the current cell changes (Row/Col still the old cell)
    void EnterCell();        // after it changed
    void RowColChange();     // after EnterCell
    // A character key on the grid (13 Enter, 8 Backspace, 27 Escape, 32.. text). Set it to 0
    // to swallow the key; another value is handled instead.
    void KeyPress(int& keyAscii);
    // Every key on the grid, as Qt key code, before KeyPress; 0 swallows it.
    void KeyDown(int& key, Qt::KeyboardModifiers modifiers);
    // A character key in the open editor; 0 swallows it, another value replaces it.
    void EditorKeyPress(int& keyAscii);
    void Click();
    void DblClick();
    // An edited value was stored (also when it did not change).
    void CellEdited(int row, int col, const QString& oldText, const QString& newText);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;

private:
    bool LeavesByEnter() const;
    friend class FlexGridDelegate;

    bool IsDataCell(int row, int col) const;
    bool CanOpenEditor() const;
    bool ShowEditor(ColKind kind, const QString& start, bool selectAll);
    bool IsHighlighted(const QModelIndex& index) const;
    Qt::Alignment CellAlignment(int col, const QString& text) const;
    QTableWidgetItem* ItemAt(int row, int col) const;
    QTableWidgetItem* EnsureItem(int row, int col);
    void ChangeCursor(int row, int col);
    void SyncTableCurrent();
    void ClampCursor();
    void UpdateHeader();
    void ResizeColumnTables();
    // The first and the next column a move may land on; byEnter: Enter's move (see
    // SetEnterPassesShownOnly).
    int FirstMovableCol(bool byEnter = false) const;
    int NextMovableCol(int col, bool byEnter = false) const;
    bool Movable(int col, bool byEnter) const;
    void PositionEditor();
    void HideEditor();
    bool StoreEdit(bool moveOn);
    bool RefuseEdit();
    bool EditorText(QString& text) const;
    // A number cell's text in range (NumberRange.h); else its box, naming the line and the
    // column's caption, and false.
    bool NumberInRange(int row, int col, const QString& text);
    bool IsEditorObject(QObject* object) const;

    int fixedRows_ = 1;
    int fixedCols_ = 1;
    int row_ = 1;
    int col_ = 1;
    std::vector<std::vector<QString>> fixedText_;   // [fixed row][col]
    std::vector<ColKind> kinds_;
    std::vector<Qt::Alignment> alignments_;
    std::vector<QStringList> lists_;
    std::vector<bool> limitToList_;
    std::vector<QString> editorNames_;
    QString dateFormat_ = QStringLiteral("dd/MM/yyyy");
    CellValidator validator_;
    EnterMove enterMove_ = EnterMove::RowStart;
    bool enterPassesShownOnly_ = false;
    int leaveCol_ = -1;
    QColor currentColor_;
    bool syncing_ = false;
    bool committing_ = false;
    unsigned moves_ = 0;          // cursor changes so far

    CellEditors* editors_ = nullptr;
    QWidget* editor_ = nullptr;   // the open editor
    int editRow_ = -1;
    int editCol_ = -1;
};

// Stores the open editor of every grid in the window (CommitOpenEdit); false when one was
// refused, and then the caller (a Save button) should stop.
bool CommitOpenEdits(QWidget* window);
// A button that throws the typing away (Cancel, Close): pressing it, by the mouse or its
// shortcut, closes an open cell editor without storing it, so a refused entry never stops it.
void SetDiscardsTyping(QWidget* button);
bool DiscardsTyping(const QWidget* widget);

} // namespace ui
