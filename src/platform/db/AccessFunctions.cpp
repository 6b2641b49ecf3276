/*
 * Adds scalar functions to a SQLite connection so that queries can call them by name. Callbacks
 * that need text or a number read their arguments through argValue and answer with resultText,
 * resultValue or a direct sqlite3_result call. The fixed functions stand in kFunctions; those
 * added by AddNumberFunction go into one process-wide list and share the callback fnNumber.
 * RegisterAccessFunctions reads both, so a number function must be added before a connection is
 * registered if that connection is to have it.
 */
#include "platform/db/AccessFunctions.h"

#include "platform/db/Value.h"

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <cmath>
#include <vector>
#include <sqlite3.h>

namespace db {

namespace {

// Keeps integers, floats and Null as they are; text and blobs both take the default branch and
// become a QString.
Value argValue(sqlite3_value* v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER: return Value(static_cast<long long>(sqlite3_value_int64(v)));
    case SQLITE_FLOAT: return Value(sqlite3_value_double(v));
    case SQLITE_NULL: return Value();
    default: {
        // The text is fetched before its byte count: sqlite3_value_text may convert the value, and
        // the count must be that of the UTF-8 form.
        const auto* t = reinterpret_cast<const char*>(sqlite3_value_text(v));
        return Value(QString::fromUtf8(t, sqlite3_value_bytes(v)));
    }
    }
}

void resultText(sqlite3_context* ctx, const QString& s)
{
    const QByteArray u = s.toUtf8();
    // SQLITE_TRANSIENT makes SQLite take its own copy, which it needs because u is gone when this
    // function returns.
    sqlite3_result_text(ctx, u.constData(), int(u.size()), SQLITE_TRANSIENT);
}

// Hands an argument back unchanged, with its storage type, so a number stays a number and does not
// become text.
void resultValue(sqlite3_context* ctx, sqlite3_value* v)
{
    sqlite3_result_value(ctx, v);
}

// A text of ASCII characters alone with its letters made upper or lower case byte by byte, which
// is what QString's toUpper and toLower give for it, without the round trip through UTF-16 (a
// look-up by Ucase(column) calls it on every row it walks). False for any other value: Qt's
// mapping takes it.
bool asciiCase(sqlite3_context* ctx, sqlite3_value* v, bool upper)
{
    // True means that the result is already set, even if it is an out-of-memory error; the caller
    // must then set nothing more.
    if (sqlite3_value_type(v) != SQLITE_TEXT)
        return false;
    const unsigned char* t = sqlite3_value_text(v);
    const int n = sqlite3_value_bytes(v);
    const unsigned char from = upper ? 'a' : 'A';
    bool changes = false;
    // The scan goes on after the first letter to change, since a later byte of 0x80 or more still
    // sends the whole text to Qt.
    for (int i = 0; i < n; ++i) {
        if (t[i] >= 0x80)
            return false;
        changes = changes || (t[i] >= from && t[i] <= from + 25);
    }
    // Text already in the wanted case needs no new buffer. This also covers empty text, so the
    // allocation below is for at least one byte.
    if (!changes) {
        sqlite3_result_value(ctx, v);
        return true;
    }
    auto* out = static_cast<char*>(sqlite3_malloc(n));
    if (!out) {
        sqlite3_result_error_nomem(ctx);
        return true;
    }
    // Upper and lower case ASCII letters differ only in bit 0x20: 'a' is 0x61 and 'A' is 0x41, so
    // the same XOR serves both directions.
    for (int i = 0; i < n; ++i)
        out[i] = char(t[i] >= from && t[i] <= from + 25 ? t[i] ^ 0x20 : t[i]);
    // The buffer now belongs to SQLite, which releases it with sqlite3_free.
    sqlite3_result_text(ctx, out, n, sqlite3_free);
    return true;
}

void fnUcase(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    if (!asciiCase(ctx, argv[0], true))
        resultText(ctx, argValue(argv[0]).toString().toUpper());
}

void fnLcase(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    if (!asciiCase(ctx, argv[0], false))
        resultText(ctx, argValue(argv[0]).toString().toLower());
}

// Nz(value[, ifNull]): the value, or ifNull (the empty text when not given) for Null.
void fnNz(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) != SQLITE_NULL)
        return resultValue(ctx, argv[0]);
    if (argc > 1)
        return resultValue(ctx, argv[1]);
    // A null QString still gives empty text here, not an SQL Null.
    resultText(ctx, QString());
}

