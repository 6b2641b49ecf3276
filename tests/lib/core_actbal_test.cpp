// Account balances from opening balances and vouchers (header accounts and line accounts),
// by date, cost centre, company and year; debit and credit totals of a period; the
// balance as "300.00 Cr" text.

#include "core_fixture.h"
#include "lib/ActBal.h"
#include "lib/BalText.h"

namespace act_bal {

enum Act { CASH = 1, SALES = 2, INTEREST_PAID = 20, PARTY = 31, OTHER = 32 };

class CoreActBal : public CoreDb {
protected:
    void SetUp() override
    {
        CoreDb::SetUp();
        AddOpBal(CASH, 1000);
        AddOpBal(PARTY, -500);
        AddOpBal(PARTY, 999, 0, /*newId=*/2);   // another company
        AddOpBal(PARTY, 999, 0, 1, /*oldId=*/2); // another year
        // A payment of 300 from cash for interest on 15 June.
        AddVoucher(68, D(2010, 6, 15), CASH, QStringLiteral("2"), 300, {{INTEREST_PAID, QStringLiteral("1"), 300}});
        // The posting of a sale of 200 to the party on 1 July.
        AddVoucher(93, D(2010, 7, 1), PARTY, QStringLiteral("1"), 200, {{SALES, QStringLiteral("2"), 200}});
        // Vouchers of another company and year never count.
        AddVoucher(68, D(2010, 6, 15), CASH, QStringLiteral("2"), 5000, {{INTEREST_PAID, QStringLiteral("1"), 5000}},
                   0, /*newId=*/2);
        AddVoucher(68, D(2010, 6, 15), CASH, QStringLiteral("2"), 7000, {{INTEREST_PAID, QStringLiteral("1"), 7000}},
                   0, 1, /*oldId=*/2);
    }

