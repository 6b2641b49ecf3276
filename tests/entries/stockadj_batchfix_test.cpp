// The correction of a batch's number and expiry in PrdEnt, SPDet and OpStk.

#include "openstock_fixture.h"

#include "entries/stockadj/BatchCorrection.h"
#include "entries/stockadj/FrmModPrd.h"
#include "support/OtherComputerSave.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QTreeWidget>
#include <gtest/gtest.h>

using entries::BatchFixRefused;
using entries::BatchItem;

// Seeds one batch, AX1, in two opening documents (strips in one godown, boxes in the other) plus
// three sales. The tests then correct the batch and check that its own rows change while near
// matches stay as they were.
class BatchFixTest : public OpStkDb {
protected:
    void SetUp() override
    {
        OpStkDb::SetUp();
        // This local hides the inherited boxes that the window test uses to expect message boxes.
        entries::OpStkLine boxes = Ax1(3);
        boxes.unitId = kBox;
        boxes.rate = 40;
        Save(In(kMain, {Ax1()}));
        Save(In(kStore2, {boxes}));
        ax1 = std::int32_t(Scalar(year(), QStringLiteral("select PrdEntId from PrdEnt where RgEntNo = 'AX1'")).toInt());
        // The sold text is lower case with a trailing blank, yet the modify test expects this row
        // to be rewritten. The match must therefore ignore case and outer blanks.
        sale = Sale(ax1, 15, QStringLiteral("ax1 "), QStringLiteral("30/Jun/2027"));
        // Lines of the same product and batch in the same month, on another day; and of
        // another product with the same batch number.
        Sale(ax1, 1, QStringLiteral("AX1"), QStringLiteral("01/Jun/2027"));
        master().Execute(QStringLiteral("insert into PrdMst (PrdId, NewId, PrdName, PrdCode, PrdUnit1Id) values "
                                        "(2, 1, 'BETA', 'B', 1)"));
        // Batch id 0 ties this sale to no PrdEnt row, so only the product id 2 tells its AX1 apart
        // from the batch under test.
        Sale(0, 1, QStringLiteral("AX1"), QStringLiteral("30/Jun/2027"), 2);
    }
    BatchItem Item(std::int32_t prdEntId)
    {
        // The list is loaded anew on each call, so the item reflects what the database holds now.
        // A batch that is not listed fails the test but does not stop it, and the caller goes on
        // with an empty item.
        for (const BatchItem& it : entries::LoadBatchList())
            if (it.prdEntId == prdEntId)
                return it;
        ADD_FAILURE() << "batch " << prdEntId << " not listed";
        return {};
    }
    QStringList Texts(const QString& sql)
    {
        QStringList out;
        // Only the first two columns are joined, so a query must select at least two, and its
        // order by decides the order compared.
        for (auto rs = year().OpenRecordset(sql); !rs.EOF_(); rs.MoveNext())
            out << rs[0].toString() + QLatin1Char('|') + rs[1].toString();
        return out;
    }

    std::int32_t ax1 = 0;
    // The SPId of the first sale, the one whose batch text and day both belong to AX1.
    std::int64_t sale = 0;
};

TEST_F(BatchFixTest, ListShowsBatchesWithMovementsOnly)
{
    // IDLE has a PrdEnt row but no movement, so it must stay out of the list.
    year().Execute(QStringLiteral("insert into PrdEnt (PrdEntId, NewId, PrdId, RgEntNo, RgPgNo) values "
                                  "(90, 1, 1, 'IDLE', '31/Dec/2027')"));
    const auto list = entries::LoadBatchList();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].prdName, "AMOX 250");
    EXPECT_EQ(list[0].batch, "AX1");
    EXPECT_EQ(list[0].expiryText, "Jun/2027");
    EXPECT_EQ(list[0].expiry, QDate(2027, 6, 30)) << "the stored day, not the month's first";
}

TEST_F(BatchFixTest, ModifyRewritesTheBatchItsSaleAndBothOpeningRows)
{
    // The item is passed by reference and takes the new values on success. The blanks around the
    // new number must be trimmed before it is stored.
    BatchItem it = Item(ax1);
    const auto r = entries::ModifyBatch(it, QStringLiteral(" AX1A "), QDate(2027, 7, 15));
    ASSERT_TRUE(r.ok()) << r.refusal().text.toStdString();
    EXPECT_EQ(Texts(QStringLiteral("select RgEntNo, RgPgNo from PrdEnt")), QStringList{"AX1A|15/Jul/2027"});
    EXPECT_EQ(Texts(QStringLiteral("select PrdExt1, PrdExt2 from OpStk order by OpStkId")),
              (QStringList{"AX1A|15/Jul/2027", "AX1A|15/Jul/2027"}));
    EXPECT_EQ(Texts(QStringLiteral("select RgEntNo, RgPgNo from SPDet order by SPDetId")),
              (QStringList{"AX1A|15/Jul/2027", "AX1|01/Jun/2027", "AX1|30/Jun/2027"}))
        << "another day of the month and another product keep theirs";
    EXPECT_EQ(it.batch, "AX1A");
    EXPECT_EQ(it.expiry, QDate(2027, 7, 15));
    // Two opening rows and two sales still hang on the same PrdEntId: the correction changes the
    // batch's texts in place and leaves its movements linked.
    EXPECT_EQ(Count(QStringLiteral("PrdEntDet"), QStringLiteral("PrdEntId = %1").arg(ax1)), 4);
}

