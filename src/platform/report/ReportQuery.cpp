#include "platform/report/ReportQuery.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/report/ReportError.h"

#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <sqlite3.h>
#include <sys/stat.h>
#include <utility>

namespace report {

namespace {

QString quoteIdent(const QString& name)
{
    QString q = name;
    q.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

bool identStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_');
}

bool identChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// A character that may begin a quote, a comment or a parameter in a query's text.
bool mayStartToken(QChar c)
{
    switch (c.unicode()) {
    case '\'': case '"': case '`': case '[': case '-': case '/': case '?': case ':': return true;
    default: return false;
    }
}

// Escapes LIKE's wildcards in plain text (used with ESCAPE '\').
QString likeEscaped(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            out += QLatin1Char('\\');
        out += c;
    }
    return out;
}

// Finds a field among the result columns (case-blind) and returns the column's own
// spelling; throws when the query does not return it.
QString resultColumn(const QStringList& columns, const QString& field, const QString& reportName,
                     const QString& usedAs)
{
    const QString f = field.trimmed();
    for (const QString& c : columns) {
        if (c.compare(f, Qt::CaseInsensitive) == 0)
            return c;
    }
    throw ReportError(QStringLiteral("The report %1 has no field \"%2\" (%3). Its fields are: %4.")
                          .arg(reportName, f, usedAs, columns.join(QStringLiteral(", "))));
}

const char* opText(Op op)
{
    switch (op) {
    case Op::Equal: return " = ?";
    case Op::NotEqual: return " <> ?";
    case Op::Less: return " < ?";
    case Op::LessOrEqual: return " <= ?";
    case Op::Greater: return " > ?";
    case Op::GreaterOrEqual: return " >= ?";
    default: break;
    }
    return "";
}

[[noreturn]] void runFailed(const QString& reportName, const db::DbError& e)
{
    throw ReportError(QStringLiteral("The query of the report %1 failed: %2").arg(reportName, e.description()));
}

db::Connection* openConnection(const Connections& cns, const QString& key, const QString& reportName)
{
    db::Connection* cn = cns.Get(key);
    if (!cn || !cn->IsOpen()) {
        throw ReportError(QStringLiteral("The report %1 reads the data file \"%2\", which is not open.")
                              .arg(reportName, key));
    }
    return cn;
}

} // namespace

// Kept by a report still reading (RowSource::Impl).
namespace query_detail {

// The files a query reads through a connection with others attached: the main file and
// each alias's file, each with the identity of the file it was when opened.
struct FileId {
    QString path;
    dev_t dev = 0;
    ino_t ino = 0;
    bool operator==(const FileId&) const = default;
};

FileId fileId(const QString& path)
{
    FileId id{path};
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) == 0) {
        id.dev = st.st_dev;
        id.ino = st.st_ino;
    }
    return id;
}

// The query of each row, prepared once and run again for every row with the row's values: a
// recordset for each row would look its statement up, name its columns and copy its row each
// time, for a query that reads a few lines. Only a query that reads is run so.
class EachRowStatement {
public:
    EachRowStatement() = default;
    ~EachRowStatement() { sqlite3_finalize(st_); }
    EachRowStatement(const EachRowStatement&) = delete;
    EachRowStatement& operator=(const EachRowStatement&) = delete;

    // The row's fields its parameters take, in order (set by the caller once prepared).
    std::vector<int> fields;

    // Throws DbError, or ReportError for a text that is not one query that reads.
    void Prepare(db::Connection& cn, const QString& sql, const QString& reportName)
    {
        const QByteArray text = sql.toUtf8();
        const char* tail = nullptr;
        const int rc = sqlite3_prepare_v3(cn.handle(), text.constData(), int(text.size()), SQLITE_PREPARE_PERSISTENT,
                                          &st_, &tail);
        if (rc != SQLITE_OK)
            throw db::DbError::FromEngine(cn.handle(), rc);
        const bool oneStatement = tail && QByteArray(tail).trimmed().isEmpty();
        if (!st_ || !oneStatement || !sqlite3_stmt_readonly(st_) || sqlite3_column_count(st_) == 0) {
            throw ReportError(
                QStringLiteral("The query of each row of the report %1 must be one query that reads.").arg(reportName));
        }
        for (int i = 0; i < sqlite3_column_count(st_); ++i)
            columns_ << QString::fromUtf8(sqlite3_column_name(st_, i));
    }

