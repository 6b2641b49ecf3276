/*
 * Writes signed balances as text, sums register lines and targets by query, and sorts document
 * types by the side they post to. GetPrdValue and GetPrdQty differ only in the summed expression
 * and box title; RegisterSum does the work for both, with the document list from PrdValueDocIds.
 * The sums read through ReadPart with 0 as the fallback, while GetPrdCodeRange catches errors
 * itself to show its own box. Nothing is kept between calls.
 */
#include "lib/BalText.h"

#include "lib/AppState.h"
#include "lib/LibErrors.h"
#include "lib/LibFun01.h"
#include "lib/PrdDocVal.h"
#include "lib/StockSums.h"
#include "platform/ui/MsgBox.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace lib {

namespace {

bool In(int id, std::initializer_list<int> list)
{
    return std::find(list.begin(), list.end(), id) != list.end();
}

// expr and the document list become part of the SQL text, so both must come from the program's own
// constants, as they do here; the other values are bound as parameters.
double RegisterSum(const QString& expr, const QString& label, std::int32_t act1Id, std::int32_t prdId,
                   std::int16_t newId, std::int16_t oldId, const QDate& from, const QDate& to, db::Connection& cn,
                   int cls)
{
    const QString ids = PrdValueDocIds(cls);
    // A class without a list gives 0 with no query and no box.
    if (ids.isEmpty())
        return 0;
    return ReadPart(OnFail::ShowBox, label, 0.0, [&] {
        // The end date is tested as before the following day: up to 30 April means DocDate < 1
        // May, so a document stored with a time on 30 April still counts.
        auto rs = cn.OpenRecordset(
            QStringLiteral("select sum(") + expr +
                QStringLiteral(") from Sp inner join SpDet on Sp.SpId = SpDet.SpId where Sp.Act1Id = ? And "
                               "SpDet.PrdId = ? And Sp.NewId = ? And Sp.OldId = ? And Sp.DocDate >= ? And "
                               "Sp.DocDate < ? And Sp.DocId In (") +
                ids + QStringLiteral(")"),
            {act1Id, prdId, newId, oldId, stock::DayOf(from), stock::DayAfter(to)});
        return rs.EOF_() ? 0.0 : rs[0].toDouble();
    });
}

} // namespace

QString FmtDrCr(double amount)
{
    // The sign is tested before rounding, so -0.004 reads "0.00 Cr" although 0 reads "0.00 Dr".
    if (amount < 0)
        return FmtAmt(std::fabs(amount)) + QStringLiteral(" Cr");
    return FmtAmt(amount) + QStringLiteral(" Dr");
}

QString PrdValueDocIds(int cls)
{
    // The classes overlap: 5 is in classes 1 and 5, and 142 in classes 1 and 3. Adding up the sums
    // of several classes can therefore count a document twice.
    switch (cls) {
    case 1:
        return QStringLiteral("2,5,7,14,87,93,108,110,112,114,116,118,120,122,124,135,141,142,146,148,162,163,165,"
                              "186,210,224");
    case 2:
        return QStringLiteral("1,6,8,13,86,92,107,109,111,113,115,117,119,121,123,134,150,151,170,225");
    case 3:
        return QStringLiteral("11,80,90,96,142");
    case 4:
        return QStringLiteral("12,81,91,97");
    case 5:
        return QStringLiteral("5");
    default:
        return QString();
    }
}

double GetPrdValue(std::int32_t act1Id, std::int32_t prdId, std::int16_t newId, std::int16_t oldId, const QDate& from,
                   const QDate& to, db::Connection& cn, int cls)
{
    return RegisterSum(QStringLiteral("SpDet.Qty * SpDet.Rate"), QStringLiteral("Get Product Value"), act1Id, prdId,
                       newId, oldId, from, to, cn, cls);
}

