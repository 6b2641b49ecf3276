#include "printing/text/mdlQNWLvwPrnt.h"

#include "lib/AppState.h"
#include "lib/ReportHeading.h"
#include "lib/LibFun01.h"
#include "lib/PrnSettings.h"
#include "platform/report/PrintDialogs.h"
#include "platform/report/ReportFile.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/ui/Tag.h"
#include "printing/text/TextPrintJob.h"
#include "printing/text/mdlTextPrint.h"

#include <QFontMetricsF>
#include <QHeaderView>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTreeWidget>
#include <cmath>
#include <vector>

namespace printing {

namespace {

constexpr QChar kSO(14), kSI(15), kDC2(18);
constexpr int kTwipsPerPixel = 15;
constexpr int kLeft = 360;
constexpr int kBand = 11520;
constexpr int kRuleEnd = 11520;
constexpr int kA4Lines = 70;

// VB's CInt: to the nearest whole number, half to even.
int CInt(double v)
{
    return int(std::nearbyint(v));
}

struct LvwColumn {
    int twips = 0;
    int align = 0;   // 0 left, 1 right, 2 centre
    QString caption;
};


// What is printed of the list, read once.
struct LvwContent {
    std::vector<LvwColumn> columns;
    QStringList headings;
};

LvwContent ReadList(QTreeWidget* list)
{
    LvwContent c;
    QTreeWidgetItem* header = list->headerItem();
    for (int i = 0; i < list->columnCount(); ++i) {
        LvwColumn col;
        col.twips = list->isColumnHidden(i) ? 0 : list->columnWidth(i) * kTwipsPerPixel;
        const int h = header->textAlignment(i) & Qt::AlignHorizontal_Mask;
        col.align = (h & Qt::AlignRight) ? 1 : (h & Qt::AlignHCenter) ? 2 : 0;
        col.caption = header->text(i);
        c.columns.push_back(col);
    }
    // One heading for each part of the Tag ended by "~"; text after the last "~" is no heading.
    QString tag = ui::Tag(list);
    while (tag.size() >= 2) {
        const qsizetype end = tag.indexOf(QLatin1Char('~'));
        if (end < 0)
            break;
        c.headings << tag.left(end);
        tag = tag.mid(end + 1);
    }
    return c;
}

bool IsBold(const QTreeWidgetItem* item)
{
    const QVariant font = item->data(0, Qt::FontRole);
    return font.isValid() && font.value<QFont>().bold();
}

// A bold row whose other shown columns are blank.
bool IsGroupHeading(const QTreeWidgetItem* item, const LvwContent& content)
{
    if (!IsBold(item))
        return false;
    for (int i = 1; i < int(content.columns.size()); ++i)
        if (content.columns[i].twips > 0 && !item->text(i).trimmed().isEmpty())
            return false;
    return true;
}

// The cell's text (a column the row has no text for is empty); a number in a right-aligned
// column with two decimals.
QString CellText(const QTreeWidgetItem* item, int column, int align)
{
    const QString text = item->text(column);
    return align == 1 ? lib::FmtAmt(text, 2) : text;
}

// ---- Text mode ----

// The page of the text printer is 80 characters of normal print, or 136 condensed (the same
// 8 inches at 17 characters to the inch).
constexpr int kNormalChars = 80;
constexpr int kCondensedChars = 136;

// The list's columns as a text page prints them: the shown columns only, each as wide as
// its caption and its widest cell, never cut; a row wider than the condensed page goes on
// over as many lines as it needs, the columns split between them.
class TextColumns {
public:
    TextColumns(QTreeWidget* list, const LvwContent& content)
    {
        for (int i = 0; i < int(content.columns.size()); ++i) {
            if (content.columns[i].twips <= 0)
                continue;   // a hidden column is never printed
            shown_.push_back(i);
            width_.push_back(int(content.columns[i].caption.size()));
        }
        for (int r = 0; r < list->topLevelItemCount(); ++r) {
            const QTreeWidgetItem* row = list->topLevelItem(r);
            if (IsGroupHeading(row, content))
                continue;
            for (size_t k = 0; k < shown_.size(); ++k) {
                const int c = shown_[k];
                width_[k] = std::max(width_[k], int(CellText(row, c, content.columns[c].align).size()));
            }
        }
        int total = 0;
        for (int w : width_)
            total += w + 1;
        condensed_ = total > kNormalChars;
        // Columns into lines of the page: a new line starts where the next column would pass it.
        const int room = condensed_ ? kCondensedChars : kNormalChars;
        int used = 0;
        for (size_t k = 0; k < shown_.size(); ++k) {
            const int w = width_[k] + 1;
            if (k == 0 || used + w > room) {
                lines_.push_back({});
                used = lines_.size() > 1 ? kContinuation : 0;
            }
            lines_.back().push_back(k);
            used += w;
        }
    }

