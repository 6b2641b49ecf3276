// The older sales invoice windows' commands as a clerk uses them: a bill typed by keys and
// saved, shown again by its number, edited and deleted behind the edit/delete password, the
// series and its boxes, a refused save, the challan pulled by its number, and printing (the
// company of oldsales_fixture.h).

#include "entries/document/EntryWindow.h"
#include "entries/document/QtyPickerForm.h"
#include "oldsales_fixture.h"
#include "platform/db/Value.h"
#include "platform/sys/PasswordHash.h"
#include "printing/PrintHandOver.h"
#include "printing/bill/RptPhrmBill.h"
#include "printing/text/mdlTextPrint.h"
#include "shell/frmEdtDelPass.h"
#include "support/OtherComputerSave.h"
#include "support/ScriptedDialogs.h"
#include "support/Windows.h"

#include <QCheckBox>
#include <QDialog>

using namespace entries;

namespace oldsalescmd {

const QString kAddNew = QStringLiteral("Do you want to add new Sales bill?");
const QString kWrongPassword = QStringLiteral("Sorry your passward for Edit / Delete is not correct!");
const QString kCopyDc = QStringLiteral("Do you want to copy contents of DC.");

} // namespace oldsalescmd

using namespace oldsalescmd;

class OldSalesCommands : public OldSalesDb {
protected:
    void SetUp() override
    {
        OldSalesDb::SetUp();
        entries::RegisterForms(shell::FormRegistry::global());   // the print dialog
        App::state().cnSystem.Execute(QStringLiteral("update NewMst set EdtDelPass = ? where NewId = 1"),
                                      {sys::HashPassword(QStringLiteral("Lock 7"))});
        // The party's bill-wise window: the bill kept on account; it must show with no
        // transaction open.
        dialogs.On(QStringLiteral("FrmBilAdjDoc"), [this](QDialog& shown) {
            openAtBillWise = openAtBillWise || year().InTransaction();
            shown.findChild<QPushButton*>(QStringLiteral("CmdSaveClose"))->click();
        });
        dialogs.On<QtyPickerDialog>(QStringLiteral("frmPhrmQtyNew"), [](QtyPickerDialog& p) { p.cmdOk->click(); });
        dialogs.On<QtyPickerDialog>(QStringLiteral("frmPhrmQtyDG"), [](QtyPickerDialog& p) { p.cmdOk->click(); });
    }

    // The edit/delete password typed at the next gates.
    void Password(const QString& typed)
    {
        dialogs.On<shell::frmEdtDelPass>(QStringLiteral("frmEdtDelPass"), [typed](shell::frmEdtDelPass& box) {
            box.txtPassword->setText(typed);
            box.cmdOK->click();
        });
    }

    // A new bill of CITY CLINIC typed as a clerk types it: "c100", 4 of them; "a250", B7 from
    // the picker, 10 TAB and 2 free at 2.06.
    void TypeBill(OldSalesWindow* w)
    {
        BeginBill(w, boxes);
        TypeCell(w, 1, SalCol::PrdCode, QStringLiteral("c100"));
        TypeCell(w, 1, SalCol::Qty, QStringLiteral("4"));
        TypeCell(w, 2, SalCol::PrdCode, QStringLiteral("a250"));
        TypeCell(w, 2, SalCol::Qty, QStringLiteral("10"));
        TypeCell(w, 2, SalCol::FreeQty, QStringLiteral("2"));
        TypeCell(w, 2, SalCol::Rate, QStringLiteral("2.06"));
        w->FG->CancelEdit();
    }
    static void Key(OldSalesWindow* w, Qt::Key key) { QTest::keyClick(w, key); }

