// Delivery challans pulled into the sales bill: one by its number (header and lines, held in the
// bill's header), several ticked in "Search for Voucher" (each line holding its challan), the
// lines as a typed line would be, and the save that takes the challans in its transaction and
// refuses one that another bill took meanwhile.

#include "entries/FrmMultiDocSrch.h"
#include "entries/document/BillChecks.h"
#include "entries/document/ChallanPull.h"
#include "entries/document/SalesSave.h"
#include "sales_window_fixture.h"
#include "support/ScriptedDialogs.h"
#include "support/Windows.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace saleswin;

namespace salesdc {

const QString kCopy = QStringLiteral("Do you want to copy contents of DC.");
const QString kHeldByNumber = QStringLiteral("Sales Invoice is already prepared from this DC.");
const QString kHeldByLines = QStringLiteral("Invoice is already prepared from this DC.");
const QString kNoVoucher = QStringLiteral("There is no Voucher.");
const QString kPartyQuestion =
    QStringLiteral("This DC no. is not of selected party. Do you want to copy and change the party name.");
const QString kTwoChallans = QStringLiteral("More than one delivery challan has this number. Pick it from the list.");
const QDate kBillDate(2010, 4, 10);

} // namespace salesdc

using namespace salesdc;

class SalesChallan : public SalesWindow {
protected:
    static constexpr std::int32_t kOtherParty = 32;

    void SetUp() override
    {
        SalesWindow::SetUp();
        SetFormOptions(QStringLiteral("000102000000000000000"));
        SetThisComputer();
        master().Execute(QStringLiteral("insert into ActMst (ActId, NewId, ActName, ActGrpId, ActUsrCode1) values "
                                        "(32, 1, 'Alpha Agencies', 4, 'AA01')"));
        // The credit bill's adjustment window closed: the bill on account.
        dialogs.On(QStringLiteral("FrmBilAdjDoc"), [](QDialog& shown) { shown.reject(); });
    }

    // A challan of the party with a line of batch B1 (4 tablets at 12.50, typed 13.00) and one of
    // cotton rolls (3 at 20.00, 10% off), with its header filled.
    std::int32_t FullChallan(int no)
    {
        DcHead h;
        h.no = no;
        h.destination = QStringLiteral("Pune");
        h.dispDocNo = QStringLiteral("LR-9");
        h.dispThrough = QStringLiteral("Road");
        h.dispDocDate = QDate(2010, 4, 6);
        h.poNo = QStringLiteral("PO-4");
        h.poDate = QDate(2010, 4, 1);
        h.terms = QStringLiteral("7 days");
        h.discRate = 2;
        h.sTaxRate = 5;
        h.addOthRate = 1;
        h.lessOthRate = 0.5;
        return WriteChallan(h, {TabletsLine(4, 12.5, 13), CottonLine(3, 20, 10)});
    }
    DcLine TabletsLine(double qty, double rate, double typed = 0) const
    {
        DcLine l;
        l.prdId = 1;
        l.qty = qty;
        l.rate = rate;
        l.typedRate = typed;
        l.mrp = 20;
        l.prdExt5 = QStringLiteral("1");
        l.exRate = 5;
        l.batch = QStringLiteral("B1");
        l.expiry = QStringLiteral("31/Dec/2012");
        l.prdEntId = batch;
        return l;
    }
    static DcLine CottonLine(double qty, double rate, double discRate = 0)
    {
        DcLine l;
        l.qty = qty;
        l.rate = rate;
        l.mrp = 25;
        l.discRate = discRate;
        l.prdExt5 = QStringLiteral("1");
        return l;
    }
    std::int32_t ChallanOf(int no, const QDate& date, std::int32_t party = kParty, const QString& pref = QStringLiteral("DC"))
    {
        DcHead h;
        h.pref = pref;
        h.no = no;
        h.date = date;
        h.party = party;
        return WriteChallan(h, {CottonLine(no, 10)});
    }

