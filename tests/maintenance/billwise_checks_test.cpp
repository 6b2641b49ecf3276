// The bill-wise checks of "Update Database" on one small year holding a fault of each kind
// beside sound rows: each fault repaired, the sound rows untouched, a second run changing
// nothing.
#include "yearend_fixture.h"

#include "lib/DocIds.h"
#include "maintenance/UpdateDatabase.h"

#include <gtest/gtest.h>

namespace {

class BillWiseChecks : public YearEndTest {
protected:
    static constexpr int kDebtors = 4;
    static constexpr int kSales = 6;
    static constexpr int kOpening = -1;
    static constexpr int kSalesReturn = 90;

    QString Amounts(const QString& where, const db::Params& p = {})
    {
        return Rows(year(), QStringLiteral("Select printf('%.2f', DocAmt) from AgA1 where ") + where +
                                QStringLiteral(" order by AgA1Id"),
                    p);
    }
    QString Applied(const QString& where, const db::Params& p = {})
    {
        return Rows(year(), QStringLiteral("Select printf('%.2f', AdjAmt) from AgA2 where ") + where +
                                QStringLiteral(" order by AgA2Id"),
                    p);
    }
    // A trade document's header of the party (no lines: the checks read only SP).
    void Bill(std::int32_t party, std::int64_t docNo, const QString& pref = QString())
    {
        year().Execute(QStringLiteral("Insert into SP (SPId, DocPref, DocNo, NewId, OldId, SttsId, LocId, GdnId, DocId, "
                                      "DocDate, Act1Id, UpStk, CostId, UserId) values (?, ?, ?, 1, 1, '1', 1, 1, 93, "
                                      "'2025-06-01', ?, '1', 1, 1)"),
                       {Next(year(), QStringLiteral("SP"), QStringLiteral("SPId")), pref, docNo, party});
    }
    // A receipt of the party: the voucher with its line, and the receipt's DocNo.
    std::int64_t Receipt(std::int32_t party, double amount)
    {
        const std::int64_t f1 = AddVoucher(lib::doc::kReceipt, QDate(2025, 6, 5), 1, QStringLiteral("1"), party, amount);
        return f1;
    }
    void SetFile1(const QString& table, const QString& where, std::int64_t file1Id)
    {
        year().Execute(QStringLiteral("Update %1 set File1Id = ? where %2").arg(table, where), {file1Id});
    }
};

} // namespace

