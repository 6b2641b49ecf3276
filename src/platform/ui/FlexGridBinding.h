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
//
// One owner per edit. A column may carry a rule: the document's rule for an entry in it,
// which takes the typed text onto the line (the column's own field and whatever follows from
// it) or refuses it and leaves the line as it was, answering with an Outcome (a bool, or the
// window's result type: anything that tests true when accepted). The window's cell validator
// hands each entry to Edit(), which runs the column's rule on the line (a new line for the
// empty row) and puts the field as the line now holds it into the cell; a refusal goes to
// OnRefused and keeps the editor open. The binding never writes a column that has a rule; a
// column without one is written once, by its write, when the grid stores the cell.
//
//   binding.OnRefused([](const lib::Result<>& r) { lib::ShowRefusal(r.refusal()); });
//   FG->SetValidator([&](int row, int col, QString& text) { return binding.Edit(row, col, text); });
//
// Number columns read a typed text as db::Val reads it (its leading number) and show the
// field through the column's format (a fixed count of decimals, or the window's own).

#include "platform/db/Value.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FlexGridBindingFwd.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace ui {

template <class Line, class Col, class Outcome>
struct GridColumn {
    using Rule = std::function<Outcome(Line&, const QString&)>;

    Col id;
    QString caption;
    int width = 64;                      // pixels; 0 hides the column
    ColKind kind = ColKind::Text;
    std::function<QString(const Line&)> read;
    std::function<void(Line&, const QString&)> write;   // none: shown only, no editor
    Qt::Alignment alignment = {};        // 0: numbers right, text left
    QStringList items = {};              // a List column's items
    bool limitToList = true;
    Rule rule = {};                      // the document's rule for an entry (none: write stores it)
};

// A text field, edited as typed; a NoEntry column is shown only.
template <class Line, class Col, class Outcome = bool>
GridColumn<Line, Col, Outcome> TextColumn(Col id, const QString& caption, int width, QString Line::*field,
                                          ColKind kind = ColKind::Text)
{
    GridColumn<Line, Col, Outcome> c{id, caption, width, kind, [field](const Line& line) { return line.*field; },
                                     [field](Line& line, const QString& text) { line.*field = text; }};
    if (kind == ColKind::NoEntry)
        c.write = nullptr;
    return c;
}

// A number field shown through the format (the window's amount format, say); a typed text
// stores its leading number (db::Val), an empty cell 0. A NoEntry column is shown only.
template <class Line, class Col, class Outcome = bool>
GridColumn<Line, Col, Outcome> NumberColumn(Col id, const QString& caption, int width, double Line::*field,
                                            std::function<QString(double)> format, ColKind kind = ColKind::Number)
{
    GridColumn<Line, Col, Outcome> c{id, caption, width, kind,
                                     [field, format = std::move(format)](const Line& line) { return format(line.*field); },
                                     [field](Line& line, const QString& text) { line.*field = db::Val(text); },
                                     Qt::AlignRight | Qt::AlignVCenter};
    if (kind == ColKind::NoEntry)
        c.write = nullptr;
    return c;
}

// A number field shown with a fixed count of decimals.
template <class Line, class Col, class Outcome = bool>
GridColumn<Line, Col, Outcome> NumberColumn(Col id, const QString& caption, int width, double Line::*field, int decimals)
{
    return NumberColumn<Line, Col, Outcome>(id, caption, width, field, [decimals](double v) {
        return QString::number(v, 'f', decimals);
    });
}

// A column shown from the line (a total, a name looked up) that takes no typing.
template <class Line, class Col, class Outcome = bool>
GridColumn<Line, Col, Outcome> ShownColumn(Col id, const QString& caption, int width,
                                           std::function<QString(const Line&)> read)
{
    return {id, caption, width, ColKind::NoEntry, std::move(read), nullptr};
}

template <class Line, class Col, class Outcome>
class LineBinding {
public:
    using Column = GridColumn<Line, Col, Outcome>;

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
            grid_->SetColKind(col, c.write || c.rule ? c.kind : ColKind::NoEntry);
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

    // The line's index in the document.
    size_t IndexOf(const Line& line) const { return size_t(&line - lines_.data()); }

