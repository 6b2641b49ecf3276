#pragma once
// The criteria window of a report that builds rows of a work table and hands them to the
// screen, the printer or a file: an account (or account group) by code or by name, a period
// or an as-on date, the cost centre, the destination with its "Print Mode" (text page or
// drawn pages / template, "Selected Pages" from a page number) and a progress bar. The
// window's run lives in its work table of DataWork.mdb under its run key; whatever closes
// the window deletes those rows.
//
// A report derives from it, lays its own criteria into Criteria() and says which accounts it
// offers by an AccountSource.

#include "lib/ReportOutputWindow.h"

#include <QString>
#include <cstdint>
#include <initializer_list>
#include <optional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QProgressBar;
class QVBoxLayout;

namespace lib {

// Which accounts the account pair offers and finds. The list reads listSql (id, name; the
// company's NewId bound); a typed code or name is looked up by lookupSql with "%1" standing
// for the column compared as UPPER(TRIM(column)) = the typed text trimmed and upper-cased,
// bound (id, group id, code, name; NewId and the text bound).
struct AccountSource {
    QString listSql;
    QString lookupSql;
    QString codeColumn;
    QString nameColumn;
    // What is looked up, as the refusals name it: "There is no <noun> with this code!".
    QString noun = QStringLiteral("Account");

    // The company's accounts whose group satisfies the condition on ActGrpMst ("" for all).
    static AccountSource Accounts(const QString& groupCondition = QString());
    // Accounts of one group type ('CASH', 'BANK').
    static AccountSource OfGroupType(const char* groupType);
    // Account groups: the list holds the groups of the condition, any group is found.
    static AccountSource Groups(const QString& listCondition);
};

class DestinationWindow : public ReportOutputWindow {
    Q_OBJECT
public:
    ~DestinationWindow() override;

    QLineEdit* txtActCode;
    QComboBox* cmbActName;
    QDateEdit* DTPToDt;
    QDateEdit* DTPFrDt = nullptr;   // a report of a period
    QComboBox* cboCost = nullptr;   // a report by cost centre (AddCostCentres)
    QGroupBox* frPrMode;
    QRadioButton* optTextMode;
    QRadioButton* optWinMode;
    QCheckBox* chSelPg;
    QLineEdit* txtPgNo;
    QProgressBar* pg;

    // The chosen account (group), held as the tag of txtActCode; 0 when none.
    std::int32_t ChosenId() const;
    // The chosen cost centre: the item data of cboCost's item, 0 (all) without one.
    std::int16_t ChosenCostId() const;

    // The validate events of the two boxes: false keeps the focus there.
    bool txtActCode_Validate();
    bool cmbActName_Validate();

protected:
    // toLabel: the caption of DTPToDt ("To Date", "As on Date"); fromDate: the window has
    // DTPFrDt "From Date" too.
    DestinationWindow(AccountSource accounts, const QString& accountLabel, const QString& toLabel, bool fromDate,
                      QWidget* parent);

    // The window's own criteria go into this layout, under the account and dates.
    QVBoxLayout* Criteria() const { return criteria_; }
    // The cost-centre list under the dates, named as the window names it, filled at load.
    void AddCostCentres(const char* name);

    // How the window's dates start; the from date is the year's first day. Every date proposed
    // lies in the year, without a box.
    enum class Dates {
        Today,        // the as-on date today, or the year's nearer end when today is not in it
        FitToYear,    // the same
        InYear,       // today, or the year's last day when today is not in it
    };
    // Fills the lists and sets the dates; the windows call it at the end of their Form_Load.
    // Only the first call loads: a later Form_Load keeps what the user chose.
    void LoadFrame(Dates dates);
    // Each date picker, when the focus leaves it and before every run, takes its date fitted
    // into the year (lib::KeepInYear).
    void FitDatesOnLeave();

    // The period's checks on Ok: both dates in the year ("Date is out of financial year"),
    // the from date not after the to date ("ToDate Should be Greater than From Date"); a
    // failed check shows its box, puts the focus on its picker and gives false.
    bool PeriodValid();
    // The first page to print: 1 unless "Selected Pages" is ticked; then the page typed, or,
    // with none, the box "Enter Page No." with the focus in the page box and nullopt.
    std::optional<int> StartPage();

    // The work table the window's runs go into, and the key of the run it holds: deleted
    // whenever the window goes. 0: no run.
    void KeepRunsIn(const QString& table, const QString& keyColumn);
    std::int64_t runKey_ = 0;

    // The window opens with the focus in its first box, the account's code.
    void showEvent(QShowEvent* event) override;

private:
    void PopActList();
    void SetDestinationControls();
    bool Lookup(bool byCode);

    AccountSource accounts_;
    QVBoxLayout* criteria_;
    QString runTable_, runColumn_;
    bool loaded_ = false;
    bool shown_ = false;
};

} // namespace lib
