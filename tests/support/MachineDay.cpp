/*
 * Searches a database for a day by reading its table names, then each table's columns, then
 * counting the matching rows per column.
 */
#include "support/MachineDay.h"

#include "platform/db/Connection.h"

namespace testsupport {

QStringList ColumnsOnDay(db::Connection& cn, const QDate& day)
{
    QStringList tables;
    // Naming the main schema keeps tables of attached files out of the list.
    for (auto rs = cn.OpenRecordset(QStringLiteral("select name from main.sqlite_master where type = 'table' order by name"));
         !rs.EOF_(); rs.MoveNext())
        tables << rs[0].toString();
    const QString text = day.toString(QStringLiteral("yyyy-MM-dd"));
    QStringList found;
    for (const QString& table : tables) {
        QStringList columns;
        for (auto rs = cn.OpenRecordset(QStringLiteral("select name from pragma_table_info(?)"), {table}); !rs.EOF_();
             rs.MoveNext())
            columns << rs[0].toString();
        for (const QString& column : columns) {
            // The first ten characters are the date part, so both "2026-12-15" and "2026-12-15
            // 10:30:00" match. Names cannot be bound as parameters, so they are quoted into the
            // text.
            auto rs = cn.OpenRecordset(
                QStringLiteral("select count(*) from main.\"%1\" where substr(\"%2\", 1, 10) = ?").arg(table, column), {text});
            if (rs[0].toInt() > 0)
                found << table + QLatin1Char('.') + column;
        }
    }
    return found;
}

} // namespace testsupport
