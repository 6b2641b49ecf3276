#include "lib/ReportOutputWindow.h"

#include "lib/LeaveChecks.h"
#include "lib/LibErrors.h"
#include "lib/ReportConnections.h"
#include "lib/YearPickers.h"
#include "platform/report/PrintDialogs.h"
#include "platform/report/ReportError.h"
#include "platform/report/ReportFile.h"
#include "platform/report/ReportPreview.h"
#include "platform/ui/Form.h"
#include "platform/ui/MsgBox.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace lib {

namespace {

// The preview of the last Ok, closed and kept for the next; nullptr when there is none.
report::ReportPreview* ClosedPreview(const QPointer<report::ReportPreview>& kept)
{
    return kept && kept->Closed() ? kept.data() : nullptr;
}

// The preview kept for the next Ok: the one kept before goes (closed) or is let go (open).
void KeepPreview(QPointer<report::ReportPreview>& kept, report::ReportPreview* preview)
{
    if (kept && kept != preview) {
        if (!kept->Closed()) {
            kept->Keep(false);
        } else if (auto* sub = qobject_cast<QMdiSubWindow*>(kept->parentWidget()); sub && sub->widget() == kept) {
            sub->deleteLater();
        } else {
            kept->deleteLater();
        }
    }
    kept = preview;
    if (preview)
        preview->Keep(true);
}

// The MDI area of the main window the report window belongs to, if any.
QMdiArea* PreviewArea(QWidget* window)
{
    for (QWidget* w = window; w; w = w->parentWidget())
        if (auto* main = qobject_cast<QMainWindow*>(w))
            return qobject_cast<QMdiArea*>(main->centralWidget());
    return nullptr;
}

// The controls of the window in its tab order.
QList<QWidget*> TabChain(QWidget* window)
{
    QList<QWidget*> chain;
    for (QWidget* w = window->nextInFocusChain(); w && w != window && chain.size() < 10000; w = w->nextInFocusChain())
        if (window->isAncestorOf(w) && !chain.contains(w))
            chain << w;
    return chain;
}

bool Inside(const QWidget* w, const QList<QWidget*>& frames)
{
    for (const QWidget* f : frames)
        if (f && (w == f || f->isAncestorOf(w)))
            return true;
    return false;
}

} // namespace

void ArrangeCriteriaWalk(QWidget* window, const QList<QWidget*>& outputFrames, const QList<QWidget*>& lastButtons)
{
    // The output choices and the window's Ok and Close come after the window's own boxes,
    // whatever order they were made in: the walk begins in the first box of the criteria.
    const QList<QWidget*> chain = TabChain(window);
    QList<QWidget*> tail;
    QWidget* last = nullptr;
    // (Qt's tab order leaves out controls that take no focus: they have no place in it.)
    for (QWidget* w : chain) {
        if (w->focusPolicy() == Qt::NoFocus)
            continue;
        if (Inside(w, outputFrames))
            tail << w;
        else if (!lastButtons.contains(w) && (w->focusPolicy() & Qt::TabFocus))
            last = w;
    }
    for (QWidget* b : lastButtons)
        if (b)
            tail << b;
    if (last)
        for (QWidget* t : tail) {
            QWidget::setTabOrder(last, t);
            last = t;
        }
    // A button of the criteria (Advance Search, Transaction Options, Calculate) is pressed by
    // its access key or the mouse; Enter and Tab pass it, so the walk never presses one.
    for (QPushButton* b : window->findChildren<QPushButton*>()) {
        if (lastButtons.contains(b) || Inside(b, outputFrames) || b->window() != window->window())
            continue;
        if (b->text().contains(QLatin1Char('&')) && (b->focusPolicy() & Qt::TabFocus))
            b->setFocusPolicy(Qt::ClickFocus);
    }
}

namespace {

void CollectInLayoutOrder(QLayout* layout, QList<QWidget*>& into)
{
    for (int i = 0; layout && i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (QWidget* w = item->widget()) {
            if (w->focusPolicy() != Qt::NoFocus)
                into << w;
            else
                CollectInLayoutOrder(w->layout(), into);
        } else {
            CollectInLayoutOrder(item->layout(), into);
        }
    }
}

} // namespace

