// Reports rendered from a small data file: filter and formula values in the text export,
// groups and totals, paging, PDF output, the printer choice, the preview window, the
// plain report of a missing template and the errors a caller shows.
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "platform/report/PrintDialogs.h"
#include "platform/report/Report.h"
#include "platform/report/ReportFile.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/ReportQuery.h"
#include "support/ProgramFolder.h"
#include "support/QtPrinters.h"
#include "support/Reports.h"
#include "support/Windows.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QScrollBar>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <tuple>

using namespace report;

namespace {

int IndexOf(const QStringList& lines, const QString& part, int from = 0)
{
    for (int i = from; i < lines.size(); ++i) {
        if (lines[i].contains(part))
            return i;
    }
    return -1;
}

// Answers the printer and PDF-file choices as a user would, and counts the questions.
class AnsweredDialogs : public PrintDialogs {
public:
    AnsweredDialogs() { previous_ = SetPrintDialogs(this); }
    ~AnsweredDialogs() override { SetPrintDialogs(previous_); }

    bool ChoosePrinter(QPrinter& printer, QWidget*) override
    {
        ++printerAsked;
        pagesOffered = printer.toPage();
        if (printTo.isEmpty())
            return false;   // Cancel
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printTo);
        if (fromPage > 0) {
            printer.setPrintRange(QPrinter::PageRange);
            printer.setFromTo(fromPage, toPage);
        }
        return true;
    }

    QString ChoosePdfFile(const QString& suggested, QWidget*) override
    {
        ++fileAsked;
        suggestedName = suggested;
        return saveTo;
    }

    QString ChooseSaveFile(const QString&, const QString& suggested, const QString&, QWidget* parent) override
    {
        return ChoosePdfFile(suggested, parent);
    }

    QString printTo;       // empty: the user cancels
    int fromPage = 0, toPage = 0;
    QString saveTo;
    int printerAsked = 0;
    int fileAsked = 0;
    int pagesOffered = 0;
    QString suggestedName;

private:
    PrintDialogs* previous_ = nullptr;
};

const char* kAccountTemplate = R"json({
  "title": "Account Master",
  "page": {"orientation": "portrait", "margins": {"left": 15, "top": 12, "right": 12, "bottom": 12}},
  "source": {
    "connection": "master",
    "sql": ["SELECT a.ActId, a.ActName, g.GrpName, g.GrpId, a.NewId, a.OpBal, a.OpenedOn",
            "FROM Acc a JOIN Grp g ON g.GrpId = a.GrpId",
            "WHERE a.Active = :Active"],
    "orderBy": ["ActName"]
  },
  "heading": [
    {"text": "{CompName}", "style": "title"},
    "{Address}",
    {"text": "Account Master for {Period}", "style": "bold"}
  ],
  "columns": [
    {"field": "ActId", "caption": "Code", "width": 18},
    {"field": "ActName", "caption": "Account Name", "width": 80},
    {"field": "OpenedOn", "caption": "Opened", "width": 28, "dateFormat": "dd/MM/yyyy"},
    {"field": "OpBal", "caption": "Opening Balance", "width": 40, "format": "#,##0.00", "total": true}
  ],
  "groups": [{"field": "GrpName", "sortBy": "GrpId", "header": "Group: {GrpName}",
              "footer": "Total {GrpName} ({Count})"}],
  "totals": {"label": "Grand Total ({Count} accounts)"}
})json";

const char* kListTemplate = R"json({
  "title": "Item List",
  "source": {"connection": "master", "sql": "SELECT n, Name, Kind FROM Items", "orderBy": ["n"]},
  "heading": [{"text": "{CompName}", "style": "title"}],
  "columns": [{"field": "n", "caption": "No", "width": 20}, {"field": "Name", "caption": "Item", "width": 90}]
})json";

class ReportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        cn_.Open(dir_.filePath(QStringLiteral("M1.sdb")), true);
        cn_.Execute(QStringLiteral(
            "CREATE TABLE Grp(GrpId int, GrpName text COLLATE NOCASE);"
            "CREATE TABLE Acc(ActId int, ActName text COLLATE NOCASE, GrpId int, NewId int, OpBal real, "
            "OpenedOn text, Active int);"
            "CREATE TABLE Items(n int, Name text COLLATE NOCASE, Kind text);"
            "INSERT INTO Grp VALUES (1, 'Sundry Debtors'), (2, 'Cash-in-hand');"
            "INSERT INTO Acc VALUES (11, 'Zenith Chemists', 1, 1, 2500, '2010-04-01', 1),"
            " (12, 'Anand Traders', 1, 1, 1250.5, '2010-05-15', 1),"
            " (13, 'Other Company Party', 1, 2, 999, '2010-04-01', 1),"
            " (14, 'Cash', 2, 1, 10000, '2011-03-31 18:30:00', 1),"
            " (15, 'Closed Account', 1, 1, 77, '2010-04-01', 0),"
            " (16, 'Late Party', 1, 1, 5, '2011-04-01', 1),"
            " (17, '100% Pure Agencies', 2, 1, 0, '2010-04-01', 0)"));
        cns_.Set(QStringLiteral("master"), &cn_);
        writeTemplate(QStringLiteral("RptActMst"), kAccountTemplate);
        writeTemplate(QStringLiteral("RptItems"), kListTemplate);
    }

    QString reports() const { return dir_.filePath(QStringLiteral("reports")); }

    void writeTemplate(const QString& name, const char* json)
    {
        QDir().mkpath(reports());
        QFile f(reports() + QLatin1Char('/') + name + QStringLiteral(".rpt.json"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(json);
    }

    void addItems(int count)
    {
        db::Transaction tr(cn_);
        for (int i = 1; i <= count; ++i) {
            cn_.Execute(QStringLiteral("INSERT INTO Items VALUES (?, ?, ?)"),
                        {i, QStringLiteral("Item %1").arg(i, 3, 10, QLatin1Char('0')),
                         i % 2 ? QStringLiteral("Odd") : QStringLiteral("Even")});
        }
        tr.Commit();
    }

    // The account master of company 1 in the year 2010-11, as its report window asks it.
    Request accountRequest() const
    {
        Request rq(QStringLiteral("RptActMst.rpt"));
        rq.templateFolder = reports();
        rq.params.insert(QStringLiteral("Active"), 1);
        rq.filter.Where(QStringLiteral("NewId"), Op::Equal, 1)
            .Dates(QStringLiteral("OpenedOn"), QDate(2010, 4, 1), QDate(2011, 3, 31));
        rq.formulas.Set(QStringLiteral("CompName"), QStringLiteral("Raj Medicals"))
            .Set(QStringLiteral("Address"), QStringLiteral("12 Main Road, Pune"))
            .Set(QStringLiteral("Period"), QStringLiteral("01/04/2010 to 31/03/2011"));
        return rq;
    }

    Request itemRequest(int upTo = 0) const
    {
        Request rq(QStringLiteral("RptItems"));
        rq.templateFolder = reports();
        rq.formulas.Set(QStringLiteral("CompName"), QStringLiteral("Raj Medicals"));
        if (upTo > 0)
            rq.filter.Where(QStringLiteral("n"), Op::LessOrEqual, upTo);
        return rq;
    }

    static int DetailRows(const Report& r, int page)
    {
        int n = 0;
        for (const Item& it : r.LaidOut().pages[page].items)
            n += it.kind == ItemKind::Detail ? 1 : 0;
        return n;
    }

    QTemporaryDir dir_;
    db::Connection cn_;
    Connections cns_;
};

TEST_F(ReportTest, HeadingTakesFormulaValuesAndRowsAreFilteredGroupedAndTotalled)
{
    const Report r = Report::Prepare(accountRequest(), cns_);
    EXPECT_TRUE(r.FromTemplateFile());
    EXPECT_EQ(r.Title(), QStringLiteral("Account Master"));
    EXPECT_EQ(r.RowCount(), 3);
    ASSERT_EQ(r.PageCount(), 1);
    const QStringList lines = r.TextLines();
    const QString all = lines.join(QLatin1Char('\n'));

    // Heading: the caller's values in the template's lines.
    EXPECT_TRUE(lines.value(0).trimmed() == QStringLiteral("Raj Medicals")) << all.toStdString();
    EXPECT_EQ(lines.value(1).trimmed(), QStringLiteral("12 Main Road, Pune"));
    EXPECT_EQ(lines.value(2).trimmed(), QStringLiteral("Account Master for 01/04/2010 to 31/03/2011"));

    // Rows of another company, an inactive account and one opened after the range are out;
    // the last day of the range counts whole, whatever its time.
    for (const char* out : {"Other Company Party", "Closed Account", "Late Party", "100% Pure"})
        EXPECT_FALSE(all.contains(QLatin1String(out))) << out;

    // Groups in the order of their ids, rows by name inside, subtotals and the total.
    const QStringList order{QStringLiteral("Code"),          QStringLiteral("Group: Sundry Debtors"),
                            QStringLiteral("Anand Traders"), QStringLiteral("Zenith Chemists"),
                            QStringLiteral("Total Sundry Debtors (2)"), QStringLiteral("Group: Cash-in-hand"),
                            QStringLiteral("Cash  "),        QStringLiteral("Total Cash-in-hand (1)"),
                            QStringLiteral("Grand Total (3 accounts)"), QStringLiteral("Page 1 of 1")};
    int at = 0;
    for (const QString& part : order) {
        const int found = IndexOf(lines, part, at);
        ASSERT_GE(found, at) << part.toStdString() << " not after line " << at << "\n" << all.toStdString();
        at = found + 1;
    }
    const QRegularExpression anand(QStringLiteral("^\\s*12\\s+Anand Traders\\s+15/05/2010\\s+1,250\\.50$"));
    EXPECT_TRUE(lines[IndexOf(lines, QStringLiteral("Anand Traders"))].contains(anand)) << all.toStdString();
    EXPECT_TRUE(lines[IndexOf(lines, QStringLiteral("Total Sundry Debtors"))].endsWith(QStringLiteral(" 3,750.50")));
    EXPECT_TRUE(lines[IndexOf(lines, QStringLiteral("Total Cash-in-hand"))].endsWith(QStringLiteral(" 10,000.00")));
    EXPECT_TRUE(lines[IndexOf(lines, QStringLiteral("Grand Total"))].endsWith(QStringLiteral(" 13,750.50")));
    // The amount column is right-aligned: its caption and its numbers end together.
    const QString caption = lines[IndexOf(lines, QStringLiteral("Opening Balance"))];
    EXPECT_EQ(caption.size(), lines[IndexOf(lines, QStringLiteral("Zenith Chemists"))].size());
}

TEST_F(ReportTest, HeadingLineWhoseValuesAreMissingIsLeftOut)
{
    Request rq = accountRequest();
    const int withAddress = int(Report::Prepare(rq, cns_).TextLines().size());
    FormulaValues without;
    without.Set(QStringLiteral("CompName"), QStringLiteral("Raj Medicals"));
    rq.formulas = without;
    const QStringList lines = Report::Prepare(rq, cns_).TextLines();
    EXPECT_EQ(int(lines.size()), withAddress - 1);
    EXPECT_EQ(lines.value(1).trimmed(), QStringLiteral("Account Master for"));
}

TEST_F(ReportTest, PdfHoldsTheSameReport)
{
    const Report r = Report::Prepare(accountRequest(), cns_);
    const QString pdf = dir_.filePath(QStringLiteral("out/accounts.pdf"));
    QDir().mkpath(dir_.filePath(QStringLiteral("out")));
    r.WritePdf(pdf);
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.read(5) == "%PDF-");
    const QString text = testsupport::PdfText(pdf);
    for (const char* part : {"Raj Medicals", "Account Master for 01/04/2010 to 31/03/2011", "Anand Traders",
                             "Zenith Chemists", "1,250.50", "Grand Total (3 accounts)", "13,750.50", "Page 1 of 1"})
        EXPECT_TRUE(text.contains(QLatin1String(part))) << part << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Other Company Party")));

    // The first page as a picture, and the file itself, to look at.
    const QString png = testsupport::BuildFolder() + QStringLiteral("/report_sample_page1.png");
    EXPECT_TRUE(r.PageImage(0, 110).save(png));
    QFile::remove(testsupport::BuildFolder() + QStringLiteral("/report_sample.pdf"));
    QFile::copy(pdf, testsupport::BuildFolder() + QStringLiteral("/report_sample.pdf"));
}

