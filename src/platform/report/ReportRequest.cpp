/*
 * Fills in what a caller hands the renderer. The setters of Filter, FormulaValues and Connections
 * return the object itself, so calls can be chained. Formula names are compared without case over
 * a short list that keeps the caller's order, while connection keys are trimmed and lowered both
 * on storing and on looking up, so the two sides meet.
 */
#include "platform/report/ReportRequest.h"

namespace report {

Filter& Filter::Where(const QString& field, Op op, const db::Value& value)
{
    Condition c;
    c.field = field;
    c.op = op;
    c.value = value;
    conditions << c;
    return *this;
}

Filter& Filter::WhereIn(const QString& field, const QList<db::Value>& values)
{
    Condition c;
    c.field = field;
    c.op = Op::In;
    c.values = values;
    conditions << c;
    return *this;
}

Filter& Filter::Dates(const QString& field, const QDate& from, const QDate& to)
{
    // One range is held: a second call replaces the first instead of narrowing it.
    dates = DateRange{field, from, to};
    return *this;
}

FormulaValues& FormulaValues::Set(const QString& name, const QString& value)
{
    const QString key = name.trimmed();
    for (auto& item : items_) {
        if (item.first.compare(key, Qt::CaseInsensitive) == 0) {
            // A name set again keeps its first place and spelling; the value alone changes.
            item.second = value;
            return *this;
        }
    }
    // A report's heading sets a dozen or so: room for them at the first.
    if (items_.isEmpty())
        items_.reserve(16);
    items_.append({key, value});
    return *this;
}

bool FormulaValues::Assign(const QString& assignment)
{
    const int eq = int(assignment.indexOf(QLatin1Char('=')));
    if (eq <= 0)
        return false;
    const QString name = assignment.left(eq).trimmed();
    if (name.isEmpty())
        return false;
    QString value = assignment.mid(eq + 1).trimmed();
    if (value.size() >= 2) {
        const QChar q = value.front();
        if ((q == QLatin1Char('\'') || q == QLatin1Char('"')) && value.back() == q) {
            value = value.mid(1, value.size() - 2);
            // A doubled quote inside a quoted value stands for one: 'Raj''s Shop' becomes Raj's
            // Shop.
            value.replace(QString(2, q), QString(q));
        }
    }
    Set(name, value);
    return true;
}

std::optional<QString> FormulaValues::Value(const QString& name) const
{
    const QString key = name.trimmed();
    for (const auto& item : items_) {
        if (item.first.compare(key, Qt::CaseInsensitive) == 0)
            return item.second;
    }
    return std::nullopt;
}

Connections& Connections::Set(const QString& key, db::Connection* cn)
{
    map_.insert(key.trimmed().toLower(), cn);
    return *this;
}

db::Connection* Connections::Get(const QString& key) const
{
    return map_.value(key.trimmed().toLower(), nullptr);
}

QStringList Connections::Keys() const
{
    QStringList keys = map_.keys();
    // The hash has no fixed order; sorting makes the list repeatable.
    keys.sort();
    return keys;
}

} // namespace report
