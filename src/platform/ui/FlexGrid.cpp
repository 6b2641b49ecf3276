/*
 * Presents caption rows and data rows as one numbered grid on top of a QTableWidget. Captions are
 * strings in fixedText_ shown through the horizontal header, so grid row r at or below fixedRows_
 * is table row r - fixedRows_. The cursor is row_ and col_: program moves go from SetRowCol
 * through ChangeCursor to the table's current index, and user moves come back through
 * currentChanged. While syncing_ is set, index changes caused by the grid itself are not taken for
 * user moves. Size changes finish in ClampCursor, which brings cursor and table together again.
 */
#include "platform/ui/FlexGrid.h"

#include "platform/ui/FlexGridEditors.h"
#include "platform/ui/Tag.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyledItemDelegate>

#include <algorithm>

namespace ui {

// Red is the low byte: 0x123456 gives red 0x56 (86), green 0x34 (52) and blue 0x12 (18). Bits
// above the low 24 are ignored.
QColor ColorFromBGR(unsigned int bgr)
{
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

// Paints the cells: fixed columns grey, the current cell in the current-cell colour while the
// grid has the focus, each column in its alignment; no selection or focus frame of Qt's own.
class FlexGridDelegate : public QStyledItemDelegate {
public:
    explicit FlexGridDelegate(FlexGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        QStyleOptionViewItem opt(option);
        // Loads the item's text, font and brushes into the copy, so it must come before the
        // overrides below.
        initStyleOption(&opt, index);
        opt.state &= ~(QStyle::State_HasFocus | QStyle::State_Selected);
        if (index.column() < grid_->fixedCols_) {
            opt.backgroundBrush = opt.palette.brush(QPalette::Button);
            opt.palette.setColor(QPalette::Text, opt.palette.color(QPalette::ButtonText));
        } else if (grid_->IsHighlighted(index)) {
            // Replaces the cell's own background, so a coloured cell shows its colour again only
            // when the cursor or the focus leaves it.
            opt.backgroundBrush = grid_->currentColor_;
        }
        // Uses opt.text, the text as it will be drawn, because a column without a set alignment is
        // aligned cell by cell.
        opt.displayAlignment = grid_->CellAlignment(index.column(), opt.text);
        QStyle* style = opt.widget ? opt.widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
    }

private:
    FlexGrid* grid_;
};

// Builds the default grid in member order: the cursor starts at (1, 1), which SyncTableCurrent
// turns into table cell (0, 1).
FlexGrid::FlexGrid(QWidget* parent)
    : QTableWidget(parent), currentColor_(ColorFromBGR(kCurrentCellBGR))
{
    SetTag(this, QLatin1String(kNoEnter));
    setItemDelegate(new FlexGridDelegate(this));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::NoSelection);
    setTabKeyNavigation(false);
    setCornerButtonEnabled(false);
    setWordWrap(false);
    verticalHeader()->hide();
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setHighlightSections(false);
    // Without this low floor the style's own minimum section size would widen narrow columns set
    // by SetColWidth.
    horizontalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setDefaultSectionSize(64);
    horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);

    editors_ = new CellEditors(viewport(), this);

    // Rows are at least as high as the editor laid over them.
    const int height = std::max(fontMetrics().height() + 8, editors_->text()->sizeHint().height());
    // The floor is capped at 16 while the default is the full height: with a height of 24, rows
    // start at 24 and SetRowHeight can still bring them down to 16.
    verticalHeader()->setMinimumSectionSize(std::min(height, 16));
    verticalHeader()->setDefaultSectionSize(height);

    // A resized section changes the cells' rectangles without any scroll, so PositionEditor is
    // called here as well as from scrollContentsBy.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this] { PositionEditor(); });
    connect(verticalHeader(), &QHeaderView::sectionResized, this, [this] { PositionEditor(); });

    setColumnCount(2);
    setRowCount(1);
    // One caption row of two texts, matching fixedRows_ and the column count; UpdateHeader indexes
    // this table by both and must come after it.
    fixedText_.assign(1, std::vector<QString>(2));
    ResizeColumnTables();
    UpdateHeader();
    SyncTableCurrent();
}

