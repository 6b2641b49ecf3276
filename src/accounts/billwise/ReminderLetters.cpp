/*
 * Lists the debtors who owe on a date and keeps the work rows of a letter run. DebtorsInDebit
 * returns its rows unticked; the caller ticks some and passes them to WriteLetterRun, whose
 * returned key is needed to replace or delete that run later.
 */
#include "accounts/billwise/ReminderLetters.h"

#include "lib/ActBal.h"
#include "lib/LibFun01.h"
#include "platform/db/Connection.h"
#include "lib/WorkTransaction.h"

namespace billwise {

std::vector<DebtorRow> DebtorsInDebit(db::Connection& master, db::Connection& year, std::int32_t newId,
                                      std::int32_t oldId, const QDate& date,
                                      const std::function<void(int, int)>& progress)
{
    // The accounts are collected before any balance is computed, so that progress can report the
    // full count from the first call.
    std::vector<std::pair<std::int32_t, QString>> accounts;
    for (db::Recordset rs = master.OpenRecordset(QStringLiteral("Select ActId, ActName from ActMst where ActGrpId = ? "
                                                                "And NewId = ? order by ActName"),
                                                 {kDebtorsGroup, newId});
         !rs.EOF_(); rs.MoveNext())
        accounts.emplace_back(std::int32_t(rs[0].toInt()), rs[1].toString());
    std::vector<DebtorRow> out;
    int done = 0;
    for (const auto& [actId, name] : accounts) {
        const double bal = lib::QAActBalOrThrow(actId, date, QStringLiteral("Cl"), year, std::int16_t(newId),
                                                std::int16_t(oldId), 0);
        // Zero and credit balances are left out: 1250.00 is listed, 0 and -300.00 are not.
        if (bal > 0)
            out.push_back({name, lib::FmtAmt(bal, 2), actId, false});
        // Called for accounts left out as well, so done reaches the count at the end.
        if (progress)
            progress(++done, int(accounts.size()));
    }
    return out;
}

std::int64_t WriteLetterRun(db::Connection& dataWork, std::int64_t oldKey, const std::vector<DebtorRow>& rows)
{
    lib::WorkTransaction tr(dataWork);
    dataWork.Execute(QStringLiteral("Delete from RemLet where RemLetId = ?"), {oldKey});
    // Taken after the delete, so the old run's rows no longer count towards the maximum and its
    // key may be given out again.
    const std::int64_t key = lib::GetNextIdOrThrow(dataWork, QStringLiteral("Select max(RemLetId) from RemLet"));
    // With no row ticked nothing is inserted, and the key returned has no rows.
    for (const DebtorRow& r : rows)
        if (r.ticked)
            dataWork.Execute(QStringLiteral("Insert into RemLet (RemLetId, ActId, DrBal) values (?, ?, ?)"),
                             {key, r.actId, db::Val(r.drBal)});
    tr.Commit();
    return key;
}

void DeleteLetterRun(db::Connection& dataWork, std::int64_t key)
{
    // Key 0 stands for no run, and no transaction is opened for it.
    if (key == 0)
        return;
    lib::WorkTransaction tr(dataWork);
    dataWork.Execute(QStringLiteral("Delete from RemLet where RemLetId = ?"), {key});
    tr.Commit();
}

} // namespace billwise
