#pragma once
// The lines of an entry document shown in a FlexGrid, column by column, by the document's
// enum of columns.
//
// A document keeps its lines as plain structs with one typed field per grid column; an enum
// names the columns. The window describes each column once: its enum value, caption, width,
// editor kind, and how a line's field turns into the cell's text and back. The binding then
// lays out the grid (one grid column per description, after the fixed columns, in the order
// given), shows the lines (one row each, numbered in the first fixed column, and one empty
// row after them for the next line), and stores each edited cell into its line before the
// window's rules run:
//
//   enum class Col { Code, Qty, Amount };
//   ui::LineBinding<Line, Col> binding(FG, doc.lines, {
//       ui::TextColumn(Col::Code, "Code", 60, &Line::code),
//       ui::NumberColumn(Col::Qty, "Qty", 50, &Line::qty, 0),
//       ui::ShownColumn<Line>(Col::Amount, "Amount", 80, [](const Line& l) { return Amt(l.amount); }),
//   });
//   binding.Layout();
//   binding.Show();
//   binding.OnEdited([&](size_t line, Col col) { doc.ApplyRules(line); ... });
//
// Typing into the empty row adds a line to the document (and a new empty row). After the
// handler the edited line is shown again, so fields the rules changed appear in the grid;
// a handler that changes other lines calls Show() or ShowLine() for them.

#include "platform/ui/FlexGrid.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace ui {

template <class Line, class Col>
struct GridColumn {
    Col id;
    QString caption;
    int width = 64;                      // pixels; 0 hides the column
    ColKind kind = ColKind::Text;
    std::function<QString(const Line&)> read;
    std::function<void(Line&, const QString&)> write;   // none: shown only, no editor
    Qt::Alignment alignment = {};        // 0: numbers right, text left
    QStringList items = {};              // a List column's items
    bool limitToList = true;
};

// A text field, edited as typed.
template <class Line, class Col>
GridColumn<Line, Col> TextColumn(Col id, const QString& caption, int width, QString Line::*field,
                                 ColKind kind = ColKind::Text)
{
    return {id, caption, width, kind, [field](const Line& line) { return line.*field; },
            [field](Line& line, const QString& text) { line.*field = text; }};
}

// A number field, shown with a fixed count of decimals; an empty cell stores 0.
template <class Line, class Col>
GridColumn<Line, Col> NumberColumn(Col id, const QString& caption, int width, double Line::*field, int decimals)
{
    return {id, caption, width, ColKind::Number,
            [field, decimals](const Line& line) { return QString::number(line.*field, 'f', decimals); },
            [field](Line& line, const QString& text) { line.*field = text.toDouble(); },
            Qt::AlignRight | Qt::AlignVCenter};
}

// A column shown from the line (a total, a name looked up) that takes no typing.
template <class Line, class Col>
GridColumn<Line, Col> ShownColumn(Col id, const QString& caption, int width,
                                  std::function<QString(const Line&)> read)
{
    return {id, caption, width, ColKind::NoEntry, std::move(read), nullptr};
}

template <class Line, class Col>
class LineBinding {
public:
    using Column = GridColumn<Line, Col>;

    LineBinding(FlexGrid* grid, std::vector<Line>& lines, std::vector<Column> columns)
        : grid_(grid), lines_(lines), columns_(std::move(columns))
    {
        edited_ = QObject::connect(grid_, &FlexGrid::CellEdited, grid_,
                                   [this](int row, int col, const QString&, const QString& text) {
                                       Store(row, col, text);
                                   });
    }
    ~LineBinding() { QObject::disconnect(edited_); }
    LineBinding(const LineBinding&) = delete;
    LineBinding& operator=(const LineBinding&) = delete;

