// The delivery challan window "DC" driven by keys: lines typed by code with the batch chooser,
// the save and its rows, the over-issue question, the billed lock on Edit, Save and Delete,
// printing through the print dialog, and the checks a key on a cell goes through.

#include "entries/RegisterForms.h"
#include "entries/challan/ChallanGrid.h"
#include "entries/challan/FrmDCPhrm.h"
#include "entries/document/frmPhrmQtyI.h"
#include "entries/frmSrchPhrmDoc.h"
#include "masters/FrmPrdSelect.h"
#include "masters/RegisterForms.h"
#include "lib/LibFun01.h"
#include "platform/db/Value.h"
#include "platform/sys/PasswordHash.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Tag.h"
#include "printing/PrintHandOver.h"
#include "printing/bill/RptPhrmBill.h"
#include "printing/text/mdlTextPrint.h"
#include "sales_fixture.h"
#include "shell/frame/FormRegistry.h"
#include "shell/frmEdtDelPass.h"
#include "support/Keyboard.h"
#include "support/Windows.h"
#include "support/ScriptedDialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace entries;

namespace dcwin {

// Text of the box that comes up when a free number is entered. Begin expects it word for word, so
// a change of wording in the window has to be repeated here.
const QString kAddNew = QStringLiteral("Do you want to add new DC?");
// SPId of the purchase that SetUp writes. The delete test uses it to leave that purchase's SPDet
// row out of its count of leftovers.
constexpr std::int32_t kPurchaseSp = 900;

} // namespace dcwin

// Fixture for the challan window. SetUp writes settings, stock and a purchase into the databases,
// Open brings up the window, Begin starts a challan and the Type helpers press keys on its cells.
// Boxes and dialogs are modal, so their answers are scripted before the click or key that brings
// them up. Saved results are then read back by SQL rather than from the window.
class ChallanWindow : public SalesDb {
protected:
    void SetUp() override
    {
        // The base comes first: the connections in App::state() used below must be open before any
        // row is written. The settings have to be in place before a test calls Open, since the
        // window takes them up as it opens.
        SalesDb::SetUp();
        entries::RegisterForms(forms);
        entries::RegisterForms(shell::FormRegistry::global());
        masters::RegisterForms(shell::FormRegistry::global());
        lib::AppState& s = App::state();
        // No rounding, no party levels, the rate from the latest purchase.
        s.cnSystem.Execute(QStringLiteral("update NewMst set NewRes1 = ? where NewId = 1"), {QString(40, QLatin1Char('0'))});
        // Tax in the products, on the MRP.
        s.cnSetting.Execute(QStringLiteral("delete from FormDef where FormName = 'FrmDCPhrm'"));
        // The fourth character of Ext1 is the tax position: the 2 in 000201 puts the tax on the
        // lines. The old row is deleted first so that a single row answers for this form.
        s.cnSetting.Execute(QStringLiteral("insert into FormDef (FormDefId, NewId, OldId, MenuName, FormName, Ext1) "
                                           "values (100, 1, 1, 'mnuDC1', 'FrmDCPhrm', '000201')"));
        // The 90 added here come on top of the 10 the batch already holds, which gives the 100 the
        // batch tests count from.
        AddMove(batch, 99, 0, QDate(2010, 4, 1), 90);   // B1: 100 TAB in the main godown
        // Q (COTTON ROLL, no batches) bought at MRP 100.
        year().Execute(QStringLiteral("insert into SP (SPId, DocPref, DocNo, NewId, OldId, DocId, DocDate, Act1Id, LocId) "
                                      "values (?, 'P', 1, 1, 1, 92, '2010-04-02', 31, ?)"),
                       {dcwin::kPurchaseSp, s.intLocId});
        // Rate 60 and MRP 100 differ on purpose: a proposed rate of 100.00 then proves that the
        // MRP was taken and not the purchase rate.
        year().Execute(QStringLiteral("insert into SPDet (SPDetId, SPId, SrNo, PrdId, UnitId, Qty, Rate, BasRate, MRPRate, "
                                      "PGdnId) values (900, ?, 1, 2, 1, 50, 60, 60, 100, 1)"),
                       {dcwin::kPurchaseSp});
        // The setting holds the hash, while the tests type the plain text into the password box
        // through Password.
        s.cnSystem.Execute(QStringLiteral("update NewMst set EdtDelPass = ? where NewId = 1"),
                           {sys::HashPassword(QStringLiteral("Lock 7"))});
    }
    void TearDown() override
    {
        // The window goes before the base closes down the data it works on. A test that deletes
        // the window itself must set window_ to null or give it a new window, or it would be
        // deleted twice here.
        delete window_;
        SalesDb::TearDown();
    }

