// Dates kept inside the financial year: the year test, pulling a picker's date back into the
// year with its message, the silent and the reporting tests of report dates, the default
// to-date and document date, and month lengths.

#include "lib/AppState.h"
#include "lib/LibDates.h"
#include "support/ScriptedBoxes.h"

#include <gtest/gtest.h>

namespace {

// The tables below hold fixed dates around this year, and the expected messages spell its ends as
// 01-04-2010 and 31-03-2011, so a change here has to be carried through both.
const QDate kYrFrom(2010, 4, 1);
const QDate kYrTo(2011, 3, 31);

// Puts the year into App::state(), where the functions without year arguments find their bounds.
// gtest builds a new fixture object per test, so the box script starts fresh too.
class Dates : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Reset first: after the assignments it would wipe the bounds again, and the GetDefWorkDt
        // test counts on starting without a dtWorkDate.
        App::resetState();
        App::state().dtYrFrDt = kYrFrom;
        App::state().dtYrToDt = kYrTo;
    }
    void TearDown() override { App::resetState(); }
    ScriptedBoxes boxes_;
};

struct YearCase {
    QDate date;
    bool inside;
};

TEST_F(Dates, BothEndsBelongToTheYearAndNothingBeyond)
{
    const YearCase cases[] = {
        {QDate(2010, 3, 31), false}, {kYrFrom, true},          {QDate(2010, 9, 15), true},
        {kYrTo, true},               {QDate(2011, 4, 1), false}, {QDate(2012, 2, 29), false},
        {QDate(), false},
    };
    for (const YearCase& c : cases) {
        SCOPED_TRACE(c.date.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(lib::InYear(c.date, kYrFrom, kYrTo), c.inside);
        // IsToDate also answers false for an invalid date but shows a box, which would break the
        // check for no boxes below. AnInvalidDateGivesTheNamedBoxOfEachTest covers that call.
        if (c.date.isValid()) {
            EXPECT_EQ(lib::IsToDate(c.date), c.inside);
        }
    }
    EXPECT_TRUE(boxes_.boxes().isEmpty());
    // No year set: nothing is inside.
    EXPECT_FALSE(lib::InYear(QDate(2010, 9, 15), QDate(), kYrTo));
}

struct FitCase {
    const char* name;
    QDate date;
    QDate expected;
    const char* box;   // nullptr: no box
};

using FitFn = QDate (*)(const QDate&, const QDate&, const QDate&);

// The parameter is the function under test, so both names are held to the same results and
// messages.
class FitDate : public Dates, public ::testing::WithParamInterface<FitFn> {};

TEST_P(FitDate, PullsADateBackIntoTheYearWithItsMessage)
{
    const FitCase cases[] = {
        {"day before the year", QDate(2010, 3, 31), kYrFrom,
         "Date is ealier than the selected financial year. 01-04-2010 will be assigned."},
        {"years before", QDate(1999, 12, 31), kYrFrom,
         "Date is ealier than the selected financial year. 01-04-2010 will be assigned."},
        {"day after the year", QDate(2011, 4, 1), kYrTo,
         "Date is after the selected financial year. 31-03-2011 will be assigned."},
        {"first day", kYrFrom, kYrFrom, nullptr},
        {"last day", kYrTo, kYrTo, nullptr},
        {"inside", QDate(2010, 12, 25), QDate(2010, 12, 25), nullptr},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(c.name);
        // One box script serves the whole table; without emptying it, the size check of 1 would
        // also count boxes of earlier cases.
        boxes_.Clear();
        if (c.box)
            boxes_.AnswerDefault();
        EXPECT_EQ(GetParam()(kYrFrom, kYrTo, c.date), c.expected);
        if (!c.box) {
            EXPECT_TRUE(boxes_.boxes().isEmpty());
            continue;
        }
        ASSERT_EQ(boxes_.boxes().size(), 1);
        EXPECT_EQ(boxes_.Last().text, QString::fromUtf8(c.box));
        EXPECT_EQ(boxes_.Last().title, "Validation message");
        EXPECT_EQ(boxes_.Last().icon, ui::vbInformation);
    }
}

TEST_P(FitDate, AnInvalidDateIsReportedAndGivesTheYearStart)
{
    boxes_.AnswerDefault();
    EXPECT_EQ(GetParam()(kYrFrom, kYrTo, QDate()), kYrFrom);
    ASSERT_EQ(boxes_.boxes().size(), 1);
    EXPECT_EQ(boxes_.Last().text, "(01/9) Type mismatch 13 Tarvelo Pharma Retail");
    EXPECT_EQ(boxes_.Last().title, "Information message");

    // Without year bounds the date cannot be fitted: reported, and left as it was.
    boxes_.Clear();
    boxes_.AnswerDefault();
    // 1 March 2010 lies before kYrFrom, yet comes back unchanged because the bounds are invalid;
    // with them it would have become 1 April 2010.
    EXPECT_EQ(GetParam()(QDate(), QDate(), QDate(2010, 3, 1)), QDate(2010, 3, 1));
    EXPECT_EQ(boxes_.Texts(), QStringList{"(01/9) Type mismatch 13 Tarvelo Pharma Retail"});
}

INSTANTIATE_TEST_SUITE_P(BothNames, FitDate, ::testing::Values(&lib::FitDtInYear, &lib::FitDtInYear2));

// Unlike the FitDate functions, GoToDate sends a date before the year to its end too, and
// silently: 15 March 2010 becomes 31 March 2011, not 1 April 2010.
TEST_F(Dates, GoToDateGivesTheYearEndForAnyDateOutside)
{
    const std::pair<QDate, QDate> cases[] = {
        {QDate(2010, 3, 15), kYrTo},   // before the year: still the year's end
        {QDate(2011, 6, 1), kYrTo},
        {kYrFrom, kYrFrom},
        {QDate(2010, 11, 2), QDate(2010, 11, 2)},
    };
    for (const auto& [date, expected] : cases)
        EXPECT_EQ(lib::GoToDate(date), expected) << date.toString(Qt::ISODate).toStdString();
    EXPECT_TRUE(boxes_.boxes().isEmpty());
}

TEST_F(Dates, IsValidDateRefusesADateOutsideTheYearWithOneBox)
{
    EXPECT_TRUE(lib::IsValidDate(kYrTo));
    EXPECT_TRUE(boxes_.boxes().isEmpty());

    boxes_.AnswerDefault();
    EXPECT_FALSE(lib::IsValidDate(QDate(2011, 4, 1)));
    ASSERT_EQ(boxes_.boxes().size(), 1);
    EXPECT_EQ(boxes_.Last().text, "Date is out of financial year");
    EXPECT_EQ(boxes_.Last().title, "Validation Message");
    EXPECT_EQ(boxes_.Last().icon, ui::vbInformation);
}

TEST_F(Dates, AnInvalidDateGivesTheNamedBoxOfEachTest)
{
    // One answer for each of the three calls; the texts are compared in call order.
    boxes_.AnswerDefault(3);
    EXPECT_FALSE(lib::IsToDate(QDate()));
    EXPECT_EQ(lib::GoToDate(QDate()), kYrTo);
    EXPECT_FALSE(lib::IsValidDate(QDate()));
    EXPECT_EQ(boxes_.Texts(), (QStringList{"IsToDate 13 Type mismatch", "GoToDate 13 Type mismatch",
                                           "IsValidDate 13 Type mismatch"}));
    for (const ui::BoxRequest& b : boxes_.boxes()) {
        EXPECT_EQ(b.title, "Information Message");
        EXPECT_EQ(b.icon, ui::vbInformation);
    }
}

struct MonthCase {
    int month, year, days;
};

// 1900 and 2100 divide by 100 but not by 400, so their February has 28 days, while 2000 has 29.
// Year 0 must be read as 2000, since 1900 would give 28. A month outside 1 to 12 gives 0 without a
// box.
TEST_F(Dates, MonthLengths)
{
    const MonthCase cases[] = {
        {1, 2011, 31},  {3, 2011, 31},  {4, 2011, 30},  {5, 2011, 31}, {6, 2011, 30},  {7, 2011, 31},
        {8, 2011, 31},  {9, 2011, 30},  {10, 2011, 31}, {11, 2011, 30}, {12, 2011, 31},
        {2, 2012, 29},  {2, 2011, 28},  {2, 1900, 28},  {2, 2000, 29}, {2, 2100, 28},
        // two-digit years as the date constructor reads them
        {2, 12, 29},    {2, 0, 29},     {2, 29, 28},    {2, 96, 29},   {2, 30, 28},
        {0, 2011, 0},   {13, 2011, 0},  {-2, 2011, 0},
        {4, 10000, 30},   // the year only counts for February
    };
    for (const MonthCase& c : cases)
        EXPECT_EQ(lib::GetMonthDays(c.month, c.year), c.days) << c.month << "/" << c.year;
    EXPECT_TRUE(boxes_.boxes().isEmpty());
}

// Only February needs the year, so 10000 fails here while April of 10000 gives 30 above. The 0 is
// the same value an unknown month gives, but here a box comes with it.
TEST_F(Dates, AFebruaryOfAnImpossibleYearIsReported)
{
    boxes_.AnswerDefault(2);
    EXPECT_EQ(lib::GetMonthDays(2, 10000), 0);
    EXPECT_EQ(lib::GetMonthDays(2, -1), 0);
    ASSERT_EQ(boxes_.boxes().size(), 2);
    EXPECT_EQ(boxes_.Last().text, "GetMonthDays 5 Invalid procedure call or argument");
    EXPECT_EQ(boxes_.Last().title, "Information Message");
}

struct DocDateCase {
    const char* name;
    QDate work, today, expected;
};

// The choice runs in order: the work date if inside the year, else today if inside, else the end
// of the year nearer to today. With work date 9 August 2009 and today 1 October 2010 the first
// fails and the second gives 1 October 2010.
TEST_F(Dates, ANewDocumentStartsOnTheLastWorkingDateOrTodayInsideTheYear)
{
    const DocDateCase cases[] = {
        {"work date inside", QDate(2010, 8, 9), QDate(2010, 10, 1), QDate(2010, 8, 9)},
        {"work date outside, today inside", QDate(2009, 8, 9), QDate(2010, 10, 1), QDate(2010, 10, 1)},
        {"nothing saved yet, today inside", QDate(), QDate(2010, 10, 1), QDate(2010, 10, 1)},
        {"nothing saved yet, today after", QDate(), QDate(2012, 1, 5), kYrTo},
        {"nothing saved yet, today before", QDate(), QDate(2009, 1, 5), kYrFrom},
        {"work date after, today after", QDate(2011, 4, 2), QDate(2011, 5, 1), kYrTo},
        {"today is the last day", QDate(), kYrTo, kYrTo},
    };
    for (const DocDateCase& c : cases)
        EXPECT_EQ(lib::DefaultDocDate(c.work, c.today, kYrFrom, kYrTo), c.expected) << c.name;
    // Both dates are valid, but without year bounds neither counts as inside, and callers get an
    // invalid date.
    EXPECT_FALSE(lib::DefaultDocDate(QDate(2010, 8, 9), QDate(2010, 10, 1), QDate(), QDate()).isValid());
}

TEST_F(Dates, GetDefWorkDtReadsTheProgramState)
{
    // GetDefWorkDt takes today from the clock, so the year is laid around the current date instead
    // of using kYrFrom and kYrTo.
    const QDate today = QDate::currentDate();
    App::state().dtYrFrDt = today.addDays(-100);
    App::state().dtYrToDt = today.addDays(100);
    EXPECT_EQ(lib::GetDefWorkDt(), today);
    App::state().dtWorkDate = today.addDays(-3);
    EXPECT_EQ(lib::GetDefWorkDt(), today.addDays(-3));
    // Now the year ended 40 days ago. The work date of 3 days ago and today both lie after it, so
    // its last day is the answer.
    App::state().dtYrFrDt = today.addDays(-400);
    App::state().dtYrToDt = today.addDays(-40);
    EXPECT_EQ(lib::GetDefWorkDt(), today.addDays(-40));
    EXPECT_TRUE(boxes_.boxes().isEmpty());

    App::state().dtYrFrDt = QDate();
    App::state().dtYrToDt = QDate();
    // Without bounds the function reports the problem and still hands out today, where
    // DefaultDocDate gives an invalid date.
    boxes_.AnswerDefault();
    EXPECT_EQ(lib::GetDefWorkDt(), today);
    EXPECT_EQ(boxes_.Texts(), QStringList{"(01/10) Type mismatch 13 Tarvelo Pharma Retail"});
}

} // namespace
