// The older forms of the sales invoice on their document: checks, save, display, edit,
// deletion, the challan pulled by number, the series, and the save's and deletion's
// wholeness.

#include "accounts/billwise/BillWise.h"
#include "entries/document/BillTotals.h"
#include "entries/document/Series.h"
#include "entries/oldsales/OldSalesSave.h"
#include "lib/AppState.h"
#include "lib/PrnSettings.h"
#include "lib/StockOnHand.h"
#include "support/Atomicity.h"
#include "support/CompanyYearTest.h"
#include "support/OtherComputerSave.h"

#include <gtest/gtest.h>
#include <memory>

using namespace entries;
using namespace entries::oldsales;

namespace oldsalesfx {

// Box titles the atomic save test hands to its harness for a refused save. The deletion test sets
// its own title instead.
const QStringList kSaveTitles = {QStringLiteral("Help message - Save bill after some time"),
                                 QStringLiteral("Informative message")};

} // namespace oldsalesfx

using namespace oldsalesfx;

// A company of the year 1 April 2025 to 31 March 2026 that rounds its nets up to 0.50: godowns
// MAIN (1) and G2 (2); "COTTON 100G" (C100, no batch, NOS) and "AMOXY 250" (A250, by batch, in
// TAB, 10 TAB to the STRIP); batch B7 of A250 (31/Dec/2026) with 30 TAB bought in MAIN at
// 2.00 and batch B8 with 20 TAB; the parties CITY CLINIC and RAO MEDICALS (debtors).
class OldSalesSaveDb : public CompanyYearTest {
protected:
    // These ids must match the rows SetUp inserts by literal number into UnitMst, PrdMst, ActMst
    // and GdnMst. Change one side and the other has to follow.
    static constexpr int kTab = 1, kStrip = 2, kNos = 3;
    static constexpr std::int32_t kCotton = 1, kAmoxy = 2;
    static constexpr std::int32_t kCity = 31, kRao = 32;
    static constexpr std::int32_t kMain = 1, kG2 = 2;

    // The year's dates here are set again on the application state in SetUp, so both places must
    // change together.
    testsupport::CompanyParams companyParams() const override
    {
        testsupport::CompanyParams p;
        p.from = QDate(2025, 4, 1);
        p.to = QDate(2026, 3, 31);
        p.res1 = QStringLiteral("0005100003");
        return p;
    }

    // The base SetUp comes first because the statements below run on the connections held in the
    // application state. The batches are added before the purchases, which need their ids.
    void SetUp() override
    {
        CompanyYearTest::SetUp();
        lib::AppState& s = App::state();
        s.dtYrFrDt = QDate(2025, 4, 1);
        s.dtYrToDt = QDate(2026, 3, 31);
        s.intUserId = -1;
        master().Execute(QStringLiteral("insert into UnitMst (UnitId, UnitName, UnitSName) values (1, 'TAB', 'TAB'), "
                                        "(2, 'STRIP', 'STRIP'), (3, 'NOS', 'NOS')"));
        // PrdNoCtrl '1' marks the product kept by batch and '0' the one without. The builders
        // Amoxy and Cotton repeat these values in noCtrl.
        master().Execute(QStringLiteral("insert into PrdMst (PrdId, NewId, PrdName, PrdCode, PrdUnit1Id, PrdUnit1Id2, "
                                        "PrdNoCtrl) values (1, 1, 'COTTON 100G', 'C100', 3, 0, '0'), "
                                        "(2, 1, 'AMOXY 250', 'A250', 1, 2, '1')"));
        // One STRIP (unit 2) is 10 TAB (unit 1). The batch quantities in these tests are in TAB,
        // so no line here needs the factor.
        master().Execute(QStringLiteral("insert into UnitCnv (UnitCnvId, NewId, PrdId, FrUnitId, ToUnitId, Factor) "
                                        "values (1, 1, 2, 2, 1, 10)"));
        master().Execute(QStringLiteral("insert into ActMst (ActId, NewId, ActName, ActGrpId) values "
                                        "(31, 1, 'CITY CLINIC', 4), (32, 1, 'RAO MEDICALS', 4)"));
        // Godowns already in the master are removed first, so that ids 1 and 2 are free and only
        // MAIN and G2 remain.
        master().Execute(QStringLiteral("delete from GdnMst"));
        master().Execute(QStringLiteral("insert into GdnMst (GdnId, NewId, GdnName, LocId) values (1, 1, 'MAIN', 1), "
                                        "(2, 1, 'G2', 1)"));
        b7 = AddBatch(QStringLiteral("B7"));
        b8 = AddBatch(QStringLiteral("B8"));
        Purchase(b7, 30);
        Purchase(b8, 20);
    }

    db::Connection& year() { return App::state().cnYear; }
    db::Connection& master() { return App::state().cnMaster; }

