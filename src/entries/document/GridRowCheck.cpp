/*
 * Runs a check when a grid's cursor changes row or the focus leaves the grid. LeaveCell stores the
 * row being left, EnterCell compares it with the new one, and a refusal moves the cursor back.
 * checking_ mutes the check while the class itself moves the cursor.
 */
#include "entries/document/GridRowCheck.h"

#include "platform/ui/FlexGrid.h"
#include "shell/EntryBoxes.h"

#include <QApplication>

namespace entries {

GridRowCheck::GridRowCheck(ui::FlexGrid* grid, std::function<bool(int row)> check, int leftRow)
    : QObject(grid), grid_(grid), check_(std::move(check)), left_(leftRow)
{
    connect(grid, &ui::FlexGrid::LeaveCell, this, [this] { left_ = grid_->Row(); });
    connect(grid, &ui::FlexGrid::EnterCell, this, [this] { Entered(); });
    shell::ValidateOnLeave(grid, [this] { return GridLeft(); });
}

void GridRowCheck::Entered()
{
    // A move between cells of one row runs no check.
    if (checking_ || grid_->Row() == left_ || check_(left_))
        return;
    // Back to the row refused.
    checking_ = true;
    grid_->SetRow(left_);
    checking_ = false;
    grid_->setFocus();
}

void GridRowCheck::MoveUnchecked(int row, int col)
{
    checking_ = true;
    grid_->setCurrentCell(row, col);
    checking_ = false;
}

bool GridRowCheck::GridLeft()
{
    const QWidget* focus = QApplication::focusWidget();
    // Focus in a child of the grid, such as an open cell editor, counts as still inside.
    if (focus && (focus == grid_ || grid_->isAncestorOf(focus)))
        return true;
    return check_(grid_->Row());
}

} // namespace entries
