// Reports rendered from a small data file: filter and formula values in the text export,
// groups and totals, paging, PDF output, the printer choice, files and their folders, the
// plain report of a missing template and the errors a caller shows.
#include "report_render_fixture.h"

namespace {

TEST_F(ReportTest, HeadingTakesFormulaValuesAndRowsAreFilteredGroupedAndTotalled)
{
    const Report r = Report::Prepare(accountRequest(), cns_);
    EXPECT_TRUE(r.FromTemplateFile());
    EXPECT_EQ(r.Title(), QStringLiteral("Account Master"));
    // Of the seven accounts 11, 12 and 14 remain. Account 13 belongs to company 2, 15 and 17 are
    // inactive, and 16 was opened on 2011-04-01, a day after the range ends. Account 14, opened on
    // 2011-03-31 at 18:30, counts as inside.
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
    // Each search starts on the line after the last match, so the parts must stand on separate
    // lines in this order. A part that is not found gives -1, which is below "at" and stops the
    // test. "Cash  " with its two blanks matches the account's row and not "Cash-in-hand".
    int at = 0;
    for (const QString& part : order) {
        const int found = IndexOf(lines, part, at);
        ASSERT_GE(found, at) << part.toStdString() << " not after line " << at << "\n" << all.toStdString();
        at = found + 1;
    }
    // The stored 1250.5 and 2010-05-15 must come out in the template's column formats, as 1,250.50
    // and 15/05/2010, with the amount ending the line.
    const QRegularExpression anand(QStringLiteral("^\\s*12\\s+Anand Traders\\s+15/05/2010\\s+1,250\\.50$"));
    EXPECT_TRUE(lines[IndexOf(lines, QStringLiteral("Anand Traders"))].contains(anand)) << all.toStdString();
    // 1250.50 + 2500.00 gives 3,750.50, and the cash group's 10,000.00 brings the report to
    // 13,750.50. The leading blank in the expected text matters: without it 13,750.50 would also
    // pass as ending in 3,750.50.
    EXPECT_TRUE(lines[IndexOf(lines, QStringLiteral("Total Sundry Debtors"))].endsWith(QStringLiteral(" 3,750.50")));
    EXPECT_TRUE(lines[IndexOf(lines, QStringLiteral("Total Cash-in-hand"))].endsWith(QStringLiteral(" 10,000.00")));
    EXPECT_TRUE(lines[IndexOf(lines, QStringLiteral("Grand Total"))].endsWith(QStringLiteral(" 13,750.50")));
    // The amount column is right-aligned: its caption and its numbers end together.
    const QString caption = lines[IndexOf(lines, QStringLiteral("Opening Balance"))];
    // Comparing line lengths works because the amount is the last column, so a line ends where its
    // amount or caption ends.
    EXPECT_EQ(caption.size(), lines[IndexOf(lines, QStringLiteral("Zenith Chemists"))].size());
}

TEST_F(ReportTest, HeadingLineWhoseValuesAreMissingIsLeftOut)
{
    Request rq = accountRequest();
    const int withAddress = int(Report::Prepare(rq, cns_).TextLines().size());
    // The values are replaced as a whole, so that neither Address nor Period is left over from the
    // first request.
    FormulaValues without;
    without.Set(QStringLiteral("CompName"), QStringLiteral("Raj Medicals"));
    rq.formulas = without;
    const QStringList lines = Report::Prepare(rq, cns_).TextLines();
    // One line fewer: "{Address}" has nothing but the missing value and goes, while "Account
    // Master for {Period}" has words of its own and stays without the period.
    EXPECT_EQ(int(lines.size()), withAddress - 1);
    EXPECT_EQ(lines.value(1).trimmed(), QStringLiteral("Account Master for"));
}

TEST_F(ReportTest, PdfHoldsTheSameReport)
{
    const Report r = Report::Prepare(accountRequest(), cns_);
    const QString pdf = dir_.filePath(QStringLiteral("out/accounts.pdf"));
    // The folder must be there first, since WritePdf reports a missing folder as an error and does
    // not create it.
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
    // QFile::copy does not overwrite, so the sample of an earlier run has to be removed or it
    // would stay.
    QFile::remove(testsupport::BuildFolder() + QStringLiteral("/report_sample.pdf"));
    QFile::copy(pdf, testsupport::BuildFolder() + QStringLiteral("/report_sample.pdf"));
}

// A column that wraps shows the whole of its text over as many lines as its width takes, on
// the screen, in the text export and in the PDF; fields placed in a group's header read in
// the formats the template gives them.
TEST_F(ReportTest, AWrappedColumnShowsItsWholeTextAndHeaderFieldsTakeTheirFormats)
{
    // OpenedOn and OpBal are not columns of this report, so the "fields" list is where they get
    // their formats. The balance reads 1250.50 here, against 1,250.50 in the account master.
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
    // Accounts 11, 12, 14 and 16 are active and belong to company 1. The query has no date range,
    // so 16 is in this time.
    ASSERT_EQ(r.RowCount(), 4);
    const QString all = r.TextLines().join(QLatin1Char('\n'));
    EXPECT_TRUE(all.contains(QStringLiteral("Anand Traders since 15-05-2010 owes 1250.50"))) << all.toStdString();

    // Each letter takes several lines, its code beside the first; the words come back whole.
    const QString letter = QStringLiteral("We wish to bring to your notice that an amount of Rs. 1250.50 is outstanding in "
                                          "your account. Kindly arrange the payment at the earliest.");
    QStringList anand;
    bool inAnand = false;
    // Items come in page order, so a group header tells whose details follow. The groups are by
    // ActId, which gives each letter a group of its own. A wrapped row is laid out as several
    // Detail items, one for each line, so counting Detail items does not count rows here.
    for (const Item& it : r.LaidOut().pages[0].items) {
        if (it.kind == ItemKind::GroupHeader)
            inAnand = it.cells.value(0).text.startsWith(QStringLiteral("Anand"));
        else if (it.kind == ItemKind::Detail && inAnand)
            anand << it.cells.value(0).text;
    }
    ASSERT_GE(anand.size(), 2) << all.toStdString();
    // Joining with a single blank gives back the letter because lines break at blanks and the
    // blank at a break is dropped.
    EXPECT_EQ(anand.join(QLatin1Char(' ')), letter);
    const QStringList lines = r.TextLines();
    // Every letter begins with the same words, so the search starts at Anand's header and finds
    // the first line of his letter, not that of account 11.
    const int first = IndexOf(lines, QStringLiteral("We wish"), IndexOf(lines, QStringLiteral("Anand Traders")));
    ASSERT_GE(first, 0);
    // The code is the last column, so it ends the line: " 12" here.
    EXPECT_TRUE(lines[first].trimmed().endsWith(QStringLiteral(" 12"))) << lines[first].toStdString();

    const QString pdf = dir_.filePath(QStringLiteral("letters.pdf"));
    r.WritePdf(pdf);
    QString text = testsupport::PdfText(pdf);
    // The character is the ellipsis, which would mark a text that was cut to its column.
    EXPECT_FALSE(text.contains(QChar(0x2026))) << "nothing is cut short";
    // Spacing in text taken out of a PDF can differ from the layout, so runs of white space become
    // one blank. The lines are then looked up one at a time, as the code 12 stands between the
    // first line of the letter and the second.
    text.replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" "));
    for (const QString& line : anand)
        EXPECT_TRUE(text.contains(line)) << line.toStdString() << "\n" << text.toStdString();
    EXPECT_TRUE(r.PageImage(0, 110).save(testsupport::BuildFolder() + QStringLiteral("/report_wrapped_page1.png")));
}

