// The stock every window shows, against the rows: a product kept by batch and one without,
// bought into two godowns under two cost centres, one batch partly sold. Each window that
// shows a balance gives the same figure for the same godown whatever the document's cost
// centre, and a product without batches shows its stock rows.

#include "purchase_fixture.h"

#include "entries/document/BatchChoice.h"
#include "entries/document/GodownStock.h"
#include "entries/returns/ReturnGrid.h"
#include "lib/StockOnHand.h"

#include <functional>

namespace {

constexpr std::int32_t kAzit = 1;   // kept by batch
constexpr std::int32_t kOrs = 2;    // no batches
const QDate kOn(2025, 5, 31);

} // namespace

class StockOnHand : public PurchaseDb {
protected:
    void SetUp() override
    {
        PurchaseDb::SetUp();
        master().Execute(QStringLiteral("insert into PrdMst (PrdId, NewId, PrdName, PrdCode, PrdUnit1Id, PrdNoCtrl) "
                                        "values (2, 1, 'ORS POWDER', 'ORS', 1, '0')"));
        // MAIN under cost centre 1: A1 50 strips and 6 ORS; MAIN under 2: A2 45 and 3 ORS;
        // G2 under 1: A1 20 and 4 ORS. Then 10 strips of A1 sold from MAIN, and 2 ORS of
        // opening stock in MAIN under cost centre 2.
        Buy(1, kMain, 1, {Line(kAzit, "A1", 50), Line(kOrs, "", 6)});
        Buy(2, kMain, 2, {Line(kAzit, "A2", 45), Line(kOrs, "", 3)});
        Buy(3, kG2, 1, {Line(kAzit, "A1", 20), Line(kOrs, "", 4)});
        Sale(BatchId("A1"), QDate(2025, 5, 10), 10);
        year().Execute(QStringLiteral("insert into OpStk (OpStkId, NewId, OldId, GdnId, LocId, DocId, SrNo, PrdId, Qty, "
                                      "UnitId, BasQty, CostId) values (1, 1, 1, 1, 1, 99, 1, 2, 2, 1, 2, 2)"));
    }

    static entries::PurchaseLine Line(std::int32_t prdId, const char* batch, double strips)
    {
        entries::PurchaseLine l = Azit(batch, strips, 0, 6);
        l.unitId = kStrip;
        l.unit = QStringLiteral("STRIP");
        if (prdId == kOrs) {
            l.prdId = kOrs;
            l.prdCode = QStringLiteral("ORS");
            l.prdName = QStringLiteral("ORS POWDER");
            l.noCtrl = QStringLiteral("0");
            l.expiry.clear();
        }
        entries::ApplyLineRule(l, TaxOnRate());
        return l;
    }

    void Buy(int no, std::int32_t gdnId, std::int32_t costId, std::vector<entries::PurchaseLine> lines)
    {
        entries::PurchaseDoc d = Doc(std::move(lines), entries::kDocPurchase, no);
        d.header.gdnId = gdnId;
        d.header.costId = costId;
        d.header.billNo = QStringLiteral("MD/%1").arg(no);
        Save(d);
    }
};

// Each window's figure for a product in a godown (0: every godown) under the document's cost
// centre.
struct WindowStock {
    const char* window;
    std::function<double(std::int32_t prdId, std::int32_t gdnId, std::int32_t costId)> stock;
};

