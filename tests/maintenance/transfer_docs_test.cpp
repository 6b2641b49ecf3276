// The document phase of a merge and an import: documents copied whole through the documents'
// own writer, their vouchers, bill-wise items, batches and links; a second run copies nothing;
// a document that cannot be copied leaves nothing behind and is named in the log.
#include "transfer_fixture.h"

#include "datatransfer/TransferDocWork.h"
#include "datatransfer/TransferDocs.h"
#include "datatransfer/TransferRun.h"
#include "lib/BatchQty.h"
#include "settings/DocDataChecks.h"
#include "support/Atomicity.h"

#include <QFile>
#include <cstring>
#include <gtest/gtest.h>

using datatransfer::RunTransfer;
using datatransfer::TransferChoice;
using datatransfer::TransferVariant;

namespace {

// The steps of the document phase by their boxes' places.
enum Step { kDC = 0, kGRN, kSale, kPur, kSalRet, kPurRet, kOpBal, kOpStk, kQuot, kExStk, kShStk, kCashDep, kCashWi,
            // Ticked uses these values directly as indexes into TransferChoice::docs, so the order
            // here has to match the order of the boxes. They run from kDC at 0 through kReceipt at
            // 13 to kCr at 17, and a step inserted in the middle shifts every later one.
            kReceipt, kPayment, kJV, kDr, kCr };

// Starts from a default TransferChoice and sets only the listed document boxes, so whatever else
// the choice holds stays as its own initialisers leave it. Ticked({kDC, kSale}) sets docs[0] and
// docs[2].
TransferChoice Ticked(std::initializer_list<Step> steps)
{
    TransferChoice c;
    for (const Step s : steps)
        c.docs[std::size_t(s)] = true;
    return c;
}

} // namespace

// Target and source: the same masters under other keys. Source keys: accounts from 40, units
// STRIP 5 and TAB 6, products P1 7 (batches) and P2 8, godowns MAIN 4 and G2 5, cost centres
// NORTH 4 and SOUTH 5.
class TransferDocs : public TransferTest {
protected:
    void SetUp() override
    {
        // The base fixture goes first, because the statements below already write through the year
        // connection and to the source's files.
        TransferTest::SetUp();
        db::Connection& t = App::state().cnYear;
        // The names differ from the source's in case and blanks on purpose: 'Apex Pharma' here
        // against 'APEX PHARMA ' there, 'HDFC BANK' against 'HDFC Bank'. The source's 'Ghost
        // Traders' is left out here so that one party has no namesake.
        t.Execute(QStringLiteral("insert into Mst.ActMst (ActId, NewId, OldId, LocId, ActName, ActType, ActGrpId) values "
                                 "(31, 1, 1, 1, 'Apex Pharma', 'ASST', 4), (32, 1, 1, 1, 'Medilink', 'ASST', 4), "
                                 "(33, 1, 1, 1, 'HDFC BANK', 'BANK', 22), (34, 1, 1, 1, 'Zeta', 'ASST', 4)"));
        // TAB is 1 and STRIP 2 here, while the source has STRIP 5 and TAB 6. The order is reversed
        // as well, so a unit carried over by key or by position instead of by name would show up.
        t.Execute(QStringLiteral("insert into Mst.UnitMst (UnitId, UnitName, UnitSName) values (1, 'TAB', 'TAB'), "
                                 "(2, 'STRIP', 'STP')"));
        // PrdNoCtrl '1' makes P1 the product whose lines get batch entries; P2 has '0' and gets
        // none, which the counts of PrdEntDet in the tests rely on.
        t.Execute(QStringLiteral("insert into Mst.PrdMst (PrdId, NewId, PrdName, PrdUnit1Id, PrdUnit1Id2, PrdNoCtrl) values "
                                 "(1, 1, 'P1', 1, 2, '1'), (2, 1, 'P2', 1, 0, '0')"));
        // One STRIP is ten TAB. The import test depends on this factor: 3 strips at 12 become a
        // base quantity of 30 at 1.2.
        t.Execute(QStringLiteral("insert into Mst.UnitCnv (UnitCnvId, NewId, PrdId, FrUnitId, Factor, ToUnitId) values "
                                 "(1, 1, 1, 2, 10, 1)"));
        // The keys begin at 2 here and for the cost centres below, so that the import test, which
        // expects godown 1 and cost centre 1 on its document, can tell those from MAIN, G2, NORTH
        // and SOUTH.
        t.Execute(QStringLiteral("insert into Mst.GdnMst (GdnId, NewId, GdnName, LocId) values (2, 1, 'MAIN', 1), "
                                 "(3, 1, 'G2', 1)"));
        t.Execute(QStringLiteral("insert into Mst.CostMst (CostId, NewId, CostName, LocId) values (2, 1, 'NORTH', 1), "
                                 "(3, 1, 'SOUTH', 1)"));

        // The source's rows carry NewId 5 and OldId 3 where the target's carry 1 and 1. The same
        // pairs are passed to the batch quantity lookup when a test compares the two sides.
        srcMaster(QStringLiteral("insert into ActMst (ActId, NewId, OldId, LocId, ActName, ActType, ActGrpId) values "
                                 "(40, 5, 3, 1, 'APEX PHARMA ', 'ASST', 4), (41, 5, 3, 1, 'Medilink', 'ASST', 4), "
                                 "(42, 5, 3, 1, 'HDFC Bank', 'BANK', 22), (43, 5, 3, 1, 'Zeta', 'ASST', 4), "
                                 "(44, 5, 3, 1, 'Ghost Traders', 'ASST', 4)"));
        srcMaster(QStringLiteral("insert into UnitMst (UnitId, UnitName, UnitSName) values (5, 'STRIP', 'S'), (6, 'TAB', 'T')"));
        srcMaster(QStringLiteral("insert into PrdMst (PrdId, NewId, PrdName, PrdUnit1Id, PrdNoCtrl) values "
                                 "(7, 5, 'P1', 6, '1'), (8, 5, 'P2', 6, '0')"));
        srcMaster(QStringLiteral("insert into GdnMst (GdnId, NewId, GdnName, LocId) values (4, 5, 'MAIN', 1), (5, 5, 'G2', 1)"));
        srcMaster(QStringLiteral("insert into CostMst (CostId, NewId, CostName, LocId) values (4, 5, 'NORTH', 1), "
                                 "(5, 5, 'SOUTH', 1)"));
    }

    // A statement on the source year file.
    void srcYear(const QString& sql, const db::Params& params = {})
    {
        // The connection is local to the call, so each statement is made on the file by itself and
        // the helper keeps no state between calls.
        db::Connection cn;
        cn.Open(srcPath(srcYearFile));
        cn.Execute(sql, params);
    }

