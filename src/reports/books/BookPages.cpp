#include "reports/books/BookPages.h"

#include "lib/AppState.h"
#include "lib/ReportHeading.h"
#include "lib/LibFun01.h"
#include "platform/report/ReportFit.h"
#include "printing/text/mdlTextPrint.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <algorithm>
#include <cmath>
#include <tuple>
#include <vector>

namespace books {

namespace {

const QString kCondensed = QStringLiteral("\x0F");
const QString kCondensedOff = QStringLiteral("\x12");
const QString kDouble = QStringLiteral("\x0E");

QString Col(int width, const QString& text, int alignment)
{
    return printing::QnSpcmnge(width, text, alignment);
}

QString Amt(double value)
{
    return lib::FmtAmt(value, 2);
}

QString AmtOrBlank(double value)
{
    return value == 0 ? QString() : Amt(value);
}

QString Rule(const char* c = "-", int n = 80)
{
    return lib::RepeatStr(QString::fromLatin1(c), n);
}

QString Pad23()
{
    return kCondensed + lib::GetSpaces(23);
}

void TextHeading(QStringList& out, const PageTitle& t, int page, int pages)
{
    const QString name = App::state().strCompName;
    out << QString() << lib::GetSpaces(40 - int(name.size())) + kDouble + name << Col(80, lib::CompanyStreetLine(), 2)
        << Col(80, lib::CompanyPlaceLine(), 2) << QString() << t.title
        << QStringLiteral("  From:") + t.from.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral("  To:") +
               t.to.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral("   Page ") + QString::number(page) +
               QStringLiteral(" Of ") + QString::number(pages);
}

// The narration in pieces of 42 and the cheque of a row, under its particulars.
void NarrationAndCheque(QStringList& out, const BookRow& r)
{
    if (!r.narration.isEmpty()) {
        const QString one = printing::QnRemSpc(r.narration);
        for (int at = 0; at < one.size(); at += 42)
            out << Pad23() + one.mid(at, 42);
    }
    if (!r.chNo.isEmpty())
        out << Pad23() + r.chBank + QStringLiteral("  Ch.No ") + r.chNo;
}

QString RowStart(const BookRow& r)
{
    return kCondensed + QStringLiteral(" ") +
           Col(8, r.docDate.isValid() ? r.docDate.toString(QStringLiteral("dd/MM/yy")) : QString(), 0) +
           Col(9, QStringLiteral(" ") + r.docNo, 0) + Col(5, r.docType, 0) + kCondensedOff + Col(25, r.particulars, 0);
}

struct Totals {
    double dr = 0, cr = 0;       // with the opening row
    double drWo = 0, crWo = 0;   // without it
    void Add(const BookRow& r)
    {
        dr += r.drAmt;
        cr += r.crAmt;
        if (!r.IsOpening()) {
            drWo += r.drAmt;
            crWo += r.crAmt;
        }
    }
};

void TextTotals(QStringList& out, const Totals& t, int labelWidth, int periodWidth)
{
    out << kCondensedOff + Rule()
        << Col(labelWidth, QStringLiteral("Page Total without opening balance :"), 1) + Col(13, Amt(t.drWo), 1) +
               QStringLiteral(" ") + Col(13, Amt(t.crWo), 1)
        << Col(labelWidth, QStringLiteral("Page Total with opening balance :"), 1) + Col(13, Amt(t.dr), 1) +
               QStringLiteral(" ") + Col(13, Amt(t.cr), 1)
        << Rule()
        << kCondensed + kDouble + Col(periodWidth, QStringLiteral("Period Total:"), 1) + Col(13, Amt(t.drWo), 1) +
               QStringLiteral(" ") + Col(13, Amt(t.crWo), 1)
        << kCondensed + kDouble + Col(periodWidth, QStringLiteral("Grand Total:"), 1) + Col(13, Amt(t.dr), 1) +
               QStringLiteral(" ") + Col(13, Amt(t.cr), 1);
}

// The carried balance's texts: on the closing line a debit balance stands in the credit
// column and a credit one in the debit column; brought forward each on its own side.
struct CarriedTexts {
    QString closeDr, closeCr, openDr, openCr;
};
CarriedTexts Carried(double balance, const QString& closeMark, const QString& openMark, bool fixed)
{
    CarriedTexts t;
    if (balance == 0)
        return t;
    const double m = std::fabs(balance);
    const QString amount = fixed ? Amt(m) : Plain(m);
    if (balance > 0) {
        t.closeCr = amount + closeMark + QStringLiteral("Cr");
        t.openDr = amount + openMark + QStringLiteral("Dr");
    } else {
        t.closeDr = amount + closeMark + QStringLiteral("Dr");
        t.openCr = amount + openMark + QStringLiteral("Cr");
    }
    return t;
}

QString CashBalanceLine(const QString& label, const QString& dr, const QString& cr)
{
    return Pad23() + kCondensedOff + Col(25, label, 0) + lib::GetSpaces(11) + Col(14, dr, 1) + QStringLiteral(" ") +
           Col(14, cr, 1);
}

} // namespace

QStringList LedgerTextLines(const std::vector<BookRow>& rows, const PageTitle& t, int startPage)
{
    QStringList out;
    if (rows.empty() || startPage > 1)
        return out;
    TextHeading(out, t, 1, 1);
    out << Rule()
        << kCondensed + QStringLiteral(" ") + Col(8, QStringLiteral("Date"), 0) + Col(6, QStringLiteral("DocNo "), 0) +
               Col(8, QStringLiteral("DocType "), 0) + kCondensedOff + Col(25, QStringLiteral("Particulars"), 0) +
               Col(7, QStringLiteral("InnerCol"), 1) + Col(13, QStringLiteral("Dr Amt "), 1) +
               Col(12, QStringLiteral("Cr Amt"), 1) + Col(8, QStringLiteral("Bal Amt"), 1)
        << Rule();
    Totals totals;
    for (const BookRow& r : rows) {
        const QString inner = InnerColText(r.innerCol, true);
        QString bal;
        if (r.balAmt != 0)
            bal = QStringLiteral(" ") + (r.balAmt < 0 ? Amt(-r.balAmt) + QStringLiteral("Cr") : Amt(r.balAmt) + QStringLiteral("Dr"));
        out << RowStart(r) + kCondensed + Col(13, inner.isEmpty() ? QString() : inner + QStringLiteral(" "), 1) +
                   kCondensedOff + Col(12, AmtOrBlank(r.drAmt), 1) + QStringLiteral(" ") + Col(12, AmtOrBlank(r.crAmt), 1) +
                   kCondensed + Col(15, bal, 1);
        NarrationAndCheque(out, r);
        totals.Add(r);
    }
    TextTotals(out, totals, 45, 36);
    return out;
}

QStringList CashTextLines(const std::vector<BookRow>& rows, const PageTitle& t, bool daily, int startPage)
{
    QStringList out;
    if (rows.empty() || startPage > 1)
        return out;
    TextHeading(out, t, 1, 1);
    out << Rule()
        << kCondensed + QStringLiteral(" ") + Col(8, QStringLiteral("Date"), 0) + Col(6, QStringLiteral("DocNo "), 0) +
               Col(8, QStringLiteral("DocType "), 0) + kCondensedOff + Col(25, QStringLiteral("Particulars"), 0) +
               Col(15, QStringLiteral("InnerCol "), 1) + Col(13, QStringLiteral("Dr Amt "), 1) +
               Col(12, QStringLiteral("Cr Amt"), 1)
        << Rule();
    Totals totals;
    PeriodBreaks breaks(daily);
    for (const BookRow& r : rows) {
        if (breaks.BreakBefore(r)) {
            const CarriedTexts c = Carried(breaks.Carried(), QStringLiteral(" "), QString(), true);
            out << CashBalanceLine(QStringLiteral("Closing Balance C/F"), c.closeDr, c.closeCr) << QString()
                << CashBalanceLine(QStringLiteral("Opening Balance B/F"), c.openDr, c.openCr);
        }
        out << RowStart(r) + Col(15, InnerColText(r.innerCol, true) + QStringLiteral(" "), 1) +
                   Col(12, AmtOrBlank(r.drAmt), 1) + QStringLiteral(" ") + Col(12, AmtOrBlank(r.crAmt), 1);
        NarrationAndCheque(out, r);
        totals.Add(r);
        breaks.Took(r);
    }
    const CarriedTexts c = Carried(breaks.Carried(), QStringLiteral(" "), QString(), true);
    out << CashBalanceLine(QStringLiteral("Closing Balance C/F"), c.closeDr, c.closeCr);
    // 53: the totals' label and two 13-character amounts end on the page's 80-character rule.
    TextTotals(out, totals, 53, 40);
    return out;
}

namespace {

// A column of the drawn pages: its heading and its cells stand in one place, aligned alike.
struct DrawnColumn {
    QString caption;
    bool right = false;    // amounts: right-aligned, heading and cells alike
    int wrapAt = 0;        // a text wider than this many average characters goes on over lines
};

// A page drawn on the printer. The columns take the width of their heading and their widest
// cell (a wrapping column at most its wrapAt), one gap between them; a page narrower than its
// columns is drawn scaled down to its width, so the last column stands whole on it.
class Drawn {
public:
    explicit Drawn(QPrinter& printer) : printer_(printer) {}