    // The wholesale window with a new bill dated 10 April 2010.
    FrmSalesPhrmI* NewBill()
    {
        FrmSalesPhrmI* w = window_ ? window_ : Open(kDocWholesale, 0);
        if (!w)
            return nullptr;
        w->CmdNew->click();
        w->DTPDate->setDate(kBillDate);
        return w;
    }
    void ChooseParty(FrmSalesPhrmI* w, const QString& name)
    {
        w->optCredit->click();
        w->CmbParty->setCurrentIndex(w->CmbParty->findText(name));
    }
    // The number typed and the box left.
    static bool PullByNo(FrmSalesPhrmI* w, const QString& typed)
    {
        Type(w->TxtDcNo, typed);
        return w->TxtDcNo_Validate();
    }
    // The picker answered: the challans listed ("Doc No|Doc Date" in date order), those of the
    // numbers given ticked, then "&Ok".
    QStringList PickChallans(FrmSalesPhrmI* w, const std::vector<std::int32_t>& ticked)
    {
        QStringList listed;
        dialogs.On<FrmMultiDocSrch>(QStringLiteral("FrmMultiDocSrch"), [&](FrmMultiDocSrch& p) {
            EXPECT_EQ(p.windowTitle(), QStringLiteral("Search for Voucher"));
            p.SortBy(FrmMultiDocSrch::ColDate);
            for (int r = 0; r < p.lvwDoc->topLevelItemCount(); ++r)
                listed << p.lvwDoc->topLevelItem(r)->text(FrmMultiDocSrch::ColDocNo) + QLatin1Char('|') +
                              p.lvwDoc->topLevelItem(r)->text(FrmMultiDocSrch::ColDate);
            for (const std::int32_t id : ticked)
                EXPECT_TRUE(p.Tick(id)) << id;
            testsupport::ExpectPictureShows(&p, QStringLiteral("FrmMultiDocSrch"), {p.lvwDoc, p.cmdOk});
            p.cmdOk->click();
        });
        w->CmdDC->click();
        return listed;
    }
    // The challans the picker lists; none: its box.
    std::vector<std::int32_t> Listed(std::int32_t party, const QDate& date, bool none = false)
    {
        FrmMultiDocSrch picker(kDocChallan, party, date);
        if (none)
            boxes.Expect(kNoVoucher);
        picker.Fill();
        std::vector<std::int32_t> ids;
        for (int r = 0; r < picker.lvwDoc->topLevelItemCount(); ++r)
            ids.push_back(std::int32_t(picker.lvwDoc->topLevelItem(r)->text(FrmMultiDocSrch::ColSPId).toInt()));
        return ids;
    }
    QVariant Col(const QString& sql, const db::Params& params = {})
    {
        auto rs = year().OpenRecordset(sql, params);
        return rs.EOF_() ? QVariant() : rs[0].toVariant();
    }
    std::int64_t LinkOf(std::int32_t challan)
    {
        return Col(QStringLiteral("select LinkId from SP where SPId = ?"), {challan}).toLongLong();
    }
    // Nothing of the bill is in the year file (the other bill, SPId 900, aside).
    void ExpectNoBill()
    {
        EXPECT_EQ(Count(QStringLiteral("SP"), QStringLiteral("DocId = 93 and SPId <> 900")), 0);
        EXPECT_EQ(Count(QStringLiteral("SPDet"), QStringLiteral("SPId not in (select SPId from SP where DocId = 95)")), 0);
        EXPECT_EQ(Count(QStringLiteral("PrdEntDet"), QStringLiteral("DocId = 93")), 0);
        for (const char* table : {"SF1", "SF2", "File1", "File2", "MdlsDefM", "AgA1"})
            EXPECT_EQ(Count(QString::fromLatin1(table)), 0) << table;
    }

    ScriptedDialogs dialogs;
};

