#include "printing/bill/RptPhrmBill.h"

#include "lib/AppState.h"
#include "lib/LibErrors.h"
#include "lib/LibFun01.h"
#include "lib/ReportConnections.h"
#include "platform/report/Report.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/ShippedTemplates.h"
#include "platform/ui/Form.h"
#include "platform/ui/MsgBox.h"
#include "printing/PrintHandOver.h"
#include "printing/text/TextPrintJob.h"

#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

// The shipped bill template is compiled into the printing library.
static void InitPrintingReportResources()
{
    Q_INIT_RESOURCE(PrintingReports);
}

namespace printing {

namespace {

QGroupBox* Pair(QWidget* parent, const char* title, QRadioButton* a, QRadioButton* b)
{
    auto* box = new QGroupBox(QString::fromLatin1(title), parent);
    auto* l = new QVBoxLayout(box);
    l->addWidget(a);
    l->addWidget(b);
    return box;
}

QRadioButton* Option(QWidget* parent, const char* name, const char* caption)
{
    auto* b = new QRadioButton(QString::fromLatin1(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

} // namespace

RptPhrmBill::RptPhrmBill(QWidget* parent) : QDialog(parent ? parent : QApplication::activeWindow())
{
    setObjectName(QStringLiteral("RptPhrmBill"));
    setWindowTitle(QStringLiteral("Report View"));
    optScreen = Option(this, "optScreen", "&Screen");
    optPrinter = Option(this, "optPrinter", "&Printer");
    optTextMode = Option(this, "optTextMode", "Text Mode");
    optWinMode = Option(this, "optWinMode", "Window Mode");
    cmdOk = new QPushButton(QStringLiteral("&Ok"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setAutoDefault(false);
    auto* options = new QHBoxLayout;
    options->addWidget(Pair(this, "Destination", optScreen, optPrinter));
    options->addWidget(Pair(this, "Mode", optTextMode, optWinMode));
    optScreen->setChecked(true);   // each pair is exclusive within its own box
    optWinMode->setChecked(true);
    auto* buttons = ui::ButtonRow({cmdOk, cmdCancel});
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(options);
    layout->addLayout(buttons);
    connect(cmdOk, &QPushButton::clicked, this, [this] {
        if (cmdOk_Click())
            accept();
    });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    ui::SetDefaultButton(this, cmdOk);
    ui::SetCancelButton(this, cmdCancel);
}

bool RptPhrmBill::cmdOk_Click()
{
    lib::AppState& s = App::state();
    const PrintHandOver& h = PrintHandOver::Get();
    InitPrintingReportResources();
    try {
        report::Request rq = report::ShippedRequest(QStringLiteral(":/printing/reports"), QStringLiteral("RptPhrmBill"));
        rq.params.insert(QStringLiteral("SPId"), db::Value(h.lngPrnTrnId));
        const QString pref = lib::GetScalarOrThrow(s.cnYear, QStringLiteral("Select DocPref from SP where SPId = ?"),
                                                   {h.lngPrnTrnId})
                                 .toString();
        const QString no =
            lib::GetScalarOrThrow(s.cnYear, QStringLiteral("Select DocNo from SP where SPId = ?"), {h.lngPrnTrnId}).toString();
        rq.formulas.Set(QStringLiteral("CompName"), s.strCompName)
            .Set(QStringLiteral("Caption"), windowTitle())
            .Set(QStringLiteral("BillNo"), pref.trimmed() + no)
            .Set(QStringLiteral("BillDate"), dtDocDate1.toString(QStringLiteral("dd/MM/yyyy")))
            .Set(QStringLiteral("Party"), lib::GetScalarOrThrow(s.cnMaster, QStringLiteral("Select ActName from ActMst where "
                                                                                          "ActId = ?"),
                                                                {lngPartyId})
                                              .toString())
            .Set(QStringLiteral("NetAmt"), QString::number(dblBilAmt, 'f', 2))
            .Set(QStringLiteral("AmtInWords"), h.strAmtInWords);
        const report::Connections cns = lib::ReportConnections();
        if (optTextMode->isChecked()) {
            const QStringList lines = report::Report::Prepare(rq, cns).TextLines();
            TextPrintJob job;
            if (!job.OpenInPrintFolder(QStringLiteral("Bill%1.txt").arg(h.lngPrnTrnId)))
                return false;
            lastText_ = job.Path();
            for (const QString& line : lines)
                job.Line(line);
            return job.Finish();
        }
        report::ReportPreview* shown =
            report::Render(rq, cns, optPrinter->isChecked() ? report::Destination::Printer : report::Destination::Window);
        if (shown)
            shown->showMaximized();
    } catch (const std::exception& e) {
        lib::ShowNamedInfoBox(QStringLiteral("Printing"), lib::LibError::From(e));
        return false;
    }
    return true;
}

} // namespace printing