FlexGrid::~FlexGrid()
{
    // The editors are destroyed after this object; they must not call back into it.
    editors_->Detach();
}

// ---- size --------------------------------------------------------------------------------

int FlexGrid::Rows() const
{
    // One caption row and one table row give 2.
    return fixedRows_ + rowCount();
}

void FlexGrid::SetRows(int rows)
{
    rows = std::max(rows, fixedRows_);
    if (rows == Rows())
        return;
    // Rows come and go at the end: a cell being edited above them stays open (the check of a
    // product typed on the last line adds the empty line below it while its editor is open).
    if (editRow_ >= rows)
        CancelEdit();
    // Taken before the change, to tell a grid gaining its first data row from one that merely
    // grows.
    const bool hadDataRows = rowCount() > 0;
    // Removing rows can make Qt move the current index to a surviving row; unguarded,
    // currentChanged would emit LeaveCell and EnterCell for a move nobody made.
    syncing_ = true;
    setRowCount(rows - fixedRows_);
    syncing_ = false;
    // With no data rows the cursor had been clamped onto a caption. With one caption row,
    // SetRows(1) leaves row_ at 0, and a later SetRows(5) puts it on row 1.
    if (!hadDataRows && rowCount() > 0 && row_ < fixedRows_)
        row_ = fixedRows_;
    ClampCursor();
}

int FlexGrid::Cols() const
{
    return columnCount();
}

void FlexGrid::SetCols(int cols)
{
    cols = std::max(cols, 1);
    if (cols == Cols())
        return;
    CancelEdit();
    syncing_ = true;
    setColumnCount(cols);
    syncing_ = false;
    // Fixed columns lost by shrinking do not come back when the grid is widened again.
    fixedCols_ = std::min(fixedCols_, cols);
    // Each caption row must have exactly Cols() texts before UpdateHeader runs, since it reads
    // them without a range check.
    for (auto& fixedRow : fixedText_)
        fixedRow.resize(size_t(cols));
    ResizeColumnTables();
    UpdateHeader();
    ClampCursor();
}

// Moves rows across the boundary between captions and table one at a time. Each step takes one
// from rowCount() and adds one to fixedRows_, or the reverse, so Rows() stays the same. Only text
// crosses: colours and fonts of a row turned into a caption are lost.
void FlexGrid::SetFixedRows(int rows)
{
    rows = std::clamp(rows, 0, Rows());
    if (rows == fixedRows_)
        return;
    CancelEdit();
    syncing_ = true;
    const int cols = Cols();
    while (fixedRows_ < rows) {
        // The first table row becomes a caption row.
        std::vector<QString> texts(static_cast<size_t>(cols));
        for (int c = 0; c < cols; ++c) {
            // The texts are copied out first because removeRow deletes the row's items.
            if (QTableWidgetItem* cell = item(0, c))
                texts[size_t(c)] = cell->text();
        }
        removeRow(0);
        fixedText_.push_back(std::move(texts));
        ++fixedRows_;
    }
    while (fixedRows_ > rows) {
        // The last caption row becomes the first table row.
        insertRow(0);
        // A reference into fixedText_, so the entry may be popped only after its texts have been
        // copied into items.
        const std::vector<QString>& texts = fixedText_.back();
        for (int c = 0; c < cols; ++c) {
            if (!texts[size_t(c)].isEmpty())
                setItem(0, c, new QTableWidgetItem(texts[size_t(c)]));
        }
        fixedText_.pop_back();
        --fixedRows_;
    }
    syncing_ = false;
    // Rows that became captions may include the cursor's; it then goes to the first data row, if
    // there is one.
    if (row_ < fixedRows_ && rowCount() > 0)
        row_ = fixedRows_;
    UpdateHeader();
    ClampCursor();
}

