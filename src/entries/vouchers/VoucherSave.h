#pragma once
// A voucher's files: shown from its File1, File2 and File3 rows, saved and deleted each in one
// company save (lib::RunCompanySave), written through the entry documents' writer
// (entries::WriteVoucher).
//
// The save: the bill-wise choices of the voucher's parties are gathered in the bill-wise window
// first (GatherVoucherBillWise, while no transaction is open); then one transaction takes a new
// voucher's number (the number typed, or Max + 1 of the type and prefix when another voucher
// holds it meanwhile), writes File1, File2 and File3, the bill-wise rows (releases of removed
// parties first), and the amount received of the sales bill or the commission of the entry the
// voucher was made from. A failure rolls all of it back and comes back as the form's box.
//
// The delete: one transaction releases the voucher's bill-wise rows, deletes its File3, File2,
// File1 rows and its link row, and undoes what it did to the document it was made from.

#include "entries/vouchers/Voucher.h"
#include "entries/document/BillWiseStep.h"

#include <optional>

namespace vouchers {

// Why a save or delete was refused.
enum class VoucherRefused { Database = 1, Deleted, BillWise };

// A stored line as the save reads it back for the bill-wise hand-over: its party (the
// personal account of a split line), amount and side.
struct StoredLine {
    std::int32_t actId = 0;
    double amt = 0;
    QString side;
};
// The stored lines of a voucher, in key order. Throws db::DbError.
std::vector<StoredLine> StoredLines(std::int32_t file1Id);

// One hand-over to the bill-wise service, in the order the save makes them: status "1" a new
// voucher's party, "2" an edited voucher's party, "3" a release.
struct BillWiseCall {
    billwise::DocKey key;
    QString status;
    std::int32_t savedActId = 0;   // "2": the party saved on this side (0: none)
    QString savedSide;             // "2": its side as saved
};
// The hand-overs of a save, for party accounts only (no cash, bank, income, expense, sales or
// purchase account): a new voucher's header (journal and notes) and lines; an edited one's old
// header released when it changed (the journal: also its side), the header again, the stored
// lines whose party left the grid released (the journal with a turned side: every stored line),
// then every line. Reads the master file; throws db::DbError.
std::vector<BillWiseCall> BillWisePlan(const Voucher& v, const VoucherState& st, const std::vector<StoredLine>& stored);

// Before the save: the plan's windows shown in order (status "1" and "2"). None when one could
// not be read (its box shown): the save does not go on.
std::optional<std::vector<billwise::BillWiseRows>> GatherVoucherBillWise(const std::vector<BillWiseCall>& plan);

struct SavedVoucher {
    std::int32_t file1Id = 0;
    std::int32_t docNo = 0;        // the number the voucher took
    QString amountInWords;
};

// A mark of the stored voucher: a digest of its File1, File2, File3 and File4 rows but their
// own keys and the link other documents write; empty when the voucher is not there. Throws
// db::DbError.
QByteArray VoucherMark(db::Connection& cn, std::int32_t file1Id);

// Saves the voucher (checked by CheckVoucher) with its gathered bill-wise rows. A refusal has
// written nothing: the form's box for a database error, for an edited voucher deleted
// meanwhile "This voucher has been deleted by another user. Nothing is saved.", and for one
// another computer saved since it was loaded (st.mark) the writer's changed-document box.
lib::Result<SavedVoucher> SaveVoucher(const Voucher& v, const VoucherState& st,
                                      const std::vector<billwise::BillWiseRows>& billWise = {});

// A saved voucher with what the form keeps of it.
struct LoadedVoucher {
    Voucher voucher;
    VoucherState state;
};
// The voucher of that File1Id as the form shows it (lines with their balances, links); none
// when no File1 row has the id. Throws db::DbError.
std::optional<LoadedVoucher> LoadVoucher(VchType type, std::int32_t file1Id);

// The most recent voucher's prefix of the form's type in the company year ("" none).
QString LatestPrefix(VchType type);

// Deletes the voucher shown, in one transaction; a failure rolls it all back and comes back as
// the save's box.
lib::Result<> DeleteVoucher(const Voucher& v, const VoucherState& st);

} // namespace vouchers
