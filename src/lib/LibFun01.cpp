#include "lib/LibFun01.h"

#include "lib/AppState.h"
#include "platform/db/DbError.h"
#include "platform/ui/MsgBox.h"

#include <QLocale>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <optional>

namespace lib {

namespace {

db::DbError MismatchError()
{
    return db::DbError(kErrTypeMismatch, QStringLiteral("Type mismatch"), 0,
                       QString::fromUtf8(kLibErrSource));
}

// Max(key) + 1; Null (empty table) gives 1.
std::int64_t NextFrom(const db::Value& max)
{
    switch (max.type()) {
    case db::Value::Type::Null:
        return 1;
    case db::Value::Type::Integer:
        return max.toInt() + 1;
    case db::Value::Type::Real: {
        const double d = max.toDouble();
        if (!std::isfinite(d))
            throw MismatchError();
        return std::int64_t(std::llround(d)) + 1;
    }
    case db::Value::Type::Text: {
        double d = 0;
        if (!IsNumericText(max.toString(), &d))
            throw MismatchError();
        return std::int64_t(std::llround(d)) + 1;
    }
    }
    return 1;
}

const QString kCompOptCode = QStringLiteral("(01/20) ");

} // namespace

// --- database read helpers ---------------------------------------------------------------

ScalarValue GetScalarOrThrow(db::Connection& cn, const QString& sql, const db::Params& params)
{
    db::Recordset rs = cn.OpenRecordset(sql, params);
    if (rs.EOF_())
        return ScalarValue();
    ScalarValue result(rs.Field(0));
    rs.Close();
    return result;
}

bool RecExistsOrThrow(db::Connection& cn, const QString& sql, const db::Params& params)
{
    db::Recordset rs = cn.OpenRecordset(sql, params);
    const bool found = !rs.EOF_();
    rs.Close();
    return found;
}

std::int64_t GetNextIdOrThrow(db::Connection& cn, const QString& sql, const db::Params& params)
{
    db::Recordset rs = cn.OpenRecordset(sql, params);
    if (rs.EOF_())
        return 1;
    const std::int64_t next = NextFrom(rs.Field(0));
    rs.Close();
    return next;
}

ScalarValue GetScalar(db::Connection& cn, const QString& sql, const db::Params& params)
{
    try {
        return GetScalarOrThrow(cn, sql, params);
    } catch (const std::exception& e) {
        const LibError err = LibError::From(e);
        ShowDbErrorBox(QStringLiteral("Kestrova library detected following error."),
                       QStringLiteral("Kestrova internal error (LibFun01/01)"), err, true);
        return ScalarValue::Failure(err);
    }
}

ScalarValue GetScalar(OnFail mode, db::Connection& cn, const QString& sql, const db::Params& params)
{
    return mode == OnFail::Throw ? GetScalarOrThrow(cn, sql, params) : GetScalar(cn, sql, params);
}

Found RecExists(db::Connection& cn, const QString& sql, const db::Params& params)
{
    try {
        return Found(RecExistsOrThrow(cn, sql, params));
    } catch (const std::exception& e) {
        const LibError err = LibError::From(e);
        ShowDbErrorBox(QStringLiteral("Kestrova library detected following error (01/04)."),
                       QStringLiteral("Kestrova internal error(LibFun01/04)"), err);
        return Found::Failure(err);
    }
}

NextKey GetNextId(db::Connection& cn, const QString& sql, const QString& context, const db::Params& params)
{
    try {
        return NextKey(GetNextIdOrThrow(cn, sql, params));
    } catch (const std::exception& e) {
        const LibError err = LibError::From(e);
        ShowDbErrorBox(QStringLiteral("Kestrova library detected following error (01/03)."),
                       QStringLiteral("Kestrova internal error(LibFun01/03) [") + context + QLatin1Char(']'),
                       err);
        return NextKey::Failure(err);
    }
}

QString GetCompOpt(std::int32_t newId, int position, db::Connection& cn)
{
    try {
            db::Recordset rs =
            cn.OpenRecordset(QStringLiteral("Select NewRes1 from NewMst where NewId = ?"), {newId});
        if (rs.EOF_()) {
            rs.Close();
            ui::MsgBox(QStringLiteral("The requested company information can not be retrieved. (LibFun01/20)"),
                       ui::vbCritical, QStringLiteral("Internal working error"));
            return QStringLiteral("E");
        }
        const QString options = rs.Field(0).toString();   // Null reads as ""
        rs.Close();
        if (position < 1 || position > options.size())
            return QString();
        return options.mid(position - 1, 1);
    } catch (const std::exception& e) {
        ShowCodedInfoBox(kCompOptCode, LibError::From(e));
        return QString();
    }
}

QString GetPrdFld1(std::int32_t prdId)
{
    return GetPrdFld1(prdId, App::state().cnMaster2);
}

QString GetPrdFld1(std::int32_t prdId, db::Connection& cn)
{
    return GetScalar(cn, QStringLiteral("Select PrdFldVal from PrdDetFld where PrdId = ? And PrdFldId = 1"),
                     {prdId})
        .toString();
}

// --- amounts -----------------------------------------------------------------------------

bool IsNumericText(const QString& text, double* value)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    // Only sign, digits, one point and an exponent: no "inf", "nan" or separators.
    for (QChar c : t) {
        if (!(c.isDigit() || c == u'.' || c == u'+' || c == u'-' || c == u'e' || c == u'E'))
            return false;
    }
    // The common plain number is read straight from its characters; anything from_chars does
    // not take whole (a leading "+", a lone sign or exponent) goes to the locale's reading.
    double d = 0;
    char latin[64];
    const qsizetype n = t.size();
    bool read = false;
    if (n < qsizetype(sizeof latin) && t.at(0) != u'+') {
        for (qsizetype i = 0; i < n; ++i)
            latin[i] = char(t.at(i).unicode());
        const auto [end, ec] = std::from_chars(latin, latin + n, d);
        read = ec == std::errc() && end == latin + n;
    }
    if (!read) {
        bool ok = false;
        d = QLocale::c().toDouble(t, &ok);
        if (!ok)
            return false;
    }
    if (!std::isfinite(d))
        return false;
    if (value)
        *value = d;
    return true;
}

