#pragma once
// Accounts of a company: the ActMst row (name, code, group) and its ActDet row of party
// details in the company's master file, read, checked, saved and deleted without any
// window. The account window and its search list are thin layers over this.
//
// The window shows an account in boxes (AccountEntry) and the tables hold columns
// (Account). Most boxes map to one column cut to the column's width; the ECC box carries
// two numbers, the ECC number in its first 20 characters and the drug licence number
// after them (stored as a blank followed by that rest). A box the user left as it was
// shown keeps the stored value of its column(s) exactly, so saving an account unchanged
// changes none of its numbers.

#include "masters/AccountGroupStore.h"

#include <QHash>
#include "lib/Result.h"

#include <QString>
#include <optional>
#include <vector>

namespace db {
class Connection;
}

namespace masters {

// A detail box and the ActDet column it fills.
struct AccountDetailField {
    const char* column;
    const char* box;
    const char* caption;     // the box's label
    int length;              // characters the box takes, and the column keeps
};
// Every plain detail box, in the window's order (the ECC box is apart).
const std::vector<AccountDetailField>& AccountDetailFields();

inline constexpr const char* kEccBox = "TxtEccNo";
inline constexpr int kEccBoxLength = 50;
inline constexpr int kEccNoLength = 20;     // characters of the box that are the ECC number
inline constexpr int kDlNoLength = 35;      // DLNo: a blank and the drug licence number
inline constexpr int kAccountNameLength = 50;
inline constexpr int kAccountCodeLength = 15;
inline constexpr int kDetailNameLength = 30; // MName and MSirName

// Party kinds (CboMType, ActDet.MType) and pharma party types (cboActType, first character
// of ActDet.MWLL), in list order, with their item data.
struct AccountListItem {
    const char* caption;
    int data;
};
const std::vector<AccountListItem>& PartyKinds();     // None 4, Manufacturer 1, Importer 2, Supplier 3
const std::vector<AccountListItem>& PartyTypes();     // Super Stockist 1 ... End Customer 4

// The account as stored.
struct Account {
    int id = 0;
    QString name;                      // ActName
    QString code;                      // ActUsrCode1
    int groupId = 0;                   // ActGrpId
    bool hasDetail = false;            // an ActDet row exists
    QHash<QString, QString> columns;   // ActDet text columns by name (MAdd1, ..., EccNo, DLNo, MWLL, MName)
    int partyKind = 0;                 // ActDet.MType; 0 = none
    int partyType = 0;                 // numeric value of the first character of ActDet.MWLL; 0 = none
    QString Column(const char* name) const { return columns.value(QString::fromLatin1(name)); }
};

// The account as the window shows it.
struct AccountEntry {
    int id = 0;
    QString name;
    QString code;
    int groupId = 0;
    QHash<QString, QString> boxes;     // detail box name -> text, the ECC box included
    int partyKind = 0;
    int partyType = 0;
    QString Box(const char* name) const { return boxes.value(QString::fromLatin1(name)); }
};

// The ECC box's text for the two stored numbers, and back.
QString EccBoxText(const QString& eccNo, const QString& dlNo);
void SplitEccBox(const QString& box, QString* eccNo, QString* dlNo);

// What the boxes show for a stored account.
AccountEntry EntryFromAccount(const Account& account);
// The columns to store for what the boxes hold. With the account as it was loaded and the
// boxes as they were shown, a box left unchanged keeps its stored column(s).
Account AccountFromEntry(const AccountEntry& typed, const Account* stored = nullptr,
                         const AccountEntry* shown = nullptr);

// Why an account may not be saved or deleted (the refusal carries its box and the account
// window's control that takes the focus).
enum class AccountRefused { None, Reserved, Invalid, RecordGone, InUse, FileMissing };

// Refused "Upto 30 are reserved accounts, ..." for ids 1 to 30 (and an empty id, 0).
lib::Result<> CheckReservedAccount(int id);

struct AccountSearchRow {
    int id = 0;
    QString name;            // trimmed
    QString code;
};

class AccountStore {
public:
    AccountStore(db::Connection& master, int newId, int oldId, int locId);

    // The id a new account gets: the largest id + 1, at least 31. Throws db::DbError.
    int NextId();

    // The account of that id (with hasDetail false and empty details when it has no
    // ActDet row), nullopt when there is none. Throws db::DbError.
    std::optional<Account> Load(int id);

    // The company's accounts outside group 0, by name. Throws db::DbError.
    std::vector<AccountSearchRow> List();

    // The type code (ASST, CASH, ...) of a group, "" when there is none. Throws db::DbError.
    QString GroupType(int groupId);

    // The first reason the account may not be saved; ok when it may. Names and codes
    // compare trimmed and case-blind, through bound values. Throws db::DbError.
    lib::Result<> Validate(const Account& account);

    // Writes ActMst and ActDet in one transaction: a new account takes the next id (at
    // least 31); the name is stored in capitals. Checks again under the write lock; a
    // refusal writes nothing. A database error rolls the whole save back and throws
    // db::DbError. account.id holds the id written.
    lib::Result<> Save(Account& account, bool newMode);

    // Why the account may not be deleted: a reserved id, a year file that cannot be opened,
    // or a use of the account in any year of the company (OldMst on `system`, the year
    // files in `folder`) or in the masters; ok when it may. Throws db::DbError when a
    // check cannot run.
    lib::Result<> CheckDelete(int id, db::Connection& system, const QString& folder);

    // Deletes the account and its ActDet row in one transaction, after CheckDelete has run
    // again under the write lock (a document saved meanwhile on another computer keeps the
    // account): its refusal deletes nothing. Ok when deleted, also when the account was
    // gone already. Throws db::DbError after rolling back.
    lib::Result<> Delete(int id, db::Connection& system, const QString& folder);

private:
    lib::Result<> CheckYear(int id, const QString& path, int oldId);
    lib::Result<> CheckMasters(int id);

    db::Connection& cn_;
    int newId_;
    int oldId_;
    int locId_;
};

// Reads the shared party list (App::state().rsActList) again, so that entry forms see
// accounts saved or deleted since the company was opened. Failures leave it as it was.
void ReloadPartyList();

} // namespace masters
