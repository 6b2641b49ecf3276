// Saved sales bills read back: the document as its save wrote it, found by number or SPId,
// browsed along its series, and shown on the window by number entry, the up and down buttons
// and the ledger drill-down.

#include "entries/challan/ChallanSave.h"
#include "entries/document/Patient.h"
#include "entries/frmSrchPhrmDoc.h"
#include "entries/document/SalesLoad.h"
#include "entries/document/SalesSave.h"
#include "sales_window_fixture.h"
#include "shell/frame/CallForms.h"
#include "shell/frame/DrillDownHandOver.h"
#include "support/ScriptedDialogs.h"
#include "support/Windows.h"

#include <QTreeWidget>
#include <map>

#include <QCheckBox>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace saleswin;

namespace salesload {

const QString kAddNew = QStringLiteral("Do you want to add new Sales bill?");
const QString kOtherSettings = QStringLiteral(
    "This bill was saved in different settings. To keep this setting you must edit and save this document, other wise "
    "the the data will be saved as per earlier setting olny.");

} // namespace salesload

using namespace salesload;

// Bills are put in the database through the same check and save that the window uses, not by
// hand-written rows, so these tests break when saving and loading no longer agree. The few direct
// statements make states that a save would not leave, such as a header without lines.
class SalesLoad : public SalesWindow {
protected:
    void SetUp() override
    {
        // Runs before the rest, which builds on what the base fixture has prepared, the master
        // database among it.
        SalesWindow::SetUp();
        SetFormOptions(QStringLiteral("000102000000000000000"));
        SetThisComputer();
        // The area that bills with an areaId of 4 refer to. The window shows its name, NORTH, when
        // such a bill is loaded.
        master().Execute(QStringLiteral("insert into AreaMst (AreaId, NewId, AreaName) values (4, 1, 'NORTH')"));
    }

    // A bill saved as the window saves it (no bill-wise rows).
    SalesBillKeys Save(SalesBill& bill, const SalesOptions& o = salesfx::Wholesale(), const SalesBillKeys& keys = {})
    {
        // The save takes the result of this check, so the check cannot be skipped. The callback
        // answers yes to every question put during it, so no box holds up the test.
        lib::Result<BillCheck> check = BillValid(bill, keys, [](const QString&, const QString&) { return true; });
        EXPECT_TRUE(check) << (check ? "" : check.refusal().text.toStdString());
        // EXPECT does not end the function, and value() may not be asked of a failed result, so a
        // refused bill returns empty keys here.
        if (!check)
            return {};
        // With empty keys this saves a new bill. With the keys of a loaded bill it writes over
        // that bill, which is how the first test saves twice without a second row.
        const lib::Result<SalesBillKeys> saved = SaveBill(bill, keys, o, check.value());
        EXPECT_TRUE(saved) << (saved ? "" : saved.refusal().text.toStdString());
        return saved ? saved.value() : SalesBillKeys{};
    }
    // The number is also used as the quantity, so bills in one series differ in their amounts too.
    // The bill is a local, so callers keep only its keys.
    SalesBillKeys SaveNumbered(const QString& prefix, int no)
    {
        SalesBill b = Bill({Cotton(no, 10)});
        b.header.docPref = prefix;
        b.header.docNo = no;
        return Save(b);
    }
    double DocAmt(std::int32_t file1Id)
    {
        // Reads the first field of the first row without looking whether there is one, so the id
        // must belong to a saved voucher.
        return year().OpenRecordset(QStringLiteral("select DocAmt from File1 where File1Id = ?"), {file1Id})[0].toDouble();
    }
    static void Key(FrmSalesPhrmI* w, Qt::Key key) { QTest::keyClick(w, key); }

    ScriptedDialogs dialogs;
};

