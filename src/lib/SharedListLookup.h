#pragma once
// Look-ups in the shared lists read at company opening (rsPrdList, rsPrdFind, rsPrdSrch,
// rsUnitList, rsActList of the program state), for the type-ahead of product combos that
// must not query the database at every key:
//
//   combo->clear();
//   lib::OpnPrd(typed, App::state().rsPrdSrch);
//   lib::AddPrdNames(combo, App::state().rsPrdSrch);
//
// A list keeps the row a look-up left it on (SharedList::position).

#include "lib/AppState.h"

#include <QString>

class QComboBox;

namespace lib {

// The field of the first row whose column equals the value (numbers by value, texts
// case-blind); "" when the list is empty, no row matches or the field is Null. The list is
// left on the row found, or past its last row. A column or field the list does not have
// shows the box "Kestrova internal error(GetData)" and gives "".
QString GetData(SharedList& list, const QString& column, const db::Value& value, const QString& field);

// Moves a product list to the first product whose name begins with the typed text (any
// case): from the row found last (kept for every list between calls) onward, else from the
// list's first row; a text no name begins with leaves the list on its first row. An empty
// text moves the list to its first row and keeps the row found last.
void OpnPrd(const QString& typed, SharedList& list);

// A mark of the company's product rows as they stand in the master file (their number, the
// highest id, and sums over names, codes, units and groups): a list read with one mark is
// read again when the mark has changed, whoever added or changed a product (the product
// master, the opening stock's import, another computer). Throws db::DbError.
QString ProductListStamp(db::Connection& cn, std::int16_t newId);

// Forgets the row OpnPrd found last (a new company opens new lists).
void ResetOpnPrd();

// Adds the names (PrdName, UnitSName, ActName) of at most ten rows from the list's row on to
// the combo, moving the list past each; the combo is not cleared first.
void AddPrdNames(QComboBox* combo, SharedList& list);
void AddUnitNames(QComboBox* combo, SharedList& list);
void AddActNames(QComboBox* combo, SharedList& list);

} // namespace lib