// Fixed columns stay ordinary table columns; only their shading and whether moves may land on them
// change, so no text is shifted.
void FlexGrid::SetFixedCols(int cols)
{
    cols = std::clamp(cols, 0, Cols());
    if (cols == fixedCols_)
        return;
    CancelEdit();
    fixedCols_ = cols;
    // When every column is fixed there is nowhere to push the cursor, so it stays where it is.
    if (col_ < fixedCols_ && fixedCols_ < Cols())
        col_ = fixedCols_;
    ClampCursor();
    viewport()->update();
}

// ---- text --------------------------------------------------------------------------------

QTableWidgetItem* FlexGrid::ItemAt(int row, int col) const
{
    // Null means a caption row, a position out of range, or a cell that has never been given an
    // item.
    if (row < fixedRows_ || row >= Rows() || col < 0 || col >= Cols())
        return nullptr;
    return item(row - fixedRows_, col);
}

// Gives the cell an item to carry text or formatting, creating it on first use; the table owns it.
// Null comes back only for captions and positions out of range.
QTableWidgetItem* FlexGrid::EnsureItem(int row, int col)
{
    if (row < fixedRows_ || row >= Rows() || col < 0 || col >= Cols())
        return nullptr;
    QTableWidgetItem* cell = item(row - fixedRows_, col);
    if (!cell) {
        cell = new QTableWidgetItem;
        cell->setFlags(Qt::ItemIsEnabled);
        setItem(row - fixedRows_, col, cell);
    }
    return cell;
}

QString FlexGrid::TextMatrix(int row, int col) const
{
    if (row < 0 || row >= Rows() || col < 0 || col >= Cols())
        return QString();
    if (row < fixedRows_)
        return fixedText_[size_t(row)][size_t(col)];
    QTableWidgetItem* cell = ItemAt(row, col);
    return cell ? cell->text() : QString();
}

void FlexGrid::SetTextMatrix(int row, int col, const QString& text)
{
    if (row < 0 || row >= Rows() || col < 0 || col >= Cols())
        return;
    if (row < fixedRows_) {
        fixedText_[size_t(row)][size_t(col)] = text;
        UpdateHeader();
        return;
    }
    QTableWidgetItem* cell = ItemAt(row, col);
    // Blank writes to a cell without an item create none, so clearing or loading sparse lines does
    // not fill the table with empty items.
    if (!cell && text.isEmpty())
        return;
    // The range and caption checks above already rule out a null return here.
    EnsureItem(row, col)->setText(text);
}

// For "<Code|^Qty|>Price" column 0 is left-aligned, 1 centred and 2 right-aligned, and a
// two-column grid grows to three. The grid never shrinks to a shorter format, and columns beyond
// it keep their settings. Anything after the first semicolon is ignored. An empty format still
// counts as one column with a blank caption.
void FlexGrid::SetFormatString(const QString& format)
{
    const QStringList columns = format.section(QLatin1Char(';'), 0, 0).split(QLatin1Char('|'));
    if (columns.size() > Cols())
        SetCols(int(columns.size()));
    for (int c = 0; c < columns.size(); ++c) {
        QString text = columns[c];
        Qt::Alignment alignment;
        if (text.startsWith(QLatin1Char('<')))
            alignment = Qt::AlignLeft | Qt::AlignVCenter;
        else if (text.startsWith(QLatin1Char('^')))
            alignment = Qt::AlignHCenter | Qt::AlignVCenter;
        else if (text.startsWith(QLatin1Char('>')))
            alignment = Qt::AlignRight | Qt::AlignVCenter;
        // The mark is cut off before the text is stored and measured. Without a mark, alignment
        // stays 0 and the column returns to aligning each cell by its text.
        if (alignment)
            text.remove(0, 1);
        // With no caption rows, row 0 is a data row and must not be overwritten by the caption.
        if (fixedRows_ > 0)
            SetTextMatrix(0, c, text);
        SetColAlignment(c, alignment);
        // A blank caption still gets 12 pixels, so the format never hides a column and shows again
        // one that was hidden.
        SetColWidth(c, fontMetrics().horizontalAdvance(text) + 12);
    }
}