    // The tests fill this by position, so the order of the fields matters: {7, 4, 25, 5, "B1",
    // "31/Dec/2026"} is product 7, quantity 4, rate 25, godown 5, then batch and expiry.
    struct Line {
        int prdId;
        double qty, rate;
        // With 0 the line names no godown of its own, and the copied line is expected to hold 0
        // too.
        int gdnId = 0;
        const char* batch = "";
        const char* expiry = "";
        // 6 is TAB, the source's base unit for both products, so quantity and base quantity agree.
        // Only the import test passes 5, STRIP, to make them differ.
        int unitId = 6;
    };
    // A document of the source year with its lines (and, with a voucher amount, its voucher and
    // the link to it).
    void SourceDoc(int spId, int docId, const QString& pref, int docNo, const QString& date, int party,
                   const std::vector<Line>& lines, double voucher = 0, const QString& extra = QString())
    {
        // The fixed values are what the tests later look for under the target's keys: godown 4 and
        // cost centre 4 become 2 and 2, and 15 due days move the open item's date. File1Id is left
        // 0 even when a voucher follows, so the voucher is tied to the document only through
        // MdlsDefM.
        srcYear(QStringLiteral("insert into SP (SPId, DocId, NewId, OldId, DocPref, DocNo, DocDate, Act1Id, Act2Id, GdnId, "
                               "CostId, DueDays, DiscVal, RoundUp, UpStk, LinkId, DCGRN, File1Id) values (?, ?, 5, 3, ?, ?, ?, "
                               "?, 2, 4, 4, 15, 5.40, 0.40, '1', 0, 0, 0)"),
                {spId, docId, pref, docNo, date, party});
        // The text is pasted in as column assignments, such as "LinkId = 2", so it must be valid
        // SQL written by the test itself; only the key is bound.
        if (!extra.isEmpty())
            srcYear(QStringLiteral("update SP set ") + extra + QStringLiteral(" where SPId = ?"), {spId});
        // The braced list below is evaluated left to right, so the key uses sr before it is raised
        // and SrNo after: the first line of document 1 gets SPDetId 10 and SrNo 1. More than ten
        // lines would run into the next document's keys, as an eleventh line of document 1 would
        // take 20.
        int sr = 0;
        for (const Line& l : lines)
            srcYear(QStringLiteral("insert into SPDet (SPDetId, SPId, SrNo, PrdId, Qty, UnitId, Rate, BasQty, BasRate, "
                                   "Disc1Val, Disc2Val, RgEntNo, RgPgNo, PGdnId) values (?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, ?, "
                                   "?, ?)"),
                    {spId * 10 + sr, spId, ++sr, l.prdId, l.qty, l.unitId, l.rate, l.qty, l.rate, l.batch, l.expiry,
                     l.gdnId});
        // An amount of 0 means that the source holds no voucher for the document; the copy may
        // still get one, since the target's vouchers come from the writer.
        if (voucher > 0) {
            // The voucher's key is the document's plus 500, which keeps it apart from the small
            // keys the tests give their own vouchers. ActEffect is '1' whatever the kind of
            // document, though a copied sales return is expected to end with an open item of
            // effect 2.
            srcYear(QStringLiteral("insert into File1 (File1Id, DocId, NewId, OldId, DocPref, DocNo, DocDate, ActId, "
                                   "ActEffect, DocAmt) values (?, ?, 5, 3, ?, ?, ?, ?, '1', ?)"),
                    {spId + 500, QString::number(docId), pref, docNo, date, party, voucher});
            // EngnId 1 links the document to its voucher: document 1 points at File1 row 501.
            srcYear(QStringLiteral("insert into MdlsDefM (MdlDefMId, MdlId, MdlFrTrnId, EngnId, EngnFrTrnId) values "
                                   "(?, 20, ?, 1, ?)"),
                    {spId, spId, spId + 500});
        }
    }
    // The voucher amount follows from the lines and the fixed values of SourceDoc: 4 x 25 + 2 x 30
    // = 160, less 5.40 discount, plus 0.40 rounding, gives 155.00. The first line has a batch and
    // a godown of its own, the second has neither, so both paths are taken.
    void Sale93()
    {
        SourceDoc(1, 93, QStringLiteral("R"), 7, QStringLiteral("2025-05-06"), 40,
                  {{7, 4, 25, 5, "B1", "31/Dec/2026"}, {8, 2, 30}}, 155.00);
    }
    datatransfer::TransferSource Src() const { return Source(); }
    // Drops the first four lines of the log, leaving the counts and the "Not merged" lines that
    // the tests search. The import writes to another log, so its test passes that name.
    QStringList Body(const QString& log = QStringLiteral("KMerge.log")) { return LogLines(log).mid(4); }
};

// Runs the merge twice over the same source: first every table a sale touches is checked for
// translated keys and derived values, then the row counts must be unchanged.
TEST_F(TransferDocs, ASaleIsCopiedWholeWithItsVoucherItemAndLinksAndASecondRunCopiesNothing)
{
    Sale93();
    const auto run = RunTransfer(TransferVariant::Merge, Src(), Ticked({kSale}));
    ASSERT_TRUE(run.ok()) << run.refusal().text.toStdString();
    EXPECT_EQ(run.value().refused, 0);
    EXPECT_TRUE(Body().contains(QStringLiteral("Sales Invoice Merged : 1"))) << Body().join(QLatin1Char('/')).toStdString();

    // Kept as text for the link check below, because the new document's key is given out by the
    // target and need not equal the source's.
    const QString spId = Rows(QStringLiteral("select SPId from SP"));
    // Account 40 becomes 31 through its name, Grp1Id is that account's group 4, and godown and
    // cost centre 4 each become 2. The last column compares File1Id with the voucher's key, so 1
    // means that the copy names its voucher although the source row held 0.
    EXPECT_EQ(Rows(QStringLiteral("select DocId, DocPref, DocNo, DocDate, Act1Id, Grp1Id, GdnId, CostId, DueDays, UpStk, "
                                  "DiscVal, RoundUp, LinkId, DCGRN, File1Id = (select File1Id from File1) from SP")),
              QStringLiteral("93|R|7|2025-05-06|31|4|2|2|15|1|5.4|0.4|0|0|1"));
    // Products 7 and 8 become 1 and 2, unit 6 becomes 1, and the first line's godown 5 becomes 3.
    // The second line had no godown, and its 0 must not be turned into the document's.
    EXPECT_EQ(Rows(QStringLiteral("select SrNo, PrdId, UnitId, Qty, Rate, PGdnId from SPDet order by SrNo")),
              QStringLiteral("1|1|1|4|25|3\n2|2|1|2|30|0"));
    // The stock voucher is made by the writer, since SourceDoc puts none in the source: one SF1
    // row for the document and one SF2 row for each of its two lines.
    EXPECT_EQ(Count(QStringLiteral("SF1")), 1);
    EXPECT_EQ(Count(QStringLiteral("SF2")), 2);
    // Only the P1 line leaves a batch entry, and it stands in godown 3, the line's own, not in the
    // document's godown 2.
    EXPECT_EQ(Rows(QStringLiteral("select d.GdnId, d.PrdQty, d.DocId, e.RgEntNo, e.RgPgNo from PrdEntDet d join PrdEnt e "
                                  "on e.PrdEntId = d.PrdEntId")),
              QStringLiteral("3|4|93|B1|31/Dec/2026"));
    // DocTime and ChqDate are not set in the source voucher; the copy gets midnight and the
    // document's date.
    EXPECT_EQ(Rows(QStringLiteral("select ActId, ActEffect, DocAmt, DocTime, ChqDate from File1")),
              QStringLiteral("31|1|155|00:00|2025-05-06"));
    // The other side of the voucher: account 2 with the opposite effect and the same 155, so the
    // two sides balance.
    EXPECT_EQ(Rows(QStringLiteral("select ActId, GrpId, ActEffect, Amt from File2")), QStringLiteral("2|6|2|155"));
    // The due date is the document's date plus its 15 due days: 2025-05-06 becomes 2025-05-21.
    EXPECT_EQ(Rows(QStringLiteral("select ActId, DocAmt, ActEffect, DueDate, DocId, DocPref, DocNo, "
                                  "File1Id = (select File1Id from File1) from AgA1")),
              QStringLiteral("31|155|1|2025-05-21|93|R|7|1"));
    // The source had one link, to the voucher under EngnId 1. The copy has a second under EngnId 2
    // for its stock voucher, and the comparison column shows that both start from the new
    // document.
    EXPECT_EQ(Rows(QStringLiteral("select MdlId, EngnId, MdlFrTrnId = ? from MdlsDefM order by EngnId"), {spId.toInt()}),
              QStringLiteral("20|1|1\n20|2|1"));

    // Again: everything is there already.
    const auto again = RunTransfer(TransferVariant::Merge, Src(), Ticked({kSale}));
    ASSERT_TRUE(again.ok());
    EXPECT_TRUE(Body().contains(QStringLiteral("Sales Invoice Merged : 0")));
    // The child tables with two rows for this sale must still have two, SPDet and SF2 for its
    // lines and MdlsDefM for its links; the other tables must still have one.
    for (const char* table : {"SP", "SPDet", "SF1", "SF2", "PrdEnt", "PrdEntDet", "File1", "File2", "AgA1", "MdlsDefM"})
        EXPECT_EQ(Count(QLatin1String(table)), QString::fromLatin1(table) == QLatin1String("SPDet") ||
                                                       QString::fromLatin1(table) == QLatin1String("SF2") ||
                                                       QString::fromLatin1(table) == QLatin1String("MdlsDefM")
                                                   ? 2
                                                   : 1)
            << table;
}

