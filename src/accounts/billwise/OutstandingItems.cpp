/*
 * Builds one query from an ItemFilter and turns its rows into OutstandingItem values with amounts
 * in paise. The placeholders are positional, so a clause added to the SQL text must push its value
 * in the same step.
 */
#include "accounts/billwise/OutstandingItems.h"

#include "platform/db/Connection.h"

namespace billwise {

std::vector<OutstandingItem> ReadOutstandingItems(db::Connection& year, const ItemFilter& f)
{
    QString sql = QStringLiteral(
        "Select AgA1Id, DocId, DocPref, DocNo, DocDate, DueDate, ActId, ActEffect, DocAmt, "
        "(Select Sum(AdjAmt) from AgA2 where AgA2.AgA1Id = AgA1.AgA1Id And AgA2.DocDate <= ?) as Adj "
        "from AgA1 where NewId = ? And OldId = ? And LocId = ? And DocDate <= ?");
    // asOn is bound twice: first for the subquery over the adjustments, which stands earlier in
    // the text, then for the items' own date.
    db::Params p{f.asOn, f.newId, f.oldId, f.locId, f.asOn};
    // With neither a party nor a group given the clause becomes ActId = 0, so the read does not
    // widen to every account.
    if (f.actId > 0 || f.grpId == 0) {
        sql += QStringLiteral(" And ActId = ?");
        p.push_back(f.actId);
    } else {
        sql += QStringLiteral(" And GrpId = ?");
        p.push_back(f.grpId);
    }
    if (!f.side.isEmpty()) {
        sql += QStringLiteral(" And ActEffect = ?");
        p.push_back(f.side);
    }
    if (f.docClass)
        sql += QStringLiteral(" And DocId in (%1)").arg(QLatin1String(f.docClass));   // a fixed list of the program
    sql += f.byDueDate ? QStringLiteral(" order by DueDate, AgA1Id") : QStringLiteral(" order by AgA1Id");

    std::vector<OutstandingItem> out;
    for (db::Recordset rs = year.OpenRecordset(sql, p); !rs.EOF_(); rs.MoveNext()) {
        OutstandingItem it;
        it.agA1Id = rs[0].toInt();
        it.docId = std::int32_t(rs[1].toInt());
        it.docPref = rs[2].toString();
        it.docNo = rs[3].toInt();
        it.docDate = rs[4].toDate();
        it.dueDate = rs[5].toDate();
        it.actId = std::int32_t(rs[6].toInt());
        it.actEffect = rs[7].toString();
        it.docAmt = ToPaise(rs[8].toDouble());
        // 1000.00 with 250.50 adjusted gives 100000 - 25050 = 74950; a fully adjusted item stays
        // in the list with balance 0.
        it.balance = it.docAmt - ToPaise(rs[9].toDouble());
        out.push_back(std::move(it));
    }
    return out;
}

} // namespace billwise
