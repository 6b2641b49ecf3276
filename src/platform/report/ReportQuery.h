#pragma once
// The rows of a report: the template's query with its named parameters bound, wrapped so
// that the caller's filter and the template's order apply to any query:
//   SELECT * FROM (<template query>) AS r WHERE <filter> ORDER BY <groups>, <orderBy>

#include "platform/db/Value.h"
#include "platform/report/ReportRequest.h"
#include "platform/report/ReportTemplate.h"

#include <QString>
#include <QStringList>
#include <cstddef>
#include <memory>
#include <vector>

namespace report {

struct QueryText {
    QString sql;
    db::Params params;
};

struct ReportRows {
    QStringList columns;                          // result columns, as the query names them
    std::vector<std::vector<db::Value>> rows;
    std::vector<ReportRows> subreports;           // the template's subreports', in its order
    int ColumnIndex(const QString& field) const;  // case-blind; -1 when absent
};

// Replaces each :Name of the query (outside quotes and comments) by ? and lists the values
// in order. Throws ReportError naming a parameter the caller gave no value for.
QueryText BindNamedParams(const QString& sql, const QHash<QString, db::Value>& values, const QString& reportName);

// The wrapped query over the template's query, given the columns that query returns (and
// those the query of each row adds, which the template's columns may show). Throws ReportError
// for a filter, group, order or column field it does not return.
QueryText BuildRowQuery(const ReportTemplate& tpl, const Request& rq, const QueryText& inner,
                        const QStringList& resultColumns, const QStringList& eachRowColumns = {});

// The index among the result columns of a growing run's key. Throws ReportError when the query
// does not return it or the run has no way to grow.
int GrowingKeyIndex(const QString& reportName, const GrowingRun& run, const QStringList& columns);

// The request for the rows of a growing run after the last one read (its key column greater
// than lastKey); the request itself when nothing was read yet.
Request RequestAfter(const Request& rq, const db::Value* lastKey);

// The rows of a report's query, read a window at a time as the layout needs them.
//
// The statement stays open from the first window to the last row and holds the data file's
// read lock meanwhile (the files keep a rollback journal: a save of another window waits for
// it). So a preview reads the rest in short slices right behind its first screen until the
// statement is done, not as the user pages on: the lock lasts about as long as a whole read
// did, and the window is usable meanwhile. Reading again by key or offset for each window
// would drop the lock between windows, but sorts the whole query again each time (most
// report queries are grouped or joined, not read in an index's order) and needs a key the
// order makes unique, which a template's order does not promise.
//
// A growing run (Request::growing): when the statement is done, the run's writer is asked for
// more (no statement of the report open) and the rows after the last key are read next.
class RowSource {
public:
    // Finds the query's columns and checks the filter and order against them; reads nothing
    // yet. A subreport takes the conditions of the filter on fields it returns. Throws
    // ReportError.
    RowSource(const ReportTemplate& tpl, const Request& rq, const Connections& cns, bool subreport = false);
    ~RowSource();
    RowSource(const RowSource&) = delete;
    RowSource& operator=(const RowSource&) = delete;

    const QStringList& Columns() const;
    // Appends up to `count` rows; false once every row is read (then the statement is closed).
    // Throws ReportError.
    bool ReadOn(std::vector<std::vector<db::Value>>& rows, std::size_t count);
    bool Done() const;
    // True when each row read runs the template's query of each row.
    bool QueriesEachRow() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};

// Runs the report's query on the caller's connections, and each subreport's with the
// conditions of the filter on fields it returns. Throws ReportError.
ReportRows FetchRows(const ReportTemplate& tpl, const Request& rq, const Connections& cns);
// Each subreport's rows, in the template's order. Throws ReportError.
std::vector<ReportRows> FetchSubreportRows(const ReportTemplate& tpl, const Request& rq, const Connections& cns);

// A query over several data files reads through a connection with the other files attached,
// kept open for the next run of a report on the same files. Closes them (the company is
// closed).
void CloseAttachedConnections();

} // namespace report
