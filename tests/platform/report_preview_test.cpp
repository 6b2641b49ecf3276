// A report on screen before it is whole: the preview window, a run its writer writes as the
// report reads it, a report laid out as far as it is asked, the query of each row, and the text
// widths the layout and the painting share.
#include "report_render_fixture.h"

#include "platform/report/ReportGlyphs.h"
#include "platform/ui/Form.h"

#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QMouseEvent>
#include <QPointer>
#include <QPainter>
#include <QToolButton>
#include <QToolTip>
#include <functional>
#include <sqlite3.h>

namespace {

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
    QStringList notices;
    const FileNotice kept = SetFileNotice([&notices](const QString& text) { notices << text; });
    save->trigger();
    SetFileNotice(kept);
    EXPECT_EQ(dialogs.fileAsked, 1);
    EXPECT_EQ(dialogs.suggestedName, QStringLiteral("Item List.pdf"));
    EXPECT_EQ(testsupport::PdfText(dialogs.saveTo).count(QLatin1Char('\f')), pages);
    // The file saved is named with its full path.
    EXPECT_EQ(notices, QStringList{QStringLiteral("Report written to ") + dialogs.saveTo});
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
        // Many pages: the first comes before the rest is laid out (how many slices the rest
        // takes depends on the machine's speed).
        if (c.rows > 100)
            EXPECT_LT(lazy.PagesLaidOut(), whole.pages.size()) << c.what;
        if (c.slices) {
            while (!lazy.LayOutSome(1))
                lazy.EnsurePage(lazy.PagesLaidOut() + 2);   // the user paging on meanwhile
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

// Every detail cell shows its row's value as its column formats it, on the first rows (whose
// texts the fit formats to measure them, and the layout places) as on the later ones, however
// the report was laid out; two columns of one field keep their own formats. Cells below a cell
// of the same value (a day's rows, repeated zeros) are their own value too, where the value
// above is equal but of another type or sign (0, 0.0, -0.0, "0").
TEST_F(ReportTest, EveryCellIsItsValueAsItsColumnFormatsIt)
{
    cn_.Execute(QStringLiteral("CREATE TABLE Sales(n int, Day text, Amt real, Note text, Mixed, Since text)"));
    {
        // Runs of equal values, of several types and signs, on either side of the 256th row.
        const db::Value mixed[] = {db::Value(0), db::Value(0), db::Value(0.0), db::Value(-0.0),
                                   db::Value(QStringLiteral("0")), db::Value(QStringLiteral("0")), db::Value(), db::Value(2.5)};
        db::Transaction tr(cn_);
        for (int i = 1; i <= 330; ++i) {
            const db::Value amt = i % 9 == 0 ? db::Value() : db::Value(i % 4 == 0 ? 0.0 : i * 1234.5 - 60000);
            cn_.Execute(QStringLiteral("INSERT INTO Sales VALUES (?, ?, ?, ?, ?, ?)"),
                        {i, QDate(2010, 4, 1).addDays(i).toString(Qt::ISODate), amt,
                         i % 5 == 0 ? QStringLiteral("two\nlines") : QStringLiteral("Note %1").arg(i), mixed[i % 8],
                         QDate(2010, 4, 1).addDays(i / 3).toString(Qt::ISODate)});
        }
        tr.Commit();
    }
    writeTemplate(QStringLiteral("RptSales"), R"json({
      "title": "Sales",
      "source": {"connection": "master", "sql": "SELECT n, Day, Amt, Note, Mixed, Since FROM Sales", "orderBy": ["n"]},
      "columns": [{"field": "n", "caption": "No", "width": 12},
                  {"field": "Day", "caption": "Date", "width": 22, "dateFormat": "dd-MMM-yyyy"},
                  {"field": "Amt", "caption": "Amount", "width": 30, "format": "#,##,##0.00", "total": true},
                  {"field": "Note", "caption": "Note", "width": 40},
                  {"field": "Amt", "caption": "Blank when nil", "width": 25, "format": "0", "blankWhenZero": true},
                  {"field": "Day", "caption": "Day", "width": 22, "dateFormat": "dd/MM/yy"},
                  {"field": "Mixed", "caption": "Mixed", "width": 10},
                  {"field": "Mixed", "caption": "Mixed 0.00", "width": 12, "format": "0.00", "blankWhenZero": true},
                  {"field": "Since", "caption": "Since", "width": 20, "dateFormat": "dd-MM-yyyy"}]
    })json");
    Request rq(QStringLiteral("RptSales"));
    rq.templateFolder = reports();
    const ReportRows rows = FetchRows(*LoadTemplate(rq.report, rq.templateFolder), rq, cns_);
    ASSERT_EQ(rows.rows.size(), 330u);

    enum class Way { Whole, FirstPageThenWhole, Slices };
    for (const Way way : {Way::Whole, Way::FirstPageThenWhole, Way::Slices}) {
        const Report r = Report::Prepare(rq, cns_);
        if (way == Way::FirstPageThenWhole)
            ASSERT_TRUE(r.EnsurePage(0));
        if (way == Way::Slices) {
            while (!r.LayOutSome(1))
                r.EnsurePage(r.PagesLaidOut() + 1);
        }
        const QList<Column>& columns = r.Template().columns;
        std::size_t row = 0;
        for (const Page& page : r.LaidOut().pages) {
            for (const Item& it : page.items) {
                if (it.kind != ItemKind::Detail)
                    continue;
                ASSERT_LT(row, rows.rows.size());
                ASSERT_EQ(it.cells.size(), columns.size()) << "row " << row;
                for (qsizetype c = 0; c < columns.size(); ++c) {
                    const db::Value& v = ValueAt(rows.rows[row], rows.ColumnIndex(columns[c].field));
                    EXPECT_EQ(it.cells[c].text, FormatValue(v, columns[c]))
                        << "way " << int(way) << ", row " << row << ", column " << c;
                }
                ++row;
            }
        }
        EXPECT_EQ(row, rows.rows.size()) << "way " << int(way);
    }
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

// A kept preview, closed, is hidden and lets its report go (the rows it had still to read
// included); the next report shown in the same place takes it and shows as a new preview of
// that report shows: its title, its first page at the top fitted to the width, its page label,
// every pixel alike, the rest laid out behind it. A kept preview of another place is not taken.
TEST_F(ReportTest, AKeptPreviewClosedShowsTheNextReportAsANewPreviewWould)
{
    addItems(900);
    QMdiArea area;
    area.resize(1000, 700);
    area.show();
    const struct {
        const char* name;
        QMdiArea* area;
        QMdiArea* elsewhere;
    } places[] = {{"in the MDI area", &area, nullptr}, {"on its own", nullptr, &area}};
    for (const auto& place : places) {
        SCOPED_TRACE(place.name);
        QPointer<ReportPreview> kept = ShowPreview(Report::Prepare(itemRequest(), cns_), place.area);
        kept->Keep(true);
        ASSERT_FALSE(kept->report().Whole());
        kept->NextPage();
        kept->ZoomIn();
        const int windows = int(area.subWindowList().size());
        kept->ClosePreview();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_FALSE(kept.isNull());
        EXPECT_TRUE(kept->Closed());
        // The preview's own window, or its sub-window in the area.
        const auto frameOf = [](QWidget* preview) { return preview->isWindow() ? preview : preview->parentWidget(); };
        EXPECT_FALSE(frameOf(kept)->isVisible());
        {
            db::Connection writer;
            writer.Open(cn_.Path(), false, 0);
            EXPECT_NO_THROW(writer.Execute(QStringLiteral("INSERT INTO Items VALUES (901, 'Late', 'Odd')")));
            writer.Execute(QStringLiteral("DELETE FROM Items WHERE n = 901"));
        }
        std::unique_ptr<ReportPreview> other(ShowPreview(Report::Prepare(accountRequest(), cns_), place.elsewhere, kept));
        EXPECT_NE(other.get(), kept.data()) << "another place's preview is a new one";
        if (place.elsewhere)
            delete other.release()->parentWidget();
        other.reset();

        // What the window shows, to compare with a new preview's in the same place.
        struct Shown {
            QString title, label;
            int page = 0, scrolled = 0;
            qreal zoom = 0;
            QStringList lines;
            QImage pixels;
        };
        const auto shown = [&frameOf, &area, &place](ReportPreview* preview) {
            EXPECT_TRUE(preview->isVisible());
            EXPECT_TRUE(frameOf(preview)->isMaximized());
            if (place.area)
                EXPECT_EQ(area.activeSubWindow(), frameOf(preview));
            QCoreApplication::sendPostedEvents();
            return Shown{frameOf(preview)->windowTitle(), preview->findChild<QLabel*>(QStringLiteral("lblPage"))->text(),
                         preview->CurrentPage(), preview->pages()->verticalScrollBar()->value(),
                         preview->pages()->zoomFactor(), preview->report().TextLines(), preview->grab().toImage()};
        };
        ReportPreview* again = ShowPreview(Report::Prepare(accountRequest(), cns_), place.area, kept);
        ASSERT_EQ(again, kept.data());
        EXPECT_EQ(int(area.subWindowList().size()), windows) << "no new window";
        const Shown reused = shown(again);
        again->ClosePreview();
        std::unique_ptr<ReportPreview> fresh(ShowPreview(Report::Prepare(accountRequest(), cns_), place.area));
        const Shown made = shown(fresh.get());
        EXPECT_EQ(reused.title, QStringLiteral("Account Master"));
        EXPECT_EQ(reused.title, made.title);
        EXPECT_EQ(reused.label, made.label);
        EXPECT_EQ(reused.page, 1);
        EXPECT_EQ(reused.scrolled, 0);
        EXPECT_EQ(reused.zoom, made.zoom);
        EXPECT_EQ(reused.lines, made.lines);
        EXPECT_TRUE(reused.pixels == made.pixels) << "painted as the new one is";
        if (place.area)
            delete fresh.release()->parentWidget();
        fresh.reset();
        // Shown again with a long report, it lays the rest out behind its first screen.
        again = ShowPreview(Report::Prepare(itemRequest(), cns_), place.area, kept);
        ASSERT_EQ(again, kept.data());
        EXPECT_FALSE(again->report().Whole());
        for (int i = 0; i < 2000 && !again->report().Whole(); ++i)
            QApplication::processEvents();
        EXPECT_TRUE(again->report().Whole());
        EXPECT_EQ(again->findChild<QLabel*>(QStringLiteral("lblPage"))->text(),
                  QStringLiteral("Page 1 of %1").arg(again->report().PageCount()));
        delete (place.area ? again->parentWidget() : again);
    }
}

// The first screen is painted before the rest is laid out behind it: no idle slice of the rest
// runs while the shown preview waits for its first paint.
TEST_F(ReportTest, APreviewPaintsItsFirstScreenBeforeLayingOutTheRest)
{
    addItems(3000);
    class FirstPaint : public QObject {
    public:
        explicit FirstPaint(const Report& report) : report_(report) {}
        int pagesAtPaint = -1;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Paint && pagesAtPaint < 0)
                pagesAtPaint = report_.LaidSoFar().pages.size();
            return false;
        }

    private:
        const Report& report_;
    };
    QMdiArea area;
    area.resize(1000, 800);
    area.show();
    ReportPreview* preview = Render(itemRequest(), cns_, Destination::Window, QString(), &area);
    ASSERT_NE(preview, nullptr);
    const int pagesShown = preview->report().LaidSoFar().pages.size();
    FirstPaint paint(preview->report());
    preview->pages()->viewport()->installEventFilter(&paint);
    for (int i = 0; i < 200 && paint.pagesAtPaint < 0; ++i)
        QApplication::processEvents();
    ASSERT_GE(paint.pagesAtPaint, 0) << "the preview was painted";
    EXPECT_EQ(paint.pagesAtPaint, pagesShown) << "nothing laid out before the first paint";
    for (int i = 0; i < 2000 && !preview->report().Whole(); ++i)
        QApplication::processEvents();
    EXPECT_TRUE(preview->report().Whole()) << "the rest laid out after it";
    preview->pages()->viewport()->removeEventFilter(&paint);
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

// A preview fitted to its width scrolls down only: the page fills the width, with no scroll bar
// across for a fraction of a pixel, whatever the window's width.
TEST_F(ReportTest, APreviewAtThePagesWidthHasNoScrollAcross)
{
    addItems(120);
    QMdiArea area;
    area.show();
    ReportPreview* inArea = Render(itemRequest(), cns_, Destination::Window, QString(), &area);
    ReportPreview* alone = Render(itemRequest(), cns_, Destination::Window);
    ASSERT_NE(inArea, nullptr);
    ASSERT_NE(alone, nullptr);
    for (const int width : {640, 801, 1000, 1199, 1200, 1333, 1600}) {
        area.resize(width, 700);
        alone->resize(width, 700);
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        for (ReportPreview* preview : {inArea, alone}) {
            PageView* view = preview->pages();
            EXPECT_EQ(view->horizontalScrollBar()->maximum(), 0) << width;
            EXPECT_FALSE(view->horizontalScrollBar()->isVisible()) << width;
            EXPECT_GT(view->verticalScrollBar()->maximum(), 0) << width;
        }
    }
    delete alone;
}

// The view paints every pixel it shows once: the pages white, their shadows, the grey margin
// around them, whatever the width, the zoom and the scroll (no pixel left to what is behind).
TEST_F(ReportTest, APreviewPaintsEveryPixelOfItsView)
{
    addItems(300);
    ReportPreview* preview = Render(itemRequest(), cns_, Destination::Window);
    ASSERT_NE(preview, nullptr);
    PageView* view = preview->pages();
    const QColor behind(1, 2, 3);
    const QColor margin(128, 128, 128), shadow(80, 80, 80);
    struct Case {
        int width;
        const char* fit;   // "width", "page" or a zoom out of the width
        int scroll;        // pixels down
    };
    for (const Case& c : {Case{1000, "width", 0}, Case{1201, "width", 0}, Case{999, "page", 0}, Case{1333, "page", 0},
                          Case{1000, "out", 0}, Case{1117, "out", 377}, Case{1200, "width", 1001}}) {
        preview->resize(c.width, 700);
        if (std::string(c.fit) == "width")
            view->fitToWidth();
        else if (std::string(c.fit) == "page")
            view->fitInView();
        else
            view->zoomOut(2.7);
        QApplication::processEvents();
        view->verticalScrollBar()->setValue(c.scroll);
        QImage image(view->viewport()->size(), QImage::Format_RGB32);
        image.fill(behind);
        view->viewport()->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        int unpainted = 0, grey = 0, white = 0, dark = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor px = image.pixelColor(x, y);
                unpainted += px == behind;
                grey += px == margin;
                white += px == QColor(Qt::white);
                dark += px == shadow;
            }
        EXPECT_EQ(unpainted, 0) << c.width << " " << c.fit;
        EXPECT_GT(grey, 0) << c.width << " " << c.fit;
        EXPECT_GT(white, 0) << c.width << " " << c.fit;
        EXPECT_GT(dark, 0) << c.width << " " << c.fit;
        // Along the middle row: grey, then the page, its shadow, grey again.
        const int mid = image.height() / 2;
        EXPECT_EQ(image.pixelColor(0, mid), margin) << c.width << " " << c.fit;
        EXPECT_EQ(image.pixelColor(image.width() - 1, mid), margin) << c.width << " " << c.fit;
    }
    delete preview;
}