TEST_F(BillWiseChecks, ItemsAndAdjustmentsThatNoLongerAgreeWithTheirDocumentsAreRepaired)
{
    std::int32_t p[11];
    for (int i = 0; i < 11; ++i)
        p[i] = AddAccount(QStringLiteral("PARTY %1").arg(i), kDebtors);

    // 1. A sales return no longer in SP adjusted 400.00 against an opening item.
    AddOpBal(p[0], 1000);
    const std::int64_t opening0 = AddItem(year(), {p[0], kOpening, 0, QStringLiteral("1"), 1000});
    Adjust(year(), opening0, {p[0], kSalesReturn, 7, QStringLiteral("2"), 400}, 400);

    // 2. A bill stored with prefix "A " adjusted as "A" against the party's opening credit.
    AddOpBal(p[1], -300);
    Bill(p[1], 8, QStringLiteral("A "));
    const std::int64_t opening1 = AddItem(year(), {p[1], kOpening, 0, QStringLiteral("2"), 300});
    Adjust(year(), opening1, {p[1], lib::doc::kWholesale, 8, QStringLiteral("1"), 900, 1, QStringLiteral("A")}, 300);
    AddItem(year(), {p[1], lib::doc::kWholesale, 8, QStringLiteral("1"), 600, 1, QStringLiteral("a")});

    // 3. Bill 9 moved from party 2 to party 3: party 2's item goes, the 500.00 party 2's
    // receipt applied to it comes back to the receipt as an open item.
    Bill(p[3], 9);
    const std::int64_t moved = AddItem(year(), {p[2], lib::doc::kWholesale, 9, QStringLiteral("1"), 1500});
    const std::int64_t receipt2 = Receipt(p[2], 500);
    Adjust(year(), moved, {p[2], lib::doc::kReceipt, receipt2, QStringLiteral("2"), 500}, 500);
    SetFile1(QStringLiteral("AgA2"), QStringLiteral("DocId = 67"), receipt2);

    // 4. Bill 10 with an item of 700.20 that applied 300.10 of its 1000.30 elsewhere: stays;
    // bill 11 with 700.30 does not fit its 1000.30: goes.
    AddOpBal(p[4], -300.10);
    AddOpBal(p[5], -300.10);
    Bill(p[4], 10);
    Bill(p[5], 11);
    for (const auto& [party, docNo, own] : {std::tuple{p[4], 10, 700.20}, std::tuple{p[5], 11, 700.30}}) {
        const std::int64_t credit = AddItem(year(), {party, kOpening, 0, QStringLiteral("2"), 300.10});
        Adjust(year(), credit, {party, lib::doc::kWholesale, docNo, QStringLiteral("1"), 1000.30}, 300.10);
        AddItem(year(), {party, lib::doc::kWholesale, docNo, QStringLiteral("1"), own});
    }

    // 5. An opening item of a party without an opening balance goes.
    AddItem(year(), {p[6], kOpening, 0, QStringLiteral("1"), 250});

    // 6. Bill 12 of party 7 settled 200.00 by party 8's receipt: released, the item stays.
    Bill(p[7], 12);
    const std::int64_t bill12 = AddItem(year(), {p[7], lib::doc::kWholesale, 12, QStringLiteral("1"), 800});
    const std::int64_t receipt8 = Receipt(p[8], 200);
    Adjust(year(), bill12, {p[8], lib::doc::kReceipt, receipt8, QStringLiteral("2"), 200}, 200);
    SetFile1(QStringLiteral("AgA2"), QStringLiteral("DocId = 67 And ActId = %1").arg(p[8]), receipt8);

    // 7. A receipt of party 9 whose voucher names party 10 only: its adjustment goes; a
    // journal naming party 9 as its header account keeps its adjustment.
    AddOpBal(p[9], 900);
    const std::int64_t opening9 = AddItem(year(), {p[9], kOpening, 0, QStringLiteral("1"), 900});
    const std::int64_t stray = Receipt(p[10], 100);
    const std::int64_t journal = AddVoucher(lib::doc::kJournal, QDate(2025, 6, 6), p[9], QStringLiteral("2"), p[10], 50);
    Adjust(year(), opening9, {p[9], lib::doc::kReceipt, stray, QStringLiteral("2"), 100}, 100);
    Adjust(year(), opening9, {p[9], lib::doc::kJournal, journal, QStringLiteral("2"), 50}, 50);
    SetFile1(QStringLiteral("AgA2"), QStringLiteral("DocId = 67 And ActId = %1").arg(p[9]), stray);
    SetFile1(QStringLiteral("AgA2"), QStringLiteral("DocId = 69"), journal);

    QStringList texts;
    EXPECT_GT(maintenance::ChkBillWiseAdj({}, [&](const QString& t) { texts << t; }), 0);
    ASSERT_EQ(texts.size(), 12);
    EXPECT_EQ(texts.first(), QStringLiteral("Checking step 1 of 12..."));
    EXPECT_EQ(texts.last(), QStringLiteral("Checking step 12 of 12..."));

    const struct {
        const char* what;
        QString now;
        QString expected;
    } cases[] = {
        {"deleted return's adjustment", Applied(QStringLiteral("ActId = ?"), {p[0]}), QString()},
        {"prefix compared trimmed", Applied(QStringLiteral("ActId = ?"), {p[1]}), QStringLiteral("300.00")},
        {"prefix compared in any case", Amounts(QStringLiteral("ActId = ? And DocId = 93"), {p[1]}),
         QStringLiteral("600.00")},
        {"moved bill's item", Amounts(QStringLiteral("ActId = ? And DocId = 93"), {p[2]}), QString()},
        {"receipt gets its 500 back",
         Rows(year(), QStringLiteral("Select DocNo, File1Id, ActEffect, printf('%.2f', DocAmt) from AgA1 where ActId = ? "
                                     "And DocId = 67"),
              {p[2]}),
         QStringLiteral("%1,%1,2,500.00").arg(receipt2)},
        {"700.20 fits 1000.30", Amounts(QStringLiteral("ActId = ? And DocId = 93"), {p[4]}), QStringLiteral("700.20")},
        {"700.30 does not", Amounts(QStringLiteral("ActId = ? And DocId = 93"), {p[5]}), QString()},
        {"opening item without balance", Amounts(QStringLiteral("ActId = ?"), {p[6]}), QString()},
        {"item settled by another party stays", Amounts(QStringLiteral("AgA1Id = ?"), {bill12}), QStringLiteral("800.00")},
        {"its adjustment released", Applied(QStringLiteral("AgA1Id = ?"), {bill12}), QString()},
        {"to the other party's receipt", Amounts(QStringLiteral("ActId = ? And DocId = 67"), {p[8]}),
         QStringLiteral("200.00")},
        {"receipt not naming the party", Applied(QStringLiteral("ActId = ? And DocId = 67"), {p[9]}), QString()},
        {"journal naming it as header", Applied(QStringLiteral("ActId = ? And DocId = 69"), {p[9]}),
         QStringLiteral("50.00")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.now, c.expected) << c.what;

    EXPECT_EQ(maintenance::ChkBillWiseAdj(), 0);
}

// Sales returns' party lines against their parties' rows: an excess cut from the adjustment
// that crosses the line, the shortfall made an open item, a line without rows given its own
// amount; lines of accounts that keep no items are passed over.
TEST_F(BillWiseChecks, PartyLinesOfSalesReturnsAgreeWithTheirItemsAfterwards)
{
    const std::int32_t chemist = AddAccount(QStringLiteral("CITY CHEMIST"), kDebtors);
    const std::int32_t clinic = AddAccount(QStringLiteral("CLINIC"), kDebtors);
    const std::int32_t nursing = AddAccount(QStringLiteral("NURSING HOME"), kDebtors);
    const std::int32_t returns = AddAccount(QStringLiteral("SALES RETURNS"), kSales);

    // A return of 1500.00 for the chemist that applied 800.00, 500.00 and 400.00; posted by a
    // document due 15 days after 10-Jun-2025.
    const std::int64_t big = AddVoucher(kSalesReturn, QDate(2025, 6, 12), returns, QStringLiteral("1"), chemist, 1500);
    for (const double amount : {800.0, 500.0, 400.0}) {
        const std::int64_t bill = AddItem(year(), {chemist, lib::doc::kWholesale, std::int64_t(amount), QStringLiteral("1"),
                                                   amount});
        Adjust(year(), bill, {chemist, kSalesReturn, big, QStringLiteral("2"), 1500}, amount);
    }
    const std::int64_t doc = AddDoc({kSalesReturn, QDate(2025, 6, 10), {}});
    year().Execute(QStringLiteral("Update SP set DueDays = '15' where SPId = ?"), {doc});
    year().Execute(QStringLiteral("Insert into MdlsDefM (MdlDefMId, MdlId, EngnId, MdlFrTrnId, EngnFrTrnId) values (500, "
                                  "20, 1, ?, ?)"),
                   {doc, big});

    // A return of 1000.00 with party lines 250.00 and 750.00 and a line of the returns
    // account, without bill-wise rows and without a link.
    const std::int64_t split = AddVoucher(kSalesReturn, QDate(2025, 7, 1), returns, QStringLiteral("1"), clinic, 250);
    year().Execute(QStringLiteral("Update File1 set DocAmt = 1000 where File1Id = ?"), {split});
    year().Execute(QStringLiteral("Insert into File2 (File2Id, File1Id, ActId, ActEffect, Amt) values (900, ?, ?, '2', "
                                  "750), (901, ?, ?, '1', 1000)"),
                   {split, nursing, split, returns});

    EXPECT_EQ(maintenance::ChkExcessAdj(QStringLiteral("90")), 1);
    EXPECT_EQ(Applied(QStringLiteral("DocId = 90")), QStringLiteral("800.00;500.00"));
    EXPECT_EQ(maintenance::ChkShortAdj(kSalesReturn), 1);
    EXPECT_EQ(Rows(year(), QStringLiteral("Select printf('%.2f', DocAmt), File1Id, DocDate, DueDate, ActEffect from AgA1 "
                                          "where DocId = 90 And ActId = ?"),
                   {chemist}),
              QStringLiteral("200.00,%1,2025-06-12,2025-06-25,2").arg(big));
    EXPECT_EQ(maintenance::ChkMissingAdj(QStringLiteral("90")), 2);
    EXPECT_EQ(Rows(year(), QStringLiteral("Select ActId, printf('%.2f', DocAmt), DueDate from AgA1 where DocId = 90 And "
                                          "DocNo = ? order by ActId"),
                   {split}),
              QStringLiteral("%1,250.00,2025-07-01;%2,750.00,2025-07-01").arg(clinic).arg(nursing));

    for (const auto& check : {std::function<int()>([] { return maintenance::ChkExcessAdj(QStringLiteral("90")); }),
                              std::function<int()>([] { return maintenance::ChkShortAdj(90); }),
                              std::function<int()>([] { return maintenance::ChkMissingAdj(QStringLiteral("90")); })})
        EXPECT_EQ(check(), 0);
}

// A line that fits its adjustments only within a fraction of a paisa is sound.
TEST_F(BillWiseChecks, AmountsAreComparedInWholePaise)
{
    const std::int32_t chemist = AddAccount(QStringLiteral("CITY CHEMIST"), kDebtors);
    const std::int64_t v = AddVoucher(kSalesReturn, QDate(2025, 6, 12), 1, QStringLiteral("1"), chemist, 1000.30);
    for (const double amount : {300.10, 700.20}) {
        const std::int64_t bill = AddItem(year(), {chemist, lib::doc::kWholesale, 1, QStringLiteral("1"), amount});
        Adjust(year(), bill, {chemist, kSalesReturn, v, QStringLiteral("2"), 1000.30}, amount);
    }
    EXPECT_EQ(maintenance::ChkExcessAdj(QStringLiteral("90")), 0);
    EXPECT_EQ(maintenance::ChkShortAdj(kSalesReturn), 0);
    EXPECT_EQ(maintenance::ChkMissingAdj(QStringLiteral("90")), 0);
    EXPECT_EQ(Applied(QStringLiteral("DocId = 90")), QStringLiteral("300.10;700.20"));
}
