#pragma once
// A signed balance as the text the user reads ("300.00 Cr"), and the sales and purchase
// register procedures of the same module.

#include "platform/db/Connection.h"

#include <QDate>
#include <QString>
#include <cstdint>
#include <optional>

namespace lib {

// The amount without sign, two decimals, no separators, followed by " Cr" when it is
// negative and " Dr" otherwise: -1234.5 -> "1234.50 Cr", 0 -> "0.00 Dr".
QString FmtDrCr(double amount);

// Classes of trade documents of the register procedures.
enum class PrdValueClass { Sales = 1, Purchases = 2, SalesReturns = 3, PurchaseReturns = 4, Sales5 = 5 };

// The document types of a class, as a list of numbers; "" for a class not listed.
QString PrdValueDocIds(int cls);

// Sum of Qty x Rate (GetPrdValue) or of Qty (GetPrdQty) of a party's lines of a product in
// documents of the class, company and year, dated from `from` to `to`. Failures show the
// named boxes "Get Product Value" / "Get Qty" and give 0; so does a class not listed.
double GetPrdValue(std::int32_t act1Id, std::int32_t prdId, std::int16_t newId, std::int16_t oldId, const QDate& from,
                   const QDate& to, db::Connection& cn, int cls);
double GetPrdQty(std::int32_t act1Id, std::int32_t prdId, std::int16_t newId, std::int16_t oldId, const QDate& from,
                 const QDate& to, db::Connection& cn, int cls);

// Sum of the targets (master file, table Target) that start on or after `from` and end on
// or before `to`, of an account (kind 1) or account group (kind 2), narrowed by selector 1
// to a product, 2 to a product group, 3 to a main group of products (selectorId); another
// selector does not narrow. Failures show the named box "Get Target" and give 0.
double GetTarget(const QDate& from, const QDate& to, std::int32_t id, int kind, db::Connection& cn, int selector,
                 std::int32_t selectorId);

// The side a document type posts its party on: 2 credit (purchases, sales returns,
// receipts), 1 debit (sales, purchase returns, payments, 75, 76); no value for the types
// without a party posting (notes, challans, stock adjustments, journals and the like);
// 0 for every other type.
std::optional<int> GetPartyEffect(int docId);

// The first product (by PrdId) whose extra field 6 holds a number <= value and whose
// extra field 7 holds a number >= value; 0 when none. Reads cnMaster; failures show
// "GetPrdCodeRange " with the error under "Informatin Message" and give 0.
std::int32_t GetPrdCodeRange(std::int64_t value);

} // namespace lib