    const QStringList& Columns() const { return columns_; }

    // Appends the values of the query's first row for the row's fields given (Null where it
    // gives no row). Throws DbError.
    void AddTo(std::vector<db::Value>& row, const std::vector<int>& fields)
    {
        sqlite3* db = sqlite3_db_handle(st_);
        sqlite3_reset(st_);
        for (std::size_t i = 0; i < fields.size(); ++i)
            check(db, bind(int(i) + 1, row[std::size_t(fields[i])]));
        const int rc = sqlite3_step(st_);
        const int n = sqlite3_column_count(st_);
        if (rc == SQLITE_ROW) {
            row.reserve(row.size() + std::size_t(n));
            for (int i = 0; i < n; ++i)
                row.push_back(value(i));
        } else {
            check(db, rc == SQLITE_DONE ? SQLITE_OK : rc);
            row.resize(row.size() + std::size_t(n));
        }
        sqlite3_reset(st_);   // nothing of it stays open between rows
    }

private:
    static void check(sqlite3* db, int rc)
    {
        if (rc != SQLITE_OK)
            throw db::DbError::FromEngine(db, rc);
    }

    int bind(int at, const db::Value& v)
    {
        switch (v.type()) {
        case db::Value::Type::Null: return sqlite3_bind_null(st_, at);
        case db::Value::Type::Integer: return sqlite3_bind_int64(st_, at, v.toInt());
        case db::Value::Type::Real: return sqlite3_bind_double(st_, at, v.toDouble());
        case db::Value::Type::Text: break;
        }
        const QByteArray u = v.toString().toUtf8();
        return sqlite3_bind_text(st_, at, u.constData(), int(u.size()), SQLITE_TRANSIENT);
    }

    // A value as a recordset reads it.
    db::Value value(int i) const
    {
        sqlite3_value* v = sqlite3_column_value(st_, i);
        switch (sqlite3_value_type(v)) {
        case SQLITE_INTEGER: return db::Value(static_cast<long long>(sqlite3_value_int64(v)));
        case SQLITE_FLOAT: return db::Value(sqlite3_value_double(v));
        case SQLITE_NULL: return db::Value();
        default: break;
        }
        const auto* t = reinterpret_cast<const char*>(sqlite3_value_text(v));
        return db::Value(QString::fromUtf8(t, sqlite3_value_bytes(v)));
    }

    sqlite3_stmt* st_ = nullptr;
    QStringList columns_;
};

struct AttachedConnection {
    std::vector<std::pair<QString, FileId>> files;   // "" for the main file, then the aliases
    db::Connection cn;
    // The queries of each row prepared on it, by their text and the fields of the rows they
    // take theirs from, for the next run of the report (one statement serves every report
    // reading at once: nothing of it stays open between rows). After `cn`: finalized before
    // it closes.
    std::map<QString, std::unique_ptr<EachRowStatement>> eachRow;
};

} // namespace query_detail

using query_detail::AttachedConnection;
using query_detail::EachRowStatement;
using query_detail::FileId;
using query_detail::fileId;

namespace {

// Connections with other files attached are kept open between runs, so that a report run
// again reads from a warm page cache as one on the program's own connections does. One is
// used again only while its files are the very files it opened (a file replaced under the
// same name, as a restore does, gets a new connection).
// A report still reading keeps its connection open past CloseAttachedConnections.
std::vector<std::shared_ptr<AttachedConnection>>& attachedConnections()
{
    static std::vector<std::shared_ptr<AttachedConnection>> list;
    return list;
}

std::shared_ptr<AttachedConnection> attachedConnection(const QString& mainPath, const std::vector<std::pair<QString, QString>>& attach)
{
    std::vector<std::pair<QString, FileId>> files{{QString(), fileId(mainPath)}};
    for (const auto& [alias, path] : attach)
        files.emplace_back(alias, fileId(path));
    auto& list = attachedConnections();
    for (auto it = list.begin(); it != list.end(); ++it) {
        if ((*it)->files == files && (*it)->cn.IsOpen())
            return *it;
    }
    // A handful is enough: each template attaches the same few files.
    constexpr std::size_t kKept = 4;
    if (list.size() >= kKept)
        list.erase(list.begin());
    auto made = std::make_shared<AttachedConnection>();
    made->cn.Open(mainPath);
    for (const auto& [alias, path] : attach)
        made->cn.Attach(alias, path);
    made->files = std::move(files);
    list.push_back(made);
    return made;
}

} // namespace