QString DayMonYearText(const QDate& date)
{
    // The day, month and year worked out of the date once (each of its getters does it anew).
    int year = 0, monthNo = 0, day = 0;
    date.getDate(&year, &monthNo, &day);
    if (!date.isValid() || year < 1 || year > 9999)
        return date.toString(QStringLiteral("dd/MMM/yyyy"));
    return DayMonYearText(year, monthNo, day);
}

namespace {

// "dd/MMM/yyyy" of a date of years 1 to 9999, as Latin-1 characters.
std::array<char, 11> DayMonYearChars(int year, int monthNo, int day)
{
    static const char* const kMonthNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const char* month = kMonthNames[monthNo - 1];
    return {char('0' + day / 10),        char('0' + day % 10),        '/', month[0], month[1], month[2], '/',
            char('0' + year / 1000),     char('0' + year / 100 % 10), char('0' + year / 10 % 10),
            char('0' + year % 10)};
}

} // namespace

QString DayMonYearText(int year, int monthNo, int day)
{
    const std::array<char, 11> text = DayMonYearChars(year, monthNo, day);
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

QString DayMonYearText(int year, int monthNo, int day, const QString& written)
{
    const std::array<char, 11> text = DayMonYearChars(year, monthNo, day);
    const QLatin1StringView view(text.data(), qsizetype(text.size()));
    return written == view ? written : QString(view);
}

QString NumText(double value)
{
    if (!std::isfinite(value))
        return QString::number(value);
    if (value == 0)
        return QStringLiteral("0");
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.15g", value);
    QString s = QString::fromLatin1(buf);
    const qsizetype e = s.indexOf(u'e');
    if (e >= 0) {
        // 1e+20 -> 1E+20, 1e-05 -> 1E-05
        s[e] = u'E';
    }
    return s;
}

namespace {

// FmtAmt reads the value as its shortest decimal form of 15 significant digits and rounds
// that half away from zero. Scaled to units of the last decimal (x), the 15-digit form lies
// within 5e-15 * x of the value and the scaling adds half a unit in the last place: for x
// below 1e11 both stay under 6e-4. Away from a half by more than 1e-3, x rounds as the text
// does: the rounded magnitude in units of the last decimal. Values near a half, large values,
// odd ones and more than 6 decimals give nothing (the text decides).
constexpr double kUnitScale[] = {1, 10, 100, 1000, 10000, 100000, 1000000};

std::optional<double> RoundedUnits(double value, int dec)
{
    if (dec >= int(std::size(kUnitScale)) || !std::isfinite(value))
        return std::nullopt;
    const double x = std::fabs(value) * kUnitScale[dec];
    if (!(x < 1e11))
        return std::nullopt;
    const double whole = std::floor(x);
    const double part = x - whole;
    if (std::fabs(part - 0.5) <= 1e-3)
        return std::nullopt;
    return part > 0.5 ? whole + 1 : whole;
}

} // namespace

QString FmtAmt(double value, int decimals)
{
    if (!std::isfinite(value))
        return QString::number(value);
    const int dec = decimals <= 0 ? 2 : decimals;

    // The common amount: its rounded units written whole, the last `dec` digits after the point.
    if (const std::optional<double> units = RoundedUnits(value, dec)) {
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, std::int64_t(*units)).ptr;
        const int n = int(end - digits);
        char out[32];
        int o = 0;
        if (value < 0 && *units != 0)
            out[o++] = '-';
        for (int i = 0; i < n - dec; ++i)
            out[o++] = digits[i];
        if (n <= dec)
            out[o++] = '0';
        out[o++] = '.';
        for (int i = n - dec; i < n; ++i)
            out[o++] = i < 0 ? '0' : digits[i];
        return QString::fromLatin1(out, o);
    }

    // Shortest decimal form with at most 15 significant digits: d.dddddddddddddd e exp.
    // The digits as printf's "%.14e" gives them (to_chars rounds the same, correctly, and faster).
    char buf[40];
    const auto written = std::to_chars(buf, buf + sizeof buf - 1, value, std::chars_format::scientific, 14);
    *written.ptr = '\0';
    const bool negative = buf[0] == '-';
    const char* p = buf + (negative ? 1 : 0);
    std::string digits;
    for (; *p && *p != 'e'; ++p) {
        if (*p != '.')
            digits.push_back(*p);
    }
    const int exponent = (*p == 'e') ? std::atoi(p + 1) : 0;

    // value = 0.<digits> * 10^pointPos
    int pointPos = exponent + 1;
    if (pointPos <= 0) {
        digits.insert(0, std::size_t(-pointPos), '0');
        pointPos = 0;
    }
    if (pointPos > int(digits.size()))
        digits.append(std::size_t(pointPos - int(digits.size())), '0');

    std::string whole = digits.substr(0, std::size_t(pointPos));
    std::string frac = digits.substr(std::size_t(pointPos));
    bool roundUp = false;
    if (int(frac.size()) > dec) {
        roundUp = frac[std::size_t(dec)] >= '5';
        frac.resize(std::size_t(dec));
    } else {
        frac.append(std::size_t(dec - int(frac.size())), '0');
    }
    if (whole.empty())
        whole.push_back('0');

    if (roundUp) {
        // Add one unit of the last kept decimal, away from zero.
        std::string all = whole + frac;
        int i = int(all.size()) - 1;
        while (i >= 0 && all[std::size_t(i)] == '9') {
            all[std::size_t(i)] = '0';
            --i;
        }
        if (i >= 0)
            ++all[std::size_t(i)];
        else
            all.insert(all.begin(), '1');
        whole = all.substr(0, all.size() - frac.size());
        frac = all.substr(all.size() - frac.size());
    }

    const std::size_t firstNonZero = whole.find_first_not_of('0');
    whole = firstNonZero == std::string::npos ? std::string("0") : whole.substr(firstNonZero);
    const bool isZero = whole == "0" && frac.find_first_not_of('0') == std::string::npos;

    std::string out;
    if (negative && !isZero)
        out.push_back('-');
    out += whole;
    out.push_back('.');
    out += frac;
    return QString::fromLatin1(out.data(), qsizetype(out.size()));
}

