// The amount of a stored line and the net of a bill, by the document's type: the standard
// bill keeps its line tax in Disc2Val, the pharma documents theirs in ExPUnit.

#include "lib/DocIds.h"
#include "lib/LineAmount.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(LineAmount, ByTheDocumentsType)
{
    struct Case {
        const char* what;
        int docId;
        lib::LineValues line;
        bool taxOnMrp;
        double expected;
    };
    // qty, rate, disc1Val, disc2Val, disc3Val, exPUnit, addOnFG, taxType
    const Case cases[] = {
        {"standard bill: line tax in Disc2Val", lib::doc::kStdSales, {2, 100, 20, 9, 0, 0, 0, 1}, false, 189.00},
        {"standard bill: nothing else counts", lib::doc::kStdSales, {2, 100, 20, 9, 7, 50, 3, 6}, true, 189.00},
        {"wholesale: tax and add-on free goods", lib::doc::kWholesale, {2, 100, 20, 5, 0, 9, 3, 1}, false, 192.00},
        {"wholesale: exclusive type on MRP", lib::doc::kWholesale, {2, 100, 20, 5, 0, 9, 3, 1}, true, 192.00},
        {"wholesale: inclusive type on the rate", lib::doc::kWholesale, {2, 100, 20, 5, 0, 9, 3, 6}, false, 192.00},
        {"wholesale: inclusive type on MRP", lib::doc::kWholesale, {2, 100, 20, 5, 0, 9, 3, 6}, true, 183.00},
        {"walk-in: second discount", lib::doc::kRetail, {2, 100, 20, 0, 7.5, 9, 0, 1}, false, 181.50},
        {"rounded to 2 (half away from zero)", lib::doc::kWholesale, {1, 10.125, 0, 0, 0, 0, 0, 0}, false, 10.13},
        {"standard bill rounded", lib::doc::kStdSales, {3, 33.333, 0, 0, 0, 0, 0, 0}, false, 100.00},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(lib::LineAmount(c.docId, c.line, c.taxOnMrp), c.expected) << c.what;

    std::vector<lib::LineValues> lines{cases[0].line, {1, 10.125, 0, 0, 0, 0, 0, 0}};
    EXPECT_DOUBLE_EQ(lib::BillGross(lib::doc::kStdSales, lines, false), 189.00 + 10.13);
}

TEST(BillNet, TheFooterTaxAndFreeGoodsOnlyWhenCounted)
{
    lib::BillCharges c;
    c.discVal = 10;
    c.addOthVal = 5.25;
    c.lessOthVal = 2;
    c.taxVal = 12;
    c.fgVal = 3;
    EXPECT_DOUBLE_EQ(lib::BillNet(189, c), 189 - 10 + 5.25 - 2 + 12 + 3);
    c.footerTaxCounted = false;
    EXPECT_DOUBLE_EQ(lib::BillNet(189, c), 189 - 10 + 5.25 - 2);
    EXPECT_DOUBLE_EQ(lib::BillNet(0.1 + 0.2, {}), 0.30);
}

} // namespace

// A template listing stored lines reads their amounts through the SQL function of the rule,
// Null columns counting as 0, on every connection opened after it is registered.
TEST(LineAmountSql, GivesTheStandardBillsRuleOnANewConnection)
{
    lib::RegisterLineAmountSql();
    lib::RegisterLineAmountSql();   // a second call adds nothing
    QTemporaryDir dir;
    db::Connection cn;
    cn.Open(dir.filePath(QStringLiteral("t.db")), true);
    auto rs = cn.OpenRecordset(QStringLiteral("select STDLINEAMOUNT(2, 100, 20, 9), STDLINEAMOUNT(3, 33.333, null, null)"));
    EXPECT_DOUBLE_EQ(rs[0].toDouble(), 189.00);
    EXPECT_DOUBLE_EQ(rs[1].toDouble(), 100.00);
}
