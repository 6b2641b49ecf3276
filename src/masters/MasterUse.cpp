/*
 * Searches the year files of a company, then its master file, for rows that still name a master
 * id, and reports the first hit. CurrentUseScope collects the connections and paths from the
 * program state, and FindMasterUse takes the list of year files from the system connection and
 * puts each file through findIn. The search ends at the first file that names the id or cannot be
 * read, so a result tells of one place, not of all. The scope only borrows its connections, so
 * they must outlive it.
 */
#include "masters/MasterUse.h"

#include "lib/AppState.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/sys/ProgramFolder.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace masters {

namespace {

// The column a check reads: the name itself, or the one inside an expression such as
// "VAL(RemvTime)".
QString columnOf(const QString& column)
{
    // "VAL(RemvTime)" gives RemvTime. A plain "GdnId" has no brackets, does not match and comes
    // back whole.
    static const QRegularExpression inner(QStringLiteral("\\(\\s*([A-Za-z0-9_]+)\\s*\\)"));
    const auto m = inner.match(column);
    return m.hasMatch() ? m.captured(1) : column;
}

// The first of the columns that names the id in this file, or an empty text.
QString findIn(db::Connection& cn, const db::Value& id, const std::vector<UseColumn>& columns)
{
    for (const UseColumn& c : columns) {
        // The existence test needs the bare column name, while the query below runs the whole
        // expression. Without the test, a file that lacks the table would make the query fail.
        if (!cn.TableExists(c.table) || !cn.ColumnExists(c.table, columnOf(c.column)))
            continue;
        // Table and column become part of the SQL text, so they must be fixed names from the
        // program; only the id is bound as a value.
        auto rs = cn.OpenRecordset(QStringLiteral("select 1 from %1 where %2 = ? limit 1").arg(c.table, c.column), {id});
        if (!rs.EOF_())
            return c.table;
    }
    return QString();
}

bool sameFile(const QString& a, const QString& b)
{
    // Two empty paths would otherwise resolve to the same folder and count as the same file.
    if (a.isEmpty() || b.isEmpty())
        return false;
    const QFileInfo fa(a), fb(b);
    // The canonical path sees through links and "..", but it is empty for a file that does not
    // exist, so missing files are compared by absolute path instead.
    if (fa.exists() && fb.exists())
        return fa.canonicalFilePath() == fb.canonicalFilePath();
    return fa.absoluteFilePath() == fb.absoluteFilePath();
}

} // namespace

UseScope CurrentUseScope()
{
    lib::AppState& s = App::state();
    UseScope scope;
    scope.system = &s.cnSystem;
    scope.master = &s.cnMaster;
    scope.openYear = &s.cnYear;
    scope.openYearPath = s.cnYear.IsOpen() ? s.cnYear.Path() : s.strYearPath;
    scope.folder = s.strAppPath;
    scope.newId = s.intNewId;
    return scope;
}

MasterUse FindMasterUse(const UseScope& scope, const db::Value& id, const std::vector<UseColumn>& yearColumns,
                        const std::vector<UseColumn>& masterColumns)
{
    MasterUse use;
    // An empty column list skips its stage; with both lists empty the answer is Free without a
    // query.
    if (!yearColumns.empty()) {
        QStringList files;
        if (scope.system && scope.system->IsOpen()) {
            auto rs = scope.system->OpenRecordset(
                QStringLiteral("select DbName from OldMst where NewId = ? order by OldId"), {scope.newId});
            for (; !rs.EOF_(); rs.MoveNext()) {
                const QString name = rs[0].toString().trimmed();
                if (!name.isEmpty())
                    files << name;
            }
        }
        // The open year is looked at even when the system file does not list it.
        bool openYearListed = false;
        for (const QString& name : files) {
            // A recorded name that is not a file of the folder is a year file not found.
            if (!sys::IsBareFileName(name)) {
                use.state = MasterUse::State::FileMissing;
                use.file = name;
                return use;
            }
            const QString path = scope.folder + QLatin1Char('/') + name;
            QString table;
            if (scope.openYear && scope.openYear->IsOpen() && sameFile(path, scope.openYearPath)) {
                openYearListed = true;
                table = findIn(*scope.openYear, id, yearColumns);
            } else {
                if (!QFileInfo::exists(path)) {
                    use.state = MasterUse::State::FileMissing;
                    use.file = name;
                    return use;
                }
                db::Connection year;
                try {
                    // Only the opening is guarded: a query that fails in findIn goes on to the
                    // caller as an exception and is not reported as a missing file.
                    year.Open(path);
                } catch (const db::DbError&) {
                    use.state = MasterUse::State::FileMissing;
                    use.file = name;
                    return use;
                }
                table = findIn(year, id, yearColumns);
            }
            if (!table.isEmpty()) {
                use.state = MasterUse::State::Used;
                use.file = name;
                use.table = table;
                return use;
            }
        }
        if (!openYearListed && scope.openYear && scope.openYear->IsOpen()) {
            const QString table = findIn(*scope.openYear, id, yearColumns);
            if (!table.isEmpty()) {
                use.state = MasterUse::State::Used;
                use.file = QFileInfo(scope.openYear->Path()).fileName();
                use.table = table;
                return use;
            }
        }
    }
    // Reached only when no year file named the id, so a use in a year file is reported before one
    // in the master file.
    if (!masterColumns.empty() && scope.master && scope.master->IsOpen()) {
        const QString table = findIn(*scope.master, id, masterColumns);
        if (!table.isEmpty()) {
            use.state = MasterUse::State::Used;
            use.file = QFileInfo(scope.master->Path()).fileName();
            use.table = table;
        }
    }
    return use;
}

} // namespace masters