// The preview's window is painted whole by its tool bar and its view (the window fills nothing
// under them): at the page's width, and zoomed in with both scroll bars and their corner.
TEST_F(ReportTest, APreviewsWindowIsPaintedWhole)
{
    addItems(300);
    ReportPreview* preview = Render(itemRequest(), cns_, Destination::Window);
    ASSERT_NE(preview, nullptr);
    const QColor behind(1, 2, 3);
    for (const bool zoomedIn : {false, true}) {
        preview->resize(1000, 700);
        if (zoomedIn)
            preview->ZoomIn();
        QApplication::processEvents();
        EXPECT_EQ(preview->pages()->horizontalScrollBar()->isVisible(), zoomedIn);
        QImage image(preview->size(), QImage::Format_RGB32);
        image.fill(behind);
        preview->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        int unpainted = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                unpainted += image.pixelColor(x, y) == behind;
        EXPECT_EQ(unpainted, 0) << (zoomedIn ? "zoomed in" : "at the page's width");
    }
    delete preview;
}

// The view's scroll bar is drawn as its state stands: each place of the slider and a disabled
// bar look as they do whatever was drawn before, and apart from one another.
TEST_F(ReportTest, TheScrollBarIsDrawnAsItsStateStands)
{
    addItems(600);
    std::unique_ptr<ReportPreview> preview(Render(itemRequest(), cns_, Destination::Window));
    preview->resize(1000, 700);
    for (int i = 0; i < 1000 && !preview->report().Whole(); ++i)
        QApplication::processEvents();
    QScrollBar* bar = preview->pages()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    const struct {
        const char* name;
        int value;
        bool enabled;
    } states[] = {{"at the top", 0, true}, {"in the middle", -1, true}, {"at the bottom", -2, true}, {"disabled", 0, false}};
    const auto drawn = [&](const auto& state) {
        bar->setEnabled(state.enabled);
        bar->setValue(state.value == -1 ? bar->maximum() / 2 : state.value == -2 ? bar->maximum() : state.value);
        return bar->grab().toImage();
    };
    std::vector<QImage> first;
    for (const auto& state : states)
        first.push_back(drawn(state));
    for (std::size_t i = 0; i < std::size(states); ++i)
        for (std::size_t j = i + 1; j < std::size(states); ++j)
            EXPECT_FALSE(first[i] == first[j]) << states[i].name << " / " << states[j].name;
    for (const std::size_t i : {2u, 0u, 3u, 1u, 1u, 0u}) {
        SCOPED_TRACE(states[i].name);
        EXPECT_TRUE(drawn(states[i]) == first[i]);
    }
}

