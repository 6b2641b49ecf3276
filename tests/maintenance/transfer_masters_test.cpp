// The merge and import of another data folder's masters: matched by name, added when missing,
// the log, the checks of the source, and a run that is whole or absent.
#include "transfer_fixture.h"

#include "datatransfer/TransferRun.h"
#include "platform/db/Transaction.h"
#include "support/Atomicity.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

using datatransfer::RunTransfer;
using datatransfer::TransferChoice;
using datatransfer::TransferRun;
using datatransfer::TransferVariant;

namespace {

// Leaves the document kinds at their default, unticked, so a run logs the Accounts heading of the
// document part with no count under it.
TransferChoice MastersOnly()
{
    TransferChoice c;
    c.masters = true;
    return c;
}

} // namespace

// Sets up a target and a source that differ in the ways a merge has to settle: a name that differs
// only in letter case or outer blanks, a name the target lacks, a code already in use, and rows
// that point to other rows by key. The source's company 5 and year 3 have to become the target's
// own. The tests count on these rows, so a row added here changes the totals and keys they expect.
class TransferMasters : public TransferTest {
protected:
    void SetUp() override
    {
        TransferTest::SetUp();
        // The target: a code in use and a unit.
        App::state().cnYear.Execute(QStringLiteral("update Mst.ActMst set ActUsrCode1 = 'AP1' where ActId = 3"));
        App::state().cnYear.Execute(
            QStringLiteral("insert into Mst.UnitMst (UnitId, UnitName, UnitSName, UnitExt, UserId) values (1, 'STRIP', 'STR', '', 0)"));
        // The source: groups, accounts with a detail row, units, a godown only it has, and a
        // product with a rate of that godown and a party rate.
        srcMaster(QStringLiteral("update ActGrpMst set ActGrpName = 'SUNDRY DEBTORS' where ActGrpId = 4"));
        // MnGrpId 7 and ActGrpExt 'x' are not carried over by a merge: the target is expected to
        // hold 0 and an empty text.
        srcMaster(QStringLiteral("insert into ActGrpMst (ActGrpId, NewId, OldId, MnGrpId, ActGrpName, ActGrpType, ActGrpCode, "
                                 "ActGrpExt) values (31, 5, 3, 7, 'Hospitals', 'CUST', 'HSP', 'x')"));
        // The quote in the name has to pass unchanged through the lookup and the insert of the
        // merge. Group 4 exists on both sides, in the source under a name in capitals, so the
        // account still points to 4 afterwards.
        srcMaster(QStringLiteral("insert into ActMst (ActId, NewId, OldId, LocId, ActName, ActType, ActGrpId, ActUsrCode1, "
                                 "ActUsrCode2, Mstts) values (31, 5, 3, 1, ?, 'CUST', 4, '', 0, 1)"),
                  {QStringLiteral("O'Brien Traders")});
        srcMaster(QStringLiteral("insert into ActDet (ActId, MName, MAdd1, MCity, MCityId) values (31, 'Obrien', '5 Lane', 'Pune', 7)"));
        // Two things are settled for this account: its group 31 has to be added before it, and its
        // code AP1 already belongs to the target's account 3, so it arrives with an empty code.
        srcMaster(QStringLiteral("insert into ActMst (ActId, NewId, OldId, LocId, ActName, ActType, ActGrpId, ActUsrCode1, "
                                 "ActUsrCode2, Mstts) values (32, 5, 3, 1, 'City Hospital', 'CUST', 31, 'AP1', 0, 1)"));
        // ' strip ' is the target's STRIP, so Box is the one unit added.
        srcMaster(QStringLiteral("insert into UnitMst (UnitId, UnitName, UnitSName) values (1, ' strip ', 'STP'), (2, 'Box', 'BX')"));
        srcMaster(QStringLiteral("insert into GdnMst (GdnId, NewId, GdnCode, GdnName, GdnRmk, GdnExt, LocId) "
                                 "values (2, 5, 'G2C', 'G2', 'upstairs', 'e', 1)"));
        srcMaster(QStringLiteral("insert into PrdGrpMn (PrdGrpMnId, NewId, PrdGrpMnCode, PrdGrpMnName, PrdGrpMnRmk) "
                                 "values (1, 5, 'MG', 'Medicines', 'old remark')"));
        srcMaster(QStringLiteral("insert into PrdGrpMst (PrdGrpId, NewId, PrdGrpMnId, PrdGrpCode, PrdGrpName, PrdGrpRmk) "
                                 "values (1, 5, 1, 'TB', 'Tablets', '')"));
        srcMaster(QStringLiteral("insert into PrdMst1 (PrdId1, NewId, PrdName1) values (1, 5, 'PARACET')"));
        srcMaster(QStringLiteral("insert into PrdMst (PrdId, NewId, PrdName, PrdCode, PrdType, PrdGrpId, PrdUnit1Id, PrdUnit1Id2, "
                                 "PrdNoCtrl, PrdId1, PrdId2) values (1, 5, 'PARACET 500', 'P500', '3', 1, 1, 2, '1', 1, 0)"));
        srcMaster(QStringLiteral("insert into PrdGdnRate (PGRId, NewId, PrdId, GdnId, UnitId, RateDate, PurRate, SalRate, LocId) "
                                 "values (1, 5, 1, 2, 1, '2025-04-01', 10, 12, 1)"));
        srcMaster(QStringLiteral("insert into PrtyWRate (PrtyWRateId, NewId, PrdId, UnitId, RateType, ActId, RateDate, PurRate, "
                                 "SalRate) values (1, 5, 1, 2, 'S', 31, '2025-04-01', 9, 11)"));
        srcMaster(QStringLiteral("insert into UnitCnv (UnitCnvId, NewId, PrdId, FrUnitId, ToUnitId, Factor) values (1, 5, 1, 2, 1, 10)"));
    }
};

