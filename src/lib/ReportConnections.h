#pragma once
// The program's open connections under the keys report templates name them by.

#include "platform/db/Connection.h"
#include "platform/report/ReportRequest.h"

namespace lib {

// "system", "datset", "master", "year", "format", "settings", "security", "datawork" and
// "stklog": every connection of the program state, whether open or not (a template that
// reads a closed one fails with the engine's message).
report::Connections ReportConnections();

// The page cache of the report connection, in KiB. Whole-year reads group and sort a million
// rows; SQLite's sorter keeps as many bytes in memory before it sorts a run as the page cache
// holds, and one run of 64 MB sorts slower than many small ones that fit the processor's cache.
inline constexpr int kReportPageCacheKiB = 2048;

// A second connection to the open year file for whole-year reads (stock value, stock and
// account reports): read-only, with the small page cache above, so a report neither waits on
// nor slows the year connection that saves use, and sees only committed documents. Opened on
// first use and again when the open year changes. Throws db::DbError when the file cannot be
// opened.
db::Connection& ReportYear();
// Closes it and the reports' connections with other files attached (the company is closed).
void CloseReportYear();

} // namespace lib