    std::int64_t Count(const QString& table, const QString& where = QStringLiteral("1 = 1"))
    {
        return year().OpenRecordset(QStringLiteral("select count(*) from %1 where %2").arg(table, where))[0].toInt();
    }
    QString Row(const QString& sql, const db::Params& params = {})
    {
        auto rs = year().OpenRecordset(sql, params);
        return rs.EOF_() ? QString() : rs[0].toString();
    }
    std::int32_t BillId(int no)
    {
        return std::int32_t(db::Val(Row(QStringLiteral("select SPId from SP where DocId = 93 and DocNo = ?"), {no})));
    }
    // Every row a bill's save writes, by table, for the bill of that SPId.
    QStringList RowsOf(std::int32_t sp)
    {
        const QString q = QString::number(sp);
        return {Row(QStringLiteral("select count(*) from SP where SPId = ") + q),
                Row(QStringLiteral("select count(*) from SPDet where SPId = ") + q),
                Row(QStringLiteral("select count(*) from PrdEntDet where SPId = ") + q),
                Row(QStringLiteral("select count(*) from SF1 where DocId = 93")),
                Row(QStringLiteral("select count(*) from SF2 where SF1Id in (select SF1Id from SF1 where DocId = 93)")),
                Row(QStringLiteral("select count(*) from File1 where DocId = '93'")),
                Row(QStringLiteral("select count(*) from File2 where File1Id in (select File1Id from File1 where DocId = "
                                   "'93')")),
                Row(QStringLiteral("select count(*) from MdlsDefM where MdlId = 20 and MdlFrTrnId = ") + q),
                Row(QStringLiteral("select count(*) from AgA1 where DocId = 93"))};
    }

    ScriptedBoxes boxes;
    ScriptedDialogs dialogs;
    bool openAtBillWise = false;
};

// The bill typed by keys and saved by F6: every row of it, the words of the amount it posts,
// the window reset; then F8 asks for the next bill with no transaction open.
TEST_F(OldSalesCommands, ABillTypedByKeysIsSavedWholeAndNewAsksForTheNextWithNoTransactionOpen)
{
    OldSalesWindow* w = Open(QStringLiteral("FrmSalesPhrm"));
    ASSERT_TRUE(w);
    TypeBill(w);
    EXPECT_EQ(w->LblGross->text(), QStringLiteral("92.60"));
    const QString rounded = w->LblRndNet->text();
    testsupport::SavePicture(w, QStringLiteral("FrmSalesPhrm-typed"));

    Key(w, Qt::Key_F6);
    EXPECT_FALSE(openAtBillWise);
    const std::int32_t sp = BillId(1);
    ASSERT_GT(sp, 0) << boxes.Texts().join('|').toStdString();
    EXPECT_EQ(RowsOf(sp), (QStringList{"1", "2", "1", "1", "2", "1", "1", "2", "1"}));
    EXPECT_EQ(Row(QStringLiteral("select Act1Id || '|' || Grp1Id || '|' || CNTId || '|' || GdnId || '|' || UpStk || '|' "
                                 "|| DocDate from SP where SPId = ?"),
                  {sp}),
              QStringLiteral("31|4|31|1|1|2025-06-10"));
    EXPECT_EQ(Row(QStringLiteral("select group_concat(PrdId || ':' || Qty || ':' || Qty1 || ':' || Rate || ':' || "
                                 "RgEntNo || ':' || BasQty, ' ') from (select * from SPDet where SPId = ? order by SrNo)"),
                  {sp}),
              QStringLiteral("1:4.0:0.0:18.0::4.0 2:10.0:2.0:2.06:B7:12.0"));
    EXPECT_EQ(Row(QStringLiteral("select PrdEntId || '|' || GdnId || '|' || PrdQty || '|' || PrdRate from PrdEntDet "
                                 "where SPId = ?"),
                  {sp}),
              QStringLiteral("1|1|12.0|2.06"));
    EXPECT_DOUBLE_EQ(db::Val(Row(QStringLiteral("select DocAmt from File1 where DocId = '93'"))), db::Val(rounded));
    EXPECT_DOUBLE_EQ(db::Val(Row(QStringLiteral("select Amt from File2"))), db::Val(rounded));
    EXPECT_EQ(printing::PrintHandOver::Get().strAmtInWords, printing::QnToWords(db::Val(rounded), 0));
    EXPECT_EQ(App::state().dtWorkDate, QDate(2025, 6, 10));
    // The window is back to no bill.
    EXPECT_TRUE(w->Bill().lines.empty());
    EXPECT_EQ(w->lngTrnId, 0);
    EXPECT_FALSE(w->CmdSave->isEnabled());
    EXPECT_TRUE(w->CmdNew->isEnabled());

    bool openAtQuestion = true;
    boxes.OnBox([&](const ui::BoxRequest& box) {
        if (box.text == kAddNew)
            openAtQuestion = year().InTransaction();
    });
    boxes.Expect(kAddNew, ui::vbYes);
    Key(w, Qt::Key_F8);
    EXPECT_FALSE(openAtQuestion);
    EXPECT_EQ(w->TxtDocNo->text(), QStringLiteral("2"));
    EXPECT_TRUE(w->CmdSave->isEnabled());
    EXPECT_TRUE(w->FG->isEnabled());
}