    // Begins the page with the columns and the texts of their cells, by column, to measure.
    bool Begin(const std::vector<DrawnColumn>& columns, const std::vector<QStringList>& cells)
    {
        if (!painter_.begin(&printer_))
            return false;
        columns_ = columns;
        Size(10);
        const QRectF page = printer_.pageLayout().paintRectPixels(printer_.resolution());
        QFont bold = painter_.font();
        bold.setBold(true);
        const QFontMetricsF fm(painter_.font(), &printer_);
        const QFontMetricsF fmBold(bold, &printer_);
        gap_ = fm.horizontalAdvance(QStringLiteral("   "));
        left_ = fm.horizontalAdvance(QStringLiteral("  "));
        double x = left_;
        x_.clear();
        width_.clear();
        for (std::size_t i = 0; i < columns_.size(); ++i) {
            double w = fmBold.horizontalAdvance(columns_[i].caption);
            const double wrap = columns_[i].wrapAt > 0 ? fm.averageCharWidth() * columns_[i].wrapAt : 0;
            for (const QString& c : i < cells.size() ? cells[i] : QStringList())
                w = std::max(w, wrap > 0 ? std::min(wrap, fm.horizontalAdvance(c)) : fm.horizontalAdvance(c));
            x_.push_back(x);
            width_.push_back(w);
            x += w + gap_;
        }
        right_ = x - gap_ + left_;
        height_ = page.height();
        if (right_ > page.width()) {
            const double scale = page.width() / right_;
            painter_.scale(scale, scale);
            height_ /= scale;
        }
        return true;
    }
    void End() { painter_.end(); }

