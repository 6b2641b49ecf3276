#pragma once
// The program's open connections under the keys report templates name them by.

#include "platform/report/ReportRequest.h"

namespace lib {

// "system", "datset", "master", "year", "format", "settings", "security", "datawork" and
// "stklog": every connection of the program state, whether open or not (a template that
// reads a closed one fails with the engine's message).
report::Connections ReportConnections();

} // namespace lib