TEST_F(SalesChallan, ByNumberTheChallanFillsTheBillAndIsHeldInItsHeaderWhenSaved)
{
    const std::int32_t dc = FullChallan(5);
    FrmSalesPhrmI* w = NewBill();
    ASSERT_TRUE(w);
    boxes.Expect(kCopy, ui::vbYes);
    EXPECT_TRUE(PullByNo(w, QStringLiteral("dc5")));
    EXPECT_EQ(w->TxtDcNo->text(), QStringLiteral("dc5"));
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Message"));
    EXPECT_EQ(boxes.Last().icon, ui::vbQuestion);

    // The header: the challan's party (no party was chosen: nothing asked) and its details.
    EXPECT_EQ(ui::Tag(w->TxtDcNo), QString::number(dc));
    EXPECT_EQ(ui::Tag(w->TxtParty), QString::number(kParty));
    EXPECT_EQ(w->CmbParty->currentText(), QStringLiteral("D'Souza Traders"));
    EXPECT_TRUE(w->optCredit->isChecked());
    EXPECT_EQ(w->DTPDCDate->date(), QDate(2010, 4, 5));
    EXPECT_EQ(w->TxtDestination->text(), QStringLiteral("Pune"));
    EXPECT_EQ(w->TxtDispDocNo->text(), QStringLiteral("LR-9"));
    EXPECT_EQ(w->TxtDispTrue->text(), QStringLiteral("Road"));
    EXPECT_EQ(w->DTPDispDocDate->date(), QDate(2010, 4, 6));
    EXPECT_EQ(w->TxtOrderNo->text(), QStringLiteral("PO-4"));
    EXPECT_EQ(w->DTPOrderDate->date(), QDate(2010, 4, 1));
    EXPECT_EQ(w->TxtTermDelevary->text(), QStringLiteral("7 days"));
    EXPECT_EQ(w->DTPDate->date(), kBillDate);
    EXPECT_TRUE(w->ChkUpStk->isChecked());
    EXPECT_FALSE(w->ChkUpStk->isEnabled());

    // The lines as typed lines: the typed rate, the batch with what the challan took counted
    // back, and the footer's rates with the values they give.
    ASSERT_EQ(w->Bill().lines.size(), 2u);
    EXPECT_EQ(Cell(w, 1, SalCol::PrdName), QStringLiteral("PARACETAMOL-TAB-500MG"));
    EXPECT_EQ(Cell(w, 1, SalCol::Batch), QStringLiteral("B1"));
    EXPECT_EQ(Cell(w, 1, SalCol::Expiry), QStringLiteral("31/Dec/2012"));
    EXPECT_EQ(Cell(w, 1, SalCol::Rate), QStringLiteral("13.00"));
    EXPECT_EQ(Cell(w, 1, SalCol::MRP), QStringLiteral("20.00"));
    EXPECT_EQ(w->Bill().lines[0].prdEntId, batch);
    EXPECT_DOUBLE_EQ(w->Bill().lines[0].batchBal, 10);
    EXPECT_EQ(w->Bill().lines[0].dcId, 0);
    EXPECT_EQ(Cell(w, 2, SalCol::PrdName), QStringLiteral("COTTON ROLL"));
    EXPECT_EQ(Cell(w, 2, SalCol::DiscVal), QStringLiteral("6.00"));
    EXPECT_EQ(Cell(w, 2, SalCol::TotAmt), QStringLiteral("54.00"));
    EXPECT_EQ(w->LblGross->text(), QStringLiteral("106.00"));
    EXPECT_EQ(w->TxtDiscRate->text(), QStringLiteral("2.00"));
    EXPECT_EQ(w->TxtDiscVal->text(), QStringLiteral("2.12"));
    EXPECT_EQ(w->TxtSTaxRate->text(), QStringLiteral("5.00"));
    EXPECT_EQ(w->TxtSTaxVal->text(), QStringLiteral("5.19"));
    EXPECT_EQ(w->TxtAORate->text(), QStringLiteral("1.00"));
    EXPECT_EQ(w->TxtLORate->text(), QStringLiteral("0.50"));

    // Saved: the challan held by number, no stock voucher, the batch rows without one.
    w->cmdSave->click();
    ASSERT_TRUE(w->SaveOk());
    const std::int64_t bill = Col(QStringLiteral("select SPId from SP where DocId = 93")).toLongLong();
    EXPECT_EQ(Col(QStringLiteral("select DCGRN || '|' || DcNo || '|' || UpStk from SP where SPId = ?"), {bill}).toString(),
              QStringLiteral("%1|dc5|2").arg(dc));
    EXPECT_EQ(LinkOf(dc), 0);
    EXPECT_EQ(Count(QStringLiteral("SF1")), 0);
    EXPECT_EQ(Count(QStringLiteral("SF2")), 0);
    EXPECT_EQ(Count(QStringLiteral("PrdEntDet"), QStringLiteral("DocId = 93 and SF1Id = 0 and SF2Id = 0")), 1);
    EXPECT_EQ(Count(QStringLiteral("SPDet"), QStringLiteral("SPId = %1 and LnkTrnId = 0").arg(bill)), 2);

    // A second bill by the same number is refused; the picker no longer lists it.
    NewBill();
    boxes.Expect(kCopy, ui::vbYes);
    boxes.Expect(kHeldByNumber);
    EXPECT_FALSE(PullByNo(w, QStringLiteral("DC5")));
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Validation Message"));
    EXPECT_TRUE(w->Bill().lines.empty());
    EXPECT_TRUE(Listed(kParty, kBillDate, true).empty());
}