// The tool bar at rest is shown from a picture of it drawn once: a button under the mouse or a
// button disabled are shown as they are, and at rest again the bar is as a new preview's bar in
// the same state.
TEST_F(ReportTest, TheToolBarAtRestIsShownAsItIs)
{
    addItems(120);
    // Every page laid out: the page label stays as it is.
    const auto whole = [](ReportPreview& p) {
        for (int i = 0; i < 1000 && !p.report().Whole(); ++i)
            QApplication::processEvents();
        QApplication::processEvents();
    };
    std::unique_ptr<ReportPreview> preview(Render(itemRequest(), cns_, Destination::Window));
    preview->resize(1000, 700);
    whole(*preview);
    QWidget* bar = preview->toolBar();
    const auto shown = [bar] {
        bar->parentWidget()->layout()->activate();
        return bar->grab().toImage();
    };
    const auto barOfANewPreview = [this, &whole](const std::function<void(ReportPreview&)>& change) {
        std::unique_ptr<ReportPreview> other(Render(itemRequest(), cns_, Destination::Window));
        other->resize(1000, 700);
        change(*other);
        whole(*other);
        other->layout()->activate();
        return other->toolBar()->grab().toImage();
    };
    const QImage atRest = shown();
    EXPECT_TRUE(atRest == barOfANewPreview([](ReportPreview&) {}));
    const QPoint over(bar->findChild<QWidget*>(QStringLiteral("lblPage"))->x() - 10, bar->height() / 2);
    QMouseEvent move(QEvent::MouseMove, over, bar->mapToGlobal(over), Qt::NoButton, Qt::NoButton, {});
    QApplication::sendEvent(bar, &move);
    EXPECT_FALSE(shown() == atRest) << "the button under the mouse is raised";
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(bar, &leave);
    EXPECT_TRUE(shown() == atRest);

    const auto disablePrint = [](ReportPreview& p) { p.findChild<QAction*>(QStringLiteral("actPrint"))->setEnabled(false); };
    disablePrint(*preview);
    const QImage printOff = shown();
    EXPECT_FALSE(printOff == atRest);
    EXPECT_TRUE(printOff == barOfANewPreview(disablePrint));
    preview->findChild<QAction*>(QStringLiteral("actPrint"))->setEnabled(true);
    EXPECT_TRUE(shown() == atRest);
}

