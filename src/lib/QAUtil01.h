#pragma once
// QAUtil01: small utilities forms call around their controls (choosing a combo item,
// starting dates of date pickers, offering a new product in open product combos, names
// made fit for the database), and a few older helpers kept for callers.
//
// Combo item data is the item's Qt::UserRole data (a whole number).
// Failures show the information box "Informative message" with the procedure's context
// label, then the error's description, number and source, and the procedure goes on.

#include "lib/Result.h"
#include "platform/db/Value.h"

#include <QDate>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QWidget;

namespace db {
class Connection;
}

namespace lib {

// A combo whose dynamic property "Sorted" is true keeps its items in alphabetical order.
inline constexpr const char* kSortedProperty = "Sorted";

// Chooses a combo item:
//  - text not empty: the first item whose text, trimmed and in any case, equals the text
//    trimmed. No such item: an editable combo shows the text with no current item; a
//    list-only combo is left with no current item and shows the box "(Util-01/04) ".
//  - text empty and itemData above 0: the first item carrying that item data; none keeps
//    the selection as it was.
//  - otherwise no current item (an editable combo's text emptied too).
// Only the chosen item becomes current, so the combo's change handlers run once.
void SelCboItem(QComboBox* combo, std::int32_t itemData, const QString& text);

// Shows in an editable name list what was found for a code typed beside it: the item carrying
// the id becomes current, so the list dropped open on the way on highlights it and Enter there
// keeps it; an id that no item carries shows the name with no current item.
void ShowFoundItem(QComboBox* combo, std::int32_t itemData, const QString& name);

// Fills the combo anew with the rows of sql on cn: the second column's text with the first
// column's id as item data; none chosen. Throws db::DbError.
void FillIdItems(QComboBox* combo, db::Connection& cn, const QString& sql, const db::Params& params);

// Gives every date picker of the form (QDateTimeEdit) the starting date of a document:
// dtWorkDate when inside the open year, else today when inside, else the year's first day
// when today is before the year and its last day when after (see DefaultDocDate). With no
// year open the pickers keep their dates and the box "(Util-01/03) " shows.
void SetDtpDefault(QWidget* form);

// Adds the product as a new item (item data prdId) to every combo box named cboPrd or
// cmbPrd (any case) on every open window; a sorted combo puts it in its place. A control
// named cboPrd that is not a combo box shows the box "(Util-01/01) " and is passed over.
void AddPrdToCbos(std::int32_t prdId, const QString& name);

// The text trimmed, without any apostrophe, trimmed again.
QString StripApos(const QString& text);

// --- older helpers -----------------------------------------------------------------------

// Adds an item; item data above 0 is stored with it (otherwise the item has none, read as 0).
void AddCboItem(QComboBox* combo, const QString& text, std::int32_t itemData);

// Reads a date written day first: "dd/MM/yyyy", "d-M-yy", "dd.MM.yyyy", "dd/MMM/yyyy",
// "dd MMMM yyyy" and the like (separators / - . blank, month as number, short or full
// English name, two-digit years 00-29 as 2000s and 30-99 as 1900s), or year first as
// "yyyy-MM-dd"; a trailing time of day is allowed and dropped. Invalid when unreadable.
QDate DayFirstDate(const QString& text);
// DayFirstDate; an empty text gives an invalid date without a box, an unreadable one the
// box "(Util-01/02) " and an invalid date.
QDate TextToDt(const QString& text);

// Replaces each occurrence of the one-character text chr by replacement (removes it when
// replacement is empty). A chr that is not one character leaves the text as it is.
QString ReplaceChr(const QString& text, const QString& chr, const QString& replacement);

// Gives a document's bill-wise adjustment rows (AgA1 and AgA2 of the company, year and
// document type) its new prefix and number. Shows no box: a failure throws db::DbError to
// the caller's save. Returns the rows changed.
int RenumAgA(db::Connection& cn, const QString& oldPref, std::int32_t oldNo, const QString& newPref,
             std::int32_t newNo, std::int32_t docId, std::int32_t newId, std::int32_t oldId);

// Whether the company has a year (OldMst on cn, the system database) ending the day before
// date. Failure: box "(Util-01/20 Check Last Year) " titled "Information message", false.
bool ChkLastYear(const QDate& date, std::int32_t newId, std::int32_t oldId, db::Connection& cn);
// That previous year's data file opened, or nullptr when there is none. Failure: box
// "(Util-01/19 Last connection) " titled "Information message", nullptr.
std::unique_ptr<db::Connection> OpenLastYearCn(const QDate& date, std::int32_t newId, std::int32_t oldId,
                                               db::Connection& cn);

// Adds a product of one name part to the company's masters (cn, the master file): the name
// goes into PrdMst1 unless there already (matched trimmed, in any case), then a PrdMst row
// under the next key with that name, type "3", the company's first sub group, base unit 1,
// no batch control ("0") and part 1. One transaction. Returns the new PrdId; 0 for an empty
// name and after a failure, shown in the box "(Util-01/05) ".
std::int32_t AddPrdMst1(const QString& name, std::int32_t newId, db::Connection& cn);

// Creates a product from a name of up to 200 characters: its 40-character slices become
// name parts 1 to 5 (each added when missing), and the PrdMst row takes type "3", base
// unit 1, the sub group chooseSubGroup gives (0 or less: nothing is created, 0 returned)
// and as batch control the second character of the company option string ("0" when it has
// none). An empty name creates nothing. One transaction. Failure: box "Adding product in master: " titled
// "Informtive message", 0.
std::int32_t AddPrdInMst(const QString& name, std::int32_t newId, db::Connection& cn,
                         const std::function<std::int32_t()>& chooseSubGroup);

// --- rate list recording from sales lines -------------------------------------------------

// Keeps the latest sales rate of a product in the rate list PrtyWRate (company master file) in
// step with a rate billed (kind 1, a sales line; other kinds record nothing). Party step, when
// actId is above 0 and partyFlag is 1: the latest party row ("2", that account) dated on or
// before the bill's day decides: none, or one of an earlier day whose SalRate differs (an empty
// SalRate counts as equal), adds a row dated the bill date; one of the bill's day is
// overwritten; otherwise nothing. General step, when genFlag is 1: the same over the general
// rows ("1", any account), written with account 0.
//
// Writes on cn: the master connection, or a connection with the master file attached as
// db::schema::Master (the sales save's own), whose "Mst.PrtyWRate" is then written. Inside
// the caller's transaction each write is a savepoint, so the rows go or stay with the
// caller's save; called alone each write is a transaction of its own. A failing step is rolled
// back and the steps after it still run. The first failure comes back as its box; it has been
// shown already when no transaction was open on cn (a caller holding one shows it after its
// commit, so no box waits while the file is locked): "(QAUtil01.UpRatePrd) " for a read,
// "(Util-01/) " for a write, titled "Informative message".
std::optional<Refusal> UpRatePrd(db::Connection& cn, std::int32_t prdId, const QDate& billDate, std::int32_t actId,
                                 int kind, double rate, std::int16_t newId, int genFlag, int partyFlag);

} // namespace lib
