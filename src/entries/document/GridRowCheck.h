#pragma once
// The row left, checked: when the cursor of a grid reaches another row, or the focus leaves the
// grid for another control of its window, the check runs for the row left; a row refused takes
// the cursor back and the grid keeps the focus, so that nothing else of the window is reached
// while the row fails (buttons clicked with the mouse and the commands that discard, Cancel and
// Close, are not stopped: see shell::ValidateOnLeave).
//
//   rows_ = new GridRowCheck(FG, [this](int row) { return RowChecked(row); });

#include <QObject>
#include <functional>

namespace ui {
class FlexGrid;
}

namespace entries {

class GridRowCheck : public QObject {
public:
    // check(row) shows its own box and returns false to refuse the row. leftRow: the row taken
    // as left before the cursor first moves.
    GridRowCheck(ui::FlexGrid* grid, std::function<bool(int row)> check, int leftRow = 0);
    // The cursor put on a cell without the check of the row it leaves (a save's own refusal
    // showing the line at fault).
    void MoveUnchecked(int row, int col);

private:
    void Entered();
    bool GridLeft();

    ui::FlexGrid* grid_;
    std::function<bool(int)> check_;
    int left_;
    bool checking_ = false;
};

} // namespace entries
