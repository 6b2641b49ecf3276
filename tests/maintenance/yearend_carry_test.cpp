// The year-end carries run bare on a company with an open year and its next year.
#include "yearend_fixture.h"

#include "lib/DocIds.h"
#include "platform/ui/MsgBox.h"

#include <QFile>
#include <functional>
#include <gtest/gtest.h>

using yearend::RateBy;

namespace {

const QDate kYearEnd(2026, 3, 31);

} // namespace

TEST_F(YearEndTest, NextYearIsTheYearStartingTheDayAfterTheOpenYearWithItsFile)
{
    const lib::Result<yearend::NextYear> none = yearend::FindNextYear();
    ASSERT_FALSE(none.ok());
    EXPECT_TRUE(none.refusal().is(yearend::Refused::NotGenerated));
    EXPECT_EQ(none.refusal().title, QStringLiteral("Validation Message"));
    EXPECT_TRUE(none.refusal().text.startsWith(QStringLiteral("You had not yet generated next year.\n")));

    const yearend::NextYear next = MakeNextYear();
    EXPECT_EQ(next.oldId, 2);
    EXPECT_EQ(next.from, QDate(2026, 4, 1));
    EXPECT_EQ(next.file, NextFile());

    nx.Close();
    ASSERT_TRUE(QFile::remove(NextFile()));
    const lib::Result<yearend::NextYear> gone = yearend::FindNextYear();
    ASSERT_FALSE(gone.ok());
    EXPECT_TRUE(gone.refusal().is(yearend::Refused::FileMissing));
    EXPECT_EQ(gone.refusal().title, QStringLiteral("File search message"));
    EXPECT_TRUE(gone.refusal().text.startsWith(QStringLiteral("File Name T12.sdb not found.\n")));
}

// --- account balances -----------------------------------------------------------------------

