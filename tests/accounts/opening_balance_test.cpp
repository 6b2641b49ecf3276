// Opening balances: the totals and difference of a cost centre, and the save that replaces
// its rows, books the difference and the stock value, and renews the parties' opening items
// in one transaction.

#include "accounts/billwise/FrmBilAdjDoc.h"
#include "accounts/billwise/OpeningBalances.h"
#include "backoffice_fixture.h"
#include "lib/BalText.h"
#include "support/ScriptedDialogs.h"
#include "support/StatementProbe.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include "platform/ui/FlexGrid.h"

namespace opening_balance_test {

using backoffice_test::BackOfficeTest;
using backoffice_test::kCreditor;
using backoffice_test::kDebtor;
using backoffice_test::kIncome;
using backoffice_test::kOtherDebtor;
using billwise::OpBalLine;

OpBalLine Line(std::int32_t actId, double amount, const char* drCr, const char* remark = "")
{
    OpBalLine l;
    l.actId = actId;
    l.amount = amount;
    l.drCr = QString::fromLatin1(drCr);
    l.remark = QString::fromLatin1(remark);
    return l;
}

class OpeningBalanceTest : public BackOfficeTest {
protected:
    billwise::OpBalSave sheet(std::int32_t costId, std::vector<OpBalLine> lines, const QString& stock)
    {
        billwise::OpBalSave s;
        s.newId = 1;
        s.oldId = 1;
        s.locId = 1;
        s.costId = costId;
        s.yearStart = QDate(2010, 4, 1);
        s.lines = std::move(lines);
        s.stockText = stock;
        return s;
    }
    // Each party's opening item settled in the bill-wise window, as the save of the window
    // settles it: `act` (when given) works the window, then "&Save && Close". The accounts the
    // windows showed go to `shown`.
    std::optional<std::vector<billwise::OpeningItemRows>> settle(const billwise::OpBalSave& s,
                                                                 std::function<void(billwise::FrmBilAdjDoc&)> act = {})
    {
        ScriptedDialogs dialogs;
        dialogs.On<billwise::FrmBilAdjDoc>(QStringLiteral("FrmBilAdjDoc"), [&](billwise::FrmBilAdjDoc& w) {
            EXPECT_FALSE(year().InTransaction());
            shown << w.lblAccount->text();
            if (act)
                act(w);
            w.CmdSaveClose->click();
        });
        return billwise::SettleOpeningItems(s);
    }
    // The save as the window makes it: the items settled as listed, then the one save.
    void save(const billwise::OpBalSave& s, std::function<void(billwise::FrmBilAdjDoc&)> act = {})
    {
        const auto items = settle(s, std::move(act));
        ASSERT_TRUE(items);
        const lib::Result<> r = billwise::SaveOpeningBalances(year(), master(), s, *items);
        ASSERT_TRUE(r.ok()) << r.refusal().text.toStdString();
    }

    // Types the allocation of the window's first row, as the user does.
    static void typeAllocation(billwise::FrmBilAdjDoc& w, const char* amount)
    {
        w.FG->setFocus();
        w.FG->SetRowCol(1, 6);
        QTest::keyClicks(w.FG, QString::fromLatin1(amount).left(1));
        ASSERT_NE(w.FG->Editor(), nullptr);
        QTest::keyClicks(w.FG->Editor(), QString::fromLatin1(amount).mid(1));
        QTest::keyClick(w.FG->Editor(), Qt::Key_Return);
    }

