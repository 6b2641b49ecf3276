#include "platform/report/Report.h"

#include "platform/report/PrintDialogs.h"
#include "platform/report/ReportFile.h"
#include "platform/report/ReportGlyphs.h"
#include "platform/report/ReportPreview.h"
#include "platform/sys/Clock.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPageSize>
#include <QPaintEngine>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>

#include <algorithm>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <tuple>

namespace report {

// A report is laid out as far as it is asked: the preview asks for the page it shows (and
// completes the rest in idle slices), whatever needs every page asks for the whole. Its rows
// are read as the layout needs them; the pages laid out before every row was read were
// fitted to the rows read by then, and are laid out again when every row fits otherwise, so
// that the whole report is always what a layout of every row gives.
struct Report::Data {
    ReportTemplate tpl;
    bool fromFile = false;
    FormulaValues formulas;
    QDateTime printedAt;
    ReportRows rows;                        // read so far
    std::unique_ptr<RowSource> source;      // the rows still to read; null once every row is read
    // The subreports' rows, read once the report's own are: they print after its last row,
    // and a subreport that sums the whole period must not hold up the first page.
    std::function<void()> readSubreports;
    std::unique_ptr<LayoutCursor> cursor;   // null until a page is asked for
    bool provisional = false;               // the cursor was fitted before every row was read

    // Rows read at once for the first page the first time a template runs, and then at a time
    // as pages need them.
    static constexpr std::size_t kFirstRows = 80;   // about a page's
    static constexpr std::size_t kMoreRows = 200;
    // Rows whose reading runs a query of each row cost more than their laying out: the first
    // page reads a few, then as many as the page the cursor starts holds, and a page asked for
    // reads a page's worth at a time; the slices behind the first screen read kMoreRows.
    static constexpr std::size_t kFirstQueriedRows = 24;
    static constexpr std::size_t kScreenRows = 8;   // read at a time for the part of a page in view
    bool queriedRows = false;               // the source runs a query of each row
    std::size_t pageRows = kMoreRows;       // what a page asked for reads at a time

    // What the first page of a report took the last time, by template, or for a report that
    // showed its first screen before its first page was asked for whole, what that screen took
    // (whichever came first): a report run again (for another period, another party) reads
    // that many at once, and its first screen or page waits for no row past them.
    static std::map<QString, std::size_t>& firstPageRowsKnown()
    {
        static std::map<QString, std::size_t> known;
        return known;
    }
    bool firstPageRead = false;             // the rows the first page holds were read
    bool screenLearnt = false;              // what the first screen took is kept for the next run

    // What the next read takes: a report whose first read was only its first page's rows reads
    // on up to the first time's window first (a second page on screen, or a run that fills its
    // rows as they are read, costs no more than it did), then as many as a page asks at a time.
    std::size_t nextRead() const
    {
        if (!queriedRows && rows.rows.size() < kFirstRows)
            return kFirstRows - rows.rows.size();
        return pageRows;
    }

    std::size_t firstRows() const
    {
        const auto known = firstPageRowsKnown().find(tpl.name);
        if (known != firstPageRowsKnown().end())
            return known->second;
        return queriedRows ? kFirstQueriedRows : kFirstRows;
    }

    void readOn(std::size_t count)
    {
        if (source && !source->ReadOn(rows.rows, count))
            source.reset();   // closed: the read lock is gone
        if (!source && readSubreports) {
            readSubreports();   // a failure throws and is met again on the next read
            readSubreports = nullptr;
        }
    }

    void begin()
    {
        beginAtTop();
        readFirstPage();
    }

    // The rows the first page holds, and the one that starts the next, fitted with the first: a
    // page of them read, the cursor made again unless they fit as it was.
    void readFirstPage()
    {
        const std::size_t firstPage = firstPageAndNext();
        if (!firstPageRead && !screenLearnt)
            firstPageRowsKnown()[tpl.name] = firstPage;
        firstPageRead = true;
        if (source && rows.rows.size() < firstPage) {
            readOn(firstPage - rows.rows.size());
            if (!cursor->FitsTheRows())
                cursor = std::make_unique<LayoutCursor>(tpl, rows, formulas, printedAt, cursor->Measures());
        }
        provisional = source != nullptr;
    }