TEST_F(StockOnHand, EveryWindowShowsTheRowsOfItsGodown)
{
    // The stock texts carry the first unit after the figure.
    const auto figure = [](const QString& text) {
        EXPECT_TRUE(text.endsWith(QStringLiteral(" STRIP"))) << text.toStdString();
        return text.section(QLatin1Char(' '), 0, 0).toDouble();
    };
    const std::vector<WindowStock> windows{
        {"purchase grid Bal. Stk.",
         [&](std::int32_t prdId, std::int32_t gdnId, std::int32_t) {
             return figure(entries::ClosingStockText(prdId, gdnId, kOn));
         }},
        {"purchase godown list",
         [&](std::int32_t prdId, std::int32_t gdnId, std::int32_t) {
             entries::LineErrors errors;
             for (const entries::GodownStockItem& g : entries::GodownStockList(prdId, kOn, errors))
                 if (g.gdnId == gdnId)
                     return g.stock;
             ADD_FAILURE() << "godown " << gdnId << " not listed";
             return -1.0;
         }},
        {"sales return Bal. Stk.",
         [&](std::int32_t prdId, std::int32_t gdnId, std::int32_t costId) {
             entries::SalesLine l;
             l.prdId = prdId;
             entries::SalesHeader h;
             h.docDate = kOn;
             h.gdnId = gdnId;
             h.costId = costId;
             return figure(entries::ReturnGrid::BalStkText(l, h));
         }},
        {"library",
         [&](std::int32_t prdId, std::int32_t gdnId, std::int32_t) {
             return lib::ProductOnHandOrThrow(year(), 1, 1, prdId, kOn, {std::int16_t(gdnId), 1});
         }},
    };
    struct Case {
        std::int32_t prdId;
        std::int32_t gdnId;
        double rows;   // what the rows give
    };
    const Case cases[] = {
        {kAzit, kMain, 50 + 45 - 10}, {kAzit, kG2, 20}, {kOrs, kMain, 6 + 3 + 2}, {kOrs, kG2, 4},
    };
    for (const WindowStock& w : windows)
        for (const Case& c : cases)
            for (const std::int32_t costId : {1, 2})
                EXPECT_DOUBLE_EQ(w.stock(c.prdId, c.gdnId, costId), c.rows)
                    << w.window << ", product " << c.prdId << ", godown " << c.gdnId << ", cost centre " << costId;
    // Every godown: the purchase grid of a line without one.
    EXPECT_EQ(entries::ClosingStockText(kAzit, 0, kOn), QStringLiteral("105.00 STRIP"));
    EXPECT_EQ(entries::ClosingStockText(kOrs, 0, kOn), QStringLiteral("15.00 STRIP"));
}

// The batch chooser and Quick Stock list the batches whose balances make up the grid's figure;
// the counter and the adjustments hold issues to the same balance.
TEST_F(StockOnHand, TheChoosersBatchesAddUpToTheGridsFigure)
{
    for (const std::int32_t gdnId : {kMain, kG2}) {
        entries::BatchQuery q;
        q.prdId = kAzit;
        q.date = kOn;
        q.newId = 1;
        q.oldId = 1;
        q.gdnId = std::int16_t(gdnId);
        q.locId = 1;
        entries::LineErrors errors;
        const entries::BatchListing listing = entries::ListBatches(q, errors);
        double listed = 0;
        for (const entries::BatchRow& row : listing.rows) {
            listed += row.balance;
            EXPECT_DOUBLE_EQ(row.balance, lib::BatchOnHandOrThrow(year(), 1, 1, row.prdEntId, kOn, {q.gdnId, 1}));
        }
        EXPECT_DOUBLE_EQ(listed, entries::ClosingStockText(kAzit, gdnId, kOn).section(' ', 0, 0).toDouble())
            << "godown " << gdnId;
    }
    // A product without batches lists none.
    entries::BatchQuery ors;
    ors.prdId = kOrs;
    ors.date = kOn;
    ors.newId = ors.oldId = 1;
    entries::LineErrors errors;
    EXPECT_TRUE(entries::ListBatches(ors, errors).rows.empty());
    // The balances by batch before and after the sale's day.
    EXPECT_DOUBLE_EQ(lib::BatchOnHandOrThrow(year(), 1, 1, BatchId("A1"), QDate(2025, 5, 9), {1, 1}), 50);
    EXPECT_DOUBLE_EQ(lib::BatchOnHandOrThrow(year(), 1, 1, BatchId("A1"), QDate(2025, 5, 10), {1, 1}), 40);
    EXPECT_DOUBLE_EQ(lib::BatchOnHandOrThrow(year(), 1, 1, BatchId("A1"), kOn, {0, 0}), 60);
}