TEST_F(ReportTest, RowsFillPagesWithoutLosingOrRepeatingAny)
{
    addItems(200);
    // How many rows a page takes is measured and not written down as a number, so the cases below
    // follow the layout.
    const Report probe = Report::Prepare(itemRequest(), cns_);
    const int perPage = DetailRows(probe, 0);
    // The largest case needs 3 * perPage items, so the 200 added above serve for up to 66 rows a
    // page, which makes 198. A page that takes more rows needs more items here.
    ASSERT_GT(perPage, 20);

    // The cases sit on the page boundaries. With 40 rows to a page, 40 rows make 1 page, 41 make
    // 2, 81 make 3 and 120 make 3, so a last page that is exactly full must not be followed by an
    // empty one.
    struct Case {
        int rows;
        int pages;
    } cases[] = {{perPage, 1}, {perPage + 1, 2}, {2 * perPage + 1, 3}, {3 * perPage, 3}};
    for (const Case& c : cases) {
        const Report r = Report::Prepare(itemRequest(c.rows), cns_);
        ASSERT_EQ(r.PageCount(), c.pages) << c.rows << " rows";
        // The sum over the pages has to equal the rows asked for, and further down each name has
        // to occur on exactly one line. Together they rule out a row lost at a page break and
        // another one repeated in its place.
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
    // Pages in the extracted text are parted by form feeds. Empty parts are skipped, so a form
    // feed after the last page does not count as a fourth page.
    const QStringList pdfPages = testsupport::PdfText(pdf).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_EQ(pdfPages.size(), 3);
    EXPECT_TRUE(pdfPages[2].contains(QStringLiteral("Page 3 of 3")));
    // The third page holds the single row that no longer fits on the first two, so its number is 2
    // * perPage + 1.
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
    // Index 1 is the second page. The check needs the 75 even rows to be too many for one page;
    // otherwise no header would be repeated.
    EXPECT_GE(IndexOf(second, QStringLiteral("Kind Even (continued)")), 0) << second.join('\n').toStdString();
    const QStringList all = r.TextLines();
    // Of 150 items 75 are even and 75 odd. The even numbers from 2 to 150 add up to 75 * 76 =
    // 5700, the odd ones from 1 to 149 to 75 * 75 = 5625, and both to 11325. The footers must give
    // the sum of the whole group, not of the part on their page.
    EXPECT_TRUE(all[IndexOf(all, QStringLiteral("75 of Even"))].endsWith(QStringLiteral(" 5700")));
    EXPECT_TRUE(all[IndexOf(all, QStringLiteral("75 of Odd"))].endsWith(QStringLiteral(" 5625")));
    EXPECT_TRUE(all[IndexOf(all, QStringLiteral("Total"))].endsWith(QStringLiteral(" 11325")));

    // Written under the same name, this replaces the first template, and the next Prepare reads
    // the new one. Four items make two rows of each kind, so it is newPage and not a lack of room
    // that gives two pages.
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
    // Until now "{Name}" was filled from the first row of the page. Once the caller sets a value
    // of that name, the value wins on every page.
    rq.formulas.Set(QStringLiteral("Name"), QStringLiteral("Stock list"));
    EXPECT_EQ(Report::Prepare(rq, cns_).PageText(0).value(1).trimmed(), QStringLiteral("Stock list"))
        << "in a heading the caller's value comes before a field of the same name";
    EXPECT_GE(IndexOf(paged.PageText(0), QStringLiteral("Even")), 0);
    EXPECT_LT(IndexOf(paged.PageText(0), QStringLiteral("Odd")), 0);
    EXPECT_GE(IndexOf(paged.PageText(1), QStringLiteral("Odd")), 0);
}

TEST_F(ReportTest, FilterNamesOnlyFieldsOfTheReport)
{
    // The name of a field cannot be bound as a parameter the way a value can, so it has to match a
    // field that the query returns. Active is a column of Acc, but the query uses it in its
    // condition without selecting it, so it is refused like an unknown name.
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
        // The company and date conditions are dropped, so that the error can come from the
        // condition under test alone.
        rq.filter = Filter();
        c.set(rq.filter);
        try {
            // The error must come from Prepare itself, before a page or a line is asked for.
            Report::Prepare(rq, cns_);
            ADD_FAILURE() << "accepted: " << c.what;
        } catch (const ReportError& e) {
            // The message must repeat the refused name as the caller gave it, with the text that
            // tries to close the query included.
            EXPECT_TRUE(e.text().contains(QStringLiteral("no field \"%1\"").arg(QLatin1String(c.field))))
                << c.what << ": " << e.text().toStdString();
            EXPECT_TRUE(e.text().contains(QStringLiteral("ActName"))) << "the error lists the fields there are";
        }
    }
}

