#include "platform/report/ReportPreview.h"

#include "platform/report/PrintDialogs.h"
#include "platform/report/ReportFile.h"
#include "platform/ui/Form.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/SolidScrollBars.h"
#include "platform/report/PreviewBar.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QStaticText>
#include <QStyle>
#include <QStyleOptionToolButton>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace report {

namespace {

constexpr int kMargin = 12;   // around the pages, pixels
constexpr int kGap = 12;      // between two pages

// Runs a scroll of the view's own without taking it for the user's.
class OwnScroll {
public:
    explicit OwnScroll(bool& flag) : flag_(flag), was_(flag) { flag_ = true; }
    ~OwnScroll() { flag_ = was_; }

private:
    bool& flag_;
    bool was_;
};

using previewbar::CloseButton;
using previewbar::PageLabel;
using previewbar::PreviewBar;

} // namespace

PageView::PageView(const Report& report, QWidget* parent) : QAbstractScrollArea(parent), report_(report)
{
    setObjectName(QStringLiteral("pvwPages"));
    setFrameShape(QFrame::NoFrame);   // the grey margin sets the pages off
    setFocusPolicy(Qt::StrongFocus);
    // The view paints every pixel of its viewport (paintEvent): nothing is filled under it.
    viewport()->setAutoFillBackground(false);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    verticalScrollBar()->setSingleStep(20);
    horizontalScrollBar()->setSingleStep(20);
    ui::UseSolidScrollBars(this);
}

QSizeF PageView::pageSize() const
{
    if (!holds_)
        return QSizeF();
    const QSizeF paper = report_.LaidSoFar().paper;   // layout units
    const double perUnit = zoom_ * viewport()->logicalDpiX() / kUnitsPerInch;
    return QSizeF(paper.width() * perUnit, paper.height() * perUnit * viewport()->logicalDpiY() / viewport()->logicalDpiX());
}

double PageView::pageTop(int page) const
{
    return kMargin + page * (pageSize().height() + kGap);
}

void PageView::refit()
{
    const QSizeF paper = holds_ ? report_.LaidSoFar().paper : QSizeF();
    if (fit_ == Fit::None || paper.isEmpty())
        return;
    const double perUnit = double(viewport()->logicalDpiX()) / kUnitsPerInch;
    const double byWidth = (viewport()->width() - 2 * kMargin) / (paper.width() * perUnit);
    const double byHeight = (viewport()->height() - 2 * kMargin) / (paper.height() * perUnit);
    const double zoom = fit_ == Fit::Width ? byWidth : std::min(byWidth, byHeight);
    if (zoom > 0.02)
        zoom_ = zoom;
}