    QStringList shown;
    QStringList openingItems()
    {
        return rowsOf(year(), QStringLiteral("select ActId, DocId, DocPref, DocNo, ActEffect, DocAmt, DocDate, DueDate "
                                             "from AgA1 where DocId = -1 order by ActId, ActEffect"));
    }
};

TEST_F(OpeningBalanceTest, TotalsAndTheDifferenceOfTheShownRows)
{
    struct Case {
        std::vector<OpBalLine> lines;
        const char* stock;
        double dr, cr;
        const char* diff;
    };
    const Case cases[] = {
        {{Line(kDebtor, 1000, "Dr"), Line(kCreditor, 1200, "Cr")}, "150", 1000, 1200, "50.00 Dr"},
        {{}, "150", 0, 0, "150.00 Cr"},
        {{Line(kDebtor, 500, "Dr"), Line(kOtherDebtor, 250.5, "xx")}, "", 750.5, 0, "750.50 Cr"},
        {{Line(kCreditor, 99.99, "Cr")}, "abc", 0, 99.99, "99.99 Dr"},
    };
    for (const Case& c : cases) {
        const billwise::OpTotals t = billwise::CalcOpTotals(c.lines, QString::fromLatin1(c.stock));
        EXPECT_DOUBLE_EQ(t.dr, c.dr);
        EXPECT_DOUBLE_EQ(t.cr, c.cr);
        EXPECT_EQ(lib::FmtDrCr(t.diff), QString::fromLatin1(c.diff));
    }
}

TEST_F(OpeningBalanceTest, SavedRowsAddUpToZeroAndThePartiesGetTheirOpeningItems)
{
    save(sheet(1, {Line(kDebtor, 1000, "Dr", "old dues"), Line(kCreditor, 1200, "Cr"), Line(kIncome, 10, "Cr")}, "150"));
    EXPECT_EQ(opBal(), (QStringList{"31 1 1000.00", "32 1 -1200.00", "33 1 -10.00", "13 1 60.00", "14 1 150.00"}));
    EXPECT_EQ(openingItems(), (QStringList{"31|-1||0|1|1000|2010-04-01|2010-04-01",
                                           "32|-1||0|2|1200|2010-04-01|2010-04-01"}));
    EXPECT_EQ(count(year(), QStringLiteral("select count(*) from AgA1 where ActId = 33")), 0);   // no bill-wise items

    // Saving the same again replaces the rows: nothing is added.
    save(sheet(1, {Line(kDebtor, 1000, "Dr", "old dues"), Line(kCreditor, 1200, "Cr"), Line(kIncome, 10, "Cr")}, "150"));
    EXPECT_EQ(opBal(), (QStringList{"31 1 1000.00", "32 1 -1200.00", "33 1 -10.00", "13 1 60.00", "14 1 150.00"}));
    EXPECT_EQ(openingItems().size(), 2);
    EXPECT_EQ(count(year(), QStringLiteral("select count(*) from AgA2")), 0);

    // A party dropped from the cost centre loses its opening item; an even sheet books no 13.
    save(sheet(1, {Line(kDebtor, 1000, "Dr")}, "0"));
    EXPECT_EQ(opBal(), (QStringList{"31 1 1000.00", "13 1 -1000.00"}));
    EXPECT_EQ(openingItems(), (QStringList{"31|-1||0|1|1000|2010-04-01|2010-04-01"}));
}

TEST_F(OpeningBalanceTest, APartysOpeningItemIsTheNetOfEveryCostCentre)
{
    save(sheet(1, {Line(kDebtor, 1000, "Dr")}, ""));
    save(sheet(2, {Line(kDebtor, 300, "Cr")}, ""));
    EXPECT_EQ(openingItems(), (QStringList{"31|-1||0|1|700|2010-04-01|2010-04-01"}));
    save(sheet(1, {Line(kDebtor, 100, "Dr")}, ""));
    EXPECT_EQ(openingItems(), (QStringList{"31|-1||0|2|200|2010-04-01|2010-04-01"}));
    save(sheet(2, {}, ""));
    EXPECT_EQ(openingItems(), (QStringList{"31|-1||0|1|100|2010-04-01|2010-04-01"}));
}

TEST_F(OpeningBalanceTest, AnOpeningItemSettlesTheOpenItemsOfTheOtherSideAndKeepsWhatOthersApplied)
{
    addItem(15, QStringLiteral("R"), 1, QDate(2010, 5, 1), billwise::kCredit, 400);   // a receipt on account
    save(sheet(1, {Line(kDebtor, 1000, "Dr")}, ""));
    EXPECT_EQ(items(), (QStringList{"15 R1 2 400.00", "-1 0 1 600.00"}));
    EXPECT_EQ(adjustments(), (QStringList{"-1 0 1 -> 15 R1: 1000.00 400.00"}));

    // Saved again with another amount: the receipt is settled again, once.
    save(sheet(1, {Line(kDebtor, 1500, "Dr")}, ""));
    EXPECT_EQ(items(), (QStringList{"15 R1 2 400.00", "-1 0 1 1100.00"}));
    EXPECT_EQ(adjustments(), (QStringList{"-1 0 1 -> 15 R1: 1500.00 400.00"}));
}

// Each party's item is settled in its window before anything is written: a debtor's opening
// debit is offered against its open receipt, and what the window leaves is what is stored.
TEST_F(OpeningBalanceTest, EachPartysItemIsSettledInItsWindowBeforeTheSave)
{
    addItem(15, QStringLiteral("R"), 1, QDate(2010, 5, 1), billwise::kCredit, 400);   // a receipt on account
    const billwise::OpBalSave s = sheet(1, {Line(kDebtor, 1000, "Dr"), Line(kCreditor, 1200, "Cr")}, "");
    QStringList offered;
    const auto settled = settle(s, [&](billwise::FrmBilAdjDoc& w) {
        EXPECT_EQ(opBal(), QStringList());   // nothing written yet
        offered << billwise::AmtText(w.Document().Adjusted());
        if (w.Document().key.actId == kDebtor)
            w.ChZero->click();   // all on account
    });
    ASSERT_TRUE(settled);
    EXPECT_EQ(shown, (QStringList{"D'SOUZA TRADERS", "ALPHA AGENCIES"}));
    EXPECT_EQ(offered, (QStringList{"400.00", "0.00"}));
    EXPECT_EQ(items(), QStringList{"15 R1 2 400.00"});

    ASSERT_TRUE(billwise::SaveOpeningBalances(year(), master(), s, *settled).ok());
    EXPECT_EQ(items(), (QStringList{"15 R1 2 400.00", "-1 0 1 1000.00", "-1 0 2 1200.00"}));
    EXPECT_EQ(adjustments(), QStringList());

    // Saved again, the debtor's window lists its item as saved: the receipt offered, nothing
    // allocated; allocating 250 there stores that.
    shown.clear();
    save(s, [&](billwise::FrmBilAdjDoc& w) {
        if (w.Document().key.actId != kDebtor)
            return;
        EXPECT_TRUE(w.Document().editing);
        EXPECT_EQ(w.Document().Adjusted(), 0);
        typeAllocation(w, "250");
    });
    EXPECT_EQ(shown, (QStringList{"D'SOUZA TRADERS", "ALPHA AGENCIES"}));
    EXPECT_EQ(items(), (QStringList{"15 R1 2 400.00", "-1 0 1 750.00", "-1 0 2 1200.00"}));
    EXPECT_EQ(adjustments(), QStringList{"-1 0 1 -> 15 R1: 1000.00 250.00"});
}

// A party whose net turns to the other side loses its old item (and what it settled) and gets
// one of the new side; a net of 0 takes the item away without a window.
TEST_F(OpeningBalanceTest, ANetThatTurnsSidesReplacesTheItemAndNoneRemovesIt)
{
    addItem(15, QStringLiteral("R"), 1, QDate(2010, 5, 1), billwise::kCredit, 400);
    addItem(93, QStringLiteral("W"), 1, QDate(2010, 6, 1), billwise::kDebit, 300);
    save(sheet(1, {Line(kDebtor, 1000, "Dr")}, ""));
    EXPECT_EQ(adjustments(), QStringList{"-1 0 1 -> 15 R1: 1000.00 400.00"});

    // Now a credit: the new item is offered the bill W1, never its own old item.
    save(sheet(1, {Line(kDebtor, 500, "Cr")}, ""), [&](billwise::FrmBilAdjDoc& w) {
        ASSERT_EQ(w.Document().rows.size(), 1u);
        EXPECT_EQ(w.Document().rows[0].docNo, QStringLiteral("W1"));
        typeAllocation(w, "300");
    });
    EXPECT_EQ(items(), (QStringList{"15 R1 2 400.00", "93 W1 1 300.00", "-1 0 2 200.00"}));
    EXPECT_EQ(adjustments(), QStringList{"-1 0 2 -> 93 W1: 500.00 300.00"});

    shown.clear();
    save(sheet(1, {}, ""));
    EXPECT_EQ(shown, QStringList());
    EXPECT_EQ(items(), (QStringList{"15 R1 2 400.00", "93 W1 1 300.00"}));
    EXPECT_EQ(adjustments(), QStringList());
}

// Balances changed on another computer between the windows and the save: the save refuses and
// writes nothing.
TEST_F(OpeningBalanceTest, BalancesChangedAfterTheyWereSettledAreRefused)
{
    const billwise::OpBalSave mine = sheet(1, {Line(kDebtor, 1000, "Dr")}, "");
    const auto settled = settle(mine);
    ASSERT_TRUE(settled);
    save(sheet(2, {Line(kDebtor, 300, "Cr")}, ""));   // the other computer
    const QStringList before = opBal() + items() + adjustments();

    const lib::Result<> r = billwise::SaveOpeningBalances(year(), master(), mine, *settled);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.refusal().text, billwise::kOpBalChangedText);
    EXPECT_EQ(opBal() + items() + adjustments(), before);
}

