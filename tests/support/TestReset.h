#pragma once
// What a test leaves behind is taken down before the next one starts (TestMain.cpp calls
// this after each test), so every test starts as the first one did.

#include <QStringList>

namespace testsupport {

// Deletes every window (deleted rather than closed: a window's close can ask a question),
// unregisters the forms of the program's registry that were not in `formsBefore`, and
// closes the program state's connections and starts it afresh, and gives the clock the
// machine's date back.
void TakeDownWhatTheTestLeft(const QStringList& formsBefore);

} // namespace testsupport
