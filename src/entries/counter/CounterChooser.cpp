/*
 * Lists the batches a counter line may take and writes the chosen one into that line.
 * ListCounterBatches starts from the general batch listing, lowers each balance by what open
 * tickets hold, drops batches with nothing left and adds the tax of the rest. ChooseCounterBatch
 * wraps the grid's lines in an adapter through which the general chooser reads the rows and writes
 * its choice. The batch passed in should come from that list, since its lowered balance becomes
 * the line's quantity.
 */
#include "entries/counter/CounterChooser.h"

#include "entries/counter/CounterLine.h"
#include "lib/AppState.h"
#include "lib/DocIds.h"
#include "lib/LibFun01.h"
#include "lib/TaxCalc.h"

namespace entries::counter {

namespace {


// The tax type and % of the batch's latest inward line up to the date, in the godown.
void ReadBatchTax(const BatchQuery& q, CounterBatch& b)
{
    // The bound is the day after q.date, so an inward line dated on q.date counts even when its
    // stored date carries a time. On equal dates the higher Rate1 wins, then the higher Rate2.
    // With no row the batch keeps tax type 0.
    auto rs = App::state().cnYear.OpenRecordset(
        QStringLiteral("Select s.PrdExt5, s.ExRate from PrdEntDet d left join SPDet s on s.SPDetId = d.SPDetId "
                       "where d.NewId = ? and d.OldId = ? and d.GdnId = ? and d.PrdEntId = ? and d.DocId in "
                       "(92, 94, 96, 99, 101, 117, 119) and d.DocDate < ? "
                       "order by d.DocDate desc, d.Rate1 desc, d.Rate2 desc limit 1"),
        {q.newId, q.oldId, q.gdnId, b.row.prdEntId, q.date.addDays(1)});
    if (rs.EOF_())
        return;
    const QString ext5 = rs[0].isNull() ? QString() : rs[0].toString();
    b.taxType = ext5.left(1).toInt();
    b.taxRate = rs[1].toDouble();
    b.taxName = lib::GetTaxTypeName(b.taxType);
}

// The counter line as the generic chooser sees it: rows of the same ticket only, the current
// one being chosen for.
class TicketRows : public BatchLines {
public:
    TicketRows(std::vector<TicketLine>& lines, int current, const QDate& date, const CounterBatch& chosen, int taxBase)
        : lines_(lines), current_(current), date_(date), chosen_(chosen), taxBase_(taxBase)
    {
    }
    QDate DocDate() const override { return date_; }
    // Rows count from 1 here and lines_ from 0: current 0 is reported as row 1, and BatchIdAt and
    // Take subtract the 1 again.
    int CurrentRow() const override { return current_ + 1; }
    int RowCount() const override { return int(lines_.size()); }
    std::int32_t BatchIdAt(int row) const override
    {
        const TicketLine& l = lines_[std::size_t(row - 1)];
        // A line of another ticket answers 0, so its batch does not count as a duplicate within
        // this ticket.
        return l.salCntId == lines_[std::size_t(current_)].salCntId ? l.prdEntId : 0;
    }
    void Take(int row, const BatchListing& listing, const BatchRow& batch, double) override
    {
        TicketLine& l = lines_[std::size_t(row - 1)];
        l.batchNo = batch.batch;
        l.expDate = batch.expiryText;
        l.unitId = listing.unitId;
        l.qty = batch.balance;
        l.qty1 = 0;
        l.rate = batch.mrp;
        l.totQty = batch.balance;
        l.prdEntId = batch.prdEntId;
        l.mrpRate = batch.mrp;
        l.basMRP = batch.mrp;
        l.taxType = chosen_.taxType;
        l.taxRate = chosen_.taxRate;
        // Comes last, because the discount and tax are worked out from the quantity, rate, MRP and
        // tax set above.
        RecalcLine(l, taxBase_);
    }
    void InsertRow(int) override {}
    // The ticket's rows are held in the counter's queue, which the listing counts.
    double TakenAt(int, std::int16_t) const override { return 0; }
    void AddQty(int, double) override {}
    void Drop(bool) override { lines_[std::size_t(current_)].totQty = 0; }

private:
    std::vector<TicketLine>& lines_;
    int current_;
    QDate date_;
    const CounterBatch& chosen_;
    int taxBase_;
};

} // namespace

CounterListing ListCounterBatches(const CounterDay& day, std::int32_t prdId, std::int32_t exceptDetId, LineErrors& errors)
{
    const lib::AppState& s = App::state();
    BatchQuery q;
    q.prdId = prdId;
    q.date = s.dtYrToDt;
    q.newId = std::int16_t(day.newId);
    q.oldId = std::int16_t(day.oldId);
    q.gdnId = kCounterGodown;
    q.locId = std::int16_t(s.intLocId);
    q.actId = 1;
    CounterListing out;
    out.listing = ListBatches(q, errors);
    for (const BatchRow& row : out.listing.rows) {
        CounterBatch b;
        b.row = row;
        LineStep(errors, [&] {
            // With 10 in stock and 4 held by other open lines the batch shows 6; with all 10 held
            // it falls to 0 and is left out below.
            b.row.balance = lib::R2(row.balance - HeldQty(Queue::Work(), day.newId, day.oldId, row.prdEntId, exceptDetId));
        });
        if (b.row.balance <= 0)
            continue;
        LineStep(errors, [&] { ReadBatchTax(q, b); });
        out.batches.push_back(b);
    }
    return out;
}

ChoiceOutcome ChooseCounterBatch(const CounterListing& listing, const CounterBatch& batch, std::vector<TicketLine>& lines,
                                 int current, const QDate& counterDate, int taxBase)
{
    TicketRows rows(lines, current, counterDate, batch, taxBase);
    return ChooseBatch(listing.listing, batch.row, rows, lib::doc::kWholesale);
}

void RecalcLine(TicketLine& l, int taxBase)
{
    const LineFigures f = Recalc({l.qty, l.rate, l.mrpRate, l.disc1Rate, l.taxRate, l.taxType}, taxBase);
    l.disc1Val = f.discVal;
    l.taxVal = f.taxVal;
}

} // namespace entries::counter
