#pragma once
// "Trial Balance": the closing balance of every account as on a date, of all cost centres or
// one. Screen shows the run in "frmTotBal"; the printer takes the text pages TotBal.txt,
// written in the program folder and sent to LPT1 (Text Mode), or the template RptTotBal
// (Window Mode); a file takes the text pages.

#include "reports/final/TBWindow.h"

namespace finals {

class rptTotBal : public TBWindow {
    Q_OBJECT
public:
    explicit rptTotBal(QWidget* parent = nullptr);

    Q_INVOKABLE void Form_Load();

protected:
    std::vector<TBRow> BuildRows() override;
    void ShowFailure(const lib::LibError& err) const override;
    void ShowOnScreen() override;
    QStringList TextPage(const std::vector<TBRow>& rows, const Names& names, const TBPageSetup& page) const override
    {
        return PrintTotBalText(rows, names, page);
    }
    bool OpenTextPage(printing::TextPrintJob& job) override;
    QString TextPrinter() const override;
    std::optional<report::Request> ReportRequest() override;
};

// A shipped template of the final accounts with the company heading (CompName, Address, City)
// and the date text OnDate.
report::Request FinalRequest(const QString& templateName, const QString& onDate);
// The template request of a TBStd run: RptTotBal or RptSchedulePh over the run's key, the
// company heading, the as-on date and the heading line.
report::Request TBStdRequest(const QString& templateName, std::int64_t runKey, const QDate& asOn,
                             const QString& heading, const QString& frmCall);

} // namespace finals
