#include "reports/books/BookWindow.h"

#include "reports/books/BookList.h"
#include "lib/AppState.h"
#include "lib/LibErrors.h"
#include "lib/PrnSettings.h"
#include "lib/ReportConnections.h"
#include "platform/db/Connection.h"
#include "platform/report/PrintDialogs.h"
#include "platform/report/ReportFile.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/ui/MsgBox.h"
#include "printing/text/TextPrintJob.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QTimer>
#include <QDateEdit>
#include <QFileInfo>
#include <QPrinter>
#include <QProgressBar>
#include <QRadioButton>

namespace books {

BookWindow::BookWindow(Book book, lib::AccountSource accounts, QWidget* parent)
    : lib::DestinationWindow(std::move(accounts), QStringLiteral("Account"), QStringLiteral("To Date"), true, parent),
      book_(book)
{
    KeepRunsIn(QStringLiteral("ActLedg"), QStringLiteral("ActLedgId"));
    AddCostCentres(book == Book::Cash ? "CboCost" : "cboCost");
    FitDatesOnLeave();
    pg->hide();
}

void BookWindow::Form_Load()
{
    LoadFrame(Dates::InYear);
}

BookCriteria BookWindow::RunCriteria() const
{
    const lib::AppState& s = App::state();
    BookCriteria c;
    c.book = book_;
    c.newId = s.intNewId;
    c.oldId = s.intOldId;
    c.sttsId = s.strSttsId;
    c.actId = ChosenId();
    c.from = DTPFrDt->date();
    c.to = DTPToDt->date();
    c.costId = ChosenCostId();
    return c;
}

void BookWindow::ShowBuildFailure(const lib::LibError& err) const
{
    lib::ShowNamedInfoBox(book_ == Book::Cash ? QStringLiteral("(ProsLedg)") : QStringLiteral("(Pros Ledg)"), err);
}

std::optional<bool> BookWindow::PrintOtherwise()
{
    if (ChosenId() <= 0) {
        ui::MsgBox(QStringLiteral("Please select account."), ui::vbInformation, QStringLiteral("Message"));
        cmbActName->setFocus();
        return false;
    }
    if (!PeriodValid())
        return false;
    // The output is checked before the run is built.
    std::optional<QString> file;
    int startPage = 1;
    if (optFile->isChecked()) {
        file = CheckedFileName(true);
        if (!file)
            return false;
    } else if (optPrinter->isChecked()) {
        const std::optional<int> page = StartPage();
        if (!page)
            return false;
        startPage = *page;
    }
    // The screen's list shows the run's first rows while the rest is written behind it; every
    // other output waits for the whole run.
    if (!Build(!optScreen->isChecked()))
        return false;
    if (optScreen->isChecked()) {
        ShowOnScreen();
        return true;
    }
    if (file)
        return WriteFile(*file);
    if (optTextMode->isChecked())
        return PrintText(startPage);
    QPrinter printer(QPrinter::HighResolution);
    std::optional<bool> drawn;
    try {
        const std::vector<BookRow> rows = ReadBookRun(App::state().cnDataWork, runKey_);
        if (book_ == Book::Ledger)
            return std::nullopt;   // the ledger's template, previewed
        if (!report::CurrentPrintDialogs().ChoosePrinter(printer, this))
            return false;
        drawn = DrawPages(printer, rows, startPage);
        if (drawn.value_or(false))
            report::AnnouncePrinterFile(printer);
    } catch (const std::exception& e) {
        lib::ShowNamedInfoBox(QStringLiteral("(Print LedgerW)"), e);
        return false;
    }
    return drawn.value_or(false);
}

BookWindow::~BookWindow()
{
    // The run's rows go with the window, unless a list shows them: the list keeps the run
    // (and its fill, while it writes) and deletes it when done with it.
    if (KeepRunInList()) {
        runKey_ = 0;
        for (std::int64_t key : earlierDeletes_)
            BookListModel::DeleteBehind(key);
    }
}

bool BookWindow::KeepRunInList()
{
    std::unique_ptr<BookRunFill> fill;
    if (fill_ && fill_->Key() == runKey_) {
        // The earlier runs the fill still deletes stay with the window.
        earlierDeletes_ = fill_->TakeDeletes();
        fill = std::move(fill_);
    }
    const bool kept = BookListModel::KeepRun(runKey_, fill);
    if (fill) {
        fill->AddDeletes(earlierDeletes_);
        earlierDeletes_.clear();
        fill_ = std::move(fill);
    }
    return kept;
}

bool BookWindow::Build(bool whole)
{
    lib::AppState& s = App::state();
    // The bar for a whole run; the screen's first window is written at once, before a
    // bar could show.
    pg->setRange(0, 1);
    pg->setValue(0);
    pg->setVisible(whole);
    const BookCriteria c = RunCriteria();
    std::unique_ptr<BookRunFill> fill;
    // A list showing the run keeps it: the new run deletes it only when no list shows it.
    const bool kept = KeepRunInList();
    std::vector<std::int64_t> olds = std::exchange(earlierDeletes_, {});
    if (!kept)
        olds.push_back(runKey_);
    const std::optional<lib::LibError> err = lib::Attempt([&] {
        fill = std::make_unique<BookRunFill>(lib::ReportYear(), s.cnMaster, s.cnDataWork, c, book_ == Book::Ledger,
                                             olds);
        // A failure leaves nothing of the new run and keeps the previous one. The screen's
        // first window holds the rows its list asks for before the first page
        // (BookLines::WriteAhead).
        fill->Start(whole, BookRunFill::kFirstWindow);
        pg->setValue(pg->maximum());
    });
    pg->hide();
    if (err) {
        // The previous runs stay (a kept one with its list).
        if (!kept && !olds.empty())
            olds.pop_back();
        if (fill_)
            fill_->AddDeletes(olds);
        else
            earlierDeletes_ = olds;
        ShowBuildFailure(*err);
        return false;
    }
    // The previous fill's runs not yet deleted go behind the new one.
    if (fill_)
        fill->AddDeletes(fill_->TakeDeletes());
    fill_ = std::move(fill);
    runKey_ = fill_->Key();
    if (!behind_) {
        behind_ = new QTimer(this);
        connect(behind_, &QTimer::timeout, this, [this] { Behind(); });
    }
    behind_->start(0);
    return true;
}

void BookWindow::Behind()
{
    QElapsedTimer slice;
    slice.start();
    bool more = fill_ != nullptr;
    const std::optional<lib::LibError> err = lib::Attempt([&] {
        // A slice short enough for the list to follow the clerk's keys and scrolling.
        while (more && slice.elapsed() < kBehindSliceMs) {
            if (fill_->Failed())
                more = false;
            else if (!fill_->Whole())
                fill_->StepWhile([&] { return slice.elapsed() < kBehindSliceMs; });
            else
                more = fill_->DeleteStep();
        }
    });
    if (!more || err)
        behind_->stop();
    if (err)
        ShowBuildFailure(*err);
}

bool BookWindow::PrintText(int startPage)
{
    std::vector<BookRow> rows;
    if (auto err = lib::Attempt([&] { rows = ReadBookRun(App::state().cnDataWork, runKey_); })) {
        lib::ShowNamedInfoBox(QStringLiteral("(Printing)"), *err);
        return false;
    }
    printing::TextPrintJob job;
    if (!job.OpenIn(sys::ProgramFolder(), PageFileName()))
        return false;
    for (const QString& line : TextLines(rows, startPage))
        job.Line(line);
    if (!job.Finish(true))
        return false;
    report::AnnouncePrintedFile(job.Path(), lib::GetPrnName(App::state().intNewId));
    return true;
}

bool BookWindow::WriteFile(const QString& path)
{
    std::vector<BookRow> rows;
    if (auto err = lib::Attempt([&] { rows = ReadBookRun(App::state().cnDataWork, runKey_); })) {
        lib::ShowNamedInfoBox(QStringLiteral("(Printing)"), *err);
        return false;
    }
    const QFileInfo info(path);
    report::MakeReportFolder({path, QString()});
    printing::TextPrintJob job;
    if (!job.OpenIn(info.absolutePath(), info.fileName()))
        return false;
    for (const QString& line : TextLines(rows, 1))
        job.Line(line);
    if (!job.Finish(false))
        return false;
    report::AnnounceReportFile(path);
    return true;
}

std::optional<report::Request> BookWindow::ReportRequest()
{
    return std::nullopt;
}

} // namespace books