void fnVal(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    switch (sqlite3_value_type(argv[0])) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT: return resultValue(ctx, argv[0]);
    case SQLITE_NULL: return sqlite3_result_null(ctx);   // Val(Null) is an error in queries; Null is kinder
    default: {
        const double d = Val(argValue(argv[0]).toString());
        // Whole results become integers, so Val of "12" gives 12 and Val of "12.5" gives 12.5. The
        // bound lies just under 2^53 (about 9.007e15), up to which a double holds every whole
        // number exactly; it also keeps the cast in range.
        if (d == std::floor(d) && std::fabs(d) < 9e15)
            sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(d));
        else
            sqlite3_result_double(ctx, d);
    }
    }
}

void fnIif(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    // A Null condition counts as false and picks the third argument. The chosen argument keeps its
    // storage type.
    const bool cond = sqlite3_value_type(argv[0]) != SQLITE_NULL && argValue(argv[0]).toBool();
    resultValue(ctx, cond ? argv[1] : argv[2]);
}

// Mid(text, start[, length]) with a 1-based start.
void fnMid(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    const QString s = argValue(argv[0]).toString();
    // A start below 1 is taken as 1. Mid("ABCDE", 2, 3) becomes s.mid(1, 3) and gives "BCD".
    const qsizetype start = std::max<qsizetype>(1, argValue(argv[1]).toInt());
    // The length is held at 0 or more because QString::mid takes -1 as "the rest of the text".
    if (argc > 2)
        return resultText(ctx, s.mid(start - 1, std::max<qsizetype>(0, argValue(argv[2]).toInt())));
    resultText(ctx, s.mid(start - 1));
}

void fnLen(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    // Counts UTF-16 units of the value's text form, so a character outside the basic plane counts
    // as two.
    sqlite3_result_int64(ctx, argValue(argv[0]).toString().size());
}

void fnCdbl(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    sqlite3_result_double(ctx, argValue(argv[0]).toDouble());
}

// CLng/CInt round half to even, as the program's conversions do.
void fnClng(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    // nearbyint follows the current rounding mode, by default to the nearest even number on a tie:
    // 2.5 gives 2 and 3.5 gives 4.
    sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(std::nearbyint(argValue(argv[0]).toDouble())));
}

void fnCstr(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    resultText(ctx, argValue(argv[0]).toString());
}

void fnInt(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    // floor goes down, not towards zero: 2.5 gives 2 and -2.5 gives -3.
    sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(std::floor(argValue(argv[0]).toDouble())));
}

