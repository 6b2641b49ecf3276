/*
 * Runs the layout builder either in one go over all rows or in steps through a cursor. The
 * cursor's constructor fits the page to the rows present and starts the first page, Place then
 * feeds rows in order, and Finish feeds the rest and closes the report. The builder holds the
 * growing layout, which the accessors read.
 */
#include "platform/report/ReportLayout.h"

#include "platform/report/ReportLayoutBuilder.h"

namespace report {

using layout_detail::Builder;

Layout LayOut(const ReportTemplate& tpl, const ReportRows& rows, const FormulaValues& formulas,
              const QDateTime& printedAt)
{
    return Builder(tpl, rows, formulas, printedAt).run();
}

struct LayoutCursor::Impl {
    // The builder fits its own copy of the template, so this one keeps the page as given, for
    // FitsTheRows to fit afresh.
    ReportTemplate tpl;
    const ReportRows& rows;
    FormulaValues formulas;
    QDateTime printedAt;
    std::shared_ptr<FitMeasures> measures;
    // Refers to the formulas and measures above, so it is declared after them and destroyed first.
    std::unique_ptr<Builder> builder;
    int placed = 0;
    bool finished = false;
    int firstPageRows = 0;
};

LayoutCursor::LayoutCursor(const ReportTemplate& tpl, const ReportRows& rows, const FormulaValues& formulas,
                           const QDateTime& printedAt, std::shared_ptr<FitMeasures> measures)
    : d_(new Impl{tpl, rows, formulas, printedAt, std::move(measures), nullptr})
{
    if (!d_->measures)
        d_->measures = std::make_shared<FitMeasures>();
    d_->builder = std::make_unique<Builder>(d_->tpl, d_->rows, d_->formulas, d_->printedAt, d_->measures.get());
    d_->builder->begin();
    // Taken before any row is placed, as the room shrinks with each one.
    d_->firstPageRows = d_->builder->roomForRows();
}

LayoutCursor::~LayoutCursor() = default;

void LayoutCursor::Place(int upTo)
{
    upTo = std::min(upTo, int(d_->rows.rows.size()));
    for (; d_->placed < upTo && !d_->finished; ++d_->placed)
        d_->builder->place(d_->placed);
}

int LayoutCursor::RowsPlaced() const
{
    return d_->placed;
}

void LayoutCursor::Finish()
{
    if (d_->finished)
        return;
    // Must come before finished is set, which stops Place.
    Place(int(d_->rows.rows.size()));
    d_->builder->finish();
    d_->finished = true;
}

bool LayoutCursor::Finished() const
{
    return d_->finished;
}

const Layout& LayoutCursor::Laid() const
{
    return d_->builder->laid();
}

int LayoutCursor::PagesDone() const
{
    const int pages = int(Laid().pages.size());
    // With three pages begun, two are done until Finish, then three.
    return d_->finished ? pages : std::max(0, pages - 1);
}

bool LayoutCursor::FitsTheRows() const
{
    Builder probe(d_->tpl, d_->rows, d_->formulas, d_->printedAt, d_->measures.get());
    probe.fit();
    return probe.sameFit(*d_->builder);
}

int LayoutCursor::RowsAFirstPageHolds() const
{
    return d_->firstPageRows;
}

Item LayoutCursor::PageFooter(int page, const QString& pages) const
{
    return d_->builder->footer(page, pages);
}

std::shared_ptr<FitMeasures> LayoutCursor::Measures() const
{
    return d_->measures;
}

} // namespace report