// Rebuilds the header from fixedText_, one line for each caption row: "Qty" above "kg" becomes a
// two-line section. Call it after any change to the captions or the column count.
void FlexGrid::UpdateHeader()
{
    if (fixedRows_ == 0) {
        horizontalHeader()->hide();
        return;
    }
    horizontalHeader()->show();
    for (int c = 0; c < Cols(); ++c) {
        QStringList lines;
        for (int r = 0; r < fixedRows_; ++r)
            lines << fixedText_[size_t(r)][size_t(c)];
        const QString text = lines.join(QLatin1Char('\n'));
        QTableWidgetItem* header = horizontalHeaderItem(c);
        if (!header) {
            header = new QTableWidgetItem;
            setHorizontalHeaderItem(c, header);
        }
        if (header->text() != text)
            header->setText(text);
    }
}

// Keeps the per-column settings as long as the column count, so that a checked column number can
// index them. Shrinking discards the settings of the columns cut off; columns added later start as
// free text with automatic alignment and no list.
void FlexGrid::ResizeColumnTables()
{
    const size_t cols = size_t(Cols());
    kinds_.resize(cols, ColKind::Text);
    alignments_.resize(cols, Qt::Alignment());
    lists_.resize(cols);
    limitToList_.resize(cols, true);
    editorNames_.resize(cols);
}

// ---- current cell ------------------------------------------------------------------------

bool FlexGrid::IsDataCell(int row, int col) const
{
    return row >= fixedRows_ && row < Rows() && col >= fixedCols_ && col < Cols();
}

// Setting the cell that is already current does nothing and emits no signals, and a position out
// of range is ignored rather than clamped.
void FlexGrid::SetRowCol(int row, int col)
{
    if (row < 0 || row >= Rows() || col < 0 || col >= Cols())
        return;
    if (row == row_ && col == col_)
        return;
    ChangeCursor(row, col);
    // Reads row_ and col_ afresh, so if a handler of the signals moved the cursor again, the table
    // follows that later move.
    SyncTableCurrent();
}

// Shared by program and user moves. The editor closes first, without storing, while row_ and col_
// still name its cell; LeaveCell handlers therefore see the old position and EnterCell handlers
// the new one.
void FlexGrid::ChangeCursor(int row, int col)
{
    CancelEdit();
    emit LeaveCell();
    row_ = row;
    col_ = col;
    // Comparing this count before and after running a handler shows whether the handler moved the
    // cursor, even if it came back to the same cell.
    ++moves_;
    emit EnterCell();
    emit RowColChange();
    viewport()->update();
}

// Pushes the cursor into the table's current index. For a cursor on a fixed cell the table keeps
// its previous index. syncing_ is a plain flag cleared at the end, so callers must finish their
// own guarded section before calling this.
void FlexGrid::SyncTableCurrent()
{
    if (!IsDataCell(row_, col_))
        return;
    const QModelIndex index = model()->index(row_ - fixedRows_, col_);
    if (currentIndex() == index)
        return;
    syncing_ = true;
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    syncing_ = false;
}

// Pulls the cursor back inside the grid without emitting any cursor signals: with the cursor on
// row 5, SetRows(4) leaves it on row 3.
void FlexGrid::ClampCursor()
{
    row_ = std::clamp(row_, 0, Rows() - 1);
    col_ = std::clamp(col_, 0, Cols() - 1);
    SyncTableCurrent();
    viewport()->update();
}

// Receives moves by arrow key or mouse that QTableWidget has already made. The comparison with
// row_ and col_ drops a change that brings the table to where the cursor already is.
void FlexGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableWidget::currentChanged(current, previous);
    if (syncing_ || !current.isValid())
        return;
    const int row = current.row() + fixedRows_;
    const int col = current.column();
    if (row != row_ || col != col_)
        ChangeCursor(row, col);
}

int FlexGrid::TopRow() const
{
    // rowAt gives -1 when no row lies at the top of the viewport, as in a grid without data rows;
    // the first data row's number is returned then.
    const int top = rowAt(0);
    return top < 0 ? fixedRows_ : top + fixedRows_;
}