// Shown by its number with its stored figures, edited under its keys, then deleted: each
// behind the edit/delete password, a wrong one changing nothing.
TEST_F(OldSalesCommands, ASavedBillIsShownByItsNumberEditedAndDeletedBehindThePassword)
{
    OldSalesWindow* w = Open(QStringLiteral("FrmSalesPhrm"));
    ASSERT_TRUE(w);
    TypeBill(w);
    const QString net = w->LblNet->text();
    Key(w, Qt::Key_F6);
    const std::int32_t sp = BillId(1);
    ASSERT_GT(sp, 0);
    const QString file1 = Row(QStringLiteral("select File1Id from SP where SPId = ?"), {sp});

    w->TxtDocNo->setText(QStringLiteral("1"));
    ASSERT_TRUE(w->Entry().NumberEntered());
    EXPECT_EQ(w->lngTrnId, sp);
    EXPECT_EQ(Cell(w, 1, SalCol::PrdName), QStringLiteral("COTTON 100G"));
    EXPECT_EQ(Cell(w, 2, SalCol::Batch), QStringLiteral("B7"));
    EXPECT_EQ(Cell(w, 2, SalCol::FreeQty), QStringLiteral("2.00"));
    EXPECT_EQ(Cell(w, 2, SalCol::Rate), QStringLiteral("2.06"));
    EXPECT_EQ(w->LblNet->text(), net);
    EXPECT_EQ(w->TxtParty->text(), QStringLiteral("CC1"));
    EXPECT_TRUE(w->CmdEdit->isEnabled());
    EXPECT_TRUE(w->CmdDelete->isEnabled());
    EXPECT_TRUE(w->cmdPrint->isEnabled());
    EXPECT_FALSE(w->CmdSave->isEnabled());

    Password(QStringLiteral("nope"));
    boxes.Expect(kWrongPassword);
    Key(w, Qt::Key_F2);
    EXPECT_FALSE(w->CmdSave->isEnabled());

    Password(QStringLiteral("Lock 7"));
    Key(w, Qt::Key_F2);
    ASSERT_TRUE(w->CmdSave->isEnabled());
    EXPECT_FALSE(w->TxtDocNo->isEnabled());
    for (const SalesLine& l : w->Bill().lines)
    TypeCell(w, 1, SalCol::Qty, QStringLiteral("5"));
    w->FG->CancelEdit();
    for (const SalesLine& l : w->Bill().lines)
    EXPECT_EQ(w->LblGross->text(), QStringLiteral("110.60"));
    const QString rounded = w->LblRndNet->text();
    Key(w, Qt::Key_F6);
    EXPECT_EQ(Count(QStringLiteral("SP"), QStringLiteral("DocId = 93")), 1);
    EXPECT_EQ(BillId(1), sp);
    EXPECT_EQ(Row(QStringLiteral("select File1Id from SP where SPId = ?"), {sp}), file1);
    EXPECT_EQ(Row(QStringLiteral("select Qty from SPDet where SPId = ? and SrNo = 1"), {sp}), QStringLiteral("5"));
    EXPECT_DOUBLE_EQ(db::Val(Row(QStringLiteral("select DocAmt from File1 where File1Id = ?"), {file1})),
                     db::Val(rounded));
    EXPECT_EQ(RowsOf(sp), (QStringList{"1", "2", "1", "1", "2", "1", "1", "2", "1"}));

    w->TxtDocNo->setText(QStringLiteral("1"));
    ASSERT_TRUE(w->Entry().NumberEntered());
    Password(QStringLiteral("nope"));
    boxes.Expect(kWrongPassword);
    Key(w, Qt::Key_F3);
    EXPECT_EQ(Count(QStringLiteral("SP"), QStringLiteral("DocId = 93")), 1);

    Password(QStringLiteral("Lock 7"));
    boxes.Expect(QStringLiteral("Are you sure to delete the bill?"), ui::vbNo);
    Key(w, Qt::Key_F3);
    EXPECT_EQ(Count(QStringLiteral("SP"), QStringLiteral("DocId = 93")), 1);
    EXPECT_EQ(w->lngTrnId, sp);

    Password(QStringLiteral("Lock 7"));
    boxes.Expect(QStringLiteral("Are you sure to delete the bill?"), ui::vbYes);
    Key(w, Qt::Key_F3);
    EXPECT_EQ(RowsOf(sp), (QStringList{"0", "0", "0", "0", "0", "0", "0", "0", "0"}));
    EXPECT_EQ(w->lngTrnId, 0);
    EXPECT_TRUE(w->Bill().lines.empty());
}