    // The rows the cursor's first page holds and the one that starts the next.
    std::size_t firstPageAndNext() const { return std::size_t(std::max(1, cursor->RowsAFirstPageHolds())) + 1; }

    // The cursor on the rows read so far, for a view that shows the top of the first page: the
    // rows past what the view shows are read behind it (toDepth).
    void beginAtTop()
    {
        if (source && rows.rows.size() < firstRows())
            readOn(firstRows() - rows.rows.size());
        cursor = std::make_unique<LayoutCursor>(tpl, rows, formulas, printedAt);
        if (queriedRows)
            pageRows = firstPageAndNext();
        provisional = source != nullptr;
    }

    // Whether the page's bands reach down to `depth` (units from the paper's top).
    bool reaches(int page, double depth) const
    {
        const QList<Page>& pages = cursor->Laid().pages;
        return page < pages.size() && !pages[page].items.isEmpty() && pages[page].items.back().rect.bottom() >= depth;
    }

    // Lays the page out at least down to `depth`, a row at a time, reading a few rows at a time
    // as they are needed: what a view of the page's top shows, not the whole page. The first
    // page's rows read for it are measured with the first ones, and the cursor made again on
    // them unless they fit as it was; how many rows the view took is kept for the next run.
    void toDepth(int page, double depth)
    {
        if (!cursor)
            beginAtTop();
        bool read = false;
        for (bool again = false;; again = true) {
            while (!cursor->Finished() && cursor->PagesDone() <= page && !reaches(page, depth)) {
                if (cursor->RowsPlaced() < int(rows.rows.size())) {
                    cursor->Place(cursor->RowsPlaced() + 1);
                } else if (source) {
                    readOn(kScreenRows);
                    read = true;
                } else if (provisional) {
                    settle();
                } else {
                    cursor->Finish();
                }
            }
            if (page > 0 || again || !read || cursor->FitsTheRows())
                break;
            cursor = std::make_unique<LayoutCursor>(tpl, rows, formulas, printedAt, cursor->Measures());
        }
        if (page == 0 && !firstPageRead && cursor->RowsPlaced() > 0 && !cursor->Finished() && cursor->PagesDone() == 0) {
            firstPageRowsKnown()[tpl.name] = std::size_t(cursor->RowsPlaced());
            screenLearnt = true;
        }
    }

    // Every row read: the pages laid out on the first rows' fit are laid out again when every
    // row fits otherwise (as many as there were, at once, so that a page on screen stays).
    void settle()
    {
        provisional = false;
        if (cursor->FitsTheRows())
            return;
        const int pages = cursor->PagesDone();
        cursor = std::make_unique<LayoutCursor>(tpl, rows, formulas, printedAt, cursor->Measures());
        toPage(pages - 1);
    }

    bool finished() const { return cursor && cursor->Finished(); }

    // One step towards the end: read, fit to every row, place rows, finish.
    void step(int rowsToPlace)
    {
        if (!cursor)
            begin();
        else if (cursor->RowsPlaced() < int(rows.rows.size()))
            cursor->Place(cursor->RowsPlaced() + rowsToPlace);
        else if (source)
            readOn(nextRead());
        else if (provisional)
            settle();
        else
            cursor->Finish();
    }

    void toPage(int page)
    {
        if (!cursor)
            begin();
        else if (!firstPageRead && !cursor->Finished())
            readFirstPage();
        while (!cursor->Finished() && cursor->PagesDone() <= page)
            step(20);
    }

    void whole()
    {
        if (finished())
            return;
        readOn(std::numeric_limits<std::size_t>::max());
        if (!cursor)
            begin();
        else if (provisional)
            settle();
        cursor->Finish();
    }

    // Reads first, so that the read lock goes as soon as it can, measuring the rows for the
    // fit as they come; then lays out.
    bool slice(int ms)
    {
        QElapsedTimer clock;
        clock.start();
        while (!finished() && clock.elapsed() < ms) {
            if (cursor && source) {
                readOn(kMoreRows);
                cursor->FitsTheRows();
            } else {
                step(100);
            }
        }
        return finished();
    }