class YearEndAccounts : public YearEndTest {
protected:
    void SetUp() override
    {
        YearEndTest::SetUp();
        hospital = AddAccount(QStringLiteral("CITY HOSPITAL"), 4);
        bank = AddAccount(QStringLiteral("STATE BANK"), 22);
        zen = AddAccount(QStringLiteral("ZEN PHARMA"), 5);
        capital = AddAccount(QStringLiteral("PROPRIETOR CAPITAL"), 1);
        interest = AddAccount(QStringLiteral("INTEREST RECEIVED"), 11);
        rent = AddAccount(QStringLiteral("RENT"), 9);
        AddOpBal(hospital, 1000);
        AddOpBal(bank, 400);
        AddOpBal(capital, -1000);
        AddOpBal(zen, -700);
        AddOpBal(interest, -50);
        // A sale on credit: the hospital owes 500 more, income side carries nothing.
        AddVoucher(lib::doc::kJournal, QDate(2025, 9, 1), hospital, QStringLiteral("1"), interest, 500);
        // A voucher dated after the year's end is not part of the closing balance.
        AddVoucher(lib::doc::kJournal, QDate(2026, 4, 2), hospital, QStringLiteral("1"), interest, 999);
        master().Execute(QStringLiteral("Insert into ActExt (ActExtId, ActId, LocId, CostId, CapShare) values (1, ?, 1, 1, 100)"),
                         {capital});
        App::state().cnSetting.Execute(
            QStringLiteral("Insert into StkSet (StkSetId, NewId, OldId, Prof) values (1, 1, 1, 300)"));
    }
    QString Carried()
    {
        return Rows(nx, QStringLiteral("Select ActId, printf('%.2f', OpAmt), DocPref, DocDate, OldId, CostId from OpBal "
                                       "order by ActId"));
    }
    QString Expected(const std::vector<std::pair<std::int32_t, QString>>& rows)
    {
        QStringList out;
        for (const auto& [act, amt] : rows)
            out << QStringLiteral("%1,%2,Auto,2026-04-01,2,1").arg(act).arg(amt);
        return out.join(QLatin1Char(';'));
    }
    // A list of keys as the JSON array a statement reads by json_each.
    template <class Key>
    static QString KeyList(const std::vector<Key>& keys)
    {
        QStringList out;
        for (const Key k : keys)
            out << QString::number(k);
        return QLatin1Char('[') + out.join(QLatin1Char(',')) + QLatin1Char(']');
    }
    // What the engine's grouping of every posting of the year gives the accounts in the cost
    // centres, to the paisa, by cost centre and account: the opening rows, the vouchers' own
    // postings and their lines under the voucher's cost centre, up to the year's end.
    QString Grouped(const std::vector<int>& costs, const std::vector<std::int32_t>& accounts)
    {
        return Rows(
            year(),
            QStringLiteral(
                "Select CostId, ActId, printf('%.2f', round(Sum(a), 2)) from (Select ActId, ifnull(CostId, 0) as "
                "CostId, OpAmt as a from OpBal where NewId = 1 And OldId = 1 union all Select ActId, "
                "ifnull(CostId, 0), case when ActEffect = '1' then DocAmt when ActEffect = '2' then -DocAmt end "
                "from File1 where NewId = 1 And OldId = 1 And DocDate < '2026-04-01' union all Select "
                "File2.ActId, ifnull(File1.CostId, 0), case when File2.ActEffect = '1' then File2.Amt when "
                "File2.ActEffect = '2' then -File2.Amt end from File2 join File1 on File1.File1Id = "
                "File2.File1Id where File1.NewId = 1 And File1.OldId = 1 And File1.DocDate < '2026-04-01') "
                "where CostId in (select value from json_each(?)) and ActId in (select value from json_each(?)) "
                "group by CostId, ActId having round(Sum(a), 2) <> 0 order by CostId, ActId"),
            {KeyList(costs), KeyList(accounts)});
    }
    // The next year's rows of the accounts, as Grouped gives them.
    QString CarriedOf(const std::vector<std::int32_t>& accounts)
    {
        return Rows(nx,
                    QStringLiteral("Select CostId, ActId, printf('%.2f', OpAmt) from OpBal where ActId in (select "
                                   "value from json_each(?)) order by CostId, ActId"),
                    {KeyList(accounts)});
    }
    std::int32_t hospital = 0, bank = 0, zen = 0, capital = 0, interest = 0, rent = 0;
};

TEST_F(YearEndAccounts, ClosingBalancesLessTheCapitalsProfitShareBalancedByAccount13)
{
    const yearend::NextYear next = MakeNextYear();
    ASSERT_OK(yearend::CarryActBal(next));
    EXPECT_EQ(Carried(), Expected({{13, QStringLiteral("100.00")},
                                   {hospital, QStringLiteral("1500.00")},
                                   {bank, QStringLiteral("400.00")},
                                   {zen, QStringLiteral("-700.00")},
                                   {capital, QStringLiteral("-1300.00")}}));
    const QString keys = Rows(nx, QStringLiteral("Select ActId, OpBalId, DocNo from OpBal where ActId <> 13 order by ActId"));

    // The bank pays the rent: its balance is gone, the difference row follows.
    AddVoucher(lib::doc::kPayment, QDate(2026, 3, 1), bank, QStringLiteral("2"), rent, 400);
    ASSERT_OK(yearend::CarryActBal(next));
    EXPECT_EQ(Carried(), Expected({{13, QStringLiteral("500.00")},
                                   {hospital, QStringLiteral("1500.00")},
                                   {zen, QStringLiteral("-700.00")},
                                   {capital, QStringLiteral("-1300.00")}}));
    QString kept = keys;
    kept.remove(QRegularExpression(QStringLiteral("%1,[^;]*;").arg(bank)));
    EXPECT_EQ(Rows(nx, QStringLiteral("Select ActId, OpBalId, DocNo from OpBal where ActId <> 13 order by ActId")), kept);

    // Balanced rows need no difference row: it goes.
    AddOpBal(hospital, 500);
    ASSERT_OK(yearend::CarryActBal(next));
    EXPECT_EQ(Rows(nx, QStringLiteral("Select count(*) from OpBal where ActId = 13")), QStringLiteral("0"));
}

