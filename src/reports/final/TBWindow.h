#pragma once
// The criteria window of a TBStd run (the trial balance and the schedules): an as-on date,
// the destination with its print mode and page settings ("A4 Size" or "12 inch", "Selected
// Pages"). Ok builds the run into TBStd under a new key, then hands it to the screen (the
// run's list window), the text printer (the text pages), the printer (the window's template)
// or a file (the text pages). A failure while building or printing shows its box and ends the
// run: nothing is written, shown or printed. Closing the window deletes its run.

#include "reports/final/FinalSums.h"
#include "reports/final/TBPages.h"
#include "lib/DestinationWindow.h"
#include "lib/LibErrors.h"

#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>

class QRadioButton;

namespace print {
struct SendResult;
}
namespace printing {
class TextPrintJob;
}

namespace finals {

// The frame "Setting" with "A4 Size" (chosen) and "12 inch" under the print modes, enabled
// while Text Mode is chosen; the print modes there carry no access letter.
void AddPageSizes(lib::DestinationWindow& w, QGroupBox*& frame, QRadioButton*& a4, QRadioButton*& twelve);
// The text lines written into the file (its folder made when it is the reports output
// folder). False after the box of a failure.
bool WriteTextFile(const QString& path, const QStringList& lines);
// The lines written into the opened page file, which then goes to the printer; a failed
// send goes to sendFailure. False when nothing was printed.
bool PrintTextPage(printing::TextPrintJob& job, const QStringList& lines, const QString& printer,
                   const std::function<void(const print::SendResult&)>& sendFailure);

class TBWindow : public lib::DestinationWindow {
    Q_OBJECT
    Q_PROPERTY(qint64 lngTBWrkId READ RunKey)
public:
    QGroupBox* Frame2;
    QRadioButton* OptA4;
    QRadioButton* Opt12;

    // The run key of the window's rows in TBStd (0 before the first run).
    std::int64_t& lngTBWrkId = runKey_;
    qint64 RunKey() const { return runKey_; }
    // The as-on date.
    QDate AsOn() const;

    // The text lines of the window's run from the start page, with its page size.
    QStringList TextLines(int startPage) const;

protected:
    TBWindow(lib::AccountSource accounts, const QString& accountLabel, QWidget* parent);

    std::optional<bool> PrintOtherwise() override;

    // Whether Ok may build (the schedule's group check).
    virtual bool ReadyToBuild() { return true; }
    // The rows of the run. Throws db::DbError.
    virtual std::vector<TBRow> BuildRows() = 0;
    // The box of a failed build or print.
    virtual void ShowFailure(const lib::LibError& err) const = 0;
    // The run on screen.
    virtual void ShowOnScreen() = 0;
    // The text pages of the rows with the page settings.
    virtual QStringList TextPage(const std::vector<TBRow>& rows, const Names& names, const TBPageSetup& page) const = 0;
    // The page file of Text Mode opened where it belongs, and the printer it goes to.
    virtual bool OpenTextPage(printing::TextPrintJob& job) = 0;
    virtual QString TextPrinter() const = 0;
    // The box of a failed send to the text printer.
    virtual void ShowSendFailure(const print::SendResult& sent) const;

private:
    bool Build();
    bool PrintText(int startPage);
    bool WriteFile(const QString& path);
};

} // namespace finals