    // Opens a new window and keeps it in window_ for TearDown. The result is null when the
    // registry gives no FrmDCPhrm, so callers assert it before use. A second call overwrites
    // window_, so the earlier window must be deleted first.
    FrmDCPhrm* Open()
    {
        window_ = qobject_cast<FrmDCPhrm*>(forms.Open(shell::OpenRequest(QStringLiteral("FrmDCPhrm"), shell::OpenMode::New)));
        if (window_) {
            // Focus changes and focusWidget() work as for a user only in an active window, and
            // several tests depend on a box being left.
            window_->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(window_));
        }
        return window_;
    }

    // A new challan DC/no of the party, dated 10 April 2010, begun by its number.
    void Begin(FrmDCPhrm* w, int no)
    {
        // The prefix typed and left puts the next number of its series in the number box.
        w->TxtDocPrefix->setFocus();
        // The order matters: moving the focus to the number box leaves the prefix, which fills in
        // a proposed number, and the wanted number then replaces it. Set earlier, it would be
        // overwritten by the proposal.
        w->TxtDocPrefix->setText(QStringLiteral("DC"));
        w->TxtDocNo->setFocus();
        w->TxtDocNo->setText(QString::number(no));
        // Expected before NumberEntered because the question is asked inside that call. The number
        // must be unused, as an existing one is shown without asking. A failed assert here ends
        // Begin but not the test that called it.
        boxes.Expect(dcwin::kAddNew, ui::vbYes);
        ASSERT_TRUE(w->Entry().NumberEntered());
        // The date lies after the stock of 1 April and the purchase of 2 April, so both are there
        // for the challan. The expiry test also counts its two months from this date.
        w->DTPDate->setDate(QDate(2010, 4, 10));
        w->CmbParty->setCurrentIndex(w->CmbParty->findText(QStringLiteral("D'Souza Traders")));
        w->FG->setFocus();
    }

    // Keys typed on a cell: the first on the grid opens the cell's editor, the rest go into it;
    // then Enter.
    static void TypeCell(FrmDCPhrm* w, int row, SalCol col, const QString& text)
    {
        ui::FlexGrid* fg = w->FG;
        // A refused value leaves its editor open. It is dropped first so that the move to the new
        // cell does not carry the old entry along.
        fg->CancelEdit();
        fg->SetRowCol(row, ChallanColNo(col));
        // The target is looked up again for each key, because the first key may open the editor.
        // If the cell refuses that key, no editor exists and the next key goes to the grid again.
        for (const QChar ch : text)
            QTest::keyClick(fg->EditorOpen() ? fg->Editor() : static_cast<QWidget*>(fg), ch.toLatin1());
        QTest::keyClick(fg->EditorOpen() ? fg->Editor() : static_cast<QWidget*>(fg), Qt::Key_Return);
    }
    // The text as the grid shows it, so amounts are compared with their two decimals, such as
    // 3.00.
    static QString Cell(FrmDCPhrm* w, int row, SalCol col) { return w->FG->TextMatrix(row, ChallanColNo(col)); }

    // The batch of that number chosen in the chooser whenever it opens.
    void ChooseBatch(const QString& no)
    {
        // The number is captured by value because the handler runs later, when the chooser opens,
        // and stays in place for further openings. Registering another handler under the same
        // dialog name takes over from this one.
        dialogs.On<frmPhrmQtyI>(QStringLiteral("frmPhrmQtyI"), [no](frmPhrmQtyI& c) {
            for (int i = 0; i < c.lvwClrQty->topLevelItemCount(); ++i)
                if (c.lvwClrQty->topLevelItem(i)->text(0) == no)
                    c.lvwClrQty->setCurrentItem(c.lvwClrQty->topLevelItem(i));
            ASSERT_NE(c.lvwClrQty->currentItem(), nullptr) << no.toStdString();
            c.cmdOk->click();
        });
    }
    void Password(const QString& typed)
    {
        // Stays in place after the first use, so one call answers the password box for a later
        // Edit or Delete in the same test as well.
        dialogs.On<shell::frmEdtDelPass>(QStringLiteral("frmEdtDelPass"), [typed](shell::frmEdtDelPass& box) {
            box.txtPassword->setText(typed);
            box.cmdOK->click();
        });
    }

    // Lines of Q (3 at 80, VATE 5 %) typed on the first row.
    void TypeQ(FrmDCPhrm* w, int row, const QString& qty)
    {
        // The product must come first, as the other cells refuse keys on a row without one, and
        // the tax type must come before its rate for the same reason. With quantity 3 the amount
        // is 3 x 80 = 240, but the tax is taken on the MRP: 5 % of 3 x 100 = 15, so the line
        // totals 255. With quantity 2 it is 160 + 10 = 170.
        TypeCell(w, row, SalCol::PrdCode, QStringLiteral("0101002"));
        TypeCell(w, row, SalCol::Qty, qty);
        TypeCell(w, row, SalCol::Rate, QStringLiteral("80"));
        TypeCell(w, row, SalCol::TaxType, QStringLiteral("VATE"));
        TypeCell(w, row, SalCol::STaxRate, QStringLiteral("5"));
    }
    // A line of B1 typed by its code, the batch chosen, quantity and free quantity typed.
    void TypeB1(FrmDCPhrm* w, int row, const QString& qty, const QString& free)
    {
        // The choice is scripted before the code is typed, since Enter on the code opens the
        // chooser. The line then comes with the whole balance as quantity, which the typed
        // quantity replaces. The rate stays as proposed.
        ChooseBatch(QStringLiteral("B1"));
        TypeCell(w, row, SalCol::PrdCode, QStringLiteral("0101001"));
        TypeCell(w, row, SalCol::Qty, qty);
        TypeCell(w, row, SalCol::FreeQty, free);
    }

    // First column of the first row as text, or an empty string when the query finds nothing.
    // Several columns are checked at once by joining them with || in SQL, where one NULL makes the
    // whole result NULL and so fails the comparison.
    QString Row(const QString& sql, const db::Params& params = {})
    {
        auto rs = year().OpenRecordset(sql, params);
        return rs.EOF_() ? QString() : rs[0].toString();
    }
    std::int64_t StkLogRows()
    {
        // The over-issue log has a connection of its own, apart from the year's data that Row and
        // Count read.
        return App::state().cnStkLog.OpenRecordset(QStringLiteral("select count(*) from StkLog"))[0].toInt();
    }
    // Gives 0 when no challan has the number, because the empty text from Row converts to 0. Tests
    // use that to show that nothing was saved or that a challan is gone. The prefix is not looked
    // at, so a test should keep to one series.
    std::int32_t ChallanId(int no)
    {
        return std::int32_t(
            Row(QStringLiteral("select SPId from SP where DocId = 95 and DocNo = ?"), {no}).toInt());
    }

    shell::FormRegistry forms;
    // Owned by the fixture and deleted in TearDown.
    FrmDCPhrm* window_ = nullptr;
    ScriptedDialogs dialogs;
};

