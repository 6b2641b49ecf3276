#include "lib/ReportConnections.h"
#include "masters/SmallMstReportWindow.h"

#include "lib/LibErrors.h"
#include "masters/SmallMstReports.h"
#include "platform/report/Report.h"
#include "platform/report/ReportPreview.h"
#include "platform/ui/Form.h"
#include "platform/ui/MsgBox.h"
#include "shell/frame/FormRegistry.h"

#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace masters {

SmallMstReportWindow::SmallMstReportWindow(QWidget* parent) : QDialog(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    fraOutPut = new QGroupBox(QStringLiteral("Out Put"), this);
    fraOutPut->setObjectName(QStringLiteral("fraOutPut"));
    optScreen = new QRadioButton(QStringLiteral("&Screen"), fraOutPut);
    optScreen->setObjectName(QStringLiteral("optScreen"));
    optPrinter = new QRadioButton(QStringLiteral("&Printer"), fraOutPut);
    optPrinter->setObjectName(QStringLiteral("optPrinter"));
    optFile = new QRadioButton(QStringLiteral("&File"), fraOutPut);
    optFile->setObjectName(QStringLiteral("optFile"));
    txtFileName = new QLineEdit(fraOutPut);
    txtFileName->setObjectName(QStringLiteral("txtFileName"));
    auto* options = new QVBoxLayout(fraOutPut);
    options->addWidget(optScreen);
    options->addWidget(optPrinter);
    auto* fileRow = new QHBoxLayout;
    fileRow->setObjectName(QStringLiteral("fileRow"));
    fileRow->addWidget(optFile);
    fileRow->addWidget(txtFileName, 1);
    options->addLayout(fileRow);

    cmdOk = new QPushButton(QStringLiteral("&Ok"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdClose = new QPushButton(QStringLiteral("&Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    for (QPushButton* b : {cmdOk, cmdClose})
        b->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->setObjectName(QStringLiteral("buttons"));
    buttons->addStretch();
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fraOutPut);
    layout->addStretch();
    layout->addLayout(buttons);

    // Escape closes the window.
    ui::SetCancelButton(this, cmdClose);
    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, &SmallMstReportWindow::cmdClose_Click);
    optScreen->setChecked(true);
}

bool SmallMstReportWindow::cmdOk_Click()
{
    const QString name = ReportName();
    if (name.isEmpty())
        return false;
    report::Destination destination = report::Destination::Window;
    const QString fileName = txtFileName->text().trimmed();
    if (optPrinter->isChecked()) {
        destination = report::Destination::Printer;
    } else if (optFile->isChecked()) {
        if (fileName.isEmpty()) {
            ui::MsgBox(QStringLiteral("Please enter correct file name."), ui::vbInformation,
                       QStringLiteral("Validation message"));
            txtFileName->setFocus();
            return false;
        }
        destination = report::Destination::File;
    }
    try {
        const report::Request rq = SmallMstReportRequest(name);
        const report::Connections cns = lib::ReportConnections();
        if (destination == report::Destination::Window && isModal()) {
            // Shown while this window is modal, the preview is a window of its own over it,
            // and closes with it as a report control's window does.
            const report::Report rpt = report::Report::Prepare(rq, cns);
            report::ReportPreview* preview = rpt.Preview(this);
            preview->setWindowFlag(Qt::Window, true);
            preview->setAttribute(Qt::WA_DeleteOnClose);
            preview->setWindowTitle(rpt.Title());
            preview->showMaximized();
            preview_ = preview;
        } else {
            report::ReportPreview* preview =
                report::Render(rq, cns, destination, fileName, shell::FormRegistry::global().mdiArea());
            if (preview)
                preview_ = preview;
            report::StepAsideWhilePreviewing(this, preview);
        }
    } catch (const std::exception& e) {
        lib::ShowNamedInfoBox(QStringLiteral("Command Ok Click"), lib::LibError::From(e));
        return false;
    }
    return true;
}

report::ReportPreview* SmallMstReportWindow::LastPreview() const
{
    return qobject_cast<report::ReportPreview*>(preview_.data());
}

void SmallMstReportWindow::cmdClose_Click()
{
    close();
}

QString SmallMstReportWindow::ChooseFileName()
{
    return QFileDialog::getSaveFileName(this, windowTitle(), txtFileName->text(),
                                        QStringLiteral("PDF (*.pdf);;Text (*.txt)"));
}

} // namespace masters
