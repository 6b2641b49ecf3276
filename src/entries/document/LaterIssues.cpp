/*
 * Compares what a document's batch movements counted before and after a write, and refuses when a
 * lowered batch no longer covers its issues. The constructor stores the first reading in before_,
 * so it must run before the rows change; Check takes the second reading after the writes. Both
 * readings come from Read, which sums quantity and keeps the earliest day per batch and godown.
 * Only pairs that lost stock or moved later go on to the coverage query.
 */
#include "entries/document/LaterIssues.h"

#include "lib/AppState.h"
#include "lib/BatchQty.h"
#include "lib/DocIds.h"
#include "lib/LibFun01.h"
#include "platform/ui/MsgBox.h"

#include <set>

namespace entries {

namespace {

// Slack for summed doubles, so that a rounding difference of 0.000000001 isn't taken for a lowered
// quantity.
constexpr double kQtyEpsilon = 0.0000001;

} // namespace

bool LaterIssuesGuard::Watches(int docId)
{
    if (docId == lib::doc::kOpeningStock)
        return true;
    // The ids are compared as whole numbers, so 1 doesn't match inside 11.
    for (const QString& id : QString::fromLatin1(lib::doc::kBatchInDocIds).split(QLatin1Char(',')))
        if (id.toInt() == docId)
            return true;
    return false;
}

LaterIssuesGuard::Moves LaterIssuesGuard::Read(db::Connection& cn, Key by, int docId, std::int64_t key)
{
    Moves moves;
    if ((by != AllOfType && key <= 0) || !Watches(docId))
        return moves;
    // The opening rows carry their own ids in SPId and always count.
    const bool opening = docId == lib::doc::kOpeningStock;
    const lib::AppState& s = App::state();
    static const QString kColumns = QStringLiteral("Select d.PrdEntId, d.GdnId, d.DocDate, d.BasQty, ");
    // Indexed by Key in its declared order (BySP, BySF1, AllOfType), with a fourth query for
    // opening rows; reordering the enum or the array alone would run the wrong query.
    static const QString kSql[] = {
        kColumns + QStringLiteral("coalesce((Select Trim(SP.UpStk) from SP where SP.SPId = d.SPId), '1') from "
                                  "PrdEntDet d where d.SPId = ? and d.DocId = ?"),
        kColumns + QStringLiteral("'1' from PrdEntDet d where d.SF1Id = ? and d.DocId = ?"),
        kColumns + QStringLiteral("'1' from PrdEntDet d where d.NewId = ? and d.OldId = ? and d.DocId = ?"),
        kColumns + QStringLiteral("'1' from PrdEntDet d where d.SPId = ? and d.DocId = ?"),
    };
    // Only batches of products kept by batch (lib::BatchControlledSql).
    const QString controlled = lib::BatchControlledSql(cn, QStringLiteral("d.PrdEntId"));
    // Opening rows found by SPId skip the look-up in SP, since their ids are their own and could
    // meet an unrelated header there.
    const int sql = by == BySP && opening ? 3 : int(by);
    const db::Params params =
        by == AllOfType ? db::Params{s.intNewId, s.intOldId, docId} : db::Params{key, docId};
    for (auto rs = cn.OpenRecordset(controlled.isEmpty() ? kSql[sql] : kSql[sql] + QStringLiteral(" and ") + controlled,
                                    params);
         !rs.EOF_(); rs.MoveNext()) {
        Counted& c = moves[{std::int32_t(rs[0].toInt()), std::int32_t(rs[1].toInt())}];
        const QDate day = rs[2].toDate();
        // The earliest day is kept even from a row that adds no quantity below.
        if (!c.first.isValid() || (day.isValid() && day < c.first))
            c.first = day;
        // An opening row counts at every date; a movement of a document that does not update
        // stock counts nothing.
        if (rs[4].toString() == QLatin1String("1"))
            c.qty += rs[3].toDouble();
    }
    return moves;
}

LaterIssuesGuard::LaterIssuesGuard(db::Connection& cn, Key by, int docId, std::int64_t key)
    : by_(by), docId_(docId), key_(key), before_(Read(cn, by, docId, key))
{
}

std::optional<lib::Refusal> LaterIssuesGuard::Check(db::Connection& cn, Action action, std::int64_t newKey) const
{
    if (before_.empty())
        return std::nullopt;
    // A delete leaves nothing, so every batch that counted before is lowered. A batch that appears
    // only after the writes isn't examined, since the loop runs over before_.
    const Moves after = action == Delete ? Moves{} : Read(cn, by_, docId_, newKey >= 0 ? newKey : key_);
    const lib::AppState& s = App::state();
    for (const auto& [batchGdn, was] : before_) {
        if (was.qty <= kQtyEpsilon)
            continue;
        const auto now = after.find(batchGdn);
        // 10 on the 5th changed to 8, or moved to the 9th, is lowered; changed to 12 on the 3rd it
        // isn't.
        const bool lowered = now == after.end() || now->second.qty < was.qty - kQtyEpsilon ||
                             (now->second.first.isValid() && was.first.isValid() && now->second.first > was.first);
        if (!lowered)
            continue;
        // The check starts from the earlier of the two days: 10 on the 5th changed to 6 on the 2nd
        // is checked from the 2nd.
        QDate from = was.first;
        if (now != after.end() && now->second.first.isValid() && (!from.isValid() || now->second.first < from))
            from = now->second.first;
        // With no valid day in either reading, the whole year is checked from its first day.
        if (!from.isValid())
            from = s.dtYrFrDt;
        // The first batch found short ends the loop with its refusal, so one batch is named even
        // when several fail; the map's order, batch then godown, decides which.
        if (lib::BatchCoversIssuesOrThrow(cn, s.intNewId, s.intOldId, batchGdn.first, from,
                                          std::int16_t(batchGdn.second), 0))
            continue;
        const QString batch =
            lib::GetScalarOrThrow(cn, QStringLiteral("Select RgEntNo || ' ' || RgPgNo from PrdEnt where PrdEntId = ?"),
                                  {batchGdn.first})
                .toString();
        const QString tail = action == Delete ? QStringLiteral("Can't Delete. Some Transactions are using this entry.")
                                              : QStringLiteral("New Quantity results in  negative stock.");
        lib::Refusal r = lib::Refuse(LaterIssuesRefused::BatchShort, tail, action == Delete ? QString() : QStringLiteral("Message"),
                                     action == Delete ? ui::vbCritical : ui::vbInformation);
        r.lead = QStringLiteral("Stock of batch No. ") + batch + QStringLiteral(" will go negative.");
        r.leadTitle = QStringLiteral("Information message");
        return r;
    }
    return std::nullopt;
}

} // namespace entries