TEST_F(ChallanWindow, ALineTypedByCodeSavesTheChallanAndItsStockRowsWithoutAVoucher)
{
    FrmDCPhrm* w = Open();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("DC"));
    Begin(w, 3);
    TypeCell(w, 1, SalCol::PrdCode, QStringLiteral("0101002"));
    // The proposal: one piece at the MRP of the latest purchase (a party without type).
    EXPECT_EQ(Cell(w, 1, SalCol::PrdName), QStringLiteral("COTTON ROLL"));
    // These are the values the product's code alone brings in; quantity and rate have not been
    // typed yet.
    EXPECT_EQ(Cell(w, 1, SalCol::Qty), QStringLiteral("1.00"));
    EXPECT_EQ(Cell(w, 1, SalCol::Rate), QStringLiteral("100.00"));
    EXPECT_EQ(Cell(w, 1, SalCol::MRP), QStringLiteral("100.00"));
    EXPECT_EQ(Cell(w, 1, SalCol::TaxType), QString());
    // Three rows: the heading, the line just made and the empty entry row.
    EXPECT_EQ(w->FG->Rows(), 3);   // the entry row follows
    // The code is typed again on the same row, which must replace the line and not add one. The
    // gross of 255.00 below would be higher if the first proposal had stayed as a line.
    TypeQ(w, 1, QStringLiteral("3"));
    EXPECT_EQ(Cell(w, 1, SalCol::ActRate), QStringLiteral("80.00"));
    EXPECT_EQ(Cell(w, 1, SalCol::Amount), QStringLiteral("240.00"));
    // Taken on the MRP: 3 x 100 x 5 % = 15. On the typed rate of 80 it would be 12.
    EXPECT_EQ(Cell(w, 1, SalCol::STaxVal), QStringLiteral("15.00"));
    EXPECT_EQ(Cell(w, 1, SalCol::TotAmt), QStringLiteral("255.00"));
    EXPECT_EQ(w->LblGross->text(), QStringLiteral("255.00"));
    EXPECT_EQ(w->LblRndNet->text(), QStringLiteral("255.00"));
    testsupport::SavePicture(w, QStringLiteral("FrmDCPhrm"));

    w->CmdSave->click();
    ASSERT_TRUE(w->SaveOk());
    const std::int32_t sp = ChallanId(3);
    ASSERT_GT(sp, 0);
    // LinkId 0 means that no invoice has taken the challan. STaxRate is 0.0 in the header because
    // the tax sits on the lines, and 31 is the id of the party chosen in Begin.
    EXPECT_EQ(Row(QStringLiteral("select DocPref || DocNo || '|' || Grp2Id || '|' || Act2Id || '|' || CNTId || '|' || "
                                 "LinkId || '|' || STaxRate || '|' || GdnId || '|' || CostId from SP where SPId = ?"),
                  {sp}),
              QStringLiteral("DC3|6|2|31|0|0.0|1|1"));
    // The line keeps the tax rate 5, the tax value 15 of the whole line and the rate 80.
    EXPECT_EQ(Row(QStringLiteral("select ExRate || '|' || ExPUnit || '|' || PrdExt5 || '|' || Qty4 from SPDet "
                                 "where SPId = ?"),
                  {sp}),
              QStringLiteral("5.0|15.0|1|80.0"));
    EXPECT_EQ(Row(QStringLiteral("select SF2.Qty from SF2, SF1 where SF1.SF1Id = SF2.SF1Id and SF1.DocId = 95")),
              QStringLiteral("3"));
    // Q is not kept by batch, so the save writes no batch movement; the batch test below finds one
    // for B1.
    EXPECT_EQ(Count(QStringLiteral("PrdEntDet"), QStringLiteral("DocId = 95")), 0);
    EXPECT_EQ(Row(QStringLiteral("select count(*) || '|' || min(EngnId) from MdlsDefM")), QStringLiteral("1|2"));
    // A challan moves stock but posts no accounts, so these two tables must stay empty.
    EXPECT_EQ(Count(QStringLiteral("File1")), 0);
    EXPECT_EQ(Count(QStringLiteral("AgA1")), 0);
    // Back to browse, empty, with the prefix of the challan saved.
    EXPECT_TRUE(w->Challan().lines.empty());
    // The prefix stays while the lines go, so a test can show the saved challan again by setting
    // the number alone.
    EXPECT_EQ(w->TxtDocPrefix->text(), QStringLiteral("DC"));
    EXPECT_TRUE(w->CmdNew->isEnabled());
    EXPECT_FALSE(w->CmdSave->isEnabled());
}

TEST_F(ChallanWindow, ABatchLineTakesTheChosenBatchAndIssuesQuantityAndFreeFromIt)
{
    FrmDCPhrm* w = Open();
    ASSERT_TRUE(w);
    Begin(w, 3);
    ChooseBatch(QStringLiteral("B1"));
    TypeCell(w, 1, SalCol::PrdCode, QStringLiteral("0101001"));
    // Typing the code must open the chooser once and no other dialog.
    EXPECT_EQ(dialogs.Shown(), QStringList{QStringLiteral("frmPhrmQtyI")});
    // The whole balance becomes the quantity.
    EXPECT_EQ(Cell(w, 1, SalCol::Batch), QStringLiteral("B1"));
    EXPECT_EQ(Cell(w, 1, SalCol::Qty), QStringLiteral("100.00"));
    EXPECT_EQ(Cell(w, 1, SalCol::Unit), QStringLiteral("TAB"));
    // More than the balance is refused with its box.
    boxes.Expect(QStringLiteral("This is more than balance quantity!"));
    // 101 against a balance of 100. The refusal leaves the editor open so that the figure can be
    // corrected, and the cell is not left.
    TypeCell(w, 1, SalCol::Qty, QStringLiteral("101"));
    EXPECT_TRUE(w->FG->EditorOpen());
    w->FG->CancelEdit();
    TypeCell(w, 1, SalCol::Qty, QStringLiteral("10"));
    TypeCell(w, 1, SalCol::FreeQty, QStringLiteral("2"));
    w->CmdSave->click();
    ASSERT_TRUE(w->SaveOk());
    // Free goods leave the stock too: 10 + 2 = 12, in the stock rows and in the batch movement
    // below alike.
    EXPECT_EQ(Row(QStringLiteral("select SF2.Qty from SF2, SF1 where SF1.SF1Id = SF2.SF1Id and SF1.DocId = 95")),
              QStringLiteral("12"));
    EXPECT_EQ(Row(QStringLiteral("select PrdQty || '|' || BasQty from PrdEntDet where DocId = 95")),
              QStringLiteral("12.0|12.0"));
    // Challan rows count as issues and the others as receipts: 100 - 12 = 88 left in B1.
    EXPECT_DOUBLE_EQ(Row(QStringLiteral("select sum(case when DocId = 95 then -BasQty else BasQty end) from PrdEntDet "
                                        "where PrdEntId = ?"),
                         {batch})
                         .toDouble(),
                     88);
}

// The same product typed again on the challan: one without batches is a line of its own, each
// amount its quantity times its rate; one kept by batch opens the chooser with what the
// challan's lines leave of each batch, and a batch another line holds stays refused.
TEST_F(ChallanWindow, TheSameProductTypedAgainIsALineOfItsOwnAndTheChooserListsWhatTheLinesLeave)
{
    FrmDCPhrm* w = Open();
    ASSERT_TRUE(w);
    Begin(w, 3);
    ChooseBatch(QStringLiteral("B1"));
    TypeCell(w, 1, SalCol::PrdCode, QStringLiteral("0101001"));
    TypeCell(w, 1, SalCol::Qty, QStringLiteral("60"));
    QString listed;
    // Replaces the handler set by ChooseBatch. OK on the batch that row 1 holds brings the
    // refusing box and leaves the chooser open, so Cancel is needed to close it.
    dialogs.On<frmPhrmQtyI>(QStringLiteral("frmPhrmQtyI"), [&](frmPhrmQtyI& c) {
        ASSERT_EQ(c.lvwClrQty->topLevelItemCount(), 1);
        // Column 0 is the batch number and column 2 its balance. Of 100 in stock, 60 stand on the
        // first line, so 40 are listed although nothing has been saved yet.
        listed = c.lvwClrQty->topLevelItem(0)->text(0) + QLatin1Char(' ') + c.lvwClrQty->topLevelItem(0)->text(2);
        boxes.Expect(QStringLiteral("Product with same Batch No & expiry date already selected."));
        c.show();
        c.cmdOk->click();
        c.cmdCancel->click();
    });
    TypeCell(w, 2, SalCol::PrdCode, QStringLiteral("0101001"));
    EXPECT_EQ(listed, QStringLiteral("B1 40"));
    // The cancelled choice must not leave a half-made line behind, and row 2 is the entry row
    // again for the next code.
    ASSERT_EQ(w->Challan().lines.size(), 1u);

    TypeCell(w, 2, SalCol::PrdCode, QStringLiteral("0101002"));
    TypeCell(w, 2, SalCol::Qty, QStringLiteral("3"));
    TypeCell(w, 3, SalCol::PrdCode, QStringLiteral("0101002"));
    TypeCell(w, 3, SalCol::Qty, QStringLiteral("2"));
    ASSERT_EQ(w->Challan().lines.size(), 3u);
    double gross = 0;
    for (int row = 1; row <= 3; ++row) {
        SCOPED_TRACE(row);
        // No tax type was typed on these lines, so the total is plain quantity times rate. Reading
        // both from the cells keeps the check free of the rate proposed for B1.
        const double amount = db::Val(Cell(w, row, SalCol::Qty)) * db::Val(Cell(w, row, SalCol::Rate));
        EXPECT_EQ(Cell(w, row, SalCol::TotAmt), lib::FmtAmt(amount, 2));
        gross += amount;
    }
    EXPECT_EQ(Cell(w, 2, SalCol::Qty), QStringLiteral("3.00"));
    EXPECT_EQ(Cell(w, 3, SalCol::Qty), QStringLiteral("2.00"));
    EXPECT_EQ(w->LblGross->text(), lib::FmtAmt(gross, 2));
    w->CmdSave->click();
    ASSERT_TRUE(w->SaveOk());
    // The inner select puts the lines in SrNo order before they are joined, so the text also
    // proves that the two lines of the same product were neither merged nor swapped.
    EXPECT_EQ(Row(QStringLiteral("select group_concat(Qty, '|') from (select Qty from SPDet where SPId in (select SPId "
                                 "from SP where DocId = 95) order by SrNo)")),
              QStringLiteral("60.0|3.0|2.0"));
}

