// The batch picker of the windows with a godown per line: what it lists for a godown, and what
// OK and Cancel do to the caller's lines.

#include "entries/document/frmPhrmQtyDG.h"
#include "sales_fixture.h"
#include "support/ScriptedBoxes.h"

#include <QPushButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace entries;

namespace {

// The caller's lines: the batch on each row, what the picker put and whether it dropped.
class Lines : public BatchLines {
public:
    std::vector<std::int32_t> batches;   // row 1 first
    int current = 1;
    std::int32_t taken = 0;
    double takenQty = 0;
    bool dropped = false;

    QDate DocDate() const override { return QDate(2010, 6, 10); }
    int CurrentRow() const override { return current; }
    int RowCount() const override { return int(batches.size()); }
    std::int32_t BatchIdAt(int row) const override { return batches.at(size_t(row - 1)); }
    void Take(int, const BatchListing&, const BatchRow& batch, double qty) override
    {
        taken = batch.prdEntId;
        takenQty = qty;
    }
    void InsertRow(int) override {}
    double TakenAt(int, std::int16_t) const override { return 0; }
    void AddQty(int, double) override {}
    void Drop(bool) override { dropped = true; }
};

class PhrmQtyDG : public SalesDb {
protected:
    void SetUp() override
    {
        SalesDb::SetUp();
        // B1 holds 10 in the main godown; B2 and B3 are received into godown 2 at MRP 12.00, and
        // a challan (SP 900) then takes 4 of B2 there; B3 is all issued.
        b2 = AddBatch(1, QStringLiteral("B2"), QStringLiteral("31/Jan/2013"));
        b3 = AddBatch(1, QStringLiteral("B3"), QStringLiteral("28/Feb/2013"));
        InGodown2(b2, 92, 0, 30);
        InGodown2(b3, 92, 0, 5);
        InGodown2(b3, 93, 0, 5);
        InGodown2(b2, 95, kChallan, 4);
        year().Execute(QStringLiteral("update PrdEntDet set MRPRate = 12 where DocId = 92"));
    }

    // A document of type docId (SP spId moving stock, a new one for 0) that moved the batch in
    // godown 2.
    void InGodown2(std::int32_t prdEntId, int docId, std::int64_t spId, double qty)
    {
        if (spId == 0)
            spId = Max(year(), QStringLiteral("SP"), QStringLiteral("SPId")) + 1;
        year().Execute(QStringLiteral("insert into SP (SPId, DocPref, DocNo, NewId, OldId, DocId, DocDate, UpStk) "
                                      "values (?, 'X', ?, 1, 1, ?, ?, '1')"),
                       {spId, spId, docId, QDate(2010, 5, 1)});
        AddMove(prdEntId, docId, spId, QDate(2010, 5, 1), qty);
        year().Execute(QStringLiteral("update PrdEntDet set GdnId = 2 where PrdEntDetId = (select max(PrdEntDetId) "
                                      "from PrdEntDet)"));
    }

    // The picker filled for the godown as the challan spId sees it.
    void Show(frmPhrmQtyDG& picker, std::int16_t gdnId, std::int32_t spId = 0)
    {
        picker.Lines = &lines;
        picker.intDocId = 95;
        picker.showPhrmQty(1, QDate(2011, 3, 31), spId, 1, 1, gdnId, 1, 0);
    }

    QStringList Listed(const frmPhrmQtyDG& picker)
    {
        QStringList out;
        for (int i = 0; i < picker.lvwClrQty->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* item = picker.lvwClrQty->topLevelItem(i);
            out << item->text(0) + QLatin1Char(' ') + item->text(1) + QLatin1Char(' ') + item->text(2) +
                       QLatin1Char(' ') + item->text(3);
        }
        return out;
    }

