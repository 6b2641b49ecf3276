/*
 * Finds a document's key from its number and walks a series bill by bill, within the company and
 * year held in the shared AppState. FindBillId and SeriesBills query cnYear and, for an SP series,
 * pass over headers that have no lines. BillBrowse keeps the list from SeriesBills in memory with
 * a position in it: the first Step loads it, later steps only move the position, and Reread
 * refreshes it after a delete. While the list is open, Step ignores its series, number and shownId
 * arguments, so a change of series needs Close first.
 */
#include "entries/document/Series.h"

#include "lib/AppState.h"
#include "lib/LibFun01.h"

namespace entries {

// A blank prefix matches only documents whose prefix is null or blank, unlike in SeriesBills,
// where it lifts the condition. Ordering by key puts the lowest key first if a number is stored
// twice.
std::int32_t FindBillId(int docId, const QString& prefix, std::int32_t docNo, const DocSeriesTable& series)
{
    lib::AppState& s = App::state();
    if (!series.IsSP())
        return std::int32_t(
            lib::GetScalarOrThrow(s.cnYear,
                                  QStringLiteral("Select %1 from %2 where NewId = ? And OldId = ? And DocId = ? And "
                                                 "upper(trim(coalesce(%3, ''))) = ? And DocNo = ? order by %1")
                                      .arg(QLatin1String(series.keyCol), QLatin1String(series.table),
                                           QLatin1String(series.prefixCol)),
                                  {s.intNewId, s.intOldId, docId, prefix.trimmed().toUpper(), docNo})
                .toInt());
    return std::int32_t(
        lib::GetScalarOrThrow(s.cnYear,
                              QStringLiteral("Select SP.SPId from SP where SP.NewId = ? And SP.OldId = ? And SP.DocId = ? "
                                             "And upper(trim(coalesce(SP.DocPref, ''))) = ? And SP.DocNo = ? And exists "
                                             "(Select 1 from SPDet where SPDet.SPId = SP.SPId) order by SP.SPId"),
                              {s.intNewId, s.intOldId, docId, prefix.trimmed().toUpper(), docNo})
            .toInt());
}

std::vector<SeriesBill> SeriesBills(int docId, const QString& prefix, const DocSeriesTable& series)
{
    lib::AppState& s = App::state();
    QString sql = QStringLiteral("Select %1, DocNo from %2 where DocId = ? And NewId = ? And OldId = ?")
                      .arg(QLatin1String(series.keyCol), QLatin1String(series.table));
    if (series.IsSP())
        sql += QStringLiteral(" And exists (Select 1 from SPDet where SPDet.SPId = SP.SPId)");
    // The values bind by position, so they follow the order of the question marks in the text,
    // DocId first; the prefix value is added only together with its condition.
    db::Params params{docId, s.intNewId, s.intOldId};
    if (!prefix.trimmed().isEmpty()) {
        sql += QStringLiteral(" And upper(trim(coalesce(%1, ''))) = ?").arg(QLatin1String(series.prefixCol));
        params.push_back(prefix.trimmed().toUpper());
    }
    // In number order: the buttons walk 1, 2, 3 whatever order the documents were entered in.
    sql += QStringLiteral(" order by upper(trim(coalesce(%1, ''))), DocNo, %2")
               .arg(QLatin1String(series.prefixCol), QLatin1String(series.keyCol));
    std::vector<SeriesBill> out;
    for (auto rs = s.cnYear.OpenRecordset(sql, params); !rs.EOF_(); rs.MoveNext())
        out.push_back({std::int32_t(rs[0].toInt()), std::int32_t(rs[1].toInt())});
    return out;
}

BillBrowse::Move BillBrowse::Step(bool up, int docId, const QString& prefix, std::int32_t docNo, std::int32_t shownId)
{
    if (open_) {
        if (up) {
            if (pos_ + 1 >= bills_.size())
                return Move::Last;
            ++pos_;
        } else {
            // Tested before the decrement because pos_ is unsigned and would wrap round below 0.
            if (pos_ == 0)
                return Move::First;
            --pos_;
        }
        return Move::Shown;
    }
    bills_ = SeriesBills(docId, prefix, series_);
    if (bills_.empty())
        return Move::Empty;
    open_ = true;
    pos_ = 0;
    // With bills 1, 2, 3 and 2 typed, up opens on 3 and down on 1; with 3 typed, up gives 1, or
    // stays on 3 when stopAtEnds_ is set. A number that is not in the list leaves pos_ at 0, the
    // first bill, in either direction.
    if (docNo != 0) {
        for (std::size_t i = 0; i < bills_.size(); ++i) {
            if (bills_[i].docNo != docNo)
                continue;
            // A step past an end of the series from the bill shown gives that end's box at
            // once (up from the last wraps round to the first, unless the series stops there).
            const bool shown = shownId != 0 && bills_[i].spId == shownId;
            pos_ = i;
            if (!up) {
                if (i == 0 && shown)
                    return Move::First;
                pos_ = i > 0 ? i - 1 : 0;
            } else if (i + 1 < bills_.size()) {
                ++pos_;
            } else if (stopAtEnds_) {
                if (shown)
                    return Move::Last;
            } else {
                pos_ = 0;
            }
            break;
        }
    }
    return Move::Shown;
}

void BillBrowse::Reread(int docId, const QString& prefix, bool toFirst)
{
    if (!open_)
        return;
    // Taken before bills_ is replaced, since Current() looks up pos_ in the old list.
    const std::int32_t current = Current();
    bills_ = SeriesBills(docId, prefix, series_);
    if (bills_.empty()) {
        Close();
        return;
    }
    pos_ = 0;
    for (std::size_t i = 0; i < bills_.size() && !toFirst; ++i)
        if (bills_[i].spId <= current)
            pos_ = i;
}

} // namespace entries
