/*
 * Turns tab-separated seed files held in Qt resources into typed database rows. The loader builds
 * a path from the data file's folder and the table's name, reads the file as UTF-8 and passes the
 * text to the parser, which matches the header against the table definition and converts each
 * later cell by its column's kind. Bad content throws std::runtime_error naming source and line,
 * so a caller gets either the complete result or none.
 */
#include "schema/SeedRows.h"

#include <QDate>
#include <QDirIterator>
#include <QFile>
#include <stdexcept>

namespace schema {

namespace {

const QString kSeedRoot = QStringLiteral(":/schema/seed");

[[noreturn]] void fail(const QString& source, int lineNo, const QString& what)
{
    throw std::runtime_error(QStringLiteral("%1, line %2: %3").arg(source).arg(lineNo).arg(what).toStdString());
}

// Scans left to right and consumes each recognised pair whole, so an escaped backslash followed by
// t yields a backslash and a t, not a tab. Unknown escapes and a lone trailing backslash stay as
// written.
QString unescape(const QString& cell)
{
    QString out;
    out.reserve(cell.size());
    for (int i = 0; i < cell.size(); ++i) {
        const QChar ch = cell.at(i);
        if (ch == QLatin1Char('\\') && i + 1 < cell.size()) {
            const QChar next = cell.at(i + 1);
            if (next == QLatin1Char('t')) { out += QLatin1Char('\t'); ++i; continue; }
            if (next == QLatin1Char('n')) { out += QLatin1Char('\n'); ++i; continue; }
            if (next == QLatin1Char('\\')) { out += QLatin1Char('\\'); ++i; continue; }
        }
        out += ch;
    }
    return out;
}

db::Value cellValue(const QString& cell, const ColumnDef& col, const QString& source, int lineNo)
{
    // Must be tested before unescaping. Text that should literally read \N is written \\N, which
    // misses this test and is then unescaped to \N.
    if (cell == QLatin1String("\\N"))
        return db::Value();
    if (cell == QLatin1String("\"\"")) {
        if (col.kind != ColumnKind::Text)
            fail(source, lineNo, QStringLiteral("empty text given for column %1, which is not text").arg(col.name));
        return db::Value(QString(QLatin1String("")));
    }
    switch (col.kind) {
    case ColumnKind::Key:
    case ColumnKind::Integer: {
        bool ok = false;
        // An empty cell fails the conversion, so a missing number has to be written as \N.
        const qlonglong v = cell.trimmed().toLongLong(&ok);
        if (!ok)
            fail(source, lineNo, QStringLiteral("'%1' is not a whole number (column %2)").arg(cell, col.name));
        return db::Value(static_cast<long long>(v));
    }
    case ColumnKind::Real: {
        bool ok = false;
        const double v = cell.trimmed().toDouble(&ok);
        if (!ok)
            fail(source, lineNo, QStringLiteral("'%1' is not a number (column %2)").arg(cell, col.name));
        return db::Value(v);
    }
    case ColumnKind::Date: {
        // Going through QDate rejects impossible days such as 2023-02-30, not just malformed text.
        const QDate d = QDate::fromString(cell.trimmed(), QStringLiteral("yyyy-MM-dd"));
        if (!d.isValid())
            fail(source, lineNo, QStringLiteral("'%1' is not a date yyyy-MM-dd (column %2)").arg(cell, col.name));
        return db::Value(d.toString(QStringLiteral("yyyy-MM-dd")));
    }
    case ColumnKind::Text:
        return db::Value(unescape(cell));
    }
    return db::Value();
}

} // namespace

SeedRows ParseSeedRows(const QString& text, const TableDef& table, const QString& source)
{
    SeedRows seed;
    std::vector<const ColumnDef*> cols;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines.at(i);
        // Text cells are not trimmed, so a carriage return left here would end up in the last
        // column's value.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList cells = line.split(QLatin1Char('\t'));
        // Counts skipped blank and comment lines too, so the number matches what an editor shows.
        const int lineNo = i + 1;
        // No columns yet means this is the header. Splitting yields at least one cell, so a header
        // that passes always fills cols.
        if (cols.empty()) {
            for (const QString& name : cells) {
                const ColumnDef* c = table.column(name.trimmed());
                if (!c)
                    fail(source, lineNo, QStringLiteral("table %1 has no column '%2'").arg(table.name, name));
                for (const ColumnDef* seen : cols)
                    if (seen == c)
                        fail(source, lineNo, QStringLiteral("column %1 named twice").arg(c->name));
                cols.push_back(c);
                seed.columns << c->name;
            }
            continue;
        }
        // Guards the indexing below. A trailing tab counts as one more cell: "a", tab, "b", tab
        // makes three.
        if (cells.size() != int(cols.size()))
            fail(source, lineNo,
                 QStringLiteral("%1 cells where the header names %2 columns").arg(cells.size()).arg(cols.size()));
        db::Params row;
        row.reserve(cols.size());
        for (size_t c = 0; c < cols.size(); ++c)
            row.push_back(cellValue(cells.at(int(c)), *cols[c], source, lineNo));
        seed.rows.push_back(std::move(row));
    }
    return seed;
}

QString SeedResourcePath(const DataFileDef& file, const TableDef& table)
{
    return kSeedRoot + QLatin1Char('/') + file.seedFolder() + QLatin1Char('/') + table.name + QStringLiteral(".tsv");
}

SeedRows LoadSeedRows(const DataFileDef& file, const TableDef& table)
{
    const QString path = SeedResourcePath(file, table);
    QFile f(path);
    // A table without a seed file is normal and gives no columns and no rows; only a file that
    // exists but cannot be opened is an error.
    if (!f.exists())
        return {};
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error(QStringLiteral("Cannot read the seed rows %1.").arg(path).toStdString());
    return ParseSeedRows(QString::fromUtf8(f.readAll()), table, path);
}

QStringList SeedResourcePaths()
{
    QStringList paths;
    QDirIterator it(kSeedRoot, QStringList{QStringLiteral("*.tsv")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        paths << it.next();
    // QDirIterator promises no order, so sorting keeps the list stable between runs.
    paths.sort();
    return paths;
}

} // namespace schema