TEST_F(SalesChallan, PickedChallansAreTakenByTheirLinesAndRefusedByNumberAfterwards)
{
    DcHead first;
    first.no = 1;
    first.date = QDate(2010, 4, 8);
    const std::int32_t dc1 = WriteChallan(first, {TabletsLine(2, 12)});
    const std::int32_t dc2 = ChallanOf(2, QDate(2010, 4, 5));
    const std::int32_t later = ChallanOf(3, QDate(2010, 4, 12));
    ChallanOf(4, QDate(2010, 4, 5), kOtherParty);
    FrmSalesPhrmI* w = NewBill();
    ASSERT_TRUE(w);
    ChooseParty(w, QStringLiteral("D'Souza Traders"));
    w->TxtDestination->setText(QStringLiteral("Goa"));

    // Listed: the party's challans up to the bill date, by date.
    EXPECT_EQ(PickChallans(w, {dc1, dc2}), (QStringList{"DC2|05/Apr/2010", "DC1|08/Apr/2010"}));
    ASSERT_EQ(w->Bill().lines.size(), 2u);
    // In the list's order: the challan of 5 April first.
    EXPECT_EQ(w->Bill().lines[0].dcId, dc2);
    EXPECT_EQ(Cell(w, 1, SalCol::DcNo), QStringLiteral("DC2"));
    EXPECT_EQ(w->Bill().lines[1].dcId, dc1);
    EXPECT_EQ(Cell(w, 2, SalCol::DcNo), QStringLiteral("DC1"));
    EXPECT_EQ(Cell(w, 2, SalCol::Rate), QStringLiteral("12.00"));
    EXPECT_TRUE(w->ChkUpStk->isChecked());
    EXPECT_FALSE(w->ChkUpStk->isEnabled());
    EXPECT_EQ(ui::Tag(w->TxtDcNo), QString());
    // The header stays as it was.
    EXPECT_EQ(w->TxtDestination->text(), QStringLiteral("Goa"));

    w->cmdSave->click();
    ASSERT_TRUE(w->SaveOk());
    const std::int64_t bill = Col(QStringLiteral("select SPId from SP where DocId = 93")).toLongLong();
    EXPECT_EQ(Col(QStringLiteral("select group_concat(LnkTrnId || ':' || LnkDocNo, ',') from (select * from SPDet where "
                                 "SPId = ? order by SrNo)"),
                  {bill})
                  .toString(),
              QStringLiteral("%1:DC2 ,%2:DC1 ").arg(dc2).arg(dc1));
    EXPECT_EQ(LinkOf(dc1), bill);
    EXPECT_EQ(LinkOf(dc2), bill);
    EXPECT_EQ(Col(QStringLiteral("select DCGRN from SP where SPId = ?"), {bill}).toInt(), 0);
    EXPECT_EQ(Count(QStringLiteral("SF1")), 0);

    // By number now: the challan is a bill's already. The picker lists neither of them.
    NewBill();
    boxes.Expect(kCopy, ui::vbYes);
    boxes.Expect(kHeldByLines);
    EXPECT_FALSE(PullByNo(w, QStringLiteral("DC1")));
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Validation Message"));
    EXPECT_TRUE(Listed(kParty, kBillDate, true).empty());
    EXPECT_EQ(Listed(kParty, QDate(2010, 4, 12)), (std::vector<std::int32_t>{later}));
}

