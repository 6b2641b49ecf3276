// Tax of a line for every tax type, exclusive and inclusive, the rate a tax value implies,
// the rate net of an inclusive tax, and the box of a division by zero.

#include "lib/TaxCalc.h"
#include "support/ScriptedBoxes.h"

#include <gtest/gtest.h>

namespace {

struct TaxCase {
    double amount, rate, value;
    int type;
    double expected;
};

TEST(CoreTax, CalcTaxGivesTheTaxWithARateAndTheImpliedRateWithAValue)
{
    ScriptedBoxes boxes;
    const TaxCase cases[] = {
        // a tax amount: every exclusive type adds rate % of the amount
        {1000, 12.5, 0, 0, 125},
        {1000, 12.5, 0, 1, 125},
        {1000, 12.5, 0, 2, 125},
        {1000, 12.5, 0, 3, 125},
        {1000, 12.5, 0, 4, 125},
        {1000, 12.5, 0, 5, 125},
        {1000, 12.5, 0, 7, 125},
        // the inclusive type takes out the tax the amount contains
        {1000, 12.5, 0, 6, 1000 - 1000 / 1.125},
        {1125, 12.5, 0, 6, 125},
        // a rate wins over a value
        {1000, 4, 999, 1, 40},
        // no rate: the percentage a value implies
        {1000, 0, 125, 1, 12.5},
        {1000, 0, 125, 0, 12.5},
        {1125, 0, 125, 6, 12.5},
        // nothing to work with
        {1000, 0, 0, 6, 0},
        {1000, 0, 0, 1, 0},
        {0, 0, 125, 1, 0},
        {0, 0, 125, 6, 0},
        {1000, -5, 0, 1, 0},
        {1000, 0, -5, 1, 0},
    };
    for (const TaxCase& c : cases)
        EXPECT_NEAR(lib::CalcTax(c.amount, c.rate, c.value, c.type), c.expected, 1e-9)
            << c.amount << " " << c.rate << " " << c.value << " type " << c.type;
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

TEST(CoreTax, NetOfTaxRateTakesOutOnlyAnInclusiveTax)
{
    ScriptedBoxes boxes;
    struct Case {
        double rate, qty, taxRate, taxValue;
        int type;
        double expected;
    };
    const Case cases[] = {
        {112.5, 10, 12.5, 0, 6, 100},     // by the rate
        {112.5, 10, 0, 125, 6, 100},      // the line's tax value spread over the quantity
        {112.5, 10, 12.5, 125, 6, 100},   // the rate wins
        {112.5, 10, 12.5, 0, 1, 112.5},   // exclusive types keep the rate
        {112.5, 10, 12.5, 0, 0, 112.5},
        {112.5, 10, 12.5, 0, 5, 112.5},
        {112.5, 10, 0, 0, 6, 112.5},      // inclusive without rate or value
        {112.5, 0, 0, 0, 6, 112.5},
        {112.5, 0, 12.5, 0, 1, 112.5},    // quantity 0 on an exclusive line is no division
    };
    for (const Case& c : cases)
        EXPECT_NEAR(lib::GetNetOfTaxRate(c.rate, c.qty, c.taxRate, c.taxValue, c.type), c.expected, 1e-9)
            << c.rate << " x " << c.qty << " at " << c.taxRate << "/" << c.taxValue << " type " << c.type;
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

TEST(CoreTax, DivisionByZeroShowsTheCalculationErrorAndGivesZero)
{
    ScriptedBoxes boxes;
    boxes.AnswerDefault(3);
    EXPECT_EQ(lib::GetNetOfTaxRate(112.5, 0, 12.5, 0, 6), 0);
    EXPECT_EQ(lib::GetNetOfTaxRate(112.5, 0, 0, 125, 6), 0);
    EXPECT_EQ(lib::CalcTax(1000, 0, 1000, 6), 0);   // the whole amount as tax
    ASSERT_EQ(boxes.boxes().size(), 3);
    for (const ui::BoxRequest& box : boxes.boxes()) {
        EXPECT_EQ(box.text, QStringLiteral("Error while calculating tax.\nDivision by zero"));
        EXPECT_EQ(box.title, QStringLiteral("Calculation Error"));
        EXPECT_EQ(box.icon, ui::vbCritical);
    }
}

TEST(CoreTax, TaxTypeNamesOfTheBatchPicker)
{
    const std::pair<int, const char*> names[] = {{0, ""},    {1, "VATE"}, {2, "CST"},         {3, "LST"},
                                                 {4, "RST"}, {5, "Service Tax"}, {6, "RSTI"}, {7, ""}, {-1, ""}};
    for (const auto& [type, name] : names)
        EXPECT_EQ(lib::GetTaxTypeName(type), QString::fromLatin1(name)) << type;
    EXPECT_EQ(lib::GetOpExciseVal(42), 0);
}

} // namespace
