#include "entries/counter/ExpiryTicker.h"

#include "entries/counter/CounterQueue.h"

#include "lib/AppState.h"
#include "lib/StockOnHand.h"
#include "lib/LibFun01.h"

#include <QHash>
#include <algorithm>
#include <vector>

namespace entries::counter {

namespace {

constexpr int kWindow = 70;

int MonthIndex(const QDate& d)
{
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
    };
    std::vector<Batch> batches;
    for (auto rs = s.cnYear.OpenRecordset(QStringLiteral("Select PrdEntId, PrdId, RgEntNo, RgPgNo from PrdEnt where NewId = ? "
                                                         "order by PrdEntId"),
                                          {newId});
         !rs.EOF_(); rs.MoveNext()) {
        const QDate expiry = rs[3].toDate();
        if (!expiry.isValid() || MonthIndex(expiry) < first || MonthIndex(expiry) > last)
            continue;
        batches.push_back({std::int32_t(rs[0].toInt()), std::int32_t(rs[1].toInt()),
                           rs[2].isNull() ? QString() : rs[2].toString(), expiry});
    }
    std::stable_sort(batches.begin(), batches.end(), [](const Batch& a, const Batch& b) { return a.expiry < b.expiry; });

    struct Product {
        QString name, unit;
    };
    QHash<std::int32_t, Product> products;
    for (auto rs = s.cnMaster.OpenRecordset(QStringLiteral("Select p.PrdId, p.PrdName, u.UnitSName from PrdMst p left join "
                                                           "UnitMst u on u.UnitId = p.PrdUnit1Id where p.NewId = ?"),
                                            {newId});
         !rs.EOF_(); rs.MoveNext())
        products.insert(std::int32_t(rs[0].toInt()),
                        {rs[1].isNull() ? QString() : rs[1].toString(), rs[2].isNull() ? QString() : rs[2].toString()});

    QStringList entries;
    const QString blanks(25, QLatin1Char(' '));
    for (const Batch& b : batches) {
        const double balance = lib::BatchOnHandOrThrow(s.cnYear, std::int16_t(newId), std::int16_t(oldId), b.id, today,
                                                       {kCounterGodown, std::int16_t(locId)});
        if (lib::R2(balance) <= 0)
            continue;
        const Product p = products.value(b.prdId);
        entries << p.name + QStringLiteral(" (Batch No.:") + b.no + QStringLiteral(", Exp.Date:") +
                       b.expiry.toString(QStringLiteral("MMM/yyyy")) + QStringLiteral(", Stock:") + lib::FmtAmt(balance) +
                       QLatin1Char(' ') + p.unit + QLatin1Char(')') + blanks;
    }
    return entries;
}

TickerText::TickerText(QStringList entries) : entries_(std::move(entries)), win_(kWindow, QLatin1Char(' ')) {}

QString TickerText::Tick()
{
    if (entries_.isEmpty())
        return QStringLiteral("No Medicine");
    if (pos_ == cur_.size())
        pos_ = 0;
    if (pos_ == 0) {
        if (idx_ >= entries_.size())
            idx_ = 0;
        cur_ = entries_.at(idx_++);
    }
    win_ = win_.mid(1) + cur_.at(pos_++);
    return win_;
}

} // namespace entries::counter
