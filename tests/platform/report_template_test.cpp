// What reports do without a data file: template names and files, number formats, formula
// assignments and the named parameters of template queries.
#include "platform/report/Report.h"
#include "support/QtPrinters.h"

#include <QFile>
#include <QTemporaryDir>
#include <QLocale>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

using namespace report;

// A caller's name may carry a folder with either kind of slash, blanks around it, and .rpt in any
// case or .rpt.json; what remains is the bare name. The caller's folder is dropped in favour of
// the one passed in, so "/opt/x/RptActMst.rpt.json" gives a path under /tmp/rep.
TEST(ReportNames, CallersSpellingsMapToOneTemplateFile)
{
    const QString spellings[] = {
        QStringLiteral("RptActMst.rpt"),      QStringLiteral("RptActMst"),
        QStringLiteral("\\RptActMst.rpt"),    QStringLiteral("C:\\Program\\RptActMst.RPT"),
        QStringLiteral("/opt/x/RptActMst.rpt.json"), QStringLiteral("  RptActMst.rpt "),
    };
    for (const QString& s : spellings) {
        EXPECT_EQ(BaseReportName(s), QStringLiteral("RptActMst")) << s.toStdString();
        EXPECT_EQ(TemplatePath(s, QStringLiteral("/tmp/rep")), QStringLiteral("/tmp/rep/RptActMst.rpt.json"));
    }
}

TEST(ReportNames, FileWhoseNameDiffersOnlyInCaseIsFound)
{
    QTemporaryDir dir;
    ReportTemplate t = PlainTemplate(QStringLiteral("rptLedger.rpt"), QStringLiteral("year"), QStringLiteral("SELECT 1"));
    // The file takes its spelling from the template's name, here with a small r.
    const QString written = SaveTemplate(t, dir.path());
    EXPECT_EQ(written, dir.filePath(QStringLiteral("rptLedger.rpt.json")));
    // The path returned has the spelling of the file on disk, not the one asked for.
    EXPECT_EQ(TemplatePath(QStringLiteral("RptLedger.rpt"), dir.path()), written);
    ASSERT_TRUE(LoadTemplate(QStringLiteral("RPTLEDGER"), dir.path()).has_value());
    // A template that is not there is an empty optional and not an error, so callers can tell it
    // from a faulty file, which throws.
    EXPECT_FALSE(LoadTemplate(QStringLiteral("RptOther.rpt"), dir.path()).has_value());
}

TEST(ReportNames, ATemplateFileChangedIsReadAgain)
{
    // A report run again does not read an unchanged file again; each change below comes
    // within the clock's tick of the read before it, and some keep the file's size.
    QTemporaryDir dir;
    // Only the path is of use here; the first step overwrites the content.
    const QString path = SaveTemplate(
        PlainTemplate(QStringLiteral("RptTitle.rpt"), QStringLiteral("year"), QStringLiteral("SELECT 1 AS A")), dir.path());
    // A failed assertion leaves the lambda only, and the step's comparison of titles then shows
    // the stale content. The file is closed on return, before the next load.
    auto write = [&path](const QByteArray& text) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(text), text.size());
    };
    // Loads anew on each call. The word for no file differs from every title used, so a removed
    // file cannot pass for one with an empty title.
    auto title = [&dir]() -> QString {
        const std::optional<ReportTemplate> t = LoadTemplate(QStringLiteral("RptTitle"), dir.path());
        return t ? t->title : QStringLiteral("(none)");
    };
    // Only the title varies, so the file's size follows its length: "AAAA" and "BBBB" give files
    // of equal size, where size alone would not show the change.
    auto text = [](const char* title) {
        return QByteArray(R"({"title": ")") + title + R"(", "source": {"connection": "year", "sql": "SELECT 1 AS A"}, "columns": [{"field": "A"}]})";
    };
    struct Step {
        const char* what;
        std::function<void()> change;
        QString title;
    };
    // The steps build on one another and must run in this order: "unchanged" needs a read before
    // it, and "written again" needs the file gone. The lambdas hold references to path, write and
    // text, which outlive the array.
    const Step steps[] = {
        {"written", [&] { write(text("AAAA")); }, QStringLiteral("AAAA")},
        {"read again unchanged", [] {}, QStringLiteral("AAAA")},
        {"rewritten in place, same size", [&] { write(text("BBBB")); }, QStringLiteral("BBBB")},
        {"rewritten longer", [&] { write(text("CCCCCC")); }, QStringLiteral("CCCCCC")},
        {"replaced by another file", [&] {
             // Removing first makes this a new file under the old name, unlike the rewrites in
             // place above.
             ASSERT_TRUE(QFile::remove(path));
             write(text("DDDDDD"));
         }, QStringLiteral("DDDDDD")},
        {"removed", [&] { ASSERT_TRUE(QFile::remove(path)); }, QStringLiteral("(none)")},
        {"written again", [&] { write(text("EEEEEE")); }, QStringLiteral("EEEEEE")},
    };
    for (const Step& s : steps) {
        s.change();
        EXPECT_EQ(title(), s.title) << s.what;
    }
}

