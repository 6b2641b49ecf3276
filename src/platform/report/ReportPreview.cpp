#include "platform/report/ReportPreview.h"

#include "platform/report/PrintDialogs.h"
#include "platform/report/ReportFile.h"
#include "platform/ui/Form.h"
#include "platform/ui/MsgBox.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QGraphicsView>
#include <QScrollBar>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace report {

namespace {

// Opens the preview at the top of its first page: the page view centres a page it goes to,
// which shows a page taller than the window from its middle. Each time the preview is shown
// or resized before the user pressed a key, a button or the wheel in it, the view goes back
// to the top.
class TopOfFirstPage : public QObject {
public:
    TopOfFirstPage(QWidget* preview, QPrintPreviewWidget* pages) : QObject(preview), pages_(pages)
    {
        preview->installEventFilter(this);
        pages->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::Resize:
            if (!moved_)
                QTimer::singleShot(0, this, [this] { ToTop(); });
            break;
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::Wheel:
            moved_ = true;
            break;
        default:
            break;
        }
        return false;
    }

private:
    void ToTop()
    {
        if (moved_ || !pages_)
            return;
        if (auto* view = pages_->findChild<QGraphicsView*>()) {
            if (!watching_) {
                watching_ = true;
                view->installEventFilter(this);
                view->viewport()->installEventFilter(this);
            }
            view->verticalScrollBar()->setValue(view->verticalScrollBar()->minimum());
            view->horizontalScrollBar()->setValue(view->horizontalScrollBar()->minimum());
        }
    }
    QPointer<QPrintPreviewWidget> pages_;
    bool moved_ = false;
    bool watching_ = false;
};

} // namespace

ReportPreview::ReportPreview(const Report& report, QWidget* parent)
    : QWidget(parent), report_(report), printer_(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    setObjectName(QStringLiteral("ReportPreview"));
    setWindowTitle(report_.Title());
    printer_->setPageLayout(report_.PageLayout());
    printer_->setFullPage(true);
    printer_->setDocName(report_.Title());

    toolBar_ = new QWidget(this);
    toolBar_->setObjectName(QStringLiteral("tbrPreview"));
    auto* bar = new QHBoxLayout(toolBar_);
    bar->setContentsMargins(4, 2, 4, 2);
    bar->setSpacing(2);
    preview_ = new QPrintPreviewWidget(printer_.get(), this);
    preview_->setObjectName(QStringLiteral("pvwPages"));
    preview_->setViewMode(QPrintPreviewWidget::SinglePageView);

    auto add = [this, bar](const char* name, const QString& text, const QKeySequence& key, auto slot) {
        auto* a = new QAction(text, this);
        a->setObjectName(QLatin1String(name));
        addAction(a);
        auto* button = new QToolButton(toolBar_);
        button->setDefaultAction(a);
        button->setAutoRaise(true);
        bar->addWidget(button);
        if (!key.isEmpty()) {
            a->setShortcut(key);
            a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        }
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    add("actFirst", QStringLiteral("|<"), QKeySequence(Qt::CTRL | Qt::Key_Home), &ReportPreview::FirstPage)
        ->setToolTip(QStringLiteral("First page"));
    add("actPrevious", QStringLiteral("<"), QKeySequence(Qt::Key_PageUp), &ReportPreview::PreviousPage)
        ->setToolTip(QStringLiteral("Previous page"));
    pageLabel_ = new QLabel(toolBar_);
    pageLabel_->setObjectName(QStringLiteral("lblPage"));
    pageLabel_->setMinimumWidth(110);
    pageLabel_->setAlignment(Qt::AlignCenter);
    bar->addWidget(pageLabel_);
    add("actNext", QStringLiteral(">"), QKeySequence(Qt::Key_PageDown), &ReportPreview::NextPage)
        ->setToolTip(QStringLiteral("Next page"));
    add("actLast", QStringLiteral(">|"), QKeySequence(Qt::CTRL | Qt::Key_End), &ReportPreview::LastPage)
        ->setToolTip(QStringLiteral("Last page"));
    bar->addSpacing(12);
    add("actZoomOut", QStringLiteral("Zoom -"), QKeySequence(QKeySequence::ZoomOut), &ReportPreview::ZoomOut);
    add("actZoomIn", QStringLiteral("Zoom +"), QKeySequence(QKeySequence::ZoomIn), &ReportPreview::ZoomIn);
    add("actFitWidth", QStringLiteral("Page Width"), QKeySequence(), &ReportPreview::FitWidth);
    add("actFitPage", QStringLiteral("Whole Page"), QKeySequence(), &ReportPreview::FitPage);
    bar->addSpacing(12);
    add("actPrint", QStringLiteral("&Print..."), QKeySequence(QKeySequence::Print), &ReportPreview::PrintReport);
    add("actSavePdf", QStringLiteral("Save as P&DF..."), QKeySequence(), &ReportPreview::SaveAsPdf);
    bar->addStretch(1);
    QAction* close = add("actClose", QStringLiteral("&Close"), QKeySequence(), &ReportPreview::ClosePreview);
    // Escape closes the preview, as its Close button does.
    for (QToolButton* button : toolBar_->findChildren<QToolButton*>())
        if (button->defaultAction() == close)
            ui::SetCancelButton(this, button);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolBar_);
    layout->addWidget(preview_, 1);

    connect(preview_, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter* printer) {
        try {
            report_.PaintPages(*printer);
        } catch (const ReportError&) {
            // The preview shows what it could draw; printing and saving report failures.
        }
    });
    connect(preview_, &QPrintPreviewWidget::previewChanged, this, &ReportPreview::updatePageLabel);
    preview_->setZoomMode(QPrintPreviewWidget::FitToWidth);
    preview_->updatePreview();
    updatePageLabel();
    new TopOfFirstPage(this, preview_);
    resize(900, 700);
}