// Follows a bill from save to load and back to save. The amounts are picked to be easy to trace: 4
// x 12.5 = 50 and 3 x 20 = 60 give a gross of 110, and 10 % discount on it is 11.
TEST_F(SalesLoad, ASavedBillReadsBackWithItsKeysFooterAndTheBatchBalanceCountingItsOwnIssue)
{
    SalesBill bill = Bill({Tablets(4, 12.5), Cotton(3, 20)});
    bill.header.areaId = 4;
    bill.header.remark = QStringLiteral("URGENT");
    // The bill has to issue its stock for the balance check below to mean something. With stock
    // left alone the balance would be 10 even if the bill's own issue were never added back.
    bill.header.dontUpdateStock = false;
    bill.footer.Box(kChgDiscRate) = 10;
    bill.footer.Box(kChgDiscVal) = 11;
    // Works out the footer before the save, since the discount boxes were filled after the bill
    // was built and the net is stored with the voucher.
    Totals(bill, salesfx::Wholesale());
    const SalesBillKeys keys = Save(bill);

    const std::optional<LoadedBill> loaded = LoadBill(keys.spId, salesfx::Wholesale());
    // LoadBill returns an empty optional when there is nothing to show, so the test stops here
    // before using it.
    ASSERT_TRUE(loaded);
    const SalesBill& b = loaded->bill;
    EXPECT_EQ(loaded->keys.spId, keys.spId);
    EXPECT_EQ(loaded->keys.file1Id, keys.file1Id);
    EXPECT_EQ(loaded->keys.sf1Id, keys.sf1Id);
    EXPECT_EQ(loaded->keys.acctLinkId, keys.acctLinkId);
    EXPECT_EQ(loaded->keys.stkLinkId, keys.stkLinkId);
    EXPECT_EQ(loaded->keys.billActId, kParty);
    // Marks the keys as those of a stored bill, so that a save with them replaces rows and does
    // not add a bill.
    EXPECT_FALSE(loaded->keys.newBill);
    EXPECT_EQ(b.header.docPref, QStringLiteral("A"));
    EXPECT_EQ(b.header.docNo, 1);
    EXPECT_EQ(b.header.docDate, QDate(2010, 4, 10));
    EXPECT_FALSE(b.header.cash);
    EXPECT_EQ(b.header.partyId, kParty);
    EXPECT_EQ(b.header.partyName, QStringLiteral("D'Souza Traders"));
    EXPECT_EQ(b.header.areaId, 4);
    EXPECT_EQ(b.header.gdnId, 1);
    EXPECT_EQ(b.header.remark, QStringLiteral("URGENT"));
    ASSERT_EQ(b.lines.size(), 2u);
    const SalesLine& tab = b.lines[0];
    EXPECT_EQ(tab.prdName, QStringLiteral("PARACETAMOL-TAB-500MG"));
    EXPECT_EQ(tab.prdCode, QStringLiteral("0101001"));
    EXPECT_EQ(tab.unit, QStringLiteral("TAB"));
    EXPECT_EQ(tab.batch, QStringLiteral("B1"));
    EXPECT_EQ(tab.expiry, QStringLiteral("31/Dec/2012"));
    EXPECT_EQ(tab.prdEntId, batch);
    EXPECT_DOUBLE_EQ(tab.qty, 4);
    // Right after a load the stored quantity and the quantity in the cell are the same. They part
    // only when the cell is changed.
    EXPECT_DOUBLE_EQ(tab.savedQty, 4);
    EXPECT_DOUBLE_EQ(tab.rate, 12.5);
    // 10 in stock, 4 issued by this bill: the bill sees its own 4 again.
    EXPECT_DOUBLE_EQ(tab.batchBal, 10);
    EXPECT_DOUBLE_EQ(b.lines[1].totAmt, 60);
    // The footer as stored: the discount boxes and the net of the voucher.
    EXPECT_DOUBLE_EQ(b.footer.Box(kChgDiscRate), bill.footer.Box(kChgDiscRate));
    EXPECT_DOUBLE_EQ(b.footer.Box(kChgDiscVal), bill.footer.Box(kChgDiscVal));
    // The net shown has to be the amount posted with the voucher, not just a figure that was
    // worked out again on loading.
    EXPECT_DOUBLE_EQ(b.footer.rndNet, DocAmt(keys.file1Id));
    EXPECT_DOUBLE_EQ(b.footer.gross, 110);

    // Saved again unchanged: the same rows, the same amounts.
    SalesBill again = loaded->bill;
    // Passing the loaded keys is what makes this an edit. The counts below would rise to two bills
    // and four lines if the save added rows in place of replacing them.
    const SalesBillKeys resaved = Save(again, salesfx::Wholesale(), loaded->keys);
    EXPECT_EQ(resaved.spId, keys.spId);
    EXPECT_EQ(resaved.file1Id, keys.file1Id);
    EXPECT_EQ(Count(QStringLiteral("SP")), 1);
    EXPECT_DOUBLE_EQ(DocAmt(keys.file1Id), bill.footer.rndNet);
    EXPECT_EQ(Count(QStringLiteral("SPDet"), QStringLiteral("SPId = %1").arg(keys.spId)), 2);
}

// The prefix is matched without regard to blanks or case, so " a " finds series A. An empty prefix
// finds nothing here, although in BillBrowse it stands for every series. The document kind counts
// as well: number 7 of the wholesale series is not a retail bill.
TEST_F(SalesLoad, ABillIsFoundByItsSeriesAndNumberAndOnlyWithLines)
{
    const SalesBillKeys keys = SaveNumbered(QStringLiteral("A"), 7);
    struct Case {
        QString prefix;
        std::int32_t no;
        bool found;
    } cases[] = {
        {QStringLiteral(" a "), 7, true},
        {QStringLiteral("A"), 7, true},
        {QStringLiteral("B"), 7, false},
        {QStringLiteral("A"), 8, false},
        {QString(), 7, false},
    };
    // Zero is the answer for no bill, so it can be compared with the expected id in one line.
    for (const Case& c : cases)
        EXPECT_EQ(FindBillId(kDocWholesale, c.prefix, c.no), c.found ? keys.spId : 0) << c.prefix.toStdString() << c.no;
    EXPECT_EQ(FindBillId(kDocRetail, QStringLiteral("A"), 7), 0);

    // A header without lines is no bill.
    year().Execute(QStringLiteral("delete from SPDet where SPId = ?"), {keys.spId});
    EXPECT_EQ(FindBillId(kDocWholesale, QStringLiteral("A"), 7), 0);
    // Loading by id follows the same rule as finding by number, so an id kept from earlier does
    // not open the empty header.
    EXPECT_FALSE(LoadBill(keys.spId, salesfx::Wholesale()));
}

