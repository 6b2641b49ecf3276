#pragma once
// Deleting the data of the open company year: every transaction of the year, with or without
// the company's accounts or products, all but the opening stock and balances, or the cash
// documents and cash vouchers of chosen kinds. The window frmDelDat asks its questions first
// (the walk of the cash kinds asks one per voucher or document that needs it), then one
// DeleteData runs every deletion in one transaction on the year connection with the company
// master file attached: all of it is kept, or none.
//
// The master file is shared by every year of the company, so an account or product another
// year names stays (masters::FindMasterUse). Ids 1 to 30 of accounts and groups are never
// deleted.

#include "lib/Result.h"
#include "platform/ui/MsgBox.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace db {
class Connection;
}

namespace maintenance {

// The window's options.
enum class DelOption { AccountsAndTransactions, ProductsAndTransactions, Transactions, CashTransactions, TransNoOpening };

// The kinds of cash transactions ticked.
struct CashKinds {
    bool sale = false, salRet = false, purchase = false, purRet = false, rec = false, pay = false, dc = false,
         grn = false;
    bool Any() const { return sale || salRet || purchase || purRet || rec || pay || dc || grn; }
    // File1.DocId of the ticked voucher kinds, quoted, receipt first ("" when none).
    QString VoucherTypes() const;
    // DocIdDef.DocType codes of the ticked document kinds, quoted ("" when none).
    QString DocTypes() const;
};

// One cash voucher or document the walk met, and whether it goes.
struct CashItem {
    bool voucher = false;
    std::int64_t id = 0;          // File1Id or SPId
    int docId = 0;
    QString docPref;
    std::int64_t docNo = 0;
    std::int32_t actId = 0;       // a document's party
    // A voucher made from a document: its link, the document (or commission entry) and module.
    std::int64_t linkId = 0, linkedId = 0;
    int linkedMdl = 0;
    bool chosen = false;          // deleted with the rest
};

// A question of the walk: its text, MsgBox style and title.
struct CashQuestion {
    QString text;
    int style = 0;
    QString title;
};

// The vouchers (of groups of type CASH) and documents (whose party's group is of type CASH)
// of the ticked kinds, in the order the deletion meets them, none chosen yet. Throws
// db::DbError.
std::vector<CashItem> ListCashTrans(const CashKinds& kinds);

// The question a voucher asks before it goes: none when it was made from no document (it
// goes); else the box whose Yes lets it go. Fills the item's link. Throws db::DbError.
std::optional<CashQuestion> ConfirmVoucherDel(db::Connection& cn, CashItem& item);
// Why a document cannot go (a bill or purchase was made from it, commission was given for
// it, another document uses its retail codes): the box that says so; none: it goes. Throws
// db::DbError.
std::optional<lib::Refusal> ConfirmDocDel(db::Connection& cn, const CashItem& item);

// The walk: lists the cash transactions and asks each its question (ui::MsgBox), showing the
// box of a document that cannot go. No transaction is open meanwhile. A failed read comes back
// as its box.
lib::Result<std::vector<CashItem>> WalkCashTrans(const CashKinds& kinds);

// The deletions of each option, inside the caller's transaction on cn (the year connection
// with the master file attached). Throw db::DbError.
void DelTransactions(db::Connection& cn);
void DelTransNoOpening(db::Connection& cn);
void DelAccounts(db::Connection& cn);
void DelProducts(db::Connection& cn);
void DelCashTrans(db::Connection& cn, const std::vector<CashItem>& items);

// Runs the option's deletions (the chosen cash items for CashTransactions) in one transaction
// over the year and master files. A failure rolls back everything and comes back as its box.
lib::Result<> DeleteData(DelOption option, const std::vector<CashItem>& items = {});

// The tables each option empties, in order.
extern const std::vector<const char*> kDelTransTables;
extern const std::vector<const char*> kDelTransNoOpTables;
extern const std::vector<const char*> kDelProductTables;

inline const QString kDelAskText = QStringLiteral("Are you sure you want to delete data?");
inline const QString kDelDoneText = QStringLiteral("Deleted sucessfully complete data.");
inline const QString kDelDoneTitle = QStringLiteral("Confirmation message");

} // namespace maintenance
