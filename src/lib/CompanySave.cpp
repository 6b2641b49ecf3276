#include "lib/CompanySave.h"

#include "lib/AppState.h"
#include "lib/LibErrors.h"
#include "platform/db/Damage.h"
#include "platform/db/LingeringFiles.h"
#include "platform/ui/MsgBox.h"

#include <optional>
#include <sqlite3.h>

namespace lib {

namespace {

// The engine ended the transaction on its own (after an I/O error or a lock it could not
// wait out).
constexpr std::int32_t kErrNoTransaction = std::int32_t(0x8004D00E);

bool LockConflict(const std::exception& e, const LibError& err)
{
    if (const auto* d = dynamic_cast<const db::DbError*>(&e)) {
        const int primary = d->sqliteCode() & 0xff;
        if (d->sqliteCode() != 0)
            return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
    }
    return err.number == kErrNoTransaction;
}

} // namespace

db::CrossFileTransaction BeginCompanySave(const CompanySaveFiles& files)
{
    AppState& s = App::state();
    std::vector<db::AttachedFile> attached{{db::schema::Master, s.strMasterPath, true}};
    if (files.stockLog)
        attached.push_back({db::schema::StockLog, s.strStkLogPath, false});
    // The counter writes DataWork with every bill: it lingers for the next such save (the
    // request ends with this function, once the transaction has begun or failed to).
    std::optional<db::LingerRequest> linger;
    if (files.dataWork) {
        linger.emplace(s.cnYear, db::schema::DataWork);
        attached.push_back({db::schema::DataWork, s.strDataWorkPath, true});
    }
    if (files.settings)
        attached.push_back({db::schema::Setting, s.strSettingPath, false});
    return db::CrossFileTransaction(s.cnYear, attached);
}

Refusal SaveErrorRefusal(const std::exception& e, const SaveErrorBoxes& b, std::int64_t busyId)
{
    const LibError err = LibError::From(e);
    Refusal r;
    const auto* d = dynamic_cast<const db::DbError*>(&e);
    if (!b.endedText.isEmpty() && err.number == kErrNoTransaction)
        r = Refuse(b.endedText, b.busyTitle, b.busyIcon);
    else if (d && db::IsDamageCode(d->sqliteCode()))
        // Saving again cannot help: the text names the damaged file.
        r = Refuse(QStringLiteral("(Saving): ") + err.description, b.errorTitle, b.errorIcon);
    else if (LockConflict(e, err))
        r = Refuse(b.busyText + (b.busyNamesId ? QString::number(busyId) : QString()), b.busyTitle, b.busyIcon);
    else
        r = Refuse(QStringLiteral("(Saving): ") + err.description + QLatin1Char(' ') + QString::number(err.number) +
                       QLatin1Char(' ') + err.source + b.errorTail,
                   b.errorTitle, b.errorIcon);
    r.reason = b.reason;
    r.error = err;
    return r;
}

std::optional<Refusal> RunCompanySave(const CompanySaveRun& run)
{
    for (int attempt = 0;; ++attempt) {
        try {
            std::optional<Refusal> refused;
            {
                db::CrossFileTransaction tr = BeginCompanySave(run.files);
                refused = run.writes(tr.connection());
                if (!refused)
                    tr.Commit();
            }   // a refused run is rolled back here
            return refused;
        } catch (const std::exception& e) {
            if (attempt == 0 && LibError::From(e).number == db::ErrNo::Duplicate) {
                if (run.beforeRetry)
                    run.beforeRetry();
                continue;
            }
            return SaveErrorRefusal(e, run.boxes, run.busyId ? run.busyId() : 0);
        }
    }
}

SaveErrorBoxes BillSaveBoxes(int reason)
{
    SaveErrorBoxes b;
    b.busyTitle = QStringLiteral("Help message - Save bill after some time");
    b.busyIcon = ui::vbInformation;
    b.errorTail = QStringLiteral("\r\rPlease save this bill after some time.");
    b.errorTitle = QStringLiteral("Informative message");
    b.errorIcon = ui::vbExclamation;
    b.reason = reason;
    return b;
}

} // namespace lib
