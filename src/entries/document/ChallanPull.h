#pragma once
// A sales bill filled from delivery challans (document type 95), on the document alone: by one
// challan's number, which brings the challan's header as well, or from the challans ticked in
// the picker (FrmMultiDocSrch), line by line. Either way each challan line becomes a bill line
// with the meanings of a typed line (CopyDcLines) and the bill is set to "Don't Update Stock":
// the challans have moved the stock already. What the save writes back: a challan pulled by
// number is held in the header (SP.DCGRN, its LinkId stays 0), one pulled in the picker by each
// of its lines (SPDet.LnkTrnId, and its LinkId takes the bill).
//
// The window (FrmSalesPhrmI_Challan.cpp) asks the questions; the totals follow by CalBillTot.

#include "entries/document/SalesLineRules.h"
#include "lib/Result.h"
#include "platform/db/Connection.h"

#include <QDate>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace entries {

// A challan line as the challan form writes it.
struct ChallanLine {
    int srNo = 0;
    std::int32_t prdId = 0;
    std::int32_t unitId = 0;
    double qty = 0;
    double freeQty = 0;       // Qty1
    double rate = 0;          // Rate: 0 when the challan gave none
    double typedRate = 0;     // Qty4: the rate as typed, 0 for none
    double mrp = 0;           // MRPRate
    double discRate = 0;      // Disc1Rate
    int taxCode = 0;          // first character of PrdExt5
    double taxRate = 0;       // ExRate
    QString batch;            // RgEntNo
    QString expiry;           // RgPgNo as "dd/MMM/yyyy"
};

// A challan's header and lines.
struct Challan {
    std::int32_t spId = 0;
    QString docPref;
    std::int32_t docNo = 0;
    QDate docDate;
    std::int32_t partyId = 0;         // Act1Id
    QString destination, dispDocNo, dispThrough, poNo, termsDelivery;
    QDate dispDocDate, poDate;
    std::int32_t costId = 0, gdnId = 0;
    double discRate = 0, sTaxRate = 0, addOthRate = 0, lessOthRate = 0;
    int sTaxType = 0;
    std::vector<ChallanLine> lines;   // in SrNo order
    QByteArray mark;                  // the challan as read (DocMark)

    // The number a bill line shows for it: prefix and number joined.
    QString Number() const { return docPref.trimmed() + QString::number(docNo); }
};

// The challans of the open company and year whose prefix and number joined (prefix trimmed,
// any case) equal the text typed (trimmed), dated on or before the bill date: the first one's
// SPId and how many answer. Throws db::DbError.
struct ChallanByNo {
    std::int32_t spId = 0;
    int count = 0;
};
ChallanByNo FindChallanByNo(const QString& typed, const QDate& billDate);

// Why a challan cannot be taken by the bill billSpId (0 for a new bill).
enum class ChallanRefused {
    HeldByNumber = 1,   // another document holds it in its DCGRN
    HeldByLines,        // its LinkId names a document
};
// The box of that refusal: "Sales Invoice is already prepared from this DC." (held by number)
// or "Invoice is already prepared from this DC." (by lines), title "Validation Message".
lib::Refusal ChallanTakenBox(ChallanRefused why);
// The box refusing a challan another document holds already: "Sales Invoice is already prepared
// from this DC." when one holds it by number, "Invoice is already prepared from this DC." when
// its LinkId is above 0 (a bill took it by its lines). Read on cn, inside a save's transaction
// or before. Throws db::DbError.
std::optional<lib::Refusal> ChallanTaken(db::Connection& cn, std::int32_t challanId, std::int32_t billSpId);

// Why a pulled challan no longer stands as it was pulled.
enum class PulledRefused { Deleted = 1, Changed };
// Inside the bill's save: each challan the bill still holds (bill.pulled, by its header's dcgrn
// or a line's dcId) is still there and as it was pulled (whether another bill took it is
// ChallanTaken's and the writer's). Else the box naming the challan: "Delivery challan <No>
// was deleted on another computer after it was brought into this bill. The bill is not
// saved." or "... was changed on another computer after it was brought into this bill. Bring
// it in again to bill it as it now is." (title "Validation Message"). Throws db::DbError.
std::optional<lib::Refusal> CheckPulledChallans(db::Connection& cn, const SalesBill& bill);

// The challan of the open company and year with that SPId and its lines; spId 0 when there is
// none. Throws db::DbError.
Challan ReadChallan(std::int32_t spId);

enum class DcPull {
    ByNumber,   // one challan by its number: header and lines
    Picked,     // the challans ticked in the picker: lines, each carrying its challan
};

// One challan line appended to the bill as a line: product, unit and quantities; the challan's
// rate, or without one the rate of the latest purchase for the party, else the party's, godown
// or general sale rate, else 0 for the user to type; MRP, discount, tax type and tax by the
// form's settings, total; batch id and the batch's balance in the bill's godown beside what the
// challan itself took; purchase rate and profit. A picked line carries its challan's number and
// SPId. A look-up that fails is added to the errors and the next one runs.
void CopyDcLines(SalesBill& bill, const SalesOptions& options, const Challan& dc, const ChallanLine& line, DcPull pull,
                 LineErrors& errors);

// The bill filled from one challan by its number: the challan's header (challan date, cash or
// credit by the party's group, party, dispatch, order, terms, cost centre, godown, the footer
// rates and tax type), its lines in place of the bill's, the challan held in the header
// (dcgrn), "Don't Update Stock". The charge values follow from the rates in the totals. Each
// pull notes the challans as they were pulled (bill.pulled).
void PullChallanByNo(SalesBill& bill, const SalesOptions& options, const Challan& dc, LineErrors& errors);

// The bill filled from the challans picked, in order: their lines in place of the bill's, a
// challan pulled by number before is dropped, "Don't Update Stock". The header stays.
void PullChallans(SalesBill& bill, const SalesOptions& options, const std::vector<Challan>& challans,
                  LineErrors& errors);

} // namespace entries
