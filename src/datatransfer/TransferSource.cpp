// The source of a transfer checked before anything is written, and the whole run.
#include "datatransfer/TransferDocs.h"
#include "datatransfer/TransferFiles.h"
#include "datatransfer/TransferRun.h"
#include "datatransfer/TransferTables.h"

#include "lib/AppState.h"
#include "lib/CompanySave.h"
#include "lib/MasterCopies.h"
#include "platform/db/Damage.h"
#include "platform/sys/Clock.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/ui/MsgBox.h"
#include "shell/CompanyOpening.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QSaveFile>
#include <QSet>

namespace datatransfer {

namespace {

QString Dmy(const QDate& d)
{
    return QLocale::c().toString(d, QStringLiteral("dd-MMM-yyyy"));
}

// For the run, what each row's or document's savepoint would roll back to (the first state of
// every page it changes) is kept in memory: in the engine's temporary file, where it goes past
// a small size, each such page was a write to the system, about a third of a merge's time. A
// savepoint's pages are let go when it ends, so it costs one document's pages at a time. The
// setting also holds the connection's temporary tables, and changing it drops them: the year's
// connection keeps none between runs (the run's own view is made and dropped inside it), and
// the setting is put back when the run ends, however it ends. Where the engine refuses the
// change (a transaction left open on the connection), the run goes on as before, its journal
// in the temporary file.
class SavepointsInMemory {
public:
    explicit SavepointsInMemory(db::Connection& cn) : cn_(cn)
    {
        try {
            auto rs = cn_.OpenRecordset(QStringLiteral("PRAGMA temp_store"));
            before_ = rs.EOF_() ? 0 : int(rs[0].toInt());
            rs.Close();
            set(2);
            set_ = true;
        } catch (const db::DbError&) {
            // The run keeps the engine's setting.
        }
    }
    ~SavepointsInMemory()
    {
        if (!set_)
            return;
        try {
            set(before_);
        } catch (const db::DbError&) {
            // The connection keeps the setting until it is opened again; nothing is lost by it.
        }
    }
    SavepointsInMemory(const SavepointsInMemory&) = delete;
    SavepointsInMemory& operator=(const SavepointsInMemory&) = delete;

private:
    void set(int value) { cn_.Execute(QStringLiteral("PRAGMA temp_store = %1").arg(value)); }
    db::Connection& cn_;
    int before_ = 0;
    bool set_ = false;
};

} // namespace

lib::Refusal FileFault(const QString& path, const QString& use, const QString& fault)
{
    return lib::Refuse(QStringLiteral("The file %1 cannot be %2: %3.").arg(QDir::toNativeSeparators(path), use, fault),
                       QStringLiteral("Validation Message"), ui::vbCritical);
}

std::optional<lib::Refusal> CheckFile(const QString& path, const std::vector<std::pair<QString, QStringList>>& tables,
                                      const QString& use, bool wholePages, db::Connection* keep)
{
    if (!QFile::exists(path))
        return FileFault(path, use, QStringLiteral("it is missing"));
    if (wholePages) {
        const db::FileCheck check = db::QuickCheck(path);
        if (check.state != db::FileCheck::State::Sound)
            return FileFault(path, use, check.finding);
    }
    db::Connection own;
    db::Connection& cn = keep ? *keep : own;
    try {
        cn.OpenReadOnly(path);
        for (const auto& [table, columns] : tables) {
            if (!cn.TableExists(table)) {
                cn.Close();
                return FileFault(path, use, QStringLiteral("it has no table %1").arg(table));
            }
            // The table's columns read once, compared case-blind.
            QSet<QString> held;
            for (auto rs = cn.OpenRecordset(QStringLiteral("SELECT name FROM pragma_table_info(?)"), {table}); !rs.EOF_();
                 rs.MoveNext())
                held.insert(rs[0].toString().toLower());
            for (const QString& c : columns)
                if (!held.contains(c.toLower())) {
                    cn.Close();
                    return FileFault(path, use, QStringLiteral("its table %1 has no column %2").arg(table, c));
                }
        }
    } catch (const db::DbError& e) {
        cn.Close();
        return FileFault(path, use, e.description());
    }
    return std::nullopt;
}

void FollowMasterChanges()
{
    try {
        shell::OpenSharedLists();
    } catch (const db::DbError&) {
        // The lists stay as they were; the next opening reads them again.
    }
    lib::UpdMstInTrn();
}

QString FileInFolder(const QString& folder, const QString& name)
{
    const QDir dir(folder);
    if (dir.exists(name))
        return dir.filePath(name);
    for (const QString& entry : dir.entryList(QDir::Files | QDir::Hidden))
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    return dir.filePath(name);
}

QString YearLine(const QDate& from, const QDate& to)
{
    return QStringLiteral(" (From %1  To %2)").arg(Dmy(from), Dmy(to));
}

lib::Result<> CheckSource(const TransferSource& source, db::Connection& systemCn, db::Connection& masterCn)
{
    const QString system = FileInFolder(source.folder, QStringLiteral("QNSYSDB.mdb"));
    const QString use = QStringLiteral("used");
    if (auto r = CheckFile(system, {{QStringLiteral("NewMst"), {QStringLiteral("NewId"), QStringLiteral("NewName")}},
                                    {QStringLiteral("OldMst"),
                                     {QStringLiteral("NewId"), QStringLiteral("OldId"), QStringLiteral("OldFrDt"),
                                      QStringLiteral("OldToDt"), QStringLiteral("DbName")}}},
                           use, true, &systemCn))
        return *r;
    const QString master = FileInFolder(source.folder, QStringLiteral("M%1.sdb").arg(source.compId));
    if (auto r = CheckFile(master, SourceMasterColumns(), use, true, &masterCn))
        return *r;
    // The year file the source year names: a bare file name of the same folder.
    try {
        auto rs = systemCn.OpenRecordset(QStringLiteral("select DbName from OldMst where NewId = ? and OldId = ?"),
                                         {source.compId, source.yearId});
        if (rs.EOF_())
            return {};
        const QString name = rs[0].toString();
        if (!sys::IsBareFileName(name))
            return FileFault(system, use, QStringLiteral("its year file \"%1\" is not a file of the folder").arg(name));
        // The year file, the largest of the source, is not read whole here: one cut short is
        // refused as it opens, and damage inside it found while the documents are read ends
        // the run, rolled back whole.
        if (auto r = CheckFile(FileInFolder(source.folder, name), SourceYearColumns(), use, false))
            return *r;
    } catch (const db::DbError& e) {
        return FileFault(system, use, e.description());
    }
    return {};
}

lib::Result<TransferOutcome> RunTransfer(TransferVariant variant, const TransferSource& source,
                                         const TransferChoice& choice, const TransferProgress& progress)
{
    // The system database and the master file stay open from their check for the run.
    db::Connection srcSystem, srcMaster;
    if (auto checked = CheckSource(source, srcSystem, srcMaster); !checked)
        return checked.refusal();
    lib::AppState& s = App::state();
    const VariantTexts& texts = TextsOf(variant);
    TransferOutcome outcome;
    outcome.logPath = sys::InProgramFolder(texts.logFile);

    QStringList log;
    bool mastersAdded = false;
    try {
        TransferRun run(variant, s.cnYear, srcMaster, source.compId);
        run.cnSrcSystem = &srcSystem;
        run.intSrcYearId = source.yearId;
        run.strAppPath = source.folder;
        run.status = progress.status;
        run.progress1 = progress.progress1;
        run.progress2 = progress.progress2;

        const QDateTime now = sys::Now();
        run.log << QStringLiteral("Import/Merge") + QString(16, QLatin1Char(' ')) + QStringLiteral("Date : ") +
                       Dmy(now.date()) + QStringLiteral("  Time : ") + now.time().toString(QStringLiteral("HH:mm"))
                << QStringLiteral("Merged From (Source) : ") + source.label
                << QStringLiteral("Current Company (Destination) : ") + s.strCompName
                << QStringLiteral("Current Financial year : From ") + Dmy(s.dtYrFrDt) + QStringLiteral("  To ") +
                       Dmy(s.dtYrToDt)
                << QString();

        const SavepointsInMemory inMemory(s.cnYear);
        auto tr = lib::BeginCompanySave();
        if (choice.masters) {
            run.RunMasters();
            run.log << QString();
            // The year file's copies of the accounts and products follow after the commit (a
            // run that added no master leaves them as they are).
            if (run.masterRowsAdded > 0)
                s.cnYear.Execute(QStringLiteral("update Mst.PrdUpd set PrdUpd1 = 1"));
        }
        run.MergeDocuments(choice.docs);
        tr.Commit();
        log = run.log;
        outcome.refused = run.refused;
        mastersAdded = run.masterRowsAdded > 0;
    } catch (const db::DbError& e) {
        return lib::Refuse(QStringLiteral("(Merging documents) %1 %2 %3")
                               .arg(e.description())
                               .arg(e.number())
                               .arg(e.source()),
                           QStringLiteral("Information message"), ui::vbInformation);
    }

    // The log is written whole beside its place and then moved there.
    QSaveFile file(outcome.logPath);
    if (file.open(QIODevice::WriteOnly)) {
        QString text;
        for (const QString& line : log)
            text += line + QStringLiteral("\r\n");
        file.write(text.toUtf8());
        file.commit();
    }

    if (choice.masters && mastersAdded) {
        FollowMasterChanges();
    }
    return outcome;
}

} // namespace datatransfer