double GetPrdQty(std::int32_t act1Id, std::int32_t prdId, std::int16_t newId, std::int16_t oldId, const QDate& from,
                 const QDate& to, db::Connection& cn, int cls)
{
    return RegisterSum(QStringLiteral("SpDet.Qty"), QStringLiteral("Get Qty"), act1Id, prdId, newId, oldId, from, to,
                       cn, cls);
}

double GetTarget(const QDate& from, const QDate& to, std::int32_t id, int kind, db::Connection& cn, int selector,
                 std::int32_t selectorId)
{
    // A target counts only when its whole period lies within the range: for April to June, one
    // running from 15 June to 15 July is left out, not taken in part.
    QString sql = QStringLiteral("select sum(TrgtVal) from Target where FrDt >= ? And ToDt <= ?");
    db::Params params{stock::DayOf(from), stock::DayOf(to)};
    // Another kind adds no condition, so the targets of all accounts and groups are summed.
    if (kind == 1) {
        sql += QStringLiteral(" And ActId = ?");
        params.emplace_back(id);
    } else if (kind == 2) {
        sql += QStringLiteral(" And ActGrpId = ?");
        params.emplace_back(id);
    }
    if (selector == 1)
        sql += QStringLiteral(" And PrdId = ?");
    else if (selector == 2)
        sql += QStringLiteral(" And PrdGrpId = ?");
    else if (selector == 3)
        sql += QStringLiteral(" And PrdGrpMnId = ?");
    // Parameters are bound by position, so they must be added in the order of the conditions: kind
    // 1 with selector 2 gives from, to, account, product group.
    if (selector >= 1 && selector <= 3)
        params.emplace_back(selectorId);
    return ReadPart(OnFail::ShowBox, QStringLiteral("Get Target"), 0.0, [&] {
        auto rs = cn.OpenRecordset(sql, params);
        return rs.EOF_() ? 0.0 : rs[0].toDouble();
    });
}

// The lists are tried in order and the first match decides, so a type added to two of them takes
// the earlier answer. Callers must tell no value (known to have no party posting) from 0 (a type
// in none of the lists).
std::optional<int> GetPartyEffect(int docId)
{
    // purchases, sales returns, receipts: the party is credited
    if (In(docId, {1, 6, 8, 13, 86, 92, 107, 109, 111, 113, 115, 117, 119, 121, 123, 134, 150, 151, 170, 225,
                   11, 80, 90, 96, 142, 15, 67, 136, 160, 175}))
        return 2;
    // sales, purchase returns, payments, bills: the party is debited
    if (In(docId, {2, 5, 7, 14, 87, 93, 104, 105, 106, 108, 110, 112, 114, 116, 118, 120, 122, 124, 135, 141, 146,
                   148, 161, 162, 163, 165, 210, 224, 12, 81, 91, 97, 16, 68, 75, 76}))
        return 1;
    // documents without a party posting
    if ((docId >= 17 && docId <= 48) || IsDCGRNDoc(docId) ||
        In(docId, {52, 83, 101, 103, 53, 82, 100, 102,          // stock excess and shortage
                   62, 63,                                      // deposits and withdrawals
                   64, 69, 138, 139, 65, 70, 137, 154, 66, 71,  // journals, debit and credit notes
                   72, 73, 77, 84, 85, 98, 99, 202, 140}))
        return std::nullopt;
    return 0;
}

std::int32_t GetPrdCodeRange(std::int64_t value)
{
    try {
        return FindPrdByFldRangeOrThrow(value, App::state().cnMaster);
    } catch (const std::exception& e) {
        const LibError err = LibError::From(e);
        ui::MsgBox(QStringLiteral("GetPrdCodeRange ") + QString::number(err.number) + QLatin1Char(' ') +
                       err.description,
                   ui::vbInformation, QStringLiteral("Informatin Message"));
        // The caller gets the same 0 as for no product found; only the box tells the two apart.
        return 0;
    }
}

} // namespace lib