// A column that wraps shows the whole of its text over as many lines as its width takes, on
// the screen, in the text export and in the PDF; fields placed in a group's header read in
// the formats the template gives them.
TEST_F(ReportTest, AWrappedColumnShowsItsWholeTextAndHeaderFieldsTakeTheirFormats)
{
    writeTemplate(QStringLiteral("RptLetters"), R"json({
      "title": "Letters",
      "source": {"connection": "master",
                 "sql": ["SELECT ActId, ActName, OpBal, OpenedOn,",
                         "'We wish to bring to your notice that an amount of Rs. ' || printf('%.2f', OpBal) ||",
                         "' is outstanding in your account. Kindly arrange the payment at the earliest.' AS Letter",
                         "FROM Acc WHERE Active = 1 AND NewId = 1"],
                 "orderBy": ["ActId"]},
      "columns": [{"field": "Letter", "caption": " ", "width": 70, "wrap": true},
                  {"field": "ActId", "caption": "Code", "width": 15}],
      "fields": [{"field": "OpenedOn", "dateFormat": "dd-MM-yyyy"}, {"field": "OpBal", "format": "0.00"}],
      "groups": [{"field": "ActId", "header": "{ActName} since {OpenedOn} owes {OpBal}"}]
    })json");
    Request rq(QStringLiteral("RptLetters"));
    rq.templateFolder = reports();
    const Report r = Report::Prepare(rq, cns_);
    ASSERT_EQ(r.RowCount(), 4);
    const QString all = r.TextLines().join(QLatin1Char('\n'));
    EXPECT_TRUE(all.contains(QStringLiteral("Anand Traders since 15-05-2010 owes 1250.50"))) << all.toStdString();

    // Each letter takes several lines, its code beside the first; the words come back whole.
    const QString letter = QStringLiteral("We wish to bring to your notice that an amount of Rs. 1250.50 is outstanding in "
                                          "your account. Kindly arrange the payment at the earliest.");
    QStringList anand;
    bool inAnand = false;
    for (const Item& it : r.LaidOut().pages[0].items) {
        if (it.kind == ItemKind::GroupHeader)
            inAnand = it.cells.value(0).text.startsWith(QStringLiteral("Anand"));
        else if (it.kind == ItemKind::Detail && inAnand)
            anand << it.cells.value(0).text;
    }
    ASSERT_GE(anand.size(), 2) << all.toStdString();
    EXPECT_EQ(anand.join(QLatin1Char(' ')), letter);
    const QStringList lines = r.TextLines();
    const int first = IndexOf(lines, QStringLiteral("We wish"), IndexOf(lines, QStringLiteral("Anand Traders")));
    ASSERT_GE(first, 0);
    EXPECT_TRUE(lines[first].trimmed().endsWith(QStringLiteral(" 12"))) << lines[first].toStdString();

    const QString pdf = dir_.filePath(QStringLiteral("letters.pdf"));
    r.WritePdf(pdf);
    QString text = testsupport::PdfText(pdf);
    EXPECT_FALSE(text.contains(QChar(0x2026))) << "nothing is cut short";
    text.replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" "));
    for (const QString& line : anand)
        EXPECT_TRUE(text.contains(line)) << line.toStdString() << "\n" << text.toStdString();
    EXPECT_TRUE(r.PageImage(0, 110).save(testsupport::BuildFolder() + QStringLiteral("/report_wrapped_page1.png")));
}

TEST_F(ReportTest, RowsFillPagesWithoutLosingOrRepeatingAny)
{
    addItems(200);
    const Report probe = Report::Prepare(itemRequest(), cns_);
    const int perPage = DetailRows(probe, 0);
    ASSERT_GT(perPage, 20);

    struct Case {
        int rows;
        int pages;
    } cases[] = {{perPage, 1}, {perPage + 1, 2}, {2 * perPage + 1, 3}, {3 * perPage, 3}};
    for (const Case& c : cases) {
        const Report r = Report::Prepare(itemRequest(c.rows), cns_);
        ASSERT_EQ(r.PageCount(), c.pages) << c.rows << " rows";
        int details = 0;
        for (int p = 0; p < r.PageCount(); ++p) {
            details += DetailRows(r, p);
            EXPECT_GT(DetailRows(r, p), 0) << "no page without rows";
            const QStringList page = r.PageText(p);
            EXPECT_EQ(page.first().trimmed(), QStringLiteral("Raj Medicals")) << "heading on every page";
            EXPECT_GE(IndexOf(page, QStringLiteral("Item")), 0) << "captions on every page";
            EXPECT_TRUE(page.last().endsWith(QStringLiteral("Page %1 of %2").arg(p + 1).arg(c.pages)));
        }
        EXPECT_EQ(details, c.rows);
        const QStringList all = r.TextLines();
        for (int i = 1; i <= c.rows; ++i) {
            const QString name = QStringLiteral("Item %1").arg(i, 3, 10, QLatin1Char('0'));
            EXPECT_EQ(all.filter(name).size(), 1) << name.toStdString();
        }
    }

    const Report three = Report::Prepare(itemRequest(2 * perPage + 1), cns_);
    const QString pdf = dir_.filePath(QStringLiteral("items.pdf"));
    three.WritePdf(pdf);
    const QStringList pdfPages = testsupport::PdfText(pdf).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_EQ(pdfPages.size(), 3);
    EXPECT_TRUE(pdfPages[2].contains(QStringLiteral("Page 3 of 3")));
    EXPECT_TRUE(pdfPages[2].contains(QStringLiteral("Item %1").arg(2 * perPage + 1, 3, 10, QLatin1Char('0'))));
}