    // Gives 0 for an empty table, so the first id built on it is 1. Table and column are put into
    // the text because SQL can bind values but not names.
    std::int64_t Max(const QString& table, const QString& key)
    {
        return year().OpenRecordset(QStringLiteral("select coalesce(max(%1), 0) from %2").arg(key, table))[0].toInt();
    }
    std::int64_t Count(const QString& table, const QString& where = QStringLiteral("1 = 1"))
    {
        return year().OpenRecordset(QStringLiteral("select count(*) from %1 where %2").arg(table, where))[0].toInt();
    }
    // Gives the first column of the first row, or an empty string when there is no row, so a
    // missing row shows up as a failed comparison. Queries that join columns with || become NULL
    // as soon as one column is NULL, which is why nullable columns are wrapped in coalesce.
    QString Row(const QString& sql, const db::Params& params = {})
    {
        auto rs = year().OpenRecordset(sql, params);
        return rs.EOF_() ? QString() : rs[0].toString();
    }
    // Adds only the batch's master row, with the next free id and the one expiry that the line
    // builder Amoxy also uses. The batch holds nothing until MoveDoc writes a movement for it.
    std::int32_t AddBatch(const QString& no)
    {
        const auto id = std::int32_t(Max(QStringLiteral("PrdEnt"), QStringLiteral("PrdEntId")) + 1);
        year().Execute(QStringLiteral("insert into PrdEnt (PrdEntId, NewId, PrdId, RgEntNo, RgPgNo) values "
                                      "(?, 1, 2, ?, '31/Dec/2026')"),
                       {id, no});
        return id;
    }
    // A document of type docId moving the batch (BasQty in TAB) in a godown, on the connection
    // given (another computer's, or the program's).
    std::int32_t MoveDoc(db::Connection& cn, int docId, std::int32_t prdEntId, double basQty,
                         const QDate& date = QDate(2025, 5, 1), std::int32_t gdnId = kMain)
    {
        // The next id is read on the connection passed in, so another computer's document is
        // numbered from what that connection sees. The same number serves as DocNo under the
        // prefix X, which keeps these documents apart from the S bills and A challans.
        const auto sp =
            std::int32_t(cn.OpenRecordset(QStringLiteral("select coalesce(max(SPId), 0) + 1 from SP"))[0].toInt());
        cn.Execute(QStringLiteral("insert into SP (SPId, DocPref, DocNo, NewId, OldId, DocId, DocDate, UpStk) values "
                                  "(?, 'X', ?, 1, 1, ?, ?, '1')"),
                   {sp, sp, docId, date});
        // The quantity is written positive for both directions; the document type decides whether
        // it adds or takes. Type 92 brings stock in, while the challan and wholesale types take it
        // out. PrdQty equals BasQty because the unit is TAB, the base unit. No balance is checked,
        // so a movement may take more than the batch holds.
        cn.Execute(QStringLiteral("insert into PrdEntDet (PrdEntDetId, PrdEntId, NewId, OldId, GdnId, LocId, DocId, SPId, "
                                  "DocDate, PrdQty, UnitId, BasQty, BasRate) values ((select coalesce(max(PrdEntDetId), "
                                  "0) + 1 from PrdEntDet), ?, 1, 1, ?, 1, ?, ?, ?, ?, 1, ?, 2)"),
                   {prdEntId, gdnId, docId, sp, date, basQty, basQty});
        return sp;
    }
    // Dated 5 April 2025, ahead of the June bills, so the stock is already there on the day they
    // are checked.
    void Purchase(std::int32_t prdEntId, double basQty, std::int32_t gdnId = kMain)
    {
        MoveDoc(year(), 92, prdEntId, basQty, QDate(2025, 4, 5), gdnId);
    }
    // Reads the balance up to the last day of the year, so it takes in the movements of all the
    // test documents whatever their dates.
    double Holds(std::int32_t prdEntId, std::int32_t gdnId = kMain)
    {
        return lib::BatchOnHandOrThrow(year(), 1, 1, prdEntId, QDate(2026, 3, 31), {std::int16_t(gdnId), 1});
    }

    // A line of A250 in TAB from a batch, as the picker leaves it.
    static SalesLine Amoxy(const QString& batch, std::int32_t prdEntId, double qty, double freeQty, double rate)
    {
        // amount and totAmt are left for Totals to fill. rate and actRate start equal, and
        // prdEntId must be the id of the batch named, because the stock rows are written under
        // that id.
        SalesLine l;
        l.prdId = kAmoxy;
        l.prdCode = QStringLiteral("A250");
        l.prdName = QStringLiteral("AMOXY 250");
        l.noCtrl = QStringLiteral("1");
        l.batch = batch;
        l.expiry = QStringLiteral("31/Dec/2026");
        l.prdEntId = prdEntId;
        l.unit = QStringLiteral("TAB");
        l.unitId = kTab;
        l.qty = qty;
        l.freeQty = freeQty;
        l.rate = l.actRate = rate;
        l.taxCode = kTaxVATE;
        l.taxType = QStringLiteral("VATE");
        return l;
    }
    // With noCtrl '0' and no batch or prdEntId, this line needs no purchase behind it, so tests
    // can add it without touching a batch balance.
    static SalesLine Cotton(double qty, double rate)
    {
        SalesLine l;
        l.prdId = kCotton;
        l.prdCode = QStringLiteral("C100");
        l.prdName = QStringLiteral("COTTON 100G");
        l.noCtrl = QStringLiteral("0");
        l.unit = QStringLiteral("NOS");
        l.unitId = kNos;
        l.qty = qty;
        l.rate = l.actRate = rate;
        return l;
    }

    // The form's options: tax in the footer, on the rate.
    static SalesOptions Options()
    {
        SalesOptions o;
        o.iTaxPos = 1;
        o.iMRPRate = 2;
        return o;
    }
    // The window's totals: line amounts, footer and the company's rounding.
    static void Totals(SalesBill& b)
    {
        // The lines are worked before the footer, which is calculated from them. For 10 TAB at
        // 2.06 the amount is 20.60, and the free quantity adds nothing to it. The rounding passed
        // to CalBillTot then turns a net of 20.60 into 21.00.
        for (SalesLine& l : b.lines) {
            l.amount = R2(l.qty * l.actRate);
            l.totAmt = R2(l.amount - l.discVal + l.sTaxVal);
        }
        CalBillTot(b, Options(), [](double net) { return lib::RoundNetAmt(App::state().cnSystem, 1, net); });
    }
    // A credit bill "S"/no of 10 June 2025 of the party in MAIN, due in 15 days.
    SalesBill Bill(std::vector<SalesLine> lines, int no = 1, std::int32_t party = kCity)
    {
        // The totals are worked last, once the lines have been moved in. A test that changes lines
        // or quantities afterwards must call Totals again, or the footer keeps the old figures.
        SalesBill b;
        SalesHeader& h = b.header;
        h.docId = kDocOldSales;
        h.docPref = QStringLiteral("S");
        h.docNo = no;
        h.docDate = QDate(2025, 6, 10);
        h.dueDate = QDate(2025, 6, 25);
        h.cash = false;
        h.partyId = party;
        h.partyName = party == kCity ? QStringLiteral("CITY CLINIC") : QStringLiteral("RAO MEDICALS");
        h.gdnId = kMain;
        h.doctorId = 0;
        h.doctorName = QStringLiteral("DR MEHTA");
        h.patientName = QStringLiteral("ASHA");
        b.footer.taxType = kTaxVATE;
        b.lines = std::move(lines);
        Totals(b);
        return b;
    }