void PageView::updateRange()
{
    const QSizeF page = pageSize();
    const int height = shown_ > 0 ? int(std::ceil(2 * kMargin + shown_ * page.height() + (shown_ - 1) * kGap)) : 0;
    // A page fitted to the width fills it to a fraction of a pixel: no scroll across for that.
    const int width = int(std::lround(page.width() + 2 * kMargin));
    OwnScroll own(scrolling_);
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setRange(0, std::max(0, height - viewport()->height()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    horizontalScrollBar()->setRange(0, std::max(0, width - viewport()->width()));
}

void PageView::pagesChanged()
{
    shown_ = holds_ ? report_.PagesStarted() : 0;
    refit();
    updateRange();
    current_ = std::clamp(current_, 1, std::max(1, shown_));
    viewport()->update();
}

void PageView::setReport(const Report& report)
{
    report_ = report;
    holds_ = true;
    fit_ = Fit::Width;
    zoom_ = 1;
    current_ = 1;
    shown_ = 0;
    painted_ = false;
    OwnScroll own(scrolling_);
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
}

void PageView::releaseReport()
{
    report_ = Report();
    holds_ = false;
    shown_ = 0;
}

void PageView::setZoomFactor(qreal zoom)
{
    fit_ = Fit::None;
    zoom_ = std::clamp(zoom, 0.05, 20.0);
    updateRange();
    setCurrentPage(current_);
}

void PageView::zoomIn(qreal factor)
{
    setZoomFactor(zoom_ * factor);
}

void PageView::zoomOut(qreal factor)
{
    setZoomFactor(zoom_ / factor);
}

void PageView::fitToWidth()
{
    fit_ = Fit::Width;
    refit();
    updateRange();
    setCurrentPage(current_);
}

void PageView::fitInView()
{
    fit_ = Fit::Page;
    refit();
    updateRange();
    setCurrentPage(current_);
}

void PageView::setCurrentPage(int page)
{
    current_ = std::clamp(page, 1, std::max(1, shown_));
    {
        OwnScroll own(scrolling_);
        verticalScrollBar()->setValue(int(std::lround(pageTop(current_ - 1) - kMargin)));
    }
    viewport()->update();
    emit currentPageChanged();
}

void PageView::followScroll()
{
    // The page at a third of the view's height is the one being read.
    const double h = pageSize().height() + kGap;
    if (h <= 0 || shown_ == 0)
        return;
    const double at = verticalScrollBar()->value() + viewport()->height() / 3.0 - kMargin;
    const int page = std::clamp(int(at / h) + 1, 1, shown_);
    if (page != current_) {
        current_ = page;
        emit currentPageChanged();
    }
}

void PageView::layOutNearView()
{
    // The last page shown in view: the next one is laid out (one more each time).
    const double h = pageSize().height() + kGap;
    if (!holds_ || report_.Whole() || h <= 0)
        return;
    const double bottom = verticalScrollBar()->value() + viewport()->height();
    if (shown_ > 0 && pageTop(shown_ - 1) > bottom)
        return;
    try {
        report_.EnsurePage(shown_);
    } catch (const ReportError&) {
        return;   // the preview's own slices report it
    }
    if (report_.PagesStarted() != shown_)
        pagesChanged();
}

void PageView::scrollContentsBy(int, int)
{
    viewport()->update();
    if (!scrolling_) {
        followScroll();
        layOutNearView();
    }
}

void PageView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    refit();
    updateRange();
    // Before the user scrolled within it, the page stays at the top of the view.
    setCurrentPage(current_);
}

void PageView::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    painter.setClipRect(event->rect());   // a page draws only its bands in view
    const QColor margin(128, 128, 128), shadow(80, 80, 80);
    const QRect all = viewport()->rect();
    const QSizeF page = pageSize();
    if (shown_ == 0 || page.isEmpty()) {
        painter.fillRect(all, margin);
        return;
    }
    const double step = page.height() + kGap;
    const double top = verticalScrollBar()->value();
    const double left = std::lround(page.width() + 2 * kMargin) <= viewport()->width()
                            ? (viewport()->width() - page.width()) / 2
                            : kMargin - horizontalScrollBar()->value();
    // The grey margin goes around the pages and their shadows, not under them: each pixel is
    // filled once. The fills are whole pixels, each edge rounded as a fill rounds it.
    const auto fill = [&painter](int x1, int y1, int x2, int y2, const QColor& colour) {
        if (x2 > x1 && y2 > y1)
            painter.fillRect(QRect(x1, y1, x2 - x1, y2 - y1), colour);
    };
    constexpr int kShadow = 3;
    const int x1 = int(std::lround(left)), x2 = int(std::lround(left + page.width()));
    fill(all.left(), all.top(), x1, all.bottom() + 1, margin);
    fill(x2 + kShadow, all.top(), all.right() + 1, all.bottom() + 1, margin);
    int y = all.top();   // the pages' column is painted down to here
    const int first = std::max(0, int((top - kMargin) / step));
    for (int p = first; p < shown_; ++p) {
        const QRectF rect(left, pageTop(p) - top, page.width(), page.height());
        if (rect.top() > viewport()->height())
            break;
        const int y1 = int(std::lround(rect.top())), y2 = int(std::lround(rect.bottom()));
        fill(x1, y, x2 + kShadow, y1, margin);
        fill(x2, y1, x2 + kShadow, y1 + kShadow, margin);
        fill(x2, y1 + kShadow, x2 + kShadow, y2 + kShadow, shadow);
        fill(x1, y2, x1 + kShadow, y2 + kShadow, margin);
        fill(x1 + kShadow, y2, x2, y2 + kShadow, shadow);
        fill(x1, y1, x2, y2, Qt::white);
        y = y2 + kShadow;
        try {
            report_.PaintPage(painter, p, rect);
        } catch (const ReportError&) {
            // The preview's own slices report a row that cannot be read.
        }
    }
    fill(x1, y, x2 + kShadow, all.bottom() + 1, margin);
    if (!painted_) {
        painted_ = true;
        emit firstPainted();
    }
}