TEST(ReportTemplateJson, TemplateBuiltInCodeSurvivesItsFile)
{
    // Settings are filled with values of their own rather than left at defaults where possible,
    // since a setting lost in the file could otherwise come back by default and go unnoticed.
    ReportTemplate t;
    t.name = QStringLiteral("RptStkVal");
    t.title = QStringLiteral("Stock Valuation");
    t.page.paper = QStringLiteral("A4");
    t.page.landscape = true;
    // QMarginsF takes left, top, right, bottom; the left and bottom values differ from the others,
    // so swapped sides would show.
    t.page.margins = QMarginsF(20, 10, 10, 15);
    t.page.fontSize = 8;
    t.source.connection = QStringLiteral("datawork");
    t.source.attach.insert(QStringLiteral("m"), QStringLiteral("master"));
    t.source.sql = QStringLiteral("SELECT * FROM TempTbl1 WHERE RunId = :RunId");
    t.source.orderBy = QStringList{QStringLiteral("PrdName"), QStringLiteral("Qty DESC")};
    t.heading = {TextLine{QStringLiteral("{CompName}"), TextStyle::Title, Align::Center},
                 TextLine{QStringLiteral("{RptHdng}"), TextStyle::Normal, Align::Left, QStringLiteral("RptHdng")}};
    t.headingOnEveryPage = false;
    Column qty;
    qty.field = QStringLiteral("Qty");
    qty.caption = QStringLiteral("Quantity");
    qty.width = 25;
    qty.align = Align::Right;
    qty.format = QStringLiteral("0.000");
    qty.total = true;
    qty.blankWhenZero = true;
    // Only a date format is set besides field and caption, so this column also shows that the
    // settings left alone come back as they were.
    Column exp;
    exp.field = QStringLiteral("ExpDate");
    exp.caption = QStringLiteral("Expiry");
    exp.dateFormat = QStringLiteral("MMM-yyyy");
    Column note;
    note.field = QStringLiteral("Note");
    note.wrap = true;
    t.columns = {qty, exp, note};
    Column since;
    since.field = QStringLiteral("Since");
    since.dateFormat = QStringLiteral("dd-MM-yyyy");
    // Fields describe how a value is written without giving it a column of its own, so they need
    // their own way through the file.
    t.fields = {since};
    Group g;
    g.field = QStringLiteral("GrpName");
    g.sortBy = QStringLiteral("GrpId");
    g.header = QStringLiteral("Group {GrpName}");
    g.footer = QStringLiteral("Total {GrpName}");
    g.footerLines = {TextLine{QStringLiteral("{Count} items of {GrpName}"), TextStyle::Normal, Align::Left},
                     TextLine{QStringLiteral("Note: {GrpNote}"), TextStyle::Small, Align::Right, QStringLiteral("GrpNote")}};
    g.newPage = true;
    g.when = QStringLiteral("GrpId");
    t.groups = {g};
    t.totals = false;
    t.totalsLabel = QStringLiteral("All");
    // An empty footer is a setting too: it has to come back empty.
    t.pageFooterLeft = QString();
    t.pageFooterRight = QStringLiteral("{Page}/{Pages}");
    t.emptyText = QStringLiteral("Nothing");

    QTemporaryDir dir;
    const QString path = SaveTemplate(t, dir.path());
    // Loaded by the name with its .rpt ending, as callers write it, although the file is named
    // from the bare name.
    const auto back = LoadTemplate(QStringLiteral("RptStkVal.rpt"), dir.path());
    ASSERT_TRUE(back.has_value());
    // A setting that the writer leaves out is absent from both texts and would compare equal,
    // which is why single fields are checked as well.
    EXPECT_EQ(TemplateToJson(*back), TemplateToJson(t)) << "every setting is written and read back";
    EXPECT_TRUE(back->page.landscape);
    EXPECT_EQ(back->source.attach.value(QStringLiteral("m")), QStringLiteral("master"));
    EXPECT_EQ(back->columns[0].format, QStringLiteral("0.000"));
    EXPECT_TRUE(back->columns[2].wrap);
    // value(0) gives a default Column when the list is empty, so a lost list fails the comparison
    // instead of reading past the end.
    EXPECT_EQ(back->fields.value(0).dateFormat, QStringLiteral("dd-MM-yyyy"));
    EXPECT_TRUE(back->groups[0].newPage);
    EXPECT_EQ(back->heading[1].when, QStringLiteral("RptHdng"));
    EXPECT_EQ(back->groups[0].when, QStringLiteral("GrpId"));
    // Checked first because the next lines index the second footer line.
    ASSERT_EQ(back->groups[0].footerLines.size(), 2);
    EXPECT_EQ(back->groups[0].footerLines[1].when, QStringLiteral("GrpNote"));
    EXPECT_EQ(back->groups[0].footerLines[1].align, Align::Right);
    EXPECT_EQ(back->pageFooterLeft, QString());
    EXPECT_TRUE(path.endsWith(QStringLiteral("/RptStkVal.rpt.json")));
}