TEST_F(SalesChallan, ThePickerNeedsAPartyAndSaysWhenNothingIsOpen)
{
    FrmSalesPhrmI* w = NewBill();
    ASSERT_TRUE(w);
    boxes.Expect(QStringLiteral("Please select party."));
    w->CmdDC->click();
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Message"));
    EXPECT_EQ(boxes.Last().icon, ui::vbInformation);
    EXPECT_TRUE(dialogs.Shown().isEmpty());

    // Nothing open: the box, then only "&Cancel"; the bill keeps its lines.
    ChooseParty(w, QStringLiteral("D'Souza Traders"));
    PutLines(w, {Cotton(2, 10)});
    bool offered = true;
    dialogs.On<FrmMultiDocSrch>(QStringLiteral("FrmMultiDocSrch"), [&](FrmMultiDocSrch& p) {
        offered = p.cmdOk->isEnabled() || p.lvwDoc->isEnabled();
        p.cmdCancel->click();
    });
    boxes.Expect(kNoVoucher);
    w->CmdDC->click();
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Search for Voucher"));
    EXPECT_FALSE(offered);
    EXPECT_EQ(w->Bill().lines.size(), 1u);
    EXPECT_TRUE(w->ChkUpStk->isEnabled());

    // A challan listed but none ticked: "&Ok" changes nothing either.
    ChallanOf(1, QDate(2010, 4, 5));
    EXPECT_EQ(PickChallans(w, {}), (QStringList{"DC1|05/Apr/2010"}));
    EXPECT_EQ(w->Bill().lines.size(), 1u);
    EXPECT_FALSE(w->ChkUpStk->isChecked());
    EXPECT_TRUE(w->ChkUpStk->isEnabled());
}