    // The party's bill-wise rows as the step gathers them, with every open item left open.
    SalesBillWise BillWise(const SalesBill& b, const SalesBillKeys& keys, OldForm form = OldForm::HeaderGodown)
    {
        // savedActId is the party the bill was last saved under. When an edit moves the bill from
        // 31 to 32, release gets a copy of the key with 31 put back, so the old party's item can
        // be let go, while doc lists the open items of 32. A new bill or an unchanged party leaves
        // release empty.
        const BillWiseSide side = BillWiseSideOf(b, keys, form);
        SalesBillWise rows;
        if (side.savedActId > 0 && side.savedActId != side.key.actId) {
            rows.release = side.key;
            rows.release->actId = side.savedActId;
        }
        rows.doc = billwise::ListOpenItems(year(), master(), side.key);
        return rows;
    }
    // Checks and saves the bill; the keys, or the refusal.
    lib::Result<SalesBillKeys> CheckAndSave(SalesBill& b, const SalesBillKeys& keys = {},
                                            OldForm form = OldForm::HeaderGodown)
    {
        // Default keys mean a new bill, while keys from ShowBill or an earlier save mean an edit.
        // The bill-wise rows are gathered only after the check passes, and they live on this stack
        // frame until SaveBill returns.
        lib::Result<BillCheck> check = ValidateBill(b, keys, form);
        if (!check)
            return check.refusal();
        const SalesBillWise rows = BillWise(b, keys, form);
        return SaveBill(b, keys, form, Options(), &rows);
    }

    // Challan 95 "A"/no of 5 June 2025 of CITY CLINIC taking all of B8.
    std::int32_t ChallanOfB8(int no = 12)
    {
        // MoveDoc has already taken the 20 TAB out of B8, so a bill made from this challan must
        // not take them again. The update then turns the plain X document into challan A/no of
        // party 31, with LinkId 0 meaning not yet billed. A second call takes another 20 from the
        // batch whatever it still holds.
        const std::int32_t sp = MoveDoc(year(), kDocChallan, b8, 20, QDate(2025, 6, 5));
        year().Execute(QStringLiteral("update SP set DocPref = 'A', DocNo = ?, Act1Id = 31, GdnId = 1, LinkId = 0, "
                                      "STaxType = '1' where SPId = ?"),
                       {no, sp});
        year().Execute(QStringLiteral("insert into SPDet (SPDetId, SPId, SrNo, PrdId, UnitId, Qty, Qty1, Rate, MRPRate, "
                                      "RgEntNo, RgPgNo, BasQty) values ((select coalesce(max(SPDetId), 0) + 1 from "
                                      "SPDet), ?, 1, 2, 1, 20, 0, 2.5, 3, 'B8', '31/Dec/2026', 20)"),
                       {sp});
        return sp;
    }

    std::int32_t b7 = 0, b8 = 0;
};

// Follows one bill through each table the save writes. 10 TAB at 2.06 make 20.60, rounded up to
// 21.00, and this form posts the rounded figure to the accounts with the 0.40 kept in RoundUp.
TEST_F(OldSalesSaveDb, ACreditBillOfTheHeaderGodownFormWritesEveryRowOfItsSave)
{
    SalesBill bill = Bill({Amoxy(QStringLiteral("B7"), b7, 10, 2, 2.06)});
    // The totals are asserted first because the amounts expected in the accounts rows below rest
    // on them.
    ASSERT_DOUBLE_EQ(bill.footer.net, 20.60);
    ASSERT_DOUBLE_EQ(bill.footer.rndNet, 21.00);
    ASSERT_DOUBLE_EQ(bill.footer.round, 0.40);
    const lib::Result<SalesBillKeys> saved = CheckAndSave(bill);
    ASSERT_TRUE(saved) << saved.refusal().text.toStdString();
    const SalesBillKeys& k = saved.value();

    // Some columns hold something other than their name says: on this form VehNo carries the
    // doctor and TPTName the patient. Grp1Id 4 is the party's group from ActMst, and DueDays 15 is
    // the span from 10 to 25 June.
    EXPECT_EQ(Row(QStringLiteral("select DocId || '|' || DocPref || DocNo || '|' || Act1Id || '|' || Grp1Id || '|' || "
                                 "CNTId || '|' || printf('%.2f', RoundUp) || '|' || UpStk || '|' || STaxType || '|' || "
                                 "IssTime || '|' || VehNo || '|' || TPTName || '|' || GdnId || '|' || DueDays || '|' "
                                 "|| File1Id from SP where SPId = ?"),
                  {k.spId}),
              QStringLiteral("93|S1|31|4|31|0.40|1|1|0|DR MEHTA|ASHA|1|15|%1").arg(k.file1Id));
    // Charged and free quantity stay apart in Qty and Qty1, while BasQty holds their sum, 10 + 2 =
    // 12, the figure that leaves stock.
    EXPECT_EQ(Row(QStringLiteral("select Qty || '|' || Qty1 || '|' || ExPUnit || '|' || PrdExt5 || '|' || RgEntNo || "
                                 "'|' || RgPgNo || '|' || BasQty || '|' || Qty4 || '|' || Disc2Rate || '|' || Disc2Val "
                                 "|| '|' || LnkTrnId from SPDet where SPId = ?"),
                  {k.spId}),
              QStringLiteral("10.0|2.0|0.0|0|B7|31/Dec/2026|12.0|0.0|0.0|0.0|0"));
    EXPECT_EQ(Row(QStringLiteral("select Qty from SF2 where SF1Id = ?"), {k.sf1Id}).toDouble(), 12);
    EXPECT_EQ(Row(QStringLiteral("select PrdEntId || '|' || DocId || '|' || GdnId || '|' || PrdQty || '|' || Rate1 || "
                                 "'|' || Rate2 from PrdEntDet where SPId = ? and DocId = 93"),
                  {k.spId}),
              QStringLiteral("%1|93|1|12.0|0.0|0.0").arg(b7));
    // The party's row in File1 and the contra row in File2 carry the same 21.00 with opposite
    // effects, 1 and 2. A change to the posted amount must reach both.
    EXPECT_EQ(Row(QStringLiteral("select ActId || '|' || ActEffect || '|' || printf('%.2f', DocAmt) || '|' || DocId "
                                 "from File1 where File1Id = ?"),
                  {k.file1Id}),
              QStringLiteral("31|1|21.00|93"));
    EXPECT_EQ(Row(QStringLiteral("select ActId || '|' || GrpId || '|' || ActEffect || '|' || printf('%.2f', Amt) from "
                                 "File2 where File1Id = ?"),
                  {k.file1Id}),
              QStringLiteral("2|6|2|21.00"));
    EXPECT_EQ(Count(QStringLiteral("MdlsDefM"), QStringLiteral("MdlId = 20 and MdlFrTrnId = %1").arg(k.spId)), 2);
    // The party's open item is also for the rounded 21.00, and it falls due on the bill's due
    // date.
    EXPECT_EQ(Row(QStringLiteral("select printf('%.2f', DocAmt) || '|' || DueDate from AgA1 where DocId = 93")),
              QStringLiteral("21.00|2025-06-25"));
    // The amount in words is of the amount posted.
    EXPECT_DOUBLE_EQ(PostedAmount(bill, OldForm::HeaderGodown), 21.00);
    // 30 bought less 12 sent leaves 18.
    EXPECT_DOUBLE_EQ(Holds(b7), 18);
}