TEST_F(TransferMasters, FindsByNameAddsTheRestAndASecondRunAddsNothing)
{
    // New rows are numbered on from the highest key, so the keys expected below start at 31. If
    // the fresh company ended at another key, the test stops here and not in a row of misleading
    // differences.
    ASSERT_EQ(Rows(QStringLiteral("select max(ActId), (select max(ActGrpId) from Mst.ActGrpMst) from Mst.ActMst")),
              QStringLiteral("30|30"));
    const auto run = RunTransfer(TransferVariant::Merge, Source(), MastersOnly());
    ASSERT_TRUE(run.ok()) << run.refusal().text.toStdString();
    EXPECT_EQ(run.value().refused, 0);

    const QStringList log = LogLines();
    // Guards the indexes below: four heading lines, then the body from index 4.
    ASSERT_GE(log.size(), 5);
    EXPECT_TRUE(log[0].startsWith(QStringLiteral("Import/Merge                Date : "))) << log[0].toStdString();
    // The source's name holds a lone line feed. LogLines splits at CR LF, so the name stays within
    // one entry of the list.
    EXPECT_EQ(log[1], QStringLiteral("Merged From (Source) : Source Co  \n (From 01-Apr-2025  To 31-Mar-2026)"));
    EXPECT_EQ(log[2], QStringLiteral("Current Company (Destination) : ") + App::state().strCompName);
    EXPECT_EQ(log[3], QStringLiteral("Current Financial year : From 01-Apr-2025  To 31-Mar-2026"));
    const QStringList body = log.mid(4);
    // A note about a row stands before the count of its step, which is written when the step's
    // rows are done. Account Groups counts 1 for Hospitals, since 'SUNDRY DEBTORS' is found under
    // the target's spelling, and Units counts 1 for Box. The first empty entry opens the masters,
    // the next one the documents, and the last stands before the Accounts heading.
    const QStringList expected{
        QString(),
        QStringLiteral("Account Groups Merged : 1"),
        QStringLiteral("Account \"City Hospital\" added without its code \"AP1\": \"Purchase Account\" has it"),
        QStringLiteral("Accounts Merged : 2"),
        QStringLiteral("Terms Merged : 0"),
        QStringLiteral("Units Merged : 1"),
        QStringLiteral("Product Fields Merged : 0"),
        QStringLiteral("Product Main Groups Merged : 1"),
        QStringLiteral("Product Sub Groups Merged : 1"),
        QStringLiteral("Product Part1 Merged : 1"),
        QStringLiteral("Product Part2 Merged : 0"),
        QStringLiteral("Product Part3 Merged : 0"),
        QStringLiteral("Product Part4 Merged : 0"),
        QStringLiteral("Product Part5 Merged : 0"),
        QStringLiteral("Products Merged : 1"),
        QStringLiteral("Locations Merged : 0"),
        QStringLiteral("Godowns Merged : 1"),
        QStringLiteral("Cost Entry Merged : 0"),
        QString(),
        QString(),
        QStringLiteral("Accounts"),
    };
    EXPECT_EQ(body, expected) << body.join(QStringLiteral(" / ")).toStdString();

    // NewId and OldId become 1 and 1, the target's company and year, in place of 5 and 3. City
    // Hospital points to group 31, which the run itself added.
    EXPECT_EQ(Rows(QStringLiteral("select ActId, ActGrpId, ActUsrCode1, NewId, OldId from Mst.ActMst where ActId > 30 order by ActId")),
              QStringLiteral("31|4||1|1\n32|31||1|1"));
    EXPECT_EQ(Rows(QStringLiteral("select ActName from Mst.ActMst where ActId = 31")), QStringLiteral("O'Brien Traders"));
    EXPECT_EQ(Rows(QStringLiteral("select MName, MAdd1, MCity, MCityId, MAdd3 from Mst.ActDet where ActId = 31")),
              QStringLiteral("Obrien|5 Lane|Pune|7|"));
    EXPECT_EQ(Rows(QStringLiteral("select ActGrpId, ActGrpName, ActGrpType, ActGrpCode, MnGrpId, ActGrpExt from Mst.ActGrpMst "
                                  "where ActGrpId > 30")),
              QStringLiteral("31|Hospitals|CUST|HSP|0|"));
    // The target's spelling STRIP stays: a match does not rewrite the row it finds.
    EXPECT_EQ(Rows(QStringLiteral("select UnitId, UnitName from Mst.UnitMst order by UnitId")), QStringLiteral("1|STRIP\n2|Box"));
    EXPECT_EQ(Rows(QStringLiteral("select GdnId, GdnName, GdnRmk, GdnExt, LocId from Mst.GdnMst where GdnName = 'G2'")),
              QStringLiteral("2|G2|upstairs||1"));
    // Each inner join follows one reference, so a key that leads to no row of the target would
    // leave the result empty.
    EXPECT_EQ(Rows(QStringLiteral("select p.PrdName, p.PrdCode, p.PrdUnit1Id, p.PrdUnit1Id2, g.PrdGrpName, m.PrdGrpMnName, "
                                  "m.PrdGrpMnRmk, n.PrdName1 from Mst.PrdMst p join Mst.PrdGrpMst g on g.PrdGrpId = p.PrdGrpId "
                                  "join Mst.PrdGrpMn m on m.PrdGrpMnId = g.PrdGrpMnId join Mst.PrdMst1 n on n.PrdId1 = p.PrdId1")),
              QStringLiteral("PARACET 500|P500|1|2|Tablets|Medicines||PARACET"));
    // The godown rate names the godown added from the source; the party rate the account.
    EXPECT_EQ(Rows(QStringLiteral("select GdnId, UnitId, PurRate, SalRate from Mst.PrdGdnRate")), QStringLiteral("2|1|10|12"));
    EXPECT_EQ(Rows(QStringLiteral("select ActId, UnitId, RateType from Mst.PrtyWRate")), QStringLiteral("31|2|S"));
    EXPECT_EQ(Rows(QStringLiteral("select FrUnitId, ToUnitId, Factor from Mst.UnitCnv")), QStringLiteral("2|1|10"));
    // The year file's copies follow.
    EXPECT_EQ(Rows(QStringLiteral("select count(*) from ActMst where ActId in (31, 32)")), QStringLiteral("2"));

    QStringList counts;
    for (const char* t : {"Mst.ActMst", "Mst.ActGrpMst", "Mst.ActDet", "Mst.UnitMst", "Mst.GdnMst", "Mst.PrdMst",
                          "Mst.PrdGdnRate", "Mst.PrtyWRate", "Mst.UnitCnv", "Mst.PrdGrpMst", "Mst.PrdMst1"})
        counts << QString::number(Count(QLatin1String(t)));
    // City Hospital lost its code in the first run, so here it has to be found by its name.
    const auto again = RunTransfer(TransferVariant::Merge, Source(), MastersOnly());
    ASSERT_TRUE(again.ok());
    QStringList countsAgain;
    for (const char* t : {"Mst.ActMst", "Mst.ActGrpMst", "Mst.ActDet", "Mst.UnitMst", "Mst.GdnMst", "Mst.PrdMst",
                          "Mst.PrdGdnRate", "Mst.PrtyWRate", "Mst.UnitCnv", "Mst.PrdGrpMst", "Mst.PrdMst1"})
        countsAgain << QString::number(Count(QLatin1String(t)));
    EXPECT_EQ(countsAgain, counts);
    // The log now holds the second run alone, for a count of 1 left from the first would fail
    // here. The blank lines and the heading have no " : " and are passed over.
    for (const QString& line : LogLines().mid(5))
        if (line.contains(QStringLiteral(" : ")))
            EXPECT_TRUE(line.endsWith(QStringLiteral(" : 0"))) << line.toStdString();
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

// Keys follow one another as the rows are added, a row rolled back gives its keys to the next
// (its product's and its child rows'), and a code the company or an earlier added row holds in
// any letter case is left empty.
TEST_F(TransferMasters, AFailedProductGivesItsKeysToTheNextAndCodesAreMatchedInAnyCase)
{
    App::state().cnYear.Execute(QStringLiteral("insert into Mst.PrdMst (PrdId, NewId, PrdName, PrdCode, PrdUnit1Id) values "
                                               "(1, 1, 'OLD', 'zz9', 1)"));
    // In source order PARACET 500 is written as 2, ALPHA as 3 and BETA as 4. BETA fails, so GAMMA
    // takes 4 and DELTA 5. ALPHA's p500 clashes with the P500 added earlier in the same run,
    // DELTA's ZZ9 with the zz9 that OLD had before it.
    srcMaster(QStringLiteral("insert into PrdMst (PrdId, NewId, PrdName, PrdCode, PrdUnit1Id) values (2, 5, 'ALPHA', 'p500', 1), "
                             "(3, 5, 'BETA', 'B1', 1), (4, 5, 'GAMMA', 'G1', 1), (5, 5, 'DELTA', 'ZZ9', 1)"));
    srcMaster(QStringLiteral("insert into PrtyWRate (PrtyWRateId, NewId, PrdId, UnitId, RateType, ActId, RateDate, PurRate, "
                             "SalRate) values (2, 5, 3, 1, 'S', 0, '2025-04-01', 1, 2), (3, 5, 4, 1, 'S', 0, '2025-04-01', 3, 4)"));
    srcMaster(QStringLiteral("insert into UnitCnv (UnitCnvId, NewId, PrdId, FrUnitId, ToUnitId, Factor) values "
                             "(2, 5, 3, 2, 1, 99), (3, 5, 4, 2, 1, 5)"));
    // BETA fails at its last row, after its product and rate rows were written.
    App::state().cnYear.Execute(QStringLiteral("create trigger Mst.NoBeta before insert on UnitCnv when new.Factor = 99 "
                                               "begin select raise(abort, 'refused by the test'); end"));
    const auto run = RunTransfer(TransferVariant::Merge, Source(), MastersOnly());
    ASSERT_TRUE(run.ok()) << run.refusal().text.toStdString();
    // A refused row does not fail the run: ok() stays true and the row is counted here.
    EXPECT_EQ(run.value().refused, 1);
    EXPECT_EQ(Rows(QStringLiteral("select PrdId, PrdName, PrdCode from Mst.PrdMst order by PrdId")),
              QStringLiteral("1|OLD|zz9\n2|PARACET 500|P500\n3|ALPHA|\n4|GAMMA|G1\n5|DELTA|"));
    // BETA's rate had taken key 2 before it was rolled back, and GAMMA's rate gets that key again.
    // The product keys in the second column are those of the target: PARACET 500 was 1 in the
    // source and is 2 here.
    EXPECT_EQ(Rows(QStringLiteral("select PrtyWRateId, PrdId, SalRate from Mst.PrtyWRate order by 1")),
              QStringLiteral("1|2|11\n2|4|4"));
    EXPECT_EQ(Rows(QStringLiteral("select UnitCnvId, PrdId, Factor from Mst.UnitCnv order by 1")), QStringLiteral("1|2|10\n2|4|5"));
    const QStringList log = LogLines();
    // The text is escaped and matched from the start of a line, and each line has to occur once.
    // The count is 4 because BETA is left out of the 5 source products.
    for (const char* line : {"Product \"ALPHA\" added without its code \"p500\": \"PARACET 500\" has it",
                             "Not merged: Product \"BETA\": refused by the test",
                             "Product \"DELTA\" added without its code \"ZZ9\": \"OLD\" has it", "Products Merged : 4"})
        EXPECT_EQ(log.filter(QRegularExpression(QLatin1Char('^') + QRegularExpression::escape(QLatin1String(line)))).size(), 1)
            << line << "\n" << log.join(QLatin1Char('\n')).toStdString();
}

// Products are written many to a savepoint: one that fails far into the run, after whole
// savepoints of others were written, is still left out alone.
TEST_F(TransferMasters, AProductFailingAmongManyLeavesOutItselfAloneWithItsRows)
{
    srcMaster(QStringLiteral("with recursive n(i) as (select 2 union all select i + 1 from n where i < 601) insert into PrdMst "
                             "(PrdId, NewId, PrdName, PrdCode, PrdUnit1Id) select i, 5, 'P' || i, 'C' || i, 1 from n"));
    // Each conversion has its product's number as its factor, so factor 400 singles out P400.
    srcMaster(QStringLiteral("with recursive n(i) as (select 2 union all select i + 1 from n where i < 601) insert into UnitCnv "
                             "(UnitCnvId, NewId, PrdId, FrUnitId, ToUnitId, Factor) select i, 5, i, 2, 1, i from n"));
    App::state().cnYear.Execute(QStringLiteral("create trigger Mst.No400 before insert on UnitCnv when new.Factor = 400 "
                                               "begin select raise(abort, 'refused by the test'); end"));
    const auto run = RunTransfer(TransferVariant::Merge, Source(), MastersOnly());
    ASSERT_TRUE(run.ok()) << run.refusal().text.toStdString();
    // The 600 products made above and the PARACET 500 of SetUp are 601, less P400 makes 600. A
    // failure that took its whole savepoint with it would leave fewer, and a key not given back
    // would make the highest key larger than the count.
    EXPECT_EQ(run.value().refused, 1);
    // Every other product with its conversion, the keys following each other.
    EXPECT_EQ(Rows(QStringLiteral("select count(*), max(PrdId), count(distinct PrdCode) from Mst.PrdMst")),
              QStringLiteral("600|600|600"));
    // Count puts its argument straight after "from", so a where clause can follow the table name.
    EXPECT_EQ(Count(QStringLiteral("Mst.PrdMst where PrdName = 'P400'")), 0);
    // A comparison gives 1 or 0 in SQLite, so the sum counts the rows with factor 400. The join
    // leaves out a conversion whose product is missing, which would lower the count.
    EXPECT_EQ(Rows(QStringLiteral("select count(*), sum(Factor = 400) from Mst.UnitCnv u join Mst.PrdMst p on p.PrdId = "
                                  "u.PrdId")),
              QStringLiteral("600|0"));
    const QStringList log = LogLines();
    EXPECT_EQ(log.filter(QStringLiteral("Not merged: Product \"P400\": refused by the test")).size(), 1)
        << log.join(QStringLiteral(" / ")).toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("Products Merged : 600")));
    // The transaction and its savepoints have to be closed after a failed row too; a level left
    // open would keep later statements on this connection uncommitted.
    EXPECT_EQ(App::state().cnYear.TransLevel(), 0);
}