TEST_F(ReportTest, GroupsCarryOverPagesAndMayStartTheirOwn)
{
    addItems(150);
    writeTemplate(QStringLiteral("RptKinds"), R"json({
      "source": {"connection": "master", "sql": "SELECT n, Name, Kind FROM Items", "orderBy": ["n"]},
      "columns": [{"field": "Name", "width": 60}, {"field": "n", "total": true}],
      "groups": [{"field": "Kind", "header": "Kind {Kind}", "footer": "{Count} of {Kind}"}]
    })json");
    Request rq(QStringLiteral("RptKinds"));
    rq.templateFolder = reports();
    const Report r = Report::Prepare(rq, cns_);
    ASSERT_GE(r.PageCount(), 3);
    // "Even" sorts first; its rows run over onto the second page under a repeated header.
    const QStringList second = r.PageText(1);
    EXPECT_GE(IndexOf(second, QStringLiteral("Kind Even (continued)")), 0) << second.join('\n').toStdString();
    const QStringList all = r.TextLines();
    EXPECT_TRUE(all[IndexOf(all, QStringLiteral("75 of Even"))].endsWith(QStringLiteral(" 5700")));
    EXPECT_TRUE(all[IndexOf(all, QStringLiteral("75 of Odd"))].endsWith(QStringLiteral(" 5625")));
    EXPECT_TRUE(all[IndexOf(all, QStringLiteral("Total"))].endsWith(QStringLiteral(" 11325")));

    writeTemplate(QStringLiteral("RptKinds"), R"json({
      "source": {"connection": "master", "sql": "SELECT n, Name, Kind FROM Items WHERE n <= 4"},
      "heading": ["{Kind} items of {CompName}", "{Name}"],
      "groups": [{"field": "Kind", "newPage": true}]
    })json");
    rq.formulas.Set(QStringLiteral("CompName"), QStringLiteral("Raj Medicals"));
    const Report paged = Report::Prepare(rq, cns_);
    ASSERT_EQ(paged.PageCount(), 2);
    EXPECT_EQ(paged.PageText(0).first().trimmed(), QStringLiteral("Even items of Raj Medicals"))
        << "a heading takes fields of its page's first row";
    EXPECT_EQ(paged.PageText(1).first().trimmed(), QStringLiteral("Odd items of Raj Medicals"));
    rq.formulas.Set(QStringLiteral("Name"), QStringLiteral("Stock list"));
    EXPECT_EQ(Report::Prepare(rq, cns_).PageText(0).value(1).trimmed(), QStringLiteral("Stock list"))
        << "in a heading the caller's value comes before a field of the same name";
    EXPECT_GE(IndexOf(paged.PageText(0), QStringLiteral("Even")), 0);
    EXPECT_LT(IndexOf(paged.PageText(0), QStringLiteral("Odd")), 0);
    EXPECT_GE(IndexOf(paged.PageText(1), QStringLiteral("Odd")), 0);
}

TEST_F(ReportTest, FilterNamesOnlyFieldsOfTheReport)
{
    struct Case {
        const char* what;
        std::function<void(Filter&)> set;
        const char* field;
    } cases[] = {
        {"unknown field", [](Filter& f) { f.Where(QStringLiteral("Balance"), Op::Greater, 0); }, "Balance"},
        {"field of a table the query does not return",
         [](Filter& f) { f.Where(QStringLiteral("Active"), Op::Equal, 0); }, "Active"},
        {"text made to close the query",
         [](Filter& f) { f.Where(QStringLiteral("NewId = 1) OR (1"), Op::Equal, 1); }, "NewId = 1) OR (1"},
        {"date range on an unknown field",
         [](Filter& f) { f.Dates(QStringLiteral("DocDate"), QDate(2010, 4, 1), QDate()); }, "DocDate"},
        {"list on an unknown field", [](Filter& f) { f.WhereIn(QStringLiteral("Id"), {1, 2}); }, "Id"},
    };
    for (const Case& c : cases) {
        Request rq = accountRequest();
        rq.filter = Filter();
        c.set(rq.filter);
        try {
            Report::Prepare(rq, cns_);
            ADD_FAILURE() << "accepted: " << c.what;
        } catch (const ReportError& e) {
            EXPECT_TRUE(e.text().contains(QStringLiteral("no field \"%1\"").arg(QLatin1String(c.field))))
                << c.what << ": " << e.text().toStdString();
            EXPECT_TRUE(e.text().contains(QStringLiteral("ActName"))) << "the error lists the fields there are";
        }
    }
}

TEST_F(ReportTest, ACallersOrderReplacesTheTemplatesOrder)
{
    addItems(5);
    auto firstNames = [this](const QStringList& order) {
        Request rq = itemRequest();
        rq.orderBy = order;
        const QStringList lines = Report::Prepare(rq, cns_).TextLines();
        QStringList names;
        for (const QString& l : lines)
            if (l.contains(QStringLiteral("Item 0")))
                names << l.mid(l.indexOf(QStringLiteral("Item 0")), 8);
        return names.mid(0, 3);
    };
    EXPECT_EQ(firstNames({}), (QStringList{QStringLiteral("Item 001"), QStringLiteral("Item 002"), QStringLiteral("Item 003")}));
    EXPECT_EQ(firstNames({QStringLiteral("n DESC")}),
              (QStringList{QStringLiteral("Item 005"), QStringLiteral("Item 004"), QStringLiteral("Item 003")}));
    EXPECT_EQ(firstNames({QStringLiteral("Kind"), QStringLiteral("n desc")}),
              (QStringList{QStringLiteral("Item 004"), QStringLiteral("Item 002"), QStringLiteral("Item 005")}));
    Request rq = itemRequest();
    rq.orderBy = {QStringLiteral("n; DROP TABLE Items")};
    EXPECT_THROW(Report::Prepare(rq, cns_), ReportError) << "an order names only fields of the report";
}

TEST_F(ReportTest, FilterValuesStayValues)
{
    auto names = [this](const std::function<void(Filter&)>& set) {
        Request rq = accountRequest();
        rq.params.insert(QStringLiteral("Active"), 0);
        rq.filter = Filter();
        set(rq.filter);
        QStringList out;
        const Report r = Report::Prepare(rq, cns_);
        for (int p = 0; p < r.PageCount(); ++p) {
            for (const Item& it : r.LaidOut().pages[p].items) {
                if (it.kind == ItemKind::Detail)
                    out << it.cells[1].text;
            }
        }
        return out;
    };
    EXPECT_TRUE(names([](Filter& f) { f.Where(QStringLiteral("ActName"), Op::Equal, QStringLiteral("x' OR '1'='1")); })
                    .isEmpty());
    EXPECT_TRUE(names([](Filter& f) {
                    f.Where(QStringLiteral("ActName"), Op::Equal, QStringLiteral("'; DROP TABLE Acc; --"));
                }).isEmpty());
    EXPECT_TRUE(cn_.TableExists(QStringLiteral("Acc")));
    EXPECT_EQ(names([](Filter& f) { f.Where(QStringLiteral("ActName"), Op::Contains, QStringLiteral("%")); }),
              QStringList{QStringLiteral("100% Pure Agencies")})
        << "a wildcard in plain text is a character";
    EXPECT_EQ(names([](Filter& f) { f.Where(QStringLiteral("ActName"), Op::StartsWith, QStringLiteral("closed")); }),
              QStringList{QStringLiteral("Closed Account")})
        << "text compares case-blind";
    EXPECT_EQ(names([](Filter& f) { f.Where(QStringLiteral("ActName"), Op::Like, QStringLiteral("%Pure%")); }),
              QStringList{QStringLiteral("100% Pure Agencies")});
    EXPECT_EQ(names([](Filter& f) { f.WhereIn(QStringLiteral("ActId"), {15, 99}); }),
              QStringList{QStringLiteral("Closed Account")});
    EXPECT_TRUE(names([](Filter& f) { f.WhereIn(QStringLiteral("ActId"), {}); }).isEmpty());
}