TEST_F(SalesChallan, ANumberThatFindsNoOneChallanCopiesNothing)
{
    // "A1" + 2 and "A" + 12 both answer to A12; DC9 is dated after the bill.
    ChallanOf(2, QDate(2010, 4, 5), kParty, QStringLiteral("A1"));
    ChallanOf(12, QDate(2010, 4, 5), kParty, QStringLiteral("A"));
    ChallanOf(9, QDate(2010, 4, 20));
    FrmSalesPhrmI* w = NewBill();
    ASSERT_TRUE(w);
    PutLines(w, {Cotton(2, 10)});
    const struct {
        const char* typed;
        const char* box;    // "" none
    } cases[] = {{"a12", "two"}, {"DC9", ""}, {"DC77", ""}, {"", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        if (*c.box)
            boxes.Expect(kTwoChallans);
        EXPECT_TRUE(PullByNo(w, QString::fromLatin1(c.typed)));
        if (*c.box) {
            EXPECT_EQ(boxes.Last().title, QStringLiteral("Information message"));
        }
        EXPECT_EQ(ui::Tag(w->TxtDcNo), QString());
        EXPECT_EQ(w->TxtDcNo->text(), QString::fromLatin1(c.typed));
        ASSERT_EQ(w->Bill().lines.size(), 1u);
        EXPECT_EQ(w->Bill().lines[0].prdId, 2);
        EXPECT_FALSE(w->ChkUpStk->isChecked());
        EXPECT_TRUE(w->ChkUpStk->isEnabled());
    }
    // Only a new bill is filled from a challan.
    ChallanOf(5, QDate(2010, 4, 5));
    boxes.Expect(saleswin::kCancelBill, ui::vbYes);
    w->CmdCancel->click();
    EXPECT_TRUE(PullByNo(w, QStringLiteral("DC5")));
    EXPECT_EQ(ui::Tag(w->TxtDcNo), QString());
}

TEST_F(SalesChallan, ByNumberTheQuestionsDecide)
{
    FullChallan(5);
    FrmSalesPhrmI* w = NewBill();
    ASSERT_TRUE(w);

    // No to copying: the grid is emptied and the challan not held.
    PutLines(w, {Cotton(2, 10)});
    boxes.Expect(kCopy, ui::vbNo);
    EXPECT_TRUE(PullByNo(w, QStringLiteral("DC5")));
    EXPECT_TRUE(w->Bill().lines.empty());
    EXPECT_EQ(w->LblGross->text(), QStringLiteral("0.00"));
    EXPECT_EQ(ui::Tag(w->TxtDcNo), QString());
    EXPECT_TRUE(w->ChkUpStk->isEnabled());

    // Another party chosen: No keeps the bill as it is, Yes takes the challan's party.
    ChooseParty(w, QStringLiteral("Alpha Agencies"));
    boxes.Expect(kCopy, ui::vbYes);
    boxes.Expect(kPartyQuestion, ui::vbNo);
    EXPECT_TRUE(PullByNo(w, QStringLiteral("DC5")));
    EXPECT_EQ(ui::Tag(w->TxtDcNo), QString());
    EXPECT_TRUE(w->Bill().lines.empty());
    EXPECT_EQ(w->CmbParty->currentText(), QStringLiteral("Alpha Agencies"));

    boxes.Expect(kCopy, ui::vbYes);
    boxes.Expect(kPartyQuestion, ui::vbYes);
    EXPECT_TRUE(PullByNo(w, QStringLiteral("DC5")));
    EXPECT_EQ(w->CmbParty->currentText(), QStringLiteral("D'Souza Traders"));
    EXPECT_EQ(w->Bill().lines.size(), 2u);
    EXPECT_FALSE(w->ChkUpStk->isEnabled());
}

// A challan line copied under each setting of the form's tax: 2 cotton rolls at 50.00 (MRP
// 60.00), 10% off, VATE 5%.
TEST_F(SalesChallan, ALineIsCopiedWithTheTaxOfTheFormsSettings)
{
    DcLine line = CottonLine(2, 50, 10);
    line.mrp = 60;
    line.exRate = 5;
    DcHead h;
    const std::int32_t dc = WriteChallan(h, {line});
    const struct {
        const char* name;
        int taxPos, mrpRate;
        double taxRate, taxVal, total;
    } cases[] = {
        {"tax in the footer", 1, 2, 0, 0, 90},
        {"tax per line on the rate", 2, 2, 5, 4.5, 94.5},
        {"tax per line on the MRP", 2, 1, 5, 6, 96},
    };
    const Challan read = ReadChallan(dc);
    ASSERT_EQ(read.lines.size(), 1u);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SalesBill bill = Bill({});
        LineErrors errors;
        CopyDcLines(bill, salesfx::Wholesale(c.taxPos, c.mrpRate), read, read.lines[0], DcPull::Picked, errors);
        EXPECT_TRUE(errors.empty());
        ASSERT_EQ(bill.lines.size(), 1u);
        const SalesLine& l = bill.lines[0];
        EXPECT_EQ(l.prdCode, QStringLiteral("0101002"));
        EXPECT_EQ(l.unit, QStringLiteral("TAB"));
        EXPECT_DOUBLE_EQ(l.rate, 50);
        EXPECT_DOUBLE_EQ(l.amount, 100);
        EXPECT_DOUBLE_EQ(l.discVal, 10);
        EXPECT_EQ(l.taxCode, kTaxVATE);
        EXPECT_EQ(l.taxType, QStringLiteral("VATE"));
        EXPECT_DOUBLE_EQ(l.sTaxRate, c.taxRate);
        EXPECT_DOUBLE_EQ(l.sTaxVal, c.taxVal);
        EXPECT_DOUBLE_EQ(l.totAmt, c.total);
        EXPECT_DOUBLE_EQ(l.mrp, 60);
        EXPECT_EQ(l.dcNo, QStringLiteral("DC1"));
        EXPECT_EQ(l.dcId, dc);
        EXPECT_EQ(l.prdEntId, 0);
        EXPECT_DOUBLE_EQ(l.batchBal, 0);
    }
}

