/*
 * Gathers a party's account figures for a bill from one balance query and one search of the
 * receipt vouchers.
 */
#include "printing/bill/PartyBalances.h"

#include "lib/ActBal.h"
#include "lib/AppState.h"
#include "platform/db/Recordset.h"

namespace printing {

namespace {

// The receipt voucher's type.
constexpr int kReceiptDoc = 67;

} // namespace

PartyBalances ReadPartyBalances(std::int32_t actId, const QDate& date, double net)
{
    lib::AppState& s = App::state();
    PartyBalances p;
    p.balance = lib::QAActBal(actId, date, QStringLiteral("Cl"), s.cnYear, s.cnMaster, s.intNewId, s.intOldId,
                              QStringLiteral("1"), 0);
    // Holds as the balance before the bill only when the closing balance already counts it: 1500
    // with a net of 500 gives 1000.
    p.previous = p.balance - net;
    // Newest date first, so the first row is the latest receipt; on equal dates the lowest File1Id
    // wins.
    auto rs = s.cnYear.OpenRecordset(
        QStringLiteral("Select File2.Amt, File1.DocDate from File1, File2 where File1.File1Id = File2.File1Id and "
                       "File1.DocId = ? and File1.NewId = ? and File1.DocDate <= ? and File2.ActId = ? "
                       "order by File1.DocDate desc, File1.File1Id"),
        {QString::number(kReceiptDoc), s.intNewId, date, actId});
    if (!rs.EOF_()) {
        p.lastPayAmt = rs[0].toDouble();
        p.lastPayDate = rs[1].toDate().toString(QStringLiteral("dd-MMM-yyyy"));
    }
    return p;
}

} // namespace printing