// The same stored bill is loaded twice with different options. Kept in the footer, the tax of the
// line shows as zero and otherSettings is raised. Under the settings it was saved with, the 5 is
// back, so the first load changed only what it returned and not the stored line.
TEST_F(SalesLoad, ABillWithLineTaxLoadedWhileTheFormKeepsTaxInTheFooterShowsZeroTax)
{
    const SalesOptions perLine = salesfx::Wholesale(2);
    // 2 x 50 = 100 with 5 % added on top is 5 of tax, which is why the line total below is 105.
    SalesLine l = Cotton(2, 50);
    l.taxCode = kTaxVATE;
    l.taxType = QStringLiteral("VATE");
    l.sTaxRate = 5;
    l.sTaxVal = 5;
    SalesBill bill = Bill({l}, false, kDocWholesale, perLine);
    // The tax in the product is in its line's total, and so in the bill's.
    bill.lines[0].totAmt = 105;
    // The total of the line was changed after the bill was built, so the totals of the bill must
    // be worked out again before it is saved.
    CalBillTot(bill, perLine, {});
    const SalesBillKeys keys = Save(bill, perLine);

    const std::optional<LoadedBill> inFooter = LoadBill(keys.spId, salesfx::Wholesale(1));
    ASSERT_TRUE(inFooter);
    EXPECT_TRUE(inFooter->otherSettings);
    EXPECT_DOUBLE_EQ(inFooter->bill.lines[0].sTaxVal, 0);
    EXPECT_EQ(inFooter->bill.lines[0].taxCode, 0);

    const std::optional<LoadedBill> same = LoadBill(keys.spId, perLine);
    ASSERT_TRUE(same);
    EXPECT_FALSE(same->otherSettings);
    EXPECT_DOUBLE_EQ(same->bill.lines[0].sTaxVal, 5);
    EXPECT_EQ(same->bill.lines[0].taxType, QStringLiteral("VATE"));
}

// Walking must follow the number and not the order of the ids. The bills are therefore given
// numbers that run against the order in which they were saved.
TEST_F(SalesLoad, TheSeriesButtonsWalkTheBillsInNumberOrderWhateverTheOrderTheyWereSaved)
{
    // Saved in the order 5, 2, 9 (the numbers set after the saves, which number on).
    std::map<int, std::int32_t> ids;
    // The bills are first saved as 55, 52 and 59 and then renumbered in the table to 5, 2 and 9.
    // The map keeps each id under its final number for the checks.
    for (int no : {5, 2, 9}) {
        ids[no] = SaveNumbered(QStringLiteral("E"), 50 + no).spId;
        year().Execute(QStringLiteral("update SP set DocNo = ? where SPId = ?"), {no, ids[no]});
    }
    // A bill in a second series, to show that the walk through E stops at 9 and that a walk
    // without a prefix goes on into F.
    const std::int32_t f1 = SaveNumbered(QStringLiteral("F"), 1).spId;
    using Move = BillBrowse::Move;
    BillBrowse up;
    // Starting from number 0 the first step up lands on the lowest bill, 2, whichever was saved
    // first.
    for (int no : {2, 5, 9}) {
        ASSERT_EQ(up.Step(true, kDocWholesale, QStringLiteral("E"), 0), Move::Shown);
        EXPECT_EQ(up.Current(), ids[no]);
    }
    EXPECT_EQ(up.Step(true, kDocWholesale, QStringLiteral("E"), 0), Move::Last);
    BillBrowse fromFive;
    // The typed number sets where the list opens: up from 5 shows the next higher number, 9, and
    // down from 9 shows 5.
    fromFive.Step(true, kDocWholesale, QStringLiteral("E"), 5);
    EXPECT_EQ(fromFive.Current(), ids[9]);
    BillBrowse down;
    down.Step(false, kDocWholesale, QStringLiteral("E"), 9);
    EXPECT_EQ(down.Current(), ids[5]);
    BillBrowse all;
    all.Step(true, kDocWholesale, QString(), 0);
    EXPECT_EQ(all.Current(), ids[2]) << "every prefix: E before F, each by number";
    // The first step stood on 2 of series E, so three more go to 5, then 9, then across to the
    // single bill of F.
    for (int i = 0; i < 3; ++i)
        all.Step(true, kDocWholesale, QString(), 0);
    EXPECT_EQ(all.Current(), f1);
}

// Covers where a browse begins and how it ends. The prefix and number count when the list opens.
// After that the list itself is walked, so later steps may pass other values and still move along
// series C.
TEST_F(SalesLoad, TheBrowseListWrapsOnceThenStopsAtTheEndsWithTheirBoxFromTheFirstPress)
{
    std::vector<std::int32_t> ids;
    for (int no = 1; no <= 3; ++no)
        ids.push_back(SaveNumbered(QStringLiteral("C"), no).spId);
    // A neighbour that must stay out of the walk. If the list read past its prefix, the step after
    // the third bill would show this one and not report the end.
    SaveNumbered(QStringLiteral("D"), 1);
    using Move = BillBrowse::Move;

    // Up from 3, the last number, has nothing above it and no bill is said to be on screen, so the
    // list starts over at the first bill. Once it is open it does not wrap again: after the third
    // bill it answers Last and stays there.
    BillBrowse up;
    EXPECT_EQ(up.Step(true, kDocWholesale, QStringLiteral("c"), 3), Move::Shown);
    EXPECT_EQ(up.Current(), ids[0]);
    EXPECT_EQ(up.Step(true, kDocWholesale, QStringLiteral("c"), 3), Move::Shown);
    EXPECT_EQ(up.Current(), ids[1]);
    EXPECT_EQ(up.Step(true, kDocWholesale, QString(), 0), Move::Shown);
    EXPECT_EQ(up.Current(), ids[2]);
    EXPECT_EQ(up.Step(true, kDocWholesale, QString(), 0), Move::Last);
    EXPECT_EQ(up.Current(), ids[2]);

    // Down from 1 does not go round to the last bill. It shows the first one, and only the next
    // press reports the end.
    BillBrowse down;
    EXPECT_EQ(down.Step(false, kDocWholesale, QStringLiteral("C"), 1), Move::Shown);
    EXPECT_EQ(down.Current(), ids[0]);
    EXPECT_EQ(down.Step(false, kDocWholesale, QStringLiteral("C"), 1), Move::First);
    // Down from the first bill shown (by its number typed) says so at the first press, and
    // again at the next.
    BillBrowse shownFirst;
    // The last argument is the bill already on screen. Because it is the first of the series,
    // showing it once more would look like a dead press, so the end is reported at once.
    EXPECT_EQ(shownFirst.Step(false, kDocWholesale, QStringLiteral("C"), 1, ids[0]), Move::First);
    EXPECT_EQ(shownFirst.Current(), ids[0]);
    EXPECT_EQ(shownFirst.Step(false, kDocWholesale, QStringLiteral("C"), 1, ids[0]), Move::First);
    // Reaching an end does not close the list. The next press the other way moves on from the
    // first bill to the second.
    EXPECT_EQ(shownFirst.Step(true, kDocWholesale, QStringLiteral("C"), 1, ids[0]), Move::Shown);
    EXPECT_EQ(shownFirst.Current(), ids[1]);
    // A series that stops at its ends says so at the first press up from its last bill shown;
    // with another bill shown it shows the last first.
    for (const bool lastShown : {true, false}) {
        SCOPED_TRACE(lastShown ? "the last shown" : "another shown");
        BillBrowse stops;
        // Turns off the wrap of the first press. Up from 3 now ends at bill 3 and does not start
        // over at bill 1 as it did above.
        stops.StopAtEnds(true);
        // With bill 3 on screen there is nothing new to show and the end is reported. With bill 1
        // on screen, bill 3 is shown first and the next press reports the end. Either way the
        // browse stands on bill 3.
        EXPECT_EQ(stops.Step(true, kDocWholesale, QStringLiteral("C"), 3, lastShown ? ids[2] : ids[0]),
                  lastShown ? Move::Last : Move::Shown);
        EXPECT_EQ(stops.Current(), ids[2]);
        EXPECT_EQ(stops.Step(true, kDocWholesale, QStringLiteral("C"), 3), Move::Last);
    }

    // Without a prefix the series holds every prefix; an empty series stays closed.
    BillBrowse all;
    EXPECT_EQ(all.Step(true, kDocWholesale, QString(), 0), Move::Shown);
    EXPECT_EQ(all.Current(), ids[0]);
    BillBrowse none;
    EXPECT_EQ(none.Step(true, kDocWholesale, QStringLiteral("Z"), 0), Move::Empty);
    // An empty series must not leave the browse open, so that a later press can open a list for
    // another prefix.
    EXPECT_FALSE(none.IsOpen());
}

