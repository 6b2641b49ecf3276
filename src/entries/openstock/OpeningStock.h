#pragma once
// The opening stock of the open company and year: one godown and one cost centre at a time,
// line by line (product, batch, expiry, quantities, unit, rates, MRP, tax). A line is stored
// as an OpStk row (DocId 99, RefId 1) with its batch in PrdEnt and one opening movement in
// PrdEntDet (DocId 99, SPId = OpStkId, dated the year's first day); the year's opening stock
// value goes into the settings file's StkSet.
//
// The window (FrmOpStkPhrm) reads its grid into these structs; the save, the paged load and
// the stored-batch check run without it.

#include "lib/Result.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <cstdint>
#include <vector>

namespace db {
class Connection;
}

namespace entries {

// One line of the grid, by its columns.
struct OpStkLine {
    QString prdCode;             // 1
    QString prdName;             // 2
    QString batch;               // 3
    QString expiry;              // 4, "dd/MMM/yyyy" or empty
    double qty = 0;              // 5
    double freeQty = 0;          // 6
    QString unit;                // 7
    double rate = 0;             // 8
    double rate1 = 0;            // 9 stockist rate
    double rate2 = 0;            // 10 retailer rate
    double mrp = 0;              // 11
    QString taxName;             // 12
    double taxRate = 0;          // 13
    double taxVal = 0;           // 14
    std::int32_t prdId = 0;      // 16
    std::int32_t unitId = 0;     // 17
    std::int64_t opStkId = 0;    // 18: the stored row the line was shown from, 0 for none
    std::int32_t prdEntId = 0;   // 19
    int taxType = 0;             // 20
    std::int64_t moveId = 0;     // 21: the line's opening movement (PrdEntDet), 0 for none

    // Column 15: quantity times rate, the stock's value without tax (what the totals add up
    // and the save stores as the year's opening stock value).
    double value() const { return qty * rate; }
};

// A stored line taken out of the grid: the save deletes its row and its movement.
struct OpStkRemoved {
    std::int64_t opStkId = 0;
    std::int64_t moveId = 0;
};

struct OpStkSaveInput {
    std::int32_t gdnId = 0;
    std::int32_t costId = 0;
    std::vector<OpStkLine> lines;         // the grid's lines, the empty last row left out
    std::vector<OpStkRemoved> removed;    // in the order they were removed
    // The stored lines of the godown and cost centre as the window showed them (OpStkMark);
    // a save whose stored lines another computer changed since is refused. Empty: not compared.
    QByteArray mark;
};

// Batches: a batch would no longer cover the issues after the opening rows changed.
// Changed: another computer saved the godown and cost centre's lines since they were shown.
// Beyond: a quantity, rate or value beyond lib::kMaxAmount (or not a finite number).
enum class OpStkRefused { None, NoGodown, NoCostCentre, NoBatch, TwinLines, Database, Batches, Changed, Beyond };

// Tax types of the Tax Type list: "VATE" 1, "CST" 2, "LST" 3, "RST" 4, "VATI" 6.
struct OpStkTaxType {
    const char* name;
    int id;
};
const std::vector<OpStkTaxType>& OpStkTaxTypes();
// The name of a tax type number ("" for none).
QString OpStkTaxName(int id);
// The number of a tax type as typed, in any case ("vat" and "VATE" are 1); 0 for none.
int OpStkTaxCode(const QString& typed);

// Writes the lines of the godown and cost centre in one save across the year and settings
// files: removed lines go by id; a line shown from a stored row rewrites that row; another
// line rewrites the stored row of the same company, year, godown, cost centre, product,
// batch (trimmed, case-blind), expiry day and MRP, or becomes a new row. Each row ends with
// exactly one opening movement in its godown with its quantities; StkSet.OpStkValBS becomes
// the sum of Qty x Rate over the year's rows, and rows of cost centre 0 move to 1. Lines
// without a product are skipped. Refused with the boxes of the window: no godown, no cost
// centre, a line without a batch number, a quantity, rate or value beyond lib::kMaxAmount,
// two lines of one product, batch, expiry and MRP,
// and a failure of the database (rolled back whole); and, read inside the save's transaction,
// stored lines that differ from in.mark (kDocChangedText; nothing written). Returns the
// OpStkId of every line.
lib::Result<std::vector<std::int64_t>> SaveOpStk(const OpStkSaveInput& in);

// The opening movement (PrdEntDet, DocId 99, dated the year's first day) of the stored opening
// row opStkId on batch prdEntId, in the godown and cost centre, with the line's quantity, unit,
// rates and MRP and its base-unit quantity and rate, as the save writes it for a new row.
// Runs inside the caller's transaction; throws db::DbError.
void InsertOpeningMove(db::Connection& cn, const OpStkLine& line, std::int32_t gdnId, std::int32_t costId,
                       std::int64_t opStkId, std::int32_t prdEntId, double basQty, double basRate);

// A digest of the stored opening lines of the godown and cost centre (all their columns),
// never empty: the mark an edit is saved against. Throws db::DbError.
QByteArray OpStkMark(db::Connection& cn, std::int32_t gdnId, std::int32_t costId);

// The stored lines of a godown and cost centre, in stored order, `count` of them from `from`
// (the window shows fifteen a page).
std::vector<OpStkLine> LoadOpStkPage(std::int32_t gdnId, std::int32_t costId, int from, int count);

// Totals of the stored lines of a godown and cost centre as Show gives them: the sum of Qty
// and of Qty x Rate.
struct OpStkTotals {
    double qty = 0;
    double amount = 0;
    int lines = 0;
};
OpStkTotals LoadOpStkTotals(std::int32_t gdnId, std::int32_t costId);

// Whether a stored line's batch can take a new opening quantity (in the given unit; 0 for a
// removed line): lib::AllowEditDel of type 99 with the line's own movement as its old
// quantity, which shows "Stock of batch No. ... will go negative." when it cannot. A line
// without a batch id always can.
bool OpStkBatchAllows(const OpStkLine& line, std::int32_t gdnId, std::int32_t unitId, double newQty);

} // namespace entries
