#pragma once
// The small data file the report tests render from: items in groups, an account's rows,
// the templates over them, the answered printer and file choices, and the program folder set
// for one test.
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
#include <memory>
#include <tuple>


using namespace report;

namespace {

// Gives the first line at or after "from" that contains the part, or -1. "from" must not be
// negative, since the search reads lines[from] straight away.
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
    // Stays installed for as long as the object lives. Nested instances have to end in reverse
    // order, or the wrong dialogs are put back.
    AnsweredDialogs() { previous_ = SetPrintDialogs(this); }
    ~AnsweredDialogs() override { SetPrintDialogs(previous_); }

    bool ChoosePrinter(QPrinter& printer, QWidget*) override
    {
        ++printerAsked;
        // Read before the range is changed below, so it holds what the report offered and not the
        // answer.
        pagesOffered = printer.toPage();
        if (printTo.isEmpty())
            return false;   // Cancel
        // Printing into a PDF file lets a test read back the printed pages without a printer.
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printTo);
        // With fromPage at 0 the range stays as the caller offered it.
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
        // Both file questions share one answer and one counter, so fileAsked is their sum.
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

// NewId and GrpId are selected though no column shows them: the company filter names the first,
// and the groups are sorted by the second.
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

// Kind is selected but not shown, so that a caller's order can still name it.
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
        // Group ids run against the alphabet: Sundry Debtors is 1 and Cash-in-hand is 2, so
        // sorting groups by name instead of id would show. Account 14 carries a time on the last
        // day of the year, to test the end of a date range.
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
        // Needed before the open, which does not create folders. Truncate lets a test write a
        // second template under a name already used.
        QDir().mkpath(reports());
        QFile f(reports() + QLatin1Char('/') + name + QStringLiteral(".rpt.json"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(json);
    }

    void addItems(int count)
    {
        db::Transaction tr(cn_);
        // Numbers are padded to three digits, so up to 999 no name is part of another: "Item 012"
        // is not found inside "Item 120". Odd numbers get the kind Odd, even ones Even.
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
        // The name carries ".rpt" while the file written above is RptActMst.rpt.json; the request
        // has to find it all the same.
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
        // A limit of 0 means no filter, hence all items.
        if (upTo > 0)
            rq.filter.Where(QStringLiteral("n"), Op::LessOrEqual, upTo);
        return rq;
    }

    static int DetailRows(const Report& r, int page) { return DetailRows(r.LaidOut(), page); }
    // The same of what is laid out so far, nothing more laid out.
    static int DetailRows(const Layout& laid, int page)
    {
        int n = 0;
        for (const Item& it : laid.pages[page].items)
            n += it.kind == ItemKind::Detail ? 1 : 0;
        return n;
    }

    // Members are destroyed in reverse order, so the connection goes before the folder that holds
    // its file is removed.
    QTemporaryDir dir_;
    db::Connection cn_;
    Connections cns_;
};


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
        // A null value means the variable was not set at all, which differs from set but empty; it
        // is then removed again instead of being left as an empty string.
        if (home_.isNull())
            qunsetenv("TARVELO_HOME");
        else
            qputenv("TARVELO_HOME", home_);
    }

private:
    QByteArray home_;
    QString working_;
};

} // namespace