TEST_F(ReportTest, MissingTemplateShowsTheRowsPlainlyUnderTheFormulaValues)
{
    Request rq(QStringLiteral("\\RptTermMst.rpt"));
    rq.templateFolder = reports();
    rq.formulas.Set(QStringLiteral("CompName"), QStringLiteral("Raj Medicals"))
        .Set(QStringLiteral("CompAdd1"), QString())
        .Set(QStringLiteral("CompCity"), QStringLiteral("Pune"));
    try {
        Report::Prepare(rq, cns_);
        ADD_FAILURE() << "a missing template without fallback was accepted";
    } catch (const ReportError& e) {
        EXPECT_TRUE(e.text().contains(reports() + QStringLiteral("/RptTermMst.rpt.json"))) << e.text().toStdString();
    }

    rq.fallback = PlainTemplate(rq.report, QStringLiteral("master"), QStringLiteral("SELECT GrpId, GrpName FROM Grp"));
    const Report r = Report::Prepare(rq, cns_);
    EXPECT_FALSE(r.FromTemplateFile());
    const QStringList lines = r.TextLines();
    EXPECT_EQ(lines.value(0).trimmed(), QStringLiteral("Raj Medicals"));
    EXPECT_EQ(lines.value(1).trimmed(), QStringLiteral("Pune")) << "an empty value makes no line";
    EXPECT_EQ(lines.value(2).trimmed(), QStringLiteral("RptTermMst"));
    const int header = IndexOf(lines, QStringLiteral("GrpName"));
    ASSERT_GE(header, 0);
    EXPECT_TRUE(lines[header].contains(QRegularExpression(QStringLiteral("GrpId\\s+GrpName"))));
    EXPECT_GE(IndexOf(lines, QStringLiteral("Sundry Debtors"), header), 0);
    EXPECT_GE(IndexOf(lines, QStringLiteral("Cash-in-hand"), header), 0);

    // The same template written out is a template file like any other.
    SaveTemplate(*rq.fallback, reports());
    rq.fallback.reset();
    const Report fromFile = Report::Prepare(rq, cns_);
    EXPECT_TRUE(fromFile.FromTemplateFile());
    EXPECT_EQ(fromFile.TextLines().mid(0, lines.size() - 1), lines.mid(0, lines.size() - 1));
}

TEST_F(ReportTest, FaultsAreReportErrorsNeverBlankReports)
{
    struct Case {
        const char* what;
        const char* json;          // written as the template RptBad
        const char* says;
    } cases[] = {
        {"bad JSON", "{ \"source\": { \"connection\": \"master\" ", "not valid JSON"},
        {"query on a missing table", R"json({"source": {"connection": "master", "sql": "SELECT * FROM NoTable"}})json",
         "no such table: NoTable"},
        {"query that is not one select",
         R"json({"source": {"connection": "master", "sql": "SELECT 1; DELETE FROM Acc"}})json", "failed"},
        {"data file not handed over", R"json({"source": {"connection": "year", "sql": "SELECT 1 AS x"}})json",
         "\"year\", which is not open"},
        {"column the query does not return",
         R"json({"source": {"connection": "master", "sql": "SELECT GrpId FROM Grp"}, "columns": [{"field": "GrpName"}]})json",
         "no field \"GrpName\""},
        {"group on a field the query does not return",
         R"json({"source": {"connection": "master", "sql": "SELECT GrpId FROM Grp"}, "groups": [{"field": "Kind"}]})json",
         "no field \"Kind\""},
        {"parameter without value",
         R"json({"source": {"connection": "master", "sql": "SELECT * FROM Grp WHERE GrpId = :GrpId"}})json", ":GrpId"},
    };
    for (const Case& c : cases) {
        writeTemplate(QStringLiteral("RptBad"), c.json);
        Request rq(QStringLiteral("RptBad.rpt"));
        rq.templateFolder = reports();
        rq.fallback = PlainTemplate(QStringLiteral("RptBad"), QStringLiteral("master"), QStringLiteral("SELECT 1"));
        try {
            Report::Prepare(rq, cns_);
            ADD_FAILURE() << "accepted: " << c.what;
        } catch (const ReportError& e) {
            EXPECT_TRUE(e.text().contains(QLatin1String(c.says))) << c.what << ": " << e.text().toStdString();
        }
    }
    EXPECT_EQ(cn_.OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM Acc"))[0].toInt(), 7);

    // Output that cannot be written is an error too.
    const Report r = Report::Prepare(accountRequest(), cns_);
    EXPECT_THROW(r.WritePdf(dir_.filePath(QStringLiteral("no/such/folder/x.pdf"))), ReportError);
    EXPECT_THROW(r.WriteText(dir_.filePath(QStringLiteral("no/such/folder/x.txt"))), ReportError);
    EXPECT_THROW(Render(accountRequest(), cns_, Destination::File, QStringLiteral("  ")), ReportError);
}

TEST_F(ReportTest, QueryMayReadSeveralDataFiles)
{
    db::Connection year;
    year.Open(dir_.filePath(QStringLiteral("T11.sdb")), true);
    year.Execute(QStringLiteral("CREATE TABLE Bal(ActId int, Amount real);"
                                "INSERT INTO Bal VALUES (12, 300), (14, -50.25)"));
    cns_.Set(QStringLiteral("Year"), &year);
    writeTemplate(QStringLiteral("RptBal"), R"json({
      "source": {"connection": "year", "attach": {"m": "master"},
                 "sql": "SELECT a.ActName, b.Amount FROM Bal b JOIN m.Acc a ON a.ActId = b.ActId",
                 "orderBy": ["ActName"]},
      "columns": [{"field": "ActName", "width": 60}, {"field": "Amount", "format": "0.00", "total": true}]
    })json");
    Request rq(QStringLiteral("RptBal"));
    rq.templateFolder = reports();
    const QStringList lines = Report::Prepare(rq, cns_).TextLines();
    EXPECT_TRUE(lines[IndexOf(lines, QStringLiteral("Anand Traders"))].endsWith(QStringLiteral(" 300.00")));
    EXPECT_TRUE(lines[IndexOf(lines, QStringLiteral("Cash"))].endsWith(QStringLiteral(" -50.25")));
    EXPECT_TRUE(lines[IndexOf(lines, QStringLiteral("Total"))].endsWith(QStringLiteral(" 249.75")));
    EXPECT_THROW(year.OpenRecordset(QStringLiteral("SELECT * FROM m.Acc")), db::DbError)
        << "the caller's connection is left as it was";

    // Run again, the report reads the files as they are now: a change committed meanwhile,
    // and a year file replaced under the same name (a restore) after the company was closed
    // or while it stayed open.
    const auto amountOf = [&](const QString& name) {
        const QStringList again = Report::Prepare(rq, cns_).TextLines();
        const int at = IndexOf(again, name);
        return at < 0 ? QString() : again[at].split(QLatin1Char(' '), Qt::SkipEmptyParts).last();
    };
    cn_.Execute(QStringLiteral("UPDATE Acc SET ActName = 'Anand Agencies' WHERE ActId = 12"));
    EXPECT_EQ(amountOf(QStringLiteral("Anand Agencies")), QStringLiteral("300.00"));
    const auto replaceYear = [&](double amount) {
        const QString fresh = dir_.filePath(QStringLiteral("fresh.sdb"));
        {
            db::Connection other;
            other.Open(fresh, true);
            other.Execute(QStringLiteral("CREATE TABLE Bal(ActId int, Amount real)"));
            other.Execute(QStringLiteral("INSERT INTO Bal VALUES (12, ?)"), {amount});
        }
        year.Close();
        ASSERT_TRUE(QFile::remove(dir_.filePath(QStringLiteral("T11.sdb"))));
        ASSERT_TRUE(QFile::rename(fresh, dir_.filePath(QStringLiteral("T11.sdb"))));
        year.Open(dir_.filePath(QStringLiteral("T11.sdb")));
    };
    replaceYear(75);
    EXPECT_EQ(amountOf(QStringLiteral("Anand Agencies")), QStringLiteral("75.00"));
    EXPECT_EQ(amountOf(QStringLiteral("Cash")), QString()) << "the replaced file's rows are gone";
    report::CloseAttachedConnections();
    replaceYear(80);
    EXPECT_EQ(amountOf(QStringLiteral("Anand Agencies")), QStringLiteral("80.00"));
}

TEST_F(ReportTest, PrinterIsChosenThroughTheSeam)
{
    addItems(120);
    AnsweredDialogs dialogs;
    const Report r = Report::Prepare(itemRequest(), cns_);
    ASSERT_GE(r.PageCount(), 3);

    EXPECT_FALSE(r.Print()) << "cancelled";
    EXPECT_EQ(dialogs.printerAsked, 1);
    EXPECT_EQ(dialogs.pagesOffered, r.PageCount());

    dialogs.printTo = dir_.filePath(QStringLiteral("printed.pdf"));
    dialogs.fromPage = 2;
    dialogs.toPage = 3;
    EXPECT_TRUE(r.Print());
    EXPECT_EQ(dialogs.printerAsked, 2);
    const QStringList pages = testsupport::PdfText(dialogs.printTo).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_EQ(pages.size(), 2) << "the pages chosen";
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Page 2 of %1").arg(r.PageCount())));

    dialogs.printTo = dir_.filePath(QStringLiteral("run.pdf"));
    dialogs.fromPage = 0;
    EXPECT_EQ(Render(accountRequest(), cns_, Destination::Printer), nullptr);
    EXPECT_EQ(dialogs.printerAsked, 3);
    EXPECT_TRUE(testsupport::PdfText(dialogs.printTo).contains(QStringLiteral("Zenith Chemists")));
}

