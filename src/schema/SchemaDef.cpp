/*
 * Looks up parts of the data file definition by name and turns tables and indexes into SQLite
 * CREATE statements. Lookups scan the lists in order, ignore case and return pointers into them,
 * so a null result means the name is unknown. Statement text is put together from column kinds,
 * defaults, index parts and conditions exactly as the definition spells them, with no quoting or
 * escaping. Nothing here opens a database.
 */
#include "schema/SchemaDef.h"

namespace schema {

// The pointer aims into the columns vector, so it is good only while that vector is neither
// changed nor destroyed.
const ColumnDef* TableDef::column(const QString& name) const
{
    for (const ColumnDef& c : columns)
        if (c.name.compare(name, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

QStringList TableDef::columnNames() const
{
    QStringList names;
    for (const ColumnDef& c : columns)
        names << c.name;
    return names;
}

const TableDef* DataFileDef::table(const QString& name) const
{
    for (const TableDef& t : tables)
        if (t.name.compare(name, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

QString DataFileDef::seedFolder() const
{
    const int dot = fileName.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? fileName : fileName.left(dot);
}

const DataFileDef* FindDataFile(const QString& name)
{
    const QString wanted = name.trimmed();
    // The empty check matters: files without a start-up template hold "" there, and a blank name
    // would otherwise match the first of them.
    for (const DataFileDef& f : Definition())
        if (f.fileName.compare(wanted, Qt::CaseInsensitive) == 0
            || (!f.startUpTemplate.isEmpty() && f.startUpTemplate.compare(wanted, Qt::CaseInsensitive) == 0))
            return &f;
    return nullptr;
}

QString SqlType(ColumnKind kind)
{
    switch (kind) {
    case ColumnKind::Key: return QStringLiteral("INTEGER PRIMARY KEY");
    case ColumnKind::Integer: return QStringLiteral("INTEGER");
    case ColumnKind::Real: return QStringLiteral("REAL");
    // NOCASE folds only the 26 ASCII letters; accented letters still compare by case.
    case ColumnKind::Text: return QStringLiteral("TEXT COLLATE NOCASE");
    case ColumnKind::Date: return QStringLiteral("TEXT");
    }
    return QString();
}

QString Within(const QString& in)
{
    return in.isEmpty() ? QString() : in + QLatin1Char('.');
}

QString CreateTableSql(const TableDef& table, const QString& in)
{
    QStringList cols;
    for (const ColumnDef& c : table.columns)
        cols << c.name + QLatin1Char(' ') + SqlType(c.kind) +
                    (c.defaultSql.isEmpty() ? QString() : QStringLiteral(" DEFAULT ") + c.defaultSql);
    // All three values go into one arg call, so a percent sign inside a default is not taken for a
    // placeholder.
    return QStringLiteral("CREATE TABLE %1%2 (%3)").arg(Within(in), table.name, cols.join(QStringLiteral(", ")));
}

QString IndexName(const TableDef& table, const QStringList& columns, const QString& where)
{
    // Index names carry the table's name: SQLite keeps one name space per file, and several
    // tables index columns of the same name.
    const auto letters = [](const QString& text) {
        // Blanks, brackets and operators drop out, so two indexes of one table need parts or
        // conditions that differ in letters or digits. Uniqueness does not enter the name either.
        QString part;
        for (const QChar ch : text)
            if (ch.isLetterOrNumber())
                part += ch;
        return part;
    };
    QStringList parts;
    for (const QString& c : columns)
        parts << letters(c);
    if (!where.isEmpty())
        parts << QStringLiteral("Where") + letters(where);
    return QStringLiteral("IX_%1_%2").arg(table.name, parts.join(QLatin1Char('_')));
}

QString IndexColumn(const QString& part)
{
    // The first name of the innermost parentheses: "UPPER(TRIM(DocPref))" and
    // "UPPER(COALESCE(DocPref, ''))" name DocPref.
    const int open = part.lastIndexOf(QLatin1Char('('));
    if (open < 0)
        return part.trimmed();
    const int close = part.indexOf(QLatin1Char(')'), open);
    // For "UPPER(TRIM(DocPref))" open is 10 and close 18, so 7 characters from position 11 give
    // DocPref. Without a closing bracket the rest of the text is taken.
    const QString inside = part.mid(open + 1, close < 0 ? -1 : close - open - 1);
    return inside.section(QLatin1Char(','), 0, 0).trimmed();
}

QString CreateIndexSql(const TableDef& table, const IndexDef& index, const QString& in)
{
    // SQLite takes the database name before the index name, not after ON; the table is then sought
    // in that same database.
    return QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)%5")
        .arg(index.unique ? QStringLiteral("UNIQUE ") : QString(), Within(in) + IndexName(table, index.columns, index.where),
             table.name, index.columns.join(QStringLiteral(", ")),
             index.where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + index.where);
}

QStringList CreateIndexSql(const TableDef& table, const QString& in)
{
    QStringList sql;
    for (const IndexDef& index : table.indexes)
        sql << CreateIndexSql(table, index, in);
    return sql;
}

} // namespace schema