    static constexpr std::int32_t kChallan = 900;
    std::int32_t b2 = 0, b3 = 0;
    Lines lines;
    ScriptedBoxes boxes;
};

// Each godown lists the batches with stock there, the caller's own issue added back.
TEST_F(PhrmQtyDG, AGodownListsItsOwnBatchesWithTheirBalanceAndMrp)
{
    const struct {
        const char* name;
        std::int16_t gdnId;
        std::int32_t spId;
        QStringList listed;
    } cases[] = {
        {"godown 2", 2, 0, {"B2 31/Jan/2013 26.00 12.00"}},
        {"godown 2 seen by the challan", 2, kChallan, {"B2 31/Jan/2013 30.00 12.00"}},
        {"the main godown", 1, 0, {"B1 31/Dec/2012 10.00 0.00"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        frmPhrmQtyDG picker;
        Show(picker, c.gdnId, c.spId);
        EXPECT_EQ(Listed(picker), c.listed);
        EXPECT_TRUE(picker.cmdOk->isEnabled());
    }
}

// B4, stored after B2 though it expires first, is received into godown 2 twice: 2 strips at MRP
// 150.00 the strip, then 10 tablets at 18.00. The picker lists the batches as stored, at the MRP
// of each one's first receipt per tablet; the entry windows' list (by expiry, the latest
// receipt) is not changed by it.
TEST_F(PhrmQtyDG, TheRateIsTheMrpOfTheBatchsFirstReceiptAndTheBatchesComeAsStored)
{
    const std::int32_t b4 = AddBatch(1, QStringLiteral("B4"), QStringLiteral("31/Oct/2012"));
    const auto receive = [&](const QDate& day, int unitId, double basQty, double mrp) {
        InGodown2(b4, 92, 0, basQty);
        year().Execute(QStringLiteral("update PrdEntDet set DocDate = ?, UnitId = ?, MRPRate = ? where PrdEntDetId = "
                                      "(select max(PrdEntDetId) from PrdEntDet)"),
                       {day, unitId, mrp});
    };
    receive(QDate(2010, 6, 1), kStrip, 20, 150);
    receive(QDate(2010, 7, 1), kTab, 10, 18);

    frmPhrmQtyDG picker;
    Show(picker, 2);
    EXPECT_EQ(Listed(picker), (QStringList{QStringLiteral("B2 31/Jan/2013 26.00 12.00"),
                                           QStringLiteral("B4 31/Oct/2012 30.00 15.00")}));
    // The first receipt's MRP is also what OK hands to the line.
    lines.batches = {0};
    picker.lvwClrQty->setCurrentItem(picker.lvwClrQty->topLevelItem(1));
    picker.cmdOk->click();
    EXPECT_EQ(lines.taken, b4);
    EXPECT_DOUBLE_EQ(picker.Listing().rows[1].mrp, 15);

    BatchQuery q;
    q.prdId = 1;
    q.date = QDate(2011, 3, 31);
    q.newId = q.oldId = 1;
    q.gdnId = 2;
    LineErrors errors;
    const BatchListing latest = ListBatches(q, errors);
    EXPECT_TRUE(errors.empty());
    ASSERT_EQ(latest.rows.size(), 2u);
    EXPECT_EQ(latest.rows[0].batch, QStringLiteral("B4"));
    EXPECT_DOUBLE_EQ(latest.rows[0].mrp, 18);

    // Up to a day before the second receipt the two lists agree on B4's MRP.
    q.date = QDate(2010, 6, 30);
    q.ratesFrom = InwardLine::First;
    EXPECT_DOUBLE_EQ(ListBatches(q, errors).rows.at(0).mrp, 15);
    q.ratesFrom = InwardLine::Latest;
    EXPECT_DOUBLE_EQ(ListBatches(q, errors).rows.at(0).mrp, 15);
}

TEST_F(PhrmQtyDG, OkTakesTheWholeBalanceUnlessAnotherLineHoldsTheBatch)
{
    lines.batches = {b2, 0};
    lines.current = 2;
    frmPhrmQtyDG picker;
    Show(picker, 2);
    boxes.Expect(QStringLiteral("Product with same Batch No & expiry date already selected."));
    picker.cmdOk->click();
    EXPECT_EQ(lines.taken, 0);
    EXPECT_EQ(picker.result(), 0);

    // On the line that holds it the batch is taken again.
    lines.current = 1;
    picker.cmdOk->click();
    EXPECT_EQ(lines.taken, b2);
    EXPECT_DOUBLE_EQ(lines.takenQty, 26);
    EXPECT_EQ(picker.result(), int(QDialog::Accepted));
}

TEST_F(PhrmQtyDG, CancelDropsTheLinesBatchAndAGodownWithoutStockOffersNothing)
{
    lines.batches = {0};
    frmPhrmQtyDG picker;
    Show(picker, 3);
    EXPECT_EQ(picker.lvwClrQty->topLevelItemCount(), 0);
    EXPECT_FALSE(picker.cmdOk->isEnabled());
    picker.cmdOk->click();
    EXPECT_EQ(lines.taken, 0);
    picker.cmdCancel->click();
    EXPECT_TRUE(lines.dropped);
}

} // namespace