QWidget* WalkInLayoutOrder(QWidget* after, QLayout* layout)
{
    QList<QWidget*> boxes;
    CollectInLayoutOrder(layout, boxes);
    for (QWidget* w : boxes) {
        if (after && w != after)
            QWidget::setTabOrder(after, w);
        after = w;
    }
    return after;
}

// Keeps what the library sets on the report control before a run and applies it to the
// preview window that run puts on screen.
class ReportOutputWindow::CrControl : public QObject, public ReportWindow {
public:
    explicit CrControl(QObject* parent) : QObject(parent)
    {
        setObjectName(QStringLiteral("Cr"));
        setProperty(kReportControlProperty, true);
    }
    void SetWindowOption(Option, bool) override {}
    void SetWindowState(WindowState state) override { state_ = state; }
    void Apply(QWidget* window) const
    {
        if (state_ == WindowState::Maximized)
            window->showMaximized();
        else if (state_ == WindowState::Minimized)
            window->showMinimized();
    }

private:
    WindowState state_ = WindowState::Normal;
};

ReportOutputWindow::ReportOutputWindow(QWidget* parent) : QDialog(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setProperty(ui::kCriteriaWindowProperty, true);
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
    cr_ = new CrControl(this);
    Cr = cr_;

    auto* buttons = ui::ButtonRow({cmdOk, cmdClose});
    buttons->setObjectName(QStringLiteral("buttons"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fraOutPut);
    layout->addStretch();
    layout->addLayout(buttons);

    // Escape closes the window.
    ui::SetCancelButton(this, cmdClose);
    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, &ReportOutputWindow::cmdClose_Click);
    optScreen->setChecked(true);
}

ReportOutputWindow::~ReportOutputWindow()
{
    // The preview kept for the next Ok goes with the window; one still open stays open and
    // goes when it is closed.
    KeepPreview(preview_, nullptr);
}

std::vector<QRadioButton*> ReportOutputWindow::AddPrintModes(
    std::initializer_list<std::pair<const char*, const char*>> modes)
{
    frPrMode = new QGroupBox(QStringLiteral("Print Mode"), this);
    frPrMode->setObjectName(QStringLiteral("frPrMode"));
    auto* column = new QVBoxLayout(frPrMode);
    std::vector<QRadioButton*> made;
    for (const auto& [name, caption] : modes) {
        auto* option = new QRadioButton(QString::fromLatin1(caption), frPrMode);
        option->setObjectName(QString::fromLatin1(name));
        column->addWidget(option);
        made.push_back(option);
    }
    if (auto* box = qobject_cast<QVBoxLayout*>(layout()))
        box->insertWidget(1, frPrMode);
    optScreen->setChecked(true);
    if (!made.empty())
        made.front()->setChecked(true);
    const auto follow = [this] {
        txtFileName->setEnabled(optFile->isChecked());
        frPrMode->setEnabled(optPrinter->isChecked());
    };
    for (QRadioButton* b : {optScreen, optPrinter, optFile})
        connect(b, &QRadioButton::toggled, this, follow);
    follow();
    return made;
}

void ReportOutputWindow::SetStartGeometry(int leftTwips, int topTwips, int widthTwips, int heightTwips)
{
    resize(ui::TwipsToPixels(widthTwips), ui::TwipsToPixels(heightTwips));
    startPlace_ = QPoint(ui::TwipsToPixels(leftTwips), ui::TwipsToPixels(topTwips));
}

void ReportOutputWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!walkArranged_) {
        walkArranged_ = true;
        OrderOwnBoxes();
        QList<QWidget*> frames{fraOutPut};
        for (QGroupBox* g : findChildren<QGroupBox*>(QStringLiteral("frPrMode")))
            frames << g;
        ArrangeCriteriaWalk(this, frames, {cmdOk, cmdClose});
    }
    if (startPlace_) {
        move(*startPlace_);
        startPlace_.reset();
    }
}

QString ReportOutputWindow::FailureLabel() const
{
    return QStringLiteral("Command Ok Click");
}

ReportWindow& ReportOutputWindow::ReportControl()
{
    return *cr_;
}