// Runs a bill through its life in order: save, find, show, edit, show again, delete. Each later
// step uses the keys ShowBill returned, since those tie the bill on screen to its stored rows.
TEST_F(OldSalesSaveDb, ABillShownAgainIsEditedUnderItsKeysAndDeletedWhole)
{
    SalesBill first = Bill({Amoxy(QStringLiteral("B7"), b7, 10, 2, 2.06)});
    const lib::Result<SalesBillKeys> saved = CheckAndSave(first);
    ASSERT_TRUE(saved);
    // The prefix is matched without regard to spaces or case, so " s" finds series S. A number
    // that does not exist gives 0, not a refusal.
    const std::int32_t spId = FindBill(QStringLiteral(" s"), 1);
    ASSERT_EQ(spId, saved->spId);
    EXPECT_EQ(FindBill(QStringLiteral("S"), 9), 0);

    std::optional<LoadedBill> shown = ShowBill(spId, OldForm::HeaderGodown, Options());
    ASSERT_TRUE(shown);
    SalesBill& bill = shown->bill;
    EXPECT_DOUBLE_EQ(bill.footer.net, 20.60);
    EXPECT_DOUBLE_EQ(bill.footer.rndNet, 21.00);
    EXPECT_DOUBLE_EQ(bill.footer.round, 0.40);
    EXPECT_EQ(bill.header.doctorName, QStringLiteral("DR MEHTA"));
    EXPECT_EQ(bill.header.patientName, QStringLiteral("ASHA"));
    ASSERT_EQ(bill.lines.size(), 1u);
    EXPECT_EQ(bill.lines[0].prdEntId, b7);
    // The bill's own 12 count back into the batch's balance.
    EXPECT_DOUBLE_EQ(bill.lines[0].batchBal, 30);

    // Edit: another party. CITY CLINIC's item goes, RAO MEDICALS' comes; the header rows keep
    // their ids, the lines are written anew.
    bill.header.partyId = kRao;
    bill.header.partyName = QStringLiteral("RAO MEDICALS");
    // The shown keys make this an edit. As the saved party is 31 and the bill now names 32,
    // BillWise also fills release here.
    const lib::Result<SalesBillKeys> edited = CheckAndSave(bill, shown->keys);
    ASSERT_TRUE(edited) << edited.refusal().text.toStdString();
    EXPECT_EQ(edited->spId, saved->spId);
    EXPECT_EQ(edited->sf1Id, saved->sf1Id);
    EXPECT_EQ(edited->file1Id, saved->file1Id);
    EXPECT_EQ(edited->acctLinkId, saved->acctLinkId);
    EXPECT_EQ(edited->stkLinkId, saved->stkLinkId);
    // A count of 1 shows that the old lines were removed before the new ones were written; a
    // leftover would make it 2.
    EXPECT_EQ(Count(QStringLiteral("SPDet")), 1);
    EXPECT_EQ(Count(QStringLiteral("SF2")), 1);
    EXPECT_EQ(Count(QStringLiteral("PrdEntDet"), QStringLiteral("DocId = 93")), 1);
    // group_concat joins all the parties found, so an item left behind for CITY CLINIC would show
    // beside the 32.
    EXPECT_EQ(Row(QStringLiteral("select group_concat(ActId) from AgA1 where DocId = 93")), QStringLiteral("32"));
    EXPECT_EQ(Row(QStringLiteral("select Act1Id from SP where SPId = ?"), {spId}), QStringLiteral("32"));
    EXPECT_DOUBLE_EQ(Holds(b7), 18);

    std::optional<LoadedBill> again = ShowBill(spId, OldForm::HeaderGodown, Options());
    ASSERT_TRUE(again);
    // The bill is read again before deletion because the edit wrote its lines anew after the first
    // reading.
    ASSERT_TRUE(DeleteBill(again->bill, again->keys).ok());
    // The two purchases keep their headers.
    EXPECT_EQ(Count(QStringLiteral("SP")), 2);
    // These tables must be quite empty because the purchases of SetUp write only to SP and
    // PrdEntDet. PrdEntDet is counted below by document type for that same reason.
    for (const char* table : {"SPDet", "SF1", "SF2", "File1", "File2", "MdlsDefM", "AgA1", "AgA2"})
        EXPECT_EQ(Count(QString::fromLatin1(table)), 0) << table;
    EXPECT_EQ(Count(QStringLiteral("PrdEntDet"), QStringLiteral("DocId = 93")), 0);
    EXPECT_DOUBLE_EQ(Holds(b7), 30);
}