TEST_F(ReportTest, FileDestinationWritesPdfOrText)
{
    const QString pdf = dir_.filePath(QStringLiteral("a.PDF"));
    const QString txt = dir_.filePath(QStringLiteral("a.txt"));
    EXPECT_EQ(Render(accountRequest(), cns_, Destination::File, pdf), nullptr);
    EXPECT_TRUE(testsupport::PdfText(pdf).contains(QStringLiteral("Grand Total (3 accounts)")));
    Render(accountRequest(), cns_, Destination::File, txt);
    QFile f(txt);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    EXPECT_EQ(text, Report::Prepare(accountRequest(), cns_).TextLines().join(QLatin1Char('\n')) + QLatin1Char('\n'));
}

// The program folder named by TARVELO_HOME, and the working folder, set for one test.
class ProgramFolderAt {
public:
    explicit ProgramFolderAt(const QString& folder)
        : home_(qgetenv("TARVELO_HOME")), working_(QDir::currentPath())
    {
        qputenv("TARVELO_HOME", folder.toUtf8());
        QDir::setCurrent(folder);
    }
    ~ProgramFolderAt()
    {
        QDir::setCurrent(working_);
        if (home_.isNull())
            qunsetenv("TARVELO_HOME");
        else
            qputenv("TARVELO_HOME", home_);
    }

private:
    QByteArray home_;
    QString working_;
};

TEST_F(ReportTest, AFileNameIsResolvedInTheReportsOutputFolderAndADataFileIsRefused)
{
    const ProgramFolderAt here(dir_.path());
    const QString output = dir_.filePath(QStringLiteral("reports/output"));
    QTemporaryDir elsewhere;
    QDir().mkpath(output);
    ASSERT_TRUE(QFile::link(dir_.filePath(QStringLiteral("M1.sdb")), output + QStringLiteral("/link.txt")));

    struct Case {
        QString name;
        QString path;   // empty: refused
    };
    const Case cases[] = {
        {QStringLiteral("sales.pdf"), output + QStringLiteral("/sales.pdf")},
        {QStringLiteral("  jan/sales.txt "), output + QStringLiteral("/jan/sales.txt")},
        {QStringLiteral("jan/../feb.txt"), output + QStringLiteral("/feb.txt")},
        {elsewhere.filePath(QStringLiteral("sales.pdf")), elsewhere.filePath(QStringLiteral("sales.pdf"))},
        {QStringLiteral(""), QString()},
        {QStringLiteral("DataWork.mdb"), QString()},
        {QStringLiteral("datawork.MDB"), QString()},
        {QStringLiteral("M1.sdb-journal"), QString()},
        {QStringLiteral("QNSYSDB.tpl"), QString()},
        {QStringLiteral("tarvelo.INI"), QString()},
        {elsewhere.filePath(QStringLiteral("Y1.sdb")), QString()},      // a data file wherever it is
        {dir_.filePath(QStringLiteral("notes.txt")), QString()},         // the program folder itself
        {QStringLiteral("../../notes.txt"), QString()},
        {QStringLiteral("../RptActMst.rpt.json"), QString()},            // a report template
        {QStringLiteral("link.txt"), QString()},                        // leads to a data file
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const ReportFile file = ResolveReportFile(c.name);
        EXPECT_EQ(file.Refused(), c.path.isEmpty()) << file.refusal.toStdString();
        if (!c.path.isEmpty()) {
            EXPECT_EQ(file.path, c.path);
        }
    }

    // "M1.sdb" typed as the report's file while the program runs from its folder.
    QFile data(dir_.filePath(QStringLiteral("M1.sdb")));
    ASSERT_TRUE(data.open(QIODevice::ReadOnly));
    const QByteArray before = data.readAll();
    data.close();
    try {
        Render(accountRequest(), cns_, Destination::File, QStringLiteral("M1.sdb"));
        ADD_FAILURE() << "written";
    } catch (const ReportError& e) {
        EXPECT_EQ(e.text(), QStringLiteral("The report is not written to \"M1.sdb\": that is the name of a data file "
                                           "of the program. Please enter another file name."));
    }
    ASSERT_TRUE(data.open(QIODevice::ReadOnly));
    EXPECT_EQ(data.readAll(), before);
    EXPECT_EQ(cn_.OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM Acc"))[0].toInt(), 7);

    Render(accountRequest(), cns_, Destination::File, QStringLiteral("mar/accounts.txt"));
    EXPECT_TRUE(QFileInfo::exists(output + QStringLiteral("/mar/accounts.txt")));
    EXPECT_FALSE(QFileInfo::exists(dir_.filePath(QStringLiteral("mar/accounts.txt"))));
}

TEST_F(ReportTest, PreviewWindowPagesZoomsPrintsAndSaves)
{
    addItems(120);
    AnsweredDialogs dialogs;
    QMdiArea area;
    area.resize(1000, 800);
    area.show();
    ReportPreview* preview = Render(itemRequest(), cns_, Destination::Window, QString(), &area);
    ASSERT_NE(preview, nullptr);
    ASSERT_EQ(area.subWindowList().size(), 1);
    EXPECT_EQ(area.subWindowList().first()->widget(), preview);
    EXPECT_TRUE(area.subWindowList().first()->isMaximized());
    EXPECT_EQ(preview->windowTitle(), QStringLiteral("Item List"));
    // No window of its own (a popup) dies with it behind the back of whoever closes it.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
            EXPECT_NE(p, preview) << w->metaObject()->className();
    }

    const int pages = preview->report().PageCount();
    ASSERT_GE(pages, 3);
    EXPECT_EQ(preview->PageCount(), pages);
    auto* label = preview->findChild<QLabel*>(QStringLiteral("lblPage"));
    ASSERT_NE(label, nullptr);
    QApplication::processEvents();   // the preview learns the count in its next idle slice
    EXPECT_EQ(label->text(), QStringLiteral("Page 1 of %1").arg(pages));
    preview->NextPage();
    EXPECT_EQ(preview->CurrentPage(), 2);
    preview->LastPage();
    EXPECT_EQ(preview->CurrentPage(), pages);
    preview->NextPage();
    EXPECT_EQ(preview->CurrentPage(), pages) << "no page after the last";
    EXPECT_EQ(label->text(), QStringLiteral("Page %1 of %1").arg(pages));
    preview->FirstPage();
    EXPECT_EQ(preview->CurrentPage(), 1);

    const qreal zoom = preview->pages()->zoomFactor();
    preview->ZoomIn();
    EXPECT_GT(preview->pages()->zoomFactor(), zoom);
    preview->ZoomOut();
    preview->ZoomOut();
    EXPECT_LT(preview->pages()->zoomFactor(), zoom);
    preview->FitWidth();

    // The tool bar's actions are the same commands.
    dialogs.saveTo = dir_.filePath(QStringLiteral("saved.pdf"));
    auto* save = preview->findChild<QAction*>(QStringLiteral("actSavePdf"));
    ASSERT_NE(save, nullptr);
    save->trigger();
    EXPECT_EQ(dialogs.fileAsked, 1);
    EXPECT_EQ(dialogs.suggestedName, QStringLiteral("Item List.pdf"));
    EXPECT_EQ(testsupport::PdfText(dialogs.saveTo).count(QLatin1Char('\f')), pages);
    dialogs.saveTo.clear();
    EXPECT_FALSE(preview->SaveAsPdf()) << "cancelled";

    auto* print = preview->findChild<QAction*>(QStringLiteral("actPrint"));
    ASSERT_NE(print, nullptr);
    print->trigger();
    EXPECT_EQ(dialogs.printerAsked, 1);

    QApplication::processEvents();
    testsupport::SavePicture(&area, QStringLiteral("report_preview"));
}