// Takes the number box through its three outcomes: a known number shows the bill, an unknown one
// answered No puts back what was shown, and an unknown one answered Yes starts a new bill. The
// return value tells whether the typed number was accepted.
TEST_F(SalesLoad, TypingANumberShowsTheBillOrAsksToAddANewOne)
{
    SalesBill bill = Bill({Tablets(4, 12.5)});
    bill.header.areaId = 4;
    // The window shows this as a ticked box, and the balance of the batch stays at the full 10, as
    // there is no issue of this bill to add back.
    bill.header.dontUpdateStock = true;
    const SalesBillKeys keys = Save(bill);
    FrmSalesPhrmI* w = Open(kDocWholesale, 0);
    ASSERT_TRUE(w);

    w->TxtDocPrefix->setText(QStringLiteral(" a "));
    w->TxtDocNo->setText(QStringLiteral("1"));
    // Called directly, so the result can be checked without moving the focus.
    EXPECT_TRUE(w->TxtDocNo_Validate());
    EXPECT_EQ(w->lngTrnId, keys.spId);
    EXPECT_EQ(w->Keys().file1Id, keys.file1Id);
    EXPECT_EQ(w->CmbParty->currentText(), QStringLiteral("D'Souza Traders"));
    EXPECT_EQ(w->CboArea->currentText(), QStringLiteral("NORTH"));
    EXPECT_TRUE(w->ChkUpStk->isChecked());
    EXPECT_EQ(w->FG->TextMatrix(1, int(SalCol::PrdName)), QStringLiteral("PARACETAMOL-TAB-500MG"));
    // "Don't Update Stock": the bill took nothing from the batch.
    EXPECT_EQ(db::Val(w->FG->TextMatrix(1, int(SalCol::BatchBal))), 10);
    for (QWidget* on : std::initializer_list<QWidget*>{w->CmdEdit, w->CmdDelete, w->CmdSearch, w->cmdPrint})
        EXPECT_TRUE(on->isEnabled()) << on->objectName().toStdString();

    // An unknown number: No gives back the number and prefix of the bill shown.
    w->TxtDocPrefix->setText(QStringLiteral("A"));
    w->TxtDocNo->setText(QStringLiteral("9"));
    // The answer has to be lined up before the call, because the box is asked from inside the
    // validation.
    boxes.Expect(kAddNew, ui::vbNo);
    EXPECT_FALSE(w->TxtDocNo_Validate());
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Question"));
    // After No the box must not keep 9 while bill 1 is on screen, or the number shown would not
    // belong to the bill that Edit and Delete act on.
    EXPECT_EQ(w->TxtDocNo->text(), QStringLiteral("1"));
    EXPECT_EQ(w->TxtDocPrefix->text(), QStringLiteral("A"));
    EXPECT_EQ(w->lngTrnId, keys.spId);

    // Yes: a new bill with that number.
    w->TxtDocNo->setText(QStringLiteral("9"));
    // The same question with the other answer. The 9 now stays and the window moves to a new bill
    // that has no id until it is saved.
    boxes.Expect(kAddNew, ui::vbYes);
    EXPECT_TRUE(w->TxtDocNo_Validate());
    EXPECT_EQ(w->TxtDocNo->text(), QStringLiteral("9"));
    EXPECT_EQ(w->TxtDocPrefix->text(), QStringLiteral("A"));
    // The keys of the bill shown before must be dropped. With its spId still in place, a save
    // would fall on the old bill.
    EXPECT_TRUE(w->Keys().newBill);
    EXPECT_EQ(w->Keys().spId, 0);
    EXPECT_TRUE(w->cmdSave->isEnabled());
    // While a bill is being added its number is fixed and there is no saved bill to edit, delete
    // or print. Browsing is off as well, as it would replace what has been entered.
    for (QWidget* off : std::initializer_list<QWidget*>{w->TxtDocNo, w->CmdEdit, w->CmdDelete, w->cmdUp, w->cmdPrint})
        EXPECT_FALSE(off->isEnabled()) << off->objectName().toStdString();
}

