#include "reports/books/BookPages.h"

#include "lib/AppState.h"
#include "lib/ReportHeading.h"
#include "lib/LibFun01.h"
#include "printing/text/mdlTextPrint.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <cmath>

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

// The x of the last column of the drawn pages, which takes 15 characters.
constexpr int kLastColumnX = 9400;

// A page drawn on the printer, positions in twips from the page's printable corner; a page
// narrower than its last column is drawn scaled down to its width.
class Drawn {
public:
    explicit Drawn(QPrinter& printer) : printer_(printer) {}
    bool Begin()
    {
        if (!painter_.begin(&printer_))
            return false;
        Size(10);
        const QRectF page = printer_.pageLayout().paintRectPixels(printer_.resolution());
        height_ = ToTwips(page.height());
        const double right =
            kLastColumnX + ToTwips(QFontMetricsF(painter_.font(), &printer_).horizontalAdvance(QString(16, QLatin1Char('9'))));
        if (right > ToTwips(page.width())) {
            const double scale = ToTwips(page.width()) / right;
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
    double LineHeight() const { return ToTwips(QFontMetricsF(painter_.font(), &printer_).height()); }
    // Prints at x on the current line.
    void At(int x, const QString& text)
    {
        const double dpi = printer_.resolution();
        painter_.drawText(QPointF(x * dpi / 1440.0, (y_ * dpi / 1440.0) + QFontMetricsF(painter_.font(), &printer_).ascent()),
                          text);
    }
    // The line is done: the next starts under it, on a new page when this one is full.
    void Next(const std::function<void()>& heading = {})
    {
        y_ += LineHeight();
        if (y_ + LineHeight() >= height_) {
            printer_.newPage();
            y_ = 0;
            if (heading)
                heading();
        }
    }
    void Line(const QString& text, int x = 0)
    {
        At(x, text);
        Next();
    }
    void NewPage()
    {
        printer_.newPage();
        y_ = 0;
    }

private:
    double ToTwips(double device) const { return device * 1440.0 / printer_.resolution(); }
    QPrinter& printer_;
    QPainter painter_;
    double y_ = 0;
    double height_ = 0;
};

void DrawnHeading(Drawn& d, const PageTitle& t, bool pageOf)
{
    const lib::AppState& s = App::state();
    d.Line(QString());
    d.Bold(true);
    d.Size(12);
    d.Line(Col(120, s.strCompName, 2));
    d.Bold(false);
    d.Size(10);
    d.Line(Col(140, lib::CompanyStreetLine(), 2));
    d.Line(Col(140, lib::CompanyPlaceLine(), 2));
    d.Line(QString());
    d.Line(t.title);
    d.Line(QStringLiteral("       From:") + t.from.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral("  To:") +
           t.to.toString(QStringLiteral("dd/MM/yyyy")) + lib::GetSpaces(80) + QStringLiteral("Page 1") +
           (pageOf ? QStringLiteral(" Of 1") : QString()));
}

void DrawnTotals(Drawn& d, const Totals& t, const char* withLabel)
{
    const auto line = [&d](const QString& label, double dr, double cr) {
        d.At(2800, label.size() > 15 ? label : Col(15, label, 1));
        d.At(6800, Col(15, Plain(dr), 1));
        d.At(8100, Col(15, Plain(cr), 1));
        d.Next();
    };
    d.Line(Rule("-", 150));
    line(QStringLiteral("Page Total without opening balance :"), t.drWo, t.crWo);
    line(QString::fromLatin1(withLabel), t.dr, t.cr);
    d.Line(Rule("-", 150));
    d.Bold(true);
    line(QStringLiteral("Periodic Total :"), t.drWo, t.crWo);
    line(QStringLiteral("Grand Total :"), t.dr, t.cr);
    d.Bold(false);
}

QString DrawnDate(const BookRow& r)
{
    return r.docDate.isValid() ? r.docDate.toString(QStringLiteral("dd/MM/yy")) : QString();
}

void DrawnNarration(Drawn& d, const BookRow& r, bool oneLine)
{
    d.Size(8);
    if (!r.narration.isEmpty())
        d.Line(oneLine ? printing::QnRemSpc(r.narration) : r.narration, oneLine ? 3500 : 2800);
    if (!r.chNo.isEmpty())
        d.Line(r.chBank + QStringLiteral("  Ch.No. ") + r.chNo, oneLine ? 3500 : 2800);
    d.Size(10);
}

} // namespace

bool DrawBankPages(QPrinter& printer, const std::vector<BookRow>& rows, const PageTitle& t, int startPage)
{
    Drawn d(printer);
    if (!d.Begin())
        return false;
    if (!rows.empty() && startPage <= 1) {
        DrawnHeading(d, t, true);
        d.Line(Rule("-", 150));
        d.Bold(true);
        d.Line(lib::GetSpaces(7) + Col(10, QStringLiteral("Date"), 0) + Col(6, QStringLiteral("DocNo "), 0) +
               Col(9, QStringLiteral("DocType "), 0) + Col(40, QStringLiteral("Particulars"), 0) +
               Col(15, QStringLiteral("InnerCol"), 1) + Col(15, QStringLiteral("Dr Amt"), 1) +
               Col(15, QStringLiteral("Cr Amt"), 1) + Col(15, QStringLiteral("Bal Amt"), 1));
        d.Bold(false);
        d.Line(Rule("-", 150));
        Totals totals;
        for (const BookRow& r : rows) {
            d.At(400, Col(10, DrawnDate(r), 0));
            d.At(1300, Col(6, QStringLiteral(" ") + r.docNo, 0));
            d.At(1800, Col(6, QStringLiteral(" ") + r.docType, 0));
            d.At(2800, Col(40, r.particulars, 0));
            d.At(5500, Col(15, r.innerCol == 0 ? QString() : Plain(r.innerCol), 1));
            d.At(6800, Col(15, r.drAmt == 0 ? QString() : Plain(r.drAmt), 1));
            d.At(8100, Col(15, r.crAmt == 0 ? QString() : Plain(r.crAmt), 1));
            if (r.balAmt != 0)
                d.At(kLastColumnX, Col(15, Plain(std::fabs(r.balAmt)) + (r.balAmt < 0 ? QStringLiteral(" Cr") : QStringLiteral(" Dr")), 1));
            d.Next();
            DrawnNarration(d, r, false);
            totals.Add(r);
        }
        DrawnTotals(d, totals, "PAge total with opening balance :");
    }
    d.End();
    return true;
}

bool DrawCashPages(QPrinter& printer, const std::vector<BookRow>& rows, const PageTitle& t, bool daily, int startPage)
{
    Drawn d(printer);
    if (!d.Begin())
        return false;
    if (!rows.empty() && startPage <= 1) {
        DrawnHeading(d, t, false);
        d.Line(Rule("-", 150));
        d.Bold(true);
        d.Line(lib::GetSpaces(7) + Col(10, QStringLiteral("Date"), 0) + Col(12, QStringLiteral(" DocNo "), 0) +
               Col(11, QStringLiteral("DocType "), 1) + Col(50, QStringLiteral("Particulars"), 0) +
               Col(15, QStringLiteral("InnerCol"), 1) + Col(15, QStringLiteral("Dr Amt"), 1) +
               Col(15, QStringLiteral("Cr Amt"), 1));
        d.Bold(false);
        d.Line(Rule("-", 150));
        Totals totals;
        PeriodBreaks breaks(daily);
        const auto balances = [&d](double carried, bool brought) {
            const CarriedTexts c = Carried(carried, QStringLiteral(" "), QStringLiteral(" "), false);
            d.At(3500, Col(40, QStringLiteral("Closing Balance C/F"), 0));
            d.At(8000, Col(15, c.closeDr, 1));
            d.At(kLastColumnX, Col(15, c.closeCr, 1));
            d.Next();
            if (!brought)
                return;
            d.Line(Rule("-", 95), 3500);
            d.At(3500, Col(40, QStringLiteral("Closing Balance B/F"), 0));
            d.At(8000, Col(15, c.openDr, 1));
            d.At(kLastColumnX, Col(15, c.openCr, 1));
            d.Next();
        };
        for (const BookRow& r : rows) {
            if (breaks.BreakBefore(r))
                balances(breaks.Carried(), true);
            d.At(400, Col(10, DrawnDate(r), 0));
            d.At(1300, Col(9, QStringLiteral(" ") + r.docNo, 0));
            d.At(2700, Col(6, QStringLiteral(" ") + r.docType, 0));
            d.At(3500, Col(40, r.particulars, 0));
            QString inner;
            if (r.innerCol != 0)
                inner = Plain(std::fabs(r.innerCol)) + (r.innerCol < 0 ? QStringLiteral(" Cr") : QStringLiteral(" Dr"));
            d.At(6600, Col(15, inner, 1));
            d.At(8000, Col(15, r.drAmt == 0 ? QString() : Plain(r.drAmt), 1));
            d.At(kLastColumnX, Col(15, r.crAmt == 0 ? QString() : Plain(r.crAmt), 1));
            d.Next();
            DrawnNarration(d, r, true);
            totals.Add(r);
            breaks.Took(r);
        }
        balances(breaks.Carried(), false);
        DrawnTotals(d, totals, "Page total with opening balance :");
    }
    d.End();
    return true;
}

} // namespace books