// A run its writer writes as the report reads it: the report reads what is there, asks for
// more, reads on after the last key, and stops after the call that says the run is whole. No
// read of the report is open while the writer commits (a second connection that never waits
// writes the run). Every output that needs every page has every row, once, in order.
TEST_F(ReportTest, AGrowingRunIsReadToItsEndInEveryOutput)
{
    cn_.Execute(QStringLiteral("CREATE TABLE Run(RunKey int, SrNo int, Name text, Amt real)"));
    writeTemplate(QStringLiteral("RptRun"), R"json({
      "title": "Run",
      "source": {"connection": "master", "sql": "SELECT RunKey, SrNo, Name, Amt FROM Run WHERE RunKey = :RunKey",
                 "orderBy": ["SrNo"]},
      "columns": [{"field": "SrNo", "width": 20}, {"field": "Name", "width": 60},
                  {"field": "Amt", "width": 30, "format": "0.00", "total": true}],
      "totals": {"label": "Total"}
    })json");

    struct Case {
        const char* what;
        int first;                 // rows there before the report reads
        QList<int> steps;          // rows each call of more() writes; the last call says whole
        int otherKeyRows;          // rows of another run, which the report never shows
    } cases[] = {
        {"three steps, the last one writing", 4, {5, 6, 7}, 3},
        {"nothing at first", 0, {30, 0, 2}, 0},
        {"whole at the first call", 80, {0}, 5},
        {"pages of rows at every step", 70, {90, 1, 75}, 0},
    };
    for (const Case& c : cases) {
        cn_.Execute(QStringLiteral("DELETE FROM Run"));
        db::Connection writer;
        writer.Open(cn_.Path(), false, 0);
        int written = 0;
        auto write = [&](int n, int key) {
            db::Transaction tr(writer);
            for (int i = 0; i < n; ++i) {
                ++written;
                writer.Execute(QStringLiteral("INSERT INTO Run VALUES (?, ?, ?, ?)"),
                               {key, written, QStringLiteral("Line %1").arg(written, 3, 10, QLatin1Char('0')), 1.25});
            }
            tr.Commit();
        };
        write(c.otherKeyRows, 9);
        written = 0;
        write(c.first, 7);
        int calls = 0;
        Request rq(QStringLiteral("RptRun"));
        rq.templateFolder = reports();
        rq.params.insert(QStringLiteral("RunKey"), 7);
        rq.growing = Request::GrowingRun{QStringLiteral("SrNo"), [&] {
                                             write(c.steps[calls], 7);
                                             return ++calls < c.steps.size();
                                         }};
        int total = c.first;
        for (int n : c.steps)
            total += n;

        const Report r = Report::Prepare(rq, cns_);
        const QStringList lines = r.TextLines();
        EXPECT_EQ(calls, c.steps.size()) << c.what;
        EXPECT_EQ(r.RowCount(), total) << c.what;
        int at = -1;
        for (int i = 1; i <= total; ++i) {
            const QString name = QStringLiteral("Line %1").arg(i, 3, 10, QLatin1Char('0'));
            ASSERT_EQ(lines.filter(name).size(), 1) << c.what << ": " << name.toStdString();
            const int line = IndexOf(lines, name);
            EXPECT_GT(line, at) << c.what << ": in order";
            at = line;
        }
        EXPECT_GE(IndexOf(lines, QStringLiteral("%1").arg(total * 1.25, 0, 'f', 2)), 0) << c.what << ": the total";

        // A file written in one call reads the run the same way.
        calls = 0;
        cn_.Execute(QStringLiteral("DELETE FROM Run WHERE RunKey = 7 AND SrNo > ?"), {c.first});
        written = c.first;
        const QString txt = dir_.filePath(QStringLiteral("run.txt"));
        Report::Prepare(rq, cns_).WriteText(txt);
        EXPECT_EQ(calls, c.steps.size()) << c.what;
        EXPECT_EQ(testsupport::PageFileLines(txt).join(QLatin1Char('\n')).remove(QLatin1Char('\f')),
                  lines.join(QLatin1Char('\n')))
            << c.what;
    }

    // A key the query does not return is the report's fault, told before anything is written.
    Request bad(QStringLiteral("RptRun"));
    bad.templateFolder = reports();
    bad.params.insert(QStringLiteral("RunKey"), 7);
    int calls = 0;
    bad.growing = Request::GrowingRun{QStringLiteral("LineNo"), [&] { return ++calls < 3; }};
    EXPECT_THROW(Report::Prepare(bad, cns_).TextLines(), ReportError);
    EXPECT_EQ(calls, 0);
}

// Two layouts alike to the unit and the letter: pages, their bands and cells.
void ExpectSameLayout(const Layout& a, const Layout& b, const char* what)
{
    ASSERT_EQ(a.pages.size(), b.pages.size()) << what;
    EXPECT_EQ(a.paper, b.paper) << what;
    EXPECT_EQ(a.fontSize, b.fontSize) << what;
    EXPECT_EQ(a.textStart, b.textStart) << what;
    EXPECT_EQ(a.textChars, b.textChars) << what;
    for (int p = 0; p < a.pages.size(); ++p) {
        const QList<Item>& x = a.pages[p].items;
        const QList<Item>& y = b.pages[p].items;
        ASSERT_EQ(x.size(), y.size()) << what << ", page " << p + 1;
        for (int i = 0; i < x.size(); ++i) {
            EXPECT_EQ(x[i].kind, y[i].kind) << what;
            EXPECT_EQ(x[i].rect, y[i].rect) << what << ", page " << p + 1 << ", band " << i;
            ASSERT_EQ(x[i].cells.size(), y[i].cells.size()) << what;
            for (int c = 0; c < x[i].cells.size(); ++c) {
                EXPECT_EQ(x[i].cells[c].text, y[i].cells[c].text) << what;
                EXPECT_EQ(x[i].cells[c].rect, y[i].cells[c].rect) << what;
            }
        }
    }
}

// A report laid out as far as it is asked: the first page before the rest is read (a growing
// run is asked for more only once every row there is read), the rest in slices or at once, and
// in the end the very pages of a report laid out whole, also when a row read late needs wider
// columns than the first page was laid out with, with groups and totals carried over the pages.
TEST_F(ReportTest, AReportLaidOutAsAskedEndsAsOneLaidOutWhole)
{
    writeTemplate(QStringLiteral("RptKinds"), R"json({
      "title": "Items by Kind",
      "source": {"connection": "master", "sql": "SELECT n, Name, Kind FROM Items", "orderBy": ["n"]},
      "heading": [{"text": "{CompName}", "style": "title"}],
      "columns": [{"field": "n", "caption": "No", "width": 20, "format": "0", "total": true},
                  {"field": "Name", "caption": "Item", "width": 60}],
      "groups": [{"field": "Kind", "header": "Kind {Kind}", "footer": "Total {Kind} ({Count})"}],
      "totals": {"label": "Grand Total ({Count})"}
    })json");
    struct Case {
        const char* what;
        const char* report;
        int rows;
        int wideRow;       // a row whose name needs more than its column's width (0: none)
        bool slices;       // the rest laid out in slices, else at once
    } cases[] = {
        {"one page", "RptItems", 20, 0, true},
        {"many pages, in slices", "RptItems", 1500, 0, true},
        {"many pages, at once", "RptItems", 1500, 0, false},
        {"a wide row late", "RptItems", 1500, 1200, true},
        {"a wide row late, at once", "RptItems", 1500, 1200, false},
        {"groups and totals", "RptKinds", 1500, 0, true},
        {"groups, totals and a wide row", "RptKinds", 1500, 700, true},
    };
    for (const Case& c : cases) {
        cn_.Execute(QStringLiteral("DELETE FROM Items"));
        addItems(c.rows);
        if (c.wideRow)
            cn_.Execute(QStringLiteral("UPDATE Items SET Name = ? WHERE n = ?"), {QString(70, QLatin1Char('W')), c.wideRow});
        Request rq = itemRequest();
        rq.report = QLatin1String(c.report);
        const Layout whole = Report::Prepare(rq, cns_).LaidOut();

        const Report lazy = Report::Prepare(rq, cns_);
        ASSERT_TRUE(lazy.EnsurePage(0)) << c.what;
        EXPECT_GE(lazy.PagesLaidOut(), 1) << c.what;
        EXPECT_EQ(lazy.Whole(), whole.pages.size() == 1) << c.what;
        if (c.slices) {
            int slices = 0;
            while (!lazy.LayOutSome(1)) {
                ++slices;
                lazy.EnsurePage(lazy.PagesLaidOut() + 2);   // the user paging on meanwhile
            }
            EXPECT_GT(slices + 1, c.rows > 100 ? 1 : 0) << c.what;
        }
        ExpectSameLayout(lazy.LaidOut(), whole, c.what);
        EXPECT_EQ(lazy.TextLines(), Report::Prepare(rq, cns_).TextLines()) << c.what;
    }
    cn_.Execute(QStringLiteral("DELETE FROM Items"));

    // The first page is laid out from the rows there are: the run is asked for more only when
    // the pages need rows past them; what needs every page asks it to the end.
    cn_.Execute(QStringLiteral("CREATE TABLE Run(SrNo int, Name text)"));
    writeTemplate(QStringLiteral("RptRun"), R"json({
      "title": "Run",
      "source": {"connection": "master", "sql": "SELECT SrNo, Name FROM Run", "orderBy": ["SrNo"]},
      "columns": [{"field": "SrNo", "width": 20}, {"field": "Name", "width": 60}]
    })json");
    int written = 0, calls = 0;
    auto write = [&](int n) {
        db::Transaction tr(cn_);
        for (int i = 0; i < n; ++i, ++written)
            cn_.Execute(QStringLiteral("INSERT INTO Run VALUES (?, ?)"), {written + 1, QStringLiteral("Line %1").arg(written + 1)});
        tr.Commit();
    };
    write(400);
    Request rq(QStringLiteral("RptRun"));
    rq.templateFolder = reports();
    rq.growing = Request::GrowingRun{QStringLiteral("SrNo"), [&] {
                                         write(300);
                                         return ++calls < 3;
                                     }};
    const Report run = Report::Prepare(rq, cns_);
    ASSERT_TRUE(run.EnsurePage(0));
    EXPECT_EQ(calls, 0) << "the first page asks the run for nothing";
    EXPECT_FALSE(run.Whole());
    EXPECT_EQ(run.RowCount(), 1300);
    EXPECT_EQ(calls, 3);
}