TEST_F(TransferDocs, ASaleNamesTheCopiedChallanAndAPartyWithoutANamesakeIsNotCopied)
{
    // The challan and the sale name each other by source key: the challan's LinkId is 2, the
    // sale's DCGRN is 1. Whichever is copied first cannot yet find the other's row in the target,
    // so this pair tests that both references end up right.
    SourceDoc(1, 95, QStringLiteral("C"), 3, QStringLiteral("2025-05-02"), 40, {{8, 1, 30}}, 0, QStringLiteral("LinkId = 2"));
    SourceDoc(2, 93, QStringLiteral("R"), 8, QStringLiteral("2025-05-03"), 40, {{8, 1, 30}}, 0, QStringLiteral("DCGRN = 1"));
    // Account 44, 'Ghost Traders', has no namesake in the target, so this sale is the one refusal
    // the test expects.
    SourceDoc(3, 93, QStringLiteral("R"), 9, QStringLiteral("2025-05-04"), 44, {{8, 1, 30}}, 0);
    const auto run = RunTransfer(TransferVariant::Merge, Src(), Ticked({kDC, kSale}));
    ASSERT_TRUE(run.ok()) << run.refusal().text.toStdString();
    EXPECT_EQ(run.value().refused, 1);
    const QString challan = Rows(QStringLiteral("select SPId from SP where DocId = 95"));
    // Reads a single key only because the refused sale left no row; a second sale in SP would add
    // a line to this text and break the comparisons below.
    const QString sale = Rows(QStringLiteral("select SPId from SP where DocId = 93"));
    // Both references are compared with keys read back from the target, so the test holds whatever
    // keys the documents were given.
    EXPECT_EQ(Rows(QStringLiteral("select DCGRN from SP where DocId = 93")), challan);
    EXPECT_EQ(Rows(QStringLiteral("select LinkId from SP where DocId = 95")), sale);
    EXPECT_EQ(Rows(QStringLiteral("select count(*) from SP where DocNo = 9")), QStringLiteral("0"));
    // None of the three source documents has a voucher. The single one here is made for the copied
    // sale.
    EXPECT_EQ(Count(QStringLiteral("File1")), 1);
    const QStringList body = Body();
    EXPECT_TRUE(body.contains(QStringLiteral("Delivery Challan Merged : 1")));
    EXPECT_TRUE(body.contains(QStringLiteral("Sales Invoice Merged : 1")));
    // The line names the kind, prefix and number, then the date as day, month and year, 2025-05-04
    // reading 04/05/2025, and last the reason with the missing name in quotes.
    EXPECT_TRUE(body.contains(QStringLiteral(
        "Not merged: Sales R/9 of 04/05/2025: no account \"Ghost Traders\" in this company")))
        << body.join(QLatin1Char('/')).toStdString();
    // The challan carries no voucher; its stock link names its stock voucher.
    EXPECT_EQ(Rows(QStringLiteral("select EngnId, EngnFrTrnId = (select SF1Id from SF1 where DocId = 95) from MdlsDefM "
                                  "where MdlFrTrnId = ?"),
                   {challan.toInt()}),
              QStringLiteral("2|1"));
}

// A payment has no SP row; it is copied from File1 and File2 alone. The cost centres of the header
// and the line differ, 5 and 4, so a mix-up between the two would show.
TEST_F(TransferDocs, APaymentGetsItsLinesAndTheOpenItemOfItsPartyDueOnItsOwnDate)
{
    srcYear(QStringLiteral("insert into File1 (File1Id, DocId, NewId, OldId, DocPref, DocNo, DocDate, ActId, ActEffect, "
                           "DocAmt, CostId) values (1, '68', 5, 3, 'PY', 2, '2025-06-10', 42, '2', 800, 5)"));
    srcYear(QStringLiteral("insert into File2 (File2Id, File1Id, ActId, ActEffect, Amt, ACostId) values "
                           "(1, 1, 41, '1', 800, 4)"));
    // A sale's own voucher stays with the sale.
    Sale93();
    // Sales are not ticked, so the sale's voucher, File1 row 501 of type 93, must not be picked up
    // with the payments although it lies in the same table.
    const auto run = RunTransfer(TransferVariant::Merge, Src(), Ticked({kPayment}));
    ASSERT_TRUE(run.ok()) << run.refusal().text.toStdString();
    // The header is the bank: account 42 becomes 33 in group 22, and cost centre 5 becomes 3.
    EXPECT_EQ(Rows(QStringLiteral("select DocId, DocPref, DocNo, ActId, GrpId, ActEffect, DocAmt, CostId from File1")),
              QStringLiteral("68|PY|2|33|22|2|800|3"));
    EXPECT_EQ(Rows(QStringLiteral("select ActId, GrpId, ActEffect, Amt, ACostId from File2")), QStringLiteral("32|4|1|800|2"));
    // The open item belongs to the line's party, 32, not to the bank in the header. A payment has
    // no due days here, so the due date is the voucher's own date.
    EXPECT_EQ(Rows(QStringLiteral("select ActId, ActEffect, DocAmt, DueDate, DocId, DocPref, DocNo from AgA1")),
              QStringLiteral("32|1|800|2025-06-10|68|PY|2"));
    EXPECT_TRUE(Body().contains(QStringLiteral("Payment Voucher Merged : 1")));
    ASSERT_TRUE(RunTransfer(TransferVariant::Merge, Src(), Ticked({kPayment})).ok());
    EXPECT_TRUE(Body().contains(QStringLiteral("Payment Voucher Merged : 0")));
    EXPECT_EQ(Count(QStringLiteral("File1")), 1);
}

