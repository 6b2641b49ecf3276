#pragma once
// The saves, loads and deletes of the standard sales bill (type 7) and delivery challan
// (type 10), as functions of the document and the program's connections; every one runs in
// one company save (lib::RunCompanySave through entries::RunTradeSave) and is whole or not at
// all. A failed one rolls back and answers with its box: another computer holding the files,
// "Someone else on network is working on same bill OR same data. Please save this bill after
// some time." (title "Help message - Save bill after some time"), any other failure
// "(Saving): ...".
//
// The bill posts its net to the party (or cash) against sales in one voucher of one line and
// two posting links (MdlsDefM, MdlId 2); it moves stock unless "Don't Update Stock" is ticked,
// as a bill made from a challan always is. The challan moves stock and posts nothing: one
// stock link. A bill holds the challan it was made from in SP.DCGRN; that challan can then be
// neither billed again, edited nor deleted, and each of these is tested again inside the
// transaction that would break it.

#include "entries/document/BillWiseStep.h"
#include "entries/document/SalesBill.h"
#include "entries/document/TradeDocWriter.h"
#include "entries/stdsales/StdBill.h"
#include "lib/Result.h"
#include "platform/db/Connection.h"

#include <cstdint>
#include <optional>

namespace entries {

enum class StdRefused {
    Deleted = 1,       // the edited document was deleted (or changed) meanwhile
    ChallanBilled,     // the challan is held by a bill
    Database,          // a database error ended the save or the delete
    BillWise,          // the bill-wise rows settled before the save could not be written
    NoGodown,          // a line of a window with a godown per line has none
};

// The rows the standard documents have.
TradeDocKind StdBillKind();
TradeDocKind StdChallanKind();

// The bill-wise identity of the bill under its party, with its voucher and rounded net.
billwise::DocKey StdBillWiseKey(const SalesBill& bill, std::int32_t actId, std::int32_t file1Id);

// The document's rows for the writer, read on cn (the year file with the master attached).
// Throws db::DbError.
TradeDoc StdBillRows(db::Connection& cn, const SalesBill& bill, const StdOptions& o);
TradeDoc StdChallanRows(db::Connection& cn, const SalesBill& dc, const StdOptions& o);

// The bill that holds the challan (SP.DCGRN), other than exceptBill; 0 none. Throws db::DbError.
std::int32_t StdChallanBillId(db::Connection& cn, std::int32_t challanId, std::int32_t exceptBill = 0);

// A stock-moving document of a window with a godown per line refuses a line without one
// ("Enter Godown of the product."), the index of that line in `line` when given: the window
// checks it before the bill-wise window, the save again.
std::optional<lib::Refusal> StdLineGodowns(const SalesBill& doc, const StdOptions& o, int* line = nullptr);

// Saves the bill after ValidateSalesBill. keys: as loaded (newBill for a new bill); the number a
// new bill takes is in bill.header.docNo afterwards (the next free one when another computer
// took it meanwhile). billWise: the party's rows settled before (none for a cash bill).
// Refused inside the transaction: an edited bill deleted meanwhile, a challan that another bill
// took since the pull ("Invoice is already prepared from this DC."), a line without a godown
// on the window with a godown per line ("Enter Godown of the product.").
lib::Result<SalesBillKeys> SaveSalesBill(SalesBill& bill, const SalesBillKeys& keys, const StdOptions& o,
                                         const BillWiseRows* billWise = nullptr);

// Deletes the bill (keys as loaded) with its stock and accounting vouchers, links and the
// bill-wise rows of its party (released), in one transaction.
lib::Result<> DeleteSalesBill(const SalesBill& bill, const SalesBillKeys& keys);

// The billed lock of a challan: none when no bill holds it, else the box of the command
// ("Can't Edit/Update. Sales bill '<prefix><number> Dated <dd-MM-yyyy>' is prepared using
// this challan." or the same with "Can't Delete."). Throws db::DbError.
enum class StdChallanCommand { Edit, Delete };
std::optional<lib::Refusal> StdChallanBilled(db::Connection& cn, std::int32_t challanId, StdChallanCommand command);

// Saves the challan after CheckChallan; an edit tests the billed lock inside the transaction.
lib::Result<SalesBillKeys> SaveChallan(SalesBill& dc, const SalesBillKeys& keys, const StdOptions& o);

// Deletes the challan, testing the billed lock inside the transaction.
lib::Result<> DeleteStdChallan(const SalesBillKeys& keys);

// A stored standard document read back as its window shows it.
struct LoadedStdDoc {
    SalesBill doc;
    SalesBillKeys keys;
};
// The document of the window's type with that SPId in the open company and year; none when
// there is no such document (a document of another type is none). Throws db::DbError.
std::optional<LoadedStdDoc> LoadStdDoc(std::int32_t spId, const StdOptions& o);
inline std::optional<LoadedStdDoc> ShowBill(std::int32_t spId, const StdOptions& o) { return LoadStdDoc(spId, o); }
inline std::optional<LoadedStdDoc> ShowChallan(std::int32_t spId, const StdOptions& o) { return LoadStdDoc(spId, o); }

} // namespace entries