ReportPreview::~ReportPreview() = default;

int ReportPreview::CurrentPage() const
{
    return preview_->currentPage();
}

int ReportPreview::PageCount() const
{
    return preview_->pageCount();
}

void ReportPreview::goTo(int page)
{
    preview_->setCurrentPage(std::clamp(page, 1, std::max(1, PageCount())));
    updatePageLabel();
}

void ReportPreview::FirstPage()
{
    goTo(1);
}

void ReportPreview::PreviousPage()
{
    goTo(CurrentPage() - 1);
}

void ReportPreview::NextPage()
{
    goTo(CurrentPage() + 1);
}

void ReportPreview::LastPage()
{
    goTo(PageCount());
}

void ReportPreview::ZoomIn()
{
    preview_->zoomIn(1.25);
}

void ReportPreview::ZoomOut()
{
    preview_->zoomOut(1.25);
}

void ReportPreview::FitWidth()
{
    preview_->fitToWidth();
}

void ReportPreview::FitPage()
{
    preview_->fitInView();
}

bool ReportPreview::PrintReport()
{
    try {
        return report_.Print(this);
    } catch (const ReportError& e) {
        ui::MsgBox(e.text(), ui::vbCritical, QStringLiteral("Print"));
    }
    return false;
}

bool ReportPreview::SaveAsPdf()
{
    const QString path = CurrentPrintDialogs().ChoosePdfFile(report_.Title() + QStringLiteral(".pdf"), this);
    if (path.isEmpty())
        return false;
    const ReportFile file = ResolveReportFile(path);
    if (file.Refused()) {
        ui::MsgBox(file.refusal, ui::vbExclamation, QStringLiteral("Save as PDF"));
        return false;
    }
    try {
        MakeReportFolder(file);
        report_.WritePdf(file.path);
        return true;
    } catch (const ReportError& e) {
        ui::MsgBox(e.text(), ui::vbCritical, QStringLiteral("Save as PDF"));
    }
    return false;
}

void ReportPreview::ClosePreview()
{
    ui::Unload(this);
}

void StepAsideWhilePreviewing(QWidget* asker, ReportPreview* preview)
{
    if (!asker || !preview || asker->isModal() || asker == preview || asker->isAncestorOf(preview))
        return;
    // The control that had the focus gets it back, once the preview's own going is over (the
    // main window would otherwise give it to another of its windows).
    QPointer<QWidget> focus = asker->focusWidget();
    // A child window of the main window's area stays under the preview, which opens above it;
    // a window of its own steps aside.
    auto* sub = qobject_cast<QMdiSubWindow*>(asker->parentWidget());
    const bool inArea = sub && sub->widget() == asker && sub->mdiArea();
    if (!inArea)
        asker->hide();
    QPointer<QWidget> back(asker);
    QObject::connect(preview, &QObject::destroyed, asker, [back, focus, inArea] {
        if (!back || QCoreApplication::closingDown())
            return;
        auto comeBack = [back, focus, inArea] {
            if (!back || !back->isVisible())
                return;
            if (auto* sub = inArea ? qobject_cast<QMdiSubWindow*>(back->parentWidget()) : nullptr)
                sub->mdiArea()->setActiveSubWindow(sub);
            back->raise();
            back->activateWindow();
            if (focus && back->isAncestorOf(focus) && focus->isEnabled() && focus->isVisible())
                focus->setFocus(Qt::ActiveWindowFocusReason);
        };
        if (!inArea)
            back->show();
        comeBack();
        QTimer::singleShot(0, back, comeBack);
    });
}

void ReportPreview::updatePageLabel()
{
    pageLabel_->setText(QStringLiteral("Page %1 of %2").arg(CurrentPage()).arg(PageCount()));
}

} // namespace report