TEST_F(TransferDocs, PaymentsWhoseLineIsSplitOverPersonalAccountsKeepEverySplitUnderKeysOfTheirOwn)
{
    // Two vouchers are needed to show that the split rows' keys run on from one voucher to the
    // next instead of beginning again. They get the numbers 3 and 4, so neither counts as a repeat
    // of the other.
    for (int v = 1; v <= 2; ++v) {
        srcYear(QStringLiteral("insert into File1 (File1Id, DocId, NewId, OldId, DocPref, DocNo, DocDate, ActId, ActEffect, "
                               "DocAmt, CostId) values (?, '68', 5, 3, 'PY', ?, '2025-06-10', 42, '2', 900, 5)"),
                {v, v + 2});
        srcYear(QStringLiteral("insert into File2 (File2Id, File1Id, ActId, ActEffect, Amt, ACostId) values (?, ?, 41, '1', "
                               "900, 4)"),
                {v, v});
        // Each line of 900 is split into 500 for account 43 and 400 for account 40. The keys 2v -
        // 1 and 2v give 1 and 2 to the first voucher, 3 and 4 to the second.
        srcYear(QStringLiteral("insert into File3 (File3Id, File2Id, File1Id, PersId, ActEffect, Amt) values "
                               "(?, ?, ?, 43, '1', 500), (?, ?, ?, 40, '1', 400)"),
                {2 * v - 1, v, v, 2 * v, v, v});
    }
    const auto run = RunTransfer(TransferVariant::Merge, Src(), Ticked({kPayment}));
    ASSERT_TRUE(run.ok()) << run.refusal().text.toStdString();
    EXPECT_EQ(run.value().refused, 0) << Body().join(QLatin1Char('/')).toStdString();
    // Each split must stay under its own line and voucher while its account is translated: 43
    // becomes 34 and 40 becomes 31.
    EXPECT_EQ(Rows(QStringLiteral("select File3Id, File2Id, File1Id, PersId, Amt from File3 order by File3Id")),
              QStringLiteral("1|1|1|34|500\n2|1|1|31|400\n3|2|2|34|500\n4|2|2|31|400"));
    EXPECT_TRUE(Body().contains(QStringLiteral("Payment Voucher Merged : 2")));
}

TEST_F(TransferDocs, OpeningBalancesAndStockOfAccountsAndBatchesTheYearLackedAreCopiedWhole)
{
    // Account 1 already has an opening balance in the year, so the source's 700 for it must be
    // left out, neither added nor put in its place.
    App::state().cnYear.Execute(QStringLiteral("insert into OpBal (OpBalId, NewId, OldId, ActId, OpAmt, CostId) values "
                                               "(1, 1, 1, 1, 300, 1)"));
    // Account 43 has two rows, one for each cost centre. Both must be copied, as an account counts
    // as present by what the year held before the run, not by the first of its own rows.
    srcYear(QStringLiteral("insert into OpBal (OpBalId, NewId, OldId, ActId, CostId, DocPref, DocNo, DocDate, OpAmt) values "
                           "(1, 5, 3, 43, 4, '', 0, '2025-04-01', -1000), (2, 5, 3, 43, 5, '', 0, '2025-04-01', -500), "
                           "(3, 5, 3, 1, 4, '', 0, '2025-04-01', 700)"));
    srcYear(QStringLiteral("insert into PrdEnt (PrdEntId, NewId, PrdId, RgEntNo, RgPgNo) values (1, 5, 7, 'B2', '30/Jun/2027')"));
    // The same batch lies in two godowns, 50 in MAIN and 20 in G2, and the target knows nothing of
    // the batch. Only the first row has a Qty1, so the column can be seen to follow its row.
    srcYear(QStringLiteral("insert into OpStk (OpStkId, NewId, OldId, LocId, GdnId, CostId, DocId, SrNo, PrdId, PrdExt1, "
                           "PrdExt2, Qty, Qty1, UnitId, Rate, BasQty, BasRate, RefId, Rate3) values "
                           "(1, 5, 3, 1, 4, 4, 99, 1, 7, 'B2', '30/Jun/2027', 50, 2, 6, 3, 50, 3, 1, 5), "
                           "(2, 5, 3, 1, 5, 4, 99, 2, 7, 'B2', '30/Jun/2027', 20, 0, 6, 3, 20, 3, 1, 5)"));
    // The batch entries behind the two stock rows, with SPId holding the OpStk key. The balance
    // read from the source further down is built on them.
    srcYear(QStringLiteral("insert into PrdEntDet (PrdEntDetId, PrdEntId, NewId, OldId, GdnId, LocId, DocId, SPId, DocDate, "
                           "PrdQty, BasQty) values (1, 1, 5, 3, 4, 1, 99, 1, '2025-04-01', 50, 50), "
                           "(2, 1, 5, 3, 5, 1, 99, 2, '2025-04-01', 20, 20)"));
    const auto run = RunTransfer(TransferVariant::Merge, Src(), Ticked({kOpBal, kOpStk}));
    ASSERT_TRUE(run.ok()) << run.refusal().text.toStdString();
    // Account 1 keeps its 300, and account 34 gets both rows with cost centres 4 and 5 turned into
    // 2 and 3.
    EXPECT_EQ(Rows(QStringLiteral("select ActId, OpAmt, CostId from OpBal order by OpBalId")),
              QStringLiteral("1|300|1\n34|-1000|2\n34|-500|3"));
    // The two balances become one open item for the account: -1000 and -500 give an amount of 1500
    // with effect 2. No voucher stands behind it, so File1Id is 0 and the type is -1.
    EXPECT_EQ(Rows(QStringLiteral("select ActId, DocId, DocPref, DocNo, DocDate, File1Id, ActEffect, DocAmt from AgA1")),
              QStringLiteral("34|-1||0|2025-04-01|0|2|1500"));
    EXPECT_TRUE(Body().contains(QStringLiteral("Opening Balance Merged : 2")));
    EXPECT_TRUE(Body().contains(QStringLiteral("Opening Stock Merged : 2")));
    EXPECT_EQ(Rows(QStringLiteral("select GdnId, PrdId, Qty, Qty1, PrdExt1 from OpStk order by OpStkId")),
              QStringLiteral("2|1|50|2|B2\n3|1|20|0|B2"));
    EXPECT_EQ(Rows(QStringLiteral("select RgEntNo, RgPgNo from PrdEnt")), QStringLiteral("B2|30/Jun/2027"));

    // The batch holds at the year's end what it holds in the source.
    db::Connection source;
    source.OpenReadOnly(srcPath(srcYearFile));
    // Keys 5 and 3 select the source's rows and 1 is its batch; the same call below uses the
    // target's 1 and 1 and the batch key it gave out.
    const double there =
        lib::GetBatchQtysOrThrow(source, 5, 3, 1, QDate(2026, 3, 31), 0, 0, QStringLiteral("CL")).balance();
    const auto prdEntId = std::int32_t(App::state().cnYear.OpenRecordset(QStringLiteral("select PrdEntId from PrdEnt"))[0].toInt());
    const double here =
        lib::GetBatchQtysOrThrow(App::state().cnYear, 1, 1, prdEntId, QDate(2026, 3, 31), 0, 0, QStringLiteral("CL")).balance();
    // The figure itself, 50 + 20 = 70, is checked before the two sides are compared, so that two
    // empty balances cannot pass as equal.
    EXPECT_EQ(there, 70);
    EXPECT_EQ(here, there);

    ASSERT_TRUE(RunTransfer(TransferVariant::Merge, Src(), Ticked({kOpBal, kOpStk})).ok());
    EXPECT_TRUE(Body().contains(QStringLiteral("Opening Balance Merged : 0")));
    EXPECT_TRUE(Body().contains(QStringLiteral("Opening Stock Merged : 0")));
    EXPECT_EQ(Count(QStringLiteral("OpStk")), 2);
}

