/*
 * Throttles a progress bar by keeping the time of its last update as a property on the bar itself,
 * so each bar is paced separately against one shared clock.
 */
#include "platform/ui/ProgressBar.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProgressBar>
#include <QVariant>

#include <algorithm>

namespace ui {

namespace {

const char* const kShownAt = "ui.progressShownAt";

qint64 Clock()
{
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    return clock.elapsed();
}

} // namespace

void ShowProgress(QProgressBar* bar, int value, int maximum, BarEnd end)
{
    const int top = std::max(maximum, 1);
    const int v = std::clamp(value, 0, top);
    const qint64 now = Clock();
    const QVariant shownAt = bar->property(kShownAt);
    // A bar last shown at 1000 ms drops a value at 1030 and takes one at 1050; a dropped value is
    // not kept for later.
    const bool due = !shownAt.isValid() || now - shownAt.toLongLong() >= kPaceMs || bar->maximum() != top ||
                     (end == BarEnd::Shown && v == top && bar->value() != v);
    if (!due)
        return;
    bar->setProperty(kShownAt, now);
    bar->setRange(0, top);
    bar->setValue(v);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace ui