TEST_F(ChallanWindow, CancellingTheChooserRemovesTheLineAgain)
{
    FrmDCPhrm* w = Open();
    ASSERT_TRUE(w);
    Begin(w, 3);
    // A finished line stands above the cancelled one, to show that the cancel takes away its own
    // line and no other.
    TypeCell(w, 1, SalCol::PrdCode, QStringLiteral("0101002"));
    dialogs.On<frmPhrmQtyI>(QStringLiteral("frmPhrmQtyI"), [](frmPhrmQtyI& c) { c.cmdCancel->click(); });
    TypeCell(w, 2, SalCol::PrdCode, QStringLiteral("0101001"));
    ASSERT_EQ(w->Challan().lines.size(), 1u);
    EXPECT_EQ(Cell(w, 1, SalCol::PrdName), QStringLiteral("COTTON ROLL"));
    EXPECT_EQ(Cell(w, 2, SalCol::PrdName), QString());
    // Heading, the COTTON ROLL line and one entry row: the row of the cancelled line is free
    // again.
    EXPECT_EQ(w->FG->Rows(), 3);
}

TEST_F(ChallanWindow, AnOverIssueIsAskedAtSaveAndLoggedOnlyWhenSaved)
{
    FrmDCPhrm* w = Open();
    ASSERT_TRUE(w);
    Begin(w, 3);
    TypeB1(w, 1, QStringLiteral("10"), QStringLiteral("2"));
    w->CmdSave->click();
    ASSERT_TRUE(w->SaveOk());   // B1: 88 left

    Begin(w, 4);
    // 5 + 2 = 7 is well within the 88 left, so typing raises no objection. The shortage arises
    // afterwards.
    TypeB1(w, 1, QStringLiteral("5"), QStringLiteral("2"));
    // Written straight to the database, so the open window knows nothing of it: 88 - 85 = 3. The
    // issue is dated 20 April, after the challan's 10 April, and still counts against the balance.
    AddDocMove(93, QDate(2010, 4, 20), 85);   // another computer issues 85 meanwhile: 3 left
    QString asked;
    // The text is captured and checked in parts, as the box also carries details of the product.
    // Answer gives the reply without fixing the wording.
    boxes.OnBox([&](const ui::BoxRequest& box) { asked = box.text; });
    boxes.Answer(ui::vbNo);
    w->CmdSave->click();
    EXPECT_FALSE(w->SaveOk());
    EXPECT_TRUE(asked.startsWith(QStringLiteral("Issuing quantity is more than balance quantity"))) << asked.toStdString();
    EXPECT_TRUE(asked.contains(QStringLiteral("Balance quantity : 3"))) << asked.toStdString();
    EXPECT_TRUE(asked.contains(QStringLiteral("Issuing quantity : 7"))) << asked.toStdString();
    EXPECT_TRUE(asked.contains(QStringLiteral("Do you want to continue"))) << asked.toStdString();
    // No must leave neither a challan nor a log row; the log records over-issues that really took
    // place.
    EXPECT_EQ(ChallanId(4), 0);
    EXPECT_EQ(StkLogRows(), 0);
    // What was typed stays for the next try.
    EXPECT_EQ(w->Challan().lines.size(), 1u);

    boxes.Answer(ui::vbYes);
    w->CmdSave->click();
    ASSERT_TRUE(w->SaveOk());
    EXPECT_GT(ChallanId(4), 0);
    // One row for the two attempts: the refused one left no trace. It holds the balance of 3 found
    // at save and the 7 issued, free goods included.
    ASSERT_EQ(StkLogRows(), 1);
    auto rs = App::state().cnStkLog.OpenRecordset(QStringLiteral("select DocType, BalQty, IssQty from StkLog"));
    EXPECT_EQ(rs[0].toString(), QStringLiteral("DC"));
    EXPECT_DOUBLE_EQ(rs[1].toDouble(), 3);
    EXPECT_DOUBLE_EQ(rs[2].toDouble(), 7);
}