TEST(ReportTemplateJson, QueryMayBeWrittenAsLinesAndDefaultsFillTheRest)
{
    // Holds only what a template must have, plus a heading in both of its forms: a plain string
    // and an object with settings. There is no name in it, so the name comes from the argument.
    const QByteArray json = R"({
        "source": {"connection": "master", "sql": ["SELECT TermName", "FROM TermMst"]},
        "heading": ["{CompName}", {"text": "Terms", "style": "bold", "align": "left"}]
    })";
    const ReportTemplate t = TemplateFromJson(json, QStringLiteral("RptTermMst"));
    EXPECT_EQ(t.name, QStringLiteral("RptTermMst"));
    // The lines of a query are joined with line breaks, so a "--" comment would end with its own
    // line and not swallow the next.
    EXPECT_EQ(t.source.sql, QStringLiteral("SELECT TermName\nFROM TermMst"));
    EXPECT_EQ(t.page.paper, QStringLiteral("A4"));
    EXPECT_FALSE(t.page.landscape);
    ASSERT_EQ(t.heading.size(), 2);
    // A heading line given as a plain string is centred; the one below asks for left.
    EXPECT_EQ(t.heading[0].align, Align::Center);
    EXPECT_EQ(t.heading[1].style, TextStyle::Bold);
    EXPECT_EQ(t.heading[1].align, Align::Left);
    // The default right footer, since the template has no footer of its own.
    EXPECT_EQ(t.pageFooterRight, QStringLiteral("Page {Page} of {Pages}"));
}

TEST(ReportTemplateJson, FaultsAreReportedWithWhereTheyAre)
{
    struct Case {
        const char* json;
        const char* says;
    } cases[] = {
        {"{\n \"source\": {\"connection\": \"master\",\n \"sql\": \"SELECT 1\"\n", "not valid JSON"},
        {"{\"title\": \"A\",\n \"source\": {\"connection\": \"m\", \"sql\": \"SELECT 1\"},,}", "line 2"},
        {"[1, 2]", "must hold one object"},
        {"{\"title\": \"A\"}", "no \"source\""},
        {"{\"source\": {\"sql\": \"SELECT 1\"}}", "\"connection\" is missing"},
        {"{\"source\": {\"connection\": \"master\"}}", "\"sql\" is missing"},
        {"{\"source\": {\"connection\": \"m\", \"sql\": \"SELECT 1\"}, \"colums\": []}", "unknown key \"colums\""},
        {"{\"source\": {\"connection\": \"m\", \"sql\": \"SELECT 1\"}, \"columns\": [{\"caption\": \"A\"}]}",
         "columns[0]: \"field\" is missing"},
        {"{\"source\": {\"connection\": \"m\", \"sql\": \"SELECT 1\"}, \"columns\": [{\"field\": \"A\", \"align\": \"middle\"}]}",
         "\"align\" must be"},
        {"{\"source\": {\"connection\": \"m\", \"sql\": \"SELECT 1\"}, \"columns\": [{\"field\": \"A\", \"width\": \"wide\"}]}",
         "\"width\" must be a number"},
        {"{\"source\": {\"connection\": \"m\", \"sql\": \"SELECT 1\"}, \"page\": {\"paper\": \"B7\"}}", "\"paper\" must be"},
        {"{\"source\": {\"connection\": \"m\", \"sql\": \"SELECT 1\"}, \"page\": {\"orientation\": \"sideways\"}}",
         "\"orientation\" must be"},
        {"{\"source\": {\"connection\": \"m\", \"sql\": \"SELECT 1\"}, \"groups\": [{\"header\": \"x\"}]}",
         "groups[0]: \"field\" is missing"},
        {"{\"source\": {\"connection\": \"m\", \"sql\": \"SELECT 1\"}, \"groups\": [{\"field\": \"A\", \"footerLines\": "
         "[\"x\", {\"text\": \"y\", \"style\": \"huge\"}]}]}",
         "groups[0].footerLines[1]: \"style\" must be"},
        {"{\"source\": {\"connection\": \"m\", \"sql\": \"SELECT 1\"}, \"groups\": [{\"field\": \"A\", \"footerLines\": \"x\"}]}",
         "\"footerLines\" must be a list"},
    };
    for (const Case& c : cases) {
        try {
            // The third argument is the file named in messages; nothing is read from it. Every
            // message has to carry it, whatever the fault.
            TemplateFromJson(QByteArray(c.json), QStringLiteral("RptX"), QStringLiteral("/p/reports/RptX.rpt.json"));
            // Reached only if nothing was thrown. An exception of another type is not caught below
            // and fails the test as well.
            ADD_FAILURE() << "accepted: " << c.json;
        } catch (const ReportError& e) {
            EXPECT_TRUE(e.text().contains(QLatin1String(c.says))) << e.text().toStdString();
            EXPECT_TRUE(e.text().contains(QStringLiteral("/p/reports/RptX.rpt.json"))) << e.text().toStdString();
        }
    }
}

