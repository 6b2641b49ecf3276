#pragma once
// The page frame every text layout prints in: pages of a fixed number of lines (36 as a rule),
// the document type's top and bottom margins (Frmt1) as empty lines at the top and foot of
// every page, the layout's fixed lines (margins, headings, page-end lines) and the item area,
// the rest of the page. An item line that finds the item area full turns the page first:
// the layout's page end (its carried-forward block and page number), the bottom margin, the
// next page's top margin and the layout's page start (its continuation heading and the
// brought-forward line, the first line of the new item area). So a page turns only when a line
// is still to print, the last line of a document included, and a name wrapped over several
// lines goes on under the brought-forward line of the next page. Margins and fixed lines that
// leave no item area turn no page: the items run past the page end.

#include "platform/db/Connection.h"
#include "printing/text/TextPrintJob.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace printing {

inline constexpr int kTextPageLines = 36;

// The top and bottom margins of a document type's text pages.
struct Margins {
    int top = 0;
    int bottom = 0;
};

// The first Frmt1 row of the document type on the company's format file; none without a row.
// Throws db::DbError when the table cannot be read.
std::optional<Margins> ReadMargins(db::Connection& cnFormat, int docId);

// The text cut into pieces of `width` characters, in order; an empty text (or a width below 1)
// gives one empty piece.
QStringList WrapText(const QString& text, int width);

class TextPager {
public:
    TextPager(TextPrintJob& job, const Margins& margins, int pageLength = kTextPageLines);

    // What the layout writes when a full page turns: before the bottom margin (the C/F block
    // and page foot, through Fixed) and after the next top margin (the heading again through
    // Fixed, then the B/F line through Item).
    std::function<void()> onPageEnd;
    std::function<void()> onPageStart;

    // A line outside the item area (heading, foot); the caller has counted it in the fixed lines.
    void Fixed(const QString& line = QString()) { job_.Line(line); }
    // A line of the item area: when the area is full the page turns first.
    void Item(const QString& line = QString());
    // The lines of one item: the first, then each continuation, each through Item.
    void Items(const QStringList& lines);

    void TopMargin() { job_.Blank(margins_.top); }
    void BottomMargin()
    {
        for (int i = 0; i < margins_.bottom; ++i)
            job_.Line(bottomMarginLine);
    }
    // What each bottom-margin line holds (empty by default; some layouts end condensed print).
    QString bottomMarginLine;
    // Ends the page and opens the next one as a full item area does.
    void TurnPage();
    // Empty lines to the end of the item area (none when it is full or over).
    void FillItemArea();

    int FixedLines() const { return fixedLines_; }
    void SetFixedLines(int lines) { fixedLines_ = lines; }
    void AddFixedLines(int lines) { fixedLines_ += lines; }
    int ItemArea() const { return pageLength_ - fixedLines_; }
    int ItemLines() const { return itemLines_; }
    bool ItemAreaFull() const { return itemLines_ >= ItemArea(); }
    int Page() const { return page_; }
    void SetPage(int page) { page_ = page; }
    const Margins& margins() const { return margins_; }
    int PageLength() const { return pageLength_; }
    TextPrintJob& Job() { return job_; }

private:
    TextPrintJob& job_;
    Margins margins_;
    int pageLength_;
    int fixedLines_ = 0;
    int itemLines_ = 0;
    int page_ = 1;
    bool turning_ = false;
};

} // namespace printing