TEST_F(BatchFixTest, RefusalsWriteNothing)
{
    // A rival batch expiring on 2 August. The first case asks for ax9 on 20 August, which counts
    // as the same batch because case is ignored and only the month of the expiry is compared.
    year().Execute(QStringLiteral("insert into PrdEnt (PrdEntId, NewId, PrdId, RgEntNo, RgPgNo) values "
                                  "(90, 1, 1, 'AX9', '02/Aug/2027')"));
    struct Case {
        const char* name;
        QString batch;
        QDate expiry;
        BatchFixRefused why;
        QString text;
    } cases[] = {
        {"another batch's number and month", QStringLiteral("ax9"), QDate(2027, 8, 20), BatchFixRefused::Duplicate,
         QStringLiteral("Product with this Batch No & Expiry Date already exist.")},
        {"empty number", QStringLiteral("  "), QDate(2027, 8, 20), BatchFixRefused::NoBatch,
         QStringLiteral("Please enter Batch No.")},
        {"no expiry", QStringLiteral("AX2"), QDate(), BatchFixRefused::NoExpiry,
         QStringLiteral("Please enter Expiry Date.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BatchItem it = Item(ax1);
        const auto r = entries::ModifyBatch(it, c.batch, c.expiry);
        ASSERT_FALSE(r.ok());
        EXPECT_TRUE(r.refused(c.why));
        EXPECT_EQ(r.refusal().text, c.text);
        // A refused correction must also leave the caller's item as it was.
        EXPECT_EQ(it.batch, "AX1");
    }
    EXPECT_EQ(Texts(QStringLiteral("select RgEntNo, RgPgNo from PrdEnt where PrdEntId = %1").arg(ax1)),
              QStringList{"AX1|30/Jun/2027"});
    EXPECT_EQ(Count(QStringLiteral("OpStk"), QStringLiteral("PrdExt1 = 'AX1'")), 2);
}

TEST_F(BatchFixTest, SameNumberAnotherDayOfItsOwnMonthIsNoDuplicate)
{
    // From 30 to 15 June the number and month stay the same, so the duplicate check has to pass
    // over the batch's own row.
    BatchItem it = Item(ax1);
    ASSERT_TRUE(entries::ModifyBatch(it, QStringLiteral("AX1"), QDate(2027, 6, 15)).ok());
    EXPECT_EQ(Count(QStringLiteral("OpStk"), QStringLiteral("PrdExt2 = '15/Jun/2027'")), 2);
}

TEST_F(BatchFixTest, AFailureRollsBackEverything)
{
    testsupport::OtherComputerSave other(year().Path());
    // A short wait makes the blocked write fail quickly instead of holding up the test.
    year().SetBusyTimeout(50);
    BatchItem it = Item(ax1);
    const auto r = entries::ModifyBatch(it, QStringLiteral("AX1A"), QDate(2027, 7, 15));
    // Released before the asserts, because a failing ASSERT leaves the test at once and the count
    // below reads the same database.
    other.Release();
    ASSERT_FALSE(r.ok());
    EXPECT_TRUE(r.refused(BatchFixRefused::Database));
    EXPECT_TRUE(r.refusal().text.startsWith("(Modify Product): "));
    EXPECT_EQ(Count(QStringLiteral("PrdEnt"), QStringLiteral("RgEntNo = 'AX1'")), 1);
}

TEST_F(BatchFixTest, WindowModifiesTheChosenBatch)
{
    entries::FrmModPrd form;
    auto* list = form.findChild<QTreeWidget*>(QStringLiteral("LVWPrd"));
    auto* batchBox = form.findChild<QLineEdit*>(QStringLiteral("TxtBtchNo"));
    auto* expiryBox = form.findChild<QDateEdit*>(QStringLiteral("DTPExpDt"));
    // findChild gives null when no child has that name and type, so the pointers are checked
    // before use.
    ASSERT_TRUE(list && batchBox && expiryBox);
    ASSERT_EQ(list->topLevelItemCount(), 1);
    EXPECT_EQ(list->topLevelItem(0)->text(3), "Jun/2027");
    // Choosing the row is what fills the two boxes; the click below works on the chosen row and
    // the edited boxes.
    list->setCurrentItem(list->topLevelItem(0));
    EXPECT_EQ(batchBox->text(), "AX1");
    EXPECT_EQ(expiryBox->date(), QDate(2027, 6, 30));

    batchBox->setText(QStringLiteral("AX1A"));
    expiryBox->setDate(QDate(2027, 7, 15));
    // The message has to be expected before the click, since it appears while the click runs.
    boxes.Expect(QStringLiteral("Product entry modified."));
    form.CmdModify_Click();
    EXPECT_EQ(list->topLevelItem(0)->text(2), "AX1A");
    // Text shows month and year alone for an expiry on the month's last day, as with 30 June
    // above; 15 July keeps its day.
    EXPECT_EQ(list->topLevelItem(0)->text(3), "15/Jul/2027");
    EXPECT_TRUE(batchBox->text().isEmpty());
    EXPECT_EQ(Count(QStringLiteral("OpStk"), QStringLiteral("PrdExt1 = 'AX1A' and PrdExt2 = '15/Jul/2027'")), 2);
    EXPECT_EQ(Count(QStringLiteral("SPDet"), QStringLiteral("SPId = %1 and RgEntNo = 'AX1A'").arg(sale)), 1);

    // Pressed again with the emptied box: refused, nothing written.
    boxes.Expect(QStringLiteral("Please enter Batch No."));
    form.CmdModify_Click();
    EXPECT_EQ(Count(QStringLiteral("PrdEnt"), QStringLiteral("RgEntNo = 'AX1A'")), 1);
}
