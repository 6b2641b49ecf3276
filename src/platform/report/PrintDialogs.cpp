#include "platform/report/PrintDialogs.h"

#include "platform/report/ReportFile.h"
#include "platform/ui/ModalDialog.h"

#include <QFileDialog>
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

} // namespace

PrintDialogs* SetPrintDialogs(PrintDialogs* dialogs)
{
    return std::exchange(g_dialogs, dialogs);
}

PrintDialogs& CurrentPrintDialogs()
{
    static QtPrintDialogs qtDialogs;
    return g_dialogs ? *g_dialogs : qtDialogs;
}

} // namespace report