    bool Condensed() const { return condensed_; }

    // The lines of a row (or of the captions): each text by its column's shown index.
    template <class TextOf>
    QStringList Lines(const LvwContent& content, TextOf&& text) const
    {
        QStringList out;
        for (size_t l = 0; l < lines_.size(); ++l) {
            QString line(condensed_ ? kSI : kDC2);
            if (l > 0)
                line += QString(kContinuation, QLatin1Char(' '));
            for (size_t k : lines_[l]) {
                const int align = content.columns[shown_[k]].align;
                AppendSpcmnge(line, width_[k], text(shown_[k], align), align);
                line += QLatin1Char(' ');
            }
            out << line;
        }
        return out;
    }

    // The columns' captions over as many lines as the rows take.
    int LinesPerRow() const { return std::max<int>(1, int(lines_.size())); }

private:
    static constexpr int kContinuation = 2;   // a row's further lines start indented
    std::vector<int> shown_;
    std::vector<int> width_;
    std::vector<std::vector<size_t>> lines_;
    bool condensed_ = false;
};

// A heading line: normal print when it fits 80 characters, condensed when it fits 136, and
// over further condensed lines beyond that.
QStringList HeadingLines(const QString& h)
{
    if (h.size() <= kNormalChars - 1)
        return {kDC2 + QnSpcmnge(kNormalChars, h, 0)};
    QStringList out;
    for (qsizetype at = 0; at < h.size(); at += kCondensedChars - 6)
        out << kSI + h.mid(at, kCondensedChars - 6);
    return out;
}

class TextLvw {
public:
    TextLvw(TextPrintJob& job, QTreeWidget* list, const LvwContent& content, int pageLines)
        : job_(job), content_(content), columns_(list, content), pageLines_(pageLines)
    {
    }

    void Head()
    {
        const lib::AppState& s = App::state();
        job_.Blank(2);
        job_.Line(lib::GetSpaces(CInt((110 - 2 * s.strCompName.size()) / 4.0)) + kSO + s.strCompName);
        job_.Line(kDC2 + QnSpcmnge(80, lib::CompanyStreetLine(), 2));
        job_.Line(kDC2 + QnSpcmnge(80, lib::CompanyPlaceLine(), 2));
        job_.Line();
        int lines = 0;
        for (const QString& h : content_.headings) {
            for (const QString& l : HeadingLines(h)) {
                job_.Line(l);
                ++lines;
            }
        }
        job_.Line(kDC2 + lib::GetSpaces(65) + QStringLiteral("Page No - ") + QString::number(page_));
        Rule();
        const QStringList captions = columns_.Lines(content_, [this](int c, int) { return content_.columns[c].caption; });
        for (const QString& l : captions)
            job_.Line(l);
        Rule();
        // The count of the heading's lines, as a page of one caption line and no headings starts it.
        lines_ = 11 + int(captions.size()) - 1 + lines - int(content_.headings.size());
    }

    void Row(const QTreeWidgetItem* row)
    {
        if (IsGroupHeading(row, content_)) {
            job_.Line(QString(kSO) + kSI + row->text(0));
            PageBreak();
            return;
        }
        const QStringList lines = columns_.Lines(content_, [row](int c, int align) { return CellText(row, c, align); });
        for (const QString& l : lines) {
            job_.Line(l);
            PageBreak();
        }
    }

    void Foot(bool reportEnd)
    {
        Rule();
        ++lines_;
        if (!reportEnd)
            return;
        while (lines_ <= pageLines_) {
            job_.Line();
            ++lines_;
        }
    }

private:
    void Rule() { job_.Line(kDC2 + lib::RepeatStr(QStringLiteral("-"), 80)); }
    void PageBreak()
    {
        ++lines_;
        if (lines_ + 2 >= pageLines_) {
            Foot(false);
            ++page_;
            Head();
        }
    }

    TextPrintJob& job_;
    const LvwContent& content_;
    TextColumns columns_;
    int pageLines_;
    int lines_ = 0;
    int page_ = 1;
};

// ---- Graphics mode ----

// The room a column keeps after its text, whatever its alignment, so that no two columns'
// texts touch (twips).
constexpr int kColumnGap = 120;

// The width a column's text is placed in: the column less the gap after it.
int TextRoom(int columnTwips)
{
    return std::max(0, columnTwips - kColumnGap);
}

class GraphicLvw {
public:
    // The columns take the widths `content` gives; a page heading as wide as the widest of
    // the band and the columns is drawn scaled down to the page's width when it is wider.
    GraphicLvw(QPrinter& printer, QPainter& painter, const LvwContent& content)
        : printer_(printer), painter_(painter), content_(content)
    {
        at_.painter = &painter;
        const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution());
        double total = 0;
        for (const LvwColumn& c : content_.columns)
            total += c.twips;
        total_ = total;
        band_ = std::max<double>(kBand, total);
        const double room = ToTwips(page.width()) - 2 * kLeft;
        scale_ = room > 0 && band_ > room ? room / band_ : 1.0;
        if (scale_ < 1.0)
            painter_.scale(scale_, scale_);
        height_ = ToTwips(page.height()) / scale_;
    }

