#pragma once
// The criteria windows of the two-sided statements: "RptPNL" ("Profit & Loss Report": a
// period) and "RptBS" ("Balance Sheet": an as-on date), each with the cost centre, the year's
// opening and closing stock values (stored in StkSet, typed, or worked out by "C&alculate
// Stock Values"), "&Show detail" and the destination. Ok reads the balances, writes the run
// into PLStd / PLStdDiff under a new key, stores the stock values (the balance sheet also the
// year's profit, when it is drawn up for all cost centres as on the year's last day), then
// shows the run in "FrmPNL" / "FrmBS", prints its text page (PNL.txt / BS.txt, to the
// company's text printer) or its template (RptPNL / RptBS), or writes the text page into a
// file. A failure while building or printing shows its box and ends the run: nothing is
// written, shown or printed. Closing the window deletes its run.

#include "lib/DestinationWindow.h"
#include "lib/LibErrors.h"
#include "reports/final/PLPages.h"

#include <QStringList>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace finals {

class StatementWindow : public lib::DestinationWindow {
    Q_OBJECT
    Q_PROPERTY(qint64 lngPLStdId READ RunKey)
public:
    ~StatementWindow() override;

    QLineEdit* TxtOpStk;
    QLineEdit* TxtClStk;
    QPushButton* cmdCal;
    QCheckBox* chkDet;
    QGroupBox* Frame2;
    QRadioButton* OptA4;
    QRadioButton* Opt12;
    QLabel* picMsg;

    qint64 RunKey() const { return runKey_; }
    std::int64_t& lngPLStdId = runKey_;

    // "C&alculate Stock Values": both stock boxes from the library's stock value.
    virtual void cmdCal_Click() = 0;
    // The text lines of the window's run from the start page.
    QStringList TextLines(int startPage) const;

protected:
    StatementWindow(bool balanceSheet, QWidget* parent);

    std::optional<bool> PrintOtherwise() override;

    // The date checks of Ok; false after their box.
    virtual bool DatesValid() = 0;
    // Reads the balances and writes the run (after the checks). Throws db::DbError.
    virtual void Build() = 0;
    virtual void ShowOnScreen() = 0;
    virtual QString TextFileName() const = 0;
    virtual QStringList TextPage(const std::vector<PLRow>& rows, const PLPageSetup& page) const = 0;

    // The stock boxes: the opening value at `from`, the closing one at `to`, in the products'
    // base unit (unitMode 0) or their second unit (1).
    void CalculateStock(const QDate& from, const QDate& to, int unitMode);
    // The stock boxes as numbers.
    double OpeningStock() const;
    double ClosingStock() const;
    // Opens (or refreshes) the list window of the run.
    void ShowList(const char* form, const QString& heading);
    // The steps of a build shown in picMsg, each message below the previous one, and the
    // progress bar run over each step's accounts. The messages start afresh.
    StepProgress ShowSteps();
    // The request of the window's template with the company heading and the date text, of
    // the run under that key (0: the window's run).
    report::Request TemplateRequest(const QString& name, const QString& onDate, std::int64_t key = 0) const;

private:
    bool balanceSheet_;
};

class RptPNL : public StatementWindow {
    Q_OBJECT
public:
    explicit RptPNL(QWidget* parent = nullptr);
    Q_INVOKABLE void Form_Load();
    void cmdCal_Click() override;

protected:
    bool DatesValid() override;
    void Build() override;
    void ShowOnScreen() override;
    QString TextFileName() const override { return QStringLiteral("PNL.txt"); }
    QStringList TextPage(const std::vector<PLRow>& rows, const PLPageSetup& page) const override;
    std::optional<report::Request> ReportRequest() override;

public:
    ~RptPNL() override;

private:
    // The run the template prints: the window's run with the result and totals lines the list
    // shows (PNLPrintedRows), written anew for each print.
    std::int64_t printKey_ = 0;
};

class RptBS : public StatementWindow {
    Q_OBJECT
public:
    explicit RptBS(QWidget* parent = nullptr);
    Q_INVOKABLE void Form_Load();
    void cmdCal_Click() override;

    QLineEdit* txtHidPNL;   // the year's net profit of the last run

protected:
    bool DatesValid() override;
    void Build() override;
    void ShowOnScreen() override;
    QString TextFileName() const override { return QStringLiteral("BS.txt"); }
    QStringList TextPage(const std::vector<PLRow>& rows, const PLPageSetup& page) const override;
    std::optional<report::Request> ReportRequest() override;
};

} // namespace finals
