// Unit conversion through the company's conversion rows: direct and reverse rows, chains,
// the base unit for 0, rates per unit, unit names, and rows that lead nowhere or in loops.

#include "core_fixture.h"
#include "lib/UnitCnv.h"

namespace unit_cnv {

enum Unit { BOX = 1, STRIP = 2, TAB = 3, ML = 4, CARTON = 5, A = 6, B = 7, C = 8 };

class CoreUnitCnv : public CoreDb {
protected:
    void SetUp() override
    {
        CoreDb::SetUp();
        // Product 1: tablets, 10 to the strip, 10 strips to the box.
        AddTabletProduct();
        AddUnit(ML, QStringLiteral("ML"));
        AddUnit(CARTON, QStringLiteral("CTN"));
    }
    double Cnv(std::int32_t prd, int from, int to, double qty) { return lib::GetCnvQty(1, prd, from, to, qty); }
};

TEST_F(CoreUnitCnv, BoxStripTabletBothWaysAndThroughTheChain)
{
    struct Case {
        int from, to;
        double qty, expected;
    };
    const Case cases[] = {
        {BOX, STRIP, 2, 20},   {STRIP, BOX, 20, 2},  // the box row, forward and reversed
        {STRIP, TAB, 3, 30},   {TAB, STRIP, 30, 3},  // the strip row
        {BOX, TAB, 1, 100},    {TAB, BOX, 250, 2.5}, // through the strip
        {BOX, BOX, 7, 7},      {TAB, TAB, 0.5, 0.5}, // same unit
        {0, STRIP, 40, 4},     {BOX, 0, 1, 100},     // 0 is the base unit (tablet)
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(Cnv(1, c.from, c.to, c.qty), c.expected) << c.from << " -> " << c.to;
    // Another company's rows do not count.
    AddCnv(1, TAB, ML, 5, /*newId=*/2);
    EXPECT_DOUBLE_EQ(Cnv(1, TAB, ML, 3), 3);
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

TEST_F(CoreUnitCnv, UnitZeroIsReplacedByTheBaseUnitInTheCallersVariable)
{
    std::int16_t from = 0, to = BOX;
    EXPECT_DOUBLE_EQ(lib::GetCnvQty(1, 1, from, to, 300), 3);
    EXPECT_EQ(from, TAB);
    EXPECT_EQ(to, BOX);
    std::int16_t none = 0, strip = STRIP;
    lib::GetCnvQty(1, 999, none, strip, 1);   // a product without a row has base unit 0
    EXPECT_EQ(none, 0);
}

TEST_F(CoreUnitCnv, OnlyAReverseRowIsDividedBy)
{
    AddProduct(2, STRIP, BOX);
    AddCnv(2, STRIP, BOX, 0.1);
    EXPECT_DOUBLE_EQ(Cnv(2, BOX, STRIP, 3), 3 / 0.1);
    EXPECT_DOUBLE_EQ(Cnv(2, STRIP, BOX, 30), 3);
}

TEST_F(CoreUnitCnv, AChainIsFoundWhereverTheRowsLeadAndUnconnectedUnitsConvertNothing)
{
    // Tablets also come as a liquid measure from the strip: from the tablet a walk that only
    // follows the first row out of each unit would end in ML and never reach the box.
    AddCnv(1, STRIP, ML, 5);
    EXPECT_DOUBLE_EQ(Cnv(1, TAB, BOX, 100), 1);
    EXPECT_DOUBLE_EQ(Cnv(1, ML, BOX, 50), 1);
    EXPECT_DOUBLE_EQ(Cnv(1, BOX, ML, 1), 50);
    // No row reaches the carton: the quantity comes back as it was, never in some unit the
    // rows happened to lead to.
    EXPECT_DOUBLE_EQ(Cnv(1, TAB, CARTON, 100), 100);
    EXPECT_DOUBLE_EQ(Cnv(1, CARTON, TAB, 4), 4);
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

TEST_F(CoreUnitCnv, RowsInALoopEndTheSearch)
{
    AddProduct(3, A);
    AddCnv(3, A, B, 2);
    AddCnv(3, B, C, 3);
    AddCnv(3, C, A, 4);
    EXPECT_DOUBLE_EQ(Cnv(3, A, CARTON, 10), 10);   // the carton is not on the loop
    EXPECT_DOUBLE_EQ(Cnv(3, CARTON, A, 10), 10);
    EXPECT_DOUBLE_EQ(Cnv(3, A, C, 1), 0.25);        // the row C -> A, reversed
    // The pure search gives the same answers on the same rows.
    const std::vector<lib::UnitCnvRow> rows{{A, B, 2}, {B, C, 3}, {C, A, 4}};
    EXPECT_FALSE(lib::UnitCnvFactor(rows, A, CARTON).has_value());
    EXPECT_DOUBLE_EQ(*lib::UnitCnvFactor(rows, B, A), 0.5);   // the row A -> B, reversed
    // Without the closing row the chain is walked: A -> B -> C.
    EXPECT_DOUBLE_EQ(*lib::UnitCnvFactor({{A, B, 2}, {B, C, 3}}, A, C), 6);
    EXPECT_DOUBLE_EQ(*lib::UnitCnvFactor({{A, B, 2}, {B, C, 3}}, C, A), 1.0 / 6);
}

TEST_F(CoreUnitCnv, ZeroFactorIsNeverDividedBy)
{
    AddProduct(4, TAB, STRIP);
    AddCnv(4, STRIP, TAB, 0);
    EXPECT_DOUBLE_EQ(Cnv(4, STRIP, TAB, 5), 0);   // the direct row as written
    EXPECT_DOUBLE_EQ(Cnv(4, TAB, STRIP, 5), 5);   // no division by 0: no conversion
    // The rate of a conversion that answers 0 stays as it was.
    EXPECT_DOUBLE_EQ(lib::GetCnvRate(1, 4, STRIP, TAB, 1, 12.5), 12.5);
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

TEST_F(CoreUnitCnv, RatePerOtherUnit)
{
    struct Case {
        int from, to;
        double rate, expected;
    };
    const Case cases[] = {
        {BOX, STRIP, 100, 10},   {STRIP, BOX, 10, 100},  {TAB, BOX, 1, 100}, {BOX, TAB, 250, 2.5},
        {STRIP, STRIP, 7.128, 7.13}, {STRIP, STRIP, 12.5, 12.5}, // same unit: rounded to 2 decimals
        {TAB, CARTON, 3.333, 3.333},                             // no conversion: as it was
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(lib::GetCnvRate(1, 1, c.from, c.to, 1, c.rate), c.expected) << c.from << " -> " << c.to;
}

TEST_F(CoreUnitCnv, UnitNamesOfAProduct)
{
    AddProduct(5, TAB, STRIP);   // no third unit
    EXPECT_EQ(lib::GetUnit(1, 1), QStringLiteral("TAB"));
    EXPECT_EQ(lib::GetUnit(1, 2), QStringLiteral("STRIP"));
    EXPECT_EQ(lib::GetUnit(1, 3), QStringLiteral("BOX"));
    EXPECT_EQ(lib::GetUnit(5, 3), QString());
    EXPECT_EQ(lib::GetUnit(1, 4), QString());
    EXPECT_EQ(lib::GetUnit(999, 1), QString());
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

TEST_F(CoreUnitCnv, AFailingReadShowsTheBoxAndConvertsNothing)
{
    master().Execute(QStringLiteral("drop table UnitCnv"));
    boxes.AnswerDefault();
    EXPECT_DOUBLE_EQ(Cnv(1, BOX, STRIP, 2), 2);
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_TRUE(boxes.Last().text.startsWith(QStringLiteral("GetCnvQty ")));
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Information Message"));
    EXPECT_EQ(boxes.Last().icon, ui::vbInformation);
}

} // namespace unit_cnv
