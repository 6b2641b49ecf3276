// Subreports: a section of a report with a query of its own, laid out after the report's
// rows, which the caller's filter reaches by the names of the fields it returns.
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "platform/report/Report.h"
#include "support/Reports.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace report;

namespace {

// Both queries return NewId although no column prints it: the document is chosen by the request's
// filter, not by the SQL, and that filter can only reach a query through a field it returns. Kind
// is different: the subreport's own WHERE names it, so it comes in as a parameter. The tests make
// variants by replacing exact pieces of this text, so a change of spacing or key order here can
// make those replacements miss.
const char* kQuoteTemplate = R"json({
  "title": "Quotation",
  "source": {"connection": "year", "sql": "SELECT NewId, DocNo, DocDate, Product, Amt FROM Doc", "orderBy": ["Product"]},
  "heading": [{"text": "Quotation {DocNo}", "style": "title"}],
  "columns": [{"field": "Product", "width": 80}, {"field": "Amt", "width": 30, "format": "0.00", "total": true}],
  "totals": {"label": "Net"},
  "subreports": [
    {"name": "subRptTerm", "title": "Terms and Conditions",
     "source": {"connection": "year", "sql": "SELECT NewId, SrNo, Term, TermVal FROM DocTerm WHERE Kind = :Kind",
                "orderBy": ["SrNo"]},
     "columns": [{"field": "Term", "width": 50}, {"field": "TermVal", "caption": "Value", "width": 60}]}
  ]
})json";

class SubreportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps gtest from running the test body, so no test works on a
        // directory that could not be made.
        ASSERT_TRUE(dir_.isValid());
        cn_.Open(dir_.filePath(QStringLiteral("Y1.sdb")), true);
        // Rows go in out of order on purpose: Paracetamol before Cough Syrup, SrNo 2 before 1.
        // Correct output therefore needs each orderBy. The term of document 2 and the one of Kind
        // 95 are there to be filtered out.
        cn_.Execute(QStringLiteral(
            "CREATE TABLE Doc(NewId int, DocNo text, DocDate text, Product text, Amt real);"
            "CREATE TABLE DocTerm(NewId int, SrNo int, Term text, TermVal text, Kind int);"
            "INSERT INTO Doc VALUES (1, 'Q/1', '2010-05-01', 'Paracetamol', 9.99), (1, 'Q/1', '2010-05-01', 'Cough Syrup', 40),"
            " (2, 'Q/2', '2010-05-02', 'Bandage', 12);"
            "INSERT INTO DocTerm VALUES (1, 2, 'Delivery', 'Within a week', 77), (1, 1, 'Payment', '30 days', 77),"
            " (2, 1, 'Payment', 'Cash', 77), (1, 3, 'Hidden', 'Other kind', 95)"));
        cns_.Set(QStringLiteral("year"), &cn_);
        // QFile does not create folders, so this has to come before the first write.
        QDir().mkpath(reports());
        write(kQuoteTemplate);
    }

    QString reports() const { return dir_.filePath(QStringLiteral("reports")); }

    // Truncates the template in place, so a test can call it again with a variant before its next
    // Prepare. The file is closed when f goes out of scope, which puts the text on disk before
    // anyone reads it. The assertion leaves only this helper, not the calling test.
    void write(const QByteArray& json)
    {
        QFile f(reports() + QStringLiteral("/RptQuot.rpt.json"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(json);
    }

    // Kind is named only by the subreport's query, while NewId is a field of both queries. One
    // request thus exercises both ways a caller's values reach a subreport.
    Request request(int newId) const
    {
        Request rq(QStringLiteral("RptQuot"));
        rq.templateFolder = reports();
        rq.params.insert(QStringLiteral("Kind"), 77);
        rq.filter.Where(QStringLiteral("NewId"), Op::Equal, newId);
        return rq;
    }

    // Members are destroyed in reverse order: first the map holding the connection's address, then
    // the connection, and last the directory with the open database file in it. Keep dir_ first.
    QTemporaryDir dir_;
    db::Connection cn_;
    Connections cns_;
};

// Gives the first index at or after from, or -1 when no line matches. Since -1 is below every
// valid index, one comparison with the starting line checks both presence and order.
int LineWith(const QStringList& lines, const QString& part, int from = 0)
{
    for (int i = from; i < lines.size(); ++i) {
        if (lines[i].contains(part))
            return i;
    }
    return -1;
}

TEST_F(SubreportTest, FilterReachesTheSubreportByFieldNameAndItsRowsFollowTheTotals)
{
    Request rq = request(1);
    // A date range on a field only the report returns stays the report's.
    rq.filter.Dates(QStringLiteral("DocDate"), QDate(2010, 4, 1), QDate(2010, 5, 31));
    const Report r = Report::Prepare(rq, cns_);
    // The two matching terms are not counted; with them this would be 4.
    EXPECT_EQ(r.RowCount(), 2);
    const QStringList lines = r.TextLines();
    const QString all = lines.join(QLatin1Char('\n'));
    int at = 0;
    // The parts are listed in printing order, not insertion order: products sorted by name, then
    // the total, then the subreport's title and captions, then its terms by SrNo. Moving at past
    // each hit requires every part on a later line than the one before.
    for (const char* part : {"Quotation Q/1", "Cough Syrup", "Paracetamol", "Net", "Terms and Conditions", "Value",
                             "Payment", "Delivery", "Page 1 of 1"}) {
        const int found = LineWith(lines, QLatin1String(part), at);
        ASSERT_GE(found, at) << part << " not after line " << at << "\n" << all.toStdString();
        at = found + 1;
    }
    // 9.99 + 40 = 49.99, so the other document's 12 is not in the sum.
    EXPECT_TRUE(lines[LineWith(lines, QStringLiteral("Net"))].endsWith(QStringLiteral("49.99")));
    // The leading blank shows that the value stands apart from the term and is not cut at its
    // start.
    EXPECT_TRUE(lines[LineWith(lines, QStringLiteral("Payment"))].endsWith(QStringLiteral(" 30 days")));
    EXPECT_TRUE(lines[LineWith(lines, QStringLiteral("Delivery"))].endsWith(QStringLiteral(" Within a week")));
    // Another document's terms and the terms of another kind stay out.
    EXPECT_FALSE(all.contains(QStringLiteral("Cash"))) << all.toStdString();
    EXPECT_FALSE(all.contains(QStringLiteral("Hidden")));

    const QString pdf = dir_.filePath(QStringLiteral("quot.pdf"));
    r.WritePdf(pdf);
    const QString text = testsupport::PdfText(pdf);
    for (const char* part : {"Terms and Conditions", "Payment", "30 days"})
        EXPECT_TRUE(text.contains(QLatin1String(part))) << part << "\n" << text.toStdString();
}

TEST_F(SubreportTest, ASubreportWithoutRowsLeavesNothingUnlessItHasAnEmptyText)
{
    // Document 2 keeps its one product row but loses its only term, so the report has rows and the
    // subreport has none.
    cn_.Execute(QStringLiteral("DELETE FROM DocTerm WHERE NewId = 2"));
    QString all = Report::Prepare(request(2), cns_).TextLines().join(QLatin1Char('\n'));
    EXPECT_TRUE(all.contains(QStringLiteral("Bandage")));
    EXPECT_FALSE(all.contains(QStringLiteral("Terms and Conditions"))) << all.toStdString();

    QByteArray json(kQuoteTemplate);
    // QByteArray::replace does nothing when the text is not found; the checks for the title and
    // "No terms." below would then fail.
    json.replace("\"title\": \"Terms and Conditions\",", "\"title\": \"Terms and Conditions\", \"emptyText\": \"No terms.\",");
    write(json);
    all = Report::Prepare(request(2), cns_).TextLines().join(QLatin1Char('\n'));
    EXPECT_TRUE(all.contains(QStringLiteral("Terms and Conditions")));
    EXPECT_TRUE(all.contains(QStringLiteral("No terms."))) << all.toStdString();
}

TEST_F(SubreportTest, ALongSubreportGoesOnOverPagesWithItsCaptionsAndNoRowLostOrRepeated)
{
    {
        db::Transaction tr(cn_);
        // SrNo runs from 11 to 160, after the two terms of the fixture. Names are padded to three
        // digits, so each marker, such as "Term007;", is 8 characters long with its semicolon at
        // offset 7.
        for (int i = 1; i <= 150; ++i)
            cn_.Execute(QStringLiteral("INSERT INTO DocTerm VALUES (1, ?, ?, 'x', 77)"),
                        {i + 10, QStringLiteral("Term%1;").arg(i, 3, 10, QLatin1Char('0'))});
        tr.Commit();
    }
    const Report r = Report::Prepare(request(1), cns_);
    // With a single page the check for repeated captions would never run.
    ASSERT_GE(r.PageCount(), 2);
    QStringList seen;
    for (int p = 0; p < r.PageCount(); ++p) {
        const QStringList page = r.PageText(p);
        EXPECT_GE(LineWith(page, QStringLiteral("Page %1 of %2").arg(p + 1).arg(r.PageCount())), 0);
        if (p > 0) {
            EXPECT_GE(LineWith(page, QStringLiteral("Value")), 0) << "captions on page " << p + 1;
        }
        for (const QString& line : page) {
            // The semicolon tells the inserted terms from other text with "Term" in it: in "Terms
            // and Conditions" the character at offset 7 is "n". Past the end of a line mid() gives
            // an empty string, which does not match either.
            const int at = int(line.indexOf(QStringLiteral("Term")));
            if (at >= 0 && line.mid(at + 7, 1) == QStringLiteral(";"))
                seen << line.mid(at, 8);
        }
    }
    // Checked before indexing. The size together with the comparison in sequence rules out rows
    // lost, repeated or moved at a page break.
    ASSERT_EQ(seen.size(), 150);
    for (int i = 1; i <= 150; ++i)
        EXPECT_EQ(seen[i - 1], QStringLiteral("Term%1;").arg(i, 3, 10, QLatin1Char('0')));
}

TEST_F(SubreportTest, TemplateReadsWritesAndRefusesFaultySubreports)
{
    const ReportTemplate tpl = TemplateFromJson(QByteArray(kQuoteTemplate), QStringLiteral("RptQuot"));
    ASSERT_EQ(tpl.subreports.size(), 1u);
    // The name is looked up without regard to case; an unknown name gives a null pointer, as
    // checked below.
    const ReportTemplate* sub = FindSubreport(tpl, QStringLiteral("SUBRPTTERM"));
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->title, QStringLiteral("Terms and Conditions"));
    EXPECT_EQ(sub->columns.size(), 2);
    EXPECT_EQ(FindSubreport(tpl, QStringLiteral("Summary")), nullptr);
    const ReportTemplate again = TemplateFromJson(TemplateToJson(tpl), QStringLiteral("RptQuot"));
    ASSERT_EQ(again.subreports.size(), 1u);
    EXPECT_EQ(again.subreports[0].source.sql, sub->source.sql);
    EXPECT_EQ(again.subreports[0].source.orderBy, sub->source.orderBy);
    // Comparing the JSON of both covers settings that are not checked one by one above.
    EXPECT_EQ(TemplateToJson(again), TemplateToJson(tpl));

    struct Case {
        const char* from;
        const char* to;
        const char* says;
    };
    // Each case swaps one piece of the valid template for a faulty one and expects part of the
    // message. Positions in messages count from 0, so columns[1] is TermVal. The last case puts a
    // second subreport of the same name in front of the existing one.
    const Case faults[] = {
        {"{\"name\": \"subRptTerm\",", "{\"name\": \"subRptTerm\", \"page\": {},", "subreports[0]: unknown key \"page\""},
        {"{\"name\": \"subRptTerm\",", "{", "subreports[0]: \"name\" is missing"},
        {"\"caption\": \"Value\", \"width\": 60}", "\"caption\": \"Value\", \"width\": \"x\"}",
         "subreports[0].columns[1]: \"width\" must be a number"},
        {"\"subreports\": [", "\"subreports\": [{\"name\": \"subRptTerm\", \"source\": {\"connection\": \"year\", \"sql\": \"SELECT 1\"}},",
         "two subreports are named \"subRptTerm\""},
    };
    for (const Case& c : faults) {
        QByteArray json(kQuoteTemplate);
        // If the piece were not in the template, replace would leave the text valid and the case
        // would wrongly read as a fault accepted.
        ASSERT_TRUE(json.contains(c.from)) << c.from;
        json.replace(c.from, c.to);
        try {
            TemplateFromJson(json, QStringLiteral("RptQuot"));
            ADD_FAILURE() << "accepted: " << c.says;
        } catch (const ReportError& e) {
            EXPECT_TRUE(e.text().contains(QLatin1String(c.says))) << e.text().toStdString();
        }
    }
}