TEST_F(TransferDocs, ASaleThatFailsLeavesNothingAndTheOthersAreWhole)
{
    // Makes R/21, R/22 and R/23. Only the second has a line with quantity 2, which is what the
    // trigger below looks for, while the P1 line with quantity 1 gives every sale a batch entry.
    // The second has no voucher in the source.
    for (int i = 1; i <= 3; ++i)
        SourceDoc(i, 93, QStringLiteral("R"), 20 + i, QStringLiteral("2025-07-0%1").arg(i), 40, {{8, i, 10.0 * i}, {7, 1, 9, 4, "B9", ""}},
                  i == 2 ? 0 : 100.0 * i);
    // The failure comes from the target's own SPDet insert, in the middle of the second sale's
    // save, and its text must reach the log as the reason.
    App::state().cnYear.Execute(QStringLiteral("create trigger FailSecond before insert on SPDet when new.Qty = 2 begin "
                                               "select raise(abort, 'the second sale fails'); end"));
    // The run keeps the savepoints' journal in memory and gives the connection its own setting back.
    App::state().cnYear.Execute(QStringLiteral("PRAGMA temp_store = FILE"));
    // A document that fails is counted and the run goes on, so the result is still ok with one
    // refusal.
    const auto run = RunTransfer(TransferVariant::Merge, Src(), Ticked({kSale}));
    ASSERT_TRUE(run.ok()) << run.refusal().text.toStdString();
    EXPECT_EQ(run.value().refused, 1);
    // SQLite reports FILE as 1 and MEMORY as 2, so 1 here means that the setting made before the
    // run is back.
    EXPECT_EQ(Rows(QStringLiteral("PRAGMA temp_store")), QStringLiteral("1"));
    EXPECT_EQ(Rows(QStringLiteral("select DocNo from SP order by DocNo")), QStringLiteral("21\n23"));
    // Two whole sales remain, each with two lines, one batch entry, one open item and two links.
    // Any higher count would be a remnant of the failed one.
    EXPECT_EQ(Count(QStringLiteral("SPDet")), 4);
    EXPECT_EQ(Count(QStringLiteral("PrdEntDet")), 2);
    EXPECT_EQ(Count(QStringLiteral("AgA1")), 2);
    EXPECT_EQ(Count(QStringLiteral("MdlsDefM")), 4);
    // The header amounts and the line amounts must add up to the same total, which half a voucher
    // left behind would upset.
    EXPECT_EQ(Rows(QStringLiteral("select (select sum(DocAmt) from File1) = (select sum(Amt) from File2)")), QStringLiteral("1"));
    // The keys the failed sale took went back with it: the third takes them as a save of its own would.
    EXPECT_EQ(Rows(QStringLiteral("select SPId, DocNo from SP order by SPId")), QStringLiteral("1|21\n2|23"));
    // Each pair holds "key from table" and the keys expected there. Unbroken runs such as 1,2,3,4
    // show that the failed sale left no gap between the first and the third.
    const std::pair<const char*, const char*> keys[] = {{"SPDetId from SPDet", "1,2,3,4"}, {"SF1Id from SF1", "1,2"},
                                                        {"SF2Id from SF2", "1,2,3,4"}, {"File1Id from File1", "1,2"},
                                                        {"File2Id from File2", "1,2"}, {"MdlDefMId from MdlsDefM", "1,2,3,4"},
                                                        {"PrdEntDetId from PrdEntDet", "1,2"}};
    // The replacement turns "SF1Id from SF1" into "select SF1Id as k from SF1 order by 1", so that
    // group_concat has a column to name and takes the keys in ascending order.
    for (const auto& [from, taken] : keys)
        EXPECT_EQ(Rows(QStringLiteral("select group_concat(k) from (select %1 order by 1)")
                           .arg(QString::fromLatin1(from).replace(QStringLiteral(" from"), QStringLiteral(" as k from")))),
                  QString::fromLatin1(taken))
            << from;
    const QStringList body = Body();
    EXPECT_TRUE(body.contains(QStringLiteral("Sales Invoice Merged : 2")));
    // Filtering by the text and asking for a size of 1 also catches a refusal that is written to
    // the log twice.
    EXPECT_EQ(body.filter(QStringLiteral("Not merged: Sales R/22 of 02/07/2025: the second sale fails")).size(), 1)
        << body.join(QLatin1Char('/')).toStdString();
}

TEST_F(TransferDocs, ARunKilledInTheDocumentPhaseLeavesTheYearAsItWas)
{
    Sale93();
    // A receipt is added beside the sale so that the killed runs pass through two kinds of
    // document, one with stock and one with only a voucher.
    srcYear(QStringLiteral("insert into File1 (File1Id, DocId, NewId, OldId, DocPref, DocNo, DocDate, ActId, ActEffect, "
                           "DocAmt) values (9, '67', 5, 3, 'RC', 1, '2025-06-11', 1, '1', 40)"));
    srcYear(QStringLiteral("insert into File2 (File2Id, File1Id, ActId, ActEffect, Amt) values (9, 9, 40, '2', 40)"));
    const lib::AppState& s = App::state();
    testsupport::AtomicSave save;
    // Both databases are compared, since the masters lie in a file of their own and have to agree
    // with the year after a killed run.
    save.files = {s.strYearPath, s.strMasterPath};
    save.skipColumns << QStringLiteral("PrdUpd1");
    save.titles = {QStringLiteral("Information message")};
    // Taken once and copied into the lambdas, so each repeated run gets the same source without
    // going back to the fixture.
    const datatransfer::TransferSource source = Src();
    // Two layers: the outer call gives the harness a save, and the inner one performs it by
    // running the transfer and turning its result into an outcome the harness can compare.
    save.document = [source] {
        return [source] {
            return testsupport::SaveOutcome::Of(RunTransfer(TransferVariant::Merge, source, Ticked({kSale, kReceipt})));
        };
    };
    testsupport::Atomicity atomic(save);
    const testsupport::KillCounts kills = atomic.KillAfterEachStatement();
    // Guards against a pass that proves nothing: the run must have been killed after many
    // statements, not just a few.
    EXPECT_GT(kills.runs, 20);
    // Every killed run must have left the files either as a finished run does or as they were; a
    // single half-done result makes the sum fall short.
    EXPECT_EQ(kills.whole + kills.none, kills.runs);
}

TEST_F(TransferDocs, APrefixIsBoundByteForByteAndASourceYearWithoutAColumnIsRefused)
{
    // The quote and semicolon would end a string if the prefix were pasted into a statement.
    // Reading it back unchanged from SP and File1 shows that it went through as a value.
    const QString prefix = QStringLiteral("'; DROP TABLE SP;--");
    SourceDoc(1, 93, prefix, 4, QStringLiteral("2025-05-06"), 40, {{8, 1, 30}}, 30);
    ASSERT_TRUE(RunTransfer(TransferVariant::Merge, Src(), Ticked({kSale})).ok());
    EXPECT_EQ(Rows(QStringLiteral("select DocPref from SP")), prefix);
    EXPECT_EQ(Rows(QStringLiteral("select DocPref from File1")), prefix);
    // The second run has to find the document by this same prefix, so the search for existing
    // documents is tested with it as well as the insert.
    ASSERT_TRUE(RunTransfer(TransferVariant::Merge, Src(), Ticked({kSale})).ok());
    EXPECT_EQ(Count(QStringLiteral("SP")), 1);

    // With a column gone the run must be refused as a whole, with the file and the column named in
    // the text, and not fail document by document. The count of 1 at the end shows that nothing
    // was written.
    srcYear(QStringLiteral("alter table SPDet drop column BasQty"));
    const auto refused = RunTransfer(TransferVariant::Merge, Src(), Ticked({kSale}));
    ASSERT_FALSE(refused.ok());
    EXPECT_TRUE(refused.refusal().text.contains(srcYearFile)) << refused.refusal().text.toStdString();
    EXPECT_TRUE(refused.refusal().text.contains(QStringLiteral("BasQty"))) << refused.refusal().text.toStdString();
    EXPECT_EQ(Count(QStringLiteral("SP")), 1);
}