    void SetPage(int pageNo) { page_ = pageNo; }

    // The page heading, drawn from the top of the page: the company's name, address and
    // contact line, the list's heading lines, the page number, a rule, the column captions on
    // one line (each cut to its column) and a second rule. It records each column's width and
    // alignment, which the rows are placed by, and leaves y at the first row's line.
    LvwGraphicsHead PrintWHead()
    {
        const lib::AppState& s = App::state();
        SetFont(12, true);
        Centred(s.strCompName, kLeft);
        SetFont(9, false);
        Centred(lib::CompanyStreetLine(), y_);
        Centred(lib::CompanyPlaceLine(), y_);
        SetFont(9, true);
        for (const QString& h : content_.headings)
            Place(kLeft, int(band_), h, 0, y_);
        SetFont(9, false);
        Print(kLeft, QStringLiteral(" Page No:-") + QString::number(page_));
        SetFont(9, true);
        Rule(y_);
        head_ = LvwGraphicsHead{};
        head_.curX = kLeft;
        double x = kLeft;
        for (const LvwColumn& c : content_.columns) {
            head_.colWidth.push_back(c.twips);
            head_.colAlign.push_back(c.align);
            if (c.twips > 0)
                Draw(QNSpcMngW(at_, int(x), TextRoom(c.twips), c.caption, c.align, int(y_)));
            x += c.twips;
        }
        y_ += LineHeight();
        Rule(y_);
        head_.curY = y_;
        return head_;
    }

    void Rows(QTreeWidget* list)
    {
        SetFont(9, false);
        for (int r = 0; r < list->topLevelItemCount(); ++r) {
            const QTreeWidgetItem* row = list->topLevelItem(r);
            SetFont(9, IsBold(row));
            const double y = y_;
            if (IsGroupHeading(row, content_) && !head_.colWidth.empty()) {
                Draw(QNSpcMngW(at_, kLeft, int(band_), row->text(0), 0, int(y)));
            } else {
                double x = head_.curX;
                for (size_t i = 0; i < head_.colWidth.size(); ++i) {
                    const int align = head_.colAlign[i];
                    if (head_.colWidth[i] > 0)
                        Draw(QNSpcMngW(at_, int(x), TextRoom(head_.colWidth[i]), CellText(row, int(i), align), align,
                                       int(y)));
                    x += head_.colWidth[i];
                }
            }
            y_ = y + LineHeight();
            PageBreak();
        }
    }

    void Foot()
    {
        SetFont(9, true);
        painter_.setPen(QPen(Qt::black, 0));
        painter_.drawLine(QPointF(ToDevice(kLeft), ToDevice(height_ - 360)),
                          QPointF(ToDevice(RuleEnd()), ToDevice(height_ - 360)));
    }

private:
    double Dpi() const { return printer_.logicalDpiX(); }
    double ToTwips(double device) const { return device * 1440.0 / Dpi(); }
    double ToDevice(double twips) const { return twips * Dpi() / 1440.0; }
    double LineHeight() const { return ToTwips(QFontMetricsF(painter_.font(), &printer_).height()); }

    void SetFont(int points, bool bold)
    {
        QFont f = painter_.font();
        f.setPointSize(points);
        f.setBold(bold);
        painter_.setFont(f);
    }
    // Draws the text where QNSpcMngW placed it (top of the line at CurrentY) and moves to the
    // next line.
    void Draw(const QString& text)
    {
        if (text.isEmpty())
            return;
        const QFontMetricsF fm(painter_.font(), &printer_);
        painter_.drawText(QPointF(ToDevice(at_.CurrentX), ToDevice(at_.CurrentY) + fm.ascent()), text);
    }
    void Place(int x, int width, const QString& text, int align, double y)
    {
        Draw(QNSpcMngW(at_, x, width, text, align, int(y)));
        y_ = y + LineHeight();
    }
    void Centred(const QString& text, double y) { Place(kLeft, int(band_), text, 2, y); }
    double RuleEnd() const { return std::max<double>(kRuleEnd, kLeft + total_); }
    // Printed as it is from x on the current line, and on to the next line.
    void Print(int x, const QString& text)
    {
        at_.CurrentX = x;
        at_.CurrentY = y_;
        Draw(text);
        y_ += LineHeight();
    }
    void Rule(double y)
    {
        painter_.setPen(QPen(Qt::black, 0));
        painter_.drawLine(QPointF(ToDevice(kLeft), ToDevice(y)), QPointF(ToDevice(RuleEnd()), ToDevice(y)));
    }
    void PageBreak()
    {
        const double a = ToTwips(QFontMetricsF(painter_.font(), &printer_).height());
        if (y_ + 3 * a < height_)
            return;
        Foot();
        printer_.newPage();
        ++page_;
        y_ = kLeft;
        PrintWHead();
        SetFont(9, false);
    }

