#pragma once
// What the three year-end windows share: the frame "Get Rate by" with its five options, the
// progress a carry step reports into a window's bar (repainting the window as it goes), and
// the run of one step with its box when it stops.

#include "yearend/YearEnd.h"

#include <array>
#include <functional>
#include <optional>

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

// What a window hears of a step of a run (its letter) as it starts or ends.
using StepNote = std::function<void(char step)>;

// Runs the missing steps of the run in order, the bar moving: a refusal is shown; a step
// refused for want of a cost centre is recorded done and the run goes on; any other refusal
// ends it. True when every step is done.
bool RunCarry(QWidget* window, NextYear next, const CarryRun& run, QProgressBar* bar, const StepNote& starting,
              const StepNote& finished = {});

// A run of the open year into the next year and the year it goes into.
struct PendingCarry {
    NextYear next;
    CarryRun run;
};

// A run of the open year into the next that has any of `steps` and did not finish, said in a
// box ("Informative message") before the window finishes it; none (and no box) when there is
// no next year, no such run or its file cannot be read.
std::optional<PendingCarry> AnnounceUnfinishedCarry(QWidget* window, const QString& steps);

// Finds the next year and records a new run of `steps` into it; a refusal of either is shown
// in its box and gives none.
std::optional<PendingCarry> StartCarry(QWidget* window, const QString& steps, RateBy rate);

// Calls `finish` once, after the window is first shown and its events have run.
void FinishOnFirstShow(QWidget* window, std::function<void()> finish);

inline const QString kUnfinishedCarryText =
    QStringLiteral("The last carry into the next year did not finish. Its remaining steps will be run now with the "
                   "choices it was started with.");

} // namespace yearend