void FlexGrid::SetTopRow(int row)
{
    if (row < fixedRows_ || row >= Rows())
        return;
    scrollTo(model()->index(row - fixedRows_, std::max(0, col_)), QAbstractItemView::PositionAtTop);
}

bool FlexGrid::Movable(int col, bool byEnter) const
{
    return !isColumnHidden(col) && !(byEnter && enterPassesShownOnly_ && ColumnKind(col) == ColKind::NoEntry);
}

int FlexGrid::FirstMovableCol(bool byEnter) const
{
    for (int c = fixedCols_; c < Cols(); ++c) {
        if (Movable(c, byEnter))
            return c;
    }
    return -1;
}

// Starts at fixedCols_ at the earliest, so a cursor set on a fixed column moves to the first
// movable one. Returns -1 when nothing is left to the right.
int FlexGrid::NextMovableCol(int col, bool byEnter) const
{
    for (int c = std::max(col + 1, fixedCols_); c < Cols(); ++c) {
        if (Movable(c, byEnter))
            return c;
    }
    return -1;
}

// With four columns, the first fixed, Enter goes 1, 2, 3 and then finds no next column, so
// enterMove_ decides. A cursor on a caption row does not move.
void FlexGrid::MoveNext()
{
    if (row_ < fixedRows_ || row_ >= Rows())
        return;
    const int next = NextMovableCol(col_, true);
    if (next >= 0) {
        SetRowCol(row_, next);
        return;
    }
    const int first = FirstMovableCol(true);
    // Every column is fixed, hidden or passed over by Enter, so there is no row start to return
    // to.
    if (first < 0)
        return;
    switch (enterMove_) {
    case EnterMove::RowStart:
        SetRowCol(row_, first);
        break;
    case EnterMove::NextRow:
        SetRowCol(row_ + 1 < Rows() ? row_ + 1 : row_, first);
        break;
    case EnterMove::Stay:
        break;
    }
}

void FlexGrid::Home()
{
    CancelEdit();
    const int first = FirstMovableCol();
    if (Rows() > fixedRows_ && first >= 0) {
        SetRowCol(fixedRows_, first);
        // Needed even after SetRowCol, which does nothing when the cursor is already there
        // although the view may be scrolled elsewhere.
        scrollTo(model()->index(0, first));
    }
}

bool FlexGrid::LeavesByEnter() const
{
    if (leaveCol_ < 0 || col_ != leaveCol_ || row_ != Rows() - 1 || row_ < fixedRows_)
        return false;
    // Hidden columns are left out, so a key kept in a zero-width column does not make the line
    // count as filled; text of spaces only counts as empty.
    for (int c = fixedCols_; c < Cols(); ++c)
        if (ColWidth(c) > 0 && !TextMatrix(row_, c).trimmed().isEmpty())
            return false;
    return true;
}

void FlexGrid::FocusNextControl()
{
    // The next control of the grid's own window (or MDI sub-window), round to its first.
    QWidget* form = parentWidget();
    // Stops at the enclosing window or sub-window; form ends up null when the grid has no parent,
    // and the search is then not confined to a form.
    while (form && !form->isWindow() && form->windowType() != Qt::SubWindow)
        form = form->parentWidget();
    QWidget* next = nextInFocusChain();
    // The focus chain is a ring, so the walk ends at the grid itself when no other control
    // qualifies, and the focus stays put. The grid's own children, such as its viewport, are
    // skipped.
    while (next && next != this &&
           (isAncestorOf(next) || (form && !form->isAncestorOf(next)) || !next->isVisible() || !next->isEnabled() ||
            !(next->focusPolicy() & Qt::TabFocus)))
        next = next->nextInFocusChain();
    if (next && next != this)
        next->setFocus(Qt::TabFocusReason);
}

// Redirects a key move that would land in a fixed column: with one fixed column, a move to column
// 0 goes to the first visible column after it, in the same row. With no such column the current
// index is kept.
QModelIndex FlexGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex index = QTableWidget::moveCursor(action, modifiers);
    if (index.isValid() && index.column() < fixedCols_) {
        const int first = FirstMovableCol();
        if (first < 0)
            return currentIndex();
        return model()->index(index.row(), first);
    }
    return index;
}