// A document is there already when the year holds one of its type and number with its prefix
// in any case and blanks around it, whether the year held it before the run or (for vouchers,
// which the source may hold twice) the run has just copied it; another type, number or prefix
// is copied.
TEST_F(TransferDocs, ADocumentOfTheSameTypeNumberAndPrefixIsCopiedOnceWhereverItCameFrom)
{
    Sale93();
    srcYear(QStringLiteral("insert into File1 (File1Id, DocId, NewId, OldId, DocPref, DocNo, DocDate, ActId, ActEffect, "
                           "DocAmt) values (1, '68', 5, 3, 'PY', 2, '2025-06-10', 42, '2', 800)"));
    srcYear(QStringLiteral("insert into File2 (File2Id, File1Id, ActId, ActEffect, Amt) values (1, 1, 41, '1', 800)"));
    // Fills the year for the real run below: one sale with its voucher and one payment, hence two
    // rows in File1.
    ASSERT_TRUE(RunTransfer(TransferVariant::Merge, Src(), Ticked({kSale, kPayment})).ok());
    ASSERT_EQ(Count(QStringLiteral("SP")), 1);
    ASSERT_EQ(Count(QStringLiteral("File1")), 2);

    // The sale the year has, its prefix now in another case and spacing; another number; another
    // prefix.
    srcYear(QStringLiteral("update SP set DocPref = ' r ' where SPId = 1"));
    // Each new sale differs from the one in the year in one respect: R/8 in its number, RX/7 in
    // its prefix.
    SourceDoc(2, 93, QStringLiteral("R"), 8, QStringLiteral("2025-05-07"), 40, {{8, 1, 30}});
    SourceDoc(3, 93, QStringLiteral("RX"), 7, QStringLiteral("2025-05-07"), 40, {{8, 1, 30}});
    struct Voucher {
        const char* docId;
        const char* pref;
        int docNo;
        bool copied;
    };
    // A prefix beyond ASCII: only its ASCII letters compare in any case ('pé' is 'Pé', not 'PÉ').
    const std::vector<Voucher> payments = {{"68", "py ", 2, false}, {"68", "PY", 3, true}, {"68", "Py", 3, false},
                                           {"16", "PY", 2, true},   {"68", "pé", 4, true},  {"68", " Pé", 4, false},
                                           {"68", "PÉ", 4, true}};
    // Traced in order: "py " 2 is the year's PY/2, PY/3 is new, Py/3 repeats the one just copied,
    // and type 16 with PY/2 is another type. Then pé/4 is new, " Pé" 4 repeats it once trimmed,
    // and PÉ/4 is new because É is not folded. Four are copied.
    for (std::size_t i = 0; i < payments.size(); ++i) {
        srcYear(QStringLiteral("insert into File1 (File1Id, DocId, NewId, OldId, DocPref, DocNo, DocDate, ActId, ActEffect, "
                               "DocAmt) values (?, ?, 5, 3, ?, ?, '2025-06-11', 42, '2', 10)"),
                {int(i) + 10, QString::fromLatin1(payments[i].docId), QString::fromUtf8(payments[i].pref),
                 payments[i].docNo});
        srcYear(QStringLiteral("insert into File2 (File2Id, File1Id, ActId, ActEffect, Amt) values (?, ?, 41, '1', 10)"),
                {int(i) + 10, int(i) + 10});
    }
    const auto run = RunTransfer(TransferVariant::Merge, Src(), Ticked({kSale, kPayment}));
    ASSERT_TRUE(run.ok()) << run.refusal().text.toStdString();
    // A document that is already there is passed over, which is not a refusal and must not raise
    // this count.
    EXPECT_EQ(run.value().refused, 0) << Body().join(QLatin1Char('/')).toStdString();
    EXPECT_EQ(Rows(QStringLiteral("select DocPref || '/' || DocNo from SP order by SPId")), QStringLiteral("R/7\nR/8\nRX/7"));
    // The sales' own vouchers, of type 93, are filtered out so that only the payments show. They
    // keep the source's order and the spelling of the copy that came first.
    EXPECT_EQ(Rows(QStringLiteral("select DocId || ' ' || DocPref || '/' || DocNo from File1 where DocId <> '93' order by "
                                  "File1Id")),
              QStringLiteral("68 PY/2\n68 PY/3\n16 PY/2\n68 pé/4\n68 PÉ/4"));
    EXPECT_TRUE(Body().contains(QStringLiteral("Sales Invoice Merged : 2")));
    // The payments of type 16 and of type 68 fall under the same box and are counted in one line.
    EXPECT_TRUE(Body().contains(QStringLiteral("Payment Voucher Merged : 4")));
}

// The source's year file is not read whole before the run, yet one cut short is refused with
// a box naming it, before anything is written.
TEST_F(TransferDocs, ASourceYearFileCutShortIsRefusedNamingIt)
{
    Sale93();
    {
        // The inner block ends the QFile's life, which closes it, before the transfer opens the
        // same path.
        QFile f(srcPath(srcYearFile));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.resize(f.size() / 2));
    }
    const auto run = RunTransfer(TransferVariant::Merge, Src(), Ticked({kSale}));
    ASSERT_FALSE(run.ok());
    EXPECT_TRUE(run.refusal().text.contains(srcYearFile)) << run.refusal().text.toStdString();
    // The title is that of a message shown before the work starts; together with the empty SP
    // table it tells this refusal from a failure in mid-run.
    EXPECT_EQ(run.refusal().title, QStringLiteral("Validation Message"));
    EXPECT_EQ(Count(QStringLiteral("SP")), 0);
}

TEST_F(TransferDocs, TheImportTakesBaseQuantitiesFromTheProductsUnitsAndLinksOfItsOwnModule)
{
    // In this import the sale has type 7, not 93, and is sold in STRIP. SourceDoc writes the
    // quantity as the base quantity too, so the source row says 3, which is not what the copy
    // should hold.
    SourceDoc(1, 7, QStringLiteral("S"), 1, QStringLiteral("2025-05-06"), 40, {{7, 3, 12, 5, "", "", 5}});
    // Godown 5 and cost centre 5 have namesakes in the target, 3 and 3, so the 1 and 1 expected
    // below show that the import does not carry them over.
    srcYear(QStringLiteral("update SP set GdnId = 5, CostId = 5 where SPId = 1"));
    const auto run = RunTransfer(TransferVariant::Import, Src(), Ticked({kSale}));
    ASSERT_TRUE(run.ok()) << run.refusal().text.toStdString();
    // The base figures come from the product's conversion: 3 x 10 = 30 and 12 / 10 = 1.2. The
    // line's godown is 1 too, although the source line names 5.
    EXPECT_EQ(Rows(QStringLiteral("select UnitId, Qty, BasQty, BasRate, PGdnId from SPDet")), QStringLiteral("2|3|30|1.2|1"));
    EXPECT_EQ(Rows(QStringLiteral("select GdnId, CostId, SManId from SP")), QStringLiteral("1|1|0"));
    // The import's links stand under module 2, where the merge's stand under 20.
    EXPECT_EQ(Rows(QStringLiteral("select distinct MdlId from MdlsDefM")), QStringLiteral("2"));
    EXPECT_EQ(Count(QStringLiteral("PrdEntDet")), 0);
    EXPECT_TRUE(Body(QStringLiteral("KImp.log")).contains(QStringLiteral("Sales Invoice Merged : 1")));
}