TEST(ReportFormat, NumbersByPattern)
{
    // "#,##0" groups by thousands, while "#,##,##0" keeps the last three digits together and
    // groups the rest by twos: 123456789 becomes 12,34,56,789. Halves round away from zero, so 0.5
    // gives 1 and -1234.5 gives -1235. 2.675 is stored a little below its written value and must
    // still give 2.68. A result of zero has no minus sign, a carry may add a group (99999.995
    // gives 100,000.00), and places marked # after the point print like 0.
    struct Case {
        double value;
        const char* format;
        const char* text;
    } cases[] = {
        {1234567.5, "#,##0.00", "1,234,567.50"},
        {1234567.5, "#,##,##0.00", "12,34,567.50"},
        {123456789, "#,##,##0", "12,34,56,789"},
        {999.0, "#,##,##0.00", "999.00"},
        {2.675, "0.00", "2.68"},
        {-2.675, "0.00", "-2.68"},
        {-0.001, "0.00", "0.00"},
        {-1234.5, "0", "-1235"},
        {0.5, "0", "1"},
        {12.3456, "0.000", "12.346"},
        {-1234567.891, "#,##0.00", "-1,234,567.89"},
        {100, "0", "100"},
        // Large amounts keep their last paisa: the room for binary error is relative to the value.
        {12345678.90, "#,##,##0.00", "1,23,45,678.90"},
        {148148146.80, "0.00", "148148146.80"},
        {-9876543210.12, "0.00", "-9876543210.12"},
        {1234567890123.45, "0.00", "1234567890123.45"},
        {1.005, "0.00", "1.01"},
        {-0.0, "0.00", "0.00"},
        {0.004, "#,##,##0.00", "0.00"},
        {99999.995, "#,##0.00", "100,000.00"},
        {-123456.5, "#,##,##0", "-1,23,457"},
        {7.5, "0.0##", "7.500"},
        {12345678901.2345, "#,##,##0.000", "12,34,56,78,901.235"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatNumber(c.value, QLatin1String(c.format)), QLatin1String(c.text)) << c.value << " " << c.format;
}

TEST(ReportFormat, ValuesByColumn)
{
    // Four columns cover the choices: a number format, the same with zeros left blank, a date
    // format, and none at all.
    Column money;
    money.format = QStringLiteral("0.00");
    Column blank = money;
    blank.blankWhenZero = true;
    Column date;
    date.dateFormat = QStringLiteral("dd-MMM-yyyy");
    const Column plain;
    EXPECT_EQ(FormatValue(db::Value(12.5), money), QStringLiteral("12.50"));
    // Text that reads as a number is formatted like one; other text, as on the next line, prints
    // unchanged.
    EXPECT_EQ(FormatValue(db::Value(QStringLiteral("7")), money), QStringLiteral("7.00")) << "numeric text";
    EXPECT_EQ(FormatValue(db::Value(QStringLiteral("n/a")), money), QStringLiteral("n/a"));
    // The value is not zero but would print as 0.00, and that is what counts for leaving it blank.
    EXPECT_EQ(FormatValue(db::Value(0.001), blank), QString());
    // A null prints as nothing, not as 0.00, even without blankWhenZero.
    EXPECT_EQ(FormatValue(db::Value(), money), QString());
    EXPECT_EQ(FormatValue(db::Value(QStringLiteral("2010-03-05")), date), QStringLiteral("05-Mar-2010"));
    // Dates held as text are read in several forms; the time of day is dropped because the pattern
    // does not ask for it.
    EXPECT_EQ(FormatValue(db::Value(QStringLiteral("2010-03-05 10:20:00")), date), QStringLiteral("05-Mar-2010"));
    EXPECT_EQ(FormatValue(db::Value(QStringLiteral("05/Mar/2012")), date), QStringLiteral("05-Mar-2012"));
    // A line break inside a value becomes a blank, which keeps the value on one line.
    EXPECT_EQ(FormatValue(db::Value(QStringLiteral("two\nlines")), plain), QStringLiteral("two lines"));
    EXPECT_EQ(FormatValue(db::Value(2.5), plain), QStringLiteral("2.5"));
}

// A date column writes its dates as QLocale's C locale writes them by the column's pattern,
// whichever pattern and year.
TEST(ReportFormat, DatesAsTheLocaleWritesThem)
{
    // Besides the common patterns there are those where a shortcut could go wrong: day and month
    // names, a quoted literal, three y's, time letters in a date pattern, and fields with nothing
    // between them.
    const char* const patterns[] = {"dd-MM-yyyy", "dd/MM/yyyy", "d/M/yy", "dd-MMM-yyyy", "MMM yyyy", "dd.MM.yyyy",
                                    "yyyy-MM-dd", "d MMM, yy", "dd MMMM yyyy", "ddd dd/MM", "dd/MM/yyyy hh:mm",
                                    "'on' dd", "yyy-M", "ddMMyyyy"};
    // The year 0999 tests padding to four digits, 2099 and 1999 the two-digit years, and
    // 31/01/2012 can only be read with the day first. One value has a time of day, which must not
    // get into the output.
    const char* const dates[] = {"2010-03-05", "2009-12-31", "2011-01-01 18:30:00", "1999-11-09", "2099-10-10",
                                 "0999-01-05", "31/01/2012", "05/Mar/2012"};
    for (const char* pattern : patterns) {
        Column date;
        date.dateFormat = QLatin1String(pattern);
        for (const char* text : dates) {
            // The expected text starts from the same reading of the value, so the test is about
            // how dates are written and not how they are parsed.
            const QDate d = db::Value(QLatin1String(text)).toDate();
            // An invalid date would give an empty text from the locale, and the comparison could
            // then pass without testing anything.
            ASSERT_TRUE(d.isValid()) << text;
            // The expected text is computed by Qt and not listed, for each of the 14 patterns with
            // each of the 8 dates, 112 pairs in all.
            EXPECT_EQ(FormatValue(db::Value(QLatin1String(text)), date), QLocale::c().toString(d, date.dateFormat))
                << text << " by " << pattern;
        }
    }
}

TEST(ReportFormulas, AssignmentsAsCallersWriteThem)
{
    // The name is what stands before the equals sign, without blanks around it. The value loses
    // its outer quotes, single or double, but keeps the blanks inside them; a doubled quote inside
    // stands for one, so D''Souza becomes D'Souza. An unquoted number is kept as text. Quotes with
    // nothing between them set an empty value, which is still an assignment.
    struct Case {
        const char* assignment;
        bool ok;
        const char* name;
        const char* value;
    } cases[] = {
        {"CompName= 'Raj Medicals'", true, "CompName", "Raj Medicals"},
        {"RptTitle= 'Day Book  From  01/04/2010 to 30/04/2010'", true, "RptTitle",
         "Day Book  From  01/04/2010 to 30/04/2010"},
        {"PreBal=1250.5", true, "PreBal", "1250.5"},
        {"CompName= 'D''Souza Chemists'", true, "CompName", "D'Souza Chemists"},
        {"Interest = 'Int @ 18%'", true, "Interest", "Int @ 18%"},
        {"RptHdng = \"Stock\"", true, "RptHdng", "Stock"},
        {"CompAdd2= ''", true, "CompAdd2", ""},
        {"= 'x'", false, "", ""},
        {"no assignment", false, "", ""},
    };
    for (const Case& c : cases) {
        // Fresh for each case, so that isEmpty() shows a refused assignment left nothing behind.
        FormulaValues f;
        EXPECT_EQ(f.Assign(QLatin1String(c.assignment)), c.ok) << c.assignment;
        if (c.ok)
            EXPECT_EQ(f.Value(QLatin1String(c.name)), std::optional<QString>(QString::fromUtf8(c.value))) << c.assignment;
        else
            EXPECT_TRUE(f.isEmpty());
    }
    FormulaValues f;
    f.Set(QStringLiteral("CompName"), QStringLiteral("A")).Set(QStringLiteral("City"), QStringLiteral("Pune"));
    // Names are compared without case, so this replaces the value of CompName and adds no third
    // entry.
    f.Set(QStringLiteral("compname"), QStringLiteral("B"));
    ASSERT_EQ(f.Items().size(), 2) << "a name set again keeps its place";
    EXPECT_EQ(f.Items()[0].second, QStringLiteral("B"));
    EXPECT_EQ(f.Value(QStringLiteral("COMPNAME")), std::optional<QString>(QStringLiteral("B")));
    // A name never set gives no value at all, which differs from one set to empty text.
    EXPECT_EQ(f.Value(QStringLiteral("Missing")), std::nullopt);
}

TEST(ReportQueryText, NamedParametersBecomeBoundValuesOutsideQuotes)
{
    // The keys differ in case from the query's ":From" and ":newid" on purpose.
    const QHash<QString, db::Value> values{{QStringLiteral("NewId"), 3}, {QStringLiteral("from"), QStringLiteral("2010-04-01")}};
    // A colon starts a parameter only in plain SQL text: quoted strings, double-quoted and
    // bracketed names and both kinds of comment are passed over. :Gone and :Other have no value
    // here, so taking them for parameters would throw.
    const QueryText q = BindNamedParams(
        QStringLiteral("SELECT ':NewId' AS t, \"a:b\", [x:y] FROM T -- :Gone\n"
                       "WHERE NewId = :NewId AND D >= :From /* :Other */ AND O = :newid;"),
        values, QStringLiteral("RptX"));
    // Comments and quoted text stay as they were, but the closing semicolon is dropped.
    EXPECT_EQ(q.sql, QStringLiteral("SELECT ':NewId' AS t, \"a:b\", [x:y] FROM T -- :Gone\n"
                                    "WHERE NewId = ? AND D >= ? /* :Other */ AND O = ?"));
    // Every occurrence gets a ? and a value of its own, in the order of the text. NewId is used
    // twice, so the list is 3, the date, 3.
    ASSERT_EQ(q.params.size(), 3u);
    EXPECT_EQ(q.params[0], db::Value(3));
    EXPECT_EQ(q.params[1], db::Value(QStringLiteral("2010-04-01"))) << "names are case-blind";
    EXPECT_EQ(q.params[2], db::Value(3));

    try {
        BindNamedParams(QStringLiteral("SELECT * FROM T WHERE OldId = :OldId"), values, QStringLiteral("RptX"));
        ADD_FAILURE() << "a parameter without value was accepted";
    } catch (const ReportError& e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral(":OldId"))) << e.text().toStdString();
    }
    // A ? written in the query itself is refused: it would take a place among the values bound by
    // position and shift those after it.
    EXPECT_THROW(BindNamedParams(QStringLiteral("SELECT * FROM T WHERE A = ?"), values, QStringLiteral("RptX")),
                 ReportError);
    // Signs that only may begin a comment or a parameter are text.
    EXPECT_EQ(BindNamedParams(QStringLiteral("SELECT a - b / 2, time(':') || ':' FROM T WHERE x = :NewId-1"), values,
                              QStringLiteral("RptX"))
                  .sql,
              QStringLiteral("SELECT a - b / 2, time(':') || ':' FROM T WHERE x = ?-1"));
}

