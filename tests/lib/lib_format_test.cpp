// Amount formatting and the fixed-width text helpers.

#include "lib/LibFun01.h"
#include "support/ScriptedBoxes.h"

#include <gtest/gtest.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iomanip>
#include <limits>
#include <random>
#include <vector>

namespace {

TEST(LibFmtAmt, NumbersRoundHalfAwayFromZeroOnTheirShortestDecimalForm)
{
    struct Case {
        double value;
        int decimals;
        const char* expected;
    };
    const Case cases[] = {
        {5, 0, "5.00"},
        {5, 3, "5.000"},
        {5, -1, "5.00"},                        // decimals <= 0 give two
        {1234567.891, 0, "1234567.89"},          // no separators, no padding
        {0, 0, "0.00"},
        {2.345, 0, "2.35"},                      // binary 2.34499.. rounds up as written
        {-0.125, 0, "-0.13"},
        {1.005, 0, "1.01"},
        {2.675, 2, "2.68"},
        {0.285, 2, "0.29"},
        {1.45, 1, "1.5"},
        {-1.45, 1, "-1.5"},
        {99.995, 0, "100.00"},                  // carry into the whole part
        {-99.995, 2, "-100.00"},
        {0.1 + 0.2, 2, "0.30"},
        {0.0049, 0, "0.00"},
        {-0.001, 0, "0.00"},                     // rounds to zero: no sign
        {-0.0, 0, "0.00"},
        {0.0000005, 6, "0.000001"},
        {1e-7, 2, "0.00"},
        {123.456, 5, "123.45600"},
        {1e15, 0, "1000000000000000.00"},
        {1234567890123.456, 0, "1234567890123.46"},
        {123456789012345678.0, 0, "123456789012346000.00"},   // 15 significant digits
        {-987654321.987, 1, "-987654322.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " / " << c.decimals);
        EXPECT_EQ(lib::FmtAmt(c.value, c.decimals), QString::fromUtf8(c.expected));
    }
}

// RoundAmt is the number FmtAmt writes: the same value, bit for bit, zero without a sign.
void ExpectRoundsAsWritten(double value, int decimals)
{
    const double text = lib::FmtAmt(value, decimals).toDouble();
    const double number = lib::RoundAmt(value, decimals);
    ASSERT_TRUE(number == text && std::signbit(number) == std::signbit(text))
        << std::setprecision(17) << value << " / " << decimals << ": " << number << " against " << text;
}

TEST(LibRoundAmt, GivesTheNumberFmtAmtWrites)
{
    struct Case {
        double value;
        int decimals;
        double expected;
    };
    const Case cases[] = {
        {1.005, 2, 1.01},          {2.675, 2, 2.68},          {0.285, 2, 0.29},        {2.345, 2, 2.35},
        {-0.125, 2, -0.13},        {1.45, 1, 1.5},            {-1.45, 1, -1.5},        {99.995, 2, 100},
        {-99.995, 2, -100},        {0.1 + 0.2, 2, 0.3},       {1.0049999999, 2, 1},    {0.0049, 2, 0},
        {-0.001, 2, 0},            {-0.0, 2, 0},              {10.5, 2, 10.5},         {1234567.891, 2, 1234567.89},
        {8.0 / 3, 2, 2.67},        {1.0005, 3, 1.001},        {4.4445, 3, 4.445},      {1e-7, 2, 0},
        {1e15, 2, 1e15},           {1234567890123.456, 2, 1234567890123.46},
        {123456789012345678.0, 2, 123456789012346000.0},    {-987654321.987, 1, -987654322},
        {5, 0, 5},                 {2.345, -1, 2.35},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::setprecision(17) << c.value << " / " << c.decimals);
        EXPECT_EQ(lib::RoundAmt(c.value, c.decimals), c.expected);
        ExpectRoundsAsWritten(c.value, c.decimals);
    }
    ExpectRoundsAsWritten(std::numeric_limits<double>::infinity(), 2);
    EXPECT_TRUE(std::isnan(lib::RoundAmt(std::numeric_limits<double>::quiet_NaN(), 2)));
}

TEST(LibRoundAmt, AgreesWithTheTextOnHalvesAndTheirNeighbours)
{
    // Every value of three decimals up to 20 (four decimals up to 2), the doubles either side
    // of it, and values of every size.
    for (int decimals : {1, 2, 3}) {
        const double step = decimals == 3 ? 1e-4 : 1e-3;
        for (int k = -20000; k <= 20000; ++k) {
            const double v = k * step;
            ExpectRoundsAsWritten(v, decimals);
            ExpectRoundsAsWritten(std::nextafter(v, 1e300), decimals);
            ExpectRoundsAsWritten(std::nextafter(v, -1e300), decimals);
        }
    }
    std::mt19937_64 rnd(20110331);
    std::uniform_real_distribution<double> mantissa(1, 10);
    std::uniform_int_distribution<int> exponent(-4, 14);
    for (int i = 0; i < 50000; ++i) {
        const double v = mantissa(rnd) * std::pow(10.0, exponent(rnd)) * (i % 2 ? -1 : 1);
        ExpectRoundsAsWritten(v, 2);
        ExpectRoundsAsWritten(std::round(v * 1000) / 1000, 2);   // a value typed with three decimals
    }
}

// An amount already to the paisa rounds to itself, so a rate rounded once is not rounded again:
// every value of three decimals up to 20, the doubles either side, and values of every size.
TEST(LibRoundAmt, AnAmountToThePaisaRoundsToItself)
{
    const auto expectSame = [](double v) {
        const double once = lib::RoundAmt(v, 2);
        ASSERT_EQ(lib::RoundAmt(once, 2), once) << std::setprecision(17) << v;
    };
    for (int k = -20000; k <= 20000; ++k) {
        const double v = k * 1e-3;
        expectSame(v);
        expectSame(std::nextafter(v, 1e300));
        expectSame(std::nextafter(v, -1e300));
    }
    std::mt19937_64 rnd(20100401);
    std::uniform_real_distribution<double> mantissa(1, 10);
    std::uniform_int_distribution<int> exponent(-4, 14);
    for (int i = 0; i < 50000; ++i)
        expectSame(mantissa(rnd) * std::pow(10.0, exponent(rnd)) * (i % 2 ? -1 : 1));
}

// A value already at the scale (as a stored rate or quantity mostly is) rounds to the number
// its text is, like any other: values of every size at each scale up to where the units stop
// being whole below 1e11, the doubles either side of them, and the edges.
TEST(LibRoundAmt, AValueAlreadyAtTheScaleGivesTheNumberFmtAmtWrites)
{
    std::mt19937_64 rnd(20110401);
    std::uniform_real_distribution<double> mantissa(1, 10);
    std::uniform_int_distribution<int> exponent(-3, 10);
    for (int decimals : {1, 2, 3, 6}) {
        const double scale = std::pow(10.0, decimals);
        for (int i = 0; i < 20000; ++i) {
            const double v = std::round(mantissa(rnd) * std::pow(10.0, exponent(rnd)) * scale) / scale * (i % 2 ? -1 : 1);
            ExpectRoundsAsWritten(v, decimals);
            ExpectRoundsAsWritten(std::nextafter(v, 1e300), decimals);
            ExpectRoundsAsWritten(std::nextafter(v, -1e300), decimals);
        }
    }
    for (const double v : {999999999.99, -999999999.99, 999999999.995, 1e9, 1e9 + 0.01, 0.01, -0.01, 0.0, -0.0,
                           5e-324, 1e-300})
        ExpectRoundsAsWritten(v, 2);
}

// The text of the value's 15 significant digits rounded half away from zero at `decimals`,
// worked in whole numbers: the digits as one integer times a power of ten. For values below
// 1e12 and up to 4 decimals.
QString FifteenDigitText(double value, int decimals)
{
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.14e", value);
    const bool negative = buf[0] == '-';
    const char* p = buf + (negative ? 1 : 0);
    std::int64_t digits = 0;
    for (; *p != 'e'; ++p)
        if (*p != '.')
            digits = digits * 10 + (*p - '0');
    const int shift = std::atoi(p + 1) - 14 + decimals;   // units of the last decimal = digits * 10^shift
    std::int64_t units = digits;
    if (shift >= 0) {
        for (int i = 0; i < shift; ++i)
            units *= 10;
    } else if (shift > -16) {
        std::int64_t div = 1;
        for (int i = 0; i < -shift; ++i)
            div *= 10;
        units = digits / div + (digits % div * 2 >= div ? 1 : 0);
    } else {
        units = 0;
    }
    std::int64_t scale = 1;
    for (int i = 0; i < decimals; ++i)
        scale *= 10;
    return QString::fromLatin1(negative && units != 0 ? "-" : "") + QString::number(units / scale) + QLatin1Char('.') +
           QStringLiteral("%1").arg(units % scale, decimals, 10, QLatin1Char('0'));
}

TEST(LibFmtAmt, WritesTheFifteenDigitFormRoundedForAmountsOfEverySize)
{
    // Halves of the last decimal and the doubles either side, then values of every size.
    for (int decimals : {1, 2, 3, 4}) {
        const double half = 0.5 * std::pow(10.0, -decimals);
        for (int k = -3000; k <= 3000; ++k) {
            for (double v : {k * 2 * half + half, k * 7.37 + half}) {
                for (double n : {v, std::nextafter(v, 1e300), std::nextafter(v, -1e300)})
                    ASSERT_EQ(lib::FmtAmt(n, decimals), FifteenDigitText(n, decimals))
                        << std::setprecision(17) << n << " / " << decimals;
            }
        }
    }
    std::mt19937_64 rnd(20100401);
    std::uniform_real_distribution<double> mantissa(1, 10);
    std::uniform_int_distribution<int> exponent(-6, 11), decimals(1, 4);
    for (int i = 0; i < 100000; ++i) {
        const double v = mantissa(rnd) * std::pow(10.0, exponent(rnd)) * (i % 2 ? -1 : 1);
        const int d = decimals(rnd);
        ASSERT_EQ(lib::FmtAmt(v, d), FifteenDigitText(v, d)) << std::setprecision(17) << v << " / " << d;
    }
}

TEST(LibFmtAmt, TextAndDatabaseValues)
{
    struct Case {
        const char* text;
        int decimals;
        const char* expected;
    };
    const Case cases[] = {
        {"12.5", 0, "12.50"}, {"", 0, ""},         {"abc", 0, "abc"},    {" 7 ", 0, "7.00"},
        {"-3.456", 1, "-3.5"}, {"12abc", 0, "12abc"}, {"1e3", 0, "1000.00"}, {"-", 0, "-"},
        {"inf", 0, "inf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(lib::FmtAmt(QString::fromUtf8(c.text), c.decimals), QString::fromUtf8(c.expected));
    }
    EXPECT_EQ(lib::FmtAmt(db::Value()), QString());
    EXPECT_EQ(lib::FmtAmt(db::Value(3)), QStringLiteral("3.00"));
    EXPECT_EQ(lib::FmtAmt(db::Value("4.125")), QStringLiteral("4.13"));
    EXPECT_EQ(lib::FmtAmt(lib::ScalarValue()), QString());
    EXPECT_EQ(lib::FmtAmt(lib::ScalarValue(db::Value(2.5))), QStringLiteral("2.50"));
    EXPECT_EQ(lib::FmtAmt("0.5"), QStringLiteral("0.50"));
    EXPECT_EQ(lib::FmtAmt(0), QStringLiteral("0.00"));
    EXPECT_EQ(lib::FmtAmt(7LL, 1), QStringLiteral("7.0"));
    // Val reads the result back as the amount.
    EXPECT_DOUBLE_EQ(db::Val(lib::FmtAmt(1234.5678)), 1234.57);
}

// The list writer's own day/month/year text against Qt's format parser: every month, days with
// and without a leading zero, years of fewer than four digits, leap days, and dates outside the
// years it writes itself (handed to Qt).
TEST(LibDayMonYearText, WritesWhatTheFormatWouldForEveryMonthAndYearSize)
{
    std::vector<QDate> dates;
    for (int month = 1; month <= 12; ++month)
        dates.push_back(QDate(2027, month, month == 2 ? 28 : 9));
    for (const QDate& d : {QDate(2024, 2, 29), QDate(2026, 12, 31), QDate(1, 1, 1), QDate(999, 7, 4),
                           QDate(9999, 12, 31), QDate(10000, 1, 1), QDate(-44, 3, 15), QDate()})
        dates.push_back(d);
    for (const QDate& d : dates)
        EXPECT_EQ(lib::DayMonYearText(d), d.toString(QStringLiteral("dd/MMM/yyyy")))
            << d.toString(Qt::ISODate).toStdString();
    EXPECT_EQ(lib::DayMonYearText(QDate(2027, 1, 5)), QStringLiteral("05/Jan/2027"));
    EXPECT_EQ(lib::DayMonYearText(QDate()), QString());
}

// Given the text a date was read from, that text itself when it already reads as written (no
// new text), else the written one: another case, another separator, blanks, a day without zero.
TEST(LibDayMonYearText, KeepsATextThatAlreadyReadsSo)
{
    const QString same = QString::fromLatin1("31/Dec/2013");   // as read from a file
    const QString kept = lib::DayMonYearText(2013, 12, 31, same);
    EXPECT_EQ(kept, same);
    EXPECT_TRUE(kept.isSharedWith(same));
    for (const char* other : {"31/DEC/2013", "31-Dec-2013", " 31/Dec/2013", "31/Dec/13", "2013-12-31", ""}) {
        SCOPED_TRACE(other);
        EXPECT_EQ(lib::DayMonYearText(2013, 12, 31, QString::fromLatin1(other)), same);
    }
    EXPECT_EQ(lib::DayMonYearText(2027, 1, 5, QStringLiteral("5/Jan/2027")), QStringLiteral("05/Jan/2027"));
}

TEST(LibText, PadSpacesAndRepeat)
{
    struct Case {
        const char* text;
        int length;
        const char* side;
        const char* expected;
    };
    const Case pads[] = {
        {"abc", 5, "L", "abc  "},   {"abc", 5, "l", "abc  "},   {"abc", 5, "R", "  abc"},
        {"abc", 5, "r", "  abc"},   {"abc", 5, "C", ""},        {"abc", 5, "", ""},
        {"abcdefg", 5, "L", "abcde"}, {"abcdefg", 5, "x", "abcde"}, {"abc", 3, "R", "abc"},
        {"", 2, "R", "  "},         {"abc", 0, "L", ""},
    };
    for (const Case& c : pads) {
        SCOPED_TRACE(testing::Message() << c.text << "/" << c.length << "/" << c.side);
        EXPECT_EQ(lib::PadText(QString::fromUtf8(c.text), c.length, QString::fromUtf8(c.side)),
                  QString::fromUtf8(c.expected));
    }
    EXPECT_EQ(lib::GetSpaces(0), QString());
    EXPECT_EQ(lib::GetSpaces(-3), QString());
    EXPECT_EQ(lib::GetSpaces(3), QStringLiteral("   "));
    EXPECT_EQ(lib::RepeatStr(QStringLiteral("-"), 4), QStringLiteral("----"));
    EXPECT_EQ(lib::RepeatStr(QStringLiteral("ab"), 2), QStringLiteral("abab"));
    EXPECT_EQ(lib::RepeatStr(QStringLiteral("-"), 0), QString());
    EXPECT_EQ(lib::RepeatStr(QStringLiteral("-"), -2), QString());
}

TEST(LibText, FilterNumKeyPassesDigitsOnePointAndControlKeys)
{
    struct Case {
        const char* text;
        int key;
        int expected;
    };
    const Case cases[] = {
        {"12", '5', '5'}, {"12", '.', '.'}, {" 1.2 ", '.', 0}, {"", 'a', 0},
        {"", 8, 8},       {"", 13, 13},     {"", 26, 26},      {"", 27, 0}, {"", '-', 0},
    };
    ScriptedBoxes boxes;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text << "/" << c.key);
        EXPECT_EQ(lib::FilterNumKey(QString::fromUtf8(c.text), c.key), c.expected);
    }
    EXPECT_TRUE(boxes.boxes().isEmpty());
    boxes.AnswerDefault();
    EXPECT_EQ(lib::FilterNumKey(QString(), 300), 0);
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.Last().text,
              QStringLiteral("(01/15) Invalid procedure call or argument 5 Tarvelo Pharma Retail"));
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Information message"));
}

TEST(LibText, DigitsToWordsSpellsEachCharacter)
{
    EXPECT_EQ(lib::DigitsToWords(12.5), QStringLiteral("** One Two Point Five **"));
    EXPECT_EQ(lib::DigitsToWords(-30), QStringLiteral("** Three Zero **"));
    EXPECT_EQ(lib::DigitsToWords(0), QStringLiteral("** Zero **"));
}

} // namespace