// The tool bar's buttons, left to right, each answer a click on it with its own command, a
// press dragged off a button and released elsewhere does nothing, and a disabled one takes no
// click; each shows its tip; Close is a button Escape presses.
TEST_F(ReportTest, EveryButtonOfThePreviewsToolBarAnswersAClickOnIt)
{
    addItems(120);
    ReportPreview* preview = Render(itemRequest(), cns_, Destination::Window);
    ASSERT_NE(preview, nullptr);
    preview->resize(1000, 700);
    QApplication::processEvents();
    QWidget* bar = preview->toolBar();
    ASSERT_NE(bar, nullptr);
    const QStringList buttons{QStringLiteral("actFirst"),   QStringLiteral("actPrevious"), QStringLiteral("actNext"),
                              QStringLiteral("actLast"),    QStringLiteral("actZoomOut"),  QStringLiteral("actZoomIn"),
                              QStringLiteral("actFitWidth"), QStringLiteral("actFitPage"),  QStringLiteral("actPrint"),
                              QStringLiteral("actSavePdf")};
    QStringList clicked;
    for (const QString& name : buttons) {
        auto* action = preview->findChild<QAction*>(name);
        ASSERT_NE(action, nullptr) << name.toStdString();
        QObject::disconnect(action, &QAction::triggered, preview, nullptr);   // no print, no file
        QObject::connect(action, &QAction::triggered, bar, [&clicked, name] { clicked << name; });
    }
    const auto click = [bar](int x) {
        const QPoint at(x, bar->height() / 2);
        QMouseEvent press(QEvent::MouseButtonPress, at, bar->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
        QApplication::sendEvent(bar, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, bar->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, {});
        QApplication::sendEvent(bar, &release);
    };
    // Every third pixel across the bar: each button's clicks in a run of their own.
    QStringList order;
    for (int x = 0; x < bar->width(); x += 3) {
        const qsizetype before = clicked.size();
        click(x);
        ASSERT_LE(clicked.size(), before + 1);
        if (clicked.size() > before && (order.isEmpty() || order.last() != clicked.last()))
            order << clicked.last();
    }
    EXPECT_EQ(order, buttons);

    // A press on one button released on another, and a click on a disabled button, do nothing.
    auto* next = preview->findChild<QAction*>(QStringLiteral("actNext"));
    clicked.clear();
    int nextAt = -1, lastAt = -1;
    for (int x = 0; x < bar->width() && (nextAt < 0 || lastAt < 0); ++x) {
        click(x);
        if (!clicked.isEmpty() && clicked.last() == QLatin1String("actNext") && nextAt < 0)
            nextAt = x;
        if (!clicked.isEmpty() && clicked.last() == QLatin1String("actLast") && lastAt < 0)
            lastAt = x;
        clicked.clear();
    }
    ASSERT_GE(nextAt, 0);
    ASSERT_GE(lastAt, 0);
    {
        const QPoint from(nextAt, bar->height() / 2), to(lastAt, bar->height() / 2);
        QMouseEvent press(QEvent::MouseButtonPress, from, bar->mapToGlobal(from), Qt::LeftButton, Qt::LeftButton, {});
        QApplication::sendEvent(bar, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, to, bar->mapToGlobal(to), Qt::LeftButton, Qt::NoButton, {});
        QApplication::sendEvent(bar, &release);
    }
    next->setEnabled(false);
    click(nextAt);
    EXPECT_TRUE(clicked.isEmpty()) << clicked.join(QLatin1Char(' ')).toStdString();
    next->setEnabled(true);
    click(nextAt);
    EXPECT_EQ(clicked, QStringList{QStringLiteral("actNext")});

    // The tip of the button under the mouse.
    {
        const QPoint at(nextAt, bar->height() / 2);
        QHelpEvent tip(QEvent::ToolTip, at, bar->mapToGlobal(at));
        QApplication::sendEvent(bar, &tip);
        EXPECT_EQ(QToolTip::text(), QStringLiteral("Next page"));
        QToolTip::hideText();
    }

    // A page label grown past its room moves the buttons after it along.
    auto* label = preview->findChild<QLabel*>(QStringLiteral("lblPage"));
    ASSERT_NE(label, nullptr);
    preview->report().PageCount();   // laid out whole: the slices set the label no more
    QApplication::processEvents();
    label->setText(QStringLiteral("Page 100000 of 1000000000+ and more"));
    QApplication::processEvents();
    ASSERT_GT(label->sizeHint().width(), 200);
    EXPECT_GE(label->width(), label->sizeHint().width());
    clicked.clear();
    int movedNextAt = -1;
    for (int x = 0; x < bar->width() && movedNextAt < 0; ++x) {
        click(x);
        if (!clicked.isEmpty() && clicked.last() == QLatin1String("actNext"))
            movedNextAt = x;
        clicked.clear();
    }
    EXPECT_GT(movedNextAt, label->geometry().right());

    // Close is a button of its own, the one Escape presses.
    auto* close = qobject_cast<QToolButton*>(ui::CancelButton(preview));
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->defaultAction(), preview->findChild<QAction*>(QStringLiteral("actClose")));
    EXPECT_TRUE(close->isVisible());
    EXPECT_GT(close->geometry().left(), lastAt) << "at the bar's right end";
    delete preview;
}

