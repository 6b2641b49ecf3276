#pragma once
// What a report looks like: where its rows come from, its columns, groups, totals and the
// heading lines that take the caller's formula values. A template is a JSON file
// `<program folder>/reports/<name>.rpt.json`, or built in code with the same structure.
//
// A column with "wrap": true shows the whole of its text, over as many lines as its width
// asks; the row grows with it. "fields" gives the formats of fields placed in texts.
//
// Texts of headings, group headers and footers, totals and page footers may hold
// placeholders in braces: one of {Title}, {Report}, {Page}, {Pages}, {Count}, {PrintDate};
// a field of the row at hand (a group's first row in its header and footer, the first row
// of the page in the heading), so a bill's heading can show its party; or a formula value
// ({CompName}). Headings look in the formula values first, everything else in the fields.
// A placeholder without a value becomes empty text; a heading line that is left blank by
// its placeholders is not printed, nor one whose "when" field or formula is empty or zero
// (a voucher's cheque line without a cheque).

#include <QList>
#include <QMap>
#include <QMarginsF>
#include <QString>
#include <QStringList>
#include <ctime>
#include <optional>
#include <sys/types.h>
#include <vector>

namespace report {

enum class Align { Auto, Left, Center, Right };     // Auto: numbers right, text left
enum class TextStyle { Normal, Bold, Title, Small };

struct TextLine {
    QString text;
    TextStyle style = TextStyle::Normal;
    Align align = Align::Center;
    QString when;             // a field or formula: the line is left out when it is empty or zero
};

struct Column {
    QString field;            // result column of the query
    QString caption;          // empty: the field name
    double width = 0;         // millimetres; 0 shares the room left over
    Align align = Align::Auto;
    QString format;           // numbers: "0", "0.00", "#,##0.00", "#,##,##0.00" (lakh groups)
    QString dateFormat;       // dates: "dd/MM/yyyy", "dd-MMM-yyyy", ...
    bool total = false;       // summed in group footers and report totals
    QString sumOf;            // a total column: the field its sums add up instead of its own
                              // (a statement's group totals, its account lines left out)
    bool blankWhenZero = false;
    bool wrap = false;        // the text goes on over as many lines as it needs, at word
                              // breaks, instead of being cut at the column's width
};

struct Group {
    QString field;            // rows are grouped while this field keeps its value
    QString sortBy;           // field that orders the groups; empty: field itself
    QString header;           // empty: the group's value
    QString footer;           // empty: no footer line; shows the subtotals of total columns
    // Lines under the footer line, with the group's fields (its first row's) and {Count}: a
    // voucher's amount in words, narration and signatures. Each is left out as a heading
    // line is: when its "when" is empty or zero, or when its placeholders leave it blank.
    QList<TextLine> footerLines;
    bool newPage = false;     // each group of this level starts on a new page
    QString when;             // a field: header and footer left out when it is empty or zero
    // Two total columns, a debit and a credit ("net": ["Debit", "Credit"]): the footer shows
    // their balance on its side, the other side blank, as an account's balance is shown.
    QStringList net;
};

struct DataSource {
    QString connection;               // key of the caller's connection: "master", "year", ...
    QMap<QString, QString> attach;    // schema alias -> connection key, read in the same query
    QString sql;                      // SELECT of the rows; named parameters as :Name
    QStringList orderBy;              // result columns, each optionally followed by " DESC"
    // A query run for each row read, on the same connection, its named parameters the row's
    // fields (:SPId); the values of its first row (Null where it has none) follow the row's as
    // fields of their own, for the columns and the totals (not for the filter or the order).
    // What a row sums from lines of its own is read so for the rows read, not for every row the
    // order has to sort.
    QString eachRow;
};

struct PageSetup {
    QString paper = QStringLiteral("A4");   // A4, A5, A3, Letter, Legal
    bool landscape = false;
    QMarginsF margins{12, 12, 12, 12};      // millimetres: left, top, right, bottom
    double fontSize = 9;                    // points, of the rows
};

struct ReportTemplate {
    QString name;                     // "RptActMst"
    QString title;
    PageSetup page;
    DataSource source;
    QList<TextLine> heading;          // empty: the formula values, one a line, then the title
    bool headingOnEveryPage = true;
    QList<Column> columns;            // empty: every result column, plainly
    // How fields that are no column read in placeholders ({DocDate} of a group header): their
    // format and dateFormat, as a column's; a field shown as a column reads as the column.
    QList<Column> fields;
    QList<Group> groups;              // outermost first
    bool totals = true;               // report totals line when a column has total
    QString totalsLabel = QStringLiteral("Total");
    QString pageFooterLeft = QStringLiteral("Printed on {PrintDate}");
    QString pageFooterRight = QStringLiteral("Page {Page} of {Pages}");
    QString emptyText = QStringLiteral("There are no rows to show.");
    // Sections laid out after the report's rows and totals, each from a query of its own:
    // the terms of a quotation, the tax summary of a bill. A subreport is a template without
    // page, page footer or subreports of its own (it takes the report's); its heading
    // defaults to its title. The caller's filter reaches it by field name: a condition or
    // date range on a field its query returns applies to it, any other is left out there.
    // The named parameters of the request are bound in its query as in the report's.
    std::vector<ReportTemplate> subreports;
};

// "RptActMst.rpt", "RptActMst", "\RptActMst.rpt" or a full path -> "RptActMst".
QString BaseReportName(const QString& reportName);

// The program folder's "reports" folder.
QString DefaultTemplateFolder();

// The file a report name is read from: <folder>/<base name>.rpt.json. When no file of that
// exact name exists, one whose name differs only in case is taken.
QString TemplatePath(const QString& reportName, const QString& folder = QString());

// Reads a template; nullopt when its file does not exist. Throws ReportError when the file
// cannot be read or is not a valid template.
std::optional<ReportTemplate> LoadTemplate(const QString& reportName, const QString& folder = QString());

// How a template file looked at one look: its identity, size and times. The look a caller took
// of the file just before it prepares the report serves the reading that follows, once, in
// place of a second look (Request::templateLook).
struct TemplateLook {
    QString path;
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    timespec mtime{};
    timespec ctime{};
    bool regular = false;
};
// nullopt when there is no such file.
std::optional<TemplateLook> LookAtTemplate(const QString& path);
// As above; `looked`, when it is the look of a file the template is read from, stands for
// looking at that file again.
std::optional<ReportTemplate> LoadTemplate(const QString& reportName, const QString& folder,
                                           const TemplateLook* looked);

// Parses the JSON text of a template. `where` names the file in error texts.
ReportTemplate TemplateFromJson(const QByteArray& json, const QString& name, const QString& where = QString());
// TemplateFromJson of a template's text read from `where` (a file), kept: the same text read
// from there again gives the template without reading it anew. Throws ReportError.
ReportTemplate TemplateFromText(const QByteArray& json, const QString& name, const QString& where);
QByteArray TemplateToJson(const ReportTemplate& tpl);

// Writes the template as its JSON file (creating the folder); returns the path written.
// Throws ReportError when the file cannot be written.
QString SaveTemplate(const ReportTemplate& tpl, const QString& folder = QString());

// Writes the template's JSON to that file, whole or not at all. Throws ReportError.
void WriteTemplateFile(const ReportTemplate& tpl, const QString& path);

// The subreport of that name (case-blind), or nullptr.
const ReportTemplate* FindSubreport(const ReportTemplate& tpl, const QString& name);

// The least a caller asks of a report without a template file: every row of the query
// plainly, the formula values as the heading.
ReportTemplate PlainTemplate(const QString& reportName, const QString& connection, const QString& sql);

} // namespace report
