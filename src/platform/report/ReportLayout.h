#pragma once
// Lays a report's rows out into pages, independent of the device they go to. Positions
// are in layout units of 1/720 inch from the paper's top left corner; the painter scales
// them to the screen, a printer or a PDF file, and the text export maps them to columns of
// characters.

#include "platform/db/Value.h"
#include "platform/report/ReportFit.h"
#include "platform/report/ReportQuery.h"
#include "platform/report/ReportRequest.h"
#include "platform/report/ReportTemplate.h"

#include <QDateTime>
#include <QFont>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

namespace report {

inline constexpr double kUnitsPerInch = 720.0;
inline constexpr double kUnitsPerMm = kUnitsPerInch / 25.4;
inline constexpr double kMmPerTextChar = 2.0;   // text export: one character per 2 mm of paper

enum class ItemKind { Heading, ColumnHeader, Detail, GroupHeader, GroupFooter, Total, Empty, PageFooter };

struct Cell {
    QRectF rect;
    QString text;
    Align align = Align::Left;       // never Auto here
    int column = -1;                 // the report column it stands in; -1 for a heading or label
};

struct Item {
    ItemKind kind = ItemKind::Detail;
    TextStyle style = TextStyle::Normal;
    bool bold = false;
    QRectF rect;                     // the band across the printable width
    QList<Cell> cells;
    bool ruleAbove = false;
    bool ruleBelow = false;
};

struct Page {
    QList<Item> items;
};

struct Layout {
    QSizeF paper;                    // units
    QRectF body;                     // printable area inside the margins
    double fontSize = 9;             // points
    QList<Page> pages;
    int rowCount = 0;                // detail rows laid out
    // The text export's columns: where each report column starts and how many characters it
    // takes, so that its widest text on any page stands whole.
    std::vector<int> textStart, textChars;
    std::vector<int> textGroup;      // per column: 0 the report's, 1... each subreport's
};

// The text export's columns over every page (textStart, textChars by textGroup): each as wide
// as its widest text, and each starting after the whole of a label that stands before it on a
// line (a footer's or the totals' label). The report's columns start at the character of
// firstColumnX (none: at the left); a subreport's start again there.
void PlaceTextColumns(Layout& layout, std::optional<double> firstColumnX);

// Formats a number by a pattern: "0", "0.00", "#,##0.00" (thousands), "#,##,##0.00"
// (lakhs and crores). Rounds half away from zero.
QString FormatNumber(double value, const QString& format);

// The text of a value in a column: dates by its date format, numbers by its format.
QString FormatValue(const db::Value& value, const Column& column);

// Replaces {Name} placeholders using the lookup (nullopt: empty text).
QString Substitute(const QString& text, const std::function<std::optional<QString>(const QString&)>& lookup);

// The font of a style at the report's size, in layout units.
QFont LayoutFont(TextStyle style, bool bold, double fontSize);

// Lays the rows out. printedAt fills {PrintDate}.
Layout LayOut(const ReportTemplate& tpl, const ReportRows& rows, const FormulaValues& formulas,
              const QDateTime& printedAt);

// Lays a report out as its rows come, page after page. Made on the rows read so far, it fits
// the page and its columns to them and starts the first page; Place lays out rows up to the
// one given (the rows may grow meanwhile), Finish ends the report after the last row (its
// groups' footers, totals, subreports, page footers and the text export's columns). Made on
// every row and fed every row, it lays out what LayOut does. The rows must outlive it.
class LayoutCursor {
public:
    // `measures` keeps what the rows' cells need between cursors on the same rows (a new one
    // when null).
    LayoutCursor(const ReportTemplate& tpl, const ReportRows& rows, const FormulaValues& formulas,
                 const QDateTime& printedAt, std::shared_ptr<FitMeasures> measures = nullptr);
    ~LayoutCursor();
    LayoutCursor(const LayoutCursor&) = delete;
    LayoutCursor& operator=(const LayoutCursor&) = delete;

    void Place(int upToRow);                 // the rows from RowsPlaced() to upToRow (excluded)
    int RowsPlaced() const;
    void Finish();
    bool Finished() const;
    // The pages so far; until Finish the last one may still take rows and no page has its footer.
    const Layout& Laid() const;
    int PagesDone() const;                   // the pages nothing more goes on
    // True when a cursor made on the rows there are now would fit them as this one was fitted
    // (measuring the rows read since, once).
    bool FitsTheRows() const;
    // The rows of one line the first page takes below its heading and captions: as many as it
    // can hold, fewer where groups or wrapped cells take lines of their own.
    int RowsAFirstPageHolds() const;
    // A page's footer, `pages` standing for {Pages} (for a page shown before the count is known).
    Item PageFooter(int page, const QString& pages) const;
    std::shared_ptr<FitMeasures> Measures() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};

// The page as lines of text: each report column as wide as its widest text on any page, never
// cut, the columns one blank apart; headings and labels at the character their position gives,
// rules of '-' as wide as the widest line the report can have.
QStringList PageText(const Layout& layout, int page);

} // namespace report
