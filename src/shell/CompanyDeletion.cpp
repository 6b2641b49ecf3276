/*
 * Deletes a company or one of its years from the system database and, as a separate step, removes
 * the year files. The row deletions run in one transaction and return the file names read from
 * OldMst. RemoveYearFiles is meant to get those names after the deletion has committed, since it
 * leaves a file alone while a year row still names it.
 */
#include "shell/CompanyDeletion.h"

#include "lib/LibFun01.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "platform/sys/ProgramFolder.h"

#include <QFile>
#include <QFileInfo>

namespace shell {

namespace {

// Runs the deletion in one transaction; `body` collects the year files and deletes the rows.
template <class Body>
lib::Result<YearDeletion> deleteInTransaction(db::Connection& cn, Body body)
{
    // Filled by body and returned after the commit; on a database error the caller gets a refusal
    // instead, so counts from a rolled-back deletion do not get out.
    YearDeletion r;
    try {
        db::Transaction tr(cn);
        body(r);
        tr.Commit();
    } catch (const db::DbError& e) {
        lib::Refusal refusal = lib::Refuse(QStringLiteral("(Deleting) ") + e.description() + QLatin1Char(' ') +
                                               QString::number(e.number()),
                                           QStringLiteral("Informative message"));
        refusal.error = lib::LibError::From(e);
        return refusal;
    }
    return r;
}

QStringList yearFilesOf(db::Connection& cn, const QString& sql, const db::Params& params)
{
    QStringList files;
    auto rs = cn.OpenRecordset(sql, params);
    for (; !rs.EOF_(); rs.MoveNext()) {
        // Years without a file name add nothing to the list.
        const QString name = rs[0].toString().trimmed();
        if (!name.isEmpty())
            files << name;
    }
    return files;
}

} // namespace

lib::Result<YearDeletion> DeleteCompanyRows(db::Connection& cnSystem, std::int16_t newId)
{
    return deleteInTransaction(cnSystem, [&](YearDeletion& r) {
        // The names must be read first, because the next statement deletes the rows that hold
        // them.
        r.yearFiles = yearFilesOf(cnSystem, QStringLiteral("Select DbName from OldMst where NewId = ?"), {newId});
        r.yearRows = cnSystem.Execute(QStringLiteral("Delete from OldMst where NewId = ?"), {newId});
        r.companyRows = cnSystem.Execute(QStringLiteral("Delete from NewMst where NewId = ?"), {newId});
    });
}

// The NewMst row stays, even when the company's last year is deleted.
lib::Result<YearDeletion> DeleteYearRows(db::Connection& cnSystem, std::int16_t newId, std::int16_t oldId)
{
    return deleteInTransaction(cnSystem, [&](YearDeletion& r) {
        r.yearFiles = yearFilesOf(cnSystem, QStringLiteral("Select DbName from OldMst where NewId = ? And OldId = ?"),
                                  {newId, oldId});
        r.yearRows =
            cnSystem.Execute(QStringLiteral("Delete from OldMst where NewId = ? And OldId = ?"), {newId, oldId});
    });
}

QStringList RemoveYearFiles(db::Connection& cnSystem, const QString& folder, const QStringList& yearFiles)
{
    QStringList notRemoved;
    for (const QString& name : yearFiles) {
        // Checked before the name is joined to the folder; a name that fails is reported and
        // nothing is deleted for it.
        if (!sys::IsBareFileName(name)) {
            notRemoved << name;
            continue;
        }
        // Two year rows written by an older version may share one file; it stays while a year
        // still uses it.
        try {
            if (lib::RecExistsOrThrow(cnSystem, QStringLiteral("select OldId from OldMst where DbName = ?"), {name}))
                continue;
        } catch (const db::DbError&) {
            notRemoved << name;   // not known to be free: left in place
            continue;
        }
        const QString path = folder + QLatin1Char('/') + name;
        // A file already gone needs no work and is not reported, so the result lists just names
        // whose file may still be there.
        if (!QFileInfo::exists(path))
            continue;
        if (!QFile::remove(path))
            notRemoved << name;
    }
    return notRemoved;
}

} // namespace shell