// The page label measures and draws each text as a plain label does, and Close as a plain tool
// button of its action: the same sizes and the same pixels for the texts a preview shows (a
// second preview takes what the first one measured), enabled and disabled.
TEST_F(ReportTest, ThePageLabelAndCloseAreMeasuredAndDrawnAsALabelAndAToolButton)
{
    addItems(120);
    const auto labelOf = [](ReportPreview* preview) { return preview->findChild<QLabel*>(QStringLiteral("lblPage")); };
    ReportPreview* first = Render(itemRequest(), cns_, Destination::Window);
    ReportPreview* second = Render(itemRequest(), cns_, Destination::Window);
    ASSERT_NE(labelOf(first), nullptr);
    ASSERT_NE(labelOf(second), nullptr);
    first->report().PageCount();   // laid out whole: the slices set the labels no more
    second->report().PageCount();
    for (int i = 0; i < 3; ++i)   // painted, and their last slices taken
        QApplication::processEvents();
    const QStringList texts{QStringLiteral("Page 1 of 3+"), QStringLiteral("Page 12 of 340"), QStringLiteral("Page 1 of 1"),
                            QStringLiteral("Page 100000 of 1000000000+ and more")};
    for (ReportPreview* preview : {first, second}) {
        QLabel* label = labelOf(preview);
        for (const bool enabled : {true, false}) {
            for (const QString& text : texts) {
                label->setEnabled(enabled);
                label->setText(text);
                QApplication::processEvents();
                ASSERT_EQ(label->text(), text);
                // A plain label of the same text, font, palette and size beside it.
                QLabel plain(text, label->parentWidget());
                plain.setAlignment(Qt::AlignCenter);
                plain.setMinimumWidth(label->minimumWidth());
                plain.setEnabled(enabled);
                plain.setGeometry(label->geometry());
                plain.ensurePolished();
                EXPECT_EQ(label->sizeHint(), plain.sizeHint()) << text.toStdString();
                EXPECT_EQ(label->minimumSizeHint(), plain.minimumSizeHint()) << text.toStdString();
                const QImage drawn = label->grab().toImage(), expected = plain.grab().toImage();
                ASSERT_EQ(drawn.size(), expected.size()) << text.toStdString();
                EXPECT_TRUE(drawn == expected) << text.toStdString() << (enabled ? "" : ", disabled");
            }
            auto* close = qobject_cast<QToolButton*>(ui::CancelButton(preview));
            ASSERT_NE(close, nullptr);
            close->setEnabled(enabled);
            QApplication::processEvents();
            QToolButton plain(close->parentWidget());
            plain.setDefaultAction(close->defaultAction());
            plain.setAutoRaise(true);
            plain.setEnabled(enabled);
            plain.setGeometry(close->geometry());
            plain.ensurePolished();
            EXPECT_EQ(close->sizeHint(), plain.sizeHint());
            EXPECT_EQ(close->minimumSizeHint(), plain.minimumSizeHint());
            const QImage drawn = close->grab().toImage(), expected = plain.grab().toImage();
            EXPECT_TRUE(drawn == expected) << "Close" << (enabled ? "" : ", disabled");
            close->setEnabled(true);
        }
    }
    delete first;
    delete second;
}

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

// A function of one value that gives it back and counts its calls in *counter: a query
// that wraps a column in it counts the rows read.
bool AddCountingFunction(db::Connection& cn, const char* name, int* counter)
{
    return sqlite3_create_function_v2(
               cn.handle(), name, 1, SQLITE_UTF8, counter,
               [](sqlite3_context* ctx, int, sqlite3_value** v) {
                   ++*static_cast<int*>(sqlite3_user_data(ctx));
                   sqlite3_result_value(ctx, v[0]);
               },
               nullptr, nullptr, nullptr) == SQLITE_OK;
}