ReportPreview::ReportPreview(const Report& report, QWidget* parent)
    : QWidget(parent), report_(report)
{
    setObjectName(QStringLiteral("ReportPreview"));
    setWindowTitle(report_.Title());

    // The tool bar and the view cover the window whole: the window fills no background under
    // them (the tool bar fills its own), nor does the window that holds it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    auto* bar = new PreviewBar(this);
    toolBar_ = bar;
    toolBar_->setObjectName(QStringLiteral("tbrPreview"));
    view_ = new PageView(report_, this);

    // Each action takes its text, tip and keys before the bar shows it.
    auto add = [this](const char* name, const QString& text, const QKeySequence& key, auto slot,
                      const QString& tip = QString()) {
        auto* a = new QAction(text, this);
        a->setObjectName(QLatin1String(name));
        if (!tip.isEmpty())
            a->setToolTip(tip);
        if (!key.isEmpty()) {
            a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
            a->setShortcut(key);
        }
        addAction(a);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    constexpr int kGroupGap = 12;   // between groups of buttons
    bar->AddButton(add("actFirst", QStringLiteral("|<"), QKeySequence(Qt::CTRL | Qt::Key_Home), &ReportPreview::FirstPage,
                       QStringLiteral("First page")));
    bar->AddButton(add("actPrevious", QStringLiteral("<"), QKeySequence(Qt::Key_PageUp), &ReportPreview::PreviousPage,
                       QStringLiteral("Previous page")));
    pageLabel_ = new PageLabel(toolBar_);
    pageLabel_->setObjectName(QStringLiteral("lblPage"));
    pageLabel_->setMinimumWidth(110);
    bar->AddWidget(pageLabel_);
    bar->AddButton(add("actNext", QStringLiteral(">"), QKeySequence(Qt::Key_PageDown), &ReportPreview::NextPage,
                       QStringLiteral("Next page")));
    bar->AddButton(add("actLast", QStringLiteral(">|"), QKeySequence(Qt::CTRL | Qt::Key_End), &ReportPreview::LastPage,
                       QStringLiteral("Last page")));
    bar->AddButton(add("actZoomOut", QStringLiteral("Zoom -"), QKeySequence(QKeySequence::ZoomOut), &ReportPreview::ZoomOut),
                   kGroupGap);
    bar->AddButton(add("actZoomIn", QStringLiteral("Zoom +"), QKeySequence(QKeySequence::ZoomIn), &ReportPreview::ZoomIn));
    bar->AddButton(add("actFitWidth", QStringLiteral("Page Width"), QKeySequence(), &ReportPreview::FitWidth));
    bar->AddButton(add("actFitPage", QStringLiteral("Whole Page"), QKeySequence(), &ReportPreview::FitPage));
    bar->AddButton(add("actPrint", QStringLiteral("&Print..."), QKeySequence(QKeySequence::Print), &ReportPreview::PrintReport),
                   kGroupGap);
    bar->AddButton(add("actSavePdf", QStringLiteral("Save as P&DF..."), QKeySequence(), &ReportPreview::SaveAsPdf));
    bar->AddStretch();
    // Close is a button of its own: Escape presses it.
    QAction* close = add("actClose", QStringLiteral("&Close"), QKeySequence(), &ReportPreview::ClosePreview);
    auto* closeButton = new CloseButton(toolBar_);
    closeButton->setDefaultAction(close);
    closeButton->setAutoRaise(true);
    bar->AddWidget(closeButton);
    // Escape closes the preview, as its Close button does.
    ui::SetCancelButton(this, closeButton);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolBar_);
    layout->addWidget(view_, 1);
    setFocusProxy(view_);

    connect(view_, &PageView::currentPageChanged, this, &ReportPreview::updatePageLabel);
    rest_ = new QTimer(this);
    rest_->setInterval(0);
    connect(rest_, &QTimer::timeout, this, &ReportPreview::layOutMore);
    connect(view_, &PageView::firstPainted, rest_, qOverload<>(&QTimer::start));
    begin();
    resize(900, 700);
}

