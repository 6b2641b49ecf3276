// Values, Val and the query functions the program's SQL uses.
#include "platform/db/Connection.h"

#include <QTemporaryDir>
#include <tuple>
#include <gtest/gtest.h>

using namespace db;

// Checks how text, numbers and dates convert in Val, Value and DayMonthNameYearParts, and what the
// SQL functions answer on an open Connection. Nearly every test walks a table and puts the input
// into the failure message, so a broken row names itself. The conversion tests need no database;
// the last test opens one in a temporary folder and reads each answer from a SELECT. In the date
// tables no date is an invalid QDate, which works because invalid QDates compare equal.
TEST(DbValue, ValReadsLeadingNumberOnly)
{
    struct Case {
        const char* text;
        double value;
    } cases[] = {
        {"", 0},        {"abc", 0},      {"12abc", 12},   {"  -3.5", -3.5}, {"1.2.3", 1.2},
        {"0010", 10},   {"1 000", 1000}, {"+7", 7},       {"1.5E2", 150},   {"E5", 0},
        {".5", 0.5},    {"-", 0},
    };
    // Reading stops where the number can't go on: "1.2.3" gives 1.2. Blanks are passed over even
    // between digits, so "1 000" is 1000, and "E5", with no digit before the exponent, is 0.
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(Val(QString::fromLatin1(c.text)), c.value) << c.text;
}

TEST(DbValue, ConversionsOfEachKind)
{
    EXPECT_EQ(Value().toString(), QString());
    EXPECT_EQ(Value().toInt(), 0);
    EXPECT_EQ(Value(2.5).toString(), QStringLiteral("2.5"));
    EXPECT_EQ(Value(3.0).toString(), QStringLiteral("3"));
    // As a double the sum is 0.30000000000000004, so the text must be rounded to fewer than 17
    // significant digits to read 0.3.
    EXPECT_EQ(Value(0.1 + 0.2).toString(), QStringLiteral("0.3"));
    EXPECT_EQ(Value(QStringLiteral("41")).toInt(), 41);
    EXPECT_TRUE(Value(QStringLiteral("True")).toBool());
    EXPECT_FALSE(Value(QStringLiteral("0")).toBool());
    EXPECT_EQ(Value(QDate(2011, 3, 31)).toString(), QStringLiteral("2011-03-31"));
    EXPECT_TRUE(Value(QDate()).isNull());
    EXPECT_EQ(Value(QStringLiteral("05/JAN/2012")).toDate(), QDate(2012, 1, 5));
    EXPECT_EQ(Value(QStringLiteral("05/Jan/2012")).toDate(), QDate(2012, 1, 5));
    EXPECT_EQ(Value(QStringLiteral("31/03/2011")).toDate(), QDate(2011, 3, 31));
    EXPECT_EQ(Value(QStringLiteral("2011-03-31 10:20:30")).toDateTime(), QDateTime(QDate(2011, 3, 31), QTime(10, 20, 30)));
    // The text has the right shape but February has no 31st: the result is an invalid date, not
    // one carried over into March.
    EXPECT_FALSE(Value(QStringLiteral("31/02/2011")).toDate().isValid());
}

