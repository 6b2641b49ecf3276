// The batch picker of the documents that take a batch whole: what it lists for each caller (the
// purchase return's dated balance), and what OK and Cancel write into the caller's grid by the
// caller's table of columns.

#include "entries/document/frmPhrmQtyNew.h"
#include "returns_fixture.h"

#include <QLabel>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <map>

using namespace entries;

namespace {

// A caller's grid: cells by row and column, rows 1 .. rows - 1.
class TestGrid : public PickerGrid {
public:
    // The defaults describe a grid with a single line: Rows() counts row 0 as well, so 2 leaves
    // row 1 as the only line, and that is the current one.
    int current = 1;
    int rows = 2;
    QDate date;
    std::map<std::pair<int, int>, QString> cells;
    int CurrentRow() const override { return current; }
    int Rows() const override { return rows; }
    // A cell that was never written reads as an empty string, so a test can tell that a pick left
    // it alone.
    QString Cell(int row, int col) const override
    {
        const auto it = cells.find({row, col});
        return it == cells.end() ? QString() : it->second;
    }
    void SetCell(int row, int col, const QString& text) override { cells[{row, col}] = text; }
    QDate DocDate() const override { return date; }
};

} // namespace

class ReturnPicker : public ReturnsDb {
protected:
    void SetUp() override
    {
        ReturnsDb::SetUp();
        b3 = AddBatch(1, QStringLiteral("B3"), QStringLiteral("31/Dec/2012"));
        // The two receipts lie on either side of 10 June, the date most tests use: 50 are in stock
        // by then, and 50 + 40 = 90 from 1 July.
        Move(b3, 92, QDate(2010, 6, 1), 50, 6);
        Move(b3, 92, QDate(2010, 7, 1), 40, 6);
    }
    // The query runs to the year end and also carries the caller's date. The entry found for docId
    // settles which of the two the balance follows: for 10 June, 97 lists 50 and 93 lists 90. The
    // entry is dereferenced unchecked, so docId must be one that PickerCallerOf knows.
    BatchListing List(int docId, std::int32_t party, const QDate& date)
    {
        const lib::AppState& s = App::state();
        BatchQuery q{1, s.dtYrToDt, 0, 1, 1, 1, 1, 0, party, date};
        LineErrors errors;
        BatchListing l = PickerListing(q, *PickerCallerOf(docId), date, errors);
        EXPECT_TRUE(errors.empty());
        return l;
    }
    // Null means the batch is not in the listing, which callers test for.
    const BatchRow* Find(const BatchListing& l, std::int32_t id)
    {
        for (const BatchRow& r : l.rows)
            if (r.prdEntId == id)
                return &r;
        return nullptr;
    }
    std::int32_t b3 = 0;
};

TEST_F(ReturnPicker, QuantityIsWhatTheBatchHadOnTheCallersDate)
{
    struct Case {
        int docId;
        QDate date;
        double listed;   // 0: not listed
    };
    const Case cases[] = {
        {97, QDate(2010, 6, 10), 50},    // the July receipt does not count yet
        {191, QDate(2010, 6, 10), 50},
        {97, QDate(2010, 7, 10), 90},
        {97, QDate(2010, 5, 10), 0},     // nothing in the batch yet
        {93, QDate(2010, 6, 10), 90},    // the older invoice keeps the year-end balance
    };
    for (const Case& c : cases) {
        // Both traces are needed to identify a failing case, because document 97 appears three
        // times with different dates.
        SCOPED_TRACE(c.docId);
        SCOPED_TRACE(c.date.toString().toStdString());
        const BatchRow* row = Find(List(c.docId, kSupplier, c.date), b3);
        if (c.listed == 0) {
            EXPECT_EQ(row, nullptr);
        } else {
            ASSERT_NE(row, nullptr);
            EXPECT_DOUBLE_EQ(row->balance, c.listed);
        }
    }
}