// The series: a prefix without bills says "No records"; a number not taken asks, No puts the
// shown bill's number back; Up past the last bill says so.
TEST_F(OldSalesCommands, TheSeriesSaysWhenItHasNoBillsAndWhereItEnds)
{
    OldSalesWindow* w = Open(QStringLiteral("FrmSalesPhrm"));
    ASSERT_TRUE(w);
    TypeBill(w);
    Key(w, Qt::Key_F6);
    ASSERT_GT(BillId(1), 0);

    w->TxtDocPrefix->setText(QStringLiteral("Z"));
    boxes.Expect(QStringLiteral("No records"));
    w->cmdUp->click();
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Search Bill"));
    EXPECT_EQ(w->lngTrnId, 0);

    w->TxtDocPrefix->clear();
    w->TxtDocNo->setText(QStringLiteral("1"));
    ASSERT_TRUE(w->Entry().NumberEntered());
    w->TxtDocNo->setText(QStringLiteral("9"));
    boxes.Expect(kAddNew, ui::vbNo);
    EXPECT_FALSE(w->Entry().NumberEntered());
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Question"));
    EXPECT_EQ(w->TxtDocNo->text(), QStringLiteral("1"));
    EXPECT_EQ(w->lngTrnId, BillId(1));
    EXPECT_FALSE(w->CmdSave->isEnabled());

    // The first Up opens the series on the bill shown; the next one runs past its end.
    w->cmdUp->click();
    EXPECT_EQ(w->lngTrnId, BillId(1));
    boxes.Expect(QStringLiteral("Last Bill of the series"));
    w->cmdUp->click();
    EXPECT_EQ(w->lngTrnId, BillId(1));
    EXPECT_EQ(w->TxtDocNo->text(), QStringLiteral("1"));
}