TEST_F(YearEndAccounts, RowsTypedInTheNextYearForIncomeAccountsAndAccount14Stay)
{
    const yearend::NextYear next = MakeNextYear();
    nx.Execute(QStringLiteral("Insert into OpBal (OpBalId, NewId, OldId, LocId, CostId, ActId, OpAmt, DocPref, DocNo) "
                              "values (50, 1, 2, 1, 1, 14, 250, '', 0), (51, 1, 2, 1, 1, ?, -75, '', 0), "
                              "(52, 1, 2, 1, 1, ?, 99, 'typed', 7)"),
               {interest, hospital});
    ASSERT_OK(yearend::CarryActBal(next));
    EXPECT_EQ(Rows(nx, QStringLiteral("Select OpBalId, ActId, printf('%.2f', OpAmt), DocPref, DocNo from OpBal where "
                                      "OpBalId <= 52 order by OpBalId")),
              QStringLiteral("50,14,250.00,,0;51,%1,-75.00,,0;52,%2,1500.00,typed,7").arg(interest).arg(hospital));
    // 13 balances every other row of the cost centre, the typed ones too.
    EXPECT_EQ(Rows(nx, QStringLiteral("Select printf('%.2f', Sum(OpAmt)) from OpBal")), QStringLiteral("0.00"));
}

TEST_F(YearEndAccounts, NoCostCentreWritesNothing)
{
    const yearend::NextYear next = MakeNextYear();
    master().Execute(QStringLiteral("Delete from CostMst"));
    const lib::Result<> r = yearend::CarryActBal(next);
    ASSERT_FALSE(r.ok());
    EXPECT_TRUE(r.refusal().is(yearend::Refused::NoCostCentre));
    EXPECT_EQ(r.refusal().text, yearend::kNoCostCentreText);
    EXPECT_EQ(r.refusal().title, QStringLiteral("Informative message"));
    EXPECT_EQ(Rows(nx, QStringLiteral("Select count(*) from OpBal")), QStringLiteral("0"));
}

