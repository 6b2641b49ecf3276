#pragma once
// A machine whose date lies outside the open year (the test company's year is 2010-11), and
// where a data file holds that date: a document's dates come from the document, so after a
// save with the clock set to the machine's day no column of the year file holds it.
//
//   sys::SetToday(testsupport::kMachineDay);   // reset after each test
//   ... save a document dated 22/06/2010 ...
//   EXPECT_EQ(testsupport::ColumnsOnDay(year(), testsupport::kMachineDay), QStringList());

#include <QDate>
#include <QStringList>

namespace db {
class Connection;
}

namespace testsupport {

inline const QDate kMachineDay(2026, 12, 15);

// "Table.Column" of each column of the connection's main file with a value on `day` (a date,
// or a date and time, stored as dates are), in table and column order.
QStringList ColumnsOnDay(db::Connection& cn, const QDate& day);

} // namespace testsupport
