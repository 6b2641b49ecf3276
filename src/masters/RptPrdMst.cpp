#include "lib/ReportConnections.h"
#include "masters/RptPrdMst.h"

#include "lib/AppState.h"
#include "lib/LibErrors.h"
#include "lib/LibFormState.h"
#include "lib/ReportWindow.h"
#include "masters/ActMstReport.h"
#include "platform/report/Report.h"
#include "platform/report/ReportPreview.h"
#include "platform/ui/Form.h"
#include "platform/ui/MsgBox.h"
#include "shell/frame/FormRegistry.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace masters {

// Keeps what the library sets on the report control before a run and applies it to the
// preview window that run puts on screen.
class RptPrdMst::CrControl : public QObject, public lib::ReportWindow {
public:
    explicit CrControl(QObject* parent) : QObject(parent)
    {
        setObjectName(QStringLiteral("Cr"));
        setProperty(lib::kReportControlProperty, true);
    }
    void SetWindowOption(Option, bool) override {}
    void SetWindowState(WindowState state) override { state_ = state; }
    void Apply(report::ReportPreview* preview)
    {
        preview_ = preview;
        if (!preview)
            return;
        QWidget* window = preview->parentWidget() ? preview->parentWidget() : preview;
        if (state_ == WindowState::Maximized)
            window->showMaximized();
        else if (state_ == WindowState::Minimized)
            window->showMinimized();
    }
    QPointer<report::ReportPreview> preview_;

private:
    WindowState state_ = WindowState::Normal;
};

RptPrdMst::RptPrdMst(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("RptPrdMst"));
    setWindowTitle(QStringLiteral("Product Master Report"));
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
    fileRow->addWidget(optFile);
    fileRow->addWidget(txtFileName, 1);
    options->addLayout(fileRow);

    cmdOk = new QPushButton(QStringLiteral("&Ok"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdOk->setAutoDefault(false);
    cmdClose = new QPushButton(QStringLiteral("&Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setAutoDefault(false);
    cr_ = new CrControl(this);
    Cr = cr_;

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fraOutPut);
    layout->addLayout(buttons);

    ui::SetCancelButton(this, cmdClose);
    connect(cmdOk, &QPushButton::clicked, this, &RptPrdMst::cmdOk_Click);
    connect(cmdClose, &QPushButton::clicked, this, &RptPrdMst::cmdClose_Click);

    resize(ui::TwipsToPixels(5340), ui::TwipsToPixels(3120));
    optScreen->setChecked(true);
}

RptPrdMst::~RptPrdMst() = default;

void RptPrdMst::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!placed_) {
        placed_ = true;
        move(ui::TwipsToPixels(3000), ui::TwipsToPixels(2000));
    }
}

report::ReportPreview* RptPrdMst::LastPreview() const
{
    return cr_->preview_;
}

void RptPrdMst::cmdOk_Click()
{
    try {
        lib::SetCrWindow(*cr_);
        const bool accounts = App::state().intDocId == 1;
        if (accounts)
            EnsureAccountReportTemplate();
        const report::Request rq = accounts ? AccountReportRequest() : ProductReportRequest();
        report::Destination destination = report::Destination::Window;
        if (optPrinter->isChecked()) {
            destination = report::Destination::Printer;
        } else if (optFile->isChecked()) {
            if (txtFileName->text().trimmed().isEmpty()) {
                ui::MsgBox(QStringLiteral("Please enter correct file name."), ui::vbInformation,
                           QStringLiteral("Validation message"));
                txtFileName->setFocus();
                return;
            }
            destination = report::Destination::File;
        }
        cr_->Apply(report::Render(rq, lib::ReportConnections(), destination, txtFileName->text().trimmed(),
                                  shell::FormRegistry::global().mdiArea()));
        report::StepAsideWhilePreviewing(this, cr_->preview_);
    } catch (const std::exception& e) {
        lib::ShowNamedInfoBox(QStringLiteral("(Ok Click)"), lib::LibError::From(e));
    }
}

void RptPrdMst::cmdClose_Click()
{
    close();
}

} // namespace masters
