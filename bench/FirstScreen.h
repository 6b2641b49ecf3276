#pragma once
// The first screen of a report sent to the screen, as Ok with "Screen" shows it: the report
// prepared (its rows fetched and laid out into pages), its preview window made and its pages
// drawn (the preview draws every page before it shows the first). Needs a QApplication.

#include "platform/report/Report.h"
#include "platform/report/ReportPreview.h"

#include <memory>

namespace bench {

// The lines a first screen shows, and what its floor reads.
inline constexpr int kFirstScreenLines = 40;

// The report's first detail lines, from its first page on, at most kFirstScreenLines (a page
// that gives its groups' headings and footers lines of their own may hold fewer).
inline double FirstPageLines(const report::Report& r)
{
    int lines = 0;
    for (const report::Page& page : r.LaidOut().pages)
        for (const report::Item& item : page.items)
            if (item.kind == report::ItemKind::Detail && ++lines == kFirstScreenLines)
                return lines;
    return lines;
}

// The report of the request on screen: prepared, previewed, the preview closed again. The
// first page's detail lines (FirstPageLines).
inline double PreviewFirstScreen(const report::Request& rq, const report::Connections& cns)
{
    const report::Report r = report::Report::Prepare(rq, cns);
    std::unique_ptr<report::ReportPreview> preview(r.Preview());
    return FirstPageLines(preview->report());
}

} // namespace bench
