#pragma once
// Stock positions and movement sums. Stock is never stored: it is summed on demand from the
// opening stock of the year (OpStk) and the stock-voucher lines (SF1 + SF2) of the year
// file. Whether a document type adds to or takes from stock comes from the catalogue, as
// the lists strInDocIds and strOutDocIds of the program state (see CollectDocIds.h).
//
// Common rules:
//  - company and year as passed; a godown, location or cost centre is filtered only when
//    the id passed is above 0 (the godown of a voucher line is SF2.PGdnId, of an opening
//    row OpStk.GdnId);
//  - unit 0 sums the base-unit quantities (BasQty); any other unit sums each line's Qty,
//    converted by GetCnvQty from the line's unit where it differs;
//  - dates compare by day.
// A part whose query cannot run shows the named box ("GetPos", "P_ReclssQty",
// "P_ReclssType") and counts 0; the other parts are still added. The *OrThrow forms, for
// use inside a save, show no box and throw db::DbError at the first failure instead, so the
// save rolls back rather than writing on with a wrong stock.

#include "platform/db/Connection.h"

#include <QDate>
#include <QString>
#include <cstdint>

namespace lib {

// Stock of a product: opening rows + type-147 lines + in-lines - out-lines.
// posCode "OP" (any case) counts movements dated before opDate, "CL" those up to and
// including clDate. Any other code has no date condition for the in and out parts: they
// show the box and count 0. The last argument has no effect.
double GetPos(const QDate& opDate, const QDate& clDate, std::int32_t prdId, db::Connection& cn, const QString& posCode,
              std::int16_t newId, std::int16_t oldId, std::int16_t gdnId, std::int16_t locId, std::int16_t unitId,
              std::int16_t costId, std::int16_t unused = 0);
double GetPosOrThrow(const QDate& opDate, const QDate& clDate, std::int32_t prdId, db::Connection& cn,
                     const QString& posCode, std::int16_t newId, std::int16_t oldId, std::int16_t gdnId,
                     std::int16_t locId, std::int16_t unitId, std::int16_t costId);

// Quantity of a product moved from `from` to `to` (both days included) by one class of
// movement: "REC"/"STKIN" the in-list, "ISS"/"STKOUT" the out-list, "PUR", "GRN", "SRET",
// "SAL", "DC", "PRET" the catalogue types PURC, MRNS, SLRT, SALE, DLCH, PRRT. Class compared
// case-blind. Godown and location filters, no cost-centre filter. An unknown class, or a
// class whose list is empty, shows the box and gives 0.
double P_ReclssQty(const QDate& from, const QDate& to, std::int32_t prdId, db::Connection& cn, const QString& cls,
                   std::int16_t newId, std::int16_t oldId, std::int16_t gdnId, std::int16_t locId,
                   std::int16_t unitId);
double P_ReclssQtyOrThrow(const QDate& from, const QDate& to, std::int32_t prdId, db::Connection& cn,
                          const QString& cls, std::int16_t newId, std::int16_t oldId, std::int16_t gdnId,
                          std::int16_t locId, std::int16_t unitId);

// As P_ReclssQty over the document types named by typeList: "IN" or "OUT" (exactly) for
// the stock lists, else quoted catalogue type codes joined by commas ("'SALE'",
// "'DLCH', 'SALE'"). Codes no catalogue row carries give 0.
double P_ReclssType(const QDate& from, const QDate& to, std::int32_t prdId, db::Connection& cn, std::int16_t newId,
                    std::int16_t oldId, const QString& typeList, std::int16_t gdnId, std::int16_t locId,
                    std::int16_t unitId);
double P_ReclssTypeOrThrow(const QDate& from, const QDate& to, std::int32_t prdId, db::Connection& cn,
                           std::int16_t newId, std::int16_t oldId, const QString& typeList, std::int16_t gdnId,
                           std::int16_t locId, std::int16_t unitId);

// Stock-balance hook every stock-moving save calls per line. Balances are not stored, so it
// has no effect. mode "1" a line written, "3" an old line taken back; direction "I" / "O".
void UpdStkBal(std::int32_t prdId, const QDate& docDate, std::int16_t newId, std::int16_t oldId, std::int16_t costId,
               std::int16_t gdnId, std::int16_t locId, const QString& mode, db::Connection& cn, double qty,
               const QString& direction);

// The company's negative-stock rule (character 8 of NewMst.NewRes1, read on cnSystem):
// true when stock + qtyIn - qtyOut >= 0; otherwise "1" shows "Product Stock is going
// negative." and gives false, "0" shows it and gives true, anything else gives false.
bool AllowNegStk(db::Connection& cnSystem, std::int16_t newId, double stock, double qtyIn, double qtyOut);

} // namespace lib