// The carried figures are the year's sums grouped by account and cost centre: what counts
// and what does not, the second cost centre, a balance that comes to nil and rows typed in
// the next year that hold the amount but not the carry's other figures.
TEST_F(YearEndAccounts, CarriedFiguresAreTheYearsSumsByAccountAndCostCentre)
{
    master().Execute(QStringLiteral("Insert into CostMst (CostId, NewId, CostName, LocId) values (2, 1, 'BRANCH', 1)"));
    const QDate lastDay(2026, 3, 31);
    AddVoucher(lib::doc::kJournal, lastDay, hospital, QStringLiteral("1"), zen, 0.10);   // the year's last day counts
    AddVoucher(lib::doc::kPayment, QDate(2026, 2, 1), zen, QStringLiteral("1"), bank, 700.10);   // zen comes to nil
    AddVoucher(lib::doc::kJournal, QDate(2025, 10, 1), hospital, QStringLiteral("2"), bank, 250.25, 2);
    // A header on neither side adds nothing; its line does.
    AddVoucher(lib::doc::kJournal, QDate(2025, 11, 1), hospital, QStringLiteral("0"), bank, 30, 2);
    // A deleted voucher's line left behind, and a voucher of another year in the file: nothing.
    const std::int64_t deleted = AddVoucher(lib::doc::kJournal, QDate(2025, 12, 1), hospital, QStringLiteral("1"), bank, 5000, 2);
    year().Execute(QStringLiteral("Delete from File1 where File1Id = ?"), {deleted});
    const std::int64_t other = AddVoucher(lib::doc::kJournal, QDate(2025, 12, 2), hospital, QStringLiteral("1"), bank, 7000);
    year().Execute(QStringLiteral("Update File1 set OldId = 0 where File1Id = ?"), {other});
    // An opening row without a cost centre belongs to none carried.
    year().Execute(QStringLiteral("Insert into OpBal (OpBalId, NewId, OldId, LocId, CostId, ActId, OpAmt) values (90, "
                                  "1, 1, 1, null, ?, 123)"),
                   {bank});

    const yearend::NextYear next = MakeNextYear();
    // Rows typed in the next year: zen's goes (its balance is nil); the hospital's holds the
    // amount but another remark, the bank's another date: both are written over.
    nx.Execute(QStringLiteral("Insert into OpBal (OpBalId, NewId, OldId, LocId, CostId, ActId, OpAmt, DocPref, DocNo, "
                              "DocDate, OpRmk, UserId, OpExt) values (60, 1, 2, 1, 1, ?, 55, 'Auto', 1, '2026-04-01', '', "
                              "1, ''), (61, 1, 2, 1, 1, ?, 1500.10, 'Auto', 2, '2026-04-01', 'typed', 1, ''), (62, 1, 2, "
                              "1, 1, ?, -300.10, 'Auto', 3, '2026-04-02', '', 1, '')"),
               {zen, hospital, bank});
    ASSERT_OK(yearend::CarryActBal(next));
    const QString carried = QStringLiteral("Select CostId, ActId, printf('%.2f', OpAmt), DocDate, OpRmk from OpBal "
                                           "order by CostId, ActId");
    const struct {
        int cost;
        std::int32_t act;
        const char* amount;
    } expected[] = {{1, 13, "100.00"},         {1, hospital, "1500.10"}, {1, bank, "-300.10"},
                    {1, capital, "-1300.00"}, {2, 13, "-30.00"},        {2, hospital, "-250.25"},
                    {2, bank, "280.25"}};
    QStringList rows;
    for (const auto& e : expected)
        rows << QStringLiteral("%1,%2,%3,2026-04-01,").arg(e.cost).arg(e.act).arg(QLatin1String(e.amount));
    EXPECT_EQ(Rows(nx, carried), rows.join(QLatin1Char(';')));
    EXPECT_EQ(Rows(nx, QStringLiteral("Select OpBalId from OpBal where OpBalId in (60, 61, 62) order by OpBalId")),
              QStringLiteral("61;62"));

    // The same figures as the engine's grouping of every posting gives.
    EXPECT_EQ(CarriedOf({hospital, bank, zen}), Grouped({1, 2}, {hospital, bank, zen}));

    // A second run over the unchanged year leaves every row as it is.
    const QString all = QStringLiteral("Select OpBalId, CostId, ActId, OpAmt, DocPref, DocNo, DocDate, OpRmk, UserId, "
                                       "LocId from OpBal order by OpBalId");
    const QString before = Rows(nx, all);
    ASSERT_OK(yearend::CarryActBal(next));
    EXPECT_EQ(Rows(nx, all), before);
}

