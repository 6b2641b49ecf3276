#pragma once
// A saved sales bill read back into the document, as its save wrote it: the header of SP, the
// lines of SPDet (with what the window shows beside them: batch balance with the bill's own
// issue counted back, purchase rate, profit, MRP per first unit), the two posting links of
// MdlsDefM and the doctor and patient of PatInfo. The footer shows the stored charge boxes and
// net (File1.DocAmt); recomputation starts with the first edit. A bill is found by its number
// and browsed along its series through entries/document/Series.h.

#include "entries/document/Series.h"
#include "entries/document/SalesBill.h"
#include "platform/db/Value.h"

#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

namespace db {
class Recordset;
}

namespace entries {

struct LoadedBill {
    SalesBill bill;
    SalesBillKeys keys;
    // The bill was saved with tax per line while the form keeps the tax in the footer: its
    // line taxes show 0 and the window warns once.
    bool otherSettings = false;
    QString doctor;      // PatInfo.DrName, trimmed ("" without a patient row)
    QString patient;     // PatInfo.PatName, trimmed
    bool hasPatInfo = false;
};

// What a rebuild keeping a bill's stored columns reads of its rows, handed each row while the
// load reads it (the rows alone, BillLoad::Rows), so that they need not be read again.
class StoredRowsReader {
public:
    virtual ~StoredRowsReader() = default;
    virtual void Head(const db::Recordset& sp) = 0;     // the SP row, all its columns
    virtual void Line(const db::Recordset& line) = 0;   // each SPDet row, all its columns, in order
};

// A stored expiry (SPDet.RgPgNo) as a line shows it: "dd/MMM/yyyy" when it reads as a date,
// else its text trimmed.
QString StoredExpiry(const db::Value& stored);

// The purchase rate a line shows beside its rate, per first unit: of a batch-controlled line
// the rate of its batch's first inward row dated on or before the date (0 without a batch id),
// else the product's latest inward rate in the godown. Throws db::DbError.
double LinePurRate(const SalesLine& l, const QDate& date, std::int32_t gdnId);

// The header boxes and footer charge boxes of a stored document's SP row (rs), as the sales
// bill reads them back. Throws db::DbError.
void ReadSalesHeader(const db::Recordset& rs, SalesHeader& h, SalesFooter& f);

// What a load reads: all the window shows, or only what the rows of the bill's save are made
// of (a rebuild from the stored bill: no batch balances, current purchase rates, codes, unit
// names, figures or writer keys; a line's purchase rate is the one it was saved with; the
// products read through the year's connection, the master attached to it as for a save).
enum class BillLoad { Window, Rows };

// FillBillGrid: the bill's stored lines (the SPDet rows of `lines`, read to their end) onto
// out.bill as the grid shows them, each with what the window shows beside it (batch balance
// with the bill's own issue counted back, purchase rate, profit, MRP per first unit); notes
// out.otherSettings for a line saved with tax per line while the form keeps the tax in the
// footer. out.bill's header and out.keys are read already. Throws db::DbError.
void FillBillGrid(db::Recordset& lines, LoadedBill& out, const SalesOptions& options,
                  BillLoad load = BillLoad::Window, StoredRowsReader* stored = nullptr);

// The bill with SPId spId of the open company and year; none when there is no such bill or it
// has no line. For the rows alone, `stored` (when given) is handed the SP and SPDet rows as
// they are read. Throws db::DbError.
std::optional<LoadedBill> LoadBill(std::int32_t spId, const SalesOptions& options, BillLoad load = BillLoad::Window,
                                   StoredRowsReader* stored = nullptr);

} // namespace entries