double RoundAmt(double value, int decimals)
{
    // The units over the scale are the nearest double to FmtAmt's number, as reading its text
    // gives; the rest take the text.
    const int dec = decimals <= 0 ? 2 : decimals;
    // Mostly a value already at the scale (a rate or quantity as stored): its whole units over
    // the scale are the value itself, which is what the units below give back.
    if (dec < int(std::size(kUnitScale))) {
        const double units = value * kUnitScale[dec];
        if (units != 0 && std::fabs(units) < 1e11 && units == double(std::int64_t(units)) &&
            units / kUnitScale[dec] == value)
            return value;
    }
    if (const std::optional<double> units = RoundedUnits(value, dec)) {
        if (*units == 0)
            return 0.0;   // the text carries no sign
        const double rounded = *units / kUnitScale[dec];
        return value < 0 ? -rounded : rounded;
    }
    return FmtAmt(value, decimals).toDouble();
}

QString FmtAmt(const QString& value, int decimals)
{
    if (value.isEmpty())
        return QString();
    double d = 0;
    if (!IsNumericText(value, &d))
        return value;
    return FmtAmt(d, decimals);
}

QString FmtAmt(const db::Value& value, int decimals)
{
    if (value.isNull())
        return QString();
    if (value.isNumber())
        return FmtAmt(value.toDouble(), decimals);
    return FmtAmt(value.toString(), decimals);
}

