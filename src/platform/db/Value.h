#pragma once
// A database value as the program sees it: Null, a whole number, a real number or text.
// Dates travel as ISO text ("yyyy-MM-dd" or "yyyy-MM-dd HH:mm:ss").

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <variant>
#include <vector>

namespace db {

struct Null {
    bool operator==(const Null&) const = default;
};

class Value {
public:
    enum class Type { Null, Integer, Real, Text };

    Value() = default;                         // Null
    Value(Null) {}
    Value(std::nullptr_t) {}
    Value(int v) : v_(std::int64_t(v)) {}
    Value(unsigned v) : v_(std::int64_t(v)) {}
    Value(long v) : v_(std::int64_t(v)) {}
    Value(long long v) : v_(std::int64_t(v)) {}
    Value(short v) : v_(std::int64_t(v)) {}
    Value(bool v) : v_(std::int64_t(v ? 1 : 0)) {}
    Value(double v) : v_(v) {}
    Value(const QString& v) : v_(v) {}
    Value(const char* v) : v_(QString::fromUtf8(v)) {}
    Value(const QDate& d);                     // "yyyy-MM-dd", Null when invalid
    Value(const QDateTime& d);                 // "yyyy-MM-dd HH:mm:ss", Null when invalid

    Type type() const { return Type(v_.index()); }
    bool isNull() const { return v_.index() == 0; }
    bool isNumber() const { return v_.index() == 1 || v_.index() == 2; }
    bool isText() const { return v_.index() == 3; }

    // Conversions. Null gives 0 / "" / an invalid date; text is read as a number by its
    // leading digits (as Val does), so "12abc" gives 12 and "abc" gives 0.
    // A whole number read as a whole number and a real as a real without a call.
    std::int64_t toInt() const { return v_.index() == 1 ? *std::get_if<std::int64_t>(&v_) : convertedInt(); }
    double toDouble() const { return v_.index() == 2 ? *std::get_if<double>(&v_) : convertedDouble(); }
    QString toString() const;                  // numbers in their shortest exact form
    bool toBool() const;                       // non-zero / "True" / "Yes"
    QDate toDate() const;                      // ISO text, or dd/MM/yyyy, or dd/MMM/yyyy
    QDateTime toDateTime() const;
    QVariant toVariant() const;

    bool operator==(const Value& o) const { return v_ == o.v_; }

private:
    std::int64_t convertedInt() const;
    double convertedDouble() const;
    friend class Recordset;   // sets a fetched cell in place
    std::variant<Null, std::int64_t, double, QString> v_;
};

using Params = std::vector<Value>;

// The parts of a date written "dd/Mon/yyyy" as toDate reads it (an expiry as stored:
// "31/Dec/2012", the month in any case, a year of two digits taken in 1930-2029); false for a
// text of another form. The parts may name no day ("31/Feb/2013"). asWritten, when given, tells
// whether the text is the parts as the program writes them back: the month "Dec" (a capital,
// then small letters) and a year of four digits from 100 on.
bool DayMonthNameYearParts(const QString& text, int& year, int& month, int& day, bool* asWritten = nullptr);

// Reads a number from the start of a text the way Access's Val does: leading blanks are
// skipped, then an optional sign, digits and one decimal point; anything else ends it.
double Val(const QString& text);

} // namespace db