// Quotations, stock adjustments with batches, purchases and returns and cash deposits, each
// kind copied once and its batches' running balances what a rebuild gives.
TEST_F(TransferDocs, EveryKindIsCopiedOnceAndTheRunningBatchBalancesMatchARebuild)
{
    SourceDoc(1, 92, QStringLiteral("P"), 1, QStringLiteral("2025-04-10"), 41, {{7, 100, 8, 4, "B5", "31/Jan/2027"}}, 800);
    SourceDoc(2, 93, QStringLiteral("R"), 1, QStringLiteral("2025-04-11"), 40, {{7, 10, 12, 5, "B5", "31/Jan/2027"}}, 120);
    // The same batch written another way, in lower case with a blank and with the expiry as year,
    // month and day. It must join B5 and not open a second batch.
    SourceDoc(3, 96, QStringLiteral("SR"), 1, QStringLiteral("2025-04-12"), 40, {{7, 2, 12, 5, "b5 ", "2027-01-31"}}, 24);
    SourceDoc(4, 97, QStringLiteral("PR"), 1, QStringLiteral("2025-04-13"), 41, {{7, 5, 8, 4, "B5", "31/Jan/2027"}}, 40);
    SourceDoc(5, 77, QStringLiteral("Q"), 1, QStringLiteral("2025-04-14"), 40, {{8, 1, 30}});
    srcYear(QStringLiteral("insert into SPTerm (SPTermId, SPId, TermId, TermVal) values (1, 5, 0, 'Net 30')"));
    // A stock adjustment has no SP row, so it is built by hand from SF1, SF2 and its batch entry.
    srcYear(QStringLiteral("insert into SF1 (SF1Id, DocId, NewId, OldId, DocPrefix, DocNo, DocDate, GdnId, CostId) values "
                           "(9, 100, 5, 3, 'SH', 1, '2025-04-20', 4, 4)"));
    srcYear(QStringLiteral("insert into SF2 (SF2Id, SF1Id, PrdId, Qty, UnitId, Rate, BasQty, BasRate, PGdnId) values "
                           "(9, 9, 7, 3, 6, 8, 3, 8, 4)"));
    srcYear(QStringLiteral("insert into PrdEnt (PrdEntId, NewId, PrdId, RgEntNo, RgPgNo) values (9, 5, 7, 'B5', '31/Jan/2027')"));
    srcYear(QStringLiteral("insert into PrdEntDet (PrdEntDetId, PrdEntId, NewId, OldId, GdnId, LocId, DocId, SPId, SF1Id, "
                           "SF2Id, DocDate, PrdQty, BasQty) values (9, 9, 5, 3, 4, 1, 100, 0, 9, 9, '2025-04-20', 3, 3)"));
    srcYear(QStringLiteral("insert into File1 (File1Id, DocId, NewId, OldId, DocPref, DocNo, DocDate, ActId, ActEffect, "
                           "DocAmt) values (30, '62', 5, 3, 'CD', 1, '2025-04-25', 42, '1', 1000)"));
    srcYear(QStringLiteral("insert into File2 (File2Id, File1Id, ActId, ActEffect, Amt) values (30, 30, 40, '2', 1000)"));
    // The note count of the cash deposit agrees with its amount: 2 notes of 500 make 1000.
    srcYear(QStringLiteral("insert into File4 (File4Id, File1Id, Note, Nos) values (1, 30, 500, 2)"));

    const TransferChoice all = Ticked({kPur, kSale, kSalRet, kPurRet, kQuot, kShStk, kCashDep});
    const auto run = RunTransfer(TransferVariant::Merge, Src(), all);
    ASSERT_TRUE(run.ok()) << run.refusal().text.toStdString();
    EXPECT_EQ(run.value().refused, 0) << Body().join(QLatin1Char('/')).toStdString();
    for (const char* line : {"Purchase Voucher Merged : 1", "Sales Invoice Merged : 1", "Sales Return Merged : 1",
                             "Purchase Return Merged : 1", "Quotation Stock Merged : 1", "Shortage of Stock Merged : 1",
                             "Cash Deposit Merged : 1"})
        EXPECT_TRUE(Body().contains(QLatin1String(line))) << line;
    // One batch for every line, its number and expiry matched whatever their case and form.
    EXPECT_EQ(Rows(QStringLiteral("select count(*), min(RgEntNo) from PrdEnt")), QStringLiteral("1|B5"));
    // Purchase, sale, both returns and the shortage leave one entry each. The quotation leaves
    // none, as its only line is for P2.
    EXPECT_EQ(Rows(QStringLiteral("select count(*) from PrdEntDet")), QStringLiteral("5"));
    EXPECT_EQ(Rows(QStringLiteral("select TermVal, TermId from SPTerm")), QStringLiteral("Net 30|0"));
    // The deposit's line is expected on account 1 of group 2, not on 31, the namesake of the
    // source line's account 40.
    EXPECT_EQ(Rows(QStringLiteral("select ActId, GrpId, Amt from File2 where File1Id = (select File1Id from File1 where "
                                  "DocId = '62')")),
              QStringLiteral("1|2|1000"));
    EXPECT_EQ(Rows(QStringLiteral("select Note, Nos from File4")), QStringLiteral("500|2"));
    const auto prdEntId = std::int32_t(App::state().cnYear.OpenRecordset(QStringLiteral("select PrdEntId from PrdEnt"))[0].toInt());
    // Purchase in, sale out, sales return in, purchase return out and shortage out leave 84.
    EXPECT_EQ(lib::GetBatchQtysOrThrow(App::state().cnYear, 1, 1, prdEntId, QDate(2026, 3, 31), 0, 0, QStringLiteral("CL"))
                  .balance(),
              100 - 10 + 2 - 5 - 3);
    // An empty result means that no stored running balance differs from what the check works out,
    // which the closing balance alone would not show.
    EXPECT_TRUE(settings::CheckBatchBalances(App::state().cnYear).empty());

    ASSERT_TRUE(RunTransfer(TransferVariant::Merge, Src(), all).ok());
    for (const char* line : {"Purchase Voucher Merged : 0", "Sales Invoice Merged : 0", "Quotation Stock Merged : 0",
                             "Shortage of Stock Merged : 0", "Cash Deposit Merged : 0"})
        EXPECT_TRUE(Body().contains(QLatin1String(line))) << line;
    EXPECT_EQ(Count(QStringLiteral("PrdEntDet")), 5);
}