    // Runs after an edited cell was stored into its line.
    void OnEdited(std::function<void(size_t line, Col col)> handler) { onEdited_ = std::move(handler); }
    // Runs with the answer of a rule that refused an entry.
    void OnRefused(std::function<void(const Outcome&)> handler) { onRefused_ = std::move(handler); }
    // The same, told where: the line's number (from 1), the grid column and the entry (a box
    // naming the line and the column); in place of OnRefused's handler.
    void OnRefusedAt(std::function<void(const Outcome&, int line, int gridCol, const QString& text)> handler)
    {
        onRefusedAt_ = std::move(handler);
    }
    // A check of the line as an accepted rule left it (its amount, its document's total), with
    // the line's number, the grid column and the entry: false (after its own box) refuses the
    // entry as a rule's refusal does, the line put back as it was.
    void SetLineCheck(std::function<bool(const Line&, int line, int gridCol, const QString& text)> check)
    {
        lineCheck_ = std::move(check);
    }

    // An entry of the cell on its way into the grid (the grid's validator hands it over): the
    // column's rule runs on the row's line (on a new line for the empty row, which stays only
    // when the rule accepts; an empty entry there makes none and runs no rule) and text becomes the field as the line holds it. False when the
    // rule refused: its answer went to OnRefused, the line is as it was. A column without a
    // rule accepts here; its write stores the text when the grid stores the cell.
    bool Edit(int row, int gridCol, QString& text)
    {
        const std::optional<Col> col = ColAt(gridCol);
        const int i = row - grid_->FixedRows();
        if (!col || i < 0 || i > int(lines_.size()))
            return true;
        const Column& column = columns_[size_t(gridCol - grid_->FixedCols())];
        if (!column.rule)
            return true;
        const size_t index = size_t(i);
        const bool made = index == lines_.size();
        if (made) {
            // Nothing typed on the empty row makes no line: Enter passes on.
            if (!entryRow_ || text.trimmed().isEmpty())
                return true;
            lines_.emplace_back();
        }
        const size_t count = lines_.size();
        const std::optional<Line> before = lineCheck_ && !made ? std::optional<Line>(lines_[index]) : std::nullopt;
        const Outcome outcome = column.rule(lines_[index], text);
        if (!outcome) {
            // The new line goes, unless the rule took the lines in hand itself.
            if (made && lines_.size() == count)
                lines_.pop_back();
            if (onRefusedAt_)
                onRefusedAt_(outcome, i + 1, gridCol, text);
            else if (onRefused_)
                onRefused_(outcome);
            return false;
        }
        if (lineCheck_ && lines_.size() == count && !lineCheck_(lines_[index], i + 1, gridCol, text)) {
            if (made)
                lines_.pop_back();
            else
                lines_[index] = *before;
            return false;
        }
        if (index < lines_.size())
            text = column.read(lines_[index]);
        return true;
    }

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
        const size_t index = size_t(i);
        if (column.rule) {
            // Its rule took the entry in Edit(); the line may have gone with it.
            if (index >= lines_.size())
                return;
        } else {
            if (!column.write)
                return;
            if (index == lines_.size() && !entryRow_)
                return;
            if (index == lines_.size())
                lines_.emplace_back();   // the empty row becomes a line
            column.write(lines_[index], text);
        }
        // A new empty row follows the lines.
        if (entryRow_ && grid_->Rows() < grid_->FixedRows() + int(lines_.size()) + 1)
            grid_->SetRows(grid_->FixedRows() + int(lines_.size()) + 1);
        if (onEdited_)
            onEdited_(index, *col);
        ShowLine(index);
    }

    FlexGrid* grid_;
    std::vector<Line>& lines_;
    std::vector<Column> columns_;
    std::function<void(size_t, Col)> onEdited_;
    std::function<void(const Outcome&)> onRefused_;
    std::function<void(const Outcome&, int, int, const QString&)> onRefusedAt_;
    std::function<bool(const Line&, int, int, const QString&)> lineCheck_;
    QMetaObject::Connection edited_;
    bool entryRow_ = true;
};

} // namespace ui