    const Layout& layout()
    {
        whole();
        return cursor->Laid();
    }
};

namespace {

QPageSize pageSizeOf(const PageSetup& page)
{
    if (page.paper == QLatin1String("A3"))
        return QPageSize(QPageSize::A3);
    if (page.paper == QLatin1String("A5"))
        return QPageSize(QPageSize::A5);
    if (page.paper == QLatin1String("Letter"))
        return QPageSize(QPageSize::Letter);
    if (page.paper == QLatin1String("Legal"))
        return QPageSize(QPageSize::Legal);
    return QPageSize(QPageSize::A4);
}

Qt::Alignment qtAlign(Align a)
{
    switch (a) {
    case Align::Right: return Qt::AlignRight;
    case Align::Center: return Qt::AlignHCenter;
    default: break;
    }
    return Qt::AlignLeft;
}

// A text of one line without the signs that make elidedText or a width read part of it.
bool plainText(const QString& text)
{
    return std::none_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x9c; });
}

// The glyphs of a layout face on the device. The faces painted last are known by what makes
// them (style, weight, size, the device's resolution), so that a page painted again does not
// resolve its fonts and name them to find their glyphs; what keeps the glyphs is TextGlyphs::Of.
std::shared_ptr<TextGlyphs> glyphsOf(const QFont& font, TextStyle style, bool bold, double fontSize,
                                     QPaintDevice* device)
{
    using Made = std::tuple<int, bool, double, int, int>;
    static std::map<Made, std::weak_ptr<TextGlyphs>> known;
    const Made made{int(style), bold, fontSize, device->logicalDpiX(), device->logicalDpiY()};
    if (const auto it = known.find(made); it != known.end())
        if (std::shared_ptr<TextGlyphs> glyphs = it->second.lock())
            return glyphs;
    std::shared_ptr<TextGlyphs> glyphs = TextGlyphs::Of(QFont(font, device));
    if (known.size() >= 64)
        known.clear();
    known[made] = glyphs;
    return glyphs;
}

bool boldKind(ItemKind k)
{
    return k == ItemKind::ColumnHeader || k == ItemKind::GroupHeader || k == ItemKind::GroupFooter ||
           k == ItemKind::Total;
}

} // namespace

namespace {

void requireColumns(const ReportTemplate& tpl, const QStringList& columns)
{
    auto require = [&](const QString& field, const char* usedAs) {
        if (!columns.contains(field, Qt::CaseInsensitive)) {
            throw ReportError(QStringLiteral("The report %1 has no field \"%2\" (%3). Its fields are: %4.")
                                  .arg(tpl.name, field, QLatin1String(usedAs), columns.join(QStringLiteral(", "))));
        }
    };
    for (const Column& c : tpl.columns) {
        require(c.field, "a column of the template");
        if (!c.sumOf.isEmpty())
            require(c.sumOf, "what a total column sums");
    }
    for (const Group& g : tpl.groups)
        require(g.field, "a group of the template");
}

} // namespace

Report Report::Prepare(const Request& rq, const Connections& cns)
{
    std::optional<TemplateLook> looked;
    if (rq.templateLook)
        looked.swap(*rq.templateLook);   // taken once
    std::optional<ReportTemplate> tpl = LoadTemplate(rq.report, rq.templateFolder, looked ? &*looked : nullptr);
    const bool fromFile = tpl.has_value();
    if (!tpl) {
        if (!rq.fallback) {
            throw MissingTemplateError(TemplatePath(rq.report, rq.templateFolder));
        }
        tpl = rq.fallback;
        if (tpl->name.isEmpty())
            tpl->name = BaseReportName(rq.report);
    }
    auto d = std::make_shared<Data>();
    d->tpl = *tpl;
    d->fromFile = fromFile;
    d->formulas = rq.formulas;
    d->printedAt = sys::Now();
    d->source = std::make_unique<RowSource>(*tpl, rq, cns);
    d->rows.columns = d->source->Columns();
    requireColumns(*tpl, d->rows.columns);
    if (!tpl->subreports.empty()) {
        Data* data = d.get();
        d->readSubreports = [data, rq, cns] {
            data->rows.subreports = FetchSubreportRows(data->tpl, rq, cns);
        };
    }
    d->queriedRows = d->source->QueriesEachRow();
    d->readOn(d->firstRows());
    Report r;
    r.d_ = d;
    return r;
}

