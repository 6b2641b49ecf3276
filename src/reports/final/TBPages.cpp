/*
 * Lays out trial balance rows as lines of text for a page 80 columns wide and breaks them into
 * numbered pages. TBTextLines builds the headers, walks the rows and hands finished lines to a
 * PageWriter, which counts them, turns the page when it is full and drops those before the start
 * page. Rows of a group must stand together, since a change of group id closes the running
 * subtotal.
 */
#include "reports/final/TBPages.h"

#include "reports/books/BookPages.h"
#include "lib/AppState.h"
#include "lib/ReportHeading.h"
#include "lib/LibFun01.h"
#include "printing/text/mdlTextPrint.h"

#include <cmath>

namespace finals {

namespace {

const QString kDouble = QStringLiteral("\x0E");
const QString kCondensed = QStringLiteral("\x0F");
const QString kNormal = QStringLiteral("\x12");

QString Col(int width, const QString& text, int alignment)
{
    return printing::QnSpcmnge(width, text, alignment);
}

QString Rule()
{
    return lib::RepeatStr(QStringLiteral("-"), 80);
}

QString AmtOrBlank(double value)
{
    return value == 0 ? QStringLiteral(" ") : lib::FmtAmt(value, 2);
}

// The 3 + 45 + 15 + 15 columns here match those of the account lines in TBTextLines; change them
// together.
QString ColumnHeading()
{
    return lib::GetSpaces(3) + Col(45, QStringLiteral("Particulars"), 0) + Col(15, QStringLiteral("Debit Balance"), 1) +
           Col(15, QStringLiteral("Credit Balance"), 1);
}

QString CompanyNameLine()
{
    const QString name = App::state().strCompName;
    // A double-width letter takes two columns, so a name of n letters is centred in 80 by (80 -
    // 2n) / 2 = 40 - n blanks: 10 letters get 30.
    return lib::GetSpaces(40 - int(name.size())) + kDouble + name;
}

} // namespace

TBPageSetup TrialBalanceTitles()
{
    TBPageSetup s;
    s.firstTitle = QStringLiteral("  Trial Balance As on Date :");
    s.nextTitle = QStringLiteral("  Trial Balance As On Date :");
    return s;
}

TBPageSetup ScheduleTitles(const QString& groupName)
{
    TBPageSetup s;
    s.firstTitle = QStringLiteral("  Schedule of ") + groupName + QStringLiteral(" As on Date :");
    s.nextTitle = QStringLiteral("  Schedule of ") + groupName + QStringLiteral(" As On Date :");
    return s;
}

namespace {

QStringList WithTitles(const std::vector<TBRow>& rows, const Names& names, TBPageSetup titles, const TBPageSetup& page)
{
    titles.asOn = page.asOn;
    titles.pageLines = page.pageLines;
    titles.startPage = page.startPage;
    return TBTextLines(rows, names, titles);
}

} // namespace

QStringList PrintTotBalText(const std::vector<TBRow>& rows, const Names& names, const TBPageSetup& page)
{
    return WithTitles(rows, names, TrialBalanceTitles(), page);
}

QStringList PrintScheduleText(const std::vector<TBRow>& rows, const Names& names, const QString& groupName,
                              const TBPageSetup& page)
{
    return WithTitles(rows, names, ScheduleTitles(groupName), page);
}

PageWriter::PageWriter(int pageLines, int startPage, QStringList firstHeader, QStringList nextHeader)
    : pageLines_(pageLines), startPage_(startPage), writing_(startPage <= 1), next_(std::move(nextHeader))
{
    for (const QString& line : firstHeader)
        Put(line);
    counter_ = int(firstHeader.size());
}

void PageWriter::Body(const QString& line)
{
    Put(line);
    ++counter_;
    // With 65 lines, the first header of 9 leaves 56 body lines and the next header of 7 leaves
    // 58. A header as long as the page would turn it after every line.
    if (counter_ >= pageLines_)
        NextPage();
}

// Meant for the closing rule: Body could turn the page on it and leave a last page with nothing
// but a header.
void PageWriter::Counted(const QString& line)
{
    Put(line);
    ++counter_;
}

void PageWriter::FillAndFooter()
{
    while (counter_ < pageLines_) {
        Put(QString());
        ++counter_;
    }
    Footer();
}

void PageWriter::Put(const QString& line)
{
    if (writing_)
        out_ << line;
}

// These three lines are not counted, so a page of 65 takes 68 on paper.
void PageWriter::Footer()
{
    Put(kNormal + Rule());
    Put(lib::GetSpaces(60) + Col(18, QStringLiteral("Page No : ") + QString::number(page_), 1));
    Put(QString());
}

void PageWriter::NextPage()
{
    // The footer goes out before the number is raised, and writing starts before the header is
    // put, so the start page gets its full header but not the footer of the page before.
    Footer();
    ++page_;
    if (!writing_ && page_ == startPage_)
        writing_ = true;
    for (const QString& line : next_)
        Put(line);
    counter_ = int(next_.size());
}

QStringList TBTextLines(const std::vector<TBRow>& rows, const Names& names, const TBPageSetup& setup)
{
    // Past this point there is at least one group, which lets closeGroup run after the loop
    // without a test.
    if (rows.empty())
        return {};
    const QString date = setup.asOn.toString(QStringLiteral("dd/MM/yyyy"));
    PageWriter w(setup.pageLines, setup.startPage,
                 {QString(), CompanyNameLine(), Col(80, lib::CompanyStreetLine(), 2), Col(80, lib::CompanyPlaceLine(), 2),
                  QString(), kDouble + kCondensed + setup.firstTitle + date, kNormal + Rule(), ColumnHeading(), Rule()},
                 {QString(), CompanyNameLine(), QString(), setup.nextTitle + date, kNormal + Rule(), ColumnHeading(),
                  Rule()});
    double totalDr = 0, totalCr = 0, groupBalance = 0;
    const auto closeGroup = [&] {
        const QString rule = lib::GetSpaces(48) + lib::RepeatStr(QStringLiteral("-"), 30);
        const double g = lib::RoundAmt(groupBalance);
        w.Body(rule);
        // Width 63 is the 3 + 45 of the name plus the debit column's 15, so the subtotal stands
        // under the amounts.
        w.Body(Col(63, AmtOrBlank(g >= 0 ? g : 0), 1) + Col(15, AmtOrBlank(g < 0 ? -g : 0), 1));
        w.Body(rule);
    };
    bool first = true;
    std::int32_t group = 0;
    for (const TBRow& r : rows) {
        if (first || r.actGrpId != group) {
            if (!first)
                closeGroup();
            first = false;
            group = r.actGrpId;
            w.Body(QStringLiteral(" ") + Col(77, names.Group(group), 0));
            groupBalance = 0;
        }
        const double dr = r.amt >= 0 ? r.amt : 0, cr = r.amt < 0 ? -r.amt : 0;
        const QString name = names.Account(r.actId);
        w.Body(lib::GetSpaces(3) + Col(45, name, 0) + Col(15, AmtOrBlank(dr), 1) + Col(15, AmtOrBlank(cr), 1));
        // A long name goes on below in pieces of 43, indented by 5 to end at the same column 48:
        // 100 characters give 45, 43 and 12.
        for (int at = 45; at < name.size(); at += 43)
            w.Body(lib::GetSpaces(5) + Col(43, name.mid(at, 43), 0));
        totalDr += dr;
        totalCr += cr;
        groupBalance += r.amt;
    }
    closeGroup();
    w.Body(kNormal + Rule());
    w.Body(lib::GetSpaces(3) + Col(45, QStringLiteral("Total : "), 1) + Col(15, lib::FmtAmt(totalDr, 2), 1) +
           Col(15, lib::FmtAmt(totalCr, 2), 1));
    w.Counted(kNormal + Rule());
    w.FillAndFooter();
    return w.Take();
}

} // namespace finals