TEST(DbValue, ExpiriesWithTheMonthNamedReadInAnyCaseAndOtherwiseNoDate)
{
    // The first three letters decide the month, in any case, so "Sept" is September while "Dez" is
    // no month. A two-digit year padded to four still gets its century: "0012" is 2012 and "0095"
    // is 1995.
    const struct {
        const char* text;
        QDate date;   // invalid: no date
    } cases[] = {
        {"31/Dec/2012", QDate(2012, 12, 31)},
        {"31/dEC/2012", QDate(2012, 12, 31)},
        {"01/jan/2013", QDate(2013, 1, 1)},
        {" 29/Feb/2012 ", QDate(2012, 2, 29)},
        {"29/Feb/2011", QDate()},
        {"32/Jan/2012", QDate()},
        {"00/Jan/2012", QDate()},
        {"31/Dez/2012", QDate()},
        {"3x/Dec/2012", QDate()},
        {"31/D1c/2012", QDate()},
        {"05/JAN/0012", QDate(2012, 1, 5)},   // a year of two digits, written with four
        {"05/Jan/0095", QDate(1995, 1, 5)},
        {"5/Jan/2012", QDate(2012, 1, 5)},
        {"05-Jan-2012", QDate(2012, 1, 5)},
        {"05/Sept/2012", QDate(2012, 9, 5)},
        {"05/Jan/12", QDate(2012, 1, 5)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Value(QString::fromLatin1(c.text)).toDate(), c.date) << c.text;
}

// The parts of a "dd/Mon/yyyy" text, and whether the text is those parts as the program writes
// them back (then a list shows the stored text itself).
TEST(DbValue, DayMonthNameYearPartsTellATextWrittenAsTheProgramWritesIt)
{
    // Stricter than toDate: "5/Jan/2012" and "05-Jan-2012" are dates there but aren't read here,
    // where the day has two digits and the separator is a slash. Year 0095 becomes 1995 and so
    // isn't as written, but 0150 stays 150 and is.
    const struct {
        const char* text;
        bool read;
        int year, month, day;
        bool asWritten;
    } cases[] = {
        {"31/Dec/2012", true, 2012, 12, 31, true},
        {"01/Jan/2013", true, 2013, 1, 1, true},
        {"31/Feb/2013", true, 2013, 2, 31, true},   // no such day: the caller's date tells
        {"31/dEC/2012", true, 2012, 12, 31, false},
        {"31/DEC/2012", true, 2012, 12, 31, false},
        {"31/dec/2012", true, 2012, 12, 31, false},
        {"05/Jan/0012", true, 2012, 1, 5, false},   // a year of two digits, written with four
        {"05/Jan/0095", true, 1995, 1, 5, false},
        {"05/Jan/0150", true, 150, 1, 5, true},
        {"5/Jan/2012", false, 0, 0, 0, false},
        {" 5/Jan/2012", false, 0, 0, 0, false},
        {"05-Jan-2012", false, 0, 0, 0, false},
        {"3x/Dec/2012", false, 0, 0, 0, false},
        {"31/Dez/2012", false, 0, 0, 0, false},
        {"31/D1c/2012", false, 0, 0, 0, false},
        {"31/Dec/20x2", false, 0, 0, 0, false},
        {"31/D\xc3\xa9" "c/2012", false, 0, 0, 0, false},
    };
    for (const auto& c : cases) {
        int year = 0, month = 0, day = 0;
        // Starts as the opposite of the expected answer, so a call that leaves the flag unset
        // fails the check below.
        bool asWritten = !c.asWritten;
        // One row holds a two-byte UTF-8 letter. Decoded, it is one character and the month is
        // three long, so its length can't be why it is refused.
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(DayMonthNameYearParts(text, year, month, day, &asWritten), c.read) << c.text;
        if (!c.read)
            continue;
        EXPECT_EQ(std::make_tuple(year, month, day), std::make_tuple(c.year, c.month, c.day)) << c.text;
        EXPECT_EQ(asWritten, c.asWritten) << c.text;
        // Without the question the parts are the same.
        int y2 = 0, m2 = 0, d2 = 0;
        EXPECT_TRUE(DayMonthNameYearParts(text, y2, m2, d2));
        EXPECT_EQ(std::make_tuple(y2, m2, d2), std::make_tuple(year, month, day)) << c.text;
    }
}

TEST(DbValue, StoredDatesReadAsWrittenAndAnythingElseIsNoDate)
{
    // Month and day need two digits and hyphens between, so "2011-3-31" and "2011/03/31" give no
    // date. Blanks around the text are ignored, and toDate drops a time after the day.
    const struct {
        const char* text;
        QDate date;   // invalid: no date
    } cases[] = {
        {"2011-03-31", QDate(2011, 3, 31)},
        {" 2011-03-31 ", QDate(2011, 3, 31)},
        {"2011-03-31 10:20:30", QDate(2011, 3, 31)},
        {"2012-02-29", QDate(2012, 2, 29)},
        {"2011-02-29", QDate()},
        {"2011-13-01", QDate()},
        {"2011-00-10", QDate()},
        {"2011-3-31", QDate()},
        {"20x1-03-31", QDate()},
        {"2011/03/31", QDate()},
        {"", QDate()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Value(QString::fromLatin1(c.text)).toDate(), c.date);
        // Both conversions must agree on the day; for refused text each side is an invalid QDate,
        // so those rows are checked too.
        EXPECT_EQ(Value(QString::fromLatin1(c.text)).toDateTime().date(), c.date);
    }
    // Written and read back, every day of a leap year.
    for (QDate d(2012, 1, 1); d.year() == 2012; d = d.addDays(1))
        ASSERT_EQ(Value(Value(d).toString()).toDate(), d);
    // Written as the yyyy-MM-dd format writes it, in every century, and beyond four digits.
    for (QDate d(-20, 1, 1); d.year() <= 10020; d = d.addDays(37))
        ASSERT_EQ(Value(d).toString(), d.toString(QStringLiteral("yyyy-MM-dd"))) << d.toJulianDay();
}

TEST(DbValue, DayFirstDatesWithMonthNamesOrNumbers)
{
    // A bare two-digit year turns over at 30: 29 is 2029, 30 is 1930. Repeated separators count as
    // one, but a missing or fourth part gives no date. Hyphens go with a month name and not with a
    // month number: "31-DEC-2013" is read, "31-12-2013" is not.
    const struct {
        const char* text;
        QDate date;   // invalid: no date
    } cases[] = {
        {"31/Dec/2013", QDate(2013, 12, 31)},
        {"31-DEC-2013", QDate(2013, 12, 31)},
        {" 1/jan/2012 ", QDate(2012, 1, 1)},
        {"05 Mar 2011", QDate(2011, 3, 5)},
        {"31//Dec//2013", QDate(2013, 12, 31)},
        {"5/December/12", QDate(2012, 12, 5)},
        {"5/Decxyz/2012", QDate(2012, 12, 5)},
        {"5/Dec/29", QDate(2029, 12, 5)},
        {"5/Dec/30", QDate(1930, 12, 5)},
        {"29/Feb/2012", QDate(2012, 2, 29)},
        {"29/Feb/2011", QDate()},
        {"31/Dex/2013", QDate()},
        {"31/De/2013", QDate()},
        {"31/Dec", QDate()},
        {"31/Dec/2013/1", QDate()},
        {"x1/Dec/2013", QDate()},
        {"31.Dec.2013", QDate()},
        {"31/12/2013", QDate(2013, 12, 31)},
        {"31-12-2013", QDate()},
        {"00/12/2013", QDate()},
        {"31/02/2013", QDate()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Value(QString::fromLatin1(c.text)).toDate(), c.date);
    }
    // Every day and month number, valid or not, read as the dd/MM/yyyy format reads it.
    for (int y : {1, 99, 1900, 2011, 2012, 9999})
        for (int m = 0; m <= 13; ++m)
            for (int d = 0; d <= 32; ++d) {
                const QString text = QStringLiteral("%1/%2/%3")
                                         .arg(d, 2, 10, QLatin1Char('0'))
                                         .arg(m, 2, 10, QLatin1Char('0'))
                                         .arg(y, 4, 10, QLatin1Char('0'));
                // Qt's own parser is the reference, for impossible days and months as well. In
                // this numeric form a padded year keeps its value, so 0099 is year 99, where
                // "05/Jan/0095" becomes 1995.
                ASSERT_EQ(Value(text).toDate(), QDate::fromString(text, QStringLiteral("dd/MM/yyyy"))) << qPrintable(text);
            }
}

TEST(DbFunctions, AccessFunctionsAnswerAsQueriesExpect)
{
    // Declared before the connection, so it is destroyed after it and the folder outlives the open
    // database.
    QTemporaryDir dir;
    Connection cn;
    cn.Open(dir.filePath(QStringLiteral("f.sdb")), true);
    // CLNG takes halves to the even number (2.5 is 2, 3.5 is 4), INT rounds down (-1.5 is -2), and
    // mm in FORMAT is the month in a date but the minutes after hh. Expected texts are Latin-1;
    // "D\xC9" "F" is split because F would otherwise join the hex escape.
    struct Case {
        const char* expr;
        const char* result;   // as text; "<null>" for Null
    } cases[] = {
        {"UCASE('abc d')", "ABC D"},
        {"LCASE('ABC')", "abc"},
        {"UCASE(NULL)", "<null>"},
        // Only letters change: the characters beside 'a'-'z' and 'A'-'Z' stay.
        {"UCASE('az@[`{AZ')", "AZ@[`{AZ"},
        {"LCASE('AZ@[`{az')", "az@[`{az"},
        {"UCASE('ABC')", "ABC"},
        {"UCASE('')", ""},
        // Letters beyond ASCII, and a number's text.
        {"UCASE('d' || char(233) || 'f')", "D\xC9" "F"},
        {"LCASE('D' || char(201) || 'F')", "d\xE9" "f"},
        {"UCASE(12.5)", "12.5"},
        {"NZ(NULL, 0)", "0"},
        {"NZ(NULL)", ""},
        {"NZ('x', 'y')", "x"},
        {"VAL('12.5kg')", "12.5"},
        {"VAL('abc')", "0"},
        {"VAL(7)", "7"},
        {"IIF(1 = 1, 'a', 'b')", "a"},
        {"IIF(NULL, 'a', 'b')", "b"},
        {"MID('ABCDEF', 2, 3)", "BCD"},
        {"MID('ABCDEF', 4)", "DEF"},
        {"LEN('abc')", "3"},
        {"CLNG(2.5)", "2"},
        {"CLNG(3.5)", "4"},
        {"INT(-1.5)", "-2"},
        {"CDBL('3.25')", "3.25"},
        {"FORMAT('2011-03-31', 'yyyyMMdd')", "20110331"},
        {"FORMAT('2011-03-31', 'yyyymmdd')", "20110331"},
        {"FORMAT('2011-03-05', 'dd/mm/yyyy')", "05/03/2011"},
        {"FORMAT('2011-03-05', 'dd-mmm-yyyy')", "05-Mar-2011"},
        {"FORMAT('2011-03-05', 'mmmm yyyy')", "March 2011"},
        {"FORMAT('2011-03-05 14:07:09', 'hh:mm:ss')", "14:07:09"},
        {"FORMAT(1234.5, '0.00')", "1234.50"},
        {"FORMAT(1234567.5, '#,##0.00')", "1,234,567.50"},
        {"FORMAT(NULL, 'yyyy')", "<null>"},
    };
    for (const Case& c : cases) {
        auto rs = cn.OpenRecordset(QStringLiteral("SELECT ") + QString::fromLatin1(c.expr));
        const Value& v = rs[0];
        // Null needs a text of its own because toString makes it empty: otherwise UCASE(NULL),
        // which is Null, would look the same as NZ(NULL), which is empty text.
        const QString got = v.isNull() ? QStringLiteral("<null>") : v.toString();
        EXPECT_EQ(got, QString::fromLatin1(c.result)) << c.expr;
    }
}