    double Bal(std::int32_t act, const char* code, const QDate& day, int cost = 0)
    {
        lib::AppState& s = App::state();
        return lib::QAActBal(act, day, QString::fromLatin1(code), s.cnYear, s.cnMaster, 1, 1, QStringLiteral("1"),
                             std::int16_t(cost));
    }
    double Side(std::int32_t act, const QDate& from, const QDate& to, const char* side, int mode = 1, int cost = 0)
    {
        lib::AppState& s = App::state();
        return lib::QAActOrCr(act, from, to, QString::fromLatin1(side), s.cnYear, s.cnMaster, 1, 1,
                              QStringLiteral("1"), std::int16_t(mode), std::int16_t(cost));
    }
};

TEST_F(CoreActBal, BalancesFromOpeningBalancesHeadersAndLines)
{
    struct Case {
        std::int32_t act;
        const char* code;
        QDate day;
        double expected;
    };
    const Case cases[] = {
        {CASH, "OP", D(2010, 4, 1), 1000},          // first day: the opening balance alone
        {CASH, "OP", D(2010, 6, 15), 1000},         // the payment of the day is not in its opening
        {CASH, "CL", D(2010, 6, 15), 700},          // header credit
        {CASH, "cl", D(2010, 6, 15), 700},
        {INTEREST_PAID, "CL", D(2010, 6, 15), 300}, // line debit
        {INTEREST_PAID, "OP", D(2010, 6, 15), 0},
        {PARTY, "CL", D(2011, 3, 31), -300},        // -500 opening, +200 sale
        {PARTY, "OP", D(2010, 7, 1), -500},
        {SALES, "CL", D(2011, 3, 31), -200},
        {CASH, "XX", D(2010, 4, 1), 700},           // no date condition: the whole year file
        {OTHER, "CL", D(2011, 3, 31), 0},           // no opening, no voucher
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(Bal(c.act, c.code, c.day), c.expected)
            << c.act << " " << c.code << " " << c.day.toString(Qt::ISODate).toStdString();
    EXPECT_EQ(lib::FmtDrCr(Bal(PARTY, "CL", D(2011, 3, 31))), QStringLiteral("300.00 Cr"));
    EXPECT_EQ(lib::FmtDrCr(Bal(CASH, "CL", D(2011, 3, 31))), QStringLiteral("700.00 Dr"));
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

// Before the year's first voucher a balance is the opening rows' alone; a voucher dated earlier
// (of the company's year, as a header or a line) still counts, another company's never.
TEST_F(CoreActBal, AnOpeningBeforeTheFirstVoucherAndAVoucherDatedEarlier)
{
    EXPECT_DOUBLE_EQ(Bal(PARTY, "OP", D(2010, 4, 1)), -500);
    EXPECT_DOUBLE_EQ(Bal(CASH, "OP", D(2010, 6, 15)), 1000);   // the first vouchers are of that day
    // Another company's voucher on the last day before the year, then the company's own.
    AddVoucher(68, D(2010, 3, 31), CASH, QStringLiteral("2"), 80, {{PARTY, QStringLiteral("1"), 80}}, 0,
               /*newId=*/2);
    EXPECT_DOUBLE_EQ(Bal(PARTY, "OP", D(2010, 4, 1)), -500);
    AddVoucher(68, D(2010, 3, 31), CASH, QStringLiteral("2"), 50, {{PARTY, QStringLiteral("1"), 50}});
    struct Case {
        std::int32_t act;
        const char* code;
        QDate day;
        double expected;
    } const cases[] = {
        {PARTY, "OP", D(2010, 4, 1), -450},   // the line
        {CASH, "OP", D(2010, 4, 1), 950},     // the header
        {CASH, "OP", D(2010, 3, 31), 1000},   // the voucher's own day
        {PARTY, "CL", D(2011, 3, 31), -250},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(Bal(c.act, c.code, c.day), c.expected)
            << c.act << " " << c.code << " " << c.day.toString(Qt::ISODate).toStdString();
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

TEST_F(CoreActBal, CostCentreKeepsItsOpeningRowsAndHeadersOnly)
{
    AddOpBal(OTHER, 100, /*cost=*/1);
    AddOpBal(OTHER, 40, /*cost=*/2);
    AddVoucher(69, D(2010, 8, 1), OTHER, QStringLiteral("1"), 25, {{CASH, QStringLiteral("2"), 25}}, /*cost=*/1);
    AddVoucher(69, D(2010, 8, 2), OTHER, QStringLiteral("2"), 10, {{CASH, QStringLiteral("1"), 10}}, /*cost=*/2);
    // A line on the account under a header of cost centre 2.
    AddVoucher(69, D(2010, 8, 3), CASH, QStringLiteral("2"), 7, {{OTHER, QStringLiteral("1"), 7}}, /*cost=*/2);
    const QDate end = D(2011, 3, 31);
    EXPECT_DOUBLE_EQ(Bal(OTHER, "CL", end), 100 + 40 + 25 - 10 + 7);
    EXPECT_DOUBLE_EQ(Bal(OTHER, "CL", end, 1), 125);
    EXPECT_DOUBLE_EQ(Bal(OTHER, "CL", end, 2), 40 - 10 + 7);
    EXPECT_DOUBLE_EQ(Bal(OTHER, "CL", end, 3), 0);
}

TEST_F(CoreActBal, BalanceIsRoundedToTwoDecimalsTheSidesAreNot)
{
    AddVoucher(69, D(2010, 9, 1), OTHER, QStringLiteral("1"), 1234.567, {{CASH, QStringLiteral("2"), 1234.567}});
    EXPECT_DOUBLE_EQ(Bal(OTHER, "CL", D(2011, 3, 31)), 1234.57);
    EXPECT_DOUBLE_EQ(Side(OTHER, D(2010, 4, 1), D(2011, 3, 31), "DR"), 1234.567);
}

TEST_F(CoreActBal, DebitAndCreditTotalsOfAPeriod)
{
    const QDate first = D(2010, 4, 1), last = D(2011, 3, 31);
    struct Case {
        std::int32_t act;
        QDate from, to;
        const char* side;
        int mode;
        double expected;
    };
    const Case cases[] = {
        {PARTY, first, last, "DR", 1, 200},           // the sale
        {PARTY, first, last, "CR", 1, 500},           // the credit opening balance, positive
        {PARTY, first, last, " cr ", 1, 500},         // side trimmed, any case
        {PARTY, D(2010, 4, 2), last, "CR", 1, 0},     // after the first day: no opening balance
        {PARTY, D(2010, 7, 1), D(2010, 7, 1), "DR", 1, 200},
        {PARTY, D(2010, 7, 2), last, "DR", 1, 0},
        {CASH, first, last, "DR", 1, 1000},
        {CASH, first, last, "CR", 1, 300},
        {CASH, D(2010, 6, 1), D(2010, 6, 1), "CR", 2, 300},   // the month of the from date
        {CASH, D(2010, 7, 1), D(2010, 7, 1), "CR", 2, 0},
        {CASH, D(2010, 7, 1), D(2010, 7, 1), "CR", 9, 300},   // no period condition
        {INTEREST_PAID, first, last, "DR", 1, 300},
        {PARTY, first, last, "XX", 1, 0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(Side(c.act, c.from, c.to, c.side, c.mode), c.expected)
            << c.act << " " << c.side << " mode " << c.mode << " from "
            << c.from.toString(Qt::ISODate).toStdString();
    // The balance of the period is DR - CR, as the callers take it.
    EXPECT_DOUBLE_EQ(Side(PARTY, first, last, "DR") - Side(PARTY, first, last, "CR"), Bal(PARTY, "CL", last));
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

TEST_F(CoreActBal, AFailingSumShowsTheBoxAndCountsZero)
{
    year().Execute(QStringLiteral("drop table File2"));
    boxes.AnswerDefault();
    EXPECT_DOUBLE_EQ(Bal(CASH, "CL", D(2011, 3, 31)), 700);   // opening and header still count
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_TRUE(boxes.Last().text.startsWith(QStringLiteral("QAActBal ")));
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Information Message"));
}

TEST(CoreBalText, SignedBalanceAsDebitOrCreditText)
{
    const std::pair<double, const char*> cases[] = {
        {-1234.5, "1234.50 Cr"}, {1234.5, "1234.50 Dr"}, {0, "0.00 Dr"},     {-0.004, "0.00 Cr"},
        {0.004, "0.00 Dr"},      {-300, "300.00 Cr"},    {1e6, "1000000.00 Dr"},
    };
    for (const auto& [amount, text] : cases)
        EXPECT_EQ(lib::FmtDrCr(amount), QString::fromLatin1(text)) << amount;
}

} // namespace act_bal