TEST_F(ChallanWindow, AChallanTakenByAnInvoiceRefusesSaveEditAndDelete)
{
    FrmDCPhrm* w = Open();
    ASSERT_TRUE(w);
    Begin(w, 4);
    TypeQ(w, 1, QStringLiteral("3"));
    w->CmdSave->click();
    ASSERT_TRUE(w->SaveOk());
    // Kept to prove at the end that the same row is still there after every refusal.
    const std::int32_t dc = ChallanId(4);

    // A shows DC/4 and presses Edit.
    w->TxtDocNo->setText(QStringLiteral("4"));
    // The number exists now, so it is shown without the question for a new challan.
    ASSERT_TRUE(w->Entry().NumberEntered());
    EXPECT_TRUE(w->CmdEdit->isEnabled());
    Password(QStringLiteral("Lock 7"));
    w->CmdEdit->click();
    // Save enabled means that the password was accepted and the challan is open for editing.
    ASSERT_TRUE(w->CmdSave->isEnabled());
    // B's invoice takes DC/4 meanwhile.
    const auto invoice = std::int32_t(Max(year(), QStringLiteral("SP"), QStringLiteral("SPId")) + 1);
    // A sales bill with DocId 93. Its prefix, number and date come back in the lock message as A7
    // Dated 12-04-2010.
    year().Execute(QStringLiteral("insert into SP (SPId, DocPref, DocNo, NewId, OldId, DocId, DocDate, UpStk, LinkId, "
                                  "DCGRN) values (?, 'A', 7, 1, 1, 93, '2010-04-12', '2', 0, 0)"),
                   {invoice});
    // The link is what marks the challan as billed. It is set while the window is already in edit,
    // so the save has to look at the database again and cannot rely on what Edit found.
    year().Execute(QStringLiteral("update SP set LinkId = ? where SPId = ?"), {invoice, dc});
    TypeCell(w, 1, SalCol::Qty, QStringLiteral("5"));
    const QString editLock =
        QStringLiteral("Can't Edit/Update. Sales bill 'A7 Dated 12-04-2010' is prepared using this challan.");
    boxes.Expect(editLock);
    w->CmdSave->click();
    EXPECT_FALSE(w->SaveOk());
    EXPECT_EQ(boxes.Last().icon, int(ui::vbCritical));
    // The refused save must touch nothing: the link still names the invoice, and the quantity is
    // the saved 3, not the typed 5.
    EXPECT_EQ(Row(QStringLiteral("select LinkId from SP where SPId = ?"), {dc}), QString::number(invoice));
    EXPECT_EQ(Row(QStringLiteral("select Qty from SPDet where SPId = ?"), {dc}), QStringLiteral("3"));

    // Cancel drops the edit, and the challan is then shown afresh, now with its link to the
    // invoice.
    w->CmdCancel->click();
    w->TxtDocPrefix->setText(QStringLiteral("DC"));
    w->TxtDocNo->setText(QStringLiteral("4"));
    ASSERT_TRUE(w->Entry().NumberEntered());
    // Edit now stops before the challan opens; Delete after the password.
    boxes.Expect(editLock);
    w->CmdEdit->click();
    EXPECT_FALSE(w->CmdSave->isEnabled());
    // Delete has its own wording. The password handler set above is still in place and answers the
    // box that comes first.
    boxes.Expect(QStringLiteral("Can't Delete. Sales bill 'A7 Dated 12-04-2010' is prepared using this challan."));
    w->CmdDelete->click();
    EXPECT_EQ(ChallanId(4), dc);
}

TEST_F(ChallanWindow, PrintAndSaveAndPrintHandTheChallanToTheReportView)
{
    FrmDCPhrm* w = Open();
    ASSERT_TRUE(w);
    QStringList captions;
    std::vector<std::int32_t> printed;
    std::vector<double> amounts;
    // The hand-over is shared by the whole program, so id and amount are read while the dialog is
    // open and compared after both prints.
    dialogs.On<printing::RptPhrmBill>(QStringLiteral("RptPhrmBill"), [&](printing::RptPhrmBill& d) {
        captions << d.windowTitle();
        EXPECT_EQ(printing::PrintHandOver::Get().intDocId, kDocChallan);
        printed.push_back(printing::PrintHandOver::Get().lngPrnTrnId);
        amounts.push_back(d.dblBilAmt);
        d.cmdClose->click();
    });
    Begin(w, 3);
    TypeQ(w, 1, QStringLiteral("3"));
    w->CmdsavePrint->click();
    ASSERT_TRUE(w->SaveOk());
    const std::int32_t dc = ChallanId(3);
    // The window is empty again after the save, so the challan must be shown before Print has
    // anything to print.
    w->TxtDocNo->setText(QStringLiteral("3"));
    ASSERT_TRUE(w->Entry().NumberEntered());
    w->CmdPrint->click();
    // The two ways to print give different captions, but they must hand over the same challan and
    // the same 255.
    EXPECT_EQ(captions, (QStringList{QStringLiteral("Delivery Challan Report"), QStringLiteral("Delivery Challan")}));
    EXPECT_EQ(printed, (std::vector<std::int32_t>{dc, dc}));
    EXPECT_EQ(amounts, (std::vector<double>{255, 255}));
    EXPECT_EQ(printing::PrintHandOver::Get().strAmtInWords, printing::QnToWords(255, 0));
}

// The checks of a key typed on a cell, in their order.
TEST(ChallanCellKeys, EachCheckStopsTheKeyOrOpensTheCellsEditor)
{
    SalesLine none;
    SalesLine q;
    q.prdId = 2;
    q.qty = 3;
    q.rate = 80;
    // The lines below are copies of this one with one thing changed, so a verdict can be traced to
    // that change. The amount is 3 x 80.
    q.amount = 240;
    SalesLine zeroQty = q;
    zeroQty.qty = 0;
    SalesLine taxed = q;
    taxed.taxType = QStringLiteral("VATE");
    taxed.taxCode = kTaxVATE;
    SalesLine fullDisc = taxed;
    // Exactly the amount of 240: the check must refuse a discount that equals the amount, not just
    // a greater one. The line has a tax type, so the tax type check does not stop the key before
    // this one is reached.
    fullDisc.discVal = 240;
    SalesLine batchLine = q;
    // Marks the line as kept by batch. Its batch comes from the chooser, so a key on the batch
    // cell is ignored.
    batchLine.noCtrl = QStringLiteral("1");
    SalesLine included = taxed;
    included.taxType = QStringLiteral("VATI");
    included.taxCode = kTaxVATI;
    LineCtx onMrp;
    onMrp.docId = kDocChallan;
    // Tax on the lines, the same position that the 2 in the form's setting stands for. The two
    // contexts differ in iMRPRate alone, which decides whether the amount can be typed when the
    // tax is included.
    onMrp.iTaxPos = 2;
    onMrp.iMRPRate = 1;
    LineCtx onRate = onMrp;
    onRate.iMRPRate = 2;

    struct Case {
        // Printed when a case fails, as the loop gives no other hint of which one it was.
        const char* name;
        const SalesLine* line;
        SalCol col;
        LineCtx ctx;
        std::int32_t gdnId;
        KeyVerdict::Action action;
        const char* box;
    };
    // The null line stands for the entry row. Without a godown even the code is refused, so that
    // check comes before those on the product. A zero quantity blocks the free quantity but not
    // the quantity cell itself, or it could never be put right.
    const Case cases[] = {
        {"code on the entry row", nullptr, SalCol::PrdCode, onMrp, 1, KeyVerdict::OpenText, ""},
        {"name opens the picker", nullptr, SalCol::PrdName, onMrp, 1, KeyVerdict::OpenList, ""},
        {"no godown", nullptr, SalCol::PrdCode, onMrp, 0, KeyVerdict::Refuse, "Please select Godown."},
        {"quantity without product", nullptr, SalCol::Qty, onMrp, 1, KeyVerdict::Refuse,
         "Please select the product first."},
        {"batch of a batch line", &batchLine, SalCol::Batch, onMrp, 1, KeyVerdict::Ignore, ""},
        {"expiry of a plain line", &q, SalCol::Expiry, onMrp, 1, KeyVerdict::OpenDate, ""},
        {"actual rate is not entered", &q, SalCol::ActRate, onMrp, 1, KeyVerdict::Ignore, ""},
        {"free quantity of quantity 0", &zeroQty, SalCol::FreeQty, onMrp, 1, KeyVerdict::Refuse,
         "Quantity can not be zero."},
        {"quantity 0 may be typed", &zeroQty, SalCol::Qty, onMrp, 1, KeyVerdict::OpenText, ""},
        {"tax rate without tax type", &q, SalCol::STaxRate, onMrp, 1, KeyVerdict::Refuse, "Please Select Tax Type."},
        {"tax type without tax type", &q, SalCol::TaxType, onMrp, 1, KeyVerdict::OpenList, ""},
        {"discount reaching the amount", &fullDisc, SalCol::STaxRate, onMrp, 1, KeyVerdict::Refuse,
         "Discount can not be greater or same as Amount."},
        {"included tax: no discount", &included, SalCol::DiscRate, onMrp, 1, KeyVerdict::Ignore, ""},
        {"included tax on MRP: amount open", &included, SalCol::Amount, onMrp, 1, KeyVerdict::OpenText, ""},
        {"included tax on rate: amount shut", &included, SalCol::Amount, onRate, 1, KeyVerdict::Ignore, ""},
        {"plain tax: discount open", &taxed, SalCol::DiscVal, onRate, 1, KeyVerdict::OpenText, ""},
    };
    for (const Case& c : cases) {
        // The key is a letter in every case, number columns included, so these verdicts do not
        // depend on a digit being typed.
        const KeyVerdict v = ChallanCellKey(c.line, c.col, 'x', c.ctx, c.gdnId);
        EXPECT_EQ(v.action, c.action) << c.name;
        // Compared for opened and ignored keys too: these must carry no box text.
        EXPECT_EQ(v.box.text, QString::fromLatin1(c.box)) << c.name;
    }
}

