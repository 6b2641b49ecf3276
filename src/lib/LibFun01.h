#pragma once
// LibFun01: the library's database read helpers, next keys, and the formatting and text
// helpers every window and printout uses.
//
// Database helpers. The caller writes the SQL; every user value travels as a bound
// parameter ("?" in the text, the value in params). Each call opens one forward-only
// recordset and releases it before returning.
//
//   GetScalar  first field of the first row: "" for no row, Null and failure alike.
//   RecExists  whether the query returns a row; false after a failure.
//   GetNextId  Max + 1 of the query's first field, 1 for no row or Null, 0 after a failure.
//
// Failures: these three never throw. A query that cannot run shows the library's critical
// box (text and title per helper, see LibErrors.h) and returns the failure result above,
// which also reports failed() == true and error(). Code that writes (a save inside a
// db::Transaction) must not carry on with a failure read as "nothing found": it uses the
// *OrThrow variants, which show no box and throw db::DbError, so the transaction rolls back
// as the error leaves the save and the save's own handler reports it.

#include "lib/LibResults.h"
#include "platform/db/Connection.h"
#include "platform/ui/NumberRange.h"

#include <QDate>
#include <QString>
#include <cstddef>
#include <cstdint>

namespace lib {

// --- database read helpers -------------------------------------------------------------

ScalarValue GetScalar(db::Connection& cn, const QString& sql, const db::Params& params = {});
Found RecExists(db::Connection& cn, const QString& sql, const db::Params& params = {});
// context only goes into the error box's title.
NextKey GetNextId(db::Connection& cn, const QString& sql, const QString& context = QString(),
                  const db::Params& params = {});

// Throwing variants for use inside a save: no box, db::DbError on failure. A maximum that
// is text not holding a number throws with number kErrTypeMismatch.
ScalarValue GetScalarOrThrow(db::Connection& cn, const QString& sql, const db::Params& params = {});
bool RecExistsOrThrow(db::Connection& cn, const QString& sql, const db::Params& params = {});
std::int64_t GetNextIdOrThrow(db::Connection& cn, const QString& sql, const db::Params& params = {});
// GetScalar (ShowBox) or GetScalarOrThrow (Throw), for a read that serves both.
ScalarValue GetScalar(OnFail mode, db::Connection& cn, const QString& sql, const db::Params& params = {});

// One character of the company option string NewMst.NewRes1: position 1 is the first
// character; a position past the end (or below 1) gives "". A company id without a row
// shows "The requested company information can not be retrieved. (LibFun01/20)" and gives
// "E". Other failures show the coded box "(01/20) " and give "". cn is the system database.
QString GetCompOpt(std::int32_t newId, int position, db::Connection& cn);

// Value of extra field 1 of a product ("" when it has none), read on cnMaster2 of the
// program state, or on the given connection.
QString GetPrdFld1(std::int32_t prdId);
QString GetPrdFld1(std::int32_t prdId, db::Connection& cn);

// --- amounts ---------------------------------------------------------------------------

// An amount as text with `decimals` decimals (2 when decimals <= 0): at least one digit
// before the point, no separators, "-" for negative values, no padding. The value is
// first taken as its shortest decimal form of at most 15 significant digits and then
// rounded half away from zero, so 2.345 gives "2.35", 1.005 "1.01", -0.125 "-0.13".
// A result that rounds to zero carries no sign.
QString FmtAmt(double value, int decimals = 0);
// Text holding a number is formatted as that number; "" gives ""; any other text comes
// back unchanged.
QString FmtAmt(const QString& value, int decimals = 0);
template <std::size_t N>
QString FmtAmt(const char (&value)[N], int decimals = 0)
{
    return FmtAmt(QString::fromUtf8(value), decimals);
}
// Null gives ""; numbers and text as above.
QString FmtAmt(const db::Value& value, int decimals = 0);
QString FmtAmt(const ScalarValue& value, int decimals = 0);
// The number FmtAmt(value, decimals) writes, as a number (the nearest double to it), without
// the text: FmtAmt(v, 2).toDouble() for every value, so 2.675 gives 2.68 and 1.005 gives 1.01.
double RoundAmt(double value, int decimals = 2);
// A value as a box with two decimals shows it: RoundAmt(value, 2).
double R2(double value);

// The largest quantity, rate or amount the program takes (in either sign): its totals and
// printed columns hold amounts up to it to the paisa. A value beyond it, or one that is not a
// finite number, is refused where it is typed or imported.
inline constexpr double kMaxAmount = ui::kMaxNumber;
bool InAmountRange(double value);
// The text of the refusal of a value beyond kMaxAmount.
QString BeyondRangeText();

// True when the text, less surrounding blanks, is one number (sign, digits, one point,
// optional exponent); the number goes to *value.
bool IsNumericText(const QString& text, double* value = nullptr);

// Decimal text of a number with at most 15 significant digits, as the program writes a
// number into text ("1234.5", "-0.25", "1E+20").
QString NumText(double value);

// --- dates -------------------------------------------------------------------------------

// A date as "dd/MMM/yyyy" ("05/Jan/2027"), exactly as QDate::toString with that format writes
// it ("" for an invalid date), without the format parser, for lists that write one per row.
QString DayMonYearText(const QDate& date);
// The same of a date of years 1 to 9999 given by its parts.
QString DayMonYearText(int year, int month, int day);
// The same, `written` itself (no new text) when it already reads so.
QString DayMonYearText(int year, int month, int day, const QString& written);

// --- fixed-width text ------------------------------------------------------------------

// A field of `length` characters: the first `length` characters of a longer text; else
// side "L" (any case) pads with blanks on the right, "R" on the left; any other side "".
QString PadText(const QString& text, int length, const QString& side);
// count blanks; "" for a count below 1.
QString GetSpaces(int count);
// text repeated count times; "" for a count below 1.
QString RepeatStr(const QString& text, int count);

// --- small helpers kept for callers ----------------------------------------------------

// Key filter of numeric text boxes, on character codes: "." (46) passes while the trimmed
// text holds no "." yet; codes 26 and below pass; any other code passes only when it is a
// digit. A refused key gives 0, an accepted one its code. A code that is no character
// (below 0 or above 255) shows the coded box "(01/15) " and gives 0.
int FilterNumKey(const QString& text, int keyCode);
// "**", then " Zero" .. " Nine" for each digit and " Point" for "." of NumText(number),
// then " **". Other characters (a sign, an exponent) are skipped.
QString DigitsToWords(double number);
// Always 0: callers only ever got 0 from it.
int SplitAmtParts(double number);

} // namespace lib