// Each case spoils one thing in a bill that would otherwise pass, then compares the words, the
// title and the line at fault.
TEST_F(OldSalesSaveDb, TheChecksStopAtTheFirstFaultInTheFormsOrder)
{
    // An empty text marks a case that must pass. line counts from 0 and is -1 when the fault
    // belongs to no single line.
    struct Case {
        const char* name;
        std::function<void(SalesBill&)> change;
        OldForm form;
        QString text;
        QString title;
        int line;
    };
    // The changes come after the totals are worked, so clearing the lines leaves the net in place
    // and the refusal is about products, not the net. The repeated batch also shows the order: two
    // lines of 25 exceed the 30 held, yet the duplicate is reported first. In the line godown case
    // B7 has nothing in G2, so 25 is refused although MAIN has enough. With stock not updated, 40
    // passes against 30.
    const Case cases[] = {
        {"no party", [](SalesBill& b) { b.header.partyId = 0; }, OldForm::HeaderGodown, "Please select the party.",
         "Validation message", -1},
        {"no number", [](SalesBill& b) { b.header.docNoEmpty = true; }, OldForm::HeaderGodown,
         "Please enter the document number.", "Validation message", -1},
        {"no godown", [](SalesBill& b) { b.header.gdnId = 0; }, OldForm::HeaderGodown, "Please select Godown.", "Message", -1},
        {"no line", [](SalesBill& b) { b.lines.clear(); }, OldForm::HeaderGodown, "Please select at least one product.",
         "Validation message", -1},
        {"a line of no amount", [](SalesBill& b) { b.lines[1].totAmt = 0; }, OldForm::HeaderGodown,
         "Total Amount can not be zero.", "Validation Message", 1},
        {"a batch not in the list", [](SalesBill& b) { b.lines[0].batch = QStringLiteral("B9"); }, OldForm::HeaderGodown,
         "The batch \"B9\" 31/Dec/2026 of AMOXY 250 is not in the batch list. The bill is not saved.",
         "Informative message", 0},
        {"one batch on two lines", [](SalesBill& b) { b.lines.push_back(b.lines[0]); }, OldForm::HeaderGodown,
         "Product with same Batch no & Expiry date.", "Validation Message", 0},
        // 25 and 6 free: 31 TAB of a batch of 30.
        {"the free quantity counts", [](SalesBill& b) { b.lines[0].freeQty = 6; }, OldForm::HeaderGodown,
         "Product Quantity is more than balance quantity", "Message", 0},
        {"the line's own godown", [](SalesBill& b) { b.lines[0].gdnId = kG2; b.lines[1].gdnId = kG2; },
         OldForm::LineGodown, "Product Quantity is more than balance quantity", "Message", 0},
        {"net of 0", [](SalesBill& b) { b.footer.net = 0; }, OldForm::HeaderGodown, "The net value is zero.",
         "Validation message", -1},
        {"due before the bill", [](SalesBill& b) { b.header.dueDate = QDate(2025, 6, 9); }, OldForm::HeaderGodown,
         "The due date should be greather than or equal to document date", "Validation message", -1},
        {"without a godown on the form per line", [](SalesBill& b) { b.header.gdnId = 0; for (auto& l : b.lines) l.gdnId = kMain; },
         OldForm::LineGodown, "", "", -1},
        {"not updating stock", [](SalesBill& b) { b.lines[0].qty = 40; b.header.dontUpdateStock = true; Totals(b); },
         OldForm::HeaderGodown, "", "", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh bill for each case keeps one change from carrying into the next.
        SalesBill bill = Bill({Amoxy(QStringLiteral("B7"), b7, 25, 0, 2), Cotton(1, 18)});
        c.change(bill);
        const lib::Result<BillCheck> check = ValidateBill(bill, {}, c.form);
        if (c.text.isEmpty()) {
            EXPECT_TRUE(check) << check.refusal().text.toStdString();
            continue;
        }
        ASSERT_FALSE(check);
        EXPECT_EQ(check.refusal().text, c.text);
        EXPECT_EQ(check.refusal().title, c.title);
        // A refused check still carries its value, so the line at fault can be read next to the
        // refusal.
        EXPECT_EQ(check->line, c.line);
    }
    // Checking alone writes nothing, not even for the cases that pass.
    EXPECT_EQ(Count(QStringLiteral("SP"), QStringLiteral("DocId = 93")), 0);
}

// Stock can change between the checks and the save, so SaveBill has to test the balance again by
// itself. The bill wants 29 + 1 free = 30, exactly what B7 holds, and then one TAB goes elsewhere,
// leaving 29.
TEST_F(OldSalesSaveDb, ABatchAnotherComputerTookAfterTheChecksRefusesTheSave)
{
    SalesBill bill = Bill({Amoxy(QStringLiteral("B7"), b7, 29, 1, 2)});
    ASSERT_TRUE(ValidateBill(bill, {}, OldForm::HeaderGodown));
    {
        // A second connection to the same year file plays the other computer. It is declared
        // inside the block so that it is gone before the save starts.
        db::Connection other;
        other.Open(App::state().strYearPath);
        MoveDoc(other, kDocWholesale, b7, 1, QDate(2025, 6, 11));
    }
    const SalesBillWise rows = BillWise(bill, {});
    const lib::Result<SalesBillKeys> refused = SaveBill(bill, {}, OldForm::HeaderGodown, Options(), &rows);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.refusal().text, QStringLiteral("Product Quantity is more than balance quantity"));
    EXPECT_EQ(refused.refusal().title, QStringLiteral("Message"));
    EXPECT_EQ(Count(QStringLiteral("SP"), QStringLiteral("DocId = 93 and DocPref = 'S'")), 0);
    // The refusal leaves no open item for the party either, and the balance below moves only by
    // the other computer's 1.
    EXPECT_EQ(Count(QStringLiteral("AgA1")), 0);
    EXPECT_DOUBLE_EQ(Holds(b7), 29);
}

