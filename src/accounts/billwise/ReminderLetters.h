#pragma once
// Reminder letters for payment: the accounts of the debtors group (group 4) whose closing
// balance on a date is a debit, and the work rows (RemLet, DataWork.mdb) of the parties ticked
// for a letter, under a run key.

#include <QDate>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

namespace db {
class Connection;
}

namespace billwise {

inline constexpr std::int32_t kDebtorsGroup = 4;

struct DebtorRow {
    QString name;
    QString drBal;          // FmtAmt of the balance
    std::int32_t actId = 0;
    bool ticked = false;
};

// The accounts placed directly in the debtors group with a balance above 0 at the end of the
// date, by name; progress(done, count) per account. Throws db::DbError.
std::vector<DebtorRow> DebtorsInDebit(db::Connection& master, db::Connection& year, std::int32_t newId,
                                      std::int32_t oldId, const QDate& date,
                                      const std::function<void(int, int)>& progress = {});

// Replaces the run oldKey by the ticked rows under the next key (in list order), in one
// transaction on DataWork.mdb; returns the new key. Throws db::DbError.
std::int64_t WriteLetterRun(db::Connection& dataWork, std::int64_t oldKey, const std::vector<DebtorRow>& rows);
// Deletes a run's rows. Throws db::DbError.
void DeleteLetterRun(db::Connection& dataWork, std::int64_t key);

} // namespace billwise