TEST_F(ChallanWindow, AProductPickedByNameTakesTheMastersCodeAndNothingPickedLeavesNoLine)
{
    FrmDCPhrm* w = Open();
    ASSERT_TRUE(w);
    Begin(w, 3);
    // The name is put in the picker as a whole. The key that opens the picker has no bearing on
    // which product is chosen.
    dialogs.On<masters::FrmPrdSelect>(QStringLiteral("FrmPrdSelect"), [](masters::FrmPrdSelect& p) {
        p.cmbPrd->setEditText(QStringLiteral("COTTON ROLL"));
        p.CmdSelect->click();
    });
    w->FG->SetRowCol(1, ChallanColNo(SalCol::PrdName));
    QTest::keyClick(w->FG, Qt::Key_C);
    testsupport::Settle();   // the picker opens once the keys typed are in
    ASSERT_EQ(w->Challan().lines.size(), 1u);
    // The user never typed a code; it has to be filled in from the product found by name.
    EXPECT_EQ(Cell(w, 1, SalCol::PrdCode), QStringLiteral("0101002"));
    EXPECT_EQ(Cell(w, 1, SalCol::PrdName), QStringLiteral("COTTON ROLL"));
    EXPECT_EQ(Cell(w, 1, SalCol::Qty), QStringLiteral("1.00"));
    EXPECT_EQ(Cell(w, 1, SalCol::Unit), QStringLiteral("TAB"));

    // The picker closed without a product on the entry row: no line comes.
    dialogs.On<masters::FrmPrdSelect>(QStringLiteral("FrmPrdSelect"),
                                      [](masters::FrmPrdSelect& p) { p.CmdClose->click(); });
    w->FG->SetRowCol(2, ChallanColNo(SalCol::PrdName));
    QTest::keyClick(w->FG, Qt::Key_C);
    testsupport::Settle();
    EXPECT_EQ(w->Challan().lines.size(), 1u);
    // Heading, the first line and the entry row: the closed picker has not used up a row.
    EXPECT_EQ(w->FG->Rows(), 3);
}

// The form's tax position (FormDef "FrmDCPhrm", character 4) puts the tax on each line or in the
// footer.
TEST_F(ChallanWindow, TheTaxPositionShowsTheLineTaxColumnsOrTheFooterTax)
{
    // ext1 is the form's setting, lineTax says whether the tax columns show on the grid, and
    // askedWhere whether opening brings the box about the missing choice.
    struct Case {
        const char* ext1;
        bool lineTax;
        bool askedWhere;
    };
    // The fourth character is 2, 1 and 0 in turn: tax on the lines, tax in the footer, and not
    // defined. The last one asks and then shows the footer tax.
    for (const Case c : {Case{"000201", true, false}, Case{"000101", false, false}, Case{"000001", false, true}}) {
        App::state().cnSetting.Execute(QStringLiteral("update FormDef set Ext1 = ? where FormName = 'FrmDCPhrm'"),
                                       {QString::fromLatin1(c.ext1)});
        if (c.askedWhere)
            boxes.Expect(QStringLiteral("You had not defined where you want tax, in footer or in products.Please go the menu "
                                        "'Utilities\\Entry Form Settings' and select 'Tax options'"));
        FrmDCPhrm* w = Open();
        ASSERT_TRUE(w) << c.ext1;
        for (SalCol col : {SalCol::TaxType, SalCol::STaxRate, SalCol::STaxVal})
            EXPECT_EQ(w->FG->ColWidth(ChallanColNo(col)) > 0, c.lineTax) << c.ext1;
        // Footer tax and line tax exclude each other, so these boxes are hidden exactly when the
        // columns show.
        EXPECT_EQ(w->CboTax->isHidden(), c.lineTax) << c.ext1;
        EXPECT_EQ(w->TxtSTaxRate->isHidden(), c.lineTax) << c.ext1;
        // These columns carry values for the program and have width 0 whatever the tax position.
        for (SalCol col : {SalCol::PrdId, SalCol::BatchBal, SalCol::PurRate})
            EXPECT_EQ(w->FG->ColWidth(ChallanColNo(col)), 0) << c.ext1;
        // Each setting needs a fresh window. The pointer is cleared so that TearDown does not
        // delete the last one again.
        delete window_;
        window_ = nullptr;
    }
}

TEST_F(ChallanWindow, AFooterDiscountRateGivesItsValueAndLowersTheNet)
{
    FrmDCPhrm* w = Open();
    ASSERT_TRUE(w);
    Begin(w, 3);
    TypeQ(w, 1, QStringLiteral("3"));
    ASSERT_EQ(w->LblGross->text(), QStringLiteral("255.00"));
    // Entered, a box holds its whole text selected: what is typed replaces it.
    w->TxtAORate->setText(QStringLiteral("10"));
    w->TxtDiscRate->setFocus();
    w->TxtDiscRate->selectAll();
    QTest::keyClicks(w->TxtDiscRate, QStringLiteral("10"));
    // Moving the focus away leaves the discount box, and that turns the rate into a value.
    w->TxtLORate->setFocus();
    // The discount on the gross, the add-other on the discounted gross.
    EXPECT_EQ(w->TxtDiscVal->text(), QStringLiteral("25.50"));
    EXPECT_EQ(w->TxtAOVal->text(), QStringLiteral("22.95"));
    EXPECT_EQ(w->LblNet->text(), QStringLiteral("252.45"));
    // A footer value typed while there is no gross is refused key by key.
    w->CmdCancel->click();
    // The first challan was never saved, so number 3 is still free and the question for a new one
    // comes again.
    Begin(w, 3);
    w->TxtDiscVal->setFocus();
    QTest::keyClicks(w->TxtDiscVal, QStringLiteral("5"));
    EXPECT_EQ(w->TxtDiscVal->text(), QString());
}

