// The bill grids' column table (BillFieldCols): every field of a bill line has a column of its
// own that shows that field, an entered column stores what it shows, and a field taken as shown
// only takes no entry.

#include "entries/document/BillColumns.h"
#include "platform/db/Value.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace entries;

namespace {

// A line whose every field holds a value no other field holds.
SalesLine DistinctLine()
{
    SalesLine l;
    int n = 0;
    auto text = [&n] { return QStringLiteral("T%1").arg(++n); };
    auto num = [&n] { return 100.0 + ++n; };
    l.prdCode = text();
    l.prdName = text();
    l.batch = text();
    l.expiry = text();
    l.unit = text();
    l.taxType = text();
    l.noCtrl = text();
    l.dcNo = text();
    l.gdnName = text();
    for (double* f : {&l.qty, &l.freeQty, &l.rate, &l.actRate, &l.amount, &l.discRate, &l.discVal, &l.disc2Rate,
                      &l.disc2Val, &l.sTaxRate, &l.sTaxVal, &l.addOnFG, &l.addOth, &l.lessOth, &l.totAmt,
                      &l.batchBal, &l.batchRate, &l.mrp, &l.mrpBase, &l.profit, &l.purRate, &l.savedQty, &l.retlRate})
        *f = num();
    for (int* f : {&l.prdId, &l.unitId, &l.prdEntId, &l.taxCode, &l.dcId, &l.gdnId})
        *f = 100 + ++n;
    return l;
}

std::vector<BillField> EveryField()
{
    std::vector<BillField> fields;
    for (int c = int(SalCol::PrdCode); c < kSalColCount; ++c)
        fields.push_back({SalCol(c), 2});
    return fields;
}

} // namespace

TEST(BillFieldCols, EachFieldHasAColumnOfItsOwnInTheOrderAndWidthAsked)
{
    const SalesLine line = DistinctLine();
    const std::vector<BillColumn> cols = BillFieldCols(EveryField(), 7);
    ASSERT_EQ(cols.size(), size_t(kSalColCount - 1));
    std::map<QString, SalCol> shownBy;
    for (size_t i = 0; i < cols.size(); ++i) {
        const BillColumn& c = cols[i];
        EXPECT_EQ(c.id, SalCol(int(i) + 1));
        EXPECT_EQ(c.width, 14);
        const QString shown = c.read(line);
        ASSERT_FALSE(shown.isEmpty()) << int(c.id);
        const auto [at, fresh] = shownBy.emplace(shown, c.id);
        EXPECT_TRUE(fresh) << "columns " << int(at->second) << " and " << int(c.id) << " show the same field";
    }
}

TEST(BillFieldCols, AnEnteredColumnStoresWhatItShowsAndAShownOnlyOneTakesNoEntry)
{
    // The fields a bill grid enters: by typing, by a list, or as a date.
    const std::set<SalCol> entered = {SalCol::PrdCode,  SalCol::PrdName,   SalCol::Batch,    SalCol::Expiry,
                                      SalCol::Unit,     SalCol::Qty,       SalCol::FreeQty,  SalCol::Rate,
                                      SalCol::Amount,   SalCol::DiscRate,  SalCol::DiscVal,  SalCol::Disc2Rate,
                                      SalCol::Disc2Val, SalCol::TaxType,   SalCol::STaxRate, SalCol::STaxVal,
                                      SalCol::AddOnFG,  SalCol::MRP,       SalCol::Godown};
    for (const BillColumn& c : BillFieldCols(EveryField(), 1)) {
        SCOPED_TRACE(int(c.id));
        ASSERT_EQ(bool(c.write), entered.count(c.id) == 1);
        EXPECT_EQ(c.kind == ui::ColKind::NoEntry, !c.write);
        if (!c.write)
            continue;
        SalesLine l;
        if (c.kind == ui::ColKind::Number) {
            c.write(l, QStringLiteral("12.5"));
            EXPECT_DOUBLE_EQ(db::Val(c.read(l)), 12.5);
        } else {
            c.write(l, QStringLiteral("AB 12"));
            EXPECT_EQ(c.read(l), QStringLiteral("AB 12"));
        }
    }

    std::vector<BillField> fields = EveryField();
    for (BillField& f : fields)
        f.shownOnly = true;
    for (const BillColumn& c : BillFieldCols(fields, 1)) {
        EXPECT_EQ(c.kind, ui::ColKind::NoEntry) << int(c.id);
        EXPECT_FALSE(c.write) << int(c.id);
    }
}
