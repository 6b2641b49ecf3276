#pragma once
// The machine's clock: the one place the program reads today's date and the time of day.
// A document's own dates come from the document; the clock only proposes a new document's
// date and stamps when a row was written, a file was copied or a page was printed.

#include <QDate>
#include <QDateTime>

namespace sys {

// Today's date: the machine's, unless a test set another (SetToday).
QDate Today();
// Now: Today() with the machine's time of day.
QDateTime Now();

// Makes Today() give `date` from now on (tests: a machine whose date lies outside the open
// year); an invalid date gives the machine's date back. Safe from any thread.
void SetToday(const QDate& date);
// The machine's date again.
void ResetToday();

} // namespace sys