QString FmtAmt(const ScalarValue& value, int decimals)
{
    return FmtAmt(value.value(), decimals);
}

// --- fixed-width text --------------------------------------------------------------------

QString PadText(const QString& text, int length, const QString& side)
{
    if (length <= 0)
        return QString();
    if (text.size() >= length)
        return text.left(length);
    const QString s = side.toUpper();
    if (s == u"L")
        return text + GetSpaces(length - int(text.size()));
    if (s == u"R")
        return GetSpaces(length - int(text.size())) + text;
    return QString();
}

QString GetSpaces(int count)
{
    return count < 1 ? QString() : QString(count, u' ');
}

QString RepeatStr(const QString& text, int count)
{
    return count < 1 ? QString() : text.repeated(count);
}

// --- small helpers -----------------------------------------------------------------------

int FilterNumKey(const QString& text, int keyCode)
{
    if (keyCode < 0 || keyCode > 255) {
        ShowCodedInfoBox(QStringLiteral("(01/15) "),
                         LibError{kErrInvalidCall, QStringLiteral("Invalid procedure call or argument"),
                                  QString::fromUtf8(kLibErrSource)});
        return 0;
    }
    if (keyCode == 46)
        return text.trimmed().contains(u'.') ? 0 : keyCode;
    if (keyCode <= 26)
        return keyCode;
    return (keyCode >= '0' && keyCode <= '9') ? keyCode : 0;
}

QString DigitsToWords(double number)
{
    static const char* const kNames[10] = {" Zero", " One", " Two",   " Three", " Four",
                                           " Five", " Six", " Seven", " Eight", " Nine"};
    QString out = QStringLiteral("**");
    for (QChar c : NumText(number)) {
        if (c >= u'0' && c <= u'9')
            out += QLatin1String(kNames[c.unicode() - u'0']);
        else if (c == u'.')
            out += QStringLiteral(" Point");
    }
    return out + QStringLiteral(" **");
}

int SplitAmtParts(double)
{
    return 0;
}

double R2(double value)
{
    return RoundAmt(value, 2);
}

bool InAmountRange(double value)
{
    return ui::InNumberRange(value);
}

QString BeyondRangeText()
{
    return ui::BeyondRangeText();
}

} // namespace lib
