#pragma once
// A party's (or an account group's) bill-wise items as they stood on a date: each item dated
// up to that date with its balance, the item's amount less the adjustments against it dated
// up to that date. The outstanding, group and ageing reports read the items through here.

#include "accounts/billwise/BillWise.h"

#include <QDate>
#include <QString>
#include <cstdint>
#include <vector>

namespace db {
class Connection;
}

namespace billwise {

// Which items: those of one party or of one group, of one side or both, of every document
// type or of a fixed class (lib::kSalDocIds, lib::kPurDocIds), dated up to asOn.
struct ItemFilter {
    std::int32_t newId = 0, oldId = 0, locId = 1;
    std::int32_t actId = 0;            // the party; 0 with grpId set: the group's items
    std::int32_t grpId = 0;
    QString side;                      // kDebit, kCredit or "" for both
    const char* docClass = nullptr;    // a class list, or nullptr for every type
    QDate asOn;
    bool byDueDate = false;            // ordered by DueDate (else by AgA1Id)
};

struct OutstandingItem {
    std::int64_t agA1Id = 0;
    std::int32_t docId = 0;
    QString docPref;
    std::int64_t docNo = 0;
    QDate docDate, dueDate;
    std::int32_t actId = 0;
    QString actEffect;
    Paise docAmt = 0;
    Paise balance = 0;   // docAmt less the adjustments against it dated up to asOn
};

// Throws db::DbError.
std::vector<OutstandingItem> ReadOutstandingItems(db::Connection& year, const ItemFilter& filter);

} // namespace billwise
