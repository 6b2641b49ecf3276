#pragma once
// What the stock ledgers share: the choice of a run (period, godown, unit), the product and
// the names a run reads once (document directions, parties, units, groups), the rows of the
// work table StkLdgr and their writer, and the look-ups of the windows (by code or name, with
// bound values, so a name with an apostrophe is found).
//
// A run reads the year file first and then writes its rows in one transaction on the work
// file (DataWork.mdb) under a run key of its own (lib::NewRunKey); its row keys (TempId) count
// from 1 within the run, and the lots of a FIFO row (TempStkRate) are found by the run key and
// the row key and read in the order of their SeqNo. Nothing here shows a box: a database error
// throws db::DbError.

#include "platform/db/Connection.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

namespace stockledger {

// The choice of a run. unitChoice: 0 "Base Unit", 1 "Second Unit", 2 "Third Unit".
struct StockScope {
    std::int16_t newId = 0, oldId = 0, locId = 0;
    std::int16_t gdnId = 0;   // 0: every godown
    QDate from, to;           // both days included
    int unitChoice = 0;
};

// The scope of the open company and year with the window's choices.
StockScope ScopeOf(const QDate& from, const QDate& to, std::int16_t gdnId, int unitChoice);

// A product as the builds read it (PrdMst).
struct Product {
    std::int32_t id = 0;
    QString name, code;
    std::int32_t grpId = 0;
    std::int16_t unit1 = 0, unit2 = 0, unit3 = 0;
};
std::optional<Product> ReadProduct(db::Connection& master, std::int32_t prdId);
// The company's products of the sub groups, by PrdId.
std::vector<Product> ProductsOfGroups(db::Connection& master, std::int16_t newId, const std::vector<std::int32_t>& grpIds);

// The unit a product's ledger is shown in: 0 (the base quantities) for "Base Unit", else the
// product's second or third unit, which is 0 for a product without it.
std::int16_t ChosenUnit(const Product& p, int unitChoice);

// The names a run reads once, not per line. The accounts' names are read as the run's rows
// name them, each once: a company may have thousands, a first screen names a few.
class RunNames {
public:
    // Directions from the catalogue (cnDatSet), the units, the product groups; the company's
    // account names from `master` when asked for (the connection is kept). Throws
    // db::DbError.
    static RunNames Read(db::Connection& datSet, db::Connection& master, std::int16_t newId);

    // "IN", "OUT" or another direction (empty for a type the catalogue does not know).
    QString Direction(int docId) const;
    // The company's account's name (empty for an account it does not have). Throws
    // db::DbError.
    QString Account(std::int32_t actId) const;
    // The names of the accounts not read yet, read in one statement, so that the rows of a
    // part of a run name them without a read each. Throws db::DbError.
    void ReadAccounts(const std::vector<std::int32_t>& actIds) const;
    // The particulars of a movement line: "Excess of Stock" and "Shortage of Stock" for the
    // stock adjustments, else the party's name (empty without one).
    QString LineParty(const QString& docType, std::int32_t actId) const;
    QString UnitShort(std::int32_t unitId) const;
    // The product's sub group and main group names, trimmed and in upper case.
    QString SubGroup(std::int32_t grpId) const;
    QString MainGroup(std::int32_t grpId) const;

private:
    std::unordered_map<int, QString> directions_;
    std::unordered_map<std::int32_t, QString> units_, subGroups_, mainGroups_;
    db::Connection* master_ = nullptr;
    std::int16_t newId_ = 0;
    mutable std::unordered_map<std::int32_t, QString> accounts_;   // those read so far
};

// One StkLdgr row. A window writes the columns it fills: the group, source and unit columns
// only with `full` (the tree and the free quantity), RctQty, IsuQty and ClStk only when the
// line `moves` (a type neither "IN" nor "OUT" leaves them empty).
struct LedgerRow {
    std::int32_t prdId = 0;
    QString prdName;
    QDate docDate;
    QString docNo, docType, partyName;
    double opQty = 0;
    bool moves = true;
    double rctQty = 0, isuQty = 0, clStk = 0;
    double rate = 0;
    bool full = false;
    QString prdSubGrp, prdMnGrp;
    std::int64_t trnId = 0;
    int docId = 0;
    int docUnitId = 0;
    QString unit;
};

// A FIFO lot: the stock left at one rate.
struct Lot {
    double balQty = 0;
    double rate = 0;
};

// Writes the rows of one run inside the caller's transaction.
class LedgerWriter {
public:
    LedgerWriter(db::Connection& dataWork, std::int64_t key) : cn_(dataWork), key_(key) {}
    // The row's TempId. Throws db::DbError.
    std::int64_t Add(const LedgerRow& row);
    // The lots that stand after the row, in their order. Throws db::DbError.
    void AddLots(std::int64_t tempId, const std::vector<Lot>& lots);
    std::int64_t Key() const { return key_; }
    std::int64_t Rows() const { return lastTempId_; }

private:
    db::Connection& cn_;
    std::int64_t key_;
    std::int64_t lastTempId_ = 0;
};

// A window's run replaced by a new one: a new key, then in one transaction the previous run's
// rows and lots (oldKey) and any leftovers under the new key deleted, write(writer) and the
// commit. Returns the new key. Throws db::DbError: nothing stays under the new key.
std::int64_t ReplaceStkLdgrRun(db::Connection& dataWork, std::int64_t oldKey,
                              const std::function<void(LedgerWriter&)>& write);
// Deletes a run's rows and lots in a transaction of its own (nothing for key 0).
void DeleteStkLdgrRun(db::Connection& dataWork, std::int64_t key);

// "From date : dd/MM/yyyy    To Date : dd/MM/yyyy" and "  For Godown : <name>" or
// "  For All Godowns"; `fromWord` is the first words ("From date : ", "From Date : ").
QString DateValuesText(const QDate& from, const QDate& to, std::int16_t gdnId, const QString& gdnName,
                       const QString& fromWord = QStringLiteral("From date : "));

// Look-ups of the windows, trimmed and case-blind, on the master connection; 0 or empty when
// nothing matches. Throw db::DbError.
std::int32_t ProductIdByCode(const QString& code);
std::int32_t ProductIdByName(const QString& name);
QString ProductCode(std::int32_t prdId);
QString ProductName(std::int32_t prdId);
std::int16_t GodownIdByName(const QString& name);
// The company's godowns of the current location by name, and its products by name.
QStringList GodownNames();
QStringList ProductNames();

// The rate of the product's opening stock: its first opening-stock row of the year (types
// 84, 85, 98, 99, in stored order), BasRate for unit 0, else its Rate converted to the unit;
// 0 without a row. `docId` and `unitId` receive the row's type and unit (0 without one).
double OpeningRate(db::Connection& year, std::int16_t newId, std::int16_t oldId, std::int32_t prdId,
                   std::int16_t unit, int* docId = nullptr, int* unitId = nullptr);

} // namespace stockledger