TEST(ReportFromRows, RowsHeldByTheCallerAreCheckedAgainstTheTemplate)
{
    auto column = [](const char* field, const char* format = "", bool total = false) {
        Column c;
        c.field = QLatin1String(field);
        c.format = QLatin1String(format);
        c.total = total;
        return c;
    };
    // FromRows is given the rows and no connections, so the template's query is not run and its
    // text can be anything.
    ReportTemplate t = PlainTemplate(QStringLiteral("RptTb"), QStringLiteral("datawork"), QStringLiteral("unused"));
    t.columns = {column("ActName"), column("Amt", "0.00", true)};
    ReportRows rows;
    rows.columns = {QStringLiteral("ActName"), QStringLiteral("Amt")};
    // The last row is one value short, so it has a name but no amount.
    rows.rows = {{db::Value(QStringLiteral("Anand")), db::Value(1.5)},
                 {db::Value(QStringLiteral("Zenith")), db::Value(2)},
                 {db::Value(QStringLiteral("Short row"))}};
    const QStringList lines = Report::FromRows(t, rows, FormulaValues()).TextLines();
    EXPECT_EQ(lines.filter(QStringLiteral("Short row")).size(), 1) << "a missing value prints empty";
    // 1.5 + 2 = 3.50; the absent amount adds nothing. value(0) gives an empty string when no line
    // has "Total", so the check fails instead of reading past the list.
    EXPECT_TRUE(lines.filter(QStringLiteral("Total")).value(0).endsWith(QStringLiteral(" 3.50")));

    Group byGroup;
    byGroup.field = QStringLiteral("GrpName");
    t.groups = {byGroup};
    // The rows have no GrpName, and a group on a field that is not there is an error, not one
    // group of empty values.
    EXPECT_THROW(Report::FromRows(t, rows, FormulaValues()), ReportError);
    // The group has to go first, otherwise the next throw could still be about GrpName and not
    // about the column.
    t.groups.clear();
    t.columns << column("Balance");
    EXPECT_THROW(Report::FromRows(t, rows, FormulaValues()), ReportError);
}

