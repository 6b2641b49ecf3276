// QAUtil01: the recording of billed rates in the rate list (UpRatePrd, SavePrtyWRate).
#include "lib/QAUtil01.h"

#include "lib/LibErrors.h"
#include "lib/LibFun01.h"
#include "lib/StockSums.h"
#include "platform/db/CrossFileTransaction.h"
#include "platform/db/Transaction.h"
#include "platform/ui/MsgBox.h"

#include <array>
#include <optional>

namespace lib {

namespace {

// The row a recording step decides on: the latest of its kind on or before the bill's day.
struct Candidate {
    std::int64_t id = 0;
    QDate day;
    db::Value salRate;
};

enum class RateMove { Nothing, Add, Overwrite };

// The statements of the rate list, on the connection's own file or, inside a save, on the
// master file attached to it: made once, as a save runs them for every line.
struct RateSql {
    QString latest[2];   // the latest row: general, party
    QString nextId, insert, update;
};

const RateSql& RateStatements(bool attached)
{
    static const auto kSql = [] {
        std::array<RateSql, 2> sql;
        for (const bool inMaster : {false, true}) {
            const QString table = inMaster ? db::Qualified(db::schema::Master, "PrtyWRate") : QStringLiteral("PrtyWRate");
            RateSql& s = sql[inMaster];
            for (const bool party : {false, true})
                s.latest[party] = QStringLiteral("Select PrtyWRateId, RateDate, SalRate from ") + table +
                                  QStringLiteral(" where NewId = ? And PrdId = ? And RateDate < ?") +
                                  (party ? QStringLiteral(" And ActId = ? And RateType = '2'")
                                         : QStringLiteral(" And RateType = '1'")) +
                                  QStringLiteral(" order by substr(RateDate, 1, 10) desc, PrtyWRateId desc limit 1");
            s.nextId = QStringLiteral("Select Max(PrtyWRateId) from ") + table;
            s.insert = QStringLiteral("insert into ") + table +
                       QStringLiteral(" (PrtyWRateId, NewId, PrdId, RateType, RateDate, ActId, SalRate) "
                                      "values (?, ?, ?, ?, ?, ?, ?)");
            s.update = QStringLiteral("update ") + table +
                       QStringLiteral(" set PrdId = ?, RateType = ?, RateDate = ?, ActId = ?, SalRate = ? "
                                      "where PrtyWRateId = ?");
        }
        return sql;
    }();
    return kSql[attached];
}

RateMove Decide(const std::optional<Candidate>& row, const QDate& billDate, double rate)
{
    if (!row)
        return RateMove::Add;
    if (row->day == billDate)
        return RateMove::Overwrite;
    // An empty rate counts as the rate billed.
    if (!row->salRate.isNull() && row->salRate.toDouble() != rate)
        return RateMove::Add;
    return RateMove::Nothing;
}

// SavePrtyWRate: adds a row under the next key, or overwrites the candidate. Alone, in a
// transaction that a failure rolls back. Inside the caller's transaction (a save's) it takes no
// savepoint of its own: its one write is undone by the engine when it fails, and the failure
// refuses the caller's save, which rolls back whole.
void SavePrtyWRate(db::Connection& cn, const RateSql& sql, const std::optional<Candidate>& row, RateMove move,
                   std::int16_t newId, std::int32_t prdId, std::int32_t actId, double rate, const QDate& billDate)
{
    std::optional<db::Transaction> tr;
    if (!cn.InTransaction())
        tr.emplace(cn);
    const QString rateType = actId < 1 ? QStringLiteral("1") : QStringLiteral("2");
    if (move == RateMove::Add) {
        const std::int64_t id = GetNextIdOrThrow(cn, sql.nextId);
        cn.Execute(sql.insert, {id, newId, prdId, rateType, billDate, actId, rate});
    } else {
        cn.Execute(sql.update, {prdId, rateType, billDate, actId, rate, row->id});
    }
    if (tr)
        tr->Commit();
}

} // namespace

std::optional<Refusal> UpRatePrd(db::Connection& cn, std::int32_t prdId, const QDate& billDate, std::int32_t actId,
                                 int kind, double rate, std::int16_t newId, int genFlag, int partyFlag)
{
    if (kind != 1)
        return std::nullopt;
    const bool alone = !cn.InTransaction();
    std::optional<Refusal> first;
    auto fail = [&](const Refusal& r) {
        if (alone)
            ShowRefusal(r);
        if (!first)
            first = r;
    };
    const RateSql& sql = RateStatements(cn.IsAttached(db::schema::Master));

    auto step = [&](bool party) {
        std::optional<Candidate> row;
        const auto readErr = Attempt([&] {
            db::Params params{newId, prdId, stock::DayAfter(billDate)};
            if (party)
                params.emplace_back(actId);
            auto rs = cn.OpenRecordset(sql.latest[party], params);
            if (!rs.EOF_())
                row = Candidate{rs[0].toInt(), rs[1].toDate(), rs[2]};
        });
        if (readErr) {
            fail(Refuse(QStringLiteral("(QAUtil01.UpRatePrd) ") + QString::number(readErr->number) + QLatin1Char(' ') +
                            readErr->source + QLatin1Char('\n') + readErr->description,
                        QStringLiteral("Informative message")));
            return;
        }
        const RateMove move = Decide(row, billDate, rate);
        if (move == RateMove::Nothing)
            return;
        if (const auto writeErr = Attempt([&] {
                SavePrtyWRate(cn, sql, row, move, newId, prdId, party ? actId : 0, rate, billDate);
            }))
            fail(Refuse(QStringLiteral("(Util-01/) ") + writeErr->description + QLatin1Char(' ') +
                            QString::number(writeErr->number) + QLatin1Char(' ') + writeErr->source,
                        QStringLiteral("Informative message")));
    };
    if (actId > 0 && partyFlag == 1)
        step(true);
    if (genFlag == 1)
        step(false);
    return first;
}

} // namespace lib
