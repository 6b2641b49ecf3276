// The totals of the purchase with a godown per line: the gross of the lines, and each of the
// footer's numbers worked out by the box typed in last (DriveFooter, whose own rules its test
// covers); the purchase window with the header's godown keeps its per cent boxes.

#include "entries/document/SalesBill.h"
#include "entries/purchase/PurchaseDoc.h"

#include <array>
#include <gtest/gtest.h>

using namespace entries;

namespace {

using Figures = std::array<double, kFooterPairBoxes>;   // disc %, disc, tax %, tax, AO %, AO, LO %, LO

PurchaseDoc FooterDoc(double gross, const Figures& footer, int driver, bool godownPerLine = true)
{
    PurchaseDoc d;
    d.godownPerLine = godownPerLine;
    if (gross != 0) {
        PurchaseLine l;
        l.prdId = 1;
        l.total = gross;
        d.lines.push_back(l);
    }
    PurchaseFooter& f = d.footer;
    const auto boxes = f.Figures();
    for (std::size_t i = 0; i < footer.size(); ++i)
        *boxes[i] = footer[i];
    f.driver = driver;
    return d;
}

Figures Read(PurchaseDoc& d)
{
    Figures out{};
    const auto boxes = d.footer.Figures();
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = *boxes[i];
    return out;
}

TEST(PurchaseFooterTotals, TheBoxTypedInLastDrivesTheTotals)
{
    PurchaseOptions taxInProducts;
    taxInProducts.iTaxPos = 2;
    taxInProducts.iMRPRate = 2;
    const struct {
        const char* what;
        double gross;
        Figures before;
        int driver;
        Figures after;
        double net;
    } cases[] = {
        {"a change of the lines: every value from its per cent, charges over gross less discount", 1000,
         {10, 0, 5, 0, 2, 0, 1, 0}, kChgLines, {10, 100, 5, 45, 2, 18, 1, 9}, 954},
        {"a discount value typed gives its per cent over the gross, the charges follow", 300,
         {0, 10, 5, 0, 0, 0, 0, 0}, kChgDiscVal, {3.33, 10, 5, 14.5, 0, 0, 0, 0}, 304.5},
        {"a less-other value gives its per cent, rounded to two decimals", 1000,
         {10, 100, 0, 0, 0, 10, 0, 5}, kChgLOVal, {10, 100, 0, 0, 0, 10, 0.56, 5}, 905},
    };
    for (const auto& c : cases) {
        PurchaseDoc d = FooterDoc(c.gross, c.before, c.driver);
        PurchaseTotals(d, taxInProducts);
        const Figures after = Read(d);
        for (std::size_t i = 0; i < after.size(); ++i)
            EXPECT_DOUBLE_EQ(after[i], c.after[i]) << c.what << ", box " << i;
        EXPECT_DOUBLE_EQ(d.footer.gross, c.gross) << c.what;
        EXPECT_DOUBLE_EQ(d.footer.net, c.net) << c.what;
    }

    // The purchase with the header's godown: its per cent boxes give their values whatever was
    // typed last, and with the tax in the products the footer holds no tax.
    PurchaseDoc header = FooterDoc(300, {0, 10, 5, 15, 0, 0, 0, 0}, kChgDiscVal, false);
    PurchaseTotals(header, taxInProducts);
    EXPECT_EQ(Read(header), (Figures{0, 10, 0, 0, 0, 0, 0, 0}));
    EXPECT_DOUBLE_EQ(header.footer.net, 290);
}

} // namespace