// ---- sizes and formats -------------------------------------------------------------------

int FlexGrid::ColWidth(int col) const
{
    if (col < 0 || col >= Cols() || isColumnHidden(col))
        return 0;
    return columnWidth(col);
}

void FlexGrid::SetColWidth(int col, int width)
{
    if (col < 0 || col >= Cols())
        return;
    if (width <= 0) {
        // An editor over a column about to vanish would have no cell to lie on, so it is closed
        // without storing.
        if (editor_ && editCol_ == col)
            CancelEdit();
        setColumnHidden(col, true);
        return;
    }
    setColumnHidden(col, false);
    setColumnWidth(col, width);
}

int FlexGrid::RowHeight(int row) const
{
    if (row < 0 || row >= Rows())
        return 0;
    // The header is one widget for all captions, so its height is shared out evenly: 40 pixels
    // over two caption rows reads as 20 each.
    if (row < fixedRows_)
        return horizontalHeader()->height() / std::max(1, fixedRows_);
    return rowHeight(row - fixedRows_);
}

void FlexGrid::SetRowHeight(int row, int height)
{
    if (row < 0 || row >= Rows())
        return;
    if (row < fixedRows_) {
        // Sets the height for all caption rows together, 20 with two rows giving 40. It is a
        // minimum, so the header may still be taller.
        horizontalHeader()->setMinimumHeight(height * fixedRows_);
        return;
    }
    setRowHeight(row - fixedRows_, height);
}

// Raises the default for rows added later and any existing row that is too low. Taller rows keep
// their height, and a smaller value later does not lower rows raised before.
void FlexGrid::SetRowHeightMin(int height)
{
    verticalHeader()->setMinimumSectionSize(height);
    if (verticalHeader()->defaultSectionSize() < height)
        verticalHeader()->setDefaultSectionSize(height);
    for (int r = 0; r < rowCount(); ++r) {
        if (rowHeight(r) < height)
            setRowHeight(r, height);
    }
}

Qt::Alignment FlexGrid::ColAlignment(int col) const
{
    if (col < 0 || col >= Cols())
        return Qt::Alignment();
    return alignments_[size_t(col)];
}

void FlexGrid::SetColAlignment(int col, Qt::Alignment alignment)
{
    if (col < 0 || col >= Cols())
        return;
    alignments_[size_t(col)] = alignment;
    viewport()->update();
}

