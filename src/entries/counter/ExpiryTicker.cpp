/*
 * Builds the scrolling line that warns of batches about to expire. ExpiryEntries narrows the
 * company's batches in steps, first by expiry month, then by stock at the counter's godown, and
 * looks up product names only for those that remain. TickerText takes the finished entries and
 * moves them through a fixed-width window, one character for each call of Tick. The entries are a
 * snapshot, so a change in stock shows only when they are built anew.
 */
#include "entries/counter/ExpiryTicker.h"

#include "entries/counter/CounterQueue.h"

#include "lib/AppState.h"
#include "lib/StockOnHand.h"
#include "lib/LibFun01.h"
#include "lib/SqlLists.h"

#include <QHash>
#include <algorithm>
#include <vector>

namespace entries::counter {

namespace {

constexpr int kWindow = 70;

int MonthIndex(const QDate& d)
{
    // Numbers the months without a gap across years: December 2024 is 2024 x 12 + 11 = 24299 and
    // January 2025 is 24300.
    return d.year() * 12 + d.month() - 1;
}

} // namespace

QString ExpiringCaption(const QDate& today, int months)
{
    return QStringLiteral("Expiring By:") + today.addMonths(months).toString(QStringLiteral("MMM/yyyy"));
}

QStringList ExpiryEntries(const QDate& today, int months, std::int32_t newId, std::int32_t oldId, std::int32_t locId)
{
    lib::AppState& s = App::state();
    const int first = MonthIndex(today);
    const int last = MonthIndex(today.addMonths(months));
    struct Batch {
        std::int32_t id, prdId;
        QString no;
        QDate expiry;
        double balance = 0;
    };
    // The batches of the months: every batch's expiry is read (its text may be written in any of
    // the forms a date is read from), the rest of a batch kept only for those of the months.
    std::vector<Batch> batches;
    for (auto rs = s.cnYear.OpenRecordset(QStringLiteral("Select PrdEntId, PrdId, RgEntNo, RgPgNo from PrdEnt where NewId = ? "
                                                         "order by PrdEntId"),
                                          {newId});
         !rs.EOF_(); rs.MoveNext()) {
        const QDate expiry = rs[3].toDate();
        // Both end months count in full: with today in November and months 3, expiries from
        // November to February pass. A batch that expired earlier this month is therefore still
        // listed.
        if (!expiry.isValid() || MonthIndex(expiry) < first || MonthIndex(expiry) > last)
            continue;
        batches.push_back({std::int32_t(rs[0].toInt()), std::int32_t(rs[1].toInt()),
                           rs[2].isNull() ? QString() : rs[2].toString(), expiry});
    }
    if (batches.empty())
        return {};

    // Their balances at the counter's godown in one read, and those in stock kept.
    std::vector<std::int32_t> ids;
    ids.reserve(batches.size());
    for (const Batch& b : batches)
        ids.push_back(b.id);
    const auto balances = lib::BatchesOnHandOrThrow(s.cnYear, std::int16_t(newId), std::int16_t(oldId), ids, today,
                                                    {kCounterGodown, std::int16_t(locId)});
    std::vector<Batch> inStock;
    std::vector<std::int32_t> prdIds;
    for (Batch& b : batches) {
        const auto it = balances.find(b.id);
        // The balance is rounded before the test, so a remainder such as 0.004 left by arithmetic
        // does not count as stock. A batch absent from the result is treated as having none.
        if (it == balances.end() || lib::R2(it->second) <= 0)
            continue;
        b.balance = it->second;
        prdIds.push_back(b.prdId);
        inStock.push_back(std::move(b));
    }
    if (inStock.empty())
        return {};
    // The earliest expiry comes first; being stable, the sort leaves batches of the same date in
    // the PrdEntId order of the query.
    std::stable_sort(inStock.begin(), inStock.end(), [](const Batch& a, const Batch& b) { return a.expiry < b.expiry; });

    // The names and units of their products.
    struct Product {
        QString name, unit;
    };
    QHash<std::int32_t, Product> products;
    for (auto rs = s.cnMaster.OpenRecordset(QStringLiteral("Select p.PrdId, p.PrdName, u.UnitSName from PrdMst p left join "
                                                           "UnitMst u on u.UnitId = p.PrdUnit1Id where p.NewId = ? And "
                                                           "p.PrdId In (Select value from json_each(?))"),
                                            {newId, lib::JsonIdArray(prdIds)});
         !rs.EOF_(); rs.MoveNext())
        products.insert(std::int32_t(rs[0].toInt()),
                        {rs[1].isNull() ? QString() : rs[1].toString(), rs[2].isNull() ? QString() : rs[2].toString()});

    QStringList entries;
    entries.reserve(qsizetype(inStock.size()));
    // Blanks at the end of each entry keep it apart from the next one in the scrolling text.
    const QString blanks(25, QLatin1Char(' '));
    for (const Batch& b : inStock) {
        // A product not found in the master gives an empty name and unit; its batch is still
        // listed.
        const Product p = products.value(b.prdId);
        entries << p.name + QStringLiteral(" (Batch No.:") + b.no + QStringLiteral(", Exp.Date:") +
                       b.expiry.toString(QStringLiteral("MMM/yyyy")) + QStringLiteral(", Stock:") + lib::FmtAmt(b.balance) +
                       QLatin1Char(' ') + p.unit + QLatin1Char(')') + blanks;
    }
    return entries;
}

// The window starts as blanks, so the first entry moves in from the right.
TickerText::TickerText(QStringList entries) : entries_(std::move(entries)), win_(kWindow, QLatin1Char(' ')) {}

QString TickerText::Tick()
{
    if (entries_.isEmpty())
        return QStringLiteral("No Medicine");
    // Past the last character the position returns to 0, which makes the next test fetch a new
    // entry; after the last entry the list begins again.
    if (pos_ == cur_.size())
        pos_ = 0;
    if (pos_ == 0) {
        if (idx_ >= entries_.size())
            idx_ = 0;
        cur_ = entries_.at(idx_++);
    }
    // One character leaves on the left and one joins on the right, so the width stays at kWindow.
    // An entry must not be empty, since at() needs a character; the fixed words in each text from
    // ExpiryEntries ensure that.
    win_ = win_.mid(1) + cur_.at(pos_++);
    return win_;
}

} // namespace entries::counter
