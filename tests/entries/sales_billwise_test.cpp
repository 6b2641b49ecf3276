// A credit bill's bill-wise rows: settled in the bill-wise window before the save, written in
// the save's own transaction, so the bill and its rows are kept together or not at all.

#include "accounts/billwise/BillWise.h"
#include "entries/document/SalesSave.h"
#include "sales_window_fixture.h"
#include "support/ScriptedDialogs.h"
#include "support/Windows.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

using namespace saleswin;

namespace salesbw {

// Returns the open items (AgA1) and the adjustments (AgA2) as one list of "kind number amount"
// texts. Sorting the kind in descending order puts "item" before "adj", and the number then fixes
// the order inside each kind, so whole lists can be compared.
QStringList Rows(db::Connection& year)
{
    QStringList out;
    for (auto rs = year.OpenRecordset(QStringLiteral("select 'item', DocPref || DocNo, DocAmt from AgA1 union all "
                                                     "select 'adj', DocPref || DocNo, AdjAmt from AgA2 order by 1 desc, 2"));
         !rs.EOF_(); rs.MoveNext())
        out << QStringLiteral("%1 %2 %3").arg(rs[0].toString(), rs[1].toString(), rs[2].toString());
    return out;
}

} // namespace salesbw

using namespace salesbw;

class SalesBillWiseRows : public SalesWindow {
protected:
    void SetUp() override
    {
        SalesWindow::SetUp();
        SetFormOptions(QStringLiteral("000102000000000000000"));
        SetThisComputer();
        // An open item R1 of 300.00 for account 31. Its ActEffect '2' is opposite to the '1' a
        // credit bill writes, so the bill can be settled against it.
        year().Execute(QStringLiteral("insert into AgA1 (AgA1Id, NewId, OldId, LocId, DocId, DocPref, DocNo, DocDate, ActId, "
                                      "GrpId, ActEffect, DocAmt) values (1, 1, 1, 1, 15, 'R', 1, '2010-04-02', 31, 4, '2', 300)"));
    }
};

TEST_F(SalesBillWiseRows, ANewCreditBillShowsThePartysItemsBeforeItIsSaved)
{
    const struct {
        const char* how;
        bool saveAndClose;
        QStringList rows;
    } cases[] = {
        // The window's first bill has no prefix.
        {"Save && Close", true, {"item 1 700", "item R1 300", "adj 1 300"}},
        {"closed otherwise: all on account", false, {"item 1 1000", "item R1 300"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        // The cases share one year file. Clearing the last bill lets the next one be number 1 with
        // File1Id 1 again; the delete from AgA1 is limited to DocId 93 so that R1 stays.
        year().Execute(QStringLiteral("delete from AgA1 where DocId = 93; delete from AgA2; delete from SPDet; delete from SP; "
                                      "delete from File1; delete from File2; delete from MdlsDefM; delete from SF1; "
                                      "delete from SF2"));
        FrmSalesPhrmI* w = Open(kDocWholesale, 0);
        ASSERT_TRUE(w);
        w->CmdNew->click();
        w->DTPDate->setDate(QDate(2010, 4, 10));
        w->DTPDueDate->setDate(QDate(2010, 4, 10));
        w->optCredit->click();
        w->CmbParty->setCurrentIndex(w->CmbParty->findText(QStringLiteral("D'Souza Traders")));
        PutLines(w, {Cotton(10, 100)});
        // Set before the click on Save, because the modal window opens and is answered while that
        // click is still running.
        testsupport::WhenModalShows([&](QDialog* adj) {
            ASSERT_TRUE(adj);
            EXPECT_EQ(adj->windowTitle(), QStringLiteral("Bill Wise Adjustment"));
            EXPECT_EQ(adj->findChild<QLabel*>(QStringLiteral("lblAccount"))->text(), QStringLiteral("D'Souza Traders"));
            // The bill is 10 x 100 = 1000.00 and R1 is already set against it, leaving 1000 - 300
            // = 700.00.
            EXPECT_EQ(adj->findChild<QLabel*>(QStringLiteral("lblUnAdjust"))->text(), QStringLiteral("700.00"));
            EXPECT_EQ(Count(QStringLiteral("SP")), 0);   // nothing saved while it waits for the user
            EXPECT_FALSE(year().InTransaction());
            if (c.saveAndClose)
                adj->findChild<QPushButton*>(QStringLiteral("CmdSaveClose"))->click();
            else
                adj->reject();
        });
        w->cmdSave->click();
        // Closing the window does not cancel the save; it only drops the allocation, so the bill's
        // item is the full 1000 instead of 700 with an adjustment of 300.
        EXPECT_TRUE(w->SaveOk());
        EXPECT_EQ(Rows(year()), c.rows);
        EXPECT_EQ(Count(QStringLiteral("AgA1"), QStringLiteral("DocId = 93 and File1Id = 1 and ActEffect = '1'")), 1);
        delete window_;
        // The fixture's pointer must not outlive the window, and the next case opens its own.
        window_ = nullptr;
    }
}

TEST_F(SalesBillWiseRows, ABillWhoseRowsCannotBeWrittenIsNotSavedEither)
{
    SalesBill bill = Bill({Cotton(10, 100)});
    lib::Result<BillCheck> check = BillValid(bill, {}, [](const QString&, const QString&) { return true; });
    ASSERT_TRUE(check);
    SalesBillWise billWise;
    billWise.doc = billwise::ListOpenItems(year(), master(), BillWiseKey(bill.header, kParty, 0, bill.footer.rndNet));
    // The amount is in hundredths: 30000 is the whole 300.00 of R1.
    ASSERT_EQ(billWise.doc->Adjusted(), 30000);
    // Another computer settles 100.00 of the receipt after the allocation was made.
    db::Connection other;
    other.Open(App::state().strYearPath);
    // R1 now has 300 - 100 = 200 left, less than the 300 this bill still holds in its allocation,
    // so the save has to check against the file and not the list read earlier.
    other.Execute(QStringLiteral("insert into AgA2 (AgA2Id, AgA1Id, NewId, OldId, LocId, DocId, DocPref, DocNo, ActId, "
                                 "ActEffect, DocAmt, AdjAmt) values (9, 1, 1, 1, 1, 93, 'X', 9, 31, '1', 100, 100)"));
    const lib::Result<SalesBillKeys> saved = SaveBill(bill, {}, salesfx::Wholesale(), check.value(), &billWise);
    ASSERT_FALSE(saved);
    EXPECT_TRUE(saved.refused(SaveRefused::BillWise));
    EXPECT_EQ(saved.refusal().text, QStringLiteral("Amount is greater than Doc Amount."));
    EXPECT_EQ(Count(QStringLiteral("SP")), 0);
    EXPECT_EQ(Count(QStringLiteral("File1")), 0);
    // Only the other computer's adjustment remains. R1 still reads 300 because a settlement is a
    // row in AgA2 and does not reduce the item's DocAmt.
    EXPECT_EQ(Rows(year()), (QStringList{"item R1 300", "adj X9 100"}));
}