// The query of each row runs for the rows a page laid out needs, not for a whole window of
// rows: the first page reads the rows it holds and the one that starts the next page. The
// pages come out as a whole read lays them out.
TEST_F(ReportTest, TheQueryOfEachRowRunsForTheRowsTheFirstPageHolds)
{
    addItems(300);
    cn_.Execute(QStringLiteral("CREATE TABLE Lines(n int, Amt real);"
                               "INSERT INTO Lines SELECT n, n * 1.5 FROM Items"));
    int calls = 0;
    ASSERT_TRUE(AddCountingFunction(cn_, "CountedRow", &calls));
    writeTemplate(QStringLiteral("RptSums"), R"json({
      "title": "Item Sums",
      "source": {"connection": "master", "sql": "SELECT n, Name FROM Items", "orderBy": ["n"],
                 "eachRow": "SELECT CountedRow(SUM(Amt)) AS Amount FROM Lines WHERE n = :N"},
      "columns": [{"field": "n", "caption": "No", "width": 20}, {"field": "Name", "width": 60},
                  {"field": "Amount", "width": 30, "format": "0.00", "total": true}]
    })json");
    Request rq(QStringLiteral("RptSums"));
    rq.templateFolder = reports();

    calls = 0;
    const QStringList whole = Report::Prepare(rq, cns_).TextLines();
    EXPECT_EQ(calls, 300);

    calls = 0;
    const Report lazy = Report::Prepare(rq, cns_);
    ASSERT_TRUE(lazy.EnsurePage(0));
    const int onFirstPage = DetailRows(lazy.LaidSoFar(), 0);
    ASSERT_GT(onFirstPage, 20);
    EXPECT_EQ(calls, onFirstPage + 1) << "the first page's rows and the one that starts the next";
    ASSERT_TRUE(lazy.EnsurePage(1));
    EXPECT_LE(calls, 2 * onFirstPage + 2) << "a page asked for reads a page's rows";
    EXPECT_EQ(lazy.TextLines(), whole);
    EXPECT_EQ(calls, 300);
}

// A report run again reads at once the rows its first page held the last time, and the one
// that starts the next page, not a fixed window: its first screen waits for no row past them.
// Run for a period whose first page holds more, it reads on as the page needs; the pages come
// out as a whole read lays them out either way.
TEST_F(ReportTest, ARunAgainReadsTheRowsItsFirstPageHeld)
{
    addItems(300);
    int reads = 0;
    ASSERT_TRUE(AddCountingFunction(cn_, "CountedRead", &reads));
    writeTemplate(QStringLiteral("RptRead"), R"json({
      "title": "Items Read",
      "source": {"connection": "master", "sql": "SELECT n, CountedRead(Name) AS Name FROM Items WHERE n >= :From"},
      "columns": [{"field": "n", "caption": "No", "width": 20}, {"field": "Name", "width": 60}]
    })json");
    Request rq(QStringLiteral("RptRead"));
    rq.templateFolder = reports();
    rq.params[QStringLiteral("From")] = 1;
    const QStringList whole = Report::Prepare(rq, cns_).TextLines();

    const Report first = Report::Prepare(rq, cns_);
    ASSERT_TRUE(first.EnsurePage(0));
    const int onFirstPage = DetailRows(first.LaidSoFar(), 0);
    ASSERT_GT(onFirstPage, 20);
    ASSERT_LT(onFirstPage, 79) << "the page must hold fewer rows than the first run reads";

    reads = 0;
    const Report again = Report::Prepare(rq, cns_);
    // The page's room counted in lines may take one row more than the page places.
    EXPECT_GE(reads, onFirstPage + 1) << "the first page's rows and the one that starts the next";
    EXPECT_LE(reads, onFirstPage + 2);
    const int read = reads;
    ASSERT_TRUE(again.EnsurePage(0));
    EXPECT_EQ(reads, read) << "the first page needs no row more";
    EXPECT_EQ(again.TextLines(), whole);

    // Another run of the same template whose rows are fewer than a page, and one after it.
    rq.params[QStringLiteral("From")] = 290;
    EXPECT_EQ(Report::Prepare(rq, cns_).PageCount(), 1);
    rq.params[QStringLiteral("From")] = 1;
    EXPECT_EQ(Report::Prepare(rq, cns_).TextLines(), whole);
}