// F8 is pressed while a saved bill is on screen, which is the case where old keys or cells could
// be carried over. Bill 1 is the only one in series A, so the new number is 2 and the prefix
// stays.
TEST_F(SalesLoad, NewFromAShownBillStartsAnEmptyBillUnderTheNextNumber)
{
    SalesBill bill = Bill({Tablets(4, 12.5)});
    const SalesBillKeys keys = Save(bill);
    FrmSalesPhrmI* w = Open(kDocWholesale, 0);
    ASSERT_TRUE(w);
    w->TxtDocPrefix->setText(QStringLiteral("A"));
    w->TxtDocNo->setText(QStringLiteral("1"));
    ASSERT_TRUE(w->TxtDocNo_Validate());
    // Makes sure that the bill really is on screen first. Without it the checks for empty boxes
    // would also pass on a window that had shown nothing.
    ASSERT_EQ(w->lngTrnId, keys.spId);

    QTest::keyClick(w, Qt::Key_F8);
    EXPECT_EQ(w->lngTrnId, 0);
    EXPECT_TRUE(w->Keys().newBill);
    EXPECT_EQ(w->Keys().spId, 0);
    EXPECT_EQ(w->TxtDocPrefix->text(), QStringLiteral("A"));
    EXPECT_EQ(w->TxtDocNo->text(), QStringLiteral("2"));
    // Nothing of the bill shown comes along: no lines, no party, no totals.
    EXPECT_TRUE(w->Bill().lines.empty());
    // Row 1 is where the first line of the old bill stood. The grid is looked at as well as the
    // bill, since one could be cleared without the other.
    EXPECT_TRUE(w->FG->TextMatrix(1, int(SalCol::PrdName)).isEmpty());
    EXPECT_TRUE(w->CmbParty->currentText().isEmpty());
    EXPECT_EQ(db::Val(w->LblRndNet->text()), 0);
    EXPECT_TRUE(w->cmdSave->isEnabled());
}

// The same walk as in the browse tests, now through the window, with the box for each end. The
// list stays open from press to press until Cancel closes it.
TEST_F(SalesLoad, TheUpAndDownButtonsStepAlongTheSeries)
{
    for (int no = 1; no <= 3; ++no)
        SaveNumbered(QStringLiteral("C"), no);
    FrmSalesPhrmI* w = Open(kDocWholesale, 0);
    ASSERT_TRUE(w);
    // Up is the next bill and shows as forward, after down shown as back.
    EXPECT_EQ(w->cmdUp->text(), QStringLiteral(">"));
    EXPECT_EQ(w->cmdDown->text(), QStringLiteral("<"));
    EXPECT_LT(w->cmdDown->geometry().x(), w->cmdUp->geometry().x());
    w->TxtDocPrefix->setText(QStringLiteral("C"));
    // The number is typed but not validated, so no bill is on screen. Up from 3 therefore goes
    // round to bill 1, as the browse does when nothing is shown.
    w->TxtDocNo->setText(QStringLiteral("3"));
    w->cmdUp->click();
    EXPECT_EQ(w->TxtDocNo->text(), QStringLiteral("1"));
    w->cmdUp->click();
    EXPECT_EQ(w->TxtDocNo->text(), QStringLiteral("2"));
    // Page Up in the prefix box does the same as the up button and goes on in the same list.
    QTest::keyClick(w->TxtDocPrefix, Qt::Key_PageUp);
    EXPECT_EQ(w->TxtDocNo->text(), QStringLiteral("3"));
    // At the end the box comes up and the bill stays. The press down that follows moves from 3 to
    // 2, so reporting the end did not lose the place.
    boxes.Expect(QStringLiteral("Last Bill of the series"));
    w->cmdUp->click();
    EXPECT_EQ(w->TxtDocNo->text(), QStringLiteral("3"));
    w->cmdDown->click();
    EXPECT_EQ(w->TxtDocNo->text(), QStringLiteral("2"));
    EXPECT_TRUE(w->CmdEdit->isEnabled());

    // Down from the first bill typed by its number says so at the first press.
    w->CmdCancel->click();
    w->TxtDocPrefix->setText(QStringLiteral("C"));
    w->TxtDocNo->setText(QStringLiteral("1"));
    // Validating puts bill 1 on screen, unlike the typed 3 above. The browse then knows it is
    // shown and reports the first bill at once.
    ASSERT_TRUE(w->TxtDocNo_Validate());
    boxes.Expect(QStringLiteral("First Bill of the series"));
    w->cmdDown->click();
    EXPECT_EQ(w->TxtDocNo->text(), QStringLiteral("1"));

    // Cancel closes the list; an empty series says so.
    w->CmdCancel->click();
    w->TxtDocPrefix->setText(QStringLiteral("Z"));
    boxes.Expect(QStringLiteral("No records"));
    w->cmdDown->click();
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Search Bill"));
    // After a search in an empty series the window still shows no bill.
    EXPECT_EQ(w->lngTrnId, 0);
}

