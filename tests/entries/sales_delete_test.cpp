// The deletion of a saved sales bill: every row its save wrote goes, the challans it took are
// free again, its bill-wise rows are released, and a failure at any statement leaves the bill
// whole.

#include "accounts/billwise/BillWise.h"
#include "entries/document/BillChecks.h"
#include "entries/document/SalesDelete.h"
#include "entries/document/SalesSave.h"
#include "sales_fixture.h"
#include "support/FileContents.h"
#include "support/StatementProbe.h"

#include <gtest/gtest.h>

using namespace entries;

namespace salesdel {

// The rows of the year file that belong to the bill, by table.
struct BillRowsOf {
    const char* table;
    const char* where;
};
const BillRowsOf kBillRowsOf[] = {
    {"SP", "SPId = :sp"},
    {"SPDet", "SPId = :sp"},
    {"PrdEntDet", "SPId = :sp and DocId = 93"},
    {"SF1", "SF1Id = :sf1"},
    {"SF2", "SF1Id = :sf1"},
    {"File1", "File1Id = :f1"},
    {"File2", "File1Id = :f1"},
    {"MdlsDefM", "MdlFrTrnId = :sp"},
    {"PatInfo", "SPId = :sp"},
    {"AgA1", "DocId = 93"},
    {"AgA2", "DocId = 93"},
};

} // namespace salesdel

using namespace salesdel;

class SalesDelete : public SalesDb {
protected:
    void SetUp() override
    {
        SalesDb::SetUp();
        options = salesfx::Wholesale();
        challan1 = AddChallan(1);
        challan2 = AddChallan(2);
        // A receipt of the party the bill settles, and one made afterwards against the bill.
        AddReceipt(1, 300);
    }

    std::int32_t AddChallan(int no)
    {
        const auto sp = std::int32_t(Max(year(), QStringLiteral("SP"), QStringLiteral("SPId")) + 1);
        year().Execute(QStringLiteral("insert into SP (SPId, DocPref, DocNo, NewId, OldId, DocId, DocDate, Act1Id, LinkId, "
                                      "UpStk) values (?, 'DC', ?, 1, 1, 95, '2010-04-05', 31, 0, '1')"),
                       {sp, no});
        return sp;
    }
    void AddReceipt(int no, double amount)
    {
        year().Execute(QStringLiteral("insert into AgA1 (AgA1Id, NewId, OldId, LocId, DocId, DocPref, DocNo, DocDate, ActId, "
                                      "GrpId, ActEffect, DocAmt) values (?, 1, 1, 1, 15, 'R', ?, '2010-04-02', 31, 4, '2', ?)"),
                       {Max(year(), QStringLiteral("AgA1"), QStringLiteral("AgA1Id")) + 1, no, amount});
    }

    // The credit bill of 1000.00 with lines from two challans, saved with its bill-wise rows
    // (300.00 against the receipt, 700.00 on account), then settled by a later receipt of 500.00.
    void SaveChallanBill()
    {
        SalesLine tablets = Tablets(5, 20);
        tablets.dcId = challan1;
        tablets.dcNo = QStringLiteral("DC1");
        SalesLine cotton = Cotton(9, 100);
        cotton.dcId = challan2;
        cotton.dcNo = QStringLiteral("DC2");
        bill = Bill({tablets, cotton});
        lib::Result<BillCheck> check = BillValid(bill, {}, [](const QString&, const QString&) { return true; });
        ASSERT_TRUE(check);
        SalesBillWise billWise;
        billWise.doc = billwise::ListOpenItems(year(), master(), BillWiseKey(bill.header, kParty, 0, bill.footer.rndNet));
        const lib::Result<SalesBillKeys> saved = SaveBill(bill, {}, options, check.value(), &billWise);
        ASSERT_TRUE(saved) << saved.refusal().text.toStdString();
        keys = saved.value();
        year().Execute(QStringLiteral("insert into PatInfo (PatInfoId, SPId, PatName) values (1, ?, 'Walk In')"), {keys.spId});
        Receipt(2, 500);
    }

    std::int64_t RowsOf(const BillRowsOf& rows)
    {
        QString where = QString::fromLatin1(rows.where);
        where.replace(QStringLiteral(":sp"), QString::number(keys.spId))
            .replace(QStringLiteral(":sf1"), QString::number(keys.sf1Id))
            .replace(QStringLiteral(":f1"), QString::number(keys.file1Id));
        return Count(QString::fromLatin1(rows.table), where);
    }
    QStringList Items()
    {
        QStringList out;
        for (auto rs = year().OpenRecordset(QStringLiteral("select DocId, DocPref, DocNo, DocAmt from AgA1 order by AgA1Id"));
             !rs.EOF_(); rs.MoveNext())
            out << QStringLiteral("%1 %2%3 %4").arg(rs[0].toString(), rs[1].toString(), rs[2].toString(), rs[3].toString());
        return out;
    }

    SalesOptions options;
    std::int32_t challan1 = 0, challan2 = 0;
    SalesBill bill;
    SalesBillKeys keys;
};