// Fixed English names, indexed by month - 1, so the output does not depend on the system's locale.
const char* const kMonthShort[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char* const kMonthLong[] = {"January", "February", "March", "April", "May", "June", "July",
                                  "August", "September", "October", "November", "December"};

// Date pattern in the program's notation: d dd ddd dddd, m mm mmm mmmm (month), yy yyyy,
// h hh, n nn (minutes), s ss; also MM for the month as some queries write it ('yyyyMMdd').
QString formatDate(const QDateTime& dt, const QString& pattern)
{
    // dt must be valid, as fnFormat makes sure: an invalid date has month 0, which would index the
    // name tables at -1.
    QString out;
    const QDate d = dt.date();
    const QTime t = dt.time();
    int i = 0;
    const int n = int(pattern.size());
    // Moves i past a run of the same letter in either case and returns its length, which selects
    // the form: "d", "dd", "ddd" or longer.
    auto run = [&](QChar c) {
        int k = i;
        while (k < n && pattern[k].toLower() == c)
            ++k;
        int len = k - i;
        i = k;
        return len;
    };
    // Tells the two meanings of "m" apart. For 5 March 2024, 09:07, "dd/mm/yyyy hh:mm" gives
    // "05/03/2024 09:07": the first "mm" has no hour before it and is the month; the second
    // follows "hh" and is the minutes.
    bool lastWasHour = false;
    while (i < n) {
        const QChar c = pattern[i].toLower();
        if (c == QLatin1Char('d')) {
            int len = run(c);
            if (len == 1) out += QString::number(d.day());
            else if (len == 2) out += QStringLiteral("%1").arg(d.day(), 2, 10, QLatin1Char('0'));
            else if (len == 3) out += QLocale(QLocale::English).dayName(d.dayOfWeek(), QLocale::ShortFormat);
            else out += QLocale(QLocale::English).dayName(d.dayOfWeek());
            lastWasHour = false;
        } else if (c == QLatin1Char('m')) {
            int len = run(c);
            if (lastWasHour && len <= 2) {   // "hh:mm" means minutes
                out += len == 1 ? QString::number(t.minute())
                                : QStringLiteral("%1").arg(t.minute(), 2, 10, QLatin1Char('0'));
            } else if (len == 1) out += QString::number(d.month());
            else if (len == 2) out += QStringLiteral("%1").arg(d.month(), 2, 10, QLatin1Char('0'));
            else if (len == 3) out += QLatin1String(kMonthShort[d.month() - 1]);
            else out += QLatin1String(kMonthLong[d.month() - 1]);
            lastWasHour = false;
        } else if (c == QLatin1Char('y')) {
            int len = run(c);
            // One or two letters give two digits, so 2024 becomes "24" and 2005 becomes "05";
            // longer runs give the full year.
            if (len <= 2) out += QStringLiteral("%1").arg(d.year() % 100, 2, 10, QLatin1Char('0'));
            else out += QString::number(d.year());
            lastWasHour = false;
        } else if (c == QLatin1Char('h')) {
            int len = run(c);
            out += len == 1 ? QString::number(t.hour()) : QStringLiteral("%1").arg(t.hour(), 2, 10, QLatin1Char('0'));
            lastWasHour = true;
        } else if (c == QLatin1Char('n')) {
            int len = run(c);
            out += len == 1 ? QString::number(t.minute()) : QStringLiteral("%1").arg(t.minute(), 2, 10, QLatin1Char('0'));
        } else if (c == QLatin1Char('s')) {
            int len = run(c);
            out += len == 1 ? QString::number(t.second()) : QStringLiteral("%1").arg(t.second(), 2, 10, QLatin1Char('0'));
            lastWasHour = false;
        } else {
            // A colon keeps the hour in mind so that "hh:mm" works; another separator ends it, and
            // an "m" after that is the month again.
            if (c != QLatin1Char(':'))
                lastWasHour = false;
            out += pattern[i++];
        }
    }
    return out;
}

// Number pattern: "0", "0.00", "#0.00", "#,##0.00"; digits after the point give decimals.
QString formatNumber(double v, const QString& pattern)
{
    const int dot = int(pattern.indexOf(QLatin1Char('.')));
    int decimals = 0;
    if (dot >= 0)
        for (int i = dot + 1; i < pattern.size() && (pattern[i] == QLatin1Char('0') || pattern[i] == QLatin1Char('#')); ++i)
            ++decimals;
    // Only the number of places and the presence of a comma are taken from the pattern; its other
    // characters do not reach the output.
    QString s = QString::number(v, 'f', decimals);
    if (pattern.contains(QLatin1Char(','))) {
        // The sign is taken off first, or -123456 would be grouped as "-,123,456".
        const bool neg = s.startsWith(QLatin1Char('-'));
        if (neg) s.remove(0, 1);
        int p = int(s.indexOf(QLatin1Char('.')));
        if (p < 0) p = int(s.size());
        // Works leftwards from the point so that earlier insertions do not shift later positions.
        // For 1234567.89 the point is at 7, commas go in at 4 and 1, and the result is
        // "1,234,567.89".
        for (int i = p - 3; i > 0; i -= 3)
            s.insert(i, QLatin1Char(','));
        if (neg) s.prepend(QLatin1Char('-'));
    }
    return s;
}

void fnFormat(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    const Value v = argValue(argv[0]);
    const QString pattern = argc > 1 ? argValue(argv[1]).toString() : QString();
    if (pattern.isEmpty())
        return resultText(ctx, v.toString());
    // Text is tried as a date first; what does not read as one goes on to the number test below.
    if (v.isText()) {
        const QDateTime dt = v.toDateTime();
        if (dt.isValid())
            return resultText(ctx, formatDate(dt, pattern));
    }
    if (v.isNumber() || !v.toString().trimmed().isEmpty()) {
        static const QString dateLetters = QStringLiteral("dmyhns");
        // A pattern starting with a date letter is not a number pattern, so a value that was not
        // formatted as a date comes back as its plain text.
        if (!dateLetters.contains(pattern[0].toLower()))
            return resultText(ctx, formatNumber(v.toDouble(), pattern));
    }
    resultText(ctx, v.toString());
}

struct Fn {
    const char* name;
    int args;
    void (*fn)(sqlite3_context*, int, sqlite3_value**);
};

// SQLite tells functions apart by name and argument count, so an optional argument takes two
// entries with the same callback.
const Fn kFunctions[] = {
    {"UCASE", 1, fnUcase}, {"LCASE", 1, fnLcase}, {"NZ", 1, fnNz},     {"NZ", 2, fnNz},
    {"VAL", 1, fnVal},     {"IIF", 3, fnIif},     {"MID", 2, fnMid},   {"MID", 3, fnMid},
    {"LEN", 1, fnLen},     {"CDBL", 1, fnCdbl},   {"CLNG", 1, fnClng}, {"CINT", 1, fnClng},
    {"CSTR", 1, fnCstr},   {"INT", 1, fnInt},     {"FORMAT", 1, fnFormat}, {"FORMAT", 2, fnFormat},
};

struct NumberFn {
    QByteArray name;
    int args;
    NumberFunction fn;
};

std::vector<NumberFn>& numberFunctions()
{
    // Built on the first call, so a function can be added even while other static objects are
    // being initialised.
    static std::vector<NumberFn> list;
    return list;
}

void fnNumber(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    // The user data is the NumberFunction itself, put there at registration; this is how one
    // callback serves the whole list.
    const auto fn = reinterpret_cast<NumberFunction>(sqlite3_user_data(ctx));
    std::vector<double> args(size_t(argc), 0.0);
    for (int i = 0; i < argc; ++i)
        args[size_t(i)] = sqlite3_value_double(argv[i]);
    sqlite3_result_double(ctx, fn(args.data(), argc));
}

} // namespace

void AddNumberFunction(const char* name, int args, NumberFunction fn)
{
    // The same name with another argument count is a different function and is added; letter case
    // makes no difference.
    for (const NumberFn& f : numberFunctions())
        if (f.name.compare(name, Qt::CaseInsensitive) == 0 && f.args == args)
            return;
    numberFunctions().push_back({QByteArray(name), args, fn});
}

void RegisterAccessFunctions(sqlite3* db)
{
    // SQLITE_DETERMINISTIC promises the same result for the same arguments and lets SQLite reuse
    // it. A function added to either list must therefore not depend on time, settings or stored
    // data.
    for (const Fn& f : kFunctions)
        sqlite3_create_function_v2(db, f.name, f.args, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, f.fn, nullptr,
                                   nullptr, nullptr);
    for (const NumberFn& f : numberFunctions())
        sqlite3_create_function_v2(db, f.name.constData(), f.args, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                                   reinterpret_cast<void*>(f.fn), fnNumber, nullptr, nullptr, nullptr);
}

} // namespace db
