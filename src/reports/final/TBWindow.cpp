#include "reports/final/TBWindow.h"

#include "lib/AppState.h"
#include "platform/db/Connection.h"
#include "platform/print/PrinterPort.h"
#include "platform/report/ReportFile.h"
#include "platform/ui/Form.h"
#include "printing/text/TextPrintJob.h"

#include <QDateEdit>
#include <QCheckBox>
#include <QFileInfo>
#include <QIntValidator>
#include <QLineEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QRadioButton>

namespace finals {

TBWindow::TBWindow(lib::AccountSource accounts, const QString& accountLabel, QWidget* parent)
    : lib::DestinationWindow(std::move(accounts), accountLabel, QStringLiteral("As On Date"), false, parent)
{
    DTPToDt->setObjectName(QStringLiteral("DTPFrDt"));
    KeepRunsIn(QStringLiteral("TBStd"), QStringLiteral("TBStdId"));
    Frame2 = new QGroupBox(QStringLiteral("Setting"), frPrMode);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    OptA4 = new QRadioButton(QStringLiteral("A4 Size"), Frame2);
    OptA4->setObjectName(QStringLiteral("OptA4"));
    Opt12 = new QRadioButton(QStringLiteral("12 inch"), Frame2);
    Opt12->setObjectName(QStringLiteral("Opt12"));
    auto* sizes = new QHBoxLayout(Frame2);
    sizes->addWidget(OptA4);
    sizes->addWidget(Opt12);
    OptA4->setChecked(true);
    static_cast<QGridLayout*>(frPrMode->layout())->addWidget(Frame2, 2, 0, 1, 2);
    connect(optTextMode, &QRadioButton::toggled, this, [this](bool on) { Frame2->setEnabled(on); });
    // The page box takes digits only.
    txtPgNo->setValidator(new QIntValidator(0, 99999, txtPgNo));
    pg->hide();
}

QDate TBWindow::AsOn() const
{
    return DTPToDt->date();
}

void TBWindow::ShowSendFailure(const print::SendResult& sent) const
{
    print::ShowSendFailure(sent);
}

std::optional<bool> TBWindow::PrintOtherwise()
{
    if (!ReadyToBuild())
        return false;
    if (!Build())
        return false;
    if (optScreen->isChecked()) {
        ShowOnScreen();
        return true;
    }
    if (optFile->isChecked()) {
        const std::optional<QString> file = CheckedFileName(true);
        return file ? WriteFile(*file) : false;   // the page settings as they stand
    }
    const std::optional<int> page = StartPage();
    if (!page)
        return false;
    if (optTextMode->isChecked())
        return PrintText(*page);
    return std::nullopt;   // the template, to the printer
}

bool TBWindow::Build()
{
    pg->setRange(0, 1);
    pg->setValue(0);
    pg->show();
    const std::optional<lib::LibError> err = lib::Attempt([&] {
        const std::vector<TBRow> rows = BuildRows();
        runKey_ = WriteTBRun(App::state().cnDataWork, runKey_, rows);
        pg->setValue(1);
    });
    pg->hide();
    if (err) {
        ShowFailure(*err);
        return false;
    }
    return true;
}

QStringList TBWindow::TextLines(int startPage) const
{
    lib::AppState& s = App::state();
    const std::vector<TBRow> rows = ReadTBRun(s.cnDataWork, runKey_, TBOrder::GroupAccount);
    TBPageSetup page;
    page.asOn = AsOn();
    page.pageLines = Opt12->isChecked() ? kTwelveInchPageLines : kA4PageLines;
    page.startPage = startPage;
    return TextPage(rows, ReadNames(s.cnMaster, s.intNewId), page);
}

bool TBWindow::PrintText(int startPage)
{
    QStringList lines;
    if (auto err = lib::Attempt([&] { lines = TextLines(startPage); })) {
        ShowFailure(*err);
        return false;
    }
    printing::TextPrintJob job;
    if (!OpenTextPage(job))
        return false;
    for (const QString& line : lines)
        job.Line(line);
    if (!job.Finish(false))
        return false;
    const print::SendResult sent = print::SendPageFile(job.Path(), TextPrinter());
    if (sent.Ok())
        return true;
    ShowSendFailure(sent);
    return false;
}

bool TBWindow::WriteFile(const QString& path)
{
    QStringList lines;
    const int startPage = chSelPg->isChecked() ? std::max(1, int(db::Val(txtPgNo->text()))) : 1;
    if (auto err = lib::Attempt([&] { lines = TextLines(startPage); })) {
        ShowFailure(*err);
        return false;
    }
    const QFileInfo info(path);
    report::MakeReportFolder({path, QString()});
    printing::TextPrintJob job;
    if (!job.OpenIn(info.absolutePath(), info.fileName()))
        return false;
    for (const QString& line : lines)
        job.Line(line);
    return job.Finish(false);
}

} // namespace finals
