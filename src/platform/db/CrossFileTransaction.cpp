#include "platform/db/CrossFileTransaction.h"

#include <QFileInfo>

namespace db {

namespace {

bool SameFile(const QString& a, const QString& b)
{
    const QFileInfo fa(a), fb(b);
    return fa.canonicalFilePath() == fb.canonicalFilePath() || fa.absoluteFilePath() == fb.absoluteFilePath();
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
    // Reverse order; a file that cannot be detached now (a recordset still reads it) stays
    // attached under its name, and the next save on the connection finds it there.
    while (!attached_.empty()) {
        try {
            if (cn_.IsOpen())
                cn_.Detach(attached_.back());
        } catch (...) {
        }
        attached_.pop_back();
    }
}

} // namespace db