// The same figures whatever keys the year's rows hold: vouchers whose keys a table by key
// cannot hold, lines that name their voucher by no whole number, and an account and a cost
// centre past what a table by account and cost centre holds. The cases add up, each carried
// over the one before.
TEST_F(YearEndAccounts, CarriedFiguresAreTheSameWhateverKeysTheRowsHold)
{
    constexpr int kFarCentre = 40;
    constexpr std::int32_t kFarAccount = 200000;
    master().Execute(QStringLiteral("Insert into CostMst (CostId, NewId, CostName, LocId) values (2, 1, 'BRANCH', 1), "
                                    "(?, 1, 'FAR', 1)"),
                     {kFarCentre});
    master().Execute(QStringLiteral("Insert into ActMst (ActId, NewId, OldId, LocId, ActName, ActGrpId) values (?, 1, "
                                    "1, 1, 'FAR PARTY', 4)"),
                     {kFarAccount});
    const yearend::NextYear next = MakeNextYear();
    const QDate day(2025, 8, 1);
    // A voucher with its lines moved to another key.
    const auto moved = [&](std::int64_t voucher, std::int64_t to) {
        year().Execute(QStringLiteral("Update File1 set File1Id = ? where File1Id = ?"), {to, voucher});
        year().Execute(QStringLiteral("Update File2 set File1Id = ? where File1Id = ?"), {to, voucher});
    };
    const auto journal = [&](std::int32_t head, const char* side, std::int32_t line, double amount, int cost = 1) {
        return AddVoucher(lib::doc::kJournal, day, head, QLatin1String(side), line, amount, cost);
    };
    const struct {
        const char* layout;
        std::function<void()> add;
    } cases[] = {
        {"keys as made", [&] { journal(hospital, "1", bank, 120.50); }},
        {"a key far past the others", [&] { moved(journal(zen, "2", bank, 75.25), 5000000000LL); }},
        {"keys spread apart",
         [&] {
             for (const std::int64_t key : {60000LL, 70000LL, 300000LL, 1200000LL})
                 moved(journal(hospital, "2", zen, double(key) / 1000), key);
         }},
        {"a key below 0", [&] { moved(journal(bank, "1", zen, 18.10, 2), -7); }},
        {"a line naming its voucher by a fraction or a text",
         [&] {
             const std::int64_t fraction = journal(bank, "1", hospital, 33);
             year().Execute(QStringLiteral("Update File2 set File1Id = File1Id + 0.5 where File1Id = ?"), {fraction});
             const std::int64_t text = journal(bank, "2", hospital, 44);
             year().Execute(QStringLiteral("Update File2 set File1Id = 'x' || File1Id where File1Id = ?"), {text});
         }},
        {"an account and a cost centre past the table",
         [&] {
             journal(kFarAccount, "1", hospital, 44.40, kFarCentre);
             journal(hospital, "1", kFarAccount, 9.95);
             AddOpBal(kFarAccount, 12.5, kFarCentre);
         }},
    };
    const std::vector<std::int32_t> accounts = {hospital, bank, zen, kFarAccount};
    for (const auto& c : cases) {
        c.add();
        ASSERT_OK(yearend::CarryActBal(next));
        EXPECT_EQ(CarriedOf(accounts), Grouped({1, 2, kFarCentre}, accounts)) << c.layout;
    }
    EXPECT_EQ(Rows(nx, QStringLiteral("Select count(*) from OpBal where ActId = ? And CostId = ?"),
                   {kFarAccount, kFarCentre}),
              QStringLiteral("1"));
}

// --- product stock --------------------------------------------------------------------------

class YearEndStock : public YearEndTest {
protected:
    void SetUp() override
    {
        YearEndTest::SetUp();
        gauze = AddProduct(QStringLiteral("GAUZE"), false);
        batched = AddProduct(QStringLiteral("AMOXY"), true);
        Doc purchase{lib::doc::kPurchase, QDate(2025, 5, 1), {}};
        Line l{gauze, 20, 30.00};
        l.disc1 = 5;
        l.disc2 = 28;   // a purchase line's stockist rate, never a discount
        l.exRate = 12.5;
        l.moved = false;
        purchase.lines = {l, Line{batched, 9, 10.00, kMain, QStringLiteral("X1"), QStringLiteral("30/Jun/2027")}};
        purchase.addOth = 2;
        purchase.lessOth = 1;
        AddDoc(purchase);
        Doc sale{lib::doc::kWholesale, QDate(2025, 6, 1), {}};
        Line s{gauze, 8, 45.00};
        s.moved = false;
        sale.lines = {s};
        saleId = AddDoc(sale);
    }
    std::int32_t gauze = 0, batched = 0;
    std::int64_t saleId = 0;
};

TEST_F(YearEndStock, LastRevisedPurchaseRateTakesTheSecondDiscountFromDisc3)
{
    EXPECT_DOUBLE_EQ(yearend::GetRevPurRate(kYearEnd, gauze, QString::fromLatin1(lib::doc::kPurDocIds), kMain, 1, 0),
                     32.383125);
    year().Execute(QStringLiteral("Update SPDet set Disc3Rate = 10 where PrdId = ?"), {gauze});
    EXPECT_NEAR(yearend::GetRevPurRate(kYearEnd, gauze, QString::fromLatin1(lib::doc::kPurDocIds), kMain, 1, 0),
                32.383125 * 0.9, 1e-9);
    // Another godown holds no purchase line: 0.
    EXPECT_EQ(yearend::GetRevPurRate(kYearEnd, gauze, QString::fromLatin1(lib::doc::kPurDocIds), kStore, 1, 0), 0);
}