// Starts from the voucher id, as a ledger line knows only that, and expects the sales window to
// find the bill that belongs to it. The window must also open as wholesale and not as cash, which
// it can only learn from the saved bill.
TEST_F(SalesLoad, ALedgerLineOpensTheWholesaleBill)
{
    SalesBill bill = Bill({Cotton(3, 20)});
    const SalesBillKeys keys = Save(bill);
    QWidget* shown = shell::CallForms(keys.file1Id, year(), master(), forms);
    // The cast gives null when another kind of window was opened, and the next line then stops the
    // test before it is used. The window is kept in the fixture's member and not in a local.
    window_ = qobject_cast<FrmSalesPhrmI*>(shown);
    ASSERT_TRUE(window_);
    EXPECT_EQ(window_->intLocalDocId, kDocWholesale);
    EXPECT_EQ(window_->pubSalCash, 0);
    EXPECT_EQ(window_->lngTrnId, keys.spId);
    EXPECT_EQ(window_->TxtDocNo->text(), QStringLiteral("1"));
    EXPECT_TRUE(window_->CmdEdit->isEnabled());
    // The id handed over has to be taken back to 0 after use. Left in place, it would still be
    // there for the next window that reads it.
    EXPECT_EQ(shell::DrillDownHandOver::Get().lngCallTrnId, 0);
}

// The dates and numbers are chosen so that sorting as text would fail: "02/May/2010" comes before
// "20/Apr/2010" by its letters, and "A10" before "A9". Only a sort by the real date gives the
// order expected here. The bill of the later date is also saved first, so the order of saving does
// not help either.
TEST_F(SalesLoad, SearchForVoucherListsTheBillsSortsByDateAndCancelShowsTheBillAgain)
{
    SalesBill later = Bill({Cotton(1, 10)});
    later.header.docNo = 10;
    later.header.docDate = QDate(2010, 5, 2);
    // The due date is moved along with the document date, so that it does not stay at the date the
    // bill was built with.
    later.header.dueDate = later.header.docDate;
    const SalesBillKeys a = Save(later);
    SalesBill earlier = Bill({Cotton(2, 10)});
    earlier.header.docNo = 9;
    earlier.header.docDate = QDate(2010, 4, 20);
    earlier.header.dueDate = earlier.header.docDate;
    const SalesBillKeys b = Save(earlier);
    // The row is written directly with a trailing blank in the name. The list shows it as it is
    // stored, so the expected row holds the blank too. The other bill has no patient and must
    // still be listed, with an empty cell.
    year().Execute(QStringLiteral("insert into PatInfo (PatInfoId, SPId, PatName) values (1, ?, 'Asha Rao ')"), {b.spId});
    FrmSalesPhrmI* w = Open(kDocWholesale, 0);
    ASSERT_TRUE(w);

    QStringList headers, rows;
    // The script is set up before the key is pressed, because it runs while the dialog is open.
    // What it reads is kept in the lists outside, so it can be checked after the dialog has
    // closed.
    dialogs.On<frmSrchPhrmDoc>(QStringLiteral("frmSrchPhrmDoc"), [&](frmSrchPhrmDoc& list) {
        EXPECT_EQ(list.windowTitle(), QStringLiteral("Search for Voucher"));
        for (int c = 0; c < frmSrchPhrmDoc::ColCount; ++c)
            if (!list.lvwDoc->isColumnHidden(c))
                headers << list.lvwDoc->headerItem()->text(c);
        list.SortBy(frmSrchPhrmDoc::ColDate);
        for (int r = 0; r < list.lvwDoc->topLevelItemCount(); ++r) {
            const QTreeWidgetItem* item = list.lvwDoc->topLevelItem(r);
            // Joins the four columns that are shown. Their places are 0, 1, 2 and 5, since hidden
            // columns lie between them.
            rows << item->text(0) + QLatin1Char('|') + item->text(1) + QLatin1Char('|') + item->text(2) + QLatin1Char('|') +
                        item->text(5);
        }
        // After the sort the second row is the bill of May, number 10. That is why the window is
        // expected to show the keys in a.
        list.lvwDoc->setCurrentItem(list.lvwDoc->topLevelItem(1));
        testsupport::ExpectPictureShows(&list, QStringLiteral("frmSrchPhrmDoc"), {list.lvwDoc, list.cmdOk});
        list.cmdOk->click();
    });
    Key(w, Qt::Key_F9);
    EXPECT_EQ(headers, (QStringList{"Doc No", "Patient Name", "Doc Date", "Party Name "}));
    EXPECT_EQ(rows, (QStringList{"A9|Asha Rao |20/Apr/2010|D'Souza Traders", "A10||02/May/2010|D'Souza Traders"}));
    EXPECT_EQ(w->lngTrnId, a.spId);
    EXPECT_EQ(w->TxtDocNo->text(), QStringLiteral("10"));
    EXPECT_TRUE(w->CmdEdit->isEnabled());
    // A bill is on screen, so the prefix is closed to typing.
    EXPECT_FALSE(w->TxtDocPrefix->isEnabled());

    // Cancel: the bill on screen again.
    dialogs.On<frmSrchPhrmDoc>(QStringLiteral("frmSrchPhrmDoc"), [](frmSrchPhrmDoc& list) { list.cmdCancel->click(); });
    // Opening the search must not clear the window before a choice is made, or there would be
    // nothing to go back to after Cancel.
    Key(w, Qt::Key_F9);
    EXPECT_EQ(w->lngTrnId, a.spId);
    EXPECT_EQ(w->TxtDocNo->text(), QStringLiteral("10"));
}