void ReportPreview::begin()
{
    // The first page is started; its first paint lays it out as deep as the view shows it.
    try {
        report_.EnsureTop(0, 0);
    } catch (const ReportError& e) {
        ui::MsgBox(e.text(), ui::vbCritical, report_.Title());
    }
    view_->pagesChanged();
    updatePageLabel();
    if (!report_.Whole())
        rest_->start();
}

void ReportPreview::SetReport(const Report& report)
{
    rest_->stop();
    report_ = report;
    setWindowTitle(report_.Title());
    view_->setReport(report_);
    begin();
}

void ReportPreview::Keep(bool keep)
{
    kept_ = keep;
    setAttribute(Qt::WA_DeleteOnClose, !keep);
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()); sub && sub->widget() == this)
        sub->setAttribute(Qt::WA_DeleteOnClose, !keep);
}

void ReportPreview::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    // What is still to lay out stops with the window; a kept one lets its report (and the rows
    // it still had to read) go at once, as a deleted one does.
    rest_->stop();
    if (kept_) {
        view_->releaseReport();
        report_ = Report();
    }
    emit closed();
}

// One idle slice of the rest: reading first, then pages; the view takes new pages as they
// come, and every page again when the report was laid out anew (fitted to every row).
void ReportPreview::layOutMore()
{
    if (Closed()) {
        rest_->stop();
        return;
    }
    // The first screen first: a preview on the screen lays the rest out once its view has been
    // painted (which starts the slices again).
    if (!report_.Whole() && view_->isVisible() && !view_->painted()) {
        rest_->stop();
        return;
    }
    const Layout* before = &report_.LaidSoFar();
    const int pages = report_.PagesLaidOut();
    bool whole = true;
    try {
        whole = report_.LayOutSome(20);
    } catch (const ReportError& e) {
        rest_->stop();
        ui::MsgBox(e.text(), ui::vbCritical, report_.Title());
        return;
    }
    if (whole)
        rest_->stop();
    if (whole || pages != report_.PagesLaidOut() || before != &report_.LaidSoFar() ||
        view_->pageCount() != report_.PagesStarted()) {
        view_->pagesChanged();
        updatePageLabel();
    }
}

ReportPreview::~ReportPreview() = default;

int ReportPreview::CurrentPage() const
{
    return view_->currentPage();
}

int ReportPreview::PageCount() const
{
    return report_.PagesStarted();
}

void ReportPreview::goTo(int page)
{
    try {
        if (page > report_.PagesLaidOut())
            report_.EnsurePage(page - 1);
    } catch (const ReportError& e) {
        ui::MsgBox(e.text(), ui::vbCritical, report_.Title());
    }
    if (view_->pageCount() != report_.PagesStarted())
        view_->pagesChanged();
    view_->setCurrentPage(page);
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
    // The last page is known once every page is laid out.
    int last = report_.PagesLaidOut();
    try {
        last = report_.PageCount();
    } catch (const ReportError& e) {
        ui::MsgBox(e.text(), ui::vbCritical, report_.Title());
    }
    goTo(last);
}