// A save that cannot get the year file must refuse, leave the bill as typed and succeed when tried
// again.
TEST_F(OldSalesSaveDb, AnotherComputerHoldingTheYearGetsTheBusyBoxAndTheBillIsKept)
{
    SalesBill bill = Bill({Amoxy(QStringLiteral("B7"), b7, 10, 2, 2.06)});
    ASSERT_TRUE(ValidateBill(bill, {}, OldForm::HeaderGodown));
    {
        testsupport::OtherComputerSave other(year().Path());
        // A short wait makes the save give up soon instead of holding up the test while the file
        // stays taken.
        year().SetBusyTimeout(50);
        const lib::Result<SalesBillKeys> refused = SaveBill(bill, {}, OldForm::HeaderGodown, Options());
        // Released before the assertions, because a failed ASSERT leaves the test at once. The
        // final save also needs the file free.
        other.Release();
        ASSERT_FALSE(refused);
        // Only the opening of the message is compared, so whatever follows it may differ.
        EXPECT_TRUE(refused.refusal().text.startsWith(QStringLiteral(
            "Someone else on network is working on same bill OR same data. Please save this bill after some time.")))
            << refused.refusal().text.toStdString();
        EXPECT_EQ(refused.refusal().title, QStringLiteral("Help message - Save bill after some time"));
    }
    EXPECT_EQ(Count(QStringLiteral("SP"), QStringLiteral("DocId = 93")), 0);
    EXPECT_EQ(bill.header.docNo, 1);
    EXPECT_EQ(bill.lines.size(), 1u);
    // The same bill object saves without being built or checked again, which shows that the
    // refused attempt did not spoil it.
    EXPECT_TRUE(SaveBill(bill, {}, OldForm::HeaderGodown, Options()));
}

// On the form with a godown per line the stock is taken from each line's own godown. The header's
// godown is copied from the first line, and the unrounded net goes to the accounts.
TEST_F(OldSalesSaveDb, TheGodownPerLineFormTakesItsHeaderGodownFromTheFirstLineAndPostsTheNet)
{
    // B8 now lies in two godowns, 20 TAB in MAIN and 5 in G2, so a save that took from the wrong
    // one would be seen in the balance below.
    Purchase(b8, 5, kG2);
    SalesLine b8InG2 = Amoxy(QStringLiteral("B8"), b8, 5, 0, 3);
    b8InG2.gdnId = kG2;
    b8InG2.mrp = 4;
    SalesLine cotton = Cotton(1, 18);
    cotton.gdnId = kMain;
    SalesBill bill = Bill({b8InG2, cotton});
    bill.header.gdnId = 0;
    bill.header.sManId = 40;
    bill.header.dispThrough = QStringLiteral("COURIER");
    // The footer is set by hand after Totals: 5 x 3 + 18 = 33.00, tax at 5 per cent is 1.65, net
    // 34.65, rounded 35 with 0.35. Calling Totals again after this could overwrite these figures.
    bill.footer.Box(kChgSTaxRate) = 5;
    bill.footer.Box(kChgSTaxVal) = 1.65;
    bill.footer.net = 34.65;
    bill.footer.rndNet = 35;
    bill.footer.round = 0.35;
    const lib::Result<SalesBillKeys> saved = CheckAndSave(bill, {}, OldForm::LineGodown);
    ASSERT_TRUE(saved) << saved.refusal().text.toStdString();
    // The header had no godown and is saved with 2, from the first line. TPTName takes the
    // dispatch text here, where the other form keeps the patient. The salesman 40 and the rounding
    // 0.35 are both stored as 0.
    EXPECT_EQ(Row(QStringLiteral("select GdnId || '|' || SManId || '|' || coalesce(STaxType, '') || '|' || TPTName || '|' "
                                 "|| VehNo || '|' || IssTime || '|' || RoundUp || '|' || STaxRate || '|' || STaxVal from "
                                 "SP where SPId = ?"),
                  {saved->spId}),
              QStringLiteral("2|0||COURIER||00:00|0.0|5.0|1.65"));
    EXPECT_EQ(Row(QStringLiteral("select GdnId from SF1 where SF1Id = ?"), {saved->sf1Id}), QStringLiteral("2"));
    // The godowns follow the line order, 2 and then 1. The MRP of 4 typed on the first line is
    // stored as 0, and PrdExt5 stays blank where the header godown form writes 0.
    EXPECT_EQ(Row(QStringLiteral("select group_concat(PGdnId || ':' || MRPRate || ':' || coalesce(PrdExt5, ''), ' ') from "
                                 "SPDet where SPId = ?"),
                  {saved->spId}),
              QStringLiteral("2:0.0: 1:0.0:"));
    // 34.65 is the net. The header godown form would have posted the rounded 35 here.
    EXPECT_EQ(Row(QStringLiteral("select printf('%.2f', DocAmt) from File1 where File1Id = ?"), {saved->file1Id}),
              QStringLiteral("34.65"));
    EXPECT_DOUBLE_EQ(Holds(b8, kG2), 0);

    std::optional<LoadedBill> shown = ShowBill(saved->spId, OldForm::LineGodown, Options());
    ASSERT_TRUE(shown);
    ASSERT_EQ(shown->bill.lines.size(), 2u);
    EXPECT_EQ(shown->bill.lines[0].gdnId, kG2);
    EXPECT_EQ(shown->bill.lines[0].gdnName, QStringLiteral("G2"));
    // G2 is down to 0 after the save, and adding back the bill's own 5 gives 5. The 20 TAB in MAIN
    // do not count, because the balance is that of the line's godown.
    EXPECT_DOUBLE_EQ(shown->bill.lines[0].batchBal, 5);
    EXPECT_EQ(shown->bill.lines[1].gdnId, kMain);
}