// The dialog is filled without being shown, as only its state matters. With nothing to choose
// from, the list and OK are closed and Cancel is the one way out.
TEST_F(SalesLoad, SearchForVoucherWithoutDocumentsOffersOnlyCancel)
{
    frmSrchPhrmDoc list(kDocRetail);
    boxes.Expect(QStringLiteral("There is no Voucher."));
    list.Fill();
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Search for Voucher"));
    EXPECT_FALSE(list.cmdOk->isEnabled());
    EXPECT_FALSE(list.lvwDoc->isEnabled());
    EXPECT_TRUE(list.cmdCancel->isEnabled());
    // A purchase list shows the supplier's bill number.
    frmSrchPhrmDoc purchase(92);
    EXPECT_FALSE(purchase.lvwDoc->isColumnHidden(frmSrchPhrmDoc::ColBillNo));
    EXPECT_TRUE(list.lvwDoc->isColumnHidden(frmSrchPhrmDoc::ColBillNo));
}

// Patient texts are stored with a trailing blank and read back without it. A load followed by a
// save must therefore give the same row, with neither a second row nor a second blank, and the
// doctor must be offered once in the list.
TEST_F(SalesLoad, AWalkInBillKeepsItsPatientOnceAndOffersTheDoctorAgain)
{
    FrmSalesPhrmI* w = Open(kDocRetail, 1);
    ASSERT_TRUE(w);
    w->DTPDate->setDate(QDate(2010, 4, 10));
    PutLines(w, {Cotton(2, 10)});
    w->CboPatName->setEditText(QStringLiteral("Asha Rao"));
    w->CboDrName->setEditText(QStringLiteral("Dr. Menon"));
    w->TxtAdd1->setText(QStringLiteral("4 Hill Road"));
    w->TxtCity->setText(QStringLiteral("Pune"));
    w->cmdSave->click();
    ASSERT_TRUE(w->SaveOk());
    // Taken from PatSPId because after the save the window has already gone on to the next bill.
    const std::int32_t spId = w->PatSPId;
    ASSERT_GT(spId, 0);
    // Returns each row of PatInfo as one string, without a filter, so a second row would show up
    // as an extra entry and fail the comparison.
    auto row = [&] {
        QStringList out;
        // All nine texts go to arg in one call, which replaces the markers in one pass. A marker
        // inside a stored text would not be filled in by mistake.
        for (auto rs = year().OpenRecordset(QStringLiteral("select PatInfoId, SPId, PatName, DrName, PatAdd1, PatCity, "
                                                           "CustNo, CustName, MedDate from PatInfo"));
             !rs.EOF_(); rs.MoveNext())
            out << QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8|%9")
                       .arg(rs[0].toString(), rs[1].toString(), rs[2].toString(), rs[3].toString(), rs[4].toString(),
                            rs[5].toString(), rs[6].toString(), rs[7].toString(), rs[8].toDate().toString(Qt::ISODate));
        return out;
    };
    // The expected row shows the trailing blank after each patient text, a customer number of 0
    // with an empty name, and the date of the bill.
    const QStringList once = {QStringLiteral("1|%1|Asha Rao |Dr. Menon |4 Hill Road |Pune |0| |2010-04-10").arg(spId)};
    EXPECT_EQ(row(), once);
    // The next bill: "Walk In", the doctor offered once.
    EXPECT_EQ(w->CboPatName->currentText(), QStringLiteral("Walk In"));
    EXPECT_EQ(w->CboDrName->findText(QStringLiteral("Dr. Menon")), 0);
    EXPECT_EQ(w->CboDrName->count(), 1);

    // Saved again: the same row, the same texts.
    const std::optional<LoadedBill> loaded = LoadBill(spId, w->Options());
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->patient, QStringLiteral("Asha Rao"));
    // The names come from the loaded bill, already trimmed, so this is what an edit would save.
    // The blank is added again once, and the row keeps its id.
    SavePatInfo(year(), spId, QDate(2010, 4, 10),
                {loaded->patient, loaded->doctor, QStringLiteral("4 Hill Road"), QStringLiteral("Pune")});
    EXPECT_EQ(row(), once);
    // Fills the lists again after the second save. The count stays at 1, so the doctor is not
    // listed once for each save or each filling.
    w->PopCombo();
    EXPECT_EQ(w->CboDrName->count(), 1);
}

// A bill that is only shown may not have its doctor changed. The click on the label must bring the
// box and nothing that would open an entry.
TEST_F(SalesLoad, TheDoctorLabelOfAShownBillIsNotInAddOrEditMode)
{
    SalesBill bill = Bill({Cotton(3, 20)});
    const SalesBillKeys keys = Save(bill);
    FrmSalesPhrmI* w = Open(kDocWholesale, 0);
    ASSERT_TRUE(w);
    ASSERT_TRUE(w->ShowSavedBill(keys.spId));
    boxes.Expect(QStringLiteral("Presently this bill is not in 'add' or 'edit' mode."));
    QTest::mouseClick(w->lblDoctor, Qt::LeftButton);
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Control message"));
}