// "Last Purchase Rate" takes each godown's latest purchase line of the year: by date, then
// by voucher, then by line, whatever order the purchases were entered in.
TEST_F(YearEndStock, LastPurchaseRateIsTheLatestLineByDateThenVoucherThenLine)
{
    const struct {
        QDate date;
        std::vector<Line> lines;
    } purchases[] = {
        {QDate(2025, 8, 1), {Line{gauze, 1, 31.00}, Line{gauze, 1, 33.00}}},
        {QDate(2025, 8, 1), {Line{gauze, 1, 35.00}}},                 // the same day, a later voucher
        {QDate(2025, 4, 15), {Line{gauze, 1, 40.00}}},                // entered later, dated earlier
        {QDate(2026, 4, 5), {Line{gauze, 1, 99.00}}},                 // after the year's end
        {QDate(2025, 9, 1), {Line{gauze, 2, 50.00, kStore}}},         // another godown
    };
    for (const auto& p : purchases) {
        Doc d{lib::doc::kPurchase, p.date, p.lines};
        for (Line& l : d.lines)
            l.moved = false;
        AddDoc(d);
    }
    const yearend::NextYear next = MakeNextYear();
    ASSERT_OK(yearend::CarryPrdStk(next, RateBy::LastPurchase));
    EXPECT_EQ(Rows(nx, QStringLiteral("Select GdnId, PrdId, Qty, Rate from OpStk order by GdnId")),
              QStringLiteral("%1,%2,16,35;%3,%2,2,50").arg(kMain).arg(gauze).arg(kStore));
}

TEST_F(YearEndStock, ClosingStockPerGodownAtTheChosenRate)
{
    const yearend::NextYear next = MakeNextYear();
    // A row carried into STORE before: the stock there is gone now.
    nx.Execute(QStringLiteral("Insert into OpStk (OpStkId, NewId, OldId, GdnId, LocId, DocId, SrNo, PrdId, Qty, BasQty) "
                              "values (7, 1, 2, 2, 1, 99, 1, ?, 3, 3)"),
               {gauze});
    const struct {
        RateBy by;
        double rate;
    } cases[] = {{RateBy::LastRevisedPurchase, 32.383125},
                 {RateBy::LastPurchase, 30.00},
                 {RateBy::LastSales, 45.00},
                 {RateBy::MasterPurchase, 0.0},   // no master rate, no opening stock
                 {RateBy::MasterSales, 0.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.by));
        ASSERT_OK(yearend::CarryPrdStk(next, c.by));
        db::Recordset rs = nx.OpenRecordset(QStringLiteral(
            "Select PrdId, GdnId, Qty, BasQty, Rate, BasRate, CostId, RefId, DocId, UnitId, OldId from OpStk"));
        ASSERT_FALSE(rs.EOF_());
        EXPECT_EQ(rs[0].toInt(), gauze);
        EXPECT_EQ(rs[1].toInt(), kMain);
        EXPECT_EQ(rs[2].toDouble(), 12);
        EXPECT_EQ(rs[3].toDouble(), 12);
        EXPECT_DOUBLE_EQ(rs[4].toDouble(), c.rate);
        EXPECT_DOUBLE_EQ(rs[5].toDouble(), c.rate);
        EXPECT_EQ(rs[6].toInt(), 0);
        EXPECT_EQ(rs[7].toString(), QStringLiteral("1"));
        EXPECT_EQ(rs[8].toInt(), 99);
        EXPECT_EQ(rs[9].toInt(), 1);
        EXPECT_EQ(rs[10].toInt(), 2);
        rs.MoveNext();
        EXPECT_TRUE(rs.EOF_()) << "one row: no STORE row, no batch product";
    }
    // Sold out: the row goes.
    year().Execute(QStringLiteral("Update SF2 set Qty = 20, BasQty = 20 where SF1Id = (Select EngnFrTrnId from MdlsDefM "
                                  "where MdlFrTrnId = ?)"),
                   {saleId});
    ASSERT_OK(yearend::CarryPrdStk(next, RateBy::LastPurchase));
    EXPECT_EQ(Rows(nx, QStringLiteral("Select count(*) from OpStk")), QStringLiteral("0"));
}

