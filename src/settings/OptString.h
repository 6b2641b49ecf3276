#pragma once
// Option strings: texts of single-character options read by position. Both the company
// preference string (NewMst.NewRes1) and the entry-form option string (FormDef.Ext1) are
// read this way.
//
//   OptChar("0016", 4)  -> "6"      OptChar("0016", 9)  -> ""  (past the end)
//   OptDigit("0016", 4) -> 6        OptDigit("00A", 3)  -> 0   (not a digit)

#include <QString>

namespace settings {

// The character at a position counted from 1; "" for a position past the end or below 1.
QString OptChar(const QString& options, int position);

// The digit at a position as a number; 0 when the position is empty or holds no digit 0-9.
int OptDigit(const QString& options, int position);

} // namespace settings
