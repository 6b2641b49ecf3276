#pragma once
// The import of opening stock lines from OpeningStock.xls in the program folder: rows From
// to To of its first worksheet, one line a row (A code, B name, C batch, D expiry, E quantity,
// F unit, G rate, H stockist rate, I retailer rate, J MRP, K tax type, L tax %, M tax value,
// N sub group, O main group). The rows are read and checked whole first: a row that stops the
// run leaves the master as it was. Then the missing main groups, sub groups, units and
// products are added to the master in one transaction, each name looked up once.

#include "entries/openstock/OpeningStock.h"

namespace entries {

enum class OpStkImportRefused { None, NoRows, NoFile, BadFile, MissingValue, BadCell, CodeTaken, Database };

// The lines of rows from..to (To equal to From imports that one row). Refused with the
// window's box: To before From ("There is no record to import"), no file, a row without main
// group, sub group or unit (naming the product), a cell that does not hold what its column
// takes (naming row, column and value: no name, a number column holding no number, one
// beyond lib::kMaxAmount or one below zero, a quantity not above zero, a quantity times rate
// beyond lib::kMaxAmount, an expiry that is not a date), a new product with
// the code of another one (naming the row), or a failure of the master file.
lib::Result<std::vector<OpStkLine>> PopulateExcelData(int from, int to);

// The five name parts of a product name (40 characters each; "" past the name's end).
QStringList PrdNameParts(const QString& name);

} // namespace entries
