#include "platform/db/CrossFileTransaction.h"

#include <QFileInfo>
#include <QUrl>
#include <sqlite3.h>

namespace db {

namespace {

bool SameFile(const QString& a, const QString& b)
{
    const QFileInfo fa(a), fb(b);
    return fa.canonicalFilePath() == fb.canonicalFilePath() || fa.absoluteFilePath() == fb.absoluteFilePath();
}

// Detaches the names a guard attached, in reverse order; a file that cannot be detached now (a
// recordset still reads it) stays attached under its name, and the next save on the connection
// finds it there.
void DetachAll(Connection& cn, std::vector<QString>& attached) noexcept
{
    while (!attached.empty()) {
        try {
            if (cn.IsOpen())
                cn.Detach(attached.back());
        } catch (...) {
        }
        attached.pop_back();
    }
}

} // namespace

QString Qualified(const char* schema, const char* table)
{
    return QLatin1String(schema) + QLatin1Char('.') + QLatin1String(table);
}

CrossFileTransaction::CrossFileTransaction(Connection& cn, std::initializer_list<AttachedFile> files)
    : CrossFileTransaction(cn, std::vector<AttachedFile>(files))
{
}

CrossFileTransaction::CrossFileTransaction(Connection& cn, const std::vector<AttachedFile>& files) : cn_(cn)
{
    try {
        for (const AttachedFile& f : files) {
            const QString name = QLatin1String(f.schema);
            const QString held = cn_.AttachedPath(name);
            if (!held.isEmpty() && !SameFile(held, f.path))
                cn_.Detach(name);   // a kept file of another company or folder
            if (cn_.Attach(name, f.path) && !f.keep)
                attached_.push_back(name);
        }
        tr_.emplace(cn_);
    } catch (...) {
        detachAll();
        throw;
    }
}

CrossFileTransaction::~CrossFileTransaction()
{
    tr_.reset();
    detachAll();
}

void CrossFileTransaction::detachAll() noexcept
{
    DetachAll(cn_, attached_);
}

ReadOnlyFiles::ReadOnlyFiles(Connection& cn, std::initializer_list<File> files) : cn_(cn)
{
    try {
        for (const File& f : files) {
            const QString name = QLatin1String(f.schema);
            const QFileInfo info(f.path);
            if (!info.isFile())
                throw DbError(ErrNo::Busy, QStringLiteral("Could not find file '%1'.").arg(f.path), SQLITE_CANTOPEN);
            const QString held = cn_.AttachedPath(name);
            if (!held.isEmpty()) {
                if (SameFile(held, f.path))
                    continue;
                throw DbError(ErrNo::Command, QStringLiteral("The name %1 already holds the file '%2'.").arg(name, held));
            }
            // The file's URI with mode=ro opens it for reading only; an engine built without
            // URI names attaches it as it is (then a transaction here also locks it).
            const QString file = sqlite3_compileoption_used("USE_URI")
                                     ? QStringLiteral("file:") +
                                           QString::fromLatin1(QUrl::toPercentEncoding(info.absoluteFilePath(), "/")) +
                                           QStringLiteral("?mode=ro")
                                     : info.absoluteFilePath();
            try {
                cn_.Execute(QStringLiteral("ATTACH DATABASE ? AS ?"), {file, name});
            } catch (const DbError& e) {
                throw DbError(e.number(), QStringLiteral("%1 (%2)").arg(e.description(), f.path), e.sqliteCode());
            }
            attached_.push_back(name);
        }
    } catch (...) {
        detachAll();
        throw;
    }
}

ReadOnlyFiles::~ReadOnlyFiles()
{
    detachAll();
}

void ReadOnlyFiles::detachAll() noexcept
{
    DetachAll(cn_, attached_);
}

} // namespace db
