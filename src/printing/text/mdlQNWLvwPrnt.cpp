#include "printing/text/mdlQNWLvwPrnt.h"

#include "lib/AppState.h"
#include "lib/LibFun01.h"
#include "platform/report/PrintDialogs.h"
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

// The width in characters of a column of `twips`: 10 to the inch, one kept for the blank after it.
int CharWidth(int twips)
{
    return std::max(0, CInt(twips / 1440.0 * 10 - 1));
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

// A bold row whose other columns (those at least one character wide) are blank.
bool IsGroupHeading(const QTreeWidgetItem* item, const std::vector<int>& widths)
{
    if (!IsBold(item))
        return false;
    for (int i = 1; i < int(widths.size()); ++i)
        if (widths[i] >= 1 && !item->text(i).trimmed().isEmpty())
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

QString ContactLine(const lib::AppState& s)
{
    return s.strCompCity + QLatin1Char('-') + s.strCompPin + QStringLiteral(", ") + s.strCompState +
           QStringLiteral(", ") + s.strCompAdd3 + QStringLiteral(". Phone: ") + s.strCompPhone + QStringLiteral(", ") +
           s.strCompPhone2;
}

// ---- Text mode ----

class TextLvw {
public:
    TextLvw(TextPrintJob& job, const LvwContent& content, int pageLines)
        : job_(job), content_(content), pageLines_(pageLines)
    {
        double total = 0;
        for (const LvwColumn& c : content_.columns) {
            widths_.push_back(CharWidth(c.twips));
            total = CInt(total + c.twips / 1440.0 * 10);
        }
        condensed_ = total >= 81;
    }

    void Head()
    {
        const lib::AppState& s = App::state();
        job_.Blank(2);
        job_.Line(lib::GetSpaces(CInt((110 - 2 * s.strCompName.size()) / 4.0)) + kSO + s.strCompName);
        job_.Line(kDC2 + QnSpcmnge(80, s.strCompAdd1 + QLatin1Char(' ') + s.strCompAdd2, 2));
        job_.Line(kDC2 + QnSpcmnge(80, ContactLine(s), 2));
        job_.Line();
        for (const QString& h : content_.headings)
            job_.Line(h.size() <= 79 ? kDC2 + QnSpcmnge(80, h, 0) : kSI + QnSpcmnge(130, h, 0));
        job_.Line(kDC2 + lib::GetSpaces(65) + QStringLiteral("Page No - ") + QString::number(page_));
        Rule();
        QString line(condensed_ ? kSI : kDC2);
        for (size_t i = 0; i < widths_.size(); ++i)
            line += QnSpcmnge(widths_[i], content_.columns[i].caption, content_.columns[i].align) + QLatin1Char(' ');
        job_.Line(line);
        Rule();
        lines_ = 11;
    }

    void Row(const QTreeWidgetItem* row)
    {
        if (IsGroupHeading(row, widths_)) {
            job_.Line(QString(kSO) + kSI + row->text(0));
        } else {
            line_.resize(0);   // keeps its room for the next row
            line_ += condensed_ ? kSI : kDC2;
            for (size_t i = 0; i < widths_.size(); ++i) {
                const int align = content_.columns[i].align;
                AppendSpcmnge(line_, widths_[i], CellText(row, int(i), align), align);
                line_ += QLatin1Char(' ');
            }
            job_.Line(line_);
        }
        PageBreak();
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
    int pageLines_;
    std::vector<int> widths_;
    QString line_;
    bool condensed_ = false;
    int lines_ = 0;
    int page_ = 1;
};

// ---- Graphics mode ----

class GraphicLvw {
public:
    GraphicLvw(QPrinter& printer, QPainter& painter, const LvwContent& content)
        : printer_(printer), painter_(painter), content_(content)
    {
        at_.painter = &painter;
        const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution());
        height_ = ToTwips(page.height());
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
        Centred(s.strCompAdd1 + QLatin1Char(' ') + s.strCompAdd2, y_);
        Centred(ContactLine(s), y_);
        SetFont(9, true);
        for (const QString& h : content_.headings)
            Place(kLeft, kBand, h, 0, y_);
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
            Draw(QNSpcMngW(at_, int(x), c.twips, c.caption, c.align, int(y_)));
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
        std::vector<int> widths;
        for (const LvwColumn& c : content_.columns)
            widths.push_back(CharWidth(c.twips));
        for (int r = 0; r < list->topLevelItemCount(); ++r) {
            const QTreeWidgetItem* row = list->topLevelItem(r);
            SetFont(9, IsBold(row));
            const double y = y_;
            if (IsGroupHeading(row, widths) && !head_.colWidth.empty()) {
                Draw(QNSpcMngW(at_, kLeft, head_.colWidth[0], row->text(0), 0, int(y)));
            } else {
                double x = head_.curX;
                for (size_t i = 0; i < head_.colWidth.size(); ++i) {
                    const int align = head_.colAlign[i];
                    Draw(QNSpcMngW(at_, int(x), head_.colWidth[i], CellText(row, int(i), align), align, int(y)));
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
                          QPointF(ToDevice(kRuleEnd), ToDevice(height_ - 360)));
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
    void Centred(const QString& text, double y) { Place(kLeft, kBand, text, 2, y); }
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
        painter_.drawLine(QPointF(ToDevice(kLeft), ToDevice(y)), QPointF(ToDevice(kRuleEnd), ToDevice(y)));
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
    double y_ = kLeft;
    int page_ = 1;
    LvwGraphicsHead head_;
};

bool PrintText(QTreeWidget* list, const LvwContent& content, int noCopy)
{
    TextPrintJob job;
    if (!job.OpenIn(sys::ProgramFolder(), QString::fromLatin1(kLvwPrintFile)))
        return false;
    TextLvw text(job, content, LvwTextPageLines());
    text.Head();
    for (int r = 0; r < list->topLevelItemCount(); ++r)
        text.Row(list->topLevelItem(r));
    text.Foot(true);
    return job.Finish(noCopy == 0);
}

bool PrintGraphics(QTreeWidget* list, const LvwContent& content, int orientation)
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
    GraphicLvw g(printer, painter, content);
    g.PrintWHead();
    g.Rows(list);
    g.Foot();
    painter.end();
    return true;
}

} // namespace

LvwGraphicsHead PrintWHead(QPrinter& printer, QPainter& painter, QTreeWidget* list, int pageNo)
{
    const LvwContent content = ReadList(list);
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