TEST_F(SalesChallan, ALineWithoutARateTakesTheSaleRateOrKeepsZeroForTheUser)
{
    // A strip of tablets without a rate: the general sale rate of the strip; cotton: none at all.
    master().Execute(QStringLiteral("insert into PrtyWRate (PrtyWRateId, NewId, PrdId, RateType, RateDate, ActId, SalRate, "
                                    "UnitId) values (1, 1, 1, '1', '2010-04-01', 0, 40, 2)"));
    DcLine strip = TabletsLine(1, 0);
    strip.unitId = kStrip;
    strip.mrp = 200;
    const std::int32_t dc = WriteChallan(DcHead{}, {strip, CottonLine(3, 0)});
    SalesBill bill = Bill({});
    LineErrors errors;
    PullChallanByNo(bill, salesfx::Wholesale(), ReadChallan(dc), errors);
    EXPECT_TRUE(errors.empty());
    ASSERT_EQ(bill.lines.size(), 2u);
    const SalesLine& s = bill.lines[0];
    EXPECT_DOUBLE_EQ(s.rate, 40);
    EXPECT_DOUBLE_EQ(s.actRate, 40);
    EXPECT_DOUBLE_EQ(s.mrpBase, 20);
    EXPECT_DOUBLE_EQ(s.batchRate, 4);
    // The strip's 10 tablets the challan took are counted back.
    EXPECT_DOUBLE_EQ(s.batchBal, 10);
    const SalesLine& c = bill.lines[1];
    EXPECT_DOUBLE_EQ(c.rate, 0);
    EXPECT_DOUBLE_EQ(c.totAmt, 0);
    EXPECT_EQ(bill.header.dcgrn, dc);
    EXPECT_TRUE(bill.header.dontUpdateStock);
}

