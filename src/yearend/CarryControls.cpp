/*
 * Drives a carry into the next year from a window: a run is started or an unfinished one picked
 * up, then its missing steps are run one after another with a progress bar. Both
 * AnnounceUnfinishedCarry and StartCarry give a PendingCarry, whose year and run are what RunCarry
 * takes. Refusals come back as results and are shown here in boxes, except where
 * AnnounceUnfinishedCarry stays silent. FinishOnFirstShow delays a callback until the window is
 * up.
 */
#include "yearend/CarryControls.h"

#include "platform/ui/MsgBox.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QGroupBox>
#include <QProgressBar>
#include <QRadioButton>
#include <QVBoxLayout>

namespace yearend {

RateBy RateOptions::Chosen() const
{
    // The button's index is cast straight to RateBy, so the captions in MakeRateOptions must keep
    // the order of the enum's values: OptVal[4] gives RateBy(4).
    for (std::size_t i = 0; i < OptVal.size(); ++i)
        if (OptVal[i]->isChecked())
            return RateBy(int(i));
    return RateBy::LastPurchase;
}

RateOptions MakeRateOptions(QWidget* parent)
{
    static const char* const captions[] = {"Last Purchase Rate", "Last Sales Rate", "As Per Master Purchase Rate",
                                           "As Per Master Sales Rate", "Last Revised Purchase Rate"};
    RateOptions r;
    r.FrVal = new QGroupBox(QStringLiteral("Get Rate by"), parent);
    r.FrVal->setObjectName(QStringLiteral("FrVal"));
    auto* layout = new QVBoxLayout(r.FrVal);
    for (std::size_t i = 0; i < r.OptVal.size(); ++i) {
        r.OptVal[i] = new QRadioButton(QString::fromLatin1(captions[i]), r.FrVal);
        r.OptVal[i]->setObjectName(QStringLiteral("OptVal(%1)").arg(i));
        layout->addWidget(r.OptVal[i]);
    }
    r.OptVal[0]->setChecked(true);
    return r;
}

Progress BarProgress(QProgressBar* bar)
{
    return [bar](int value, int maximum) {
        // A maximum of 0 would turn the bar into Qt's busy indicator, so it is raised to 1; a
        // report of 3 of 0 then shows as 1 of 1.
        bar->setMaximum(std::max(maximum, 1));
        bar->setValue(std::min(value, std::max(maximum, 1)));
        // User input stays queued, so a click cannot start another action in the middle of a step.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
}

bool StepDone(QWidget* window, const lib::Result<>& result)
{
    if (result.ok())
        return true;
    lib::ShowRefusal(window, result.refusal());
    return false;
}

bool RunCarry(QWidget* window, NextYear next, const CarryRun& run, QProgressBar* bar, const StepNote& starting,
              const StepNote& finished)
{
    // The step marks itself done in the run named here, so this must be set before any step runs.
    next.runId = run.id;
    const Progress progress = BarProgress(bar);
    for (const QChar c : run.Missing()) {
        const char step = c.toLatin1();
        if (starting)
            starting(step);
        bar->setValue(0);
        bar->show();
        const lib::Result<> r = RunCarryStep(step, next, run.rate, progress);
        bar->hide();
        if (!r.ok()) {
            lib::ShowRefusal(window, r.refusal());
            // A missing cost centre ends the run only if recording the step as done fails too, and
            // StepDone then shows that second refusal. Otherwise the loop goes on without calling
            // `finished`.
            if (!r.refused(Refused::NoCostCentre) || !StepDone(window, MarkCarryDone(next, step)))
                return false;
            continue;
        }
        if (finished)
            finished(step);
    }
    return true;
}

std::optional<PendingCarry> AnnounceUnfinishedCarry(QWidget* window, const QString& steps)
{
    const lib::Result<NextYear> next = FindNextYear();
    if (!next)
        return std::nullopt;
    // A file that cannot be read here says so when a carry runs on it.
    const lib::Result<std::optional<CarryRun>> run = UnfinishedCarry(next.value(), steps);
    if (!run || !run.value())
        return std::nullopt;
    ui::MsgBox(kUnfinishedCarryText, ui::vbInformation, QStringLiteral("Informative message"));
    return PendingCarry{next.value(), *run.value()};
}

std::optional<PendingCarry> StartCarry(QWidget* window, const QString& steps, RateBy rate)
{
    const lib::Result<NextYear> found = FindNextYear();
    if (!found) {
        lib::ShowRefusal(window, found.refusal());
        return std::nullopt;
    }
    const lib::Result<CarryRun> begun = BeginCarry(found.value(), steps, rate);
    if (!begun) {
        lib::ShowRefusal(window, begun.refusal());
        return std::nullopt;
    }
    return PendingCarry{found.value(), begun.value()};
}

namespace {

class FirstShow : public QObject {
public:
    FirstShow(QWidget* window, std::function<void()> finish) : QObject(window), finish_(std::move(finish))
    {
        window->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            watched->removeEventFilter(this);
            // The zero timer fires once control is back in the event loop, and not at all if this
            // object has gone with its window.
            QTimer::singleShot(0, this, [this] {
                // Moved to a local so that the call no longer depends on this object, which may be
                // deleted while it runs.
                const std::function<void()> finish = std::move(finish_);
                deleteLater();
                finish();
            });
        }
        return false;
    }

private:
    std::function<void()> finish_;
};

} // namespace

void FinishOnFirstShow(QWidget* window, std::function<void()> finish)
{
    // The window owns the filter as its parent. Call this before showing the window, since only a
    // later Show event is seen.
    new FirstShow(window, std::move(finish));
}

} // namespace yearend