// The carried products and godowns are found by tables over their ids: a product whose id is
// far past the others, or below 0, carries its stock in each godown as any other, and so does
// every product carried before it.
TEST_F(YearEndStock, AProductOfAnyIdCarriesItsStockInEachGodown)
{
    const yearend::NextYear next = MakeNextYear();
    const struct {
        const char* layout;
        std::int32_t id;
    } cases[] = {{"an id below 0", -3}, {"an id far past the others", 5000000}};
    for (const auto& c : cases) {
        const std::int32_t made = AddProduct(QStringLiteral("LINT ") + QLatin1String(c.layout), false);
        master().Execute(QStringLiteral("Update PrdMst set PrdId = ? where PrdId = ?"), {c.id, made});
        Doc purchase{lib::doc::kPurchase, QDate(2025, 7, 1), {Line{c.id, 6, 11.00}, Line{c.id, 4, 12.00, kStore}}};
        for (Line& l : purchase.lines)
            l.moved = false;
        AddDoc(purchase);
        ASSERT_OK(yearend::CarryPrdStk(next, RateBy::LastPurchase));
        EXPECT_EQ(Rows(nx, QStringLiteral("Select GdnId, Qty, Rate from OpStk where PrdId = ? order by GdnId"), {c.id}),
                  QStringLiteral("%1,6,11;%2,4,12").arg(kMain).arg(kStore))
            << c.layout;
    }
    EXPECT_EQ(Rows(nx, QStringLiteral("Select PrdId, GdnId, Qty from OpStk order by PrdId, GdnId")),
              QStringLiteral("-3,%1,6;-3,%2,4;%3,%1,12;5000000,%1,6;5000000,%2,4").arg(kMain).arg(kStore).arg(gauze));
}

// A carry step leaves the next year's planner statistics to that year's own sessions: the
// step's close analyses nothing; the next year's plans read the carried rows by their indexes,
// and the first session that searches them takes their statistics at its close.
TEST_F(YearEndStock, TheNextYearsStatisticsAreTakenByItsOwnSessionsNotByTheCarry)
{
    const yearend::NextYear next = MakeNextYear();
    nx.Close();
    ASSERT_OK(yearend::CarryPrdStk(next, RateBy::LastPurchase));
    const auto statsOfOpStk = [&] {
        db::Connection look;
        look.OpenReadOnly(NextFile());
        if (!look.OpenRecordset(QStringLiteral("Select 1 from sqlite_master where name = 'sqlite_stat1'")).EOF_())
            return Rows(look, QStringLiteral("Select count(*) from sqlite_stat1 where tbl = 'OpStk'"));
        return QStringLiteral("0");
    };
    EXPECT_EQ(statsOfOpStk(), QStringLiteral("0"));

    db::Connection session;
    session.Open(NextFile());
    const QString ofProduct = QStringLiteral("Select Qty, Rate from OpStk where PrdId = ? And NewId = 1 And OldId = 2");
    EXPECT_TRUE(Rows(session, QStringLiteral("Explain query plan ") + ofProduct, {gauze})
                    .contains(QStringLiteral("IX_OpStk_PrdId_NewId_OldId_GdnId_CostId")));
    EXPECT_EQ(Rows(session, ofProduct, {gauze}), QStringLiteral("12,30"));
    session.Close();
    EXPECT_NE(statsOfOpStk(), QStringLiteral("0"));
}