TEST_F(ReturnPicker, OkWritesTheBatchIntoTheCallersColumns)
{
    // The supplier is of the company's type: the offered rate is the purchase rate.
    const BatchListing l = List(97, kSupplier, QDate(2010, 6, 10));
    const BatchRow* row = Find(l, b3);
    ASSERT_NE(row, nullptr);
    TestGrid g;
    g.date = QDate(2010, 6, 10);
    const ChoiceOutcome out = PickBatch(l, *row, *PickerCallerOf(97), g);
    EXPECT_TRUE(out.close);
    EXPECT_TRUE(out.boxes.empty());
    // Keys are the column numbers of caller 97: the whole balance of 50 goes to column 17 and the
    // batch id to column 21, while the rate of 6.00 lands in four columns.
    const std::map<int, QString> want = {{3, "B3"},     {4, "31/Dec/2012"}, {5, "TAB"},  {6, "50.00"},
                                         {7, "6.00"},   {15, "6.00"},       {17, "50.00"}, {18, "1"},
                                         {20, "6.00"},  {21, QString::number(b3)},          {23, "6.00"}};
    for (const auto& [col, text] : want)
        EXPECT_EQ(g.Cell(1, col), text) << "column " << col;

    // The transfer's columns from the same list.
    TestGrid t;
    // The same row goes through another column table: the balance moves from column 17 to 19 and
    // the id from 21 to 23. Column 23 holds a rate for caller 97, so using the wrong table would
    // show 6.00 there.
    t.date = g.date;
    PickBatch(l, *row, *PickerCallerOf(191), t);
    EXPECT_EQ(t.Cell(1, 19), QStringLiteral("50.00"));
    EXPECT_EQ(t.Cell(1, 23), QString::number(b3));
    EXPECT_EQ(t.Cell(1, 7), QStringLiteral("6.00"));
}

TEST_F(ReturnPicker, ABatchAnotherRowHoldsIsRefusedAndCancelDropsTheLine)
{
    const BatchListing l = List(97, kSupplier, QDate(2010, 6, 10));
    const BatchRow* row = Find(l, b3);
    ASSERT_NE(row, nullptr);
    TestGrid g;
    g.rows = 3;
    g.current = 2;
    // Only the id is filled in on row 1, not the batch number or expiry, so the id alone has to be
    // enough for the refusal.
    g.SetCell(1, 21, QString::number(b3));
    const ChoiceOutcome out = PickBatch(l, *row, *PickerCallerOf(97), g);
    EXPECT_FALSE(out.close);
    ASSERT_EQ(out.boxes.size(), 1u);
    EXPECT_EQ(out.boxes[0].text, QStringLiteral("Product with same Batch No & expiry date already selected."));
    // A refused pick must leave the batch cell of the current row unwritten.
    EXPECT_EQ(g.Cell(2, 3), QString());

    // Cancel acts on the current row, 2, and puts a zero in its quantity column, which was empty
    // until now.
    CancelPick(*PickerCallerOf(97), g);
    EXPECT_EQ(g.Cell(2, 17), QStringLiteral("0"));
}

TEST_F(ReturnPicker, TheWindowListsAndWrites)
{
    // Declared before the picker, which holds a plain pointer to it, so the grid is destroyed
    // last.
    TestGrid g;
    g.date = QDate(2010, 6, 10);
    frmPhrmQtyNew picker;
    picker.intDocId = 97;
    picker.Grid = &g;
    // The document id and grid are set beforehand because this call takes neither. It takes no
    // document date either; 10 June reaches the listing through the grid.
    picker.showPhrmQty(1, App::state().dtYrToDt, 0, 1, 1, 1, 1, 0, kSupplier);
    EXPECT_EQ(picker.windowTitle(), QStringLiteral("Quantity of Selected Product"));
    EXPECT_EQ(picker.lblPrdName->text(), QStringLiteral("PARACETAMOL-TAB-500MG"));
    ASSERT_EQ(picker.lvwClrQty->topLevelItemCount(), int(picker.Listing().rows.size()));
    // Stays -1 when no item matches, and the assertion after the loop then stops the test before
    // the index is used.
    int b3Row = -1;
    for (int i = 0; i < picker.lvwClrQty->topLevelItemCount(); ++i)
        if (picker.lvwClrQty->topLevelItem(i)->text(0) == QLatin1String("B3"))
            b3Row = i;
    ASSERT_GE(b3Row, 0);
    EXPECT_EQ(picker.lvwClrQty->topLevelItem(b3Row)->text(2), QStringLiteral("50.00"));
    // OK works on the current item, so B3 has to be made current first.
    picker.lvwClrQty->setCurrentItem(picker.lvwClrQty->topLevelItem(b3Row));
    picker.cmdOk_Click();
    EXPECT_EQ(g.Cell(1, 17), QStringLiteral("50.00"));
    EXPECT_EQ(picker.result(), QDialog::Accepted);
}