TEST_F(ReportTest, ACallersOrderReplacesTheTemplatesOrder)
{
    addItems(5);
    // Returns the first three item names in the order of the report. With five items every name
    // begins with "Item 0", and 8 characters take in the whole of "Item 001".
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
    // Even sorts before Odd, and inside a kind the numbers fall: 4, 2, then 5, 3, 1. The first
    // three are therefore 004, 002 and 005. The direction may be written in either case, "DESC"
    // above and "desc" here.
    EXPECT_EQ(firstNames({QStringLiteral("Kind"), QStringLiteral("n desc")}),
              (QStringList{QStringLiteral("Item 004"), QStringLiteral("Item 002"), QStringLiteral("Item 005")}));
    Request rq = itemRequest();
    // An order is held to the report's fields just as a filter is, so the text after the semicolon
    // makes the whole term an unknown name.
    rq.orderBy = {QStringLiteral("n; DROP TABLE Items")};
    EXPECT_THROW(Report::Prepare(rq, cns_), ReportError) << "an order names only fields of the report";
}

TEST_F(ReportTest, FilterValuesStayValues)
{
    // Returns the names of the accounts that pass the given condition, from all pages. With Active
    // at 0 the candidates are accounts 15, "Closed Account", and 17, "100% Pure Agencies", and
    // each expectation below is a choice between these two.
    auto names = [this](const std::function<void(Filter&)>& set) {
        Request rq = accountRequest();
        rq.params.insert(QStringLiteral("Active"), 0);
        rq.filter = Filter();
        set(rq.filter);
        QStringList out;
        const Report r = Report::Prepare(rq, cns_);
        for (int p = 0; p < r.PageCount(); ++p) {
            for (const Item& it : r.LaidOut().pages[p].items) {
                // Cell 1 is the account name, the second column of the template.
                if (it.kind == ItemKind::Detail)
                    out << it.cells[1].text;
            }
        }
        return out;
    };
    // No account has this name, so the list is empty. If the text became part of the query, its OR
    // would hold for each row and both candidates would come back.
    EXPECT_TRUE(names([](Filter& f) { f.Where(QStringLiteral("ActName"), Op::Equal, QStringLiteral("x' OR '1'='1")); })
                    .isEmpty());
    EXPECT_TRUE(names([](Filter& f) {
                    f.Where(QStringLiteral("ActName"), Op::Equal, QStringLiteral("'; DROP TABLE Acc; --"));
                }).isEmpty());
    // The DROP in the condition above was compared as a name and not run, so the table is still
    // there.
    EXPECT_TRUE(cn_.TableExists(QStringLiteral("Acc")));
    // As a wildcard the percent sign would match both candidates; as a character it is found in
    // one.
    EXPECT_EQ(names([](Filter& f) { f.Where(QStringLiteral("ActName"), Op::Contains, QStringLiteral("%")); }),
              QStringList{QStringLiteral("100% Pure Agencies")})
        << "a wildcard in plain text is a character";
    EXPECT_EQ(names([](Filter& f) { f.Where(QStringLiteral("ActName"), Op::StartsWith, QStringLiteral("closed")); }),
              QStringList{QStringLiteral("Closed Account")})
        << "text compares case-blind";
    // Like is the operator that does take wildcards, in contrast to Contains and StartsWith, which
    // look for the text as it stands.
    EXPECT_EQ(names([](Filter& f) { f.Where(QStringLiteral("ActName"), Op::Like, QStringLiteral("%Pure%")); }),
              QStringList{QStringLiteral("100% Pure Agencies")});
    // Account 99 does not exist, and a number in the list without a row is no error.
    EXPECT_EQ(names([](Filter& f) { f.WhereIn(QStringLiteral("ActId"), {15, 99}); }),
              QStringList{QStringLiteral("Closed Account")});
    // An empty list matches no row. It must not be dropped as if there were no condition, which
    // would return both candidates.
    EXPECT_TRUE(names([](Filter& f) { f.WhereIn(QStringLiteral("ActId"), {}); }).isEmpty());
}