// The source is the one the merge tests use, so what is absent here is a difference between the
// two variants and not a gap in the data.
TEST_F(TransferMasters, TheImportCopiesSixMasterStepsWithItsOwnDifferences)
{
    const auto run = RunTransfer(TransferVariant::Import, Source(), MastersOnly());
    ASSERT_TRUE(run.ok()) << run.refusal().text.toStdString();
    const QStringList log = LogLines(QStringLiteral("KImp.log"));
    EXPECT_TRUE(log.contains(QStringLiteral("Products Merged : 1")));
    // The import has no godown step, so neither a count of 0 nor one of 1 may be logged.
    EXPECT_FALSE(log.contains(QStringLiteral("Godowns Merged : 0")) || log.contains(QStringLiteral("Godowns Merged : 1")));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("KMerge.log"))));
    // No detail row, location or user for an account; no second unit, unit of a rate, godown
    // rate or conversion for a product.
    EXPECT_EQ(Rows(QStringLiteral("select ActId, ifnull(LocId, 'null'), ifnull(UserId, 'null') from Mst.ActMst where ActId > 30 "
                                  "order by ActId")),
              QStringLiteral("31|null|null\n32|null|null"));
    EXPECT_EQ(Count(QStringLiteral("Mst.ActDet where ActId > 30")), 0);
    EXPECT_EQ(Rows(QStringLiteral("select PrdUnit1Id, PrdUnit1Id2 from Mst.PrdMst")), QStringLiteral("1|0"));
    // The party rate itself is imported and tied to account 31, with 0 in place of its unit.
    EXPECT_EQ(Rows(QStringLiteral("select ActId, UnitId from Mst.PrtyWRate")), QStringLiteral("31|0"));
    EXPECT_EQ(Count(QStringLiteral("Mst.PrdGdnRate")), 0);
    EXPECT_EQ(Count(QStringLiteral("Mst.UnitCnv")), 0);
    EXPECT_EQ(Count(QStringLiteral("Mst.GdnMst where GdnName = 'G2'")), 0);
}

