#pragma once
// A report ready to go out: its template read, its rows fetched through the caller's
// filter and laid out into pages. The same pages go to the preview window, a printer, a
// PDF file, a picture or plain text.
//
//   report::Request rq(QStringLiteral("RptActMst.rpt"));
//   rq.params.insert(QStringLiteral("NewId"), intNewId);
//   rq.formulas.Set(QStringLiteral("CompName"), strCompName);
//   report::Connections cns;
//   cns.Set(QStringLiteral("master"), &cnMaster);
//   try {
//       report::Render(rq, cns, report::Destination::Window, QString(), mdiArea);
//   } catch (const report::ReportError& e) {
//       ui::MsgBox(e.text(), ui::vbCritical, QStringLiteral("Report"));
//   }

#include "platform/report/ReportError.h"
#include "platform/report/ReportLayout.h"
#include "platform/report/ReportQuery.h"
#include "platform/report/ReportRequest.h"
#include "platform/report/ReportTemplate.h"

#include <QImage>
#include <QPageLayout>
#include <QString>
#include <QStringList>
#include <memory>

class QMdiArea;
class QPainter;
class QPagedPaintDevice;
class QWidget;

namespace report {

class ReportPreview;

class Report {
public:
    // Reads the template (the request's fallback when there is no file), runs its query
    // with the filter and lays the rows out. Throws ReportError.
    static Report Prepare(const Request& rq, const Connections& cns);
    // Lays out rows the caller already holds.
    static Report FromRows(const ReportTemplate& tpl, const ReportRows& rows, const FormulaValues& formulas);

    const ReportTemplate& Template() const;
    bool FromTemplateFile() const;           // false when the request's fallback was used
    QString Title() const;                   // the template's title, else its name
    // These, and every output below but PaintPage, lay the whole report out first (reading
    // every row); they throw ReportError when a row cannot be read.
    int PageCount() const;
    int RowCount() const;
    const Layout& LaidOut() const;
    QPageLayout PageLayout() const;          // paper and orientation, no margins

    // A report is laid out as far as it is asked (Report.cpp). These never lay out more than
    // they say; they throw ReportError when a row cannot be read.
    bool Whole() const;                      // every page laid out: the count is known
    int PagesLaidOut() const;                // the pages laid out whole so far
    // The pages so far (the last may still take rows, and none has its footer, until Whole).
    const Layout& LaidSoFar() const;
    // Lays out up to the page (from 0); false when the report has no such page.
    bool EnsurePage(int page) const;
    // Lays the page out at least down to `depth` (layout units from the paper's top), reading
    // only the rows that takes; false when the report has no such page.
    bool EnsureTop(int page, double depth) const;
    // The pages with something laid out on them: those laid out whole and the one taking rows.
    int PagesStarted() const;
    // Reads and lays out on for about the time given; true once the report is whole.
    bool LayOutSome(int milliseconds) const;

    QStringList PageText(int page) const;    // page from 0
    QStringList TextLines() const;           // every page, one after the other
    // Text pages separated by form feeds. Throws ReportError.
    void WriteText(const QString& path) const;
    // Throws ReportError when the file cannot be written.
    void WritePdf(const QString& path) const;
    QImage PageImage(int page, double dpi = 96) const;

    // Paints a page scaled into the target rectangle (device coordinates), laying out only up
    // to it (a painter that clips: only down to the bottom of its clip); before the count is
    // known its footer shows the pages known so far ("Page 1 of 3+").
    void PaintPage(QPainter& painter, int page, const QRectF& target) const;
    // Paints every page (or pages from..to, counted from 1) on a device whose page is
    // already set up. Throws ReportError when the device cannot be painted.
    void PaintPages(QPagedPaintDevice& device, int fromPage = 0, int toPage = 0) const;

    // Asks for the printer (PrintDialogs) and prints; false when the user cancelled.
    // Throws ReportError when the printer cannot be used.
    bool Print(QWidget* parent = nullptr) const;

    // A new preview window of this report (not yet shown).
    ReportPreview* Preview(QWidget* parent = nullptr) const;

private:
    struct Data;
    std::shared_ptr<Data> d_;   // copies share it: a page laid out for one is there for all
};

enum class Destination { Window, Printer, File };

// The report windows' Ok in one call. Window: the preview goes into the MDI area when one
// is given, else it shows on its own; maximised either way, and it is returned. Printer:
// asks for the printer. File: the file ResolveReportFile gives for the name (a relative
// name in the reports output folder; a data file or a file of the program folder refused),
// a PDF for a name ending in ".pdf", any other the text pages. Returns nullptr but for the
// window. Throws ReportError (with the refusal's text for a refused name).
ReportPreview* Render(const Request& rq, const Connections& cns, Destination destination,
                   const QString& fileName = QString(), QMdiArea* area = nullptr);

} // namespace report
