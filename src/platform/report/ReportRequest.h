#pragma once
// What a caller hands the renderer: the report's name, which rows to take (a structured
// filter, never formula text), the formula values of its headings, the values of the
// template query's named parameters, and the data files by key.
//
//   report::Request rq(QStringLiteral("RptActMst.rpt"));
//   rq.filter.Where(QStringLiteral("NewId"), report::Op::Equal, intNewId);
//   rq.formulas.Set(QStringLiteral("CompName"), strCompName);
//   report::Connections cns;
//   cns.Set(QStringLiteral("master"), &cnMaster);

#include "platform/db/Value.h"
#include "platform/report/ReportTemplate.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace db {
class Connection;
}

namespace report {

enum class Op {
    Equal, NotEqual, Less, LessOrEqual, Greater, GreaterOrEqual,
    Like,          // the value is a LIKE pattern with % and _
    StartsWith,    // the value is plain text (no wildcards)
    Contains,      // the value is plain text (no wildcards)
    In,            // one of `values`
    IsNull, IsNotNull,
};

struct Condition {
    QString field;                 // a result column of the report's query
    Op op = Op::Equal;
    db::Value value;
    QList<db::Value> values;       // for Op::In
};

struct DateRange {
    QString field;
    QDate from;                    // invalid: open at that end
    QDate to;                      // inclusive, whole day
};

// Conditions the rows must all meet. Field names are checked against the report's columns
// and every value is bound as a parameter.
struct Filter {
    QList<Condition> conditions;
    std::optional<DateRange> dates;

    Filter& Where(const QString& field, Op op, const db::Value& value = db::Value());
    Filter& WhereIn(const QString& field, const QList<db::Value>& values);
    Filter& Dates(const QString& field, const QDate& from, const QDate& to);
    bool isEmpty() const { return conditions.isEmpty() && !dates; }
};

// Formula values by name, in the order the caller sets them (a plain report prints them
// as its heading in that order).
class FormulaValues {
public:
    FormulaValues& Set(const QString& name, const QString& value);
    // Takes an assignment written as "CompName= 'Raj Medicals'" or "PreBal=1250.5": the name
    // before '=', the value after it without its surrounding quotes. False when there is no
    // name before an '='.
    bool Assign(const QString& assignment);
    // The value, or nullopt when none was set (names are case-blind).
    std::optional<QString> Value(const QString& name) const;
    const QList<QPair<QString, QString>>& Items() const { return items_; }
    bool isEmpty() const { return items_.isEmpty(); }

private:
    QList<QPair<QString, QString>> items_;
};

// The caller's open data files by the keys templates name them with ("master", "year",
// "system", "settings", "datawork", ...). Keys are case-blind.
class Connections {
public:
    Connections& Set(const QString& key, db::Connection* cn);
    db::Connection* Get(const QString& key) const;   // nullptr when not given
    QStringList Keys() const;

private:
    QHash<QString, db::Connection*> map_;
};

// A run written as it is read: when the report has read every row of its query, it calls
// more(), which writes (and commits) the run's next rows and returns false once the run is
// whole; the report then reads on, the rows whose `key` column is greater than the last row's
// (once more after the call that returned false, which may have written the last rows). The key
// is a result column of the report's query, increasing in the report's order. Every output
// honours it: whatever needs every page calls more() until it returns false. No statement of
// the report is open while more() runs.
struct GrowingRun {
    QString key;
    std::function<bool()> more;
};

struct Request {
    Request() = default;
    explicit Request(const QString& reportName) : report(reportName) {}

    QString report;                       // "RptActMst.rpt", "RptActMst" or a path
    Filter filter;
    FormulaValues formulas;
    QHash<QString, db::Value> params;     // :Name of the template's query -> value (case-blind)
    // The caller's order of the rows: result columns, each optionally followed by " DESC";
    // when given it replaces the template's own order (its groups still come first).
    QStringList orderBy;
    QString templateFolder;               // empty: the program folder's "reports"
    // Used when the report has no template file: a template built in code, often
    // PlainTemplate(name, connection key, query). Without it a missing file is an error.
    std::optional<ReportTemplate> fallback;
    // The look at the template file its maker took just before (ShippedRequest): the first
    // Prepare of the request reads the file on it instead of looking again; any later one looks.
    std::shared_ptr<std::optional<TemplateLook>> templateLook;

    // A run written as it is read (GrowingRun above).
    using GrowingRun = report::GrowingRun;
    std::optional<GrowingRun> growing;
};

} // namespace report