TEST_F(SubreportTest, AFaultOfTheSubreportsQueryNamesIt)
{
    QByteArray json(kQuoteTemplate);
    // The query still returns TermVal, so only the column's field is wrong and the SQL itself
    // runs.
    json.replace("\"field\": \"TermVal\"", "\"field\": \"TermValue\"");
    write(json);
    try {
        // No page is asked for, so the error has to come out of Prepare itself.
        Report::Prepare(request(1), cns_);
        ADD_FAILURE() << "a column the subreport does not return was accepted";
    } catch (const ReportError& e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("RptQuot.subRptTerm"))) << e.text().toStdString();
        EXPECT_TRUE(e.text().contains(QStringLiteral("TermValue"))) << e.text().toStdString();
    }
}

// The subreports print after the report's last row, so a long report's first page is laid out
// before their queries run: here the terms' table is not there yet when the first page is.
TEST_F(SubreportTest, ALongReportsFirstPageDoesNotWaitForItsSubreports)
{
    QByteArray json(kQuoteTemplate);
    // The match includes "SrNo", which only the subreport's query selects, so the report's own
    // source stays on "year".
    json.replace("\"source\": {\"connection\": \"year\", \"sql\": \"SELECT NewId, SrNo",
                 "\"source\": {\"connection\": \"terms\", \"sql\": \"SELECT NewId, SrNo");
    write(json);
    // Declared before the report, so it is still open while the report lays out its later pages
    // and when it is destroyed.
    db::Connection terms;
    terms.Open(dir_.filePath(QStringLiteral("T.sdb")), true);
    // The table starts under another name, so running the subreport's query too early would fail
    // for want of DocTerm.
    terms.Execute(QStringLiteral("CREATE TABLE Later(NewId int, SrNo int, Term text, TermVal text, Kind int);"
                                 "INSERT INTO Later VALUES (1, 1, 'Payment', '30 days', 77)"));
    cns_.Set(QStringLiteral("terms"), &terms);
    // 300 rows more than fill the first page, which leaves the end of the report, and so the
    // subreport, for later pages.
    for (int i = 0; i < 300; ++i)
        cn_.Execute(QStringLiteral("INSERT INTO Doc VALUES (1, 'Q/1', '2010-05-01', 'Item %1', 1)").arg(i, 3, 10, QChar('0')));

    const Report r = Report::Prepare(request(1), cns_);
    ASSERT_TRUE(r.EnsurePage(0));
    EXPECT_FALSE(r.Whole());
    // From here the subreport's query can succeed. Asking for all lines next makes the report lay
    // out the rest.
    terms.Execute(QStringLiteral("ALTER TABLE Later RENAME TO DocTerm"));
    const QStringList lines = r.TextLines();
    const int total = LineWith(lines, QStringLiteral("Net"));
    ASSERT_GE(total, 0);
    // A line not found gives -1, which is not above total, so this also fails when the term is not
    // printed at all.
    EXPECT_GT(LineWith(lines, QStringLiteral("30 days"), total), total);
}

} // namespace
