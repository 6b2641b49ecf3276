#pragma once
// The counter's near-expiry ticker: the batches in stock whose expiry month lies from this
// month through `months` months ahead, soonest first, as one line of text that scrolls one
// character per tick through a window of 70 characters. The entries are read once per build;
// a tick only shifts the text.

#include <QDate>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace entries::counter {

inline constexpr int kTickerMaxMonths = 120;

// "Expiring By:" and the last month covered, "MMM/yyyy".
QString ExpiringCaption(const QDate& today, int months);

// The entries: "<product> (Batch No.:<batch>, Exp.Date:<MMM/yyyy>, Stock:<balance> <unit>)"
// and 25 blanks, for the batches of the company with a balance in godown 1 at the location on
// today. Throws db::DbError.
QStringList ExpiryEntries(const QDate& today, int months, std::int32_t newId, std::int32_t oldId, std::int32_t locId);

// The scrolling text.
class TickerText {
public:
    explicit TickerText(QStringList entries = {});
    // The next view of 70 characters; "No Medicine" without entries.
    QString Tick();
    bool Empty() const { return entries_.isEmpty(); }

private:
    QStringList entries_;
    int idx_ = 0;
    int pos_ = 0;
    QString cur_;
    QString win_;
};

} // namespace entries::counter