TEST_F(ReportTest, MissingTemplateShowsTheRowsPlainlyUnderTheFormulaValues)
{
    // The name comes with a leading backslash and an ending. Both are taken off, so the file
    // looked for is RptTermMst.rpt.json in the template folder.
    Request rq(QStringLiteral("\\RptTermMst.rpt"));
    rq.templateFolder = reports();
    rq.formulas.Set(QStringLiteral("CompName"), QStringLiteral("Raj Medicals"))
        .Set(QStringLiteral("CompAdd1"), QString())
        .Set(QStringLiteral("CompCity"), QStringLiteral("Pune"));
    // Without a fallback a missing template is an error, and its message names the full path that
    // was tried.
    try {
        Report::Prepare(rq, cns_);
        ADD_FAILURE() << "a missing template without fallback was accepted";
    } catch (const ReportError& e) {
        EXPECT_TRUE(e.text().contains(reports() + QStringLiteral("/RptTermMst.rpt.json"))) << e.text().toStdString();
    }

    // The fallback carries the connection and the query that a template file would have given. It
    // gives no heading or columns, so the formula values and the fields of the query take their
    // place.
    rq.fallback = PlainTemplate(rq.report, QStringLiteral("master"), QStringLiteral("SELECT GrpId, GrpName FROM Grp"));
    const Report r = Report::Prepare(rq, cns_);
    EXPECT_FALSE(r.FromTemplateFile());
    const QStringList lines = r.TextLines();
    EXPECT_EQ(lines.value(0).trimmed(), QStringLiteral("Raj Medicals"));
    EXPECT_EQ(lines.value(1).trimmed(), QStringLiteral("Pune")) << "an empty value makes no line";
    // The title follows the values that are not empty, and it is the report's name without the
    // backslash and the ending.
    EXPECT_EQ(lines.value(2).trimmed(), QStringLiteral("RptTermMst"));
    const int header = IndexOf(lines, QStringLiteral("GrpName"));
    ASSERT_GE(header, 0);
    EXPECT_TRUE(lines[header].contains(QRegularExpression(QStringLiteral("GrpId\\s+GrpName"))));
    EXPECT_GE(IndexOf(lines, QStringLiteral("Sundry Debtors"), header), 0);
    EXPECT_GE(IndexOf(lines, QStringLiteral("Cash-in-hand"), header), 0);

    // The same template written out is a template file like any other.
    SaveTemplate(*rq.fallback, reports());
    // With the fallback gone, the next Prepare can succeed only through the file that was just
    // saved.
    rq.fallback.reset();
    const Report fromFile = Report::Prepare(rq, cns_);
    EXPECT_TRUE(fromFile.FromTemplateFile());
    // The last line, which carries the page number, is left out of the comparison.
    EXPECT_EQ(fromFile.TextLines().mid(0, lines.size() - 1), lines.mid(0, lines.size() - 1));
}