Qt::Alignment FlexGrid::CellAlignment(int col, const QString& text) const
{
    const Qt::Alignment set = ColAlignment(col);
    if (set)
        return set;
    return (LooksNumeric(text) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
}

QColor FlexGrid::CellBackColor() const
{
    QTableWidgetItem* cell = ItemAt(row_, col_);
    return cell ? cell->background().color() : QColor();
}

void FlexGrid::SetCellBackColor(const QColor& color)
{
    // Formatting a blank cell creates its item; on a caption row there is none and the call does
    // nothing. An invalid colour stores an empty brush, which takes the cell's own colour away.
    if (QTableWidgetItem* cell = EnsureItem(row_, col_))
        cell->setBackground(color.isValid() ? QBrush(color) : QBrush());
}

QColor FlexGrid::CellForeColor() const
{
    QTableWidgetItem* cell = ItemAt(row_, col_);
    return cell ? cell->foreground().color() : QColor();
}

void FlexGrid::SetCellForeColor(const QColor& color)
{
    if (QTableWidgetItem* cell = EnsureItem(row_, col_))
        cell->setForeground(color.isValid() ? QBrush(color) : QBrush());
}

bool FlexGrid::CellFontBold() const
{
    QTableWidgetItem* cell = ItemAt(row_, col_);
    return cell && cell->font().bold();
}

void FlexGrid::SetCellFontBold(bool bold)
{
    if (QTableWidgetItem* cell = EnsureItem(row_, col_)) {
        // Works on a copy of the cell's font, so its family and size survive the change of weight.
        QFont font = cell->font();
        font.setBold(bold);
        cell->setFont(font);
    }
}

// ---- rows --------------------------------------------------------------------------------

void FlexGrid::AddItem(const QString& tabbedText, int index)
{
    CancelEdit();
    // With one caption row and three rows in all, -1 or 9 appends at 3, while 0 is raised to 1
    // below so that a line never lands among the captions.
    if (index < 0 || index > Rows())
        index = Rows();
    index = std::max(index, fixedRows_);
    const bool hadDataRows = rowCount() > 0;
    syncing_ = true;
    insertRow(index - fixedRows_);
    syncing_ = false;
    const QStringList texts = tabbedText.split(QLatin1Char('\t'));
    // Texts beyond the last column are dropped, and columns without a text stay blank.
    for (int c = 0; c < std::min(int(texts.size()), Cols()); ++c)
        SetTextMatrix(index, c, texts[c]);
    if (!hadDataRows && row_ < fixedRows_)
        row_ = fixedRows_;
    // The cursor keeps its row number, not its line: with the cursor on row 2, inserting at row 1
    // leaves it on 2, now the line that was above. Qt shifts its own index down with the old line,
    // and this brings it back.
    ClampCursor();
}

bool FlexGrid::RemoveItem(int row)
{
    if (row < fixedRows_ || row >= Rows() || rowCount() <= 1)
        return false;
    CancelEdit();
    syncing_ = true;
    removeRow(row - fixedRows_);
    syncing_ = false;
    // After the current row is removed the cursor is on the line that moved up, or on the new last
    // row: removing row 3 of rows 0 to 3 leaves it on 2.
    ClampCursor();
    return true;
}

void FlexGrid::Clear()
{
    CancelEdit();
    for (auto& fixedRow : fixedText_)
        std::fill(fixedRow.begin(), fixedRow.end(), QString());
    UpdateHeader();
    syncing_ = true;
    // Deletes the items, and fonts and colours with them; column kinds, lists, widths and the
    // cursor position are untouched.
    clearContents();
    syncing_ = false;
    SyncTableCurrent();
}

// ---- editing set-up ----------------------------------------------------------------------

ColKind FlexGrid::ColumnKind(int col) const
{
    // A column out of range counts as one that takes no entry.
    if (col < 0 || col >= Cols())
        return ColKind::NoEntry;
    return kinds_[size_t(col)];
}

void FlexGrid::SetColKind(int col, ColKind kind)
{
    if (col >= 0 && col < Cols())
        kinds_[size_t(col)] = kind;
}

void FlexGrid::SetColList(int col, const QStringList& items, bool limitToList)
{
    if (col < 0 || col >= Cols())
        return;
    lists_[size_t(col)] = items;
    limitToList_[size_t(col)] = limitToList;
}

void FlexGrid::SetColEditorName(int col, const QString& name)
{
    if (col < 0 || col >= Cols())
        return;
    editorNames_[size_t(col)] = name;
}

QStringList FlexGrid::ColList(int col) const
{
    if (col < 0 || col >= Cols())
        return QStringList();
    return lists_[size_t(col)];
}

void FlexGrid::SetDateFormat(const QString& format)
{
    // An empty format is ignored and the previous one stays. Dates already in cells are not
    // rewritten.
    if (!format.isEmpty())
        dateFormat_ = format;
}

// ---- grid events -------------------------------------------------------------------------

bool FlexGrid::event(QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        // Enter moves in the grid; it does not press the window's default button.
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Accepting the override makes Qt send the key on as an ordinary press, so it arrives
            // in keyPressEvent instead of setting off a shortcut.
            event->accept();
            return true;
        }
    }
    return QTableWidget::event(event);
}

