#pragma once
// The frame of the bill-wise report windows ("Bill Wise Outstanding", "... Group", "... Aging
// Analysis", "... Detail Report"): a party (or account group) by code or name, an as-on date,
// the destination, Ok and Close. A run checks the window's criteria, fills the work table
// TmpBW under a new run key (replacing the window's previous rows) and prints the window's
// template over those rows; closing the window deletes them.

#include "accounts/billwise/BillWiseRuns.h"
#include "lib/DestinationWindow.h"

#include <cstdint>
#include <initializer_list>
#include <optional>

class QGroupBox;

namespace billwise {

class BillWiseReportFrame : public lib::DestinationWindow {
    Q_OBJECT
public:
    // The run key of the window's rows in TmpBW (0 before the first run).
    std::int64_t& lngTmpBWId = runKey_;

protected:
    // Which accounts the window offers: every account, the parties alone, or account groups.
    enum class Choice { Accounts, Parties, Groups };
    BillWiseReportFrame(Choice choice, bool fromDate, QWidget* parent);

    // Fills the list and sets the dates (the as-on date fitted into the year, or today).
    void LoadFrame(bool fitToYear);
    // The party run of the chosen party as on the as-on date, in the open company year.
    PartyCriteria PartyRun() const;
    // A box of option buttons of the window's criteria, laid out down (or across); each
    // button is made, named and stored through its pointer. An empty title draws no caption.
    struct CriteriaOption {
        QRadioButton** button;
        const char* name;
        const char* caption;
    };
    QGroupBox* OptionBox(const char* name, const QString& title, std::initializer_list<CriteriaOption> options,
                         Qt::Orientation orientation = Qt::Vertical);

    // The window's check before a run (refused: its box, no run).
    virtual lib::Result<> CheckRun() { return {}; }
    // The window's fill; nullopt for a window that writes no work rows.
    virtual std::optional<WorkFill> Fill() = 0;
    virtual QString TemplateName() const = 0;
    // The box of a fill that found nothing.
    virtual QString NothingFoundText() const;
    // The heading the template shows as AccountName.
    virtual QString AccountTitle() const;
    // The window's own formula values and, for a window without work rows, its selection.
    virtual void AddToRequest(report::Request& rq) {}

    // A run needs the party (group): Ok without one chosen refuses with its box.
    std::optional<report::Request> ReportRequest() override;

private:
    Choice choice_;
};

} // namespace billwise