// Every kind of document with a footer tax keeps its tax type: read back, its footer figures
// are the saved ones, and worked out again (as an edit does) they do not move.
TEST_F(SalesLoad, TheFooterTaxTypeIsSavedAndEveryFooterFigureReadsBack)
{
    struct Kind {
        const char* name;
        int docId;
        int taxType;
    };
    // Tax in the footer, worked on the rate. The same options go to totals, save and load, since
    // other ones could change the figures for a reason that is not a fault in storing.
    const SalesOptions o = salesfx::Wholesale(1, 2);
    int no = 20;
    for (const Kind k : {Kind{"wholesale VATI", kDocWholesale, kTaxVATI}, Kind{"retail VATI", kDocRetail, kTaxVATI},
                         Kind{"challan VATI", kDocChallan, kTaxVATI}, Kind{"wholesale CST", kDocWholesale, kTaxCST},
                         Kind{"challan RST", kDocChallan, kTaxRST}}) {
        SCOPED_TRACE(k.name);
        // 3 x 75 = 225 divides evenly for an included 12.5 %: 200 net and 25 tax. The same line
        // serves the taxes that are not included.
        SalesBill bill = Bill({Cotton(3, 75)}, false, k.docId, o);
        // Counts up from 20 across the kinds, so that two bills of the same document kind do not
        // meet under one number.
        bill.header.docNo = ++no;
        bill.footer.taxType = k.taxType;
        bill.footer.Box(kChgSTaxRate) = 12.5;
        bill.footer.Box(kChgAORate) = 2;
        bill.footer.chgBox = kChgLines;   // every value from its rate
        Totals(bill, o);
        // A copy and not a reference, so nothing done later to the bill can move the figures that
        // the loaded footer is compared with.
        const SalesFooter saved = bill.footer;

        SalesBillKeys keys;
        lib::Result<BillCheck> check = BillValid(bill, {}, [](const QString&, const QString&) { return true; });
        ASSERT_TRUE(check) << check.refusal().text.toStdString();
        // A challan has its own save but takes the same check and options. Both give back the same
        // kind of keys, so the rest of the loop need not tell them apart.
        const lib::Result<SalesBillKeys> r = k.docId == kDocChallan ? SaveChallan(bill, {}, o, check.value())
                                                                   : SaveBill(bill, {}, o, check.value());
        ASSERT_TRUE(r) << r.refusal().text.toStdString();
        keys = r.value();
        // Looks at the column itself. Comparing only the loaded footer would not show whether the
        // type was stored or worked out again on loading.
        EXPECT_EQ(year().OpenRecordset(QStringLiteral("select STaxType from SP where SPId = ?"), {keys.spId})[0].toString(),
                  QString::number(k.taxType));

        std::optional<LoadedBill> loaded = LoadBill(keys.spId, o);
        ASSERT_TRUE(loaded);
        // A reference into the loaded bill, so the second comparison sees what Totals has changed
        // in between.
        SalesFooter& f = loaded->bill.footer;
        EXPECT_EQ(f.taxType, k.taxType);
        // Goes through every charge box by its code and then the sums, so a box added within
        // kChgBoxCount is covered without a change here.
        auto same = [&](const SalesFooter& a, const char* when) {
            for (int code = 0; code < kChgBoxCount; ++code)
                EXPECT_DOUBLE_EQ(a.Box(code), saved.Box(code)) << when << " box " << code;
            EXPECT_DOUBLE_EQ(a.gross, saved.gross) << when;
            EXPECT_DOUBLE_EQ(a.totMRP, saved.totMRP) << when;
            EXPECT_DOUBLE_EQ(a.totFG, saved.totFG) << when;
            EXPECT_DOUBLE_EQ(a.net, saved.net) << when;
            EXPECT_DOUBLE_EQ(a.rndNet, saved.rndNet) << when;
            EXPECT_DOUBLE_EQ(a.round, saved.round) << when;
        };
        same(f, "read back");
        // Asks again for every value to come from its rate, as for the first totals. Figures that
        // moved now would mean that a bill opened for editing changes its net without any entry.
        f.chgBox = kChgLines;
        Totals(loaded->bill, o);
        same(f, "worked out again");
    }
}

// A stored expiry shows as "dd/MMM/yyyy" whatever way it was stored, and as its own text when
// it holds no day; a text already as the save writes it comes back unchanged.
TEST(SalesStoredExpiry, AStoredExpiryShowsAsTheDayItHoldsOrItsTextTrimmed)
{
    // Needs no database, since the function takes the stored value alone. Day and month order
    // matters in one row: "05/01/2027" is the 5th of January, not the 1st of May. A year of two
    // digits is read as 2027, the case of the month does not count, and both a null and a text of
    // blanks give an empty string.
    const struct {
        db::Value stored;
        const char* shown;
    } cases[] = {
        {db::Value(QStringLiteral("05/Jan/2027")), "05/Jan/2027"},
        {db::Value(QStringLiteral("05/JAN/2027")), "05/Jan/2027"},
        {db::Value(QStringLiteral("05/jan/2027")), "05/Jan/2027"},
        {db::Value(QStringLiteral(" 05/Jan/2027 ")), "05/Jan/2027"},
        {db::Value(QStringLiteral("05/Jan/27")), "05/Jan/2027"},
        {db::Value(QStringLiteral("5/Jan/2027")), "05/Jan/2027"},
        {db::Value(QStringLiteral("29/Feb/2028")), "29/Feb/2028"},
        {db::Value(QStringLiteral("2027-01-05")), "05/Jan/2027"},
        {db::Value(QStringLiteral("05/01/2027")), "05/Jan/2027"},
        {db::Value(QStringLiteral("NA")), "NA"},
        {db::Value(QStringLiteral("  ")), ""},
        {db::Value(), ""},
    };
    // The stored text is printed on a failure, because several rows expect the same result and
    // could not be told apart by it.
    for (const auto& c : cases)
        EXPECT_EQ(entries::StoredExpiry(c.stored), QLatin1String(c.shown)) << c.stored.toString().toStdString();
    // A day that does not exist is not read as one: the slow path decides, as for any text.
    const db::Value noDay(QStringLiteral("31/Feb/2027"));
    // Asks the value itself how it reads the 31st of February. The check then accepts either
    // outcome, a day in the usual form or the text as stored, as long as StoredExpiry agrees with
    // it.
    const QDate read = noDay.toDate();
    EXPECT_EQ(entries::StoredExpiry(noDay),
              read.isValid() ? read.toString(QStringLiteral("dd/MMM/yyyy")) : QStringLiteral("31/Feb/2027"));
}
