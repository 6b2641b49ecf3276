#include "platform/db/Value.h"

#include <QLocale>
#include <array>
#include <cmath>
#include <limits>

namespace db {

namespace {

const char* const kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                               "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

QString shortest(double v)
{
    if (std::isnan(v) || std::isinf(v))
        return QString::number(v);
    if (v == std::floor(v) && std::fabs(v) < 1e15)
        return QString::number(static_cast<long long>(v));
    // 15 significant digits, as the program's number-to-text conversion gives.
    QString s = QString::number(v, 'g', 15);
    if (s.contains(QLatin1Char('e'))) {
        s = QString::number(v, 'f', 15);
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.endsWith(QLatin1Char('.')))
            s.chop(1);
    }
    return s;
}

// dd/MMM/yyyy or dd-MMM-yyyy with an English month abbreviation, any case: three parts
// between the separators '/', '-' and ' ' (runs of them count as one), the month named by the
// first three letters of the second. Read by hand: a batch's expiry is read this way for every
// batch a save looks at.
QDate parseMonthName(const QString& t)
{
    QStringView parts[3];
    int n = 0;
    const qsizetype size = t.size();
    for (qsizetype i = 0; i < size;) {
        auto separator = [&](qsizetype k) {
            const char16_t c = t[k].unicode();
            return c == u'/' || c == u'-' || c == u' ';
        };
        if (separator(i)) {
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < size && !separator(end))
            ++end;
        if (n == 3)
            return {};
        parts[n++] = QStringView(t).mid(i, end - i);
        i = end;
    }
    if (n != 3)
        return {};
    bool okD = false, okY = false;
    const int d = parts[0].toInt(&okD);
    int y = parts[2].toInt(&okY);
    int m = 0;
    // Compared in any case where it stands (every expiry text read passes here).
    const QStringView month = parts[1].left(3);
    for (int i = 0; i < 12; ++i)
        if (month.compare(QLatin1String(kMonths[i]), Qt::CaseInsensitive) == 0)
            m = i + 1;
    if (!okD || !okY || m == 0)
        return {};
    if (y < 100)
        y += y < 30 ? 2000 : 1900;
    return QDate(y, m, d);
}

// The number written by n digits of t from i; -1 when one of them is not a digit.
int Digits(const QString& t, qsizetype i, int n)
{
    int v = 0;
    for (qsizetype k = i; k < i + n; ++k) {
        const char16_t c = t[k].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        v = v * 10 + (c - u'0');
    }
    return v;
}

// The date written "yyyy-MM-dd" at the start of t, as dates are stored; invalid otherwise.
// Read by hand: every date of every row passes here, and a format parser per call costs
// more than the row's read.
QDate StoredDate(const QString& t)
{
    if (t.size() < 10 || t[4] != QLatin1Char('-') || t[7] != QLatin1Char('-'))
        return {};
    const int y = Digits(t, 0, 4), m = Digits(t, 5, 2), d = Digits(t, 8, 2);
    if (y < 0 || m < 0 || d < 0)
        return {};
    return QDate(y, m, d);
}

// The date written "dd/MM/yyyy", all digits, as t is; invalid for another day or form.
QDate DayMonthYear(const QString& t)
{
    if (t.size() != 10 || t[2] != QLatin1Char('/') || t[5] != QLatin1Char('/'))
        return {};
    const int d = Digits(t, 0, 2), m = Digits(t, 3, 2), y = Digits(t, 6, 4);
    if (y < 0 || m < 0 || d < 0)
        return {};
    return QDate(y, m, d);
}

// The date written "dd/Mon/yyyy" (an expiry as stored: "31/Dec/2012", the month in any case),
// read by hand as parseMonthName reads it; invalid for another form. Every expiry of a batch
// list passes here.
QDate DayMonthNameYear(const QString& t)
{
    int y = 0, m = 0, d = 0;
    return DayMonthNameYearParts(t, y, m, d) ? QDate(y, m, d) : QDate();
}

bool HasLetter(const QString& t)
{
    for (QChar c : t)
        if ((c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')))
            return true;
    return false;
}

} // namespace

namespace {

// Three letters packed in one number, the first highest.
constexpr std::uint32_t Packed(const char* s)
{
    return std::uint32_t(s[0]) << 16 | std::uint32_t(s[1]) << 8 | std::uint32_t(s[2]);
}

// The months' names as a date is written ("Jan"); in capitals with kCapitals.
constexpr std::array<std::uint32_t, 12> kWrittenMonths = {
    Packed("Jan"), Packed("Feb"), Packed("Mar"), Packed("Apr"), Packed("May"), Packed("Jun"),
    Packed("Jul"), Packed("Aug"), Packed("Sep"), Packed("Oct"), Packed("Nov"), Packed("Dec")};
constexpr std::uint32_t kCapitals = 0xDFDFDF;   // clears the bit of the small letters

} // namespace

bool DayMonthNameYearParts(const QString& t, int& year, int& month, int& day, bool* asWritten)
{
    if (t.size() != 11)
        return false;
    const auto* c = reinterpret_cast<const char16_t*>(t.constData());
    if (c[2] != u'/' || c[6] != u'/')
        return false;
    // Each character's digit (a character below '0' gives a large one).
    const auto digit = [c](int k) { return unsigned(c[k]) - unsigned(u'0'); };
    const unsigned d0 = digit(0), d1 = digit(1), y0 = digit(7), y1 = digit(8), y2 = digit(9), y3 = digit(10);
    if (d0 > 9 || d1 > 9 || y0 > 9 || y1 > 9 || y2 > 9 || y3 > 9)
        return false;
    const int d = int(d0 * 10 + d1);
    int y = int(((y0 * 10 + y1) * 10 + y2) * 10 + y3);
    // The month's three letters packed as written, and in capitals against the months' own.
    const auto letter = [](char16_t ch) { return (ch >= u'a' && ch <= u'z') || (ch >= u'A' && ch <= u'Z'); };
    if (!letter(c[3]) || !letter(c[4]) || !letter(c[5]))
        return false;
    const std::uint32_t written = std::uint32_t(c[3]) << 16 | std::uint32_t(c[4]) << 8 | std::uint32_t(c[5]);
    const std::uint32_t name = written & kCapitals;
    int m = 0;
    for (std::size_t i = 0; i < kWrittenMonths.size() && m == 0; ++i)
        if ((kWrittenMonths[i] & kCapitals) == name)
            m = int(i) + 1;
    if (m == 0)
        return false;
    if (asWritten)
        *asWritten = written == kWrittenMonths[std::size_t(m - 1)] && y >= 100;
    if (y < 100)
        y += y < 30 ? 2000 : 1900;
    year = y;
    month = m;
    day = d;
    return true;
}

Value::Value(const QDate& d)
{
    if (!d.isValid())
        return;
    // Written by hand for the years of four digits: every date a save or a fill binds passes
    // here, and the format parser costs more than the row's insert.
    int y = 0, m = 0, day = 0;
    d.getDate(&y, &m, &day);
    if (y < 1000 || y > 9999) {
        v_ = d.toString(QStringLiteral("yyyy-MM-dd"));
        return;
    }
    const char16_t text[10] = {char16_t(u'0' + y / 1000),     char16_t(u'0' + y / 100 % 10), char16_t(u'0' + y / 10 % 10),
                               char16_t(u'0' + y % 10),       u'-',
                               char16_t(u'0' + m / 10),       char16_t(u'0' + m % 10),       u'-',
                               char16_t(u'0' + day / 10),     char16_t(u'0' + day % 10)};
    v_ = QString(reinterpret_cast<const QChar*>(text), 10);
}

Value::Value(const QDateTime& d)
{
    if (d.isValid())
        v_ = d.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

std::int64_t Value::convertedInt() const
{
    switch (v_.index()) {
    case 1: return std::get<std::int64_t>(v_);
    case 2: {
        double d = std::get<double>(v_);
        if (std::isnan(d))
            return 0;
        if (d >= 9.2e18) return std::numeric_limits<std::int64_t>::max();
        if (d <= -9.2e18) return std::numeric_limits<std::int64_t>::min();
        return static_cast<std::int64_t>(std::llround(d));
    }
    case 3: {
        double d = Val(std::get<QString>(v_));
        return static_cast<std::int64_t>(std::llround(d));
    }
    default: return 0;
    }
}

double Value::convertedDouble() const
{
    switch (v_.index()) {
    case 1: return double(std::get<std::int64_t>(v_));
    case 2: return std::get<double>(v_);
    case 3: return Val(std::get<QString>(v_));
    default: return 0.0;
    }
}

QString Value::toString() const
{
    switch (v_.index()) {
    case 1: return QString::number(std::get<std::int64_t>(v_));
    case 2: return shortest(std::get<double>(v_));
    case 3: return std::get<QString>(v_);
    default: return QString();
    }
}

bool Value::toBool() const
{
    switch (v_.index()) {
    case 1: return std::get<std::int64_t>(v_) != 0;
    case 2: return std::get<double>(v_) != 0.0;
    case 3: {
        const QString t = std::get<QString>(v_).trimmed();
        if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ||
            t.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0)
            return true;
        return Val(t) != 0.0;
    }
    default: return false;
    }
}

QDate Value::toDate() const
{
    if (v_.index() != 3)
        return {};
    const QString t = std::get<QString>(v_).trimmed();
    if (const QDate d = StoredDate(t); d.isValid())
        return d;
    if (const QDate d = DayMonthYear(t); d.isValid())
        return d;
    if (const QDate d = DayMonthNameYear(t); d.isValid())
        return d;
    // A month written as a word is never read by the number format; the format parser is
    // costly, so only other texts go through it.
    if (!HasLetter(t))
        if (const QDate d = QDate::fromString(t, QStringLiteral("dd/MM/yyyy")); d.isValid())
            return d;
    return parseMonthName(t);
}

QDateTime Value::toDateTime() const
{
    if (v_.index() != 3)
        return {};
    const QString t = std::get<QString>(v_).trimmed();
    if (t.size() > 10) {
        QDateTime dt = QDateTime::fromString(t, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (dt.isValid())
            return dt;
    }
    QDate d = toDate();
    return d.isValid() ? QDateTime(d, QTime(0, 0)) : QDateTime();
}

QVariant Value::toVariant() const
{
    switch (v_.index()) {
    case 1: return QVariant::fromValue<qlonglong>(std::get<std::int64_t>(v_));
    case 2: return QVariant(std::get<double>(v_));
    case 3: return QVariant(std::get<QString>(v_));
    default: return QVariant();
    }
}

double Val(const QString& text)
{
    int i = 0;
    const int n = int(text.size());
    while (i < n && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t')))
        ++i;
    QString num;
    if (i < n && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+')))
        num += text[i++];
    bool point = false, digits = false;
    for (; i < n; ++i) {
        const QChar c = text[i];
        if (c.isDigit() && c.unicode() < 128) {
            num += c;
            digits = true;
        } else if (c == QLatin1Char('.') && !point) {
            num += c;
            point = true;
        } else if (c == QLatin1Char(' ')) {
            continue;   // Val ignores blanks inside the number
        } else {
            break;
        }
    }
    if (!digits)
        return 0.0;
    // An exponent part ("1.5E3") is read too.
    if (i < n && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
        int j = i + 1;
        QString exp = QStringLiteral("e");
        if (j < n && (text[j] == QLatin1Char('-') || text[j] == QLatin1Char('+')))
            exp += text[j++];
        bool expDigits = false;
        while (j < n && text[j].isDigit()) {
            exp += text[j++];
            expDigits = true;
        }
        if (expDigits)
            num += exp;
    }
    bool ok = false;
    double v = num.toDouble(&ok);
    return ok ? v : 0.0;
}

} // namespace db