void CloseAttachedConnections()
{
    attachedConnections().clear();
}

int ReportRows::ColumnIndex(const QString& field) const
{
    for (int i = 0; i < columns.size(); ++i) {
        if (columns[i].compare(field, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QueryText BindNamedParams(const QString& sql, const QHash<QString, db::Value>& values, const QString& reportName)
{
    QueryText out;
    out.sql.reserve(sql.size());
    const int n = int(sql.size());
    int i = 0;
    auto copyUntil = [&](int from, const QString& close) {
        int end = int(sql.indexOf(close, from));
        end = end < 0 ? n : end + int(close.size());
        out.sql += sql.mid(i, end - i);
        i = end;
    };
    while (i < n) {
        const QChar c = sql[i];
        const QChar next = i + 1 < n ? sql[i + 1] : QChar();
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`')) {
            // A doubled quote inside is part of the literal: the scan simply continues.
            copyUntil(i + 1, QString(c));
        } else if (c == QLatin1Char('[')) {
            copyUntil(i + 1, QStringLiteral("]"));
        } else if (c == QLatin1Char('-') && next == QLatin1Char('-')) {
            copyUntil(i + 2, QStringLiteral("\n"));
        } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            copyUntil(i + 2, QStringLiteral("*/"));
        } else if (c == QLatin1Char('?')) {
            throw ReportError(QStringLiteral("The query of the report %1 uses \"?\"; its parameters must be named "
                                             "(:Name).")
                                  .arg(reportName));
        } else if (c == QLatin1Char(':') && identStart(next)) {
            int j = i + 1;
            while (j < n && identChar(sql[j]))
                ++j;
            const QString name = sql.mid(i + 1, j - i - 1);
            auto it = values.constFind(name);
            if (it == values.constEnd()) {
                for (auto k = values.constBegin(); k != values.constEnd(); ++k) {
                    if (k.key().compare(name, Qt::CaseInsensitive) == 0) {
                        it = k;
                        break;
                    }
                }
            }
            if (it == values.constEnd())
                throw ReportError(QStringLiteral("The report %1 needs a value for its parameter :%2.").arg(reportName, name));
            out.sql += QLatin1Char('?');
            out.params.push_back(it.value());
            i = j;
        } else {
            // Plain text up to the next character that may start a quote, a comment or a
            // parameter, copied in one piece.
            int j = i + 1;
            while (j < n && !mayStartToken(sql[j]))
                ++j;
            out.sql += QStringView(sql).mid(i, j - i);
            i = j;
        }
    }
    // A trailing ';' would end the statement inside the wrapping query.
    out.sql = out.sql.trimmed();
    while (out.sql.endsWith(QLatin1Char(';')))
        out.sql = out.sql.chopped(1).trimmed();
    return out;
}

QueryText BuildRowQuery(const ReportTemplate& tpl, const Request& rq, const QueryText& inner,
                        const QStringList& resultColumns, const QStringList& eachRowColumns)
{
    const QString name = tpl.name;
    QueryText q;
    q.sql = QStringLiteral("SELECT * FROM (\n") + inner.sql + QStringLiteral("\n) AS r");
    q.params = inner.params;

    QStringList where;
    for (const Condition& c : rq.filter.conditions) {
        const QString col = quoteIdent(resultColumn(resultColumns, c.field, name, QStringLiteral("in the selection")));
        switch (c.op) {
        case Op::Equal:
        case Op::NotEqual:
            if (c.value.isNull()) {
                where << col + (c.op == Op::Equal ? QStringLiteral(" IS NULL") : QStringLiteral(" IS NOT NULL"));
                break;
            }
            [[fallthrough]];
        case Op::Less:
        case Op::LessOrEqual:
        case Op::Greater:
        case Op::GreaterOrEqual:
            where << col + QLatin1String(opText(c.op));
            q.params.push_back(c.value);
            break;
        case Op::Like:
            where << col + QStringLiteral(" LIKE ?");
            q.params.push_back(c.value);
            break;
        case Op::StartsWith:
            where << col + QStringLiteral(" LIKE ? ESCAPE '\\'");
            q.params.push_back(likeEscaped(c.value.toString()) + QLatin1Char('%'));
            break;
        case Op::Contains:
            where << col + QStringLiteral(" LIKE ? ESCAPE '\\'");
            q.params.push_back(QLatin1Char('%') + likeEscaped(c.value.toString()) + QLatin1Char('%'));
            break;
        case Op::In:
            if (c.values.isEmpty()) {
                where << QStringLiteral("0");   // one of nothing: no row
            } else {
                QStringList marks;
                for (const db::Value& v : c.values) {
                    marks << QStringLiteral("?");
                    q.params.push_back(v);
                }
                where << col + QStringLiteral(" IN (") + marks.join(QStringLiteral(", ")) + QLatin1Char(')');
            }
            break;
        case Op::IsNull:
            where << col + QStringLiteral(" IS NULL");
            break;
        case Op::IsNotNull:
            where << col + QStringLiteral(" IS NOT NULL");
            break;
        }
    }
    if (const auto& d = rq.filter.dates) {
        const QString col = quoteIdent(resultColumn(resultColumns, d->field, name, QStringLiteral("the date range")));
        // Dates are ISO text, with or without a time: "from" compares as is, and the end
        // day is taken whole by comparing below the next day.
        if (d->from.isValid()) {
            where << col + QStringLiteral(" >= ?");
            q.params.push_back(db::Value(d->from));
        }
        if (d->to.isValid()) {
            where << col + QStringLiteral(" < ?");
            q.params.push_back(db::Value(d->to.addDays(1)));
        }
    }
    if (!where.isEmpty())
        q.sql += QStringLiteral("\nWHERE ") + where.join(QStringLiteral(" AND "));

    QStringList order;
    for (const Group& g : tpl.groups) {
        resultColumn(resultColumns, g.field, name, QStringLiteral("a group of the template"));
        const QString by = g.sortBy.isEmpty() ? g.field : g.sortBy;
        order << quoteIdent(resultColumn(resultColumns, by, name, QStringLiteral("the order of a group")));
    }
    static const QRegularExpression dirRe(QStringLiteral("^(.*?)\\s+(ASC|DESC)$"),
                                          QRegularExpression::CaseInsensitiveOption);
    for (const QString& o : rq.orderBy.isEmpty() ? tpl.source.orderBy : rq.orderBy) {
        QString field = o.trimmed();
        QString dir;
        const bool spaced = std::any_of(field.cbegin(), field.cend(), [](QChar c) { return c.isSpace(); });
        const auto m = spaced ? dirRe.match(field) : QRegularExpressionMatch();
        if (m.hasMatch()) {
            field = m.captured(1);
            dir = QLatin1Char(' ') + m.captured(2).toUpper();
        }
        order << quoteIdent(resultColumn(resultColumns, field, name, QStringLiteral("the order of the template"))) + dir;
    }
    const QStringList shown = eachRowColumns.isEmpty() ? resultColumns : resultColumns + eachRowColumns;
    for (const Column& c : tpl.columns)
        resultColumn(shown, c.field, name, QStringLiteral("a column of the template"));
    if (!order.isEmpty())
        q.sql += QStringLiteral("\nORDER BY ") + order.join(QStringLiteral(", "));
    return q;
}

int GrowingKeyIndex(const QString& reportName, const GrowingRun& run, const QStringList& columns)
{
    const int i = int(columns.indexOf(resultColumn(columns, run.key, reportName, QStringLiteral("the key of its run"))));
    if (!run.more)
        throw ReportError(QStringLiteral("The report %1 reads a growing run that cannot be written on.").arg(reportName));
    return i;
}

Request RequestAfter(const Request& rq, const db::Value* lastKey)
{
    Request out = rq;
    if (lastKey)
        out.filter.Where(rq.growing->key, Op::Greater, *lastKey);
    return out;
}

namespace {

// The caller's filter as it reaches a subreport: its conditions on the fields that query
// returns.
Request reachingSubreport(const Request& rq, const QStringList& columns)
{
    auto has = [&columns](const QString& f) { return columns.contains(f.trimmed(), Qt::CaseInsensitive); };
    Request out = rq;
    out.growing.reset();   // a run grows under the report's own query
    out.filter.conditions.clear();
    for (const Condition& c : rq.filter.conditions) {
        if (has(c.field))
            out.filter.conditions << c;
    }
    if (out.filter.dates && !has(out.filter.dates->field))
        out.filter.dates.reset();
    return out;
}

} // namespace

struct RowSource::Impl {
    ReportTemplate tpl;
    QString name;
    std::shared_ptr<AttachedConnection> attached;   // kept open while this reads from it
    db::Connection* cn = nullptr;
    QueryText inner;
    Request asked;
    QStringList columns;                            // the query's, then those of the query of each row
    QStringList queryColumns;                       // the query's
    db::Recordset rs;                               // after `attached`: closed before it
    std::unique_ptr<EachRowStatement> ownEachRow;   // the query of each row on the caller's connection
    EachRowStatement* eachRow = nullptr;            // that one, or the one kept with `attached`
    bool opened = false;
    bool done = false;
    int key = -1;                                   // a growing run's key column
    std::optional<db::Value> lastKey;
    bool lastRead = false;                          // the run said it is whole: one read more

    std::optional<QueryText> firstQuery;           // the query of the request asked, until it is opened

    void open(const QueryText& q)
    {
        rs = cn->OpenRecordset(q.sql, q.params);
        opened = true;
    }

    // The first read: the query of the request asked, built when it was checked.
    void openFirst()
    {
        const QueryText q = std::move(*firstQuery);
        firstQuery.reset();
        open(q);
    }

    void open(const Request& r) { open(BuildRowQuery(tpl, r, inner, queryColumns, eachRowColumns())); }

    QStringList eachRowColumns() const { return columns.mid(queryColumns.size()); }

    // The query of each row over its rows: the names of its parameters among the row's fields,
    // its own columns. Throws ReportError (a parameter that is not a field of the row).
    void prepareEachRow()
    {
        std::unique_ptr<EachRowStatement>& kept =
            attached ? attached->eachRow[tpl.source.eachRow + QChar(0) + queryColumns.join(QChar(0))] : ownEachRow;
        if (!kept) {
            QHash<QString, db::Value> fields;
            for (int i = 0; i < queryColumns.size(); ++i)
                fields.insert(queryColumns[i], db::Value(i));
            const QueryText each = BindNamedParams(tpl.source.eachRow, fields, name);
            auto made = std::make_unique<EachRowStatement>();
            made->Prepare(*cn, each.sql, name);
            for (const db::Value& v : each.params)
                made->fields.push_back(int(v.toInt()));
            kept = std::move(made);
        }
        eachRow = kept.get();
        columns = queryColumns + eachRow->Columns();
    }

    // The values of the query of each row after the row's own.
    void addEachRow(std::vector<db::Value>& row) { eachRow->AddTo(row, eachRow->fields); }
};

RowSource::RowSource(const ReportTemplate& tpl, const Request& rq, const Connections& cns, bool subreport)
    : d_(std::make_unique<Impl>())
{
    Impl& d = *d_;
    d.name = tpl.name;
    d.tpl = tpl;
    db::Connection* main = openConnection(cns, tpl.source.connection, d.name);

    // A query over several data files runs on a connection of its own, with the other
    // files attached under the template's aliases; the caller's connections stay as they are.
    d.cn = main;
    if (!tpl.source.attach.isEmpty()) {
        static const QRegularExpression aliasRe(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
        std::vector<std::pair<QString, QString>> attach;
        for (auto it = tpl.source.attach.begin(); it != tpl.source.attach.end(); ++it) {
            const QString alias = it.key();
            if (!aliasRe.match(alias).hasMatch() || alias.compare(QLatin1String("main"), Qt::CaseInsensitive) == 0 ||
                alias.compare(QLatin1String("temp"), Qt::CaseInsensitive) == 0) {
                throw ReportError(
                    QStringLiteral("The report %1 attaches a data file under the name \"%2\", which cannot be used.")
                        .arg(d.name, alias));
            }
            attach.emplace_back(alias, openConnection(cns, it.value(), d.name)->Path());
        }
        try {
            d.attached = attachedConnection(main->Path(), attach);
            d.cn = &d.attached->cn;
        } catch (const db::DbError& e) {
            runFailed(d.name, e);
        }
    }

    d.inner = BindNamedParams(tpl.source.sql, rq.params, d.name);
    try {
        // The columns are the prepared statement's: nothing is read before the first window.
        d.queryColumns = d.columns =
            d.cn->ResultColumns(QStringLiteral("SELECT * FROM (\n") + d.inner.sql + QStringLiteral("\n) AS r WHERE 0"));
        if (!tpl.source.eachRow.isEmpty())
            d.prepareEachRow();
    } catch (const db::DbError& e) {
        runFailed(d.name, e);
    }
    d.asked = subreport ? reachingSubreport(rq, d.queryColumns) : rq;
    // The order, filter and columns are checked now, before anything is read; the query
    // built serves the first read.
    d.firstQuery = BuildRowQuery(tpl, d.asked, d.inner, d.queryColumns, d.eachRowColumns());
    if (d.asked.growing)
        d.key = GrowingKeyIndex(d.name, *d.asked.growing, d.queryColumns);
}

RowSource::~RowSource() = default;

const QStringList& RowSource::Columns() const
{
    return d_->columns;
}

bool RowSource::Done() const
{
    return d_->done;
}

bool RowSource::QueriesEachRow() const
{
    return !d_->tpl.source.eachRow.isEmpty();
}

bool RowSource::ReadOn(std::vector<std::vector<db::Value>>& rows, std::size_t count)
{
    Impl& d = *d_;
    try {
        if (!d.opened && !d.done)
            d.openFirst();
        std::size_t n = 0;
        while (n < count && !d.done) {
            if (!d.rs.EOF_()) {
                // Room for the values of the query of each row too, taken at once.
                std::vector<db::Value>& row = rows.emplace_back();
                row.reserve(std::size_t(d.columns.size()));
                row.insert(row.end(), d.rs.Row().begin(), d.rs.Row().end());
                if (d.key >= 0)
                    d.lastKey = rows.back()[size_t(d.key)];
                if (!d.tpl.source.eachRow.isEmpty())
                    d.addEachRow(rows.back());
                ++n;
                d.rs.MoveNext();   // at the end the statement goes and with it the read lock
                continue;
            }
            if (!d.asked.growing || d.lastRead) {
                d.done = true;
                break;
            }
            d.lastRead = !d.asked.growing->more();
            d.open(RequestAfter(d.asked, d.lastKey ? &*d.lastKey : nullptr));
        }
    } catch (const db::DbError& e) {
        d.rs.Close();
        d.done = true;
        runFailed(d.name, e);
    }
    if (d.done)
        d.rs.Close();
    return !d.done;
}

namespace {

ReportRows readAll(RowSource& source)
{
    ReportRows out;
    out.columns = source.Columns();
    source.ReadOn(out.rows, std::numeric_limits<std::size_t>::max());
    return out;
}

} // namespace

std::vector<ReportRows> FetchSubreportRows(const ReportTemplate& tpl, const Request& rq, const Connections& cns)
{
    std::vector<ReportRows> out;
    for (const ReportTemplate& s : tpl.subreports) {
        ReportTemplate named = s;
        named.name = tpl.name + QLatin1Char('.') + s.name;   // error texts tell which query failed
        RowSource source(named, rq, cns, true);
        out.push_back(readAll(source));
    }
    return out;
}

ReportRows FetchRows(const ReportTemplate& tpl, const Request& rq, const Connections& cns)
{
    RowSource source(tpl, rq, cns);
    ReportRows out = readAll(source);
    out.subreports = FetchSubreportRows(tpl, rq, cns);
    return out;
}

} // namespace report