// Offers the key to KeyDown, then its character to KeyPress, before acting on it. Only a zero
// matters from KeyDown, because the character is taken from the event; what KeyPress leaves in
// ascii is what gets handled, so a handler turning 97 into 65 opens the editor with "A".
void FlexGrid::keyPressEvent(QKeyEvent* event)
{
    int key = event->key();
    emit KeyDown(key, event->modifiers());
    if (key == 0) {
        event->accept();
        return;
    }
    int ascii = KeyAsciiOf(event);
    // Keys without a character code, such as the arrows, are left to QTableWidget, which moves
    // through moveCursor and currentChanged.
    if (ascii == 0) {
        QTableWidget::keyPressEvent(event);
        return;
    }
    emit KeyPress(ascii);
    if (ascii == 0) {
        event->accept();
        return;
    }
    if (ascii == 27) {
        event->ignore();   // Escape belongs to the window (its cancel button)
        return;
    }
    if (ascii == 13) {
        if (LeavesByEnter())
            FocusNextControl();
        else
            MoveNext();
        event->accept();
        return;
    }
    OpenEditor(ascii);
    event->accept();
}

void FlexGrid::mousePressEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    // A press on a fixed column takes the focus but is kept from QTableWidget, which would make
    // that cell current.
    if (index.isValid() && index.column() < fixedCols_) {
        setFocus(Qt::MouseFocusReason);
        event->accept();
        return;
    }
    QTableWidget::mousePressEvent(event);
}

void FlexGrid::mouseReleaseEvent(QMouseEvent* event)
{
    QTableWidget::mouseReleaseEvent(event);
    // A press dragged out of the viewport before release is no click. Releases over fixed columns
    // or empty space do count, and Click does not say which cell was hit.
    if (viewport()->rect().contains(event->position().toPoint()))
        emit Click();
}

// Qt sends a release after the double click too, so handlers see Click, DblClick and Click again.
void FlexGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTableWidget::mouseDoubleClickEvent(event);
    emit DblClick();
}

void FlexGrid::focusInEvent(QFocusEvent* event)
{
    QTableWidget::focusInEvent(event);
    // The current-cell colour depends on the focus, so cells must be repainted when it arrives
    // and, below, when it goes.
    viewport()->update();
}

void FlexGrid::focusOutEvent(QFocusEvent* event)
{
    QTableWidget::focusOutEvent(event);
    viewport()->update();
}

void FlexGrid::scrollContentsBy(int dx, int dy)
{
    QTableWidget::scrollContentsBy(dx, dy);
    // Comes after the base call, when the cells' rectangles already reflect the scroll.
    PositionEditor();
}

bool FlexGrid::IsHighlighted(const QModelIndex& index) const
{
    // hasFocus() is true for the grid alone, so the colour goes while a child editor holds the
    // focus.
    return hasFocus() && IsDataCell(row_, col_) && index.row() == row_ - fixedRows_
        && index.column() == col_;
}

QRect FlexGrid::CellRect() const
{
    // Captions have no table index, so the rectangle comes from the header section: it spans the
    // full header height, whichever caption row is current.
    if (row_ < fixedRows_) {
        const int x = horizontalHeader()->sectionViewportPosition(col_);
        return QRect(viewport()->mapTo(this, QPoint(x, 0)) - QPoint(0, horizontalHeader()->height()),
                     QSize(ColWidth(col_), horizontalHeader()->height()));
    }
    const QRect rect = visualRect(model()->index(row_ - fixedRows_, col_));
    return QRect(viewport()->mapTo(this, rect.topLeft()), rect.size());
}

// Only sets the geometry; showing, raising and focusing the control are left to the caller.
void FlexGrid::PlaceOverCell(QWidget* control, bool keepHeight) const
{
    if (!control)
        return;
    QRect rect = CellRect();
    QWidget* parent = control->parentWidget();
    // A control outside the grid's ancestry is placed by way of screen coordinates, and one
    // without a parent is placed directly in them. When the grid lies inside the control's parent,
    // the direct mapping below replaces this result.
    QPoint topLeft = parent ? parent->mapFromGlobal(mapToGlobal(rect.topLeft())) : mapToGlobal(rect.topLeft());
    if (parent && (parent == this || parent->isAncestorOf(this)))
        topLeft = mapTo(parent, rect.topLeft());
    const int height = keepHeight ? control->height() : rect.height();
    control->setGeometry(QRect(topLeft, QSize(rect.width(), height)));
}

} // namespace ui