// Each case writes a faulty template, prepares it and looks for a part of the message that names
// the cause.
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
        // A fallback is given in every case and must not be used: it stands in for a missing file,
        // not for one that is there and has a fault. Otherwise a broken template would pass as a
        // plain report.
        rq.fallback = PlainTemplate(QStringLiteral("RptBad"), QStringLiteral("master"), QStringLiteral("SELECT 1"));
        try {
            Report::Prepare(rq, cns_);
            ADD_FAILURE() << "accepted: " << c.what;
        } catch (const ReportError& e) {
            EXPECT_TRUE(e.text().contains(QLatin1String(c.says))) << c.what << ": " << e.text().toStdString();
        }
    }
    // All seven accounts are still there, so the DELETE placed behind a SELECT did not run.
    EXPECT_EQ(cn_.OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM Acc"))[0].toInt(), 7);

    // Output that cannot be written is an error too.
    const Report r = Report::Prepare(accountRequest(), cns_);
    // Neither writer creates missing folders for a full path.
    EXPECT_THROW(r.WritePdf(dir_.filePath(QStringLiteral("no/such/folder/x.pdf"))), ReportError);
    EXPECT_THROW(r.WriteText(dir_.filePath(QStringLiteral("no/such/folder/x.txt"))), ReportError);
    // A file name of nothing but blanks counts as no name and is refused.
    EXPECT_THROW(Render(accountRequest(), cns_, Destination::File, QStringLiteral("  ")), ReportError);
}

TEST_F(ReportTest, QueryMayReadSeveralDataFiles)
{
    db::Connection year;
    year.Open(dir_.filePath(QStringLiteral("T11.sdb")), true);
    year.Execute(QStringLiteral("CREATE TABLE Bal(ActId int, Amount real);"
                                "INSERT INTO Bal VALUES (12, 300), (14, -50.25)"));
    // Registered as "Year" while the template asks for "year": connection names are matched
    // without regard to case.
    cns_.Set(QStringLiteral("Year"), &year);
    // The query runs on the year's file and reads the master's tables through the alias "m". Only
    // accounts 12 and 14 have a row in Bal, so the join returns two rows.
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
    // 300.00 and -50.25 add up to 249.75.
    EXPECT_TRUE(lines[IndexOf(lines, QStringLiteral("Total"))].endsWith(QStringLiteral(" 249.75")));
    // The alias must not be known on the caller's own connection, so attaching the master may not
    // be done there.
    EXPECT_THROW(year.OpenRecordset(QStringLiteral("SELECT * FROM m.Acc")), db::DbError)
        << "the caller's connection is left as it was";

    // Run again, the report reads the files as they are now: a change committed meanwhile,
    // and a year file replaced under the same name (a restore) after the company was closed
    // or while it stayed open.
    const auto amountOf = [&](const QString& name) {
        // Each call prepares the report anew and takes the last word of the matching line, which
        // is the amount. A name that is not in the report gives a null string.
        const QStringList again = Report::Prepare(rq, cns_).TextLines();
        const int at = IndexOf(again, name);
        return at < 0 ? QString() : again[at].split(QLatin1Char(' '), Qt::SkipEmptyParts).last();
    };
    cn_.Execute(QStringLiteral("UPDATE Acc SET ActName = 'Anand Agencies' WHERE ActId = 12"));
    EXPECT_EQ(amountOf(QStringLiteral("Anand Agencies")), QStringLiteral("300.00"));
    // Swaps the year file for a new one that has a single row, for account 12. The connection
    // object stays the same, closed and opened again, so the pointer registered under "Year" still
    // leads to the right file.
    const auto replaceYear = [&](double amount) {
        const QString fresh = dir_.filePath(QStringLiteral("fresh.sdb"));
        {
            // The inner block ends this connection before the file is renamed, so nothing holds
            // the new file open during the swap.
            db::Connection other;
            other.Open(fresh, true);
            other.Execute(QStringLiteral("CREATE TABLE Bal(ActId int, Amount real)"));
            other.Execute(QStringLiteral("INSERT INTO Bal VALUES (12, ?)"), {amount});
        }
        // The old file has to be closed before it is removed; some platforms refuse to delete or
        // replace an open file.
        year.Close();
        ASSERT_TRUE(QFile::remove(dir_.filePath(QStringLiteral("T11.sdb"))));
        ASSERT_TRUE(QFile::rename(fresh, dir_.filePath(QStringLiteral("T11.sdb"))));
        year.Open(dir_.filePath(QStringLiteral("T11.sdb")));
    };
    // Replaced while the connections attached for reports are still held. The next run must notice
    // the new file, show 75 in place of 300 and no longer find the row for Cash.
    replaceYear(75);
    EXPECT_EQ(amountOf(QStringLiteral("Anand Agencies")), QStringLiteral("75.00"));
    EXPECT_EQ(amountOf(QStringLiteral("Cash")), QString()) << "the replaced file's rows are gone";
    // The same swap once more, but with the attached connections closed first, as when the company
    // is closed.
    report::CloseAttachedConnections();
    replaceYear(80);
    EXPECT_EQ(amountOf(QStringLiteral("Anand Agencies")), QStringLiteral("80.00"));
}