// A heading line or a group's lines tied to a value ("when") are left out when the value is
// empty or zero: a voucher's cheque line without a cheque, a discount of 0.00.
TEST(ReportFromRows, LinesOfAValueTheDocumentLacksAreLeftOut)
{
    ReportTemplate t = PlainTemplate(QStringLiteral("RptVch"), QStringLiteral("year"), QStringLiteral("unused"));
    Column amt;
    amt.field = QStringLiteral("Amt");
    amt.format = QStringLiteral("0.00");
    amt.total = true;
    Column name;
    name.field = QStringLiteral("ActName");
    t.columns = {name, amt};
    // One line for each outcome: no condition, a value from the rows, a zero from the formulas,
    // and an empty value from the rows. Without the condition the last two would print a label
    // with nothing useful after it.
    t.heading = {TextLine{QStringLiteral("Voucher"), TextStyle::Title, Align::Center},
                 TextLine{QStringLiteral("Cheque No. {ChqNo}"), TextStyle::Normal, Align::Left, QStringLiteral("ChqNo")},
                 TextLine{QStringLiteral("Discount {Disc}"), TextStyle::Normal, Align::Left, QStringLiteral("Disc")},
                 TextLine{QStringLiteral("Drawn on {DrawnOn}"), TextStyle::Normal, Align::Left, QStringLiteral("DrawnOn")}};
    Group bank;
    bank.field = QStringLiteral("Bank");
    bank.header = QStringLiteral("Via {Bank}");
    bank.footer = QStringLiteral("Through bank");
    // The condition is the group's own field, so header and footer both go when the rows of the
    // group have no bank.
    bank.when = QStringLiteral("Bank");
    t.groups = {bank};
    ReportRows rows;
    rows.columns = {QStringLiteral("Bank"), QStringLiteral("ChqNo"), QStringLiteral("DrawnOn"), QStringLiteral("ActName"),
                    QStringLiteral("Amt")};
    // The first row has no bank and the second has one, which makes two groups of which only the
    // second shows its lines.
    rows.rows = {{db::Value(QString()), db::Value(QStringLiteral("445566")), db::Value(QString()),
                  db::Value(QStringLiteral("Apex")), db::Value(1.5)},
                 {db::Value(QStringLiteral("City Bank")), db::Value(QStringLiteral("445566")), db::Value(QString()),
                  db::Value(QStringLiteral("Brio")), db::Value(2)}};
    FormulaValues formulas;
    // This is text, not a number, and must still count as zero.
    formulas.Set(QStringLiteral("Disc"), QStringLiteral("0.00"));
    const QString text = Report::FromRows(t, rows, formulas).TextLines().join(QLatin1Char('\n'));
    EXPECT_TRUE(text.contains(QStringLiteral("Cheque No. 445566"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Discount")));
    EXPECT_FALSE(text.contains(QStringLiteral("Drawn on")));
    // Two groups but one header: only City Bank's is printed. The footer is counted in the same
    // way below.
    EXPECT_EQ(text.count(QStringLiteral("Via")), 1);
    EXPECT_TRUE(text.contains(QStringLiteral("Via City Bank")));
    EXPECT_EQ(text.count(QStringLiteral("Through bank")), 1);
    // Leaving out a group's lines does not leave out its rows; Apex belongs to the group without a
    // bank.
    EXPECT_TRUE(text.contains(QStringLiteral("Apex")));
}

// A group closes with its footer line and then lines of its own, each with the group's
// fields: a voucher's amount in words, narration and signatures under its total. A line
// tied to an empty value, or left blank by its placeholders, is not printed.
TEST(ReportFromRows, GroupEndsWithSeveralFooterLinesOfItsFields)
{
    ReportTemplate t = PlainTemplate(QStringLiteral("RptVch"), QStringLiteral("year"), QStringLiteral("unused"));
    Column name;
    name.field = QStringLiteral("ActName");
    Column amt;
    amt.field = QStringLiteral("Amt");
    amt.format = QStringLiteral("0.00");
    amt.total = true;
    t.columns = {name, amt};
    // Without the report's total, the sums in the output are those of the groups.
    t.totals = false;
    Group vch;
    vch.field = QStringLiteral("DocNo");
    vch.header = QStringLiteral("Voucher {DocNo}");
    vch.footer = QStringLiteral("Total");
    // The narration line needs a condition because its label would print even with an empty value.
    // The remark line is nothing but its placeholder, so it becomes blank by itself. The last line
    // mixes the group's row count with a name from the formulas.
    vch.footerLines = {TextLine{QStringLiteral("Rupees {Words} Only"), TextStyle::Normal, Align::Left},
                       TextLine{QStringLiteral("Narration: {Narration}"), TextStyle::Normal, Align::Left,
                                QStringLiteral("Narration")},
                       TextLine{QStringLiteral("{Remark}"), TextStyle::Small, Align::Left},
                       TextLine{QStringLiteral("{Count} lines   For, {CompName}"), TextStyle::Bold, Align::Right}};
    t.groups = {vch};
    ReportRows rows;
    rows.columns = {QStringLiteral("DocNo"), QStringLiteral("Words"), QStringLiteral("Narration"), QStringLiteral("Remark"),
                    QStringLiteral("ActName"), QStringLiteral("Amt")};
    // Remark is empty in every row, so its footer line is blank for both vouchers.
    auto row = [](int no, const char* words, const char* narration, const char* account, double amt) {
        return std::vector<db::Value>{db::Value(qint64(no)), db::Value(QString::fromLatin1(words)),
                                      db::Value(QString::fromLatin1(narration)), db::Value(QString()),
                                      db::Value(QString::fromLatin1(account)), db::Value(amt)};
    };
    // The rows of a voucher stand together. Voucher 1 has two, 4 + 6 = 10.00, and voucher 2 has
    // one, with no narration.
    rows.rows = {row(1, "Ten", "Rent for May", "Apex", 4), row(1, "Ten", "Rent for May", "Brio", 6),
                 row(2, "Five", "", "Cato", 5)};
    FormulaValues formulas;
    formulas.Set(QStringLiteral("CompName"), QStringLiteral("Tarvelo Chemists"));
    const QStringList lines = Report::FromRows(t, rows, formulas).TextLines();
    const QString text = lines.join(QLatin1Char('\n'));

    // Each voucher's lines come after its total, in the template's order, before the next voucher.
    const QStringList order{QStringLiteral("Voucher 1"), QStringLiteral("10.00"), QStringLiteral("Rupees Ten Only"),
                            QStringLiteral("Narration: Rent for May"), QStringLiteral("2 lines   For, Tarvelo Chemists"),
                            QStringLiteral("Voucher 2"), QStringLiteral("Rupees Five Only"),
                            QStringLiteral("1 lines   For, Tarvelo Chemists")};
    qsizetype at = 0;
    for (const QString& want : order) {
        // The search starts after the last match, so texts that occur for both vouchers must be
        // found in the right one's part, and a line out of order is not found.
        const qsizetype found = text.indexOf(want, at);
        ASSERT_GE(found, 0) << want.toStdString() << " in order in\n" << text.toStdString();
        at = found + want.size();
    }
    EXPECT_EQ(text.count(QStringLiteral("Narration:")), 1) << "the second voucher has no narration";
    // A copy, so that t and the lines already made from it stay as the reference.
    ReportTemplate noRemark = t;
    // Index 2 is the remark line. If a blank line had been printed for it, the report without it
    // would be two lines shorter, one for each voucher.
    noRemark.groups[0].footerLines.removeAt(2);
    EXPECT_EQ(Report::FromRows(noRemark, rows, formulas).TextLines().size(), lines.size())
        << "a remark line left blank takes no line";
    EXPECT_EQ(text.count(QStringLiteral("For, Tarvelo Chemists")), 2);
}
