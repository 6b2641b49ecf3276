/*
 * Turns a database value or a failed read into results that callers compare and convert. Text is
 * parsed as a number when a number is wanted, while an empty value takes the fixed answers for
 * nothing found. Each failure starts as an empty result and then gets its error.
 */
#include "lib/LibResults.h"

#include "lib/LibFun01.h"

#include <cmath>

namespace lib {

ScalarValue::ScalarValue(db::Value v) : value_(std::move(v)) {}

ScalarValue ScalarValue::Failure(LibError e)
{
    ScalarValue v;
    v.error_ = std::move(e);
    return v;
}

double ScalarValue::toDouble() const
{
    if (value_.isText())
        return db::Val(value_.toString());
    return value_.toDouble();
}

std::int64_t ScalarValue::toInt() const
{
    // Integers skip the double, which cannot hold each whole number beyond 2^53.
    if (value_.type() == db::Value::Type::Integer)
        return value_.toInt();
    const double d = toDouble();
    return std::isfinite(d) ? std::int64_t(std::llround(d)) : 0;
}

QString ScalarValue::toString() const
{
    return value_.isNull() ? QString() : value_.toString();
}

QDate ScalarValue::toDate() const
{
    return value_.toDate();
}

bool ScalarValue::operator==(const QString& text) const
{
    if (value_.isNull())
        return text.isEmpty();
    if (value_.isText())
        return value_.toString() == text;
    // A number equals a text only when the text holds that same number.
    double n = 0;
    return IsNumericText(text, &n) && equalsNumber(n);
}

bool ScalarValue::equalsNumber(double n) const
{
    if (value_.isNull())
        return n == 0;
    if (value_.isText()) {
        double mine = 0;
        // Text that IsNumericText refuses equals no number, not even 0.
        return IsNumericText(value_.toString(), &mine) && mine == n;
    }
    if (value_.type() == db::Value::Type::Integer) {
        // Exact for whole numbers beyond double precision.
        if (std::trunc(n) == n && std::fabs(n) < 9.2e18)
            return value_.toInt() == std::int64_t(n);
        // Fractions, NaN and magnitudes from 9.2e18 up end here; the bound keeps the cast inside
        // int64.
        return false;
    }
    return value_.toDouble() == n;
}

Found Found::Failure(LibError e)
{
    Found f(false);
    f.error_ = std::move(e);
    return f;
}

NextKey NextKey::Failure(LibError e)
{
    NextKey k(0);
    k.error_ = std::move(e);
    return k;
}

} // namespace lib
