/*
 * Flattens a data file into one line of text, or hands back its raw bytes, so that two states of a
 * file can be compared by plain equality.
 */
#include "support/FileContents.h"

#include "platform/db/Connection.h"

#include <QFile>

namespace testsupport {

QByteArray FileBytes(const QString& path)
{
    QFile f(path);
    // An unreadable file and an empty one give the same result.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString FileContents(const QString& path, const QStringList& skip)
{
    db::Connection cn;
    cn.Open(path);
    QString out;
    QStringList tables;
    for (auto rs = cn.OpenRecordset(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"));
         !rs.EOF_(); rs.MoveNext())
        tables << rs[0].toString();
    for (const QString& t : tables) {
        out += t + QLatin1Char(':');
        // Sorts on the first column alone. A table T with two rows comes out as "T:[1,a][2,b] ".
        for (auto rs = cn.OpenRecordset(QStringLiteral("SELECT * FROM \"%1\" ORDER BY 1").arg(t)); !rs.EOF_();
             rs.MoveNext()) {
            QStringList row;
            // A skipped name is left out of every table that has it, whatever its case.
            for (int i = 0; i < rs.FieldCount(); ++i)
                if (!skip.contains(rs.FieldNames().at(i), Qt::CaseInsensitive))
                    row << rs[i].toString();
            out += QLatin1Char('[') + row.join(QLatin1Char(',')) + QLatin1Char(']');
        }
        out += QLatin1Char(' ');
    }
    out += cn.OpenRecordset(QStringLiteral("PRAGMA integrity_check"))[0].toString();
    return out;
}

} // namespace testsupport
