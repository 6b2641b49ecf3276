/*
 * Lists the batches of the open company and rewrites the number and expiry of one of them in the
 * year database. LoadBatchList yields the items; the caller hands one back to ModifyBatch, which
 * uses its old number and expiry to find the text copies in SPDet and OpStk. The item must
 * therefore still hold the stored values when the call is made. The batch row and its copies
 * change in one transaction, and the item takes the new values after the commit, so a refused call
 * leaves it fit for another try.
 */
#include "entries/stockadj/BatchCorrection.h"

#include "lib/AppState.h"
#include "lib/LibErrors.h"
#include "lib/LibFun01.h"
#include "platform/db/Transaction.h"
#include "platform/ui/MsgBox.h"

#include <algorithm>

namespace entries {

namespace {

// The form in which an expiry is written to all three tables: 5 March 2026 becomes "05/Mar/2026".
constexpr char kExpiryForm[] = "dd/MMM/yyyy";

// Rewrites the batch texts of the rows of one table that hold the old batch of the product:
// the number compared trimmed and case-blind, the expiry as a day.
int RewriteLines(db::Connection& cn, const QString& table, const QString& key, const QString& batchCol,
                 const QString& expiryCol, const QString& where, const db::Params& whereParams,
                 const BatchItem& old, const QString& newBatch, const QString& newExpiry)
{
    // The caller's values come first because its condition stands before the batch condition in
    // the statement; the placeholders are filled by position.
    db::Params p = whereParams;
    p.push_back(old.batch.trimmed().toUpper());
    auto rs = cn.OpenRecordset(QStringLiteral("Select %1, %2 from %3 where %4 And Trim(Ucase(%5)) = ?")
                                   .arg(key, expiryCol, table, where, batchCol),
                               p);
    // The keys are gathered before the first update, so the rows being read do not change under
    // the open recordset.
    std::vector<std::int64_t> ids;
    for (; !rs.EOF_(); rs.MoveNext()) {
        const QDate day = rs[1].toDate();
        // An old batch with an expiry matches rows of exactly that day; one without matches rows
        // whose expiry text is blank. A row with the same number but another expiry belongs to a
        // different batch and stays as it is.
        if (old.expiry.isValid() ? day == old.expiry : rs[1].toString().trimmed().isEmpty())
            ids.push_back(rs[0].toInt());
    }
    for (std::int64_t id : ids)
        cn.Execute(QStringLiteral("Update %1 set %2 = ?, %3 = ? where %4 = ?").arg(table, batchCol, expiryCol, key),
                   {newBatch, newExpiry, id});
    return int(ids.size());
}

} // namespace

std::vector<BatchItem> LoadBatchList()
{
    const lib::AppState& s = App::state();
    std::vector<BatchItem> items;
    auto rs = App::state().cnYear.OpenRecordset(
        QStringLiteral("Select PrdEntId, PrdId, RgEntNo, RgPgNo from PrdEnt where NewId = ? And Exists (Select 1 from "
                       "PrdEntDet where PrdEntDet.PrdEntId = PrdEnt.PrdEntId) Order By PrdEntId"),
        {s.intNewId});
    for (; !rs.EOF_(); rs.MoveNext()) {
        BatchItem it;
        // Numbered before the sort below, so the numbers follow PrdEntId and may appear out of
        // sequence in the sorted list.
        it.srNo = int(items.size()) + 1;
        it.prdEntId = std::int32_t(rs[0].toInt());
        it.prdId = std::int32_t(rs[1].toInt());
        it.batch = rs[2].toString();
        it.expiry = rs[3].toDate();
        it.expiryText = it.expiry.isValid() ? it.expiry.toString(QStringLiteral("MMM/yyyy")) : QString();
        items.push_back(it);
    }
    // The names come from the master connection, one query per batch, after the batches have been
    // read from the year connection.
    for (BatchItem& it : items)
        it.prdName = lib::GetScalar(App::state().cnMaster, QStringLiteral("Select PrdName from PrdMst where PrdId = ?"),
                                    {it.prdId})
                         .toString();
    // The stable sort keeps batches of one product in PrdEntId order. QString's comparison is
    // case-sensitive: "Zinc" comes before "apple".
    std::stable_sort(items.begin(), items.end(),
                     [](const BatchItem& a, const BatchItem& b) { return a.prdName < b.prdName; });
    return items;
}

lib::Result<> ModifyBatch(BatchItem& item, const QString& newBatch, const QDate& newExpiry)
{
    const QString batch = newBatch.trimmed();
    if (batch.isEmpty())
        return lib::Refuse(BatchFixRefused::NoBatch, QStringLiteral("Please enter Batch No."), QStringLiteral("Message"))
            .Focusing("TxtBtchNo");
    if (!newExpiry.isValid())
        return lib::Refuse(BatchFixRefused::NoExpiry, QStringLiteral("Please enter Expiry Date."),
                           QStringLiteral("Message"))
            .Focusing("DTPExpDt");
    const QString expiry = newExpiry.toString(QString::fromLatin1(kExpiryForm));
    const lib::AppState& s = App::state();
    db::Connection& cn = App::state().cnYear;
    try {
        db::Transaction tr(cn);
        // Another batch of the product with the new number and an expiry in the new month.
        auto rs = cn.OpenRecordset(QStringLiteral("Select RgPgNo from PrdEnt where PrdId = ? And NewId = ? And "
                                                  "Trim(Ucase(RgEntNo)) = ? And PrdEntId <> ?"),
                                   {item.prdId, s.intNewId, batch.toUpper(), item.prdEntId});
        for (; !rs.EOF_(); rs.MoveNext()) {
            const QDate day = rs[0].toDate();
            // The month decides, not the day: with 05/Mar/2026 stored on another batch,
            // 31/Mar/2026 is refused and 01/Apr/2026 passes. The query leaves out the batch
            // itself, so its own day can be moved within the month. This return comes before the
            // first write.
            if (day.isValid() && day.year() == newExpiry.year() && day.month() == newExpiry.month())
                return lib::Refuse(BatchFixRefused::Duplicate,
                                   QStringLiteral("Product with this Batch No & Expiry Date already exist."),
                                   QStringLiteral("Message"))
                    .Focusing("TxtBtchNo");
        }
        cn.Execute(QStringLiteral("Update PrdEnt set RgEntNo = ?, RgPgNo = ? where PrdEntId = ?"),
                   {batch, expiry, item.prdEntId});
        // The item still carries the old number and day here, and RewriteLines searches by them;
        // assigning the new values any earlier would make it miss the old lines.
        RewriteLines(cn, QStringLiteral("SPDet"), QStringLiteral("SPDetId"), QStringLiteral("RgEntNo"),
                     QStringLiteral("RgPgNo"), QStringLiteral("PrdId = ?"), {item.prdId}, item, batch, expiry);
        RewriteLines(cn, QStringLiteral("OpStk"), QStringLiteral("OpStkId"), QStringLiteral("PrdExt1"),
                     QStringLiteral("PrdExt2"), QStringLiteral("PrdId = ? And NewId = ?"), {item.prdId, s.intNewId},
                     item, batch, expiry);
        tr.Commit();
    } catch (const std::exception& e) {
        const lib::LibError err = lib::LibError::From(e);
        return lib::Refuse(BatchFixRefused::Database,
                           QStringLiteral("(Modify Product): ") + err.description + QLatin1Char(' ') +
                               QString::number(err.number) + QLatin1Char(' ') + err.source,
                           QStringLiteral("Informative message"), ui::vbExclamation);
    }
    // Reached after the commit only, so the item and the database change together.
    item.batch = batch;
    item.expiry = newExpiry;
    item.expiryText = expiry;
    return {};
}

} // namespace entries