// What the merge carries of a source year that holds a return adjusted against its bill and
// an inter-godown transfer: the sale and the return each become one open item of the party
// for their whole amount, and the source's adjustment between them stays behind (nothing is
// set against another bill); the transfer is no kind the merge copies, so the stock stays in
// the godowns the merged documents name. A second run adds nothing.
TEST_F(TransferDocs, AnAdjustedReturnIsCopiedAsAnOpenItemAndATransferIsNotCopied)
{
    SourceDoc(1, 92, QStringLiteral("P"), 1, QStringLiteral("2025-04-10"), 41, {{7, 100, 8, 4, "B5", "31/Jan/2027"}}, 800);
    SourceDoc(2, 93, QStringLiteral("R"), 1, QStringLiteral("2025-04-11"), 40, {{7, 10, 12, 4, "B5", "31/Jan/2027"}}, 120);
    SourceDoc(3, 96, QStringLiteral("SR"), 1, QStringLiteral("2025-04-12"), 40, {{7, 2, 12, 4, "B5", "31/Jan/2027"}}, 24);
    // The sale's open item in the source. Its File1Id 502 is the voucher SourceDoc made for
    // document 2, and its due date is 15 days after 2025-04-11.
    srcYear(QStringLiteral("insert into AgA1 (AgA1Id, NewId, OldId, LocId, DocId, DocPref, DocNo, DocDate, DueDate, File1Id, "
                           "ActId, GrpId, ActEffect, DocAmt) values (1, 5, 3, 1, 93, 'R', 1, '2025-04-11', '2025-04-26', 502, "
                           "40, 4, '1', 120)"));
    // The return, voucher 503, is set against that item for its full 24. The merge has to leave
    // this row behind, so AgA2 must stay empty in the target.
    srcYear(QStringLiteral("insert into AgA2 (AgA2Id, AgA1Id, NewId, OldId, LocId, DocId, DocPref, DocNo, DocDate, File1Id, "
                           "ActId, GrpId, ActEffect, DocAmt, AdjAmt) values (1, 1, 5, 3, 1, 96, 'SR', 1, '2025-04-12', 503, "
                           "40, 4, '2', 24, 24)"));
    // Ten strips of B5 moved from MAIN to G2.
    SourceDoc(4, 191, QStringLiteral("T"), 1, QStringLiteral("2025-04-15"), 0, {{7, 10, 8, 4, "B5", "31/Jan/2027"}});
    // The receiving half of the transfer: type 192 in godown 5, with the number and batch of type
    // 191 in godown 4. Neither half has a party.
    SourceDoc(5, 192, QStringLiteral("T"), 1, QStringLiteral("2025-04-15"), 0, {{7, 10, 8, 5, "B5", "31/Jan/2027"}});

    const TransferChoice all = Ticked({kPur, kSale, kSalRet});
    // Puts the counts of all the tables into one line of text, so a mismatch shows the whole state
    // at once.
    const auto counts = [this] {
        QStringList out;
        for (const char* table : {"SP", "SPDet", "PrdEntDet", "File1", "AgA1", "AgA2"})
            out << QStringLiteral("%1 %2").arg(QLatin1String(table)).arg(Count(QLatin1String(table)));
        return out.join(QStringLiteral(", "));
    };
    // The same expectations serve both runs, which is how the test shows that the second adds
    // nothing; the trace tells which run a failure belongs to.
    for (const char* run : {"first", "second"}) {
        SCOPED_TRACE(run);
        const auto r = RunTransfer(TransferVariant::Merge, Src(), all);
        ASSERT_TRUE(r.ok()) << r.refusal().text.toStdString();
        EXPECT_EQ(r.value().refused, 0) << Body().join(QLatin1Char('/')).toStdString();
        EXPECT_EQ(counts(), QStringLiteral("SP 3, SPDet 3, PrdEntDet 3, File1 3, AgA1 3, AgA2 0"));
        // The filter on 31 leaves out the purchase's item, which belongs to account 32. The sale
        // stays at its full 120 and the return stands beside it as 24 with the opposite effect.
        EXPECT_EQ(Rows(QStringLiteral("select DocId, ActId, ActEffect, DocAmt from AgA1 where ActId = 31 order by DocId")),
                  QStringLiteral("93|31|1|120\n96|31|2|24"));
        EXPECT_EQ(Rows(QStringLiteral("select count(*) from SP where DocId in (191, 192)")), QStringLiteral("0"));
        // The first letter is left off so that the word is found whether or not it is written with
        // a capital.
        EXPECT_FALSE(Body().join(QLatin1Char('/')).contains(QStringLiteral("ransfer")));
    }
    // The batch stands in the merged documents' godown as the documents leave it.
    const auto prdEntId = std::int32_t(App::state().cnYear.OpenRecordset(QStringLiteral("select PrdEntId from PrdEnt"))[0].toInt());
    EXPECT_EQ(lib::GetBatchQtysOrThrow(App::state().cnYear, 1, 1, prdEntId, QDate(2026, 3, 31), 0, 0, QStringLiteral("CL"))
                  .balance(),
              100 - 10 + 2);
    EXPECT_TRUE(settings::CheckBatchBalances(App::state().cnYear).empty());
}

// The routines' source rows: a query run again for the next document gives that document's
// rows, a column is found in any case, one the query lacks reads as Null, and a column is
// found by the text asked, not by where that text is kept.
TEST_F(TransferDocs, SourceRowsRunAgainFindTheirColumnsByTheTextAskedInAnyCase)
{
    SourceDoc(1, 93, QStringLiteral("R"), 7, QStringLiteral("2025-05-06"), 40,
              {{7, 4, 25, 5, "B1", "31/Dec/2026"}, {8, 2, 30, 0, "B2"}});
    SourceDoc(2, 93, QStringLiteral("R"), 8, QStringLiteral("2025-05-07"), 41, {{7, 1, 25, 5, "B9", "31/Dec/2026"}});
    db::Connection cn;
    cn.OpenReadOnly(srcPath(srcYearFile));
    // Holds the query between calls, so that RowsOf can run it again for another document instead
    // of building a new one.
    std::optional<datatransfer::SourceRows> kept;
    const QString sql = QStringLiteral("Select SrNo, RgEntNo from SPDet where SPId = ? order by SrNo");

    datatransfer::SourceRows& l = datatransfer::RowsOf(kept, cn, sql, {1});
    ASSERT_TRUE(l.Next());
    EXPECT_EQ(l.Text("rgentno"), QStringLiteral("B1"));
    // PrdExt3 is not in the select list; asking for it gives Null and does not fail.
    EXPECT_TRUE(l["PrdExt3"].isNull());
    // A buffer whose text changes while its address stays the same. A lookup that remembered
    // columns by pointer would go on reading RgEntNo after the text has become SrNo.
    char asked[16] = "RgEntNo";
    EXPECT_EQ(l.Text(asked), QStringLiteral("B1"));
    std::strcpy(asked, "SrNo");
    EXPECT_EQ(l.Int(asked), 1);
    ASSERT_TRUE(l.Next());
    EXPECT_EQ(l.Int("SRNO"), 2);
    EXPECT_EQ(l.Text("RgEntNo"), QStringLiteral("B2"));
    EXPECT_FALSE(l.Next());

    datatransfer::SourceRows& again = datatransfer::RowsOf(kept, cn, sql, {2});
    // The second call must hand back the same object, now bound to document 2, so the earlier
    // reference moves to the new rows as well.
    EXPECT_EQ(&again, &l);
    ASSERT_TRUE(again.Next());
    EXPECT_EQ(again.Text("RgEntNo"), QStringLiteral("B9"));
    // The buffer still reads SrNo from before, so a column found in the first run must also be
    // found after the query is run again.
    EXPECT_EQ(again.Int(asked), 1);
    EXPECT_FALSE(again.Next());
    // The source has no document 3: running the query again with no match must give no rows, not
    // those of the document before.
    datatransfer::RowsOf(kept, cn, sql, {3});
    EXPECT_FALSE(kept->Next());
}