// Another bill takes the challan between the pull and the save, or another computer changes or
// deletes it: the save is refused with its box (naming the challan for a change or delete),
// writes nothing and keeps the typed bill.
TEST_F(SalesChallan, AChallanTakenByAnotherBillMeanwhileRefusesTheSave)
{
    const QString changed = QStringLiteral("Delivery challan DC2 was changed on another computer after it was brought "
                                           "into this bill. Bring it in again to bill it as it now is.");
    const QString deleted = QStringLiteral("Delivery challan DC2 was deleted on another computer after it was brought "
                                           "into this bill. The bill is not saved.");
    const struct {
        const char* name;
        bool byNumber;
        const char* meanwhile;   // what the other bill wrote
        QString box;
    } cases[] = {
        {"by number, another bill holds its number", true, "insert into SP (SPId, DocId, NewId, OldId, DocPref, DocNo, "
                                                            "DCGRN) values (900, 93, 1, 1, 'Z', 1, :dc)",
         kHeldByNumber},
        {"by number, another bill took its lines", true, "update SP set LinkId = 900 where SPId = :dc", kHeldByNumber},
        {"picked, another bill took its lines", false, "update SP set LinkId = 900 where SPId = :dc", kHeldByLines},
        {"picked, another bill holds its number", false, "insert into SP (SPId, DocId, NewId, OldId, DocPref, DocNo, "
                                                          "DCGRN) values (900, 93, 1, 1, 'Z', 1, :dc)",
         QString()},
        {"by number, a line's quantity changed", true, "update SPDet set Qty = 8 where SPId = :dc and SrNo = 1", changed},
        {"picked, its header changed", false, "update SP set Destination = 'Nashik' where SPId = :dc", changed},
        {"by number, deleted", true, "delete from SPDet where SPId = :dc; delete from SP where SPId = :dc", deleted},
        {"picked, deleted", false, "delete from SPDet where SPId = :dc; delete from SP where SPId = :dc", deleted},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        year().Execute(QStringLiteral("delete from SP where DocId in (93, 95) or SPId = 900; delete from SPDet; "
                                      "delete from PrdEntDet where DocId <> 99"));
        const std::int32_t free = ChallanOf(1, QDate(2010, 4, 5));
        const std::int32_t dc = FullChallan(2);
        FrmSalesPhrmI* w = NewBill();
        ASSERT_TRUE(w);
        if (c.byNumber) {
            boxes.Expect(kCopy, ui::vbYes);
            ASSERT_TRUE(PullByNo(w, QStringLiteral("DC2")));
        } else {
            ChooseParty(w, QStringLiteral("D'Souza Traders"));
            PickChallans(w, {free, dc});
        }
        ASSERT_FALSE(w->Bill().lines.empty());
        year().Execute(QString::fromLatin1(c.meanwhile).replace(QStringLiteral(":dc"), QString::number(dc)));

        if (c.box.isEmpty()) {
            // A challan held by another bill's number is not taken by lines either.
            boxes.Expect(kHeldByLines);
        } else {
            boxes.Expect(c.box);
        }
        w->cmdSave->click();
        EXPECT_FALSE(w->SaveOk());
        EXPECT_EQ(boxes.Last().title, QStringLiteral("Validation Message"));
        ExpectNoBill();
        EXPECT_EQ(LinkOf(free), 0);
        // The bill stays on the window to be changed.
        EXPECT_FALSE(w->Bill().lines.empty());
        boxes.Expect(saleswin::kCancelBill, ui::vbYes);
        w->CmdCancel->click();
    }
}

// The key of a deleted challan that a bill still names in its header is not handed to the
// next document.
TEST_F(SalesChallan, AKeyABillStillNamesIsNotTakenAgain)
{
    const std::int32_t first = ChallanOf(1, QDate(2010, 4, 5));
    const std::int32_t dc = FullChallan(2);
    ASSERT_LT(first, dc);
    // A bill under the first key names the second challan, which is gone (as a file of an older
    // version may leave it): the next key would be the challan's.
    year().Execute(QStringLiteral("delete from SPDet"));
    year().Execute(QStringLiteral("delete from SP"));
    year().Execute(QStringLiteral("insert into SP (SPId, DocId, NewId, OldId, DocPref, DocNo, DCGRN) values (?, 93, 1, "
                                  "1, 'Z', 1, ?)"),
                   {first, dc});
    SalesBill bill = Bill({Cotton(1, 10)});
    lib::Result<BillCheck> check = BillValid(bill, {}, [](const QString&, const QString&) { return true; });
    ASSERT_TRUE(check);
    const lib::Result<SalesBillKeys> saved = SaveBill(bill, {}, salesfx::Wholesale(), check.value());
    ASSERT_TRUE(saved.ok()) << saved.refusal().text.toStdString();
    EXPECT_GT(saved.value().spId, dc);
}