    void Size(int points)
    {
        QFont f = painter_.font();
        f.setPointSize(points);
        painter_.setFont(f);
    }
    void Bold(bool on)
    {
        QFont f = painter_.font();
        f.setBold(on);
        painter_.setFont(f);
    }
    double LineHeight() const { return QFontMetricsF(painter_.font(), &printer_).height(); }
    double Right() const { return right_; }
    double ColumnLeft(int c) const { return x_[std::size_t(c)]; }
    double ColumnRight(int c) const { return x_[std::size_t(c)] + width_[std::size_t(c)]; }

    // Prints a text in the place from x to right on the current line, aligned there.
    void In(double x, double right, const QString& text, bool alignRight = false, bool centre = false)
    {
        const QRectF r(x, y_, std::max(0.0, right - x), LineHeight());
        painter_.drawText(r, int((centre ? Qt::AlignHCenter : alignRight ? Qt::AlignRight : Qt::AlignLeft) |
                                 Qt::AlignVCenter | Qt::TextSingleLine),
                          text);
    }
    // The lines a text takes in that width, broken at blanks (a word wider than it at its
    // characters).
    QStringList Wrapped(const QString& text, double width) const
    {
        const QFontMetricsF fm(painter_.font(), &printer_);
        return report::WrapWords(text, [&](const QString& t) { return fm.horizontalAdvance(t) <= width; });
    }
    // A row of cells, one a column (missing ones blank); a wrapping column's text goes on
    // over the lines under it. The line is done after it.
    void Row(const QStringList& cells)
    {
        std::vector<QStringList> parts(columns_.size());
        std::size_t lines = 1;
        for (std::size_t i = 0; i < columns_.size(); ++i) {
            const QString text = i < std::size_t(cells.size()) ? cells[int(i)] : QString();
            parts[i] = columns_[i].wrapAt > 0 ? Wrapped(text, width_[i]) : QStringList{text};
            lines = std::max<std::size_t>(lines, std::size_t(parts[i].size()));
        }
        for (std::size_t l = 0; l < lines; ++l) {
            for (std::size_t i = 0; i < columns_.size(); ++i)
                if (l < std::size_t(parts[i].size()))
                    In(x_[i], x_[i] + width_[i], parts[i][int(l)], columns_[i].right);
            Next();
        }
    }
    // The column headings between two rules; from here on every new page starts with them.
    void Headings()
    {
        QStringList captions;
        for (const DrawnColumn& c : columns_)
            captions << c.caption;
        heading_ = true;
        const QFont font = painter_.font();
        Size(10);
        Rule();
        Bold(true);
        Row(captions);
        Bold(false);
        Rule();
        painter_.setFont(font);
        heading_ = false;
        headed_ = true;
    }
    // A text from x to the page's right edge, over as many lines as it needs.
    void Paragraph(double x, const QString& text)
    {
        for (const QString& part : QString(text).remove(QLatin1Char('\r')).split(QLatin1Char('\n')))
            for (const QString& line : Wrapped(part, right_ - x))
                Line(line, x);
    }
    // A rule across the columns.
    void Rule()
    {
        const double y = y_ + LineHeight() / 2;
        painter_.drawLine(QLineF(left_, y, right_ - left_, y));
        Next();
    }