TEST_F(SalesDelete, ABillGoesWithEverythingItsSaveWroteAndFreesItsChallans)
{
    SaveChallanBill();
    for (const BillRowsOf& rows : kBillRowsOf)
        EXPECT_GT(RowsOf(rows), 0) << rows.table;
    EXPECT_EQ(Count(QStringLiteral("SP"), QStringLiteral("DocId = 95 and LinkId = %1").arg(keys.spId)), 2);
    EXPECT_EQ(Items(), (QStringList{"15 R1 300", "93 A1 700"}));
    // An opening stock row carries its own id where a bill's carries the bill's.
    AddMove(batch, 99, keys.spId, QDate(2010, 4, 1), 3);

    const lib::Result<> r = DeleteBill(bill, keys);
    ASSERT_TRUE(r.ok()) << r.refusal().text.toStdString();
    for (const BillRowsOf& rows : kBillRowsOf)
        EXPECT_EQ(RowsOf(rows), 0) << rows.table;
    EXPECT_EQ(Count(QStringLiteral("SP"), QStringLiteral("DocId = 95 and LinkId = 0")), 2);
    // The receipts have their amounts back as open items.
    EXPECT_EQ(Items(), (QStringList{"15 R1 300", "15 R2 500"}));
    EXPECT_EQ(Count(QStringLiteral("PrdEntDet"), QStringLiteral("DocId = 99 and SPId = %1").arg(keys.spId)), 1);
    EXPECT_EQ(Count(QStringLiteral("PrdEnt"), QStringLiteral("PrdEntId = %1").arg(batch)), 1);
}

// Another computer saved the bill changed after this one showed it: the delete from what this
// one shows is refused as an edit would be, and the bill stays whole.
TEST_F(SalesDelete, ABillChangedSinceItWasShownIsNotDeleted)
{
    SaveChallanBill();
    year().Execute(QStringLiteral("update SPDet set Qty = Qty + 1 where SPId = ?"), {keys.spId});
    std::vector<std::int64_t> before;
    for (const BillRowsOf& rows : kBillRowsOf)
        before.push_back(RowsOf(rows));
    const QStringList items = Items();

    const lib::Result<> r = DeleteBill(bill, keys);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.refusal().text, QString::fromLatin1(kDocChangedText));
    EXPECT_EQ(r.refusal().icon, ui::vbExclamation);
    for (size_t i = 0; i < std::size(kBillRowsOf); ++i)
        EXPECT_EQ(RowsOf(kBillRowsOf[i]), before[i]) << kBillRowsOf[i].table;
    EXPECT_EQ(Items(), items);
}

TEST_F(SalesDelete, AFailureAtAnyStatementLeavesTheBillWhole)
{
    SaveChallanBill();
    const QString before = testsupport::FileContents(App::state().strYearPath);
    int k = 1;
    for (;; ++k) {
        SCOPED_TRACE(k);
        testsupport::StatementProbe probe;
        probe.failAt = k;
        probe.Install(year().handle());
        const lib::Result<> r = DeleteBill(bill, keys);
        testsupport::StatementProbe::Remove(year().handle());
        if (!probe.fired) {
            ASSERT_TRUE(r.ok());
            break;
        }
        ASSERT_FALSE(r.ok());
        EXPECT_TRUE(r.refusal().text.startsWith(QStringLiteral("Deleting "))) << r.refusal().text.toStdString();
        EXPECT_EQ(r.refusal().title, QStringLiteral("Information Message"));
        EXPECT_FALSE(year().InTransaction());
        EXPECT_EQ(testsupport::FileContents(App::state().strYearPath), before);
    }
    EXPECT_GT(k, 15);
    EXPECT_EQ(Count(QStringLiteral("SP"), QStringLiteral("SPId = %1").arg(keys.spId)), 0);
}

TEST_F(SalesDelete, ACashBillReleasesNoBillWiseRows)
{
    bill = Bill({Cotton(2, 50)}, true);
    lib::Result<BillCheck> check = BillValid(bill, {}, [](const QString&, const QString&) { return true; });
    ASSERT_TRUE(check);
    const lib::Result<SalesBillKeys> saved = SaveBill(bill, {}, options, check.value());
    ASSERT_TRUE(saved);
    // A stray item under the cash account with the bill's identity is not the cash bill's to release.
    year().Execute(QStringLiteral("insert into AgA1 (AgA1Id, NewId, OldId, LocId, DocId, DocPref, DocNo, ActId, ActEffect, "
                                  "DocAmt) values (9, 1, 1, 1, 93, 'A', 1, 1, '1', 100)"));
    ASSERT_TRUE(DeleteBill(bill, saved.value()).ok());
    EXPECT_EQ(Count(QStringLiteral("SP"), QStringLiteral("DocId = 93")), 0);
    EXPECT_EQ(Count(QStringLiteral("AgA1"), QStringLiteral("AgA1Id = 9")), 1);
}