    QPrinter& printer_;
    QPainter& painter_;
    const LvwContent& content_;
    PagePrinter at_;
    double height_ = 0;
    double band_ = kBand;
    double total_ = 0;
    double scale_ = 1.0;
    double y_ = kLeft;
    int page_ = 1;
    LvwGraphicsHead head_;
};

bool PrintText(QTreeWidget* list, const LvwContent& content, int noCopy)
{
    TextPrintJob job;
    if (!job.OpenIn(sys::ProgramFolder(), QString::fromLatin1(kLvwPrintFile)))
        return false;
    TextLvw text(job, list, content, LvwTextPageLines());
    text.Head();
    for (int r = 0; r < list->topLevelItemCount(); ++r)
        text.Row(list->topLevelItem(r));
    text.Foot(true);
    if (!job.Finish(noCopy == 0))
        return false;
    if (noCopy == 0)
        report::AnnouncePrintedFile(job.Path(), lib::GetPrnName(App::state().intNewId));
    else
        report::AnnounceReportFile(job.Path());
    return true;
}

// Each shown column as wide as its caption (bold) and its widest cell in the 9-point print
// of the printer, with the gap after it; a hidden column takes none.
LvwContent FitColumns(QTreeWidget* list, const LvwContent& content, QPrinter& printer, const QFont& base)
{
    LvwContent fitted = content;
    QFont normal = base;
    normal.setPointSize(9);
    normal.setBold(false);
    QFont bold = normal;
    bold.setBold(true);
    const QFontMetricsF plain(normal, &printer), strong(bold, &printer);
    const double perPixel = 1440.0 / printer.logicalDpiX();
    for (size_t i = 0; i < fitted.columns.size(); ++i) {
        LvwColumn& c = fitted.columns[i];
        if (c.twips <= 0)
            continue;
        double widest = strong.horizontalAdvance(c.caption);
        for (int r = 0; r < list->topLevelItemCount(); ++r) {
            const QTreeWidgetItem* row = list->topLevelItem(r);
            if (IsGroupHeading(row, content))
                continue;
            const QString text = CellText(row, int(i), c.align);
            widest = std::max(widest, (IsBold(row) ? strong : plain).horizontalAdvance(text));
        }
        c.twips = int(std::ceil(widest * perPixel)) + kColumnGap;
    }
    return fitted;
}

bool PrintGraphics(QTreeWidget* list, const LvwContent& listed, int orientation)
{
    QPrinter printer(QPrinter::HighResolution);
    if (!report::CurrentPrintDialogs().ChoosePrinter(printer, list->window()))
        return false;
    if (orientation == kLvwPortrait)
        printer.setPageOrientation(QPageLayout::Portrait);
    else if (orientation == kLvwLandscape)
        printer.setPageOrientation(QPageLayout::Landscape);
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const LvwContent content = FitColumns(list, listed, printer, painter.font());
    GraphicLvw g(printer, painter, content);
    g.PrintWHead();
    g.Rows(list);
    g.Foot();
    painter.end();
    report::AnnouncePrinterFile(printer);
    return true;
}

} // namespace

LvwGraphicsHead PrintWHead(QPrinter& printer, QPainter& painter, QTreeWidget* list, int pageNo)
{
    const LvwContent content = FitColumns(list, ReadList(list), printer, painter.font());
    GraphicLvw g(printer, painter, content);
    g.SetPage(pageNo);
    return g.PrintWHead();
}

int LvwTextPageLines()
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        return kA4Lines;
    QPrinter printer(info, QPrinter::HighResolution);
    const double inches = printer.pageLayout().paintRect(QPageLayout::Inch).height();
    return inches > 0 ? CInt(inches * 6) : kA4Lines;
}

bool PrintLvw(QTreeWidget* list, int mode, int noCopy, int orientation)
{
    if (!list || (mode != kLvwText && mode != kLvwGraphics))
        return false;
    const LvwContent content = ReadList(list);
    return mode == kLvwText ? PrintText(list, content, noCopy) : PrintGraphics(list, content, orientation);
}

} // namespace printing