Report Report::FromRows(const ReportTemplate& tpl, const ReportRows& rows, const FormulaValues& formulas)
{
    requireColumns(tpl, rows.columns);
    auto d = std::make_shared<Data>();
    d->tpl = tpl;
    d->formulas = formulas;
    d->printedAt = sys::Now();
    d->rows = rows;
    Report r;
    r.d_ = d;
    return r;
}

const ReportTemplate& Report::Template() const
{
    return d_->tpl;
}

bool Report::FromTemplateFile() const
{
    return d_->fromFile;
}

QString Report::Title() const
{
    return d_->tpl.title.isEmpty() ? d_->tpl.name : d_->tpl.title;
}

int Report::PageCount() const
{
    return int(d_->layout().pages.size());
}

int Report::RowCount() const
{
    return d_->layout().rowCount;
}

const Layout& Report::LaidOut() const
{
    return d_->layout();
}

bool Report::Whole() const
{
    return d_->finished();
}

int Report::PagesLaidOut() const
{
    return d_->cursor ? d_->cursor->PagesDone() : 0;
}

const Layout& Report::LaidSoFar() const
{
    if (!d_->cursor)
        d_->begin();
    return d_->cursor->Laid();
}

bool Report::EnsurePage(int page) const
{
    d_->toPage(page);
    return page >= 0 && page < PagesLaidOut();
}

bool Report::EnsureTop(int page, double depth) const
{
    if (page < 0)
        return false;
    d_->toDepth(page, depth);
    return page < PagesStarted();
}

int Report::PagesStarted() const
{
    return d_->cursor ? int(d_->cursor->Laid().pages.size()) : 0;
}

bool Report::LayOutSome(int milliseconds) const
{
    return d_->slice(milliseconds);
}

QPageLayout Report::PageLayout() const
{
    // The layout may have turned the template's page to landscape to fit its columns.
    const bool landscape = d_->layout().paper.width() > d_->layout().paper.height();
    return QPageLayout(pageSizeOf(d_->tpl.page), landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0),
                       QPageLayout::Millimeter);
}

QStringList Report::PageText(int page) const
{
    return report::PageText(d_->layout(), page);
}

QStringList Report::TextLines() const
{
    QStringList all;
    for (int p = 0; p < PageCount(); ++p)
        all << PageText(p);
    return all;
}

void Report::WriteText(const QString& path) const
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Text))
        throw ReportError(QStringLiteral("The file %1 cannot be written: %2.").arg(path, f.errorString()));
    QByteArray out;
    for (int p = 0; p < PageCount(); ++p) {
        if (p > 0)
            out += '\f';
        out += PageText(p).join(QLatin1Char('\n')).toUtf8();
        out += '\n';
    }
    if (f.write(out) != out.size() || !f.commit())
        throw ReportError(QStringLiteral("The file %1 cannot be written: %2.").arg(path, f.errorString()));
}

