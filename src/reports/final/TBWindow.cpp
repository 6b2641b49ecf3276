/*
 * Carries a trial balance or schedule run to its destination. PrintOtherwise builds the rows into
 * TBStd first, then picks screen, file, text printer or template; the text paths read the rows
 * back by run key, so they print what was stored. The subclass supplies the rows, the page layout
 * and the box of a failed build, while the free functions add the page sizes, write a text file
 * and send a page file without needing a TBWindow.
 */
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
    // The date box is found under this object name, which differs from its member's name.
    DTPToDt->setObjectName(QStringLiteral("DTPFrDt"));
    KeepRunsIn(QStringLiteral("TBStd"), QStringLiteral("TBStdId"));
    AddPageSizes(*this, Frame2, OptA4, Opt12);
    // The page box takes digits only.
    txtPgNo->setValidator(new QIntValidator(0, 99999, txtPgNo));
    pg->hide();
}

void AddPageSizes(lib::DestinationWindow& w, QGroupBox*& frame, QRadioButton*& a4, QRadioButton*& twelve)
{
    // The final accounts' print modes carry no access letter (the books' do).
    w.optTextMode->setText(QStringLiteral("Text Mode"));
    w.optWinMode->setText(QStringLiteral("Window Mode"));
    frame = new QGroupBox(QStringLiteral("Setting"), w.frPrMode);
    frame->setObjectName(QStringLiteral("Frame2"));
    // Having the frame as parent makes the two sizes a radio group of their own, apart from the
    // print modes.
    a4 = new QRadioButton(QStringLiteral("A4 Size"), frame);
    a4->setObjectName(QStringLiteral("OptA4"));
    twelve = new QRadioButton(QStringLiteral("12 inch"), frame);
    twelve->setObjectName(QStringLiteral("Opt12"));
    auto* sizes = new QHBoxLayout(frame);
    sizes->addWidget(a4);
    sizes->addWidget(twelve);
    a4->setChecked(true);
    // The cast holds only while the print mode frame has a grid layout; the sizes take its third
    // row across two columns.
    static_cast<QGridLayout*>(w.frPrMode->layout())->addWidget(frame, 2, 0, 1, 2);
    QObject::connect(w.optTextMode, &QRadioButton::toggled, frame, [frame](bool on) { frame->setEnabled(on); });
}

bool WriteTextFile(const QString& path, const QStringList& lines)
{
    const QFileInfo info(path);
    // The folder has to be there before the job opens the file in it.
    report::MakeReportFolder({path, QString()});
    printing::TextPrintJob job;
    if (!job.OpenIn(info.absolutePath(), info.fileName()))
        return false;
    for (const QString& line : lines)
        job.Line(line);
    if (!job.Finish(false))
        return false;
    report::AnnounceReportFile(path);
    return true;
}

bool PrintTextPage(printing::TextPrintJob& job, const QStringList& lines, const QString& printer,
                   const std::function<void(const print::SendResult&)>& sendFailure)
{
    for (const QString& line : lines)
        job.Line(line);
    // The page file has to be finished before its path goes to the printer.
    if (!job.Finish(false))
        return false;
    const print::SendResult sent = print::SendPageFile(job.Path(), printer);
    if (sent.Ok()) {
        report::AnnouncePrintedFile(job.Path(), printer);
        return true;
    }
    sendFailure(sent);
    return false;
}

QDate TBWindow::AsOn() const
{
    return DTPToDt->date();
}

void TBWindow::ShowSendFailure(const print::SendResult& sent) const
{
    print::ShowSendFailure(sent);
}

// True or false means the run was dealt with here; no value leaves the printing to the base
// window. The build comes before the file name and start page are checked, so a refusal of either
// still leaves the new rows in TBStd.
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
    // Attempt hands an error back as a value, so the bar is hidden on both paths. If BuildRows
    // throws, runKey_ keeps its earlier key, since it is set from WriteTBRun's result.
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
    // The lines are read before the page file is opened, so a failed read leaves that file alone.
    if (auto err = lib::Attempt([&] { lines = TextLines(startPage); })) {
        ShowFailure(*err);
        return false;
    }
    printing::TextPrintJob job;
    if (!OpenTextPage(job))
        return false;
    return PrintTextPage(job, lines, TextPrinter(), [this](const print::SendResult& sent) { ShowSendFailure(sent); });
}

bool TBWindow::WriteFile(const QString& path)
{
    QStringList lines;
    // A 0 in the page box counts as page 1, and the box is ignored while chSelPg is not ticked.
    const int startPage = chSelPg->isChecked() ? std::max(1, int(db::Val(txtPgNo->text()))) : 1;
    if (auto err = lib::Attempt([&] { lines = TextLines(startPage); })) {
        ShowFailure(*err);
        return false;
    }
    return WriteTextFile(path, lines);
}

} // namespace finals