    // The line is done: the next starts under it, on a new page when this one is full.
    void Next()
    {
        y_ += LineHeight();
        if (y_ + LineHeight() >= height_) {
            printer_.newPage();
            y_ = 0;
            if (headed_ && !heading_)
                Headings();
        }
    }
    void Line(const QString& text, double x = 0)
    {
        In(x, right_, text);
        Next();
    }
    void Centred(const QString& text)
    {
        In(0, right_, text, false, true);
        Next();
    }

private:
    QPrinter& printer_;
    QPainter painter_;
    std::vector<DrawnColumn> columns_;
    std::vector<double> x_, width_;
    double gap_ = 0, left_ = 0, right_ = 0;
    bool headed_ = false, heading_ = false;
    double y_ = 0;
    double height_ = 0;
};

void DrawnHeading(Drawn& d, const PageTitle& t, bool pageOf)
{
    const lib::AppState& s = App::state();
    d.Next();
    d.Bold(true);
    d.Size(12);
    d.Centred(s.strCompName);
    d.Bold(false);
    d.Size(10);
    d.Centred(lib::CompanyStreetLine());
    d.Centred(lib::CompanyPlaceLine());
    d.Next();
    d.Line(t.title);
    d.In(0, d.Right(), QStringLiteral("       From:") + t.from.toString(QStringLiteral("dd/MM/yyyy")) +
                           QStringLiteral("  To:") + t.to.toString(QStringLiteral("dd/MM/yyyy")));
    d.In(0, d.Right(), QStringLiteral("Page 1") + (pageOf ? QStringLiteral(" Of 1") : QString()), true);
    d.Next();
}

// The totals under the rows: each label from the particulars' column on, its amounts in the
// debit and credit columns.
// The texts of the totals lines in the columns they stand in (the labels in the particulars'),
// for the columns' widths.
void AddTotalsCells(std::vector<QStringList>& measured, const Totals& t, const char* withLabel)
{
    const QString none;
    for (const auto& [label, dr, cr] : {std::tuple{QStringLiteral("Page Total without opening balance :"), t.drWo, t.crWo},
                                        std::tuple{QString::fromLatin1(withLabel), t.dr, t.cr}})
        measured.push_back({none, none, none, label, none, Plain(dr), Plain(cr)});
}

void DrawnTotals(Drawn& d, const Totals& t, const char* withLabel, int particulars, int dr, int cr)
{
    const auto line = [&](const QString& label, double drAmt, double crAmt) {
        d.In(d.ColumnLeft(particulars), d.ColumnLeft(dr), label);
        d.In(d.ColumnLeft(dr), d.ColumnRight(dr), Plain(drAmt), true);
        d.In(d.ColumnLeft(cr), d.ColumnRight(cr), Plain(crAmt), true);
        d.Next();
    };
    d.Rule();
    line(QStringLiteral("Page Total without opening balance :"), t.drWo, t.crWo);
    line(QString::fromLatin1(withLabel), t.dr, t.cr);
    d.Rule();
    d.Bold(true);
    line(QStringLiteral("Periodic Total :"), t.drWo, t.crWo);
    line(QStringLiteral("Grand Total :"), t.dr, t.cr);
    d.Bold(false);
}

// The narration and the cheque of a row under its particulars, over as many lines as they need.
void DrawnNarration(Drawn& d, const BookRow& r, double x, bool oneLine)
{
    d.Size(8);
    if (!r.narration.isEmpty())
        d.Paragraph(x, oneLine ? printing::QnRemSpc(r.narration) : r.narration);
    if (!r.chNo.isEmpty())
        d.Paragraph(x, r.chBank + QStringLiteral("  Ch.No. ") + r.chNo);
    d.Size(10);
}

// The cells of a book's rows by column, and the texts its totals put in the amount columns, for
// the columns' widths.
std::vector<QStringList> ColumnCells(const std::vector<QStringList>& rows, std::size_t columns)
{
    std::vector<QStringList> cells(columns);
    for (const QStringList& r : rows)
        for (std::size_t i = 0; i < columns && i < std::size_t(r.size()); ++i)
            cells[i] << r[int(i)];
    return cells;
}

} // namespace

bool DrawBankPages(QPrinter& printer, const std::vector<BookRow>& rows, const PageTitle& t, int startPage)
{
    enum { Date, DocNo, DocType, Particulars, Inner, Dr, Cr, Bal, Count };
    const std::vector<DrawnColumn> columns = {
        {QStringLiteral("Date")},        {QStringLiteral("DocNo")},          {QStringLiteral("DocType")},
        {QStringLiteral("Particulars"), false, 40}, {QStringLiteral("InnerCol"), true},
        {QStringLiteral("Dr Amt"), true}, {QStringLiteral("Cr Amt"), true}, {QStringLiteral("Bal Amt"), true}};
    std::vector<QStringList> cells;
    Totals totals;
    for (const BookRow& r : rows) {
        cells.push_back({RowDate(r.docDate), r.docNo, r.docType, r.particulars, r.innerCol == 0 ? QString() : Plain(r.innerCol),
                         r.drAmt == 0 ? QString() : Plain(r.drAmt), r.crAmt == 0 ? QString() : Plain(r.crAmt),
                         r.balAmt == 0 ? QString()
                                       : Plain(std::fabs(r.balAmt)) +
                                             (r.balAmt < 0 ? QStringLiteral(" Cr") : QStringLiteral(" Dr"))});
        totals.Add(r);
    }
    std::vector<QStringList> measured = cells;
    AddTotalsCells(measured, totals, "PAge total with opening balance :");
    Drawn d(printer);
    if (!d.Begin(columns, ColumnCells(measured, Count)))
        return false;
    if (!rows.empty() && startPage <= 1) {
        DrawnHeading(d, t, true);
        d.Headings();
        for (std::size_t i = 0; i < rows.size(); ++i) {
            d.Row(cells[i]);
            DrawnNarration(d, rows[i], d.ColumnLeft(Particulars), false);
        }
        DrawnTotals(d, totals, "PAge total with opening balance :", Particulars, Dr, Cr);
    }
    d.End();
    return true;
}

bool DrawCashPages(QPrinter& printer, const std::vector<BookRow>& rows, const PageTitle& t, bool daily, int startPage)
{
    enum { Date, DocNo, DocType, Particulars, Inner, Dr, Cr, Count };
    const std::vector<DrawnColumn> columns = {
        {QStringLiteral("Date")},        {QStringLiteral("DocNo")},         {QStringLiteral("DocType")},
        {QStringLiteral("Particulars"), false, 40}, {QStringLiteral("InnerCol"), true},
        {QStringLiteral("Dr Amt"), true}, {QStringLiteral("Cr Amt"), true}};
    // The rows with the balances carried at each break and at the end, as they are drawn.
    struct Line {
        QStringList cells;
        const BookRow* row = nullptr;   // a book row: its narration follows
        bool rule = false;              // a short rule before the brought-forward balance
    };
    std::vector<Line> lines;
    Totals totals;
    PeriodBreaks breaks(daily);
    const auto balances = [&lines](double carried, bool brought) {
        const CarriedTexts c = Carried(carried, QStringLiteral(" "), QStringLiteral(" "), false);
        lines.push_back({{QString(), QString(), QString(), QStringLiteral("Closing Balance C/F"), QString(), c.closeDr, c.closeCr}});
        if (!brought)
            return;
        lines.push_back({{}, nullptr, true});
        lines.push_back({{QString(), QString(), QString(), QStringLiteral("Closing Balance B/F"), QString(), c.openDr, c.openCr}});
    };
    for (const BookRow& r : rows) {
        if (breaks.BreakBefore(r))
            balances(breaks.Carried(), true);
        QString inner;
        if (r.innerCol != 0)
            inner = Plain(std::fabs(r.innerCol)) + (r.innerCol < 0 ? QStringLiteral(" Cr") : QStringLiteral(" Dr"));
        lines.push_back({{RowDate(r.docDate), r.docNo, r.docType, r.particulars, inner, r.drAmt == 0 ? QString() : Plain(r.drAmt),
                          r.crAmt == 0 ? QString() : Plain(r.crAmt)},
                         &r});
        totals.Add(r);
        breaks.Took(r);
    }
    balances(breaks.Carried(), false);
    std::vector<QStringList> measured;
    for (const Line& l : lines)
        measured.push_back(l.cells);
    AddTotalsCells(measured, totals, "Page total with opening balance :");
    Drawn d(printer);
    if (!d.Begin(columns, ColumnCells(measured, Count)))
        return false;
    if (!rows.empty() && startPage <= 1) {
        DrawnHeading(d, t, false);
        d.Headings();
        for (const Line& l : lines) {
            if (l.rule) {
                d.Rule();
                continue;
            }
            d.Row(l.cells);
            if (l.row)
                DrawnNarration(d, *l.row, d.ColumnLeft(Particulars), true);
        }
        DrawnTotals(d, totals, "Page total with opening balance :", Particulars, Dr, Cr);
    }
    d.End();
    return true;
}

} // namespace books
