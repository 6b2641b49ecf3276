#pragma once
// "Product Purchase Rate Report" (rptPrdPurRate): every purchase line of the year per product
// of the company's sub groups, in date and line order, with the line's rate and the product's
// net rate in that document (lib::GetDocNetRate's rule). The rows go into the work table
// TmpPurRate under the run's own key, so runs of other windows and computers stay apart; the
// report prints the run's rows. The window has no period: one run per opening ("&Ok" is
// disabled after it).

#include "reports/trade/RegisterWindow.h"

#include <vector>

namespace trade {

struct PurRateRow {
    QDate docDate;
    QString docNo;        // prefix, a blank and the number
    std::int32_t prdId = 0;
    QString product;      // name (and PrdSpec text), with the batch and expiry or the colour
    double purRate = 0;
    double finalRate = 0;
};

// The rows of the open company and year, in the order the report numbers them: sub groups
// and their products in the order of the master, then date and line number.
std::vector<PurRateRow> PurRateRows();
// Writes the rows under a new run key (the run of oldKey deleted in the same transaction)
// and returns the key. Throws db::DbError.
std::int64_t WritePurRateRun(db::Connection& dataWork, std::int64_t oldKey, const std::vector<PurRateRow>& rows);
// The report of a run.
report::Request PurRateRequest(std::int64_t runKey);

class rptPrdPurRate : public RegisterWindow {
    Q_OBJECT
public:
    explicit rptPrdPurRate(QWidget* parent = nullptr);

protected:
    bool Checks() override { return true; }
    bool FillWorkTable() override;
    report::Request Register() override;
};

} // namespace trade