TEST_F(OpeningBalanceTest, AFailureAtAnyStatementLeavesThePreviousRows)
{
    save(sheet(1, {Line(kDebtor, 1000, "Dr"), Line(kCreditor, 1200, "Cr")}, "150"));
    const auto snapshot = [&] {
        return opBal() + items() + adjustments();
    };
    const QStringList before = snapshot();
    const billwise::OpBalSave next =
        sheet(1, {Line(kDebtor, 700, "Cr"), Line(kOtherDebtor, 300, "Dr"), Line(kCreditor, 50, "Cr")}, "90");

    const auto settled = settle(next);
    ASSERT_TRUE(settled);
    testsupport::StatementProbe counter;
    counter.Install(year().handle());
    {
        // Counted on a copy of the work: the save runs and is undone.
        db::Transaction outer(year());
        ASSERT_TRUE(billwise::SaveOpeningBalances(year(), master(), next, *settled).ok());
    }
    testsupport::StatementProbe::Remove(year().handle());
    ASSERT_GT(counter.count, 10);
    ASSERT_EQ(snapshot(), before);

    for (int at = 1; at <= counter.count; ++at) {
        testsupport::StatementProbe probe;
        probe.failAt = at;
        probe.Install(year().handle());
        const lib::Result<> r = billwise::SaveOpeningBalances(year(), master(), next, *settled);
        testsupport::StatementProbe::Remove(year().handle());
        if (!probe.fired)
            break;
        EXPECT_FALSE(r.ok()) << "statement " << at;
        EXPECT_EQ(snapshot(), before) << "statement " << at;
    }
    save(next);
    EXPECT_EQ(opBal(), (QStringList{"31 1 -700.00", "35 1 300.00", "32 1 -50.00", "13 1 360.00", "14 1 90.00"}));
}

} // namespace opening_balance_test