// A refused save shows its box and keeps the bill as typed: a missing party, then another
// computer holding the year's file.
TEST_F(OldSalesCommands, ARefusedSaveWritesNothingAndKeepsTheBill)
{
    OldSalesWindow* w = Open(QStringLiteral("FrmSalesPhrm"));
    ASSERT_TRUE(w);
    TypeBill(w);
    ui::SetTag(w->TxtParty, QString());
    boxes.Expect(QStringLiteral("Please select the party."));
    Key(w, Qt::Key_F6);
    EXPECT_EQ(Count(QStringLiteral("SP"), QStringLiteral("DocId = 93")), 0);
    ASSERT_EQ(w->Bill().lines.size(), 2u);
    ui::SetTag(w->TxtParty, QString::number(kParty));
    {
        testsupport::OtherComputerSave other(year().Path());
        year().SetBusyTimeout(50);
        boxes.AnswerDefault();
        Key(w, Qt::Key_F6);
        EXPECT_TRUE(boxes.Last().text.startsWith(QStringLiteral(
            "Someone else on network is working on same bill OR same data. Please save this bill after some time.")))
            << boxes.Last().text.toStdString();
        EXPECT_EQ(boxes.Last().title, QStringLiteral("Help message - Save bill after some time"));
        other.Release();
    }
    EXPECT_EQ(Count(QStringLiteral("SP"), QStringLiteral("DocId = 93")), 0);
    ASSERT_EQ(w->Bill().lines.size(), 2u);
    EXPECT_EQ(w->LblGross->text(), QStringLiteral("92.60"));
    EXPECT_TRUE(w->CmdSave->isEnabled());
    Key(w, Qt::Key_F6);
    EXPECT_GT(BillId(1), 0) << boxes.Texts().join('|').toStdString();
}

// Challan "A"/12 typed as " a12 " in DC No: Yes copies it, "Don't Update Stock" ticked and
// locked, the bill saved with its link and no stock voucher; a second bill is refused it.
TEST_F(OldSalesCommands, AChallanTypedByItsNumberFillsTheBillOnce)
{
    year().Execute(QStringLiteral("insert into SP (SPId, DocPref, DocNo, NewId, OldId, DocId, DocDate, UpStk, GdnId, "
                                  "LocId, Act1Id, LinkId) values (50, 'A', 12, 1, 1, 95, '2025-06-05', '1', 1, 1, 31, 0)"));
    year().Execute(QStringLiteral("insert into SPDet (SPDetId, SPId, SrNo, PrdId, UnitId, Qty, Qty1, Rate, BasQty) values "
                                  "(50, 50, 1, 1, 1, 5, 0, 18, 5)"));
    OldSalesWindow* w = Open(QStringLiteral("FrmSalesPhrm"));
    ASSERT_TRUE(w);
    BeginBill(w, boxes);
    w->TxtDcNo->setText(QStringLiteral(" a12 "));
    boxes.Expect(kCopyDc, ui::vbYes);
    ASSERT_TRUE(w->TxtDcNo_Validate());
    ASSERT_EQ(w->Bill().lines.size(), 1u);
    EXPECT_EQ(Cell(w, 1, SalCol::PrdName), QStringLiteral("COTTON 100G"));
    EXPECT_EQ(w->Bill().lines[0].qty, 5);
    EXPECT_EQ(w->LblGross->text(), QStringLiteral("90.00"));
    EXPECT_TRUE(w->ChkUpStk->isChecked());
    EXPECT_FALSE(w->ChkUpStk->isEnabled());
    // Leaving the box again with the same number pulls nothing more.
    EXPECT_TRUE(w->TxtDcNo_Validate());
    Key(w, Qt::Key_F6);
    const std::int32_t sp = BillId(1);
    ASSERT_GT(sp, 0) << boxes.Texts().join('|').toStdString();
    EXPECT_EQ(Row(QStringLiteral("select UpStk || '|' || DCGRN from SP where SPId = ?"), {sp}), QStringLiteral("2|50"));
    EXPECT_EQ(Count(QStringLiteral("SF1"), QStringLiteral("DocId = 93")), 0);

    BeginBill(w, boxes);
    w->TxtDcNo->setText(QStringLiteral("A12"));
    boxes.Expect(kCopyDc, ui::vbYes).Expect(QStringLiteral("Sales Invoice is already prepared from this DC."));
    EXPECT_FALSE(w->TxtDcNo_Validate());
    EXPECT_TRUE(w->Bill().lines.empty());
    EXPECT_TRUE(w->ChkUpStk->isEnabled());
}

