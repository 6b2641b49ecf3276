#pragma once
// Quick creation of a party from an entry form: when the party typed in an entry form is
// not in the masters, the form calls AddParty, which opens the account window ready for a
// new account with the typed name (in capitals) and the group the form chose. The user
// completes and saves the account there; AddParty itself writes nothing.

#include <QString>

namespace masters {

class frmActMst;

// Opens (or reuses) the account window in new mode with the name and the group (entry
// forms pass 4 debtors, 5 creditors or 6 sales accounts); a group id that does not exist
// leaves the group box empty. Whatever the window was showing is dropped first, so no
// detail of another account is carried into the new one. Returns the window.
frmActMst* AddParty(const QString& partyName, int actGrpId);

} // namespace masters