TEST_F(ChallanWindow, AnOpenChallanIsEditedInPlaceAndDeletedWithEveryRow)
{
    FrmDCPhrm* w = Open();
    ASSERT_TRUE(w);
    Begin(w, 3);
    TypeQ(w, 1, QStringLiteral("3"));
    // One line without batches and one with, so that edit and delete have rows of both kinds to
    // deal with.
    TypeB1(w, 2, QStringLiteral("10"), QStringLiteral("0"));
    w->CmdSave->click();
    ASSERT_TRUE(w->SaveOk());
    const std::int32_t dc = ChallanId(3);

    w->TxtDocNo->setText(QStringLiteral("3"));
    ASSERT_TRUE(w->Entry().NumberEntered());
    EXPECT_EQ(w->Challan().lines.size(), 2u);
    EXPECT_EQ(Cell(w, 2, SalCol::Batch), QStringLiteral("B1"));
    // Shown, not opened: a key on a cell does nothing.
    w->FG->SetRowCol(1, ChallanColNo(SalCol::Qty));
    QTest::keyClick(w->FG, Qt::Key_5);
    EXPECT_FALSE(w->FG->EditorOpen());

    Password(QStringLiteral("Lock 7"));
    w->CmdEdit->click();
    ASSERT_TRUE(w->CmdSave->isEnabled());
    // The number is locked during an edit, so the save goes back to the challan that was opened.
    EXPECT_FALSE(w->TxtDocNo->isEnabled());
    TypeCell(w, 1, SalCol::Qty, QStringLiteral("4"));
    w->CmdSave->click();
    ASSERT_TRUE(w->SaveOk());
    // The same SPId shows that the challan was updated in place and not written anew under another
    // id.
    EXPECT_EQ(ChallanId(3), dc);
    EXPECT_EQ(Row(QStringLiteral("select group_concat(Qty) from (select Qty from SPDet where SPId = ? order by SrNo)"),
                  {dc}),
              QStringLiteral("4.0,10.0"));
    // One MdlsDefM row and one PrdEntDet row for the two lines. More would mean that the edit had
    // added its rows to those of the first save.
    EXPECT_EQ(Count(QStringLiteral("MdlsDefM")), 1);
    EXPECT_EQ(Count(QStringLiteral("PrdEntDet"), QStringLiteral("DocId = 95")), 1);

    w->TxtDocNo->setText(QStringLiteral("3"));
    ASSERT_TRUE(w->Entry().NumberEntered());
    boxes.Expect(QStringLiteral("Are you sure to delete the DC?"), ui::vbYes);
    w->CmdDelete->click();
    EXPECT_EQ(ChallanId(3), 0);
    // SetUp's purchase keeps its row in SPDet, so that table is counted without it; the others
    // must be empty. The condition starts with 1 = 1 so that the exception can be added with
    // "and".
    for (const char* table : {"SPDet", "SF1", "SF2", "MdlsDefM"})
        EXPECT_EQ(Count(QLatin1String(table), QStringLiteral("1 = 1") +
                                                  (QLatin1String(table) == QLatin1String("SPDet")
                                                       ? QStringLiteral(" and SPId <> %1").arg(dcwin::kPurchaseSp)
                                                       : QString())),
                  0)
            << table;
    EXPECT_EQ(Count(QStringLiteral("PrdEntDet"), QStringLiteral("DocId = 95")), 0);
    EXPECT_TRUE(w->Challan().lines.empty());
}

TEST_F(ChallanWindow, EnterWalksTheLineAndDeleteAsksBeforeALineGoes)
{
    FrmDCPhrm* w = Open();
    ASSERT_TRUE(w);
    Begin(w, 3);
    // Enter on the entry row's empty name goes on to the next control of the window, on a new
    // challan's only row too.
    w->FG->SetRowCol(1, ChallanColNo(SalCol::PrdName));
    QTest::keyClick(w->FG, Qt::Key_Return);
    // The focus has to leave the grid, otherwise the user would be held on an empty row with no
    // way on by Enter.
    EXPECT_NE(QApplication::focusWidget(), w->FG);
    TypeQ(w, 1, QStringLiteral("3"));
    TypeQ(w, 2, QStringLiteral("2"));
    // Enter on the last shown column goes to the first column of the next line.
    w->FG->SetRowCol(1, ChallanColNo(SalCol::Profit));
    // The step to the next row lands on the code column, ready for the next product.
    QTest::keyClick(w->FG, Qt::Key_Return);
    EXPECT_EQ(w->FG->Row(), 2);
    EXPECT_EQ(w->FG->Col(), ChallanColNo(SalCol::PrdCode));
    // Delete on a line's name asks; No keeps it, Yes removes it and the lines close up.
    w->FG->SetRowCol(1, ChallanColNo(SalCol::PrdName));
    // The same key is pressed twice with opposite answers, so the difference in the line count
    // comes from the answer alone.
    boxes.Expect(QStringLiteral("Are you sure to delete the product?"), ui::vbNo);
    QTest::keyClick(w->FG, Qt::Key_Delete);
    EXPECT_EQ(boxes.Last().defaultButton, 1);   // No
    EXPECT_EQ(w->Challan().lines.size(), 2u);
    boxes.Expect(QStringLiteral("Are you sure to delete the product?"), ui::vbYes);
    QTest::keyClick(w->FG, Qt::Key_Delete);
    ASSERT_EQ(w->Challan().lines.size(), 1u);
    // The former second line, with quantity 2, has moved up to row 1.
    EXPECT_EQ(Cell(w, 1, SalCol::Qty), QStringLiteral("2.00"));
    EXPECT_EQ(w->FG->Rows(), 3);
    // Column 0 holds the row number, which must be counted anew after a line goes.
    EXPECT_EQ(w->FG->TextMatrix(2, 0), QStringLiteral("2"));   // the entry row
    // 2 x 80 = 160 plus 5 % on the MRP, 2 x 100, which is 10. The removed line's 255 is no longer
    // in the gross.
    EXPECT_EQ(w->LblGross->text(), QStringLiteral("170.00"));
    // Delete on any other column does nothing.
    w->FG->SetRowCol(1, ChallanColNo(SalCol::Rate));
    QTest::keyClick(w->FG, Qt::Key_Delete);
    EXPECT_EQ(w->Challan().lines.size(), 1u);
}