// A challan's goods left the godown when it was written, so billing it must copy its lines without
// taking the stock twice, and no second bill may use it.
TEST_F(OldSalesSaveDb, AChallanPulledByNumberIsBilledOnceWithoutMovingStockAgain)
{
    const std::int32_t challan = ChallanOfB8();
    QStringList asked;
    // Stands in for the question box: it notes each question and agrees, so the test can compare
    // what was asked.
    auto yes = [&](const QString& text, const QString&) {
        asked << text;
        return true;
    };
    SalesBill bill = Bill({Cotton(1, 18)});
    // The typed text is trimmed and read without regard to case, then split into prefix A and
    // number 12.
    DcNoOutcome pulled = PullDcNo(bill, {}, Options(), QString(), QStringLiteral(" a12 "), yes);
    ASSERT_EQ(pulled.pull, DcNoPull::Copied);
    EXPECT_EQ(asked, QStringList{QStringLiteral("Do you want to copy contents of DC.")});
    // The pull replaces what was on the bill: the cotton line is gone and only the challan's line
    // remains.
    ASSERT_EQ(bill.lines.size(), 1u);
    EXPECT_EQ(bill.lines[0].batch, QStringLiteral("B8"));
    EXPECT_EQ(bill.lines[0].qty, 20);
    EXPECT_TRUE(bill.header.dontUpdateStock);
    // dcgrn holds the challan's SPId, not the number the user typed.
    EXPECT_EQ(bill.header.dcgrn, challan);
    // The same text again pulls nothing.
    EXPECT_EQ(PullDcNo(bill, {}, Options(), QStringLiteral("a12"), QStringLiteral("A12"), yes).pull, DcNoPull::Unchanged);
    // The lines were replaced, so their amounts and the footer must be worked again before the
    // check, which refuses a line with no amount.
    Totals(bill);
    const lib::Result<SalesBillKeys> saved = CheckAndSave(bill);
    ASSERT_TRUE(saved) << saved.refusal().text.toStdString();
    // UpStk is 2 here where an ordinary bill has 1, and DCGRN ties the bill to its challan.
    EXPECT_EQ(Row(QStringLiteral("select UpStk || '|' || DCGRN from SP where SPId = ?"), {saved->spId}),
              QStringLiteral("2|%1").arg(challan));
    // The batch still gets a row under the bill, but with SF1Id and SF2Id at 0, since no stock
    // document stands behind it.
    EXPECT_EQ(Row(QStringLiteral("select SF1Id || '|' || SF2Id from PrdEntDet where SPId = ? and DocId = 93"),
                  {saved->spId}),
              QStringLiteral("0|0"));
    // The challan alone took the 20. Had the bill taken them as well, the balance would be -20.
    EXPECT_DOUBLE_EQ(Holds(b8), 0);

    // Another bill may not take it, nor one the invoice's picker linked.
    SalesBill other = Bill({Cotton(1, 18)}, 2);
    DcNoOutcome taken = PullDcNo(other, {}, Options(), QString(), QStringLiteral("A12"), yes);
    EXPECT_EQ(taken.pull, DcNoPull::Taken);
    ASSERT_TRUE(taken.box);
    EXPECT_EQ(taken.box->text, QStringLiteral("Sales Invoice is already prepared from this DC."));
    // A refused pull leaves the bill's own line in place.
    EXPECT_EQ(other.lines.size(), 1u);
    const std::int32_t linked = ChallanOfB8(13);
    // A LinkId other than 0 is enough to refuse the challan, even though no bill names it in
    // DCGRN.
    year().Execute(QStringLiteral("update SP set LinkId = 99 where SPId = ?"), {linked});
    taken = PullDcNo(other, {}, Options(), QString(), QStringLiteral("A13"), yes);
    EXPECT_EQ(taken.pull, DcNoPull::Taken);
    ASSERT_TRUE(taken.box);
    EXPECT_EQ(taken.box->text, QStringLiteral("Sales Invoice is already prepared from this DC."));
}

// Covers the ways a pull can come to nothing: the user says no, another bill gets in first, or the
// number is emptied again.
TEST_F(OldSalesSaveDb, AChallanTakenMeanwhileRefusesTheSaveAndANoChangesNothing)
{
    const std::int32_t challan = ChallanOfB8();
    // Builds a question box with a fixed reply. The reply is captured by value, so the returned
    // function stays valid after this one ends.
    auto answer = [](bool yes) { return [yes](const QString&, const QString&) { return yes; }; };
    SalesBill bill = Bill({Cotton(1, 18)});
    EXPECT_EQ(PullDcNo(bill, {}, Options(), QString(), QStringLiteral("A12"), answer(false)).pull, DcNoPull::Declined);
    EXPECT_EQ(bill.lines.size(), 1u);
    EXPECT_EQ(bill.header.dcgrn, 0);
    EXPECT_FALSE(bill.header.dontUpdateStock);

    ASSERT_EQ(PullDcNo(bill, {}, Options(), QString(), QStringLiteral("A12"), answer(true)).pull, DcNoPull::Copied);
    Totals(bill);
    // The check passes while the challan is still free, which leaves the later refusal to SaveBill
    // alone.
    ASSERT_TRUE(ValidateBill(bill, {}, OldForm::HeaderGodown));
    // Another bill takes the challan first.
    SalesBill first = Bill({Cotton(1, 18)}, 5);
    ASSERT_EQ(PullDcNo(first, {}, Options(), QString(), QStringLiteral("A12"), answer(true)).pull, DcNoPull::Copied);
    Totals(first);
    ASSERT_TRUE(CheckAndSave(first));
    // SaveBill looks at the challan again at the time of saving. Without that, two bills pulled
    // from it before either was saved would both be stored.
    const lib::Result<SalesBillKeys> refused = SaveBill(bill, {}, OldForm::HeaderGodown, Options());
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.refusal().text, QStringLiteral("Sales Invoice is already prepared from this DC."));
    EXPECT_EQ(Count(QStringLiteral("SP"), QStringLiteral("DCGRN = %1").arg(challan)), 1);

    // Emptying the number takes the challan's lines away with the link.
    EXPECT_EQ(PullDcNo(bill, {}, Options(), QStringLiteral("A12"), QString(), answer(true)).pull, DcNoPull::Cleared);
    EXPECT_TRUE(bill.lines.empty());
    EXPECT_EQ(bill.header.dcgrn, 0);
    // With the flag cleared, lines entered from now on take stock again.
    EXPECT_FALSE(bill.header.dontUpdateStock);
}