// The preview shows the first page before the count is known and says so; it lays the rest
// out in idle slices, paging on lays out what it needs, the last page all of it. A preview
// closed before the rest holds no read of the data file: another connection that never waits
// writes to it at once.
TEST_F(ReportTest, APreviewShowsItsFirstPageAndLaysTheRestOutBehindIt)
{
    addItems(900);
    {
        ReportPreview* preview = Render(itemRequest(), cns_, Destination::Window);
        auto* label = preview->findChild<QLabel*>(QStringLiteral("lblPage"));
        ASSERT_NE(label, nullptr);
        EXPECT_FALSE(preview->report().Whole());
        EXPECT_TRUE(label->text().startsWith(QStringLiteral("Page 1 of "))) << label->text().toStdString();
        EXPECT_TRUE(label->text().endsWith(QLatin1Char('+'))) << label->text().toStdString();
        preview->NextPage();
        preview->NextPage();
        EXPECT_EQ(preview->CurrentPage(), 3);
        for (int i = 0; i < 1000 && !preview->report().Whole(); ++i)
            QApplication::processEvents();
        ASSERT_TRUE(preview->report().Whole()) << "laid out in idle slices";
        const int pages = preview->report().PageCount();
        EXPECT_EQ(label->text(), QStringLiteral("Page 3 of %1").arg(pages));
        preview->close();
    }
    {
        ReportPreview* preview = Render(itemRequest(), cns_, Destination::Window);
        EXPECT_FALSE(preview->report().Whole());
        preview->LastPage();
        EXPECT_TRUE(preview->report().Whole());
        EXPECT_EQ(preview->CurrentPage(), preview->report().PageCount());
        delete preview;
    }
    {
        ReportPreview* preview = Render(itemRequest(), cns_, Destination::Window);
        ASSERT_FALSE(preview->report().Whole());
        delete preview;
        db::Connection writer;
        writer.Open(cn_.Path(), false, 0);
        EXPECT_NO_THROW(writer.Execute(QStringLiteral("INSERT INTO Items VALUES (901, 'Late', 'Odd')")));
    }
}

TEST_F(ReportTest, TemplatesAreReadFromTheProgramFolderByDefault)
{
    const QByteArray before = qgetenv("TARVELO_HOME");
    qputenv("TARVELO_HOME", dir_.path().toUtf8());
    EXPECT_EQ(DefaultTemplateFolder(), reports());
    Request rq = accountRequest();
    rq.templateFolder.clear();
    const Report r = Report::Prepare(rq, cns_);
    EXPECT_TRUE(r.FromTemplateFile());
    EXPECT_EQ(r.RowCount(), 3);
    if (before.isNull())
        qunsetenv("TARVELO_HOME");
    else
        qputenv("TARVELO_HOME", before);
}

// A year of rows with a long name, a code and amounts of eight digits, in narrow columns: each
// column grows to what it shows, the page turns to landscape (or its font shrinks) when the
// columns pass its width, and neither the pages nor the text export cut a date, name, code or
// amount, or leave the last column off the page.
TEST_F(ReportTest, NoCellIsCutAndTheLastColumnStaysOnThePage)
{
    const QString name = QStringLiteral("ANANTHAPADMANABHA SWAMY MEDICAL AND SURGICALS");   // 45 characters
    cn_.Execute(QStringLiteral("CREATE TABLE Wide(DocDate text, Name text, Code text, Amt real)"));
    for (int m = 0; m < 12; ++m)
        cn_.Execute(QStringLiteral("INSERT INTO Wide VALUES (?, ?, 'EXSTK', 12345678.90)"),
                    {QDate(2010, 4, 15).addMonths(m), name});
    const struct Case {
        const char* what;
        int amounts;          // amount columns
        bool landscape;       // the page turned
    } cases[] = {{"one amount", 1, false}, {"nine amounts", 9, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QString columns = QStringLiteral(R"({"field": "DocDate", "caption": "Date", "width": 8, "dateFormat": "dd/MM/yyyy"},
            {"field": "Name", "caption": "Particulars", "width": 20}, {"field": "Code", "caption": "Type", "width": 4})");
        QString fields = QStringLiteral("DocDate, Name, Code");
        for (int a = 1; a <= c.amounts; ++a) {
            columns += QStringLiteral(R"(, {"field": "A%1", "caption": "Amount %1", "width": 10, "format": "#,##,##0.00", "total": true})").arg(a);
            fields += QStringLiteral(", Amt AS A%1").arg(a);
        }
        const QByteArray json = QStringLiteral(R"({"title": "Wide", "source": {"connection": "master",
            "sql": "SELECT %1 FROM Wide", "orderBy": ["DocDate"]}, "columns": [%2], "totals": {"label": "Total"}})")
                                    .arg(fields, columns)
                                    .toUtf8();
        writeTemplate(QStringLiteral("RptWide"), json.constData());
        Request rq(QStringLiteral("RptWide"));
        rq.templateFolder = reports();
        const Report r = Report::Prepare(rq, cns_);
        EXPECT_EQ(r.PageLayout().orientation() == QPageLayout::Landscape, c.landscape);
        EXPECT_EQ(testsupport::LayoutFaults(r), QStringList());

        const QStringList lines = r.TextLines();
        EXPECT_EQ(testsupport::TextPageFaults(lines), QStringList());
        const QString all = lines.join(QLatin1Char('\n'));
        EXPECT_EQ(all.count(name), 12) << all.toStdString();
        EXPECT_EQ(all.count(QStringLiteral("EXSTK")), 12);
        EXPECT_EQ(all.count(QStringLiteral("1,23,45,678.90")), 12 * c.amounts);
        EXPECT_EQ(all.count(QStringLiteral("14,81,48,146.80")), c.amounts) << "the totals line";
        for (int m = 0; m < 12; ++m)
            EXPECT_TRUE(all.contains(QDate(2010, 4, 15).addMonths(m).toString(QStringLiteral("dd/MM/yyyy"))));

        const QString pdf = dir_.filePath(QStringLiteral("wide.pdf"));
        r.WritePdf(pdf);
        const QString text = testsupport::PdfText(pdf);
        EXPECT_TRUE(text.contains(name));
        EXPECT_TRUE(text.contains(QStringLiteral("Amount %1").arg(c.amounts))) << "the last column";
        EXPECT_EQ(text.count(QStringLiteral("14,81,48,146.80")), c.amounts);
        if (c.amounts > 1)
            r.PageImage(0, 60).save(testsupport::BuildFolder() + QStringLiteral("/report_wide_page1.png"));
    }
}

