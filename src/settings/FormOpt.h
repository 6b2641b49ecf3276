#pragma once
// The entry-form option string FormDef.Ext1 of the company settings file: one row per
// company, year and menu item, which the entry-form settings window writes and every entry
// form, tax register and posting routine reads by position.
//
// Reading (what an entry form does at load):
//
//   const settings::FormOpts opts = settings::ReadFormOpts(QStringLiteral("FrmSalesPhrmI"));
//   iTaxPos = opts.Digit(settings::formopt::kTaxPos);     // 0 when not set or no row
//   iMRPRate = opts.Digit(settings::formopt::kTaxWhat);
//
// The row is found by the reader's own form name (compared trimmed and upper-cased), the
// company and the year; the first row (lowest FormDefId) serves when two menu items store the
// same form name. A year without a row reads as "" and every position as empty / 0.
//
// Writing: ComposeFormExt1 builds the 50-character string of every choice, ComposeFormExt1Over
// the string a save stores (the shown positions over the stored string), ComposeCapCol1 the
// fixed-width CapCol1 column beside it.

#include "settings/OptString.h"

#include <QString>
#include <cstdint>
#include <vector>

namespace db {
class Connection;
}

namespace settings {

// Positions of FormDef.Ext1 (1 = first character).
namespace formopt {
inline constexpr int kEntCols = 1;      // entry columns option (sales 1-4, purchase 1-2)
inline constexpr int kDisc = 2;         // 1 on amount, 2 on liters, 3 on quantity, 4 none
inline constexpr int kEntColsCopy = 3;  // copy of position 1, read by the purchase
inline constexpr int kTaxPos = 4;       // 1 tax in the footer, 2 tax in the products
inline constexpr int kFreeQty = 5;      // 1 free quantity column required, 2 not
inline constexpr int kTaxWhat = 6;      // 1 tax on MRP, 2 tax on rate
inline constexpr int kTaxExempt = 10;   // 1 tax-exempted rate required, 2 not
inline constexpr int kMRP = 11;         // 1 MRP column required, 2 not
inline constexpr int kAOBT = 12;        // 1 add-other counts in the tax, 2 it does not
inline constexpr int kExcise = 14;      // 1 excise duty in the purchase voucher
inline constexpr int kAddCol = 15;      // 1 additional purchase column (captioned by CapCol1)
inline constexpr int kDisc2 = 16;       // 1 second discount
inline constexpr int kDecRate = 17;     // decimals in rates, one digit
inline constexpr int kPrdList = 18;     // 1 do not open the product list in selection
inline constexpr int kPack = 19;        // 1 packing column (captioned by CapQty1)
inline constexpr int kAddOth = 20;      // 0 no add-other column, 1 add other, 2 add-on free goods
inline constexpr int kRateForAdd = 22;  // 1 basic rate required
inline constexpr int kDCMore = 23;      // 1 more length in the delivery challan
inline constexpr int kQty2Sys = 24;     // 1 second quantity used for calculation
inline constexpr int kQtyBreak = 25;    // 1 quantity break-up
inline constexpr int kLength = 50;      // length of a written string
} // namespace formopt

// An option string as read, with its positions.
class FormOpts {
public:
    FormOpts() = default;
    explicit FormOpts(QString ext1) : ext1_(std::move(ext1)) {}

    const QString& Text() const { return ext1_; }
    bool IsEmpty() const { return ext1_.isEmpty(); }
    // One character; "" past the end.
    QString Char(int position) const { return OptChar(ext1_, position); }
    // The digit at a position; 0 when blank, past the end or not a digit.
    int Digit(int position) const { return OptDigit(ext1_, position); }

private:
    QString ext1_;
};

// Ext1 of the first FormDef row of the company and year whose FormName, trimmed and
// upper-cased, equals the form name trimmed and upper-cased; "" when there is no row or the
// column is Null. A failing query shows the library's database box and reads as "".
QString ReadFormExt1(db::Connection& cnSetting, const QString& formName, std::int32_t newId, std::int32_t oldId);

// The same for the current company and year (intNewId, intOldId) on cnSetting.
FormOpts ReadFormOpts(const QString& formName);

// The choices of the entry-form settings window that the string records. Option values are
// the item values of the window's lists (0 when nothing is chosen).
struct FormOptChoices {
    int entCols = 0;          // cboEntColOpt
    int disc = 0;             // cboDiscOpt
    int taxPos = 0;           // cboTaxOpt
    bool freeQty = false;     // chkFreeQty
    int taxWhat = 0;          // cboTaxWhat
    bool taxExempt = false;   // chkTaxExump
    bool mrp = false;         // chkMRP
    bool aobt = false;        // chkAOBT: add-other left out of the tax
    bool excise = false;      // chkExcise
    bool addCol = false;      // chkIns
    bool disc2 = false;       // chkDisc2
    QString decRate;          // text of txtDecRate
    bool prdList = false;     // chkPrdList
    bool pack = false;        // chkPack
    int addOth = 0;           // optOth1 0, optOth3 1, optOth2 2
    bool rateForAdd = false;  // chkRateForAdd
    bool dcMore = false;      // chkDCMore
    bool qty2Sys = false;     // chkQty2Sys
    bool qtyBreak = false;    // chkQtyBreak
};

// The 50-character option string of the choices: blanks at 7-9 and 26-50, "0" at 13 and
// 21, position 3 equal to position 1. A list value outside 0-9 is written as "0".
QString ComposeFormExt1(const FormOptChoices& choices);

// The string a save stores over the row's own stored string: the positions listed in `shown`
// (those whose controls the settings window shows) take the choices' characters, and every
// other stored character stays as it is. The string grows with blanks only as far as a shown
// position past its end needs; it is not padded or cut otherwise. Positions 1 and 3 are both
// shown or both not (the entry-columns list writes both).
QString ComposeFormExt1Over(const QString& stored, const FormOptChoices& choices, const std::vector<int>& shown);

// The choices a stored string records (the reverse of ComposeFormExt1).
FormOptChoices ParseFormExt1(const QString& ext1);

// The 31-character CapCol1 column: characters 1-10 of the stored value (10 blanks when the
// stored value is blank), the caption of the additional purchase column cut or padded with
// blanks to 20, then "1" when that column adds into the total, else "0".
QString ComposeCapCol1(const QString& stored, const QString& caption, bool addedToTotal);

} // namespace settings
