#pragma once
// The frame of the register windows: a period (DTPFrDt, DTPToDt) bounded by the financial
// year, the window's own criteria, the output choice of lib::ReportOutputWindow, and lblRpt,
// which names the template of the last run. The document type a register prints is the
// window's own intDocId, handed by the menu that opens it and read when Ok is pressed.
//
// Ok runs the period check ("Out of financial year.", "From Date Should not be Greater than
// To Date"), then the window's own checks, then prints the report the window names. A date
// typed outside the year is fitted into it (FitDtInYear's box) when the focus leaves it.

#include "lib/ReportOutputWindow.h"
#include "reports/trade/TradeRegisters.h"

#include <QString>
#include <cstdint>
#include <functional>

class QComboBox;
class QDateEdit;
class QFormLayout;
class QLabel;
class QProgressBar;
class QVBoxLayout;

namespace trade {

class RegisterWindow : public lib::ReportOutputWindow {
    Q_OBJECT
    Q_PROPERTY(int intDocId MEMBER intDocId)
public:
    QDateEdit* DTPFrDt;
    QDateEdit* DTPToDt;
    QLabel* lblRpt;
    // The window's progress bar, for windows whose run shows one (AddProgressBar); null else.
    QProgressBar* PrgBar1 = nullptr;
    int intDocId = 0;

    // Leaving a picker: a date outside the year becomes the nearer end of the year, with
    // FitDtInYear's box. The focus may always leave.
    bool DTPFrDt_Validate();
    bool DTPToDt_Validate();

    Period ChosenPeriod() const;
    // The standard period check of Ok; false (its box shown, the focus moved) when it fails.
    bool PeriodValid();
    // Its first half: both dates inside the financial year ("Out of financial year.", the
    // focus to the picker of the date outside it).
    bool DatesInYear();

    // The key of the window's last run in its work table (0 before the first).
    std::int64_t RunKey() const { return runKey_; }

protected:
    // caption: the window's design caption; dateFormat: how the pickers show a date.
    RegisterWindow(const char* name, const char* caption, const QString& dateFormat, QWidget* parent);
    ~RegisterWindow() override;
    // The period, then the criteria in the order they are laid out, whatever order a
    // derived window made them in.
    void OrderOwnBoxes() override;

    // A window with a work table names it and its run-key column; ReplaceRun then writes a
    // run under a new key (lib::ReplaceWorkRun: the previous run's rows go in the same
    // transaction), and the window's last run is deleted when it closes. Throws db::DbError.
    void UseWorkTable(const char* table, const char* keyColumn);
    std::int64_t ReplaceRun(const std::function<void(std::int64_t key)>& write);

    // Gives the window its progress bar PrgBar1, hidden until a run shows it.
    void AddProgressBar();
    // Shows the bar at 0 of `maximum` (at least 1); Progress moves it, HideProgress hides it.
    void ShowProgress(int maximum);
    // The progress: the value and, when not negative, a new range; the bar repaints when it
    // moves by a hundredth, not at every row.
    void Progress(int value, int maximum = -1);
    void HideProgress();
    // Runs `work` with the bar shown at 0 of `maximum`, then full; hidden again when the work
    // ends, also when it throws.
    void WithProgress(int maximum, const std::function<void()>& work);

    // The window's criteria go here, between the period and the output.
    QVBoxLayout* Criteria() const { return criteria_; }
    // For a window too tall for one column: the period and Criteria() become a column on the
    // left, and the criteria laid into the layout this gives sit in a second column to the
    // right of it, the output under them; Ok and Close stay under both columns. The walk goes
    // down the first column, then down the second.
    QVBoxLayout* SecondColumn();
    // The second column with the output under it, as laid out; null for a window of one column.
    QVBoxLayout* SecondColumnWithOutput() const { return secondWithOutput_; }
    // Hides the file output for a window that offers only screen and printer.
    void ScreenAndPrinterOnly();

    // The period check of Ok; a window with checks of its own for its dates replaces it.
    virtual bool PeriodChecks() { return PeriodValid(); }
    // The window's checks after the period's; false ends the run (the box is shown).
    virtual bool OwnChecks() { return true; }
    // The labels of the two pickers, for a window whose dates mean something else.
    void SetPeriodCaptions(const QString& from, const QString& to);
    // Shows or hides a picker of the period with its label (a hidden one keeps its date).
    void ShowPicker(QDateEdit* picker, bool shown);
    // Every check of Ok in its order: the period's, then the window's own. A window whose
    // checks come in another order gives its own.
    virtual bool Checks() { return PeriodChecks() && OwnChecks(); }
    // After the checks: the window's work table filled for the report. False ends the run
    // (its box shown).
    virtual bool FillWorkTable() { return true; }
    // The report of the window's choices. May throw.
    virtual report::Request Register() = 0;

    std::optional<report::Request> ReportRequest() final;
    bool NamesMissingTemplate() const override { return true; }
    QString FailureLabel() const override { return QStringLiteral("Reporting"); }

private:
    QVBoxLayout* criteria_;
    QVBoxLayout* second_ = nullptr;
    QVBoxLayout* secondWithOutput_ = nullptr;
    QString runTable_, runColumn_;
    std::int64_t runKey_ = 0;
    QFormLayout* dates_;
};

// The company's accounts a party combo lists (ASST, EMPY, PRTY, CASH and LIAB groups, by
// name), after an empty first item of id 0; the id is the item's data.
void PopPartyCombo(QComboBox* combo);
// The id of the account whose trimmed name matches the text case-blind; 0 when none.
std::int32_t FindPartyId(const QString& name);
// The id of the product whose trimmed name matches the text case-blind; 0 when none.
std::int32_t FindProductId(const QString& name);
// A message box of the registers' checks (information icon, "Validation Message").
void ValidationBox(const char* text);

} // namespace trade