TEST_F(ReportTest, PrinterIsChosenThroughTheSeam)
{
    addItems(120);
    // Installed before the first Print, so that no real dialog opens and waits for an answer.
    AnsweredDialogs dialogs;
    const Report r = Report::Prepare(itemRequest(), cns_);
    ASSERT_GE(r.PageCount(), 3);

    // printTo is still empty, which the dialogs answer as a cancel. Print then returns false,
    // after asking once and offering all pages of the report.
    EXPECT_FALSE(r.Print()) << "cancelled";
    EXPECT_EQ(dialogs.printerAsked, 1);
    EXPECT_EQ(dialogs.pagesOffered, r.PageCount());

    dialogs.printTo = dir_.filePath(QStringLiteral("printed.pdf"));
    dialogs.fromPage = 2;
    dialogs.toPage = 3;
    EXPECT_TRUE(r.Print());
    EXPECT_EQ(dialogs.printerAsked, 2);
    // Pages 2 and 3 were chosen, so the file has two pages. They keep their numbers in the whole
    // report: the first one printed reads "Page 2 of" the full count, not "Page 1 of 2".
    const QStringList pages = testsupport::PdfText(dialogs.printTo).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_EQ(pages.size(), 2) << "the pages chosen";
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Page 2 of %1").arg(r.PageCount())));

    dialogs.printTo = dir_.filePath(QStringLiteral("run.pdf"));
    // Back to 0, so the answer sets no range and the whole report is printed. toPage keeps its 3,
    // but it is not read while fromPage is 0.
    dialogs.fromPage = 0;
    // Render takes the same way to the printer as Print does, so the dialogs are asked a third
    // time. The null result means that there is no preview window for the caller to keep.
    EXPECT_EQ(Render(accountRequest(), cns_, Destination::Printer), nullptr);
    EXPECT_EQ(dialogs.printerAsked, 3);
    EXPECT_TRUE(testsupport::PdfText(dialogs.printTo).contains(QStringLiteral("Zenith Chemists")));
}

TEST_F(ReportTest, FileDestinationWritesPdfOrText)
{
    // The capital ending must still choose the PDF format.
    const QString pdf = dir_.filePath(QStringLiteral("a.PDF"));
    const QString txt = dir_.filePath(QStringLiteral("a.txt"));
    EXPECT_EQ(Render(accountRequest(), cns_, Destination::File, pdf), nullptr);
    EXPECT_TRUE(testsupport::PdfText(pdf).contains(QStringLiteral("Grand Total (3 accounts)")));
    Render(accountRequest(), cns_, Destination::File, txt);
    QFile f(txt);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    // The text file is the report's lines in UTF-8, parted by line feeds and with one after the
    // last line.
    EXPECT_EQ(text, Report::Prepare(accountRequest(), cns_).TextLines().join(QLatin1Char('\n')) + QLatin1Char('\n'));
}

TEST_F(ReportTest, AFileNameIsResolvedInTheReportsOutputFolderAndADataFileIsRefused)
{
    // Makes the fixture's folder both the program folder and the working folder, so M1.sdb lies
    // where a program's data file would.
    const ProgramFolderAt here(dir_.path());
    const QString output = dir_.filePath(QStringLiteral("reports/output"));
    QTemporaryDir elsewhere;
    QDir().mkpath(output);
    // The link has a plain text name but leads to the open database, so the name alone does not
    // tell that writing to it would overwrite data. The output folder has to exist before the link
    // can be made in it.
    ASSERT_TRUE(QFile::link(dir_.filePath(QStringLiteral("M1.sdb")), output + QStringLiteral("/link.txt")));

    struct Case {
        QString name;
        QString path;   // empty: refused
    };
    // The first four names are accepted: blanks at the ends are cut, a subfolder is kept,
    // "jan/../feb.txt" becomes feb.txt because it stays inside the output folder, and a full path
    // elsewhere is left as it is. The others are refused for an empty name, a data or settings
    // file name in any mix of cases, a place in the program folder outside the output folder, or a
    // link to a data file.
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
        // A refusal is an expected result here and not an exception: the text in "refusal" says
        // why. Render turns it into a ReportError, as the last part of this test shows.
        EXPECT_EQ(file.Refused(), c.path.isEmpty()) << file.refusal.toStdString();
        if (!c.path.isEmpty()) {
            EXPECT_EQ(file.path, c.path);
        }
    }

    // "M1.sdb" typed as the report's file while the program runs from its folder.
    QFile data(dir_.filePath(QStringLiteral("M1.sdb")));
    ASSERT_TRUE(data.open(QIODevice::ReadOnly));
    // The bytes are kept to show that the refusal comes before the file is opened for writing;
    // opening it to write would already have emptied it.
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

    // A relative name with a folder is taken from the output folder, and "mar" is created there.
    // The working folder is the program folder now, so a file resolved against it would appear in
    // the place checked last.
    Render(accountRequest(), cns_, Destination::File, QStringLiteral("mar/accounts.txt"));
    EXPECT_TRUE(QFileInfo::exists(output + QStringLiteral("/mar/accounts.txt")));
    EXPECT_FALSE(QFileInfo::exists(dir_.filePath(QStringLiteral("mar/accounts.txt"))));
}