// A preview's first paint lays its first page out only as deep as the view shows it, reading
// only the rows that takes (its query of each row run for them alone); a run again reads them
// at once. The rest is read and laid out behind the first screen, and the pages come out as a
// whole read lays them out; a page asked for whole (paging on, a print) still is.
TEST_F(ReportTest, APreviewsFirstScreenReadsOnlyTheRowsItsViewShows)
{
    addItems(300);
    cn_.Execute(QStringLiteral("CREATE TABLE Lines(n int, Amt real);"
                               "INSERT INTO Lines SELECT n, n * 1.5 FROM Items"));
    int reads = 0, sums = 0;
    ASSERT_TRUE(AddCountingFunction(cn_, "CountedRead", &reads));
    ASSERT_TRUE(AddCountingFunction(cn_, "CountedSum", &sums));
    const char* const json = R"json({
      "title": "Items Shown",
      "source": {"connection": "master", "sql": "SELECT n, CountedRead(Name) AS Name FROM Items",
                 "eachRow": "SELECT CountedSum(SUM(Amt)) AS Amount FROM Lines WHERE n = :N"},
      "columns": [{"field": "n", "caption": "No", "width": 20}, {"field": "Name", "width": 60},
                  {"field": "Amount", "width": 30, "format": "0.00", "total": true}]
    })json";
    writeTemplate(QStringLiteral("RptShownWhole"), json);   // the same report, laid out whole
    writeTemplate(QStringLiteral("RptShown"), json);
    Request wholeRq(QStringLiteral("RptShownWhole"));
    wholeRq.templateFolder = reports();
    const Report reference = Report::Prepare(wholeRq, cns_);
    const QStringList whole = reference.TextLines();
    const int onFirstPage = DetailRows(reference.LaidOut(), 0);
    ASSERT_GT(onFirstPage, 40);

    Request rq(QStringLiteral("RptShown"));
    rq.templateFolder = reports();
    QMdiArea area;
    area.resize(900, 400);
    area.show();
    struct Shown {
        int reads = -1, sums = -1, laid = -1;
    };
    // What was read and laid out when the view was first painted, and the pages once whole.
    auto show = [&](Shown& at) {
        reads = sums = 0;
        ReportPreview* preview = Render(rq, cns_, Destination::Window, QString(), &area);
        EXPECT_NE(preview, nullptr);
        if (!preview)
            return;
        QObject::connect(preview->pages(), &PageView::firstPainted, preview, [&] {
            at = Shown{reads, sums, DetailRows(preview->report().LaidSoFar(), 0)};
        });
        for (int i = 0; i < 2000 && !preview->report().Whole(); ++i)
            QApplication::processEvents();
        EXPECT_TRUE(preview->report().Whole()) << "the rest laid out after the first screen";
        EXPECT_EQ(preview->report().TextLines(), whole);
        EXPECT_EQ(sums, 300) << "each row's query once for every row";
        delete preview;
    };
    Shown first, again;
    show(first);
    ASSERT_GT(first.laid, 5) << "the view shows rows";
    EXPECT_LT(first.laid, onFirstPage) << "the first screen laid out what the view shows";
    EXPECT_LT(first.sums, onFirstPage) << "each row's query ran for the rows read for the view";
    // The report's query stands on the row after the last read (counted, not taken).
    EXPECT_LE(first.reads, first.sums + 1);
    show(again);
    EXPECT_EQ(again.laid, first.laid);
    EXPECT_EQ(again.sums, first.laid) << "a run again reads at once what its first screen took";
    EXPECT_LE(again.reads, first.laid + 1);

    // Paging on from a first screen lays the first page out whole, as a report not previewed.
    reads = 0;
    ReportPreview* preview = Render(rq, cns_, Destination::Window, QString(), &area);
    ASSERT_NE(preview, nullptr);
    preview->NextPage();
    EXPECT_EQ(preview->CurrentPage(), 2);
    EXPECT_EQ(DetailRows(preview->report().LaidSoFar(), 0), onFirstPage);
    EXPECT_EQ(preview->report().PageText(0), reference.PageText(0));
    delete preview;
}

// The query of each row only reads: one that writes, or more than one statement, is refused
// before any row is read, and nothing is written.
TEST_F(ReportTest, AQueryOfEachRowThatWritesIsRefused)
{
    addItems(5);
    cn_.Execute(QStringLiteral("CREATE TABLE Lines(n int, Amt real); INSERT INTO Lines VALUES (1, 2.5)"));
    for (const char* eachRow : {"UPDATE Lines SET Amt = 0 WHERE n = :N",
                                "SELECT SUM(Amt) AS Amount FROM Lines WHERE n = :N; DELETE FROM Lines",
                                "DELETE FROM Lines WHERE n = :N RETURNING Amt"}) {
        writeTemplate(QStringLiteral("RptSums"),
                      QStringLiteral(R"json({"source": {"connection": "master", "sql": "SELECT n, Name FROM Items",
                                                      "eachRow": "%1"}})json")
                          .arg(QLatin1String(eachRow))
                          .toUtf8()
                          .constData());
        Request rq(QStringLiteral("RptSums"));
        rq.templateFolder = reports();
        try {
            Report::Prepare(rq, cns_).TextLines();
            ADD_FAILURE() << eachRow;
        } catch (const ReportError& e) {
            EXPECT_TRUE(e.text().contains(QStringLiteral("RptSums"))) << e.text().toStdString();
        }
        EXPECT_EQ(cn_.OpenRecordset(QStringLiteral("SELECT SUM(Amt) FROM Lines"))[0].toDouble(), 2.5) << eachRow;
    }
}

