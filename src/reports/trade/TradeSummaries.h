#pragma once
// Two register windows that no menu of the trade reports opens (Reports > More Reports does):
//  - RptSummary, the date-wise summary of the posted sales or purchase documents (those with
//    an accounting voucher), the sales or purchase types of the window's type, or only the
//    excise manufacturing types (224, 225) when "Excise Manifacturing" is ticked;
//  - RptPendDC, the delivery challans (types 10 and 89) of a period from which no sales bill
//    (types 7 and 87) has been made, collected in the work table SPTmp under the run's key.

#include "reports/trade/RegisterWindow.h"

class QCheckBox;

namespace trade {

struct VoucherSummaryChoice {
    int docId = 0;
    Period period;
    bool excise = false;
};
// The document types the summary takes: the sales invoice types (or 224) for 7 and 224, the
// purchase types (or 225) for 8 and 225, else the type itself.
QList<db::Value> SummaryDocIds(int docId, bool excise);
// "Date Wise Sales report - from 01/04/2025 to 30/04/2025" (with "Manufacturing" when
// ticked); empty for a type of neither class.
QString SummaryTitle(int docId, bool excise, const Period& period);
report::Request VoucherSummary(const VoucherSummaryChoice& choice);

class RptSummary : public RegisterWindow {
    Q_OBJECT
public:
    explicit RptSummary(QWidget* parent = nullptr);
    QCheckBox* ChkExcise;

protected:
    report::Request Register() override;
};

// The pending challans of the period of the open company and year (SPIds, in the order read).
std::vector<std::int64_t> PendingChallans(const Period& period);
// Writes them under a new run key (the run of oldKey deleted in the same transaction).
std::int64_t WritePendingRun(db::Connection& dataWork, std::int64_t oldKey, const std::vector<std::int64_t>& challans);
report::Request PendingChallanReport(std::int64_t runKey, const Period& period);

class RptPendDC : public RegisterWindow {
    Q_OBJECT
public:
    explicit RptPendDC(QWidget* parent = nullptr);

protected:
    bool FillWorkTable() override;
    report::Request Register() override;
};

} // namespace trade
