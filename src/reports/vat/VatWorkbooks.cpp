/*
 * Fills an in-memory workbook from the criteria form and the tax run's results, then saves it
 * once. Both entry points follow one order: earlier files deleted, title rows set, selection run,
 * headings, data rows and a totals row laid down, and the path from Save returned. The run
 * supplies its rows as text cells, so the code here mostly places them by row and column. A
 * failure of the run is caught in the entry point, shown in a box and turned into an empty path
 * before Save is reached.
 */
#include "reports/vat/VatWorkbooks.h"

#include "lib/AppState.h"
#include "lib/ReportHeading.h"
#include "lib/LibErrors.h"
#include "platform/report/PrintDialogs.h"
#include "platform/report/ReportFile.h"
#include "platform/sheet/XlsxBook.h"
#include "platform/ui/MsgBox.h"
#include "reports/vat/VatComputation.h"
#include "reports/vat/VatWindows.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProgressBar>

namespace vat {

namespace {

// The title takes rows 1 to 6. The standard workbook heads its columns in rows 8 and 9, the custom
// one in row 8 only, so data starts at row 10 in both.
constexpr int kHeadRow = 8;
constexpr int kFirstRow = 10;

QString ProgramFile(const char* name)
{
    return QDir(App::state().strAppPath).filePath(QString::fromLatin1(name));
}

// The files of an earlier run go first, whatever this run writes.
void DeleteEarlierFiles()
{
    QFile::remove(ProgramFile(kTaxInformationFile));
    QFile::remove(ProgramFile(kTaxSummeryFile));
}

void TitleCells(sheet::XlsxBook& book, const rptTaxReportNew& form)
{
    const lib::AppState& s = App::state();
    book.Set(1, QStringLiteral("C"), s.strCompName);
    book.Set(2, QStringLiteral("C"), lib::CompanyStreetLine());
    book.Set(3, QStringLiteral("C"), lib::CompanyPlace());
    book.Set(4, QStringLiteral("C"), QStringLiteral("Phone: ") + lib::CompanyPhoneList());
    book.Set(5, QStringLiteral("C"), QStringLiteral("Tax Summery Report."));
    book.Set(6, QStringLiteral("C"), form.SheetPeriodLine());
}

// The class is the one stored in the form, while the dates are read from its date boxes at the
// moment of the call.
Criteria CriteriaOf(const rptTaxReportNew& form, double taxPer)
{
    return Criteria{form.intTaxOpt, form.DTPFrDt->date(), form.DTPToDt->date(), taxPer};
}

Progress ProgressOf(rptTaxReportNew& form)
{
    // The bar's pointer is captured by value, so the callback may be used only while the form
    // lives. A total of 0 becomes a maximum of 1, since a QProgressBar whose minimum and maximum
    // are both 0 shows a busy indicator.
    return [pg = form.Pg](int done, int total) {
        pg->setVisible(true);
        pg->setMinimum(0);
        pg->setMaximum(total > 0 ? total : 1);
        pg->setValue(done);
    };
}

void Failed(const std::exception& e)
{
    lib::ShowNamedInfoBox(QStringLiteral("(ExlPrint) "), lib::LibError::From(e), QStringLiteral("Information"));
}

// Asks where the workbook goes and writes it there: no name, TaxInformation.xlsx of the
// program folder; a refused name, its box and nothing written.
QString Save(const sheet::XlsxBook& book, rptTaxReportNew& form)
{
    QString chosen = report::CurrentPrintDialogs().ChooseSaveFile(QStringLiteral("Save File"), QString(),
                                                                  QStringLiteral("Excel File (*.xlsx)"), &form);
    QString path;
    if (chosen.trimmed().isEmpty()) {
        path = ProgramFile(kTaxInformationFile);
    } else {
        const QString typed = chosen;
        // Only the file name is searched for a dot, not its folder: "Sales" becomes "Sales.xlsx",
        // while "Sales.v2" stays as typed.
        if (!chosen.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive) && !QFileInfo(chosen).fileName().contains(QLatin1Char('.')))
            chosen += QStringLiteral(".xlsx");
        const report::ReportFile file = report::ResolveReportFile(chosen);
        if (file.Refused()) {
            ui::MsgBox(file.refusal, ui::vbInformation, QStringLiteral("Information"));
            return QString();
        }
        // The dialog asked about the name typed; a workbook of the name with its extension added
        // is replaced only when the user says so.
        if (chosen != typed && QFileInfo::exists(file.path) &&
            ui::MsgBox(QStringLiteral("The file ") + file.path + QStringLiteral(" already exists.\nDo you want to replace it?"),
                       ui::vbQuestion + ui::vbYesNo, QStringLiteral("Save File")) != ui::vbYes)
            return QString();
        // The folder is made only after the refusal and replace checks, so a run that stops at
        // either makes none.
        report::MakeReportFolder(file);
        path = file.path;
    }
    QString error;
    if (!book.Save(path, &error)) {
        ui::MsgBox(error, ui::vbInformation, QStringLiteral("Information"));
        return QString();
    }
    report::AnnounceReportFile(path);
    return path;
}

} // namespace

