#pragma once
// The party-wise register as a list, one party at a time: the parties with documents of a
// type in a period are kept in the work table TempAct of DataWork.mdb under the run's key,
// and each party's documents become one row each (date, number, for purchases and purchase
// returns the party's bill, then the amount, discount, tax, gross, add other, less other and
// net), a row of dashes and the party's total row.

#include "reports/trade/TradeRegisters.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

namespace trade {

// The document type and its word by the caller's choice: 1 sales invoices (93), 2 sales
// returns (96), 3 purchases (92), 4 purchase returns (97); nullopt for any other.
struct PartyListType {
    int docId;
    QString word;
};
std::optional<PartyListType> PartyListTypeOf(int intDecide);

struct ListColumn {
    QString caption;
    int widthTwips;
    bool right;
};
std::vector<ListColumn> PartyListColumns(int docId);

// "Party Wise <word> Report": the window's caption, and the heading's start.
QString PartyListCaption(const QString& word);
// "Party Wise <word> Report - from dd-MM-yyyy to dd-MM-yyyy".
QString PartyListTitle(const QString& word, const Period& period);

// The parties (Act1Id) with documents of the type in the period, on the year file.
std::vector<std::int32_t> PartiesWithDocuments(int docId, const Period& period);

// The run's parties written under a new key in one transaction, the previous run (oldKey)
// deleted in it; returns the key. Throws db::DbError.
std::int64_t WritePartyRun(std::int64_t oldKey, const std::vector<std::int32_t>& parties);
// Deletes the run's rows (nothing for key 0). Throws db::DbError.
void DeletePartyRun(std::int64_t key);

struct PartyEntry {
    std::int32_t id = 0;
    QString name;
};
// The run's parties by name.
std::vector<PartyEntry> RunParties(std::int64_t key);
// One party by its id (an empty name when the account is not there).
PartyEntry PartyOf(std::int32_t id);

// The rows of the party's documents of the type in the period, then (when it has any) the
// dashes and the total row; every cell as the list shows it.
std::vector<QStringList> PartyListRows(int docId, std::int32_t partyId, const Period& period);

} // namespace trade
