#include "platform/report/PrintDialogs.h"

#include "platform/report/ReportFile.h"
#include "platform/ui/ModalDialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <utility>

namespace report {

namespace {

class QtPrintDialogs : public PrintDialogs {
public:
    bool ChoosePrinter(QPrinter& printer, QWidget* parent) override
    {
        QPrintDialog dialog(&printer, parent);
        dialog.setWindowTitle(QStringLiteral("Print"));
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
        return ui::ExecModal(dialog) == QDialog::Accepted;
    }

    QString ChoosePdfFile(const QString& suggestedName, QWidget* parent) override
    {
        QString path = ChooseSaveFile(QStringLiteral("Save as PDF"), suggestedName, QStringLiteral("PDF files (*.pdf)"),
                                      parent);
        if (!path.isEmpty() && !path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
            path += QStringLiteral(".pdf");
        return path;
    }

    QString ChooseSaveFile(const QString& title, const QString& suggestedName, const QString& filter,
                           QWidget* parent) override
    {
        return QFileDialog::getSaveFileName(parent, title, SaveDialogStart(suggestedName), filter);
    }
};

PrintDialogs* g_dialogs = nullptr;

// A name handed back without a folder (typed so in a save dialog, or as the print dialog's
// file) goes to the reports output folder, as the File route's does, never to the working
// folder; an absolute one stays as it is.
QString InOutputFolder(const QString& chosen)
{
    const QString name = chosen.trimmed();
    if (name.isEmpty() || QDir::isAbsolutePath(name))
        return chosen;
    return PlacedReportPath(name);
}

// What every caller asks: the installed dialogs (Qt's, or a test's), their answers placed.
class PlacedDialogs : public PrintDialogs {
public:
    bool ChoosePrinter(QPrinter& printer, QWidget* parent) override
    {
        if (!Installed().ChoosePrinter(printer, parent))
            return false;
        const QString file = printer.outputFileName();
        const QString placed = InOutputFolder(file);
        if (placed != file) {
            QDir().mkpath(QFileInfo(placed).absolutePath());
            printer.setOutputFileName(placed);
        }
        return true;
    }

    QString ChoosePdfFile(const QString& suggestedName, QWidget* parent) override
    {
        return InOutputFolder(Installed().ChoosePdfFile(suggestedName, parent));
    }

    QString ChooseSaveFile(const QString& title, const QString& suggestedName, const QString& filter,
                           QWidget* parent) override
    {
        return InOutputFolder(Installed().ChooseSaveFile(title, suggestedName, filter, parent));
    }

private:
    static PrintDialogs& Installed()
    {
        static QtPrintDialogs qtDialogs;
        return g_dialogs ? *g_dialogs : qtDialogs;
    }
};

} // namespace

PrintDialogs* SetPrintDialogs(PrintDialogs* dialogs)
{
    return std::exchange(g_dialogs, dialogs);
}

PrintDialogs& CurrentPrintDialogs()
{
    static PlacedDialogs placed;
    return placed;
}

} // namespace report