TEST_F(ChallanWindow, ABatchNearItsExpiryWarnsAndAnotherGodownAsksBeforeTheLinesGo)
{
    master().Execute(QStringLiteral("insert into GdnMst (GdnId, NewId, GdnName, LocId) values (2, 1, 'ZZ STORE', 1)"));
    // The challan is dated 10 April 2010 and this batch ends in June, two months on, which is the
    // figure in the warning.
    const std::int32_t soon = AddBatch(1, QStringLiteral("B2"), QStringLiteral("30/Jun/2010"));
    AddMove(soon, 99, 0, QDate(2010, 4, 1), 20);
    FrmDCPhrm* w = Open();
    ASSERT_TRUE(w);
    Begin(w, 3);
    ChooseBatch(QStringLiteral("B2"));
    boxes.Expect(QStringLiteral("This product is expiring in next 2 month"));
    // The warning does not stop the entry: the batch is taken and its whole balance of 20 becomes
    // the quantity.
    TypeCell(w, 1, SalCol::PrdCode, QStringLiteral("0101001"));
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Message"));
    EXPECT_EQ(Cell(w, 1, SalCol::Batch), QStringLiteral("B2"));
    EXPECT_EQ(Cell(w, 1, SalCol::Qty), QStringLiteral("20.00"));

    // Another godown under the lines: No keeps them in the first, Yes drops them.
    const QString question =
        QStringLiteral("Changing godown will remove all selected products.Do You want to proceed?");
    w->CboGdn->setEditText(QStringLiteral("ZZ STORE"));
    boxes.Expect(question, ui::vbNo);
    // False keeps the user in the godown box. The lines must still be there, as they were drawn
    // from the first godown's stock.
    EXPECT_FALSE(w->CboGdn_Validate());
    EXPECT_EQ(w->Challan().lines.size(), 1u);
    // The name is set again so that the second try starts from a changed godown, whatever the box
    // holds after No.
    w->CboGdn->setEditText(QStringLiteral("ZZ STORE"));
    boxes.Expect(question, ui::vbYes);
    EXPECT_TRUE(w->CboGdn_Validate());
    EXPECT_TRUE(w->Challan().lines.empty());
    // The header takes the new godown once the lines are gone, and row 1 is the entry row again.
    EXPECT_EQ(w->Challan().header.gdnId, 2);
    EXPECT_EQ(w->FG->TextMatrix(1, 0), QStringLiteral("1"));
}

TEST_F(ChallanWindow, TheSeriesSearchAndALedgerLineShowTheSavedChallans)
{
    // Written straight to the database, so the window finds the challans there and has no typed
    // state of its own.
    WriteChallan({QStringLiteral("DC"), 1}, {DcLine{}});
    WriteChallan({QStringLiteral("DC"), 2}, {DcLine{}});
    const std::int32_t first = ChallanId(1), second = ChallanId(2);
    FrmDCPhrm* w = Open();
    ASSERT_TRUE(w);
    // The series: down from nothing stands on the first; up past the last says so.
    w->cmdDown->click();
    EXPECT_EQ(w->lngTrnId, first);
    EXPECT_TRUE(w->CmdEdit->isEnabled());
    w->cmdUp->click();
    EXPECT_EQ(w->lngTrnId, second);
    EXPECT_EQ(w->TxtDocNo->text(), QStringLiteral("2"));
    boxes.Expect(QStringLiteral("Last Bill of the series"));
    w->cmdUp->click();
    // Past the end the box comes up and the last challan stays on show.
    EXPECT_EQ(w->lngTrnId, second);

    // Search lists the challans; the one picked is shown.
    int listed = 0;
    dialogs.On<frmSrchPhrmDoc>(QStringLiteral("frmSrchPhrmDoc"), [&](frmSrchPhrmDoc& d) {
        EXPECT_EQ(d.intDocId, kDocChallan);
        listed = d.lvwDoc->topLevelItemCount();
        // The first item is picked while challan 2 is on show, so the change to challan 1 proves
        // that the pick was used.
        d.lvwDoc->setCurrentItem(d.lvwDoc->topLevelItem(0));
        d.cmdOk->click();
    });
    w->CmdSearch->click();
    EXPECT_EQ(listed, 2);
    EXPECT_EQ(w->lngTrnId, first);
    EXPECT_EQ(w->TxtDocNo->text(), QStringLiteral("1"));
    // Deleted by hand because window_ gets a new window in the next statement.
    delete window_;

    // A ledger line hands a challan over as the window opens.
    window_ = qobject_cast<FrmDCPhrm*>(forms.Open(
        shell::OpenRequest(QStringLiteral("FrmDCPhrm"), shell::OpenMode::New).member("lngCallTrnId", second)));
    ASSERT_TRUE(window_);
    EXPECT_EQ(window_->lngTrnId, second);
    // The handed-over id is cleared once it has been used, while lngTrnId keeps the challan on
    // show.
    EXPECT_EQ(window_->lngCallTrnId, 0);
    EXPECT_TRUE(window_->CmdPrint->isEnabled());
    EXPECT_EQ(window_->Challan().lines.size(), 1u);
}

TEST_F(ChallanWindow, APartyTypedByNameIsFoundApostropheAndAllAndAnUnknownOneIsAsked)
{
    FrmDCPhrm* w = Open();
    ASSERT_TRUE(w);
    Begin(w, 3);
    // Begin has already chosen this party. Box text and tag are emptied so that the 31 found below
    // can come only from the typed name.
    w->CmbParty->setCurrentIndex(-1);
    w->CmbParty->setEditText(QString());
    ui::SetTag(w->TxtParty, QString());
    QTest::keyClicks(w->CmbParty->lineEdit(), QStringLiteral("d'souza traders"));
    // The text must stand just as typed, in small letters and with the apostrophe, and the check
    // then finds the party all the same.
    EXPECT_EQ(w->CmbParty->currentText(), QStringLiteral("d'souza traders"));
    EXPECT_TRUE(w->CmbParty_Validate());
    // The party's id is kept in the tag of the code box.
    EXPECT_EQ(ui::Tag(w->TxtParty), QStringLiteral("31"));

    w->CmbParty->setEditText(QStringLiteral("NOBODY"));
    boxes.Expect(QStringLiteral("There is no party with this name.\n Do you want to add new one?"), ui::vbNo);
    EXPECT_TRUE(w->CmbParty_Validate()) << "No lets the box be left";
    EXPECT_EQ(w->CmbParty->currentText(), QString());
    // An unknown code is treated more strictly than an unknown name: there is no offer to add one,
    // and the box may not be left.
    w->TxtParty->setText(QStringLiteral("NO-SUCH-CODE"));
    boxes.Expect(QStringLiteral("There is no party with this code."));
    EXPECT_FALSE(w->TxtParty_Validate());
}
