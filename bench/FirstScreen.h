#pragma once
// The first screen of a report sent to the screen, as Ok with "Screen" shows it: the report
// prepared (its first rows read), its preview window made (the first page laid out) and the
// part of that page the window shows painted as the window paints it; what a user waits for
// before reading. The rest of the report (read and laid out behind the first screen in idle
// slices) is not timed. Needs a QApplication.

#include "lib/ReportOutputWindow.h"
#include "platform/report/Report.h"
#include "platform/report/ReportPreview.h"

#include <QCoreApplication>
#include <QImage>
#include <QRadioButton>
#include <QPainter>
#include <memory>

namespace bench {

// The lines a first screen shows, and what its floor reads.
inline constexpr int kFirstScreenLines = 40;

// The report's first detail lines, from its first page on, at most kFirstScreenLines (a page
// that gives its groups' headings and footers lines of their own may hold fewer: the next page
// is laid out for the rest, as paging on would).
inline double FirstPageLines(const report::Report& r)
{
    int lines = 0;
    for (int p = 0; r.EnsurePage(p); ++p)
        for (const report::Item& item : r.LaidSoFar().pages[p].items)
            if (item.kind == report::ItemKind::Detail && ++lines == kFirstScreenLines)
                return lines;
    return lines;
}

// The detail lines the report has laid out so far, at most kFirstScreenLines: what a preview's
// first screen laid out, as deep as its view shows the page (nothing more is laid out to count
// them).
inline double LaidLines(const report::Report& r)
{
    int lines = 0;
    for (const report::Page& page : r.LaidSoFar().pages)
        for (const report::Item& item : page.items)
            if (item.kind == report::ItemKind::Detail && ++lines == kFirstScreenLines)
                return lines;
    return lines;
}

// A preview left open by PreviewFirstScreen, closed by Close (untimed: closing the window is
// not part of its first screen).
struct ShownPreview {
    std::unique_ptr<report::ReportPreview> preview;
    void Close() { preview.reset(); }
};

// The report of the request on screen: prepared, previewed, the top of its first page painted
// as a maximised window shows it (1200 by 700 pixels, the page at the window's width); the
// preview left open in `shown`, else closed again. The first page's detail lines
// (FirstPageLines).
inline double PreviewFirstScreen(const report::Request& rq, const report::Connections& cns,
                                 ShownPreview* shown = nullptr)
{
    std::unique_ptr<report::ReportPreview> preview;
    const report::Report r = report::Report::Prepare(rq, cns);
    preview.reset(r.Preview());
    const QSizeF paper = r.LaidSoFar().paper;
    QImage screen(1200, 700, QImage::Format_RGB32);
    screen.fill(Qt::white);
    {
        QPainter painter(&screen);
        painter.setClipRect(screen.rect());
        r.PaintPage(painter, 0, QRectF(0, 0, 1200, 1200 * paper.height() / paper.width()));
    }
    const double lines = FirstPageLines(preview->report());
    if (shown)
        shown->preview = std::move(preview);
    return lines;
}

// The first screen through the report's criteria window, as the clerk's Ok with "Screen" gives
// it: the window's checks, its run and its report prepared, the preview it opens laid out and
// painted as a maximised window shows it (1200 by 700 pixels), the layout that comes before a
// first paint included. The first page's detail lines (FirstPageLines; or those the screen laid
// out, LaidLines), 1000 more when nothing was shown. The preview stays open, as the clerk reads
// it: ClosePreview closes it, untimed.
inline double CriteriaFirstScreen(lib::ReportOutputWindow& w, double (*lines)(const report::Report&) = FirstPageLines)
{
    w.optScreen->setChecked(true);
    if (!w.cmdOk_Click() || !w.LastPreview())
        return 1000;
    report::ReportPreview* preview = w.LastPreview();
    preview->resize(1200, 700);
    QCoreApplication::sendPostedEvents();
    const QImage shown = preview->grab().toImage();
    return lines(preview->report()) + (shown.isNull() ? 1000 : 0);
}

// The preview the last CriteriaFirstScreen of the window left open, closed as the clerk closes
// it (its Close): the window keeps it, hidden, for its next Ok.
inline void ClosePreview(lib::ReportOutputWindow& w)
{
    if (report::ReportPreview* preview = w.LastPreview())
        preview->ClosePreview();
    QCoreApplication::sendPostedEvents();
}

} // namespace bench