QString ExlPrint(rptTaxReportNew& form)
{
    DeleteEarlierFiles();
    sheet::XlsxBook book;
    TitleCells(book, form);
    lib::AppState& s = App::state();
    try {
        // Without stored column flags the run is skipped, and the workbook goes to Save with its
        // title rows alone.
        if (const std::optional<TaxFlags> flags = ReadTaxDetails(s.cnYear3)) {
            // The rate -1 is what the form gives for an empty "Tax %", so a rate typed there is
            // not passed on.
            const StdResult r = RunStd(s.cnYear3, s.cnMaster2, CriteriaOf(form, -1), *flags, ProgressOf(form));
            for (int c = 0; c < int(r.columns.size()); ++c) {
                book.Set(kHeadRow, c + 1, QString::fromLatin1(r.columns[size_t(c)]->sheet8));
                book.Set(kHeadRow + 1, c + 1, QString::fromLatin1(r.columns[size_t(c)]->sheet9));
            }
            int row = kFirstRow;
            for (const QStringList& cells : r.rows) {
                for (int c = 0; c < cells.size(); ++c)
                    book.Set(row, c + 1, cells[c]);
                ++row;
            }
            // The row counter now stands just past the data: three data rows fill 10 to 12 and the
            // totals go to 13; with no data they go to 10.
            for (int c = 0; c < int(r.columns.size()); ++c) {
                const StdColumn& col = *r.columns[size_t(c)];
                book.Set(row, c + 1, qstrcmp(col.flag, "Party") == 0 ? QStringLiteral("Total") : r.TotalCell(col));
            }
        }
    } catch (const std::exception& e) {
        Failed(e);
        return QString();
    }
    return Save(book, form);
}

QString ExlPrintCust(rptTaxReportNew& form)
{
    DeleteEarlierFiles();
    sheet::XlsxBook book;
    TitleCells(book, form);
    lib::AppState& s = App::state();
    const bool bills = ShowsBillColumns(form.intTaxOpt);
    CustResult r;
    try {
        r = RunCust(s.cnYear3, s.cnMaster2, CriteriaOf(form, form.TaxPer()), form.strTaxCode, ProgressOf(form));
    } catch (const std::exception& e) {
        Failed(e);
        return QString();
    }
    QStringList heads = {QStringLiteral("Date"), QStringLiteral("Doc No"), QStringLiteral("Bill No"),
                         QStringLiteral("Bill Date"), QStringLiteral("Party"), QStringLiteral("LST No"),
                         QStringLiteral("CST No")};
    if (r.excise)
        heads << QStringLiteral("Excise Basic") << QStringLiteral("Excise Value") << QStringLiteral("Ecess")
              << QStringLiteral("HECess");
    else
        heads << QStringLiteral("Tax Type") << QStringLiteral("Tax %") << QStringLiteral("Tax Value");
    heads << QStringLiteral("Bill Amount");
    // The bill number and date are the purchases' only.
    const auto shown = [bills](QStringList cells) {
        // Headings, data and totals all pass through here, so they lose the same two cells and
        // stay aligned; Party then moves from the fifth column to the third.
        if (!bills)
            cells.remove(2, 2);
        return cells;
    };
    const auto put = [&book](int row, const QStringList& cells) {
        for (int c = 0; c < cells.size(); ++c)
            book.Set(row, c + 1, cells[c]);
    };
    put(kHeadRow, shown(heads));
    int row = kFirstRow;
    for (const QStringList& cells : r.rows)
        put(row++, shown(cells));
    QStringList total = {QString(), QString(), QString(), QString(), QStringLiteral("Total"), QString(), QString()};
    // Two blanks stand under "Tax Type" and "Tax %", so the first total falls under "Tax Value";
    // in the excise layout it falls under "Excise Basic" without them.
    if (!r.excise)
        total << QString() << QString();
    total << r.TotalCells();
    put(row, shown(total));
    return Save(book, form);
}

} // namespace vat