    // The grid's columns: count, captions, widths, editor kinds, alignments and lists.
    void Layout()
    {
        grid_->SetCols(grid_->FixedCols() + int(columns_.size()));
        for (size_t i = 0; i < columns_.size(); ++i) {
            const Column& c = columns_[i];
            const int col = grid_->FixedCols() + int(i);
            if (grid_->FixedRows() > 0)
                grid_->SetTextMatrix(0, col, c.caption);
            grid_->SetColWidth(col, c.width);
            grid_->SetColKind(col, c.write ? c.kind : ColKind::NoEntry);
            grid_->SetColAlignment(col, c.alignment);
            if (c.kind == ColKind::List)
                grid_->SetColList(col, c.items, c.limitToList);
        }
    }

    // Without the entry row the grid shows the lines alone and takes no new line: a list of
    // given lines whose fields are filled in, rather than lines the user adds.
    void SetEntryRow(bool entryRow) { entryRow_ = entryRow; }

    // Every line, then one empty row for the next line.
    void Show()
    {
        grid_->SetRows(grid_->FixedRows() + int(lines_.size()) + (entryRow_ ? 1 : 0));
        for (size_t i = 0; i < lines_.size(); ++i)
            ShowLine(i);
        if (entryRow_)
            ClearRow(grid_->FixedRows() + int(lines_.size()));
    }

    void ShowLine(size_t index)
    {
        if (index >= lines_.size())
            return;
        const int row = GridRow(index);
        if (grid_->FixedCols() > 0)
            grid_->SetTextMatrix(row, 0, QString::number(index + 1));
        for (size_t i = 0; i < columns_.size(); ++i)
            grid_->SetTextMatrix(row, grid_->FixedCols() + int(i), columns_[i].read(lines_[index]));
    }

    // The grid column of a document column (-1 when it is not bound) and back.
    int GridCol(Col id) const
    {
        for (size_t i = 0; i < columns_.size(); ++i)
            if (columns_[i].id == id)
                return grid_->FixedCols() + int(i);
        return -1;
    }
    std::optional<Col> ColAt(int gridCol) const
    {
        const int i = gridCol - grid_->FixedCols();
        if (i < 0 || i >= int(columns_.size()))
            return std::nullopt;
        return columns_[size_t(i)].id;
    }

    // The grid row of a line, and the line of a grid row (none for the caption rows and the
    // empty row).
    int GridRow(size_t index) const { return grid_->FixedRows() + int(index); }
    std::optional<size_t> LineAt(int gridRow) const
    {
        const int i = gridRow - grid_->FixedRows();
        if (i < 0 || i >= int(lines_.size()))
            return std::nullopt;
        return size_t(i);
    }

    // Runs after an edited cell was stored into its line.
    void OnEdited(std::function<void(size_t line, Col col)> handler) { onEdited_ = std::move(handler); }

private:
    void ClearRow(int row)
    {
        for (int c = 0; c < grid_->Cols(); ++c)
            grid_->SetTextMatrix(row, c, QString());
    }

    void Store(int row, int gridCol, const QString& text)
    {
        const std::optional<Col> col = ColAt(gridCol);
        const int i = row - grid_->FixedRows();
        if (!col || i < 0 || i > int(lines_.size()))
            return;
        const Column& column = columns_[size_t(gridCol - grid_->FixedCols())];
        if (!column.write)
            return;
        const size_t index = size_t(i);
        if (index == lines_.size() && !entryRow_)
            return;
        if (index == lines_.size()) {
            // The empty row becomes a line; a new empty row follows it.
            lines_.emplace_back();
            grid_->SetRows(grid_->FixedRows() + int(lines_.size()) + 1);
        }
        column.write(lines_[index], text);
        if (onEdited_)
            onEdited_(index, *col);
        ShowLine(index);
    }

    FlexGrid* grid_;
    std::vector<Line>& lines_;
    std::vector<Column> columns_;
    std::function<void(size_t, Col)> onEdited_;
    QMetaObject::Connection edited_;
    bool entryRow_ = true;
};

} // namespace ui