// A text's width as the layout and the painting take it is the one the font gives it: a
// number or a date measured by the shape it shares with others is as wide as itself.
TEST(ReportTextWidths, AreTheFontsOwnWidths)
{
    const char* const texts[] = {
        "0.00", "1,234.56", "9,870.13", "9.870,13", "98,76,543.21", "-7.77", "-11,111.10", "-99,999.99", "(4.50)",
        "+9", "01/04/2010", "31/12/2099", "31-12-2099",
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

// A wrapped cell's lines are the text layout's, whether the text is measured first (a text that
// stands on one line) or not: at widths just around the text's own, and far from it.
TEST(ReportWrapLines, AreTheTextLayoutsLines)
{
    const char* const texts[] = {"Cash Account", " Paid by cheque 1234 ", "A", "", "   ", "Goods sold to Party 17 on credit",
                                 "Supercalifragilistic", "1,23,456.78", "R\u00e9duction", "two\u2028lines", "tab\there"};
    for (const double size : {8.0, 9.0, 7.3}) {
        FitMeasures measures;
        TextWidths& widths = measures.Widths(TextStyle::Normal, false, size);
        for (const char* t : texts) {
            const QString text = QString::fromUtf8(t);
            const double own = widths.Width(text) / 0.97;
            for (const double width : {own - 2, own - 1, own - 0.1, own, own + 0.1, own + 1, own + 1.1, own + 2, own * 3,
                                       own / 2, 40.0}) {
                EXPECT_EQ(WrapLines(text, width, size, &widths), WrapLines(text, width, size))
                    << t << " in " << width << " at " << size;
            }
        }
    }
}

// On the screen the cells are drawn from their glyphs, each text shaped once: they look as
// drawText draws them (no more apart than the antialiasing of a glyph placed a fraction of a
// pixel off), numbers with their own digits, blanks at an end taking their room as drawText gives
// it, and whatever only drawText draws as it does (a text of another font, a text out of its
// cell) is left to it.
TEST(ReportTextGlyphs, DrawTheCellsAsDrawTextDoes)
{
    struct Case {
        const char* text;
        Qt::Alignment align;
        double width;    // the cell's, layout units
        bool glyphs;     // drawn from the glyphs, else left to drawText
    };
    const Case cases[] = {
        {"1,234.56", Qt::AlignRight, 900, true},
        {"9,870.13", Qt::AlignRight, 900, true},   // the shape of the number before, other digits
        {"98,76,543.21", Qt::AlignRight, 900, true},
        {"-7.77", Qt::AlignRight, 900, true},
        {"1,234.56", Qt::AlignRight, 900, true},   // a shape drawn a few cells before
        {"-3.05", Qt::AlignRight, 900, true},
        {"01-04-2010", Qt::AlignLeft, 900, true},
        {"31-12-2099", Qt::AlignLeft, 900, true},
        {"31/12/2099", Qt::AlignLeft, 900, true},    // as long, another sign
        {"PARTY 145", Qt::AlignLeft, 900, true},
        {"AVAWAY Tyre Co.", Qt::AlignLeft, 1200, true},     // pairs the font spaces
        {"Gross Amount", Qt::AlignHCenter, 900, true},
        {"Receipt Register for  CASH", Qt::AlignHCenter, 2400, true},
        {"\u20b9 100", Qt::AlignRight, 900, true},               // a sign of the font's own
        {"Sum \U0001d400", Qt::AlignLeft, 900, false},            // a sign of another font
        {"\U0001d400\U0001d401", Qt::AlignLeft, 900, false},
        {" 12.00", Qt::AlignRight, 900, true},                    // blanks at an end
        {"Cash ", Qt::AlignLeft, 900, true},
        {"Cash ", Qt::AlignRight, 900, true},
        {"   Phone: ", Qt::AlignHCenter, 2400, true},
        {"  12.00  ", Qt::AlignHCenter, 900, true},
        {"A text wider than its cell", Qt::AlignLeft, 300, false},
    };
    const QRectF page(0, 0, 6000, 400);
    const double scale = 0.2;   // a page 1200 pixels wide on the screen
    for (const bool bold : {false, true}) {
        for (const Case& c : cases) {
            const QString text = QString::fromUtf8(c.text);
            const QRectF cell(1000.5, 100.25, c.width, 130);
            auto paint = [&](bool fromGlyphs) {
                QImage image((page.size() * scale).toSize(), QImage::Format_RGB32);
                image.fill(Qt::white);
                QPainter painter(&image);
                painter.scale(scale, scale);
                painter.setRenderHint(QPainter::TextAntialiasing, true);
                const QFont font = LayoutFont(TextStyle::Normal, bold, 9.0);
                painter.setFont(font);
                painter.setPen(Qt::black);
                TextGlyphs& glyphs = *TextGlyphs::Of(QFont(font, painter.device()));
                bool added = false;
                if (fromGlyphs && (added = glyphs.Add(cell, c.align, text)))
                    glyphs.Draw(painter);
                else
                    painter.drawText(cell, int(c.align | Qt::AlignVCenter | Qt::TextSingleLine), text);
                return std::pair(image, added);
            };
            const auto [expected, none] = paint(false);
            const auto [drawn, added] = paint(true);
            EXPECT_EQ(added, c.glyphs) << c.text;
            int ink = 0, apart = 0;
            for (int y = 0; y < drawn.height(); ++y) {
                for (int x = 0; x < drawn.width(); ++x) {
                    const int a = qGray(expected.pixel(x, y)), b = qGray(drawn.pixel(x, y));
                    ink += a < 250;
                    apart += std::abs(a - b) > 64;
                }
            }
            EXPECT_GT(ink, 20) << c.text;
            EXPECT_LE(apart, ink / 20) << c.text << (bold ? " bold" : "");
        }
    }
}

// Glyphs drawn in two parts, the first added first, come out as the same glyphs drawn at once;
// what is left to draw is what was not drawn yet.
TEST(ReportTextGlyphs, DrawnInTwoPartsAsAtOnce)
{
    const QFont font = LayoutFont(TextStyle::Normal, false, 9.0);
    const QRectF first(100, 100, 900, 130), second(1100, 100, 900, 130), third(100, 260, 900, 130);
    auto paint = [&](qsizetype firstPart, qsizetype* leftAfter) {
        QImage image(480, 120, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.scale(0.2, 0.2);
        painter.setPen(Qt::black);
        TextGlyphs& glyphs = *TextGlyphs::Of(QFont(font, painter.device()));
        EXPECT_TRUE(glyphs.Add(first, Qt::AlignRight, QStringLiteral("1,234.56")));
        EXPECT_TRUE(glyphs.Add(second, Qt::AlignLeft, QStringLiteral("PARTY 145")));
        const qsizetype afterTwo = glyphs.Pending();
        EXPECT_TRUE(glyphs.Add(third, Qt::AlignHCenter, QStringLiteral("Gross Amount")));
        const qsizetype all = glyphs.Pending();
        const qsizetype part = firstPart < 0 ? afterTwo : firstPart;
        if (part != 0)
            glyphs.DrawFirst(painter, part);
        *leftAfter = glyphs.Pending();
        EXPECT_EQ(*leftAfter, all - std::min(std::max<qsizetype>(part, 0), all));
        glyphs.Draw(painter);
        EXPECT_EQ(glyphs.Pending(), 0);
        return image;
    };
    qsizetype left = 0;
    const QImage once = paint(0, &left);
    for (const qsizetype part : {qsizetype(-1), qsizetype(1), qsizetype(5), qsizetype(1000)}) {
        const QImage twice = paint(part, &left);
        EXPECT_EQ(twice, once) << "first part " << part;
    }
}

} // namespace