void ReportPreview::ZoomIn()
{
    view_->zoomIn(1.25);
}

void ReportPreview::ZoomOut()
{
    view_->zoomOut(1.25);
}

void ReportPreview::FitWidth()
{
    view_->fitToWidth();
}

void ReportPreview::FitPage()
{
    view_->fitInView();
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
        AnnounceReportFile(file.path);
        return true;
    } catch (const ReportError& e) {
        ui::MsgBox(e.text(), ui::vbCritical, QStringLiteral("Save as PDF"));
    }
    return false;
}

void ReportPreview::ClosePreview()
{
    // A kept window of its own closes as a window closes, but only hides: its window-system
    // window stays made for the next report.
    if (kept_ && isWindow()) {
        QCloseEvent event;
        QCoreApplication::sendEvent(this, &event);
        if (event.isAccepted())
            hide();
        return;
    }
    ui::Unload(this);
}

ReportPreview* ShowPreview(const Report& report, QMdiArea* area, ReportPreview* closed)
{
    auto* sub = closed ? qobject_cast<QMdiSubWindow*>(closed->parentWidget()) : nullptr;
    const bool samePlace = closed && (sub ? sub->widget() == closed && sub->mdiArea() == area : !area && closed->isWindow());
    ReportPreview* preview = nullptr;
    if (samePlace && closed->Closed()) {
        preview = closed;
        preview->SetReport(report);
        // Its sub-window's close hid it inside the sub-window as well.
        if (sub)
            preview->show();
    } else {
        preview = report.Preview();
        preview->setAttribute(Qt::WA_DeleteOnClose);
        sub = nullptr;
        if (area) {
            sub = area->addSubWindow(preview);
            sub->setAttribute(Qt::WA_DeleteOnClose);
        }
    }
    if (sub) {
        sub->showMaximized();
        area->setActiveSubWindow(sub);
    } else {
        preview->showMaximized();
    }
    return preview;
}

void StepAsideWhilePreviewing(QWidget* asker, ReportPreview* preview, QWidget* hadFocus)
{
    if (!asker || !preview || asker->isModal() || asker == preview || asker->isAncestorOf(preview))
        return;
    // The control that had the focus gets it back, once the preview's own going is over (the
    // main window would otherwise give it to another of its windows). A child window of the
    // main window's area has none once the preview's sub-window is active: the asker names it.
    QPointer<QWidget> focus = hadFocus ? hadFocus : asker->focusWidget();
    // A child window of the main window's area stays under the preview, which opens above it;
    // a window of its own steps aside.
    auto* sub = qobject_cast<QMdiSubWindow*>(asker->parentWidget());
    const bool inArea = sub && sub->widget() == asker && sub->mdiArea();
    if (!inArea)
        asker->hide();
    QPointer<QWidget> back(asker);
    // The preview's closing brings the window back (a kept preview lives on, hidden), and so
    // does its going while open; whichever comes first, once.
    struct Watch {
        QMetaObject::Connection closed, gone;
    };
    auto watch = std::make_shared<Watch>();
    const auto comeBackOnce = [watch, back, focus, inArea] {
        QObject::disconnect(watch->closed);
        QObject::disconnect(watch->gone);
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
    };
    watch->closed = QObject::connect(preview, &ReportPreview::closed, asker, comeBackOnce);
    watch->gone = QObject::connect(preview, &QObject::destroyed, asker, comeBackOnce);
}

void ReportPreview::updatePageLabel()
{
    if (Closed())
        return;
    // Until every page is laid out the count is the pages known so far and more: "Page 1 of 3+".
    if (report_.Whole())
        pageLabel_->setText(QStringLiteral("Page %1 of %2").arg(CurrentPage()).arg(report_.PagesLaidOut()));
    else
        pageLabel_->setText(QStringLiteral("Page %1 of %2+").arg(CurrentPage()).arg(report_.LaidSoFar().pages.size()));
}

} // namespace report