// A column's caption names formula values as a heading does, and a group footer may show
// its debit and credit sums as one balance on its side, as the windows show an account group.
TEST_F(ReportTest, CaptionsTakeFormulaValuesAndAGroupFooterMayShowOneBalance)
{
    cn_.Execute(QStringLiteral("CREATE TABLE Bal(GrpId int, GrpName text, ActName text, Debit real, Credit real);"
                               "INSERT INTO Bal VALUES (1, 'Sundry Debtors', 'Anand Traders', 1500, 0),"
                               " (1, 'Sundry Debtors', 'Zenith Chemists', 0, 700),"
                               " (2, 'Sundry Creditors', 'Mehta Pharma', 0, 300)"));
    writeTemplate(QStringLiteral("RptBal"), R"json({
      "title": "Schedule",
      "source": {"connection": "master", "sql": "SELECT * FROM Bal", "orderBy": ["GrpId", "ActName"]},
      "columns": [{"field": "ActName", "caption": "Upto {Mnth1} months"},
                  {"field": "Debit", "caption": "Debit", "width": 30, "format": "0.00", "total": true, "blankWhenZero": true},
                  {"field": "Credit", "caption": "Credit", "width": 30, "format": "0.00", "total": true, "blankWhenZero": true}],
      "groups": [{"field": "GrpId", "header": "{GrpName}", "footer": "Total({GrpName})", "net": ["Debit", "Credit"]}],
      "totals": {"label": "Total Amount :"}
    })json");
    Request rq(QStringLiteral("RptBal"));
    rq.templateFolder = reports();
    rq.formulas.Set(QStringLiteral("Mnth1"), QStringLiteral("3"));
    const Report r = Report::Prepare(rq, cns_);
    const QStringList lines = r.TextLines();
    const QString all = lines.join(QLatin1Char('\n'));
    EXPECT_TRUE(all.contains(QStringLiteral("Upto 3 months"))) << all.toStdString();
    EXPECT_EQ(testsupport::LayoutFaults(r), QStringList());
    for (const char* part : {"Total(Sundry Debtors)", "Total(Sundry Creditors)", "Credit", "Total Amount :"})
        ASSERT_GE(IndexOf(lines, QLatin1String(part)), 0) << part << "\n" << all.toStdString();
    const QRegularExpression debtors(QStringLiteral("^Total\\(Sundry Debtors\\)\\s+800\\.00$"));
    const QRegularExpression creditors(QStringLiteral("^\\s*Total\\(Sundry Creditors\\)\\s+300\\.00$"));
    EXPECT_TRUE(lines[IndexOf(lines, QStringLiteral("Total(Sundry Debtors)"))].trimmed().contains(debtors))
        << all.toStdString();
    EXPECT_TRUE(lines[IndexOf(lines, QStringLiteral("Total(Sundry Creditors)"))].contains(creditors));
    // The creditors' balance stands in the credit column, under its caption's end.
    EXPECT_EQ(lines[IndexOf(lines, QStringLiteral("Total(Sundry Creditors)"))].size(),
              lines[IndexOf(lines, QStringLiteral("Credit"))].size());
    // The report's totals keep both sides.
    EXPECT_TRUE(lines[IndexOf(lines, QStringLiteral("Total Amount :"))].contains(
        QRegularExpression(QStringLiteral("1500\\.00\\s+1000\\.00$"))));
}

// A report written to a file says where it went, and a file dialog starts in the reports
// output folder.
TEST_F(ReportTest, AFileWrittenSaysWhereItWentAndDialogsStartInTheOutputFolder)
{
    const ProgramFolderAt here(dir_.path());
    QStringList shown;
    const FileNotice before = SetFileNotice([&shown](const QString& text) { shown << text; });
    Render(accountRequest(), cns_, Destination::File, QStringLiteral("accounts.txt"));
    SetFileNotice(before);
    const QString written = dir_.filePath(QStringLiteral("reports/output/accounts.txt"));
    EXPECT_TRUE(QFile::exists(written));
    EXPECT_EQ(shown, QStringList{QStringLiteral("Report written to ") + written});
    EXPECT_EQ(LastFileNotice(), shown.value(0));

    EXPECT_EQ(SaveDialogStart(QString()), dir_.filePath(QStringLiteral("reports/output")));
    EXPECT_EQ(SaveDialogStart(QStringLiteral("Tax.xlsx")), dir_.filePath(QStringLiteral("reports/output/Tax.xlsx")));
    EXPECT_EQ(SaveDialogStart(QStringLiteral("/tmp/Tax.xlsx")), QStringLiteral("/tmp/Tax.xlsx"));
}

// A preview opens at the top of its first page, whatever size its window takes at first.
TEST_F(ReportTest, APreviewOpensAtTheTopOfItsFirstPage)
{
    addItems(120);
    QMdiArea area;
    area.resize(1000, 500);
    area.show();
    ReportPreview* preview = Render(itemRequest(), cns_, Destination::Window, QString(), &area);
    ASSERT_NE(preview, nullptr);
    area.resize(1200, 600);
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    PageView* view = preview->pages();
    EXPECT_GT(view->verticalScrollBar()->maximum(), 0) << "pages taller than the window";
    EXPECT_EQ(view->verticalScrollBar()->value(), view->verticalScrollBar()->minimum());
    EXPECT_EQ(preview->CurrentPage(), 1);
}

} // namespace

// What a row sums from lines of its own comes from the query of each row, its parameters the
// row's fields (case-blind): its values follow the row's, Null where it gives no row, in every
// output and in the totals, read as the rows are (a report read page by page ends as one read
// at once). The filter and the order take the query's own fields only; a parameter that is not
// a field of the row is an error that names it.
TEST_F(ReportTest, TheQueryOfEachRowAddsTheRowsOwnSums)
{
    addItems(300);
    cn_.Execute(QStringLiteral("CREATE TABLE Lines(n int, Amt real);"
                               "INSERT INTO Lines VALUES (1, 10.25), (1, 4.5), (3, 7), (300, 0.125), (300, 99)"));
    writeTemplate(QStringLiteral("RptSums"), R"json({
      "title": "Item Sums",
      "source": {"connection": "master", "sql": "SELECT n, Name, Kind FROM Items", "orderBy": ["n"],
                 "eachRow": ["SELECT SUM(Amt) AS Amount, MIN(Amt) AS Least FROM Lines WHERE n = :N",
                             "GROUP BY n"]},
      "columns": [{"field": "n", "caption": "No", "width": 20},
                  {"field": "Amount", "caption": "Amount", "width": 30, "format": "0.00", "total": true},
                  {"field": "Least", "caption": "Least", "width": 30, "format": "0.000"}]
    })json");
    Request rq(QStringLiteral("RptSums"));
    rq.templateFolder = reports();
    const ReportRows rows = FetchRows(*LoadTemplate(rq.report, rq.templateFolder), rq, cns_);
    EXPECT_EQ(rows.columns, (QStringList{"n", "Name", "Kind", "Amount", "Least"}));
    ASSERT_EQ(rows.rows.size(), 300u);
    EXPECT_EQ(rows.rows[0][3], db::Value(14.75));
    EXPECT_EQ(rows.rows[0][4], db::Value(4.5));
    EXPECT_TRUE(rows.rows[1][3].isNull()) << "no lines: no row of its own";
    EXPECT_EQ(rows.rows[2][3], db::Value(7.0));
    EXPECT_EQ(rows.rows[299][4], db::Value(0.125));

    const Report whole = Report::Prepare(rq, cns_);
    const QStringList lines = whole.TextLines();
    const int first = IndexOf(lines, QStringLiteral("14.75"));
    ASSERT_GE(first, 0);
    EXPECT_TRUE(lines[first].contains(QStringLiteral("4.500"))) << lines[first].toStdString();
    EXPECT_GE(IndexOf(lines, QStringLiteral("120.88")), 0) << "the total sums the rows' own sums";
    const Report lazy = Report::Prepare(rq, cns_);
    ASSERT_TRUE(lazy.EnsurePage(0));
    while (!lazy.LayOutSome(1)) {
    }
    EXPECT_EQ(lazy.TextLines(), lines);

    Request filtered = rq;
    filtered.filter.Where(QStringLiteral("Amount"), Op::Greater, 1);
    try {
        Report::Prepare(filtered, cns_);
        ADD_FAILURE() << "a filter on a field of the query of each row";
    } catch (const ReportError& e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("\"Amount\""))) << e.text().toStdString();
    }
    writeTemplate(QStringLiteral("RptSums"), R"json({
      "source": {"connection": "master", "sql": "SELECT n, Name FROM Items",
                 "eachRow": "SELECT SUM(Amt) AS Amount FROM Lines WHERE n = :Item"}
    })json");
    try {
        Report::Prepare(rq, cns_);
        ADD_FAILURE() << "a parameter that is not a field of the row";
    } catch (const ReportError& e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral(":Item"))) << e.text().toStdString();
    }
}

// A text's width as the layout and the painting take it is the one the font gives it: a
// number or a date measured by the shape it shares with others is as wide as itself.
TEST(ReportTextWidths, AreTheFontsOwnWidths)
{
    const char* const texts[] = {
        "0.00", "1,234.56", "98,76,543.21", "-7.77", "-11,111.10", "(4.50)", "+9", "01/04/2010", "31-12-2099",
        "18:30:00", "2011-03-31 18:30:00", "1 1", "7/1", "S1234", "A17", "WAVE 1.7", "Cash Account", "100% Pure",
        "", " ", "Tw.1", "1.1.1.1.1.1.1.1.1.1", "PARTY 145", "AV1 7A", "L1T4Y", "P.O. 10/A",
    };
    for (const auto& [style, bold, size] : {std::tuple{TextStyle::Normal, false, 8.0}, std::tuple{TextStyle::Normal, true, 9.0},
                                            std::tuple{TextStyle::Small, false, 9.0}, std::tuple{TextStyle::Title, false, 7.3}}) {
        FitMeasures measures;
        TextWidths& widths = measures.Widths(style, bold, size);
        const QFontMetricsF fm(LayoutFont(style, bold, size));
        for (int round = 0; round < 2; ++round)   // measured, then known
            for (const char* t : texts)
                EXPECT_EQ(widths.Width(QString::fromLatin1(t)), fm.horizontalAdvance(QString::fromLatin1(t)))
                    << t << " at " << size << (bold ? " bold" : "");
    }
}