void Report::PaintPage(QPainter& painter, int page, const QRectF& target) const
{
    if (page < 0)
        return;
    // On screen the page is laid out only down to the bottom of what is in view (a printer or a
    // PDF file draws it whole).
    if (painter.hasClipping()) {
        const QSizeF paper = LaidSoFar().paper;
        const double scale = std::min(target.width() / paper.width(), target.height() / paper.height());
        d_->toDepth(page, (painter.clipBoundingRect().bottom() - target.top()) / scale + 10);
        if (page >= int(d_->cursor->Laid().pages.size()))
            return;
    } else if (!EnsurePage(page)) {
        return;
    }
    const Layout& L = d_->cursor->Laid();
    // A page shown before the count is known has its footer with the pages known so far.
    std::optional<Item> footer;
    if (!d_->cursor->Finished())
        footer = d_->cursor->PageFooter(page, QString::number(L.pages.size()) + QLatin1Char('+'));
    const double scale = std::min(target.width() / L.paper.width(), target.height() / L.paper.height());
    painter.save();
    painter.translate(target.topLeft());
    painter.scale(scale, scale);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setPen(Qt::black);

    QPen rule(Qt::black);
    rule.setWidthF(6);   // 0.6 point
    const QColor captionShade(232, 232, 232);
    // A page has bands of a few faces: each made once, with the widths of its texts (those the
    // fit measured in the same face among them).
    const std::shared_ptr<FitMeasures> measures = d_->cursor->Measures();
    struct Face {
        QFont font;
        TextWidths* widths;
        std::shared_ptr<TextGlyphs> glyphs;   // on the screen: drawn from the glyphs of texts shaped before
    };
    std::map<int, Face> faces;
    const bool onScreen = painter.paintEngine() && painter.paintEngine()->type() == QPaintEngine::Raster;
    // On screen only the bands in view are drawn (a printer or a PDF file draws them all).
    const QRectF inView = painter.hasClipping() ? painter.clipBoundingRect() : QRectF();
    // The glyphs of the bands that follow each other in one face are drawn together, in one
    // run, before anything else is drawn over or under them: the page comes out as band by
    // band, in the same order.
    TextGlyphs* pending = nullptr;
    // The painter's pen and font are set when they change, not for every band: setting a font
    // resolves it for the device each time.
    bool rulePen = false;
    int faceSet = -1;
    auto flush = [&] {
        if (pending)
            pending->Draw(painter);
        pending = nullptr;
    };
    auto paint = [&](const Item& it) {
        if (!inView.isNull() && !inView.intersects(it.rect.adjusted(-10, -10, 10, 10)))
            return;
        if (it.kind == ItemKind::ColumnHeader || it.ruleAbove || it.ruleBelow)
            flush();
        if (it.kind == ItemKind::ColumnHeader)
            painter.fillRect(it.rect, captionShade);
        if ((it.ruleAbove || it.ruleBelow) && !rulePen) {
            painter.setPen(rule);
            rulePen = true;
        }
        if (it.ruleAbove)
            painter.drawLine(QLineF(it.rect.topLeft(), it.rect.topRight()));
        if (it.ruleBelow)
            painter.drawLine(QLineF(it.rect.bottomLeft(), it.rect.bottomRight()));
        const bool bold = it.bold || boldKind(it.kind);
        const int key = int(it.style) * 2 + (bold ? 1 : 0);
        auto face = faces.find(key);
        if (face == faces.end()) {
            Face f{LayoutFont(it.style, bold, L.fontSize), &measures->Widths(it.style, bold, L.fontSize), nullptr};
            if (onScreen)
                f.glyphs = glyphsOf(f.font, it.style, bold, L.fontSize, painter.device());
            face = faces.emplace(key, f).first;
        }
        const QFont& font = face->second.font;
        TextWidths& widths = *face->second.widths;
        TextGlyphs* glyphs = face->second.glyphs.get();
        if (glyphs != pending)
            flush();
        // The earlier bands' glyphs, still to draw: they go before a text of this band that
        // drawText draws, this band's own after it.
        qsizetype earlier = glyphs ? glyphs->Pending() : 0;
        if (faceSet != key) {
            painter.setFont(font);
            faceSet = key;
        }
        if (rulePen) {
            painter.setPen(Qt::black);
            rulePen = false;
        }
        for (const Cell& c : it.cells) {
            if (c.text.isEmpty() || c.rect.width() <= 0)
                continue;
            // On the screen a text that stands in its cell is drawn from its glyphs.
            if (glyphs && plainText(c.text) && glyphs->Add(c.rect, qtAlign(c.align), c.text))
                continue;
            // A text that fits is drawn as it is; elidedText gives it back whole then.
            const bool fits = plainText(c.text) && widths.Width(c.text) <= c.rect.width();
            const QString shown = fits ? c.text : widths.Metrics().elidedText(c.text, Qt::ElideRight, c.rect.width());
            if (glyphs && earlier > 0) {
                glyphs->DrawFirst(painter, earlier);
                earlier = 0;
            }
            painter.drawText(c.rect, int(qtAlign(c.align) | Qt::AlignVCenter | Qt::TextSingleLine), shown);
        }
        pending = glyphs;
    };
    for (const Item& it : L.pages[page].items)
        paint(it);
    if (footer)
        paint(*footer);
    flush();
    painter.restore();
}