TEST_F(TransferMasters, ARowThatFailsIsRolledBackAloneNamedInTheLogAndNotCounted)
{
    // raise(abort) undoes just the failing statement and leaves the transaction open, so the run
    // itself has to roll back whatever else it wrote for the row before it goes on.
    App::state().cnYear.Execute(QStringLiteral(
        "create trigger Mst.NoHospital before insert on ActMst when new.ActName = 'City Hospital' "
        "begin select raise(abort, 'refused by the test'); end"));
    const auto run = RunTransfer(TransferVariant::Merge, Source(), MastersOnly());
    ASSERT_TRUE(run.ok());
    EXPECT_EQ(run.value().refused, 1);
    const QStringList log = LogLines();
    EXPECT_EQ(log.filter(QStringLiteral("Not merged: Account \"City Hospital\": refused by the test")).size(), 1)
        << log.join(QStringLiteral(" / ")).toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("Accounts Merged : 1")));
    EXPECT_EQ(Rows(QStringLiteral("select ActId, ActName from Mst.ActMst where ActId > 30")),
              QStringLiteral("31|O'Brien Traders"));
    EXPECT_EQ(Count(QStringLiteral("Mst.ActDet where ActId = 0")), 0);
    EXPECT_EQ(App::state().cnYear.TransLevel(), 0);
}