bool ReportOutputWindow::cmdOk_Click()
{
    // The box Ok left is checked as leaving it checks it, and a date of the year typed outside
    // it is fitted into it, before anything runs.
    if (!CheckBoxesLeftForOk(this))
        return false;
    FitYearPickers(this);
    if (const std::optional<bool> done = PrintOtherwise())
        return *done;
    // The output is checked before anything runs or is written.
    report::Destination destination = report::Destination::Window;
    QString fileName;
    if (optPrinter->isChecked()) {
        destination = PrinterDestination();
    } else if (optFile->isChecked()) {
        const std::optional<QString> file = CheckedFileName();
        if (!file)
            return false;
        fileName = *file;
        destination = report::Destination::File;
    }
    std::optional<report::QuietFileNotice> ownBox;
    if (destination == report::Destination::File && NamesOwnFile())
        ownBox.emplace();
    try {
        PrepareRun();
        const std::optional<report::Request> rq = ReportRequest();
        if (!rq)
            return false;
        const report::Connections cns = ReportConnections();
        if (destination == report::Destination::Window && isModal()) {
            // Shown while this window is modal, the preview is a window of its own over it,
            // and closes with it as a report control's window does.
            const report::Report rpt = report::Report::Prepare(*rq, cns);
            report::ReportPreview* preview = ClosedPreview(preview_);
            if (preview && preview->parentWidget() == this && preview->isWindow()) {
                preview->SetReport(rpt);
            } else {
                preview = rpt.Preview(this);
                preview->setWindowFlag(Qt::Window, true);
            }
            preview->setWindowTitle(rpt.Title());
            KeepPreview(preview_, preview);
            preview->showMaximized();
        } else if (destination == report::Destination::Window) {
            const QPointer<QWidget> hadFocus = focusWidget();
            Show(report::ShowPreview(report::Report::Prepare(*rq, cns), PreviewArea(this), ClosedPreview(preview_)),
                 hadFocus);
        } else {
            Show(report::Render(*rq, cns, destination, fileName, PreviewArea(this)));
        }
    } catch (const report::MissingTemplateError& e) {
        if (NamesMissingTemplate())
            ui::MsgBox(QStringLiteral("Following file is missing.\n\n") + e.path(),
                       ui::vbInformation, QStringLiteral("Information message"));
        else
            ShowFailure(LibError::From(e));
        return false;
    } catch (const std::exception& e) {
        ShowFailure(LibError::From(e));
        return false;
    }
    AfterRun(destination, fileName);
    return true;
}

void ReportOutputWindow::ShowFailure(const LibError& err)
{
    ShowNamedInfoBox(FailureLabel(), err);
}

std::optional<QString> ReportOutputWindow::CheckedFileName(bool plainRefusal)
{
    const QString fileName = txtFileName->text().trimmed();
    if (fileName.isEmpty()) {
        ui::MsgBox(QStringLiteral("Please enter correct file name."), ui::vbInformation,
                   QStringLiteral("Validation message"));
        txtFileName->setFocus();
        return std::nullopt;
    }
    // A name without a folder goes to the reports output folder; a data file or a file
    // of the program folder is never replaced.
    const report::ReportFile file = report::ResolveReportFile(fileName);
    if (file.Refused()) {
        if (plainRefusal)
            ui::MsgBox(QStringLiteral("Please enter correct file name."), ui::vbInformation,
                       QStringLiteral("Validation message"));
        else
            ui::MsgBox(file.refusal, ui::vbExclamation, QStringLiteral("Validation message"));
        txtFileName->setFocus();
        return std::nullopt;
    }
    return file.path + FileExtension();
}

void ReportOutputWindow::Show(report::ReportPreview* preview, QWidget* hadFocus)
{
    if (!preview)
        return;
    KeepPreview(preview_, preview);
    cr_->Apply(preview->parentWidget() ? preview->parentWidget() : preview);
    report::StepAsideWhilePreviewing(this, preview, hadFocus);
}

report::ReportPreview* ReportOutputWindow::LastPreview() const
{
    return preview_ && !preview_->Closed() ? preview_.data() : nullptr;
}

void ReportOutputWindow::cmdClose_Click()
{
    close();
}

QString ReportOutputWindow::ChooseFileName()
{
    return report::CurrentPrintDialogs().ChooseSaveFile(windowTitle(), txtFileName->text(),
                                                        QStringLiteral("PDF (*.pdf);;Text (*.txt)"), this);
}

} // namespace lib
