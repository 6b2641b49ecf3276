#pragma once
// What the three year-end windows share: the frame "Get Rate by" with its five options, the
// progress a carry step reports into a window's bar (repainting the window as it goes), and
// the run of one step with its box when it stops.

#include "yearend/YearEnd.h"

#include <array>

class QGroupBox;
class QProgressBar;
class QRadioButton;
class QWidget;

namespace yearend {

struct RateOptions {
    QGroupBox* FrVal = nullptr;
    std::array<QRadioButton*, 5> OptVal{};   // "Last Purchase Rate" ... "Last Revised Purchase Rate"
    RateBy Chosen() const;
};
// The frame with its options (object names "FrVal", "OptVal(0)" to "OptVal(4)"), the first
// chosen.
RateOptions MakeRateOptions(QWidget* parent);

// A progress that moves the bar and lets the window repaint (user input waits).
Progress BarProgress(QProgressBar* bar);

// Shows the refusal of a step that stopped (its box); true when the step went through.
bool StepDone(QWidget* window, const lib::Result<>& result);

} // namespace yearend