// A damaged or foreign source is refused before anything is written, with a box naming the file.
TEST_F(TransferMasters, ASourceThatCannotBeReadIsRefusedAndNothingIsWritten)
{
    // spoil gets the test as a TransferTest& and calls srcPath and srcMaster on it. These have to
    // be public in the fixture, because a derived class cannot reach protected members through a
    // reference to its base. The file member is the text the refusal has to contain.
    struct Case {
        const char* what;
        std::function<void(TransferTest&)> spoil;
        const char* file;
    };
    const std::vector<Case> cases = {
        {"a text file as the system database",
         [](TransferTest& t) {
             // Where file names are case sensitive the new .mdb would stand beside the old .MDB,
             // so the old one is removed first.
             QFile::remove(t.srcPath(QStringLiteral("QNSYSDB.MDB")));
             QFile f(t.srcPath(QStringLiteral("QNSYSDB.mdb")));
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write("NewMst,OldMst\r\nnot a database at all\r\n");
         },
         "QNSYSDB"},
        {"a master file cut in half",
         [](TransferTest& t) {
             QFile f(t.srcPath(QStringLiteral("M5.sdb")));
             // ReadWrite keeps the content, where WriteOnly alone would empty the file. The first
             // half stays, so the file still begins like a database and breaks off later.
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             ASSERT_TRUE(f.resize(f.size() / 2));
         },
         "M5.sdb"},
        {"a year file outside the folder",
         [](TransferTest& t) {
             db::Connection cn;
             cn.Open(t.srcPath(QStringLiteral("QNSYSDB.MDB")));
             // This path leads out of the source folder. The refusal has to name the system
             // database, which holds the path, and not the year file.
             cn.Execute(QStringLiteral("update OldMst set DbName = ? where NewId = 5"), {QStringLiteral("../T11.sdb")});
         },
         "QNSYSDB"},
        {"a system database whose years name no file",
         [](TransferTest& t) {
             db::Connection cn;
             cn.Open(t.srcPath(QStringLiteral("QNSYSDB.MDB")));
             cn.Execute(QStringLiteral("alter table OldMst drop column DbName"));
         },
         "QNSYSDB"},
        {"accounts without their name",
         [](TransferTest& t) { t.srcMaster(QStringLiteral("alter table ActMst rename column ActName to ActTitle")); }, "M5.sdb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // GoogleTest sets a fixture up once per test, so the loop does it by hand to give each
        // case a new target and source; otherwise the damage of one case would still be there for
        // the next. The calls stay paired: the first TearDown here ends GoogleTest's SetUp, and
        // its own TearDown ends the last SetUp made here.
        TearDown();
        SetUp();
        c.spoil(*this);
        const QString before = Rows(QStringLiteral("select count(*) from Mst.ActMst")) + Rows(QStringLiteral("select count(*) from Mst.UnitMst"));
        const auto run = RunTransfer(TransferVariant::Merge, Source(), MastersOnly());
        ASSERT_FALSE(run.ok());
        EXPECT_TRUE(run.refusal().text.contains(QLatin1String(c.file), Qt::CaseInsensitive)) << run.refusal().text.toStdString();
        EXPECT_EQ(run.refusal().title, QStringLiteral("Validation Message"));
        EXPECT_EQ(Rows(QStringLiteral("select count(*) from Mst.ActMst")) + Rows(QStringLiteral("select count(*) from Mst.UnitMst")),
                  before);
        // The source is checked before the log is begun, so a refused run leaves no log either.
        EXPECT_FALSE(QFile::exists(path(QStringLiteral("KMerge.log"))));
    }
}

TEST_F(TransferTest, ARunKilledAnywhereLeavesTheTargetAsItWas)
{
    srcMaster(QStringLiteral("insert into ActMst (ActId, NewId, OldId, ActName, ActGrpId) values (31, 5, 3, 'Apex Pharma', 4)"));
    srcMaster(QStringLiteral("insert into ActDet (ActId, MCity) values (31, 'Pune')"));
    srcMaster(QStringLiteral("insert into UnitMst (UnitId, UnitName, UnitSName) values (1, 'Box', 'BX')"));
    srcMaster(QStringLiteral("insert into PrdMst (PrdId, NewId, PrdName, PrdUnit1Id) values (1, 5, 'PARACET 500', 1)"));
    const lib::AppState& s = App::state();
    testsupport::AtomicSave save;
    // The masters' file: the year file's copies of them follow after the commit, and a run
    // killed before they did leaves the flag that has the next run bring them up to date.
    save.files = {s.strMasterPath};
    save.skipColumns << QStringLiteral("PrdUpd1");
    save.titles = {QStringLiteral("Information message")};
    const datatransfer::TransferSource source = Source();
    // The inner function is returned and can be called after the outer one has ended, so each
    // holds its own copy of source.
    save.document = [source] {
        return [source] { return testsupport::SaveOutcome::Of(RunTransfer(TransferVariant::Merge, source, MastersOnly())); };
    };
    testsupport::Atomicity atomic(save);
    const testsupport::KillCounts kills = atomic.KillAfterEachStatement();
    // With only a few kills the next check could pass without showing much, so a minimum is asked
    // for.
    EXPECT_GT(kills.runs, 20);
    // A kill after the commit finds the whole run, which is as acceptable as finding none of it. A
    // run in neither count would mean a half-written target.
    EXPECT_EQ(kills.whole + kills.none, kills.runs);
}

// The masters no step of a run copies, each by its own routine.
TEST_F(TransferTest, TheRoutinesNoRunCallsMatchByNameAndCarryTheirReferences)
{
    srcMaster(QStringLiteral("insert into CountryMst (CountryId, CountryCode, CountryName) values (1, 'IN', 'India')"));
    srcMaster(QStringLiteral("insert into StateMst (StateId, StateCode, StateName, CountryId) values (4, 'MH', 'Maharashtra', 1)"));
    // State 77 does not exist in the source, so Nowhere is still added but with state 0, while
    // Pune's state 4 becomes the target's 1.
    srcMaster(QStringLiteral("insert into CityMst (CityId, CityCode, CityName, StateId) values (9, 'PN', 'Pune', 4), (10, 'X', 'Nowhere', 77)"));
    // Trimmed and compared without letter case the two rows are one name, so the second finds the
    // row the first has added.
    srcMaster(QStringLiteral("insert into NatRmvMst (NatRmvId, NatOfRmv) values (1, 'Sale'), (2, ' SALE ')"));
    srcMaster(QStringLiteral("insert into CngeeCat (CatId, Category) values (1, 'Dealer')"));
    srcMaster(QStringLiteral("insert into PackMst (TypeId, PackType) values (1, 'Carton')"));
    // Row 2 belongs to company 6 and is left out, as the run below is made for company 5.
    srcMaster(QStringLiteral("insert into SPFldMst (SPFldId, SPFldNewId, SPFldDocType, SPFldDocId, SPFldName, SPFldValid) "
                             "values (1, 5, 'S', 93, 'Vehicle', 'T'), (2, 6, 'S', 93, 'Other company', 'T')"));
    srcMaster(QStringLiteral("insert into StoreMst (StoreId, NewId, StoreCode, StoreName, StoreRmk, LocId) values (1, 5, 'S1', 'Front', 'r', 1)"));
    App::state().cnYear.Execute(QStringLiteral("insert into Mst.CountryMst (CountryId, CountryCode, CountryName) values (3, 'IN', 'INDIA')"));

    db::Connection srcCn;
    srcCn.OpenReadOnly(srcPath(QStringLiteral("M5.sdb")));
    // Built directly and not through RunTransfer, so the routines can be called one by one and
    // their lines read from run.log.
    TransferRun run(TransferVariant::Merge, App::state().cnYear, srcCn, 5);
    struct Step {
        void (TransferRun::*routine)();
        const char* logLine;
        const char* rows;
        const char* expected;
    };
    // The order matters for the first three. Maharashtra's country 1 is India, found in the target
    // as INDIA under key 3, and Pune's state 4 is the Maharashtra that the step before added as 1.
    const std::vector<Step> steps = {
        {&TransferRun::ImpCountry, "Countries Merged : 0", "select CountryId, CountryName from Mst.CountryMst", "3|INDIA"},
        {&TransferRun::ImpState, "States Merged : 1", "select StateId, StateName, CountryId from Mst.StateMst", "1|Maharashtra|3"},
        {&TransferRun::ImpCity, "Cities Merged : 2", "select CityName, StateId from Mst.CityMst order by CityId",
         "Pune|1\nNowhere|0"},
        {&TransferRun::ImpNatureOfRemoval, "No. of Nature of Removal Merged : 1", "select NatOfRmv from Mst.NatRmvMst", "Sale"},
        {&TransferRun::ImpConsigneeCategory, "Consignor Catgories Merged : 1", "select CatId, Category from Mst.CngeeCat", "1|Dealer"},
        {&TransferRun::ImpPackType, "Packing Methods Merged : 1", "select PackType from Mst.PackMst", "Carton"},
        {&TransferRun::ImpSpField, "Sp Fields Merged : 1",
         "select SPFldNewId, SPFldDocType, SPFldDocId, SPFldName, SPFldValid from Mst.SPFldMst", "1|S|93|Vehicle|T"},
        {&TransferRun::ImpStore, "Stores Merged : 1", "select NewId, StoreCode, StoreName, StoreRmk, LocId from Mst.StoreMst",
         "1|S1|Front|r|1"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.logLine);
        run.log.clear();
        (run.*step.routine)();
        EXPECT_EQ(run.log, QStringList{QLatin1String(step.logLine)});
        EXPECT_EQ(Rows(QLatin1String(step.rows)), QLatin1String(step.expected));
    }
    // Again: every name is found.
    for (const Step& step : steps) {
        // The same run object goes round again, so it also has to find the names it added itself.
        run.log.clear();
        (run.*step.routine)();
        ASSERT_EQ(run.log.size(), 1);
        EXPECT_TRUE(run.log[0].endsWith(QStringLiteral(" : 0"))) << run.log[0].toStdString();
    }
}

TEST_F(TransferTest, ANameIsMatchedTrimmedAndCaseBlindButItsInnerBlanksCount)
{
    App::state().cnYear.Execute(QStringLiteral("insert into Mst.TermMst (TermId, TermName) values (1, 'Net 30'), (2, ?)"),
                                {QStringLiteral("D'Souza Terms")});
    // Row 1 matches Net 30 once trimmed, and row 3 matches D'Souza Terms in another letter case.
    // Row 2 has two blanks inside, so it is a new name and gets key 3. Row 4 is stored as plain
    // text under key 4: the quote and the SQL in a name must not act as part of a statement.
    srcMaster(QStringLiteral("insert into TermMst (TermId, TermName) values (1, '  NET 30 '), (2, 'Net  30'), (3, ?), (4, ?)"),
              {QStringLiteral("d'souza terms"), QStringLiteral("'; drop table TermMst; --")});
    db::Connection srcCn;
    srcCn.OpenReadOnly(srcPath(QStringLiteral("M5.sdb")));
    TransferRun run(TransferVariant::Merge, App::state().cnYear, srcCn, 5);
    run.ImpTerm();
    EXPECT_EQ(run.log, QStringList{QStringLiteral("Terms Merged : 2")});
    EXPECT_EQ(Rows(QStringLiteral("select TermId, TermName from Mst.TermMst order by TermId")),
              QStringLiteral("1|Net 30\n2|D'Souza Terms\n3|Net  30\n4|'; drop table TermMst; --"));
}

// The document phase: each ticked kind logs its count; a kind whose routine is set gets its
// DocIds from the program's catalogue.
TEST_F(TransferTest, TheDocumentPhaseLogsEveryTickedKindAndCallsItsRoutine)
{
    QStringList calls;
    datatransfer::SetDocumentRoutine(QStringLiteral("MergeTradeDocs"), [&](TransferRun& run) {
        calls << run.strDocType + QLatin1Char(':') + run.strDocIds;
        // The number a routine leaves in lngMrgCount is what the log prints for its kind, here
        // "Sales Invoice Merged : 7".
        run.lngMrgCount = 7;
    });
    datatransfer::SetDocumentRoutine(QStringLiteral("MergeVouchers"), [&](TransferRun& run) {
        calls << QStringLiteral("V:") + run.strDocIds + QLatin1Char(':') + run.dtSrcFrDt.toString(Qt::ISODate);
        run.lngMrgCount = 2;
    });
    TransferChoice choice;
    choice.docs[2] = true;    // sales
    choice.docs[7] = true;    // opening stock, not built here
    choice.docs[14] = true;   // payments
    const auto merged = RunTransfer(TransferVariant::Merge, Source(), choice);
    const auto imported = RunTransfer(TransferVariant::Import, Source(), choice);
    // The routines hold a reference to calls, a local of this test, so they are taken out before
    // it ends. This stands before the first ASSERT because a failing ASSERT returns at once.
    datatransfer::SetDocumentRoutine(QStringLiteral("MergeTradeDocs"), {});
    datatransfer::SetDocumentRoutine(QStringLiteral("MergeVouchers"), {});
    ASSERT_TRUE(merged.ok()) << merged.refusal().text.toStdString();
    ASSERT_TRUE(imported.ok());
    // Two runs call two routines each: the merge fills entries 0 and 1, the import 2 and 3.
    // Opening stock has no routine set and adds no call.
    ASSERT_EQ(calls.size(), 4);
    EXPECT_EQ(calls[0], QStringLiteral("SALE:93,118,120,210"));
    EXPECT_EQ(calls[1], QStringLiteral("V:'16', '68':2025-04-01"));
    EXPECT_TRUE(calls[2].startsWith(QStringLiteral("SALE:"))) << calls[2].toStdString();
    // The import has its own list of sale DocIds: the "93," that opens the merge's list must not
    // be in it.
    EXPECT_FALSE(calls[2].contains(QStringLiteral("93,"))) << calls[2].toStdString();
    // The masters are not ticked, so their block and its blank line are missing and the body
    // starts with the documents. Payments are ticked in the same array as sales but are logged
    // under the Accounts heading.
    const QStringList expected{QString(), QStringLiteral("Sales Invoice Merged : 7"), QStringLiteral("Opening Stock Merged : 0"),
                               QString(), QStringLiteral("Accounts"), QStringLiteral("Payment Voucher Merged : 2")};
    EXPECT_EQ(LogLines().mid(4), expected) << LogLines().join(QStringLiteral(" / ")).toStdString();
    EXPECT_EQ(LogLines(QStringLiteral("KImp.log")).mid(4), expected);
}
