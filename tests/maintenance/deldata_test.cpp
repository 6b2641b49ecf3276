// Deleting the data of a year: each option's tables, what the shared master file keeps, the
// questions of the cash deletion, and whole-or-nothing over both files.

#include "reprocess_fixture.h"

#include "maintenance/UpdateDatabase.h"
#include "maintenance/deldata/DelData.h"
#include "schema/KeptTables.h"
#include "schema/SchemaDef.h"
#include "support/Atomicity.h"
#include "support/ScriptedBoxes.h"

namespace {

using namespace maintenance;

class DelData : public ReprocessTest {
protected:
    // A year with something in every kind of row: a purchase of batch B7 of AZIT, a sale from
    // it, an opening balance, an opening stock row, a voucher and a bill-wise item.
    void FillYear()
    {
        AddDoc({92, QDate(2025, 5, 1), {Line{azit, 20, 10, kMain, QStringLiteral("B7"), QStringLiteral("31/Mar/2027")}}});
        AddDoc({93, QDate(2025, 5, 9), {Line{azit, 4, 12, kMain, QStringLiteral("B7"), QStringLiteral("31/Mar/2027")}}});
        AddOpBal(city, 100);
        year().Execute(QStringLiteral("insert into OpStk (OpStkId, NewId, OldId, PrdId, DocId, GdnId, Qty, BasQty, "
                                      "PrdExt1) values (1, 1, 1, ?, 99, 1, 5, 5, 'B7')"),
                       {azit});
        AddVoucher(67, QDate(2025, 6, 1), 1, QStringLiteral("1"), city, 40);
        Advance(50);
    }
    QString Count(const char* table) { return Rows(year(), QStringLiteral("select count(*) from %1").arg(table)); }
    // The year's kept tables are left empty with every movement, their triggers stand as
    // defined, and a movement entered afterwards is kept in them again.
    void ExpectKeptTablesEmptiedAndKeptOn()
    {
        for (const schema::KeptTableDef& k : schema::yearKeptTables()) {
            EXPECT_EQ(Rows(year(), QStringLiteral("select count(*) from %1").arg(k.name)), "0") << k.name.toStdString();
            for (const schema::TriggerDef& t : k.triggers)
                EXPECT_EQ(Rows(year(), QStringLiteral("select sql from sqlite_master where type = 'trigger' and name = '%1'")
                                           .arg(t.name)),
                          t.sql)
                    << t.name.toStdString();
        }
        AddDoc({92, QDate(2025, 7, 1), {Line{azit, 6, 10, kMain, QStringLiteral("B8"), QStringLiteral("31/Mar/2027")}}});
        EXPECT_EQ(Rows(year(), QStringLiteral("select Qty from BatchBal")), "6");
        EXPECT_EQ(Count("BatchInward"), "1");
        EXPECT_EQ(ChkBatchBal(), 0);
    }
    QString Masters()
    {
        return Rows(master(), QStringLiteral("select count(*) from ActMst")) + "," +
               Rows(master(), QStringLiteral("select count(*) from PrdMst"));
    }
};

TEST_F(DelData, TransactionsEmptyTheYearAndKeepTheMasters)
{
    FillYear();
    const QString masters = Masters();
    ASSERT_OK(DeleteData(DelOption::Transactions));
    EXPECT_EQ(kDelTransTables.size(), 25u);
    for (const char* t : kDelTransTables) {
        if (year().TableExists(QString::fromLatin1(t))) {
            EXPECT_EQ(Count(t), "0") << t;
        }
    }
    EXPECT_EQ(Masters(), masters);
    // The running batch balances follow the deleted movements.
    EXPECT_EQ(ChkBatchBal(), 0);
    ExpectKeptTablesEmptiedAndKeptOn();
}

TEST_F(DelData, AllButOpeningKeepsOpeningStockAndBalances)
{
    FillYear();
    ASSERT_OK(DeleteData(DelOption::TransNoOpening));
    EXPECT_EQ(Count("OpBal"), "1");
    EXPECT_EQ(Count("OpStk"), "1");
    for (const char* t : {"SP", "SPDet", "File1", "File2", "AgA1", "PrdEnt", "PrdEntDet", "MdlsDefM"})
        EXPECT_EQ(Count(t), "0") << t;
    EXPECT_EQ(ChkBatchBal(), 0);
    ExpectKeptTablesEmptiedAndKeptOn();
}

// The master file is shared by the company's years: what another year names stays, the
// reserved rows always stay, the rest goes.
TEST_F(DelData, AccountsAndProductsKeepWhatAnotherYearUses)
{
    FillYear();
    MakeNextYear();
    nx.Execute(QStringLiteral("insert into File2 (File2Id, File1Id, ActId, ActEffect, Amt) values (1, 1, ?, '1', 5)"), {city});
    nx.Execute(QStringLiteral("insert into SPDet (SPDetId, SPId, PrdId, Qty) values (1, 1, ?, 1)"), {cotton});
    const std::int32_t spare = AddAccount(QStringLiteral("SPARE"), 4);
    master().Execute(QStringLiteral("insert into ActDet (ActId) values (?), (?), (1)"), {city, spare});

    ASSERT_OK(DeleteData(DelOption::AccountsAndTransactions));
    EXPECT_EQ(Rows(master(), QStringLiteral("select count(*) from ActMst where ActId <= 30")), "30");
    EXPECT_EQ(Rows(master(), QStringLiteral("select ActId from ActMst where ActId > 30")), QString::number(city));
    EXPECT_EQ(Rows(master(), QStringLiteral("select ActId from ActDet")), QString::number(city));
    EXPECT_EQ(Count("SP"), "0");

    ASSERT_OK(DeleteData(DelOption::ProductsAndTransactions));
    EXPECT_EQ(Rows(master(), QStringLiteral("select PrdId from PrdMst")), QString::number(cotton));
}

// A failure at any statement of the deletion leaves both files as they were; the box is the
// deletion's own.
TEST_F(DelData, AFailureAnywhereLeavesBothFilesWhole)
{
    FillYear();
    lib::AppState& s = App::state();
    struct Case {
        const char* name;
        DelOption option;
    } cases[] = {{"transactions", DelOption::Transactions}, {"accounts", DelOption::AccountsAndTransactions}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::AtomicSave save;
        save.files = {s.strYearPath, s.strMasterPath};
        save.titles = {QStringLiteral("Information message")};
        const DelOption option = c.option;
        save.document = [option] {
            return [option] { return testsupport::SaveOutcome::Of(DeleteData(option)); };
        };
        testsupport::Atomicity atomic(save);
        EXPECT_GT(atomic.FailEachStatement(), 20);
    }
}

// Receipts: one made from a bill asks first; Yes takes the voucher, its lines, link and
// adjustments, and the bill's received amount becomes 0. One made from nothing goes unasked.
TEST_F(DelData, CashReceiptMadeFromABillAsksThenGoesWithItsAdjustments)
{
    const std::int64_t bill = AddDoc({93, QDate(2025, 6, 1), {Line{cotton, 1, 100}}, 0, 0, QStringLiteral("A"), 17});
    year().Execute(QStringLiteral("update SP set AmtRct = 100, Act1Id = ?, Grp1Id = 4 where SPId = ?"), {city, bill});
    const std::int64_t r5 = AddVoucher(67, QDate(2025, 6, 12), 1, QStringLiteral("1"), city, 100);
    year().Execute(QStringLiteral("update File1 set DocPref = 'R', DocNo = 5, GrpId = 2 where File1Id = ?"), {r5});
    year().Execute(QStringLiteral("insert into MdlsDefM (MdlDefMId, MdlId, EngnId, MdlFrTrnId, EngnFrTrnId) values (50, "
                                  "20, 1, ?, ?)"),
                   {bill, r5});
    year().Execute(QStringLiteral("insert into AgA1 (AgA1Id, NewId, OldId, LocId, DocId, DocPref, DocNo, ActId, ActEffect, "
                                  "DocAmt) values (1, 1, 1, 1, 93, 'A', 17, ?, '1', 100)"),
                   {city});
    year().Execute(QStringLiteral("insert into AgA2 (AgA2Id, AgA1Id, NewId, OldId, LocId, DocId, DocPref, DocNo, ActId, "
                                  "ActEffect, AdjAmt) values (1, 1, 1, 1, 1, 67, 'R', 5, ?, '2', 100)"),
                   {city});
    const std::int64_t loose = AddVoucher(67, QDate(2025, 6, 13), 1, QStringLiteral("1"), city, 30);
    year().Execute(QStringLiteral("update File1 set GrpId = 2 where File1Id = ?"), {loose});

    CashKinds kinds;
    kinds.rec = true;
    ScriptedBoxes boxes;
    boxes.Expect(QStringLiteral("Receipt Voucher 'R5' Dated 12-06-2025 is entered from Sales Bill 'A 17' ; Deleting this "
                                "will also change amount in Bill.\n Continue to delete this voucher? Press 'No' button to "
                                "skip this voucher."),
                 ui::vbYes);
    const lib::Result<std::vector<CashItem>> walked = WalkCashTrans(kinds);
    ASSERT_OK(walked);
    EXPECT_EQ(boxes.Last().title, "Warning");
    ASSERT_OK(DeleteData(DelOption::CashTransactions, walked.value()));
    EXPECT_EQ(Count("File1"), "0");
    EXPECT_EQ(Count("File2"), "0");
    EXPECT_EQ(Rows(year(), QStringLiteral("select count(*) from MdlsDefM where MdlDefMId = 50")), "0");
    EXPECT_EQ(Count("AgA2"), "0");
    EXPECT_EQ(Rows(year(), QStringLiteral("select AmtRct from SP where SPId = ?"), {bill}), "0");
}

// Cash documents: a cash bill goes with its lines and patient row and leaves a commission
// link that shares its number; a billed pharma challan stays with its box; No to the first
// question skips a voucher.
TEST_F(DelData, CashDocumentsGoWithTheirRowsAndABilledChallanStays)
{
    const std::int64_t bill = AddDoc({93, QDate(2025, 6, 1), {Line{cotton, 1, 100}}, 0, 0, QStringLiteral("A"), 3});
    year().Execute(QStringLiteral("update SP set Act1Id = 1, Grp1Id = 2 where SPId = ?"), {bill});
    year().Execute(QStringLiteral("insert into PatInfo (PatInfoId, SPId, PatName) values (1, ?, 'RAVI')"), {bill});
    year().Execute(QStringLiteral("insert into MdlsDefM (MdlDefMId, MdlId, EngnId, MdlFrTrnId, EngnFrTrnId) values (60, "
                                  "17, 1, ?, 0)"),
                   {bill});
    const std::int64_t dc = AddDoc({95, QDate(2025, 6, 2), {Line{cotton, 1, 100}}, 0, 0, QStringLiteral("D"), 4});
    const std::int64_t taker = AddDoc({93, QDate(2025, 6, 3), {Line{cotton, 1, 100}}, 0, 0, QStringLiteral("B"), 9});
    year().Execute(QStringLiteral("update SP set Act1Id = 1, Grp1Id = 2 where SPId = ?"), {dc});
    year().Execute(QStringLiteral("update SP set LinkId = ? where SPId = ?"), {taker, dc});
    year().Execute(QStringLiteral("update SP set Grp1Id = 4 where SPId = ?"), {taker});

    CashKinds kinds;
    kinds.sale = true;
    kinds.dc = true;
    ScriptedBoxes boxes;
    boxes.AnswerDefault();
    const lib::Result<std::vector<CashItem>> walked = WalkCashTrans(kinds);
    ASSERT_OK(walked);
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_TRUE(boxes.Last().text.startsWith(QStringLiteral("Can't Delete DC 'D4' Dated 02-06-2025. Sales bill 'B9")))
        << boxes.Last().text.toStdString();
    EXPECT_TRUE(boxes.Last().text.endsWith(QStringLiteral("' is prepared using this challan.")));
    ASSERT_OK(DeleteData(DelOption::CashTransactions, walked.value()));
    EXPECT_EQ(Rows(year(), QStringLiteral("select SPId from SP order by SPId")), QStringLiteral("%1;%2").arg(dc).arg(taker));
    EXPECT_EQ(Rows(year(), QStringLiteral("select count(*) from SPDet where SPId = ?"), {bill}), "0");
    EXPECT_EQ(Count("PatInfo"), "0");
    EXPECT_EQ(Rows(year(), QStringLiteral("select MdlId from MdlsDefM where MdlFrTrnId = ?"), {bill}), "17");
    EXPECT_EQ(ChkBatchBal(), 0);
}

} // namespace
