#pragma once
// A progress bar set from inside a long run on the window's own thread. Setting a bar
// repaints it at once whenever its drawn text changes, and a run of many short steps (a row
// a step) then spends its time painting: the bar is set and the window's painting let through
// at most every kPaceMs of the clock, at a new maximum, and at the bar's last value.

class QProgressBar;

namespace ui {

inline constexpr int kPaceMs = 50;

enum class BarEnd {
    Shown,   // value == maximum is always shown: the bar fills once in the run
    Paced,   // the bar fills once per item of the run (the steps of one row): paced too
};

// The bar's range made 0 .. maximum (at least 1) and its value value (held inside it), then
// the events but the user's handled; at most every kPaceMs, as above.
void ShowProgress(QProgressBar* bar, int value, int maximum, BarEnd end = BarEnd::Shown);

} // namespace ui
