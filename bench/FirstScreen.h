#pragma once
// The first screen of a report sent to the screen, as Ok with "Screen" shows it: the report
// prepared (its rows fetched and laid out into pages), its preview window made and its pages
// drawn (the preview draws every page before it shows the first). Needs a QApplication.

#include "platform/report/Report.h"
#include "platform/report/ReportPreview.h"

#include <algorithm>
#include <memory>

namespace bench {

// The lines a first screen shows, and what its floor reads.
inline constexpr int kFirstScreenLines = 40;

// The detail lines of the report's first page, at most kFirstScreenLines.
inline double FirstPageLines(const report::Report& r)
{
    const report::Layout& layout = r.LaidOut();
    int lines = 0;
    if (!layout.pages.isEmpty())
        for (const report::Item& item : layout.pages.front().items)
            lines += item.kind == report::ItemKind::Detail ? 1 : 0;
    return std::min(lines, kFirstScreenLines);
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
