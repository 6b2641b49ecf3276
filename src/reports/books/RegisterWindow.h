#pragma once
// The criteria window of the day books and the voucher registers: a period (or one day) and
// the window's own choices; Ok checks them, builds the window's run where it keeps one in a
// work table of DataWork.mdb, and renders the register's template to the screen, the printer
// or a file (PDF for a name ending in ".pdf", else text pages). Screen and Printer empty and
// disable the file name box; File enables and empties it and puts the focus in it.
//
// A run that fails, in its build or in its rendering, shows its box and leaves no rows and no
// report. Whatever closes the window deletes its run.
//
// A window whose run is written a window at a time (ReplaceByFill, lib::WorkRunFill) writes,
// for the screen, only the run's first window before the report shows: the report reads on
// through MoreOfRun() as it needs the rest. A print or a file waits for the whole run.
//
// AccountIdPair is the account choice of the registers: an account's id in a code box and its
// name in a list, with "All" or one account where the register offers both.

#include "lib/ReportOutputWindow.h"

#include <QObject>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QComboBox;
class QDateEdit;
class QFormLayout;
class QGroupBox;
class QLineEdit;
class QVBoxLayout;

namespace lib {
class WorkRunFill;
}

namespace books {

class AccountIdPair : public QObject {
    Q_OBJECT
public:
    // groupTypes: the list offers, and the code finds, accounts of these group types only
    // (empty: every account of the company); a name finds any account of the company.
    AccountIdPair(QWidget* parent, const char* codeName, const char* nameName, QStringList groupTypes);

    QLineEdit* code;
    QComboBox* name;

    // "All": the code box emptied and disabled, the list showing "All", disabled.
    void ShowAll();
    // One account: both boxes emptied and enabled, the list filled anew.
    void Select();

    // The boxes' validate events: false keeps the focus in the box.
    bool code_Validate();
    bool name_Validate();

    // Both boxes hold something.
    bool Chosen() const;
    std::int32_t Id() const;
    QString Name() const;

private:
    QStringList groupTypes_;
};

class RegisterWindow : public lib::ReportOutputWindow {
    Q_OBJECT
public:
    ~RegisterWindow() override;

    QDateEdit* dtpfrom;
    QDateEdit* dtpto = nullptr;   // nullptr: a window of one day (dtpfrom)

    // Ok: checks, builds the run, renders; false when nothing was rendered.
    bool cmdOk_Click();
    // The key of the window's rows in its work table; 0 when it holds none.
    std::int64_t RunKey() const { return runKey_; }

    Q_INVOKABLE void Form_Load();

    // How the dates start.
    enum class Start {
        YearToToday,   // the year's first day to today, or to the year's nearer end
        TodayInYear,   // today, or the year's last day when today is not in the year
        Today,         // today, or the year's nearer end, in both pickers
        DefaultDay,    // one day: the working date, today or the year's nearer end (SetDtpDefault)
    };

protected:
    // oneDay: a single picker "Date :" named dayName (dtpfrom holds it).
    RegisterWindow(const QString& name, const QString& caption, Start start, QWidget* parent,
                   const char* dayName = nullptr);

    // The window's own choices go here, under the dates.
    QVBoxLayout* Criteria() const { return criteria_; }

    // Checks of the window's choices; false stops Ok (the check has shown its box).
    virtual bool CheckCriteria() { return true; }
    // Builds the run; false stops Ok (a box has been shown).
    virtual bool BuildRun() { return true; }
    // The report of a run has gone to its output.
    virtual void Rendered() {}
    // The template's request with the window's rows, formulas and data.
    std::optional<report::Request> ReportRequest() override = 0;
    // A window of a run written a window at a time has been written after the first one (the
    // report reading on): the window tells what it found. Called from the event loop, never
    // while the report reads.
    virtual void WindowWritten() {}

    // The work table the window's runs go into.
    void KeepRunsIn(const QString& table, const QString& keyColumn);
    // Runs build (which replaces the window's run and gives the new key) and keeps its key; a
    // failure shows the named box with the label and gives false.
    bool Replace(const QString& label, const std::function<std::int64_t(std::int64_t oldKey)>& build);
    // Replaces the window's run by the fill that make gives (it deletes the runs handed it):
    // for the screen its first window, for a print or a file the whole run. A failure shows
    // the named box with the label, keeps the previous run and gives false.
    bool ReplaceByFill(const QString& label,
                       const std::function<std::shared_ptr<lib::WorkRunFill>(std::vector<std::int64_t> oldKeys)>& make);
    // The window's run is being written a window at a time and is not whole yet.
    bool RunGrowing() const;
    // The report's call for the next window of the window's run (report::GrowingRun::more):
    // writes it and gives true, false once the run was whole. A window that fails leaves the
    // rows before it and shows the named box with the label once the report has stopped
    // reading.
    std::function<bool()> MoreOfRun(const QString& label);

    // "ToDate Should be Greater than From Date" when the from date is after the to date.
    bool PeriodInOrder();
    // One of the shipped templates of these registers.
    static report::Request Template(const QString& name);
    // The four company formulas of the registers (CompName, CompAdd1, CompCity, CompPin).
    static void CompanyFormulas(report::Request& rq);
    // title + "From" + two blanks + the from date + " to " + the to date, as dd/MM/yyyy.
    QString PeriodTitle(const QString& title) const;
    // The rows of the run in the template's work table: the key's condition.
    report::Request RunRequest(const QString& templateName, const QString& keyColumn) const;

    void PrepareRun() override;
    std::optional<bool> PrintOtherwise() override;
    QString FailureLabel() const override { return failureLabel_; }
    void SetFailureLabel(const QString& label) { failureLabel_ = label; }

    std::int64_t runKey_ = 0;

private:
    void OutputChosen();
    void DropRun();
    // The previous runs of a whole fill deleted, a part at a time, from the event loop.
    void DeleteBehind();

    Start start_;
    QFormLayout* dates_;
    QVBoxLayout* criteria_;
    QString runTable_, runColumn_;
    std::shared_ptr<lib::WorkRunFill> fill_;
    QString failureLabel_ = QStringLiteral("(Printing)");
    bool loaded_ = false;
    bool builtNow_ = false;
};

} // namespace books