// Finding, showing and browsing must all keep to the older forms' document type, even where
// another type shares the same series.
TEST_F(OldSalesSaveDb, OnlyBillsOfTheOlderFormsTypeAreFoundShownOrBrowsed)
{
    SalesBill bill = Bill({Cotton(1, 18)}, 3);
    const lib::Result<SalesBillKeys> saved = CheckAndSave(bill);
    ASSERT_TRUE(saved);
    // A standard bill (type 7) of the same number.
    year().Execute(QStringLiteral("insert into SP (SPId, DocId, NewId, OldId, DocPref, DocNo, DocDate) values "
                                  "(90, 7, 1, 1, 'S', 4, '2025-06-12')"));
    // The bill gets a line so that ShowBill cannot turn it down merely for being empty.
    year().Execute(QStringLiteral("insert into SPDet (SPDetId, SPId, SrNo, PrdId, UnitId, Qty) values (90, 90, 1, 1, 3, 1)"));
    EXPECT_FALSE(ShowBill(90, OldForm::HeaderGodown, Options()));
    EXPECT_EQ(FindBill(QStringLiteral("S"), 4), 0);
    EXPECT_EQ(FindBill(QStringLiteral("s"), 3), saved->spId);

    BillBrowse browse;
    // The first step shows bill 3 and the second reports the end. If the type 7 bill were browsed
    // too, the second step would land on number 4.
    EXPECT_EQ(browse.Step(true, kDocOldSales, QStringLiteral("S"), 3), BillBrowse::Move::Shown);
    EXPECT_EQ(browse.Current(), saved->spId);
    EXPECT_EQ(browse.Step(true, kDocOldSales, QStringLiteral("S"), 3), BillBrowse::Move::Last);
    // The browse is closed before the series changes, so that the next step starts afresh on Z,
    // which has no bills.
    browse.Close();
    EXPECT_EQ(browse.Step(true, kDocOldSales, QStringLiteral("Z"), 0), BillBrowse::Move::Empty);
}

// The save and the deletion are whole or nothing at every statement.
class OldSalesAtomic : public OldSalesSaveDb {
protected:
    // Both databases are listed so that a change left behind in either can be noticed. The paths
    // are read from the state at the call, so this must run after SetUp.
    QStringList Files() const
    {
        const lib::AppState& s = App::state();
        return {s.strYearPath, s.strMasterPath};
    }
};

TEST_F(OldSalesAtomic, AFailureAtAnyStatementOfTheSaveWritesNothing)
{
    testsupport::AtomicSave save;
    save.files = Files();
    save.titles = kSaveTitles;
    // The outer function builds and checks a new bill, and the inner one only saves it, so the
    // statements of the check stay out of the save. The bill and its rows are held by shared
    // pointers because the inner function outlives the scope that made them.
    save.document = [this] {
        auto bill = std::make_shared<SalesBill>(Bill({Amoxy(QStringLiteral("B7"), b7, 10, 2, 2.06), Cotton(2, 18)}));
        EXPECT_TRUE(ValidateBill(*bill, {}, OldForm::HeaderGodown));
        auto rows = std::make_shared<SalesBillWise>(BillWise(*bill, {}));
        return [bill, rows] {
            const lib::Result<SalesBillKeys> saved = SaveBill(*bill, {}, OldForm::HeaderGodown, Options(), rows.get());
            if (!saved) {
                // A failed save must leave the bill in memory with both its lines, so that the
                // user can try again.
                EXPECT_EQ(bill->lines.size(), 2u);
            }
            return testsupport::SaveOutcome::Of(saved, saved ? saved->spId : 0);
        };
    };
    testsupport::Atomicity atomic(save);
    // The lower bound keeps the test from passing when the run reached only a few statements of
    // the save.
    EXPECT_GT(atomic.FailEachStatement(), 25);
}

// The bill is saved once, and each run then tries to delete that same bill.
TEST_F(OldSalesAtomic, AFailureAtAnyStatementOfTheDeletionLeavesTheBillWhole)
{
    SalesBill bill = Bill({Amoxy(QStringLiteral("B7"), b7, 10, 2, 2.06), Cotton(2, 18)});
    const lib::Result<SalesBillKeys> saved = CheckAndSave(bill);
    ASSERT_TRUE(saved);
    testsupport::AtomicSave del;
    del.files = Files();
    del.titles = {QStringLiteral("Information Message")};
    // The id is captured by value, and the bill is read again for each run with fresh keys. This
    // counts on ShowBill finding it, which holds only while the failed deletions before it left
    // the bill in place.
    del.document = [spId = saved->spId] {
        auto shown = std::make_shared<LoadedBill>(*ShowBill(spId, OldForm::HeaderGodown, Options()));
        return [shown] { return testsupport::SaveOutcome::Of(DeleteBill(shown->bill, shown->keys)); };
    };
    testsupport::Atomicity atomic(del);
    // As with the save, a minimum count shows that the deletion was really broken off at many
    // points.
    EXPECT_GT(atomic.FailEachStatement(), 10);
}