// Save & Print and Print hand the bill to the report view with the amount it posted in words.
TEST_F(OldSalesCommands, SaveAndPrintAndPrintHandTheBillToTheReportView)
{
    QStringList captions;
    std::vector<std::int32_t> printed;
    QStringList words;
    dialogs.On<printing::RptPhrmBill>(QStringLiteral("RptPhrmBill"), [&](printing::RptPhrmBill& d) {
        captions << d.windowTitle();
        EXPECT_EQ(printing::PrintHandOver::Get().intDocId, 93);
        printed.push_back(printing::PrintHandOver::Get().lngPrnTrnId);
        words << printing::PrintHandOver::Get().strAmtInWords;
        d.cmdClose->click();
    });
    OldSalesWindow* w = Open(QStringLiteral("FrmSalesPhrm"));
    ASSERT_TRUE(w);
    TypeBill(w);
    const double rounded = db::Val(w->LblRndNet->text());
    w->CmdsavePrint->click();
    const std::int32_t sp = BillId(1);
    ASSERT_GT(sp, 0);
    w->TxtDocNo->setText(QStringLiteral("1"));
    ASSERT_TRUE(w->Entry().NumberEntered());
    Key(w, Qt::Key_F5);
    EXPECT_EQ(captions, (QStringList{QStringLiteral("Sales Invoice Report"), QStringLiteral("Sales Invoice")}));
    EXPECT_EQ(printed, (std::vector<std::int32_t>{sp, sp}));
    EXPECT_EQ(words, (QStringList{printing::QnToWords(rounded, 0), printing::QnToWords(rounded, 0)}));
}

// The godown-per-line form: the line's godown and batch saved, the header's godown the first
// line's, the net posted; shown again with its godown.
TEST_F(OldSalesCommands, TheGodownPerLineFormSavesEachLinesGodownAndPostsTheNet)
{
    OldSalesWindow* w = Open(QStringLiteral("FrmSalesPhrmDG"));
    ASSERT_TRUE(w);
    BeginBill(w, boxes);
    TypeCell(w, 1, SalCol::PrdCode, QStringLiteral("A250"));
    TypeCell(w, 1, SalCol::Godown, QStringLiteral("MAIN"));
    TypeCell(w, 1, SalCol::Qty, QStringLiteral("10"));
    w->FG->CancelEdit();
    EXPECT_EQ(w->LblNet->text(), QStringLiteral("25.00"));
    testsupport::SavePicture(w, QStringLiteral("FrmSalesPhrmDG-typed"));
    Key(w, Qt::Key_F6);
    const std::int32_t sp = BillId(1);
    ASSERT_GT(sp, 0) << boxes.Texts().join('|').toStdString();
    EXPECT_EQ(Row(QStringLiteral("select GdnId || '|' || SManId || '|' || RoundUp from SP where SPId = ?"), {sp}),
              QStringLiteral("1|0|0.0"));
    EXPECT_EQ(Row(QStringLiteral("select PGdnId || '|' || Qty || '|' || RgEntNo from SPDet where SPId = ?"), {sp}),
              QStringLiteral("1|10.0|B7"));
    EXPECT_EQ(Row(QStringLiteral("select PrdQty || '|' || PrdRate from PrdEntDet where SPId = ?"), {sp}),
              QStringLiteral("10.0|2.5"));
    EXPECT_DOUBLE_EQ(db::Val(Row(QStringLiteral("select DocAmt from File1 where DocId = '93'"))), 25.0);

    w->TxtDocNo->setText(QStringLiteral("1"));
    ASSERT_TRUE(w->Entry().NumberEntered());
    EXPECT_EQ(Cell(w, 1, SalCol::Godown), QStringLiteral("MAIN"));
    EXPECT_EQ(Cell(w, 1, SalCol::Batch), QStringLiteral("B7"));
    EXPECT_EQ(w->LblNet->text(), QStringLiteral("25.00"));
}