void Report::PaintPages(QPagedPaintDevice& device, int fromPage, int toPage) const
{
    d_->whole();
    const int first = fromPage > 0 ? fromPage - 1 : 0;
    const int last = toPage > 0 ? std::min(toPage, PageCount()) - 1 : PageCount() - 1;
    QPainter painter;
    if (!painter.begin(&device))
        throw ReportError(QStringLiteral("The report %1 cannot be drawn on its output.").arg(Title()));
    for (int p = first; p <= last; ++p) {
        if (p > first && !device.newPage()) {
            painter.end();
            throw ReportError(QStringLiteral("The report %1 could not start page %2.").arg(Title()).arg(p + 1));
        }
        PaintPage(painter, p, QRectF(0, 0, device.width(), device.height()));
    }
    if (!painter.end())
        throw ReportError(QStringLiteral("The report %1 could not be finished on its output.").arg(Title()));
}

void Report::WritePdf(const QString& path) const
{
    {
        // QPdfWriter reports a file it cannot open only through a warning; ask first.
        QFile probe(path);
        const bool existed = probe.exists();
        if (!probe.open(QIODevice::WriteOnly | QIODevice::Append))
            throw ReportError(QStringLiteral("The file %1 cannot be written: %2.").arg(path, probe.errorString()));
        probe.close();
        if (!existed)
            probe.remove();
    }
    {
        QPdfWriter writer(path);
        writer.setPageLayout(PageLayout());
        writer.setResolution(1200);
        writer.setTitle(Title());
        writer.setCreator(QStringLiteral("Tarvelo Pharma Retail"));
        PaintPages(writer);
    }
    if (QFileInfo(path).size() <= 0)
        throw ReportError(QStringLiteral("The file %1 could not be written.").arg(path));
}

QImage Report::PageImage(int page, double dpi) const
{
    const QSizeF paper = d_->layout().paper;
    const QSize size(int(std::lround(paper.width() * dpi / kUnitsPerInch)),
                     int(std::lround(paper.height() * dpi / kUnitsPerInch)));
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    PaintPage(painter, page, QRectF(QPointF(0, 0), QSizeF(size)));
    painter.end();
    return image;
}

bool Report::Print(QWidget* parent) const
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(PageLayout());
    printer.setFullPage(true);
    printer.setDocName(Title());
    printer.setFromTo(1, PageCount());
    if (!CurrentPrintDialogs().ChoosePrinter(printer, parent))
        return false;
    int from = 0, to = 0;
    if (printer.printRange() == QPrinter::PageRange) {
        from = printer.fromPage();
        to = printer.toPage();
    }
    PaintPages(printer, from, to);
    AnnouncePrinterFile(printer);
    return true;
}

ReportPreview* Report::Preview(QWidget* parent) const
{
    return new ReportPreview(*this, parent);
}

ReportPreview* Render(const Request& rq, const Connections& cns, Destination destination, const QString& fileName,
                   QMdiArea* area)
{
    ReportFile file;
    if (destination == Destination::File) {
        file = ResolveReportFile(fileName);
        if (file.Refused())
            throw ReportError(file.refusal);
    }
    const Report report = Report::Prepare(rq, cns);
    switch (destination) {
    case Destination::Printer:
        report.Print(area ? area->window() : nullptr);
        return nullptr;
    case Destination::File:
        MakeReportFolder(file);
        if (file.path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
            report.WritePdf(file.path);
        else
            report.WriteText(file.path);
        AnnounceReportFile(file.path);
        return nullptr;
    case Destination::Window:
        break;
    }
    return ShowPreview(report, area);
}

} // namespace report
