// The checks a return's line goes through before a key reaches its cell, as the cursor leaves
// it, and as the return is saved; and the near-expiry deduction a typed expiry gives a
// sales-return line.

#include "entries/returns/ReturnChecks.h"
#include "entries/returns/ReturnColumns.h"
#include "entries/returns/ReturnCopy.h"
#include "returns_fixture.h"

#include <gtest/gtest.h>

using namespace entries;

namespace {

// A line of product 1 on 5 tablets at 4.00 expiring on the date given ("" for none).
SalesLine CheckedLine(double qty, double amount, double discVal = 0, const char* expiry = "31/Dec/2012")
{
    SalesLine l;
    l.prdId = 1;
    l.noCtrl = QStringLiteral("1");
    l.qty = qty;
    l.amount = amount;
    l.discVal = discVal;
    l.totAmt = amount - discVal;
    l.expiry = QString::fromLatin1(expiry);
    return l;
}

} // namespace

// Each refusal by its column, the first check that applies winning; a key the line is ready for
// passes. Columns by the kind's table: the same field stands at other indexes in the two grids.
TEST(ReturnKeys, AKeyIsRefusedByTheFirstCheckTheLineFails)
{
    const QDate returnDate(2010, 5, 1);
    const SalesLine ready = CheckedLine(5, 20);
    const SalesLine noQty = CheckedLine(0, 0);
    const SalesLine noAmount = CheckedLine(5, 0);
    const SalesLine allOff = CheckedLine(5, 20, 20);
    // Calendar months count, not days: 31 January is four months before 1 May, 1 February three.
    const SalesLine expired = CheckedLine(5, 20, 0, "31/Jan/2010");
    const SalesLine within = CheckedLine(5, 20, 0, "01/Feb/2010");
    struct Case {
        const char* name;
        const ReturnKind* kind;
        const SalesLine* line;
        RetField field;
        int gdnId;
        const char* refusal;   // "" passes
        bool toGodown;
    };
    const ReturnKind* sr = &SalesReturnKind();
    const ReturnKind* pr = &PurchaseReturnKind();
    const Case cases[] = {
        {"purchase return without a godown", pr, &ready, RetField::Qty, 0, "Please select Godown.", true},
        {"sales return without a godown", sr, &ready, RetField::Qty, 0, "", false},
        {"batch of the entry row", sr, nullptr, RetField::Batch, 1, "Please select the product first.", false},
        {"code of the entry row", pr, nullptr, RetField::PrdCode, 1, "", false},
        {"unit of the entry row", pr, nullptr, RetField::Unit, 1, "Please select the product first.", false},
        {"quantity itself when zero", sr, &noQty, RetField::Qty, 1, "", false},
        {"free quantity after a zero quantity", sr, &noQty, RetField::FreeQty, 1, "Quantity can not be zero.", false},
        {"rate after a zero quantity", pr, &noQty, RetField::Rate, 1, "Quantity can not be zero.", false},
        {"sales amount itself when zero", sr, &noAmount, RetField::Amount, 1, "", false},
        {"sales discount after a zero amount", sr, &noAmount, RetField::DiscRate, 1, "Amount can not be zero.", false},
        {"purchase discount after a zero amount", pr, &noAmount, RetField::DiscRate, 1, "Amount can not be zero.",
         false},
        {"purchase tax type on a line discounted to nothing", pr, &allOff, RetField::TaxType, 1,
         "Amount and Discount can not be same.", false},
        {"purchase discount value on that line", pr, &allOff, RetField::DiscVal, 1, "", false},
        {"sales tax type on that line", sr, &allOff, RetField::TaxType, 1, "", false},
        {"quantity of a medicine expired four months before", sr, &expired, RetField::Qty, 1,
         "Can't return. Medicine is expired before 3 month", false},
        {"expiry of that medicine", sr, &expired, RetField::Expiry, 1, "", false},
        {"three months before", sr, &within, RetField::Qty, 1, "", false},
        {"purchase return of an old batch", pr, &expired, RetField::Qty, 1, "", false},
        {"a line ready for its tax", sr, &ready, RetField::STaxRate, 1, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int col = ReturnCol(*c.kind, c.field);
        ASSERT_GE(col, 0);
        const std::optional<KeyRefusal> r = ReturnKeyRefusal(*c.kind, c.line, col, c.gdnId, returnDate);
        if (!*c.refusal) {
            EXPECT_FALSE(r) << r->box.text.toStdString();
            continue;
        }
        ASSERT_TRUE(r);
        EXPECT_EQ(r->box.text, QString::fromLatin1(c.refusal));
        EXPECT_EQ(r->toGodown, c.toGodown);
    }
}

TEST(ReturnKeys, ALineMayBeLeftOnlyWithAnAmountAndATotal)
{
    struct Case {
        const char* name;
        const ReturnKind* kind;
        SalesLine line;
        bool held;
    };
    SalesLine totalOnly = CheckedLine(5, 0);
    totalOnly.totAmt = 1;   // the tax alone, on the MRP
    const Case cases[] = {
        {"sales line with its amount", &SalesReturnKind(), CheckedLine(5, 20), false},
        {"sales line without a quantity", &SalesReturnKind(), CheckedLine(0, 0), true},
        {"sales line of tax alone", &SalesReturnKind(), totalOnly, true},
        {"purchase line of tax alone", &PurchaseReturnKind(), totalOnly, false},
        {"purchase line discounted to nothing", &PurchaseReturnKind(), CheckedLine(5, 20, 20), true},
        {"the entry row", &SalesReturnKind(), SalesLine(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<lib::Refusal> r = ReturnRowRefusal(*c.kind, &c.line);
        EXPECT_EQ(bool(r), c.held);
        if (r) {
            EXPECT_EQ(r->text, QStringLiteral("Amount should not be less than or zero."));
        }
    }
}

// 40.00 on 10 tablets at 4.00, with tax in the lines at 5 % on the rate: the expiry typed sets the
// discount by calendar months from the return date, 1 May 2010.
TEST(ReturnKeys, TheExpiryTypedSetsTheNearExpiryDeduction)
{
    LineCtx ctx;
    ctx.iTaxPos = 2;
    ctx.iMRPRate = 2;
    struct Case {
        const char* expiry;
        double discRate, discVal, amount, totAmt;
    };
    const Case cases[] = {
        {"01/Sep/2010", 0, 0, 40, 42},         // four months after
        {"31/Aug/2010", 30, 12, 40, 29.40},    // three months after
        {"01/Apr/2010", 30, 12, 40, 29.40},    // a month before
        {"01/Dec/2009", 100, 0, 0, 0},         // five months before: nothing is credited
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expiry);
        SalesLine l = CheckedLine(10, 40, 0, c.expiry);
        l.rate = l.actRate = 4;
        l.discRate = 10;
        l.taxCode = 1;
        l.sTaxRate = 5;
        LineErrors errors;
        ApplyExpiryDeduction(l, QDate(2010, 5, 1), ctx, errors);
        EXPECT_TRUE(errors.empty());
        EXPECT_DOUBLE_EQ(l.discRate, c.discRate);
        EXPECT_DOUBLE_EQ(l.discVal, c.discVal);
        EXPECT_DOUBLE_EQ(l.amount, c.amount);
        EXPECT_DOUBLE_EQ(l.totAmt, c.totAmt);
    }
    // No date typed: the line stays as it was.
    SalesLine none = CheckedLine(10, 40, 0, "");
    none.discRate = 10;
    LineErrors errors;
    ApplyExpiryDeduction(none, QDate(2010, 5, 1), ctx, errors);
    EXPECT_DOUBLE_EQ(none.discRate, 10);
}

class ReturnValidateTest : public ReturnsDb {};

// A line is put to its checks before the document's gross and net: a single line without an
// amount names the line's fault, not the voucher's.
TEST_F(ReturnValidateTest, TheLinesAreCheckedBeforeTheTotals)
{
    SalesLine l = ProductLine(2, QStringLiteral("COTTON ROLL"), QStringLiteral("0"), 0, 4);
    struct Case {
        const ReturnKind* kind;
        const char* refusal;
    };
    for (const Case& c : {Case{&SalesReturnKind(), "Amount can not be zero."},
                          Case{&PurchaseReturnKind(), "Total Amount can not be zero."}}) {
        SCOPED_TRACE(c.kind->caption);
        const ReturnDoc d = Return(*c.kind, QDate(2010, 6, 10), kSupplier, {l});
        const std::optional<lib::Refusal> r = ValidateReturn(d, ReturnKeys(), false);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->text, QString::fromLatin1(c.refusal));
        EXPECT_EQ(r->focus, QStringLiteral("Fg"));
    }
}
