#pragma once
// The batches of one product that still have stock, as the batch chooser frmPhrmQtyI lists
// them, and what a choice puts on the caller's lines: one batch on the current line, or a
// typed quantity spread over the batches one line each. No widgets: the window lists, shows
// the boxes these return and closes as they say; each caller gives its lines, on its
// own document, through BatchLines.

#include "entries/document/LineErrors.h"
#include "lib/Result.h"

#include <QDate>
#include <QString>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace entries {

// One batch of the list.
struct BatchRow {
    QString batch;             // PrdEnt.RgEntNo
    QString expiryText;        // as "dd/MMM/yyyy" (the stored text when it holds no date)
    QDate expiry;              // invalid: the batch has no expiry date
    double balance = 0;        // in the unit asked (first unit for the entry windows)
    // Its inward line (BatchQuery::ratesFrom): not read, none up to the day, or found.
    enum class Line { NotRead, None, Found } line = Line::NotRead;
    double freePctVal = 0;     // the line's free quantity in percent of the paid
    bool allFree = false;      // none of the line's quantity paid
    double purRateVal = 0;     // BasRate of the line
    std::int32_t prdEntId = 0;
    double partyRate = 0;      // the rate for the party's type, per first unit
    double mrp = 0;            // per first unit
    double retailRateVal = 0;  // Rate2 per first unit

    // The chooser's texts, made when shown (a list of many batches shows a screen of them):
    // "Free Qty %" ("0.00" without a line, "100" when none was paid, "" not read), "Pur. Rate"
    // and Rate2 ("" without a line).
    QString FreePct() const;
    QString PurRate() const;
    QString RetailRate() const;

    // The rate a line takes: the party's rate, or the MRP when that is 0.
    double OfferedRate() const { return partyRate != 0 ? partyRate : mrp; }
};

// What the chooser lists for a product.
struct BatchListing {
    std::int32_t prdId = 0;
    QString prdName;           // lblPrdName
    std::int32_t unitId = 0;   // the product's first unit (LblUnit's tag)
    QString unitName;          // LblUnit
    QString location;          // lblLocation: the product's extra field 1, "Not defined"
    int partyType = 0;
    int compType = 0;
    QString partyRateCaption;  // caption of the party-rate column
    bool partyRateShown = false;
    // By expiry date, earliest first, batches without a date last (BatchQuery::byExpiry).
    std::vector<BatchRow> rows;
    // The cap of the quantity box: the balances of the batches whose expiry month lies after
    // the document's month.
    double avlQty = 0;
};

// The inward line whose rates a batch row shows: its latest up to the day, or its first.
enum class InwardLine { Latest, First };

// The arguments of showPhrmQty.
struct BatchQuery {
    std::int32_t prdId = 0;
    QDate date;                // balances and inward lines count up to this day
    std::int32_t spId = 0;     // the document being edited (0 new): what it took is added back
    std::int16_t newId = 0;
    std::int16_t oldId = 0;
    std::int16_t gdnId = 0;    // 0: any
    std::int16_t locId = 0;    // 0: any
    std::int16_t unitId = 0;   // unit of the balances, 0 the first unit
    std::int32_t actId = 0;    // the party
    QDate docDate;             // the caller's document date (invalid for Quick Stock)
    InwardLine ratesFrom = InwardLine::Latest;
    bool byExpiry = true;      // false: the batches in the order they were stored
};

class BatchLines;

// The batches with a balance above 0. A failing read adds its error (the window's
// "(Showing Qty) " box) and the listing goes on. With the caller's lines, each balance is less
// what the open document's other lines already take from the batch.
BatchListing ListBatches(const BatchQuery& q, LineErrors& errors, const BatchLines* lines = nullptr);

// Calendar months from the document's month to the expiry's (days ignored).
int ExpMonths(const QDate& docDate, const QDate& expiry);

// The caller's lines as the chooser sees them: rows numbered from 1, the current row the line
// the product was entered on.
class BatchLines {
public:
    virtual ~BatchLines() = default;
    virtual QDate DocDate() const = 0;
    virtual int CurrentRow() const = 0;
    virtual int RowCount() const = 0;                     // rows 1 .. RowCount may hold batches
    virtual std::int32_t BatchIdAt(int row) const = 0;
    // What the row's line takes from its batch in the godown (0: any), in the product's first
    // unit.
    virtual double TakenAt(int row, std::int16_t gdnId) const = 0;
    // The batch onto the row with the quantity given.
    virtual void Take(int row, const BatchListing& listing, const BatchRow& batch, double qty) = 0;
    // A new empty row at this number, the rows from it on moving down.
    virtual void InsertRow(int row) = 0;
    // More of the batch the row already holds: qty (in the first unit) added to its quantity.
    virtual void AddQty(int row, double qty) = 0;
    // No batch for the current line (Cancel, or an expired batch chosen): the caller drops it.
    virtual void Drop(bool expired) = 0;
};

// What the caller's lines other than the current one take from each batch (by its id) in the
// godown (0: any), in the first unit.
std::unordered_map<std::int32_t, double> TakenByLines(const BatchLines* lines, std::int16_t gdnId);

// The boxes to show, in order, and whether the chooser closes.
struct ChoiceOutcome {
    std::vector<lib::Refusal> boxes;
    bool close = true;
};

// OK on the selected batch without a quantity: the expiry tests (refused when expired, warned
// within three months), the refusal of a batch another row holds, then the batch onto the
// current row (with no quantity for an invoice, with its whole balance for a challan, 95).
ChoiceOutcome ChooseBatch(const BatchListing& listing, const BatchRow& batch, BatchLines& lines, int docId);

// OK on a batch a line takes whole: refused while another row holds it, else the batch onto the
// current row with its whole balance.
ChoiceOutcome TakeWholeBatch(const BatchListing& listing, const BatchRow& batch, BatchLines& lines);

// OK with a quantity: spread in list order over the batches not expired, one row each from
// the current row on (a batch a row holds already adds its share to that row), with a box when
// the batches do not cover it.
ChoiceOutcome SpreadQty(const BatchListing& listing, double typedQty, BatchLines& lines);
// BatchWseRowSplit: the chooser's OK with a quantity typed, as the window runs it.
inline ChoiceOutcome BatchWseRowSplit(const BatchListing& listing, double typedQty, BatchLines& lines)
{
    return SpreadQty(listing, typedQty, lines);
}

// The quantity box holds more than the batches that expire after this month: the box that says
// so; typed is set back to the cap.
std::optional<lib::Refusal> CapQty(const BatchListing& listing, double& typed);

} // namespace entries