TEST_F(ReportTest, TemplatesAreReadFromTheProgramFolderByDefault)
{
    // Only the variable is changed, not the working folder, so the folder found must come from
    // TARVELO_HOME.
    const QByteArray before = qgetenv("TARVELO_HOME");
    qputenv("TARVELO_HOME", dir_.path().toUtf8());
    EXPECT_EQ(DefaultTemplateFolder(), reports());
    Request rq = accountRequest();
    // The request names the template folder itself, so the name has to be cleared for the default
    // to be used.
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
    // One row a month, from 15/04/2010 to 15/03/2011, all with the same name, code and amount, so
    // each text must be found exactly 12 times.
    for (int m = 0; m < 12; ++m)
        cn_.Execute(QStringLiteral("INSERT INTO Wide VALUES (?, ?, 'EXSTK', 12345678.90)"),
                    {QDate(2010, 4, 15).addMonths(m), name});
    // The same rows with few and with many amount columns: with one the page stays upright, with
    // nine the widths pass it and the page turns.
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
        // All amount columns read the same field under the names A1, A2 and so on, so they are
        // equally wide and have equal totals.
        for (int a = 1; a <= c.amounts; ++a) {
            columns += QStringLiteral(R"(, {"field": "A%1", "caption": "Amount %1", "width": 10, "format": "#,##,##0.00", "total": true})").arg(a);
            fields += QStringLiteral(", Amt AS A%1").arg(a);
        }
        // Passing both texts in one call fills %1 and %2 in a single pass, so a percent sign
        // inside the columns would not be taken for a place to fill.
        const QByteArray json = QStringLiteral(R"({"title": "Wide", "source": {"connection": "master",
            "sql": "SELECT %1 FROM Wide", "orderBy": ["DocDate"]}, "columns": [%2], "totals": {"label": "Total"}})")
                                    .arg(fields, columns)
                                    .toUtf8();
        writeTemplate(QStringLiteral("RptWide"), json.constData());
        Request rq(QStringLiteral("RptWide"));
        rq.templateFolder = reports();
        const Report r = Report::Prepare(rq, cns_);
        EXPECT_EQ(r.PageLayout().orientation() == QPageLayout::Landscape, c.landscape);
        // The check returns a list of the faults it found, so when it fails the test prints them;
        // an empty list is the good result.
        EXPECT_EQ(testsupport::LayoutFaults(r), QStringList());

        const QStringList lines = r.TextLines();
        EXPECT_EQ(testsupport::TextPageFaults(lines), QStringList());
        const QString all = lines.join(QLatin1Char('\n'));
        // The name must stand whole on one line in each of the 12 rows; wrapped or cut, it would
        // not be counted.
        EXPECT_EQ(all.count(name), 12) << all.toStdString();
        EXPECT_EQ(all.count(QStringLiteral("EXSTK")), 12);
        // The format groups by three digits and then by two, so 12345678.90 reads 1,23,45,678.90,
        // once for each row and amount column.
        EXPECT_EQ(all.count(QStringLiteral("1,23,45,678.90")), 12 * c.amounts);
        // 12 * 12345678.90 is 148148146.80. At 15 characters it is one longer than the amounts
        // above it, so a column must be measured with its total as well as with its rows.
        EXPECT_EQ(all.count(QStringLiteral("14,81,48,146.80")), c.amounts) << "the totals line";
        for (int m = 0; m < 12; ++m)
            EXPECT_TRUE(all.contains(QDate(2010, 4, 15).addMonths(m).toString(QStringLiteral("dd/MM/yyyy"))));

        const QString pdf = dir_.filePath(QStringLiteral("wide.pdf"));
        r.WritePdf(pdf);
        const QString text = testsupport::PdfText(pdf);
        EXPECT_TRUE(text.contains(name));
        EXPECT_TRUE(text.contains(QStringLiteral("Amount %1").arg(c.amounts))) << "the last column";
        EXPECT_EQ(text.count(QStringLiteral("14,81,48,146.80")), c.amounts);
        // A picture of the wide case is kept for looking at; its result is not checked.
        if (c.amounts > 1)
            r.PageImage(0, 60).save(testsupport::BuildFolder() + QStringLiteral("/report_wide_page1.png"));
    }
}

