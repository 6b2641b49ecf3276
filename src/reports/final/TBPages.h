#pragma once
// The text pages of a trial balance or schedule run for the dot-matrix printer: pages of 65
// (A4) or 69 (12 inch) counted lines and a three-line footer, the company heading on the first
// page, each group under its name with its net subtotal between rules, and the total block.
// Pages before the start page are laid out and counted but not written, so the footers keep
// the numbers of the whole report; a run without rows gives no line at all.

#include "reports/final/FinalSums.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

namespace finals {

inline constexpr int kA4PageLines = 65;
inline constexpr int kTwelveInchPageLines = 69;

// Paged text: the first header, counted lines that turn the page when it is full (the
// footer "Page No : " and the next page's header), and the last page filled to its length.
// Lines of pages before the start page are counted but not kept.
class PageWriter {
public:
    PageWriter(int pageLines, int startPage, QStringList firstHeader, QStringList nextHeader);

    // A counted line that may end the page.
    void Body(const QString& line);
    // A counted line that never ends the page.
    void Counted(const QString& line);
    // Empty lines up to the page's length, then the footer.
    void FillAndFooter();
    QStringList Take() { return std::move(out_); }

private:
    void Put(const QString& line);
    void Footer();
    void NextPage();

    int pageLines_, startPage_;
    bool writing_;
    QStringList next_;
    int page_ = 1;
    int counter_ = 0;
    QStringList out_;
};

struct TBPageSetup {
    QString firstTitle;   // "  Trial Balance As on Date :"
    QString nextTitle;    // "  Trial Balance As On Date :" on the following pages
    QDate asOn;
    int pageLines = kA4PageLines;
    int startPage = 1;
};

// The titles of the trial balance and of a schedule of the group.
TBPageSetup TrialBalanceTitles();
TBPageSetup ScheduleTitles(const QString& groupName);

// The pages of a run read by group and account (ReadTBRun), under the setup's titles.
QStringList TBTextLines(const std::vector<TBRow>& rows, const Names& names, const TBPageSetup& setup);
// The same under the trial balance's titles, or a schedule's of the group; the titles of
// `page` are replaced.
QStringList PrintTotBalText(const std::vector<TBRow>& rows, const Names& names, const TBPageSetup& page);
QStringList PrintScheduleText(const std::vector<TBRow>& rows, const Names& names, const QString& groupName,
                              const TBPageSetup& page);

} // namespace finals