// A column's caption names formula values as a heading does, and a group footer may show
// its debit and credit sums as one balance on its side, as the windows show an account group.
TEST_F(ReportTest, CaptionsTakeFormulaValuesAndAGroupFooterMayShowOneBalance)
{
    // The debtors have 1500 on the debit side and 700 on the credit side, the creditors 300 on the
    // credit side, so the two groups end on different sides.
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
    // The captions stand above the groups, so the first line with "Credit" is the caption line and
    // not that of "Sundry Creditors".
    for (const char* part : {"Total(Sundry Debtors)", "Total(Sundry Creditors)", "Credit", "Total Amount :"})
        ASSERT_GE(IndexOf(lines, QLatin1String(part)), 0) << part << "\n" << all.toStdString();
    // With "net" the debtors' footer shows 1500 - 700 = 800.00 on the debit side and nothing on
    // the credit side. The creditors' footer shows 300.00 on the credit side. One figure directly
    // after the label is what both patterns ask for; the totals line still has 1500.00 and 700 +
    // 300 = 1000.00.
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
    // The function refers to a local list, so the earlier one has to be put back before the test
    // ends. It is called with the finished text.
    const FileNotice before = SetFileNotice([&shown](const QString& text) { shown << text; });
    Render(accountRequest(), cns_, Destination::File, QStringLiteral("accounts.txt"));
    SetFileNotice(before);
    const QString written = dir_.filePath(QStringLiteral("reports/output/accounts.txt"));
    EXPECT_TRUE(QFile::exists(written));
    EXPECT_EQ(shown, QStringList{QStringLiteral("Report written to ") + written});
    // The last text is still available after the function that received it has been replaced.
    EXPECT_EQ(LastFileNotice(), shown.value(0));

    // Without a name the dialog starts in the folder itself, a bare name is added to that folder,
    // and a full path stays as it is.
    EXPECT_EQ(SaveDialogStart(QString()), dir_.filePath(QStringLiteral("reports/output")));
    EXPECT_EQ(SaveDialogStart(QStringLiteral("Tax.xlsx")), dir_.filePath(QStringLiteral("reports/output/Tax.xlsx")));
    EXPECT_EQ(SaveDialogStart(QStringLiteral("/tmp/Tax.xlsx")), QStringLiteral("/tmp/Tax.xlsx"));
}

// A file named without a folder, typed as the print dialog's file or in a save dialog, goes
// to the reports output folder, as the File route's does, never to the working folder; the
// preview's "Save as PDF" names it with its full path.
TEST_F(ReportTest, ABareNameTypedInAPrintOrSaveDialogGoesToTheOutputFolder)
{
    const ProgramFolderAt here(dir_.path());   // the working folder is the program folder
    const QString output = dir_.filePath(QStringLiteral("reports/output"));
    AnsweredDialogs dialogs;
    const Report r = Report::Prepare(accountRequest(), cns_);
    // The dialogs pass this bare name to the printer unchanged, so it is Print that moves it to
    // the output folder once they have answered.
    dialogs.printTo = QStringLiteral("printed.pdf");
    EXPECT_TRUE(r.Print());
    EXPECT_TRUE(testsupport::PdfText(output + QStringLiteral("/printed.pdf")).contains(QStringLiteral("Zenith Chemists")));
    EXPECT_FALSE(QFileInfo::exists(dir_.filePath(QStringLiteral("printed.pdf"))));

    QTemporaryDir elsewhere;
    const struct {
        QString answer;
        QString placed;
    } cases[] = {
        {QStringLiteral("copy.pdf"), output + QStringLiteral("/copy.pdf")},
        {QStringLiteral(" mar/copy.txt "), output + QStringLiteral("/mar/copy.txt")},
        {elsewhere.filePath(QStringLiteral("copy.pdf")), elsewhere.filePath(QStringLiteral("copy.pdf"))},
        {QString(), QString()},   // cancelled
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer.toStdString());
        dialogs.saveTo = c.answer;
        // AnsweredDialogs returns its answer just as it was typed, so the trimming and the folder
        // must come from what CurrentPrintDialogs puts around the installed dialogs. Calling
        // "dialogs" directly would skip that step. A cancelled dialog must stay an empty string
        // and not turn into the output folder.
        EXPECT_EQ(CurrentPrintDialogs().ChoosePdfFile(QStringLiteral("Account Master.pdf"), nullptr), c.placed);
        EXPECT_EQ(CurrentPrintDialogs().ChooseSaveFile(QStringLiteral("Save File"), QString(), QString(), nullptr), c.placed);
    }

    dialogs.saveTo = QStringLiteral("saved.pdf");
    // Created without a parent window, so the test owns the preview and has to delete it.
    std::unique_ptr<ReportPreview> preview(r.Preview(nullptr));
    QStringList notices;
    const FileNotice kept = SetFileNotice([&notices](const QString& text) { notices << text; });
    // SaveAsPdf asks for its file through the installed dialogs, gets "saved.pdf" and writes to
    // the place resolved from it, which the notice must give as a full path.
    EXPECT_TRUE(preview->SaveAsPdf());
    SetFileNotice(kept);
    EXPECT_EQ(notices, QStringList{QStringLiteral("Report written to ") + output + QStringLiteral("/saved.pdf")});
    EXPECT_TRUE(QFileInfo::exists(output + QStringLiteral("/saved.pdf")));
    EXPECT_FALSE(QFileInfo::exists(dir_.filePath(QStringLiteral("saved.pdf"))));
}

} // namespace
