#pragma once
// The report's window on screen: the pages as they will print, with a tool bar to page,
// zoom, print, save a PDF copy and close. It shows the first page as soon as it is laid out
// and lays the rest out behind it in idle slices (the count then known); paging past what is
// laid out lays out on, the last page the whole report; closing it stops the rest. It can
// sit in the main window's MDI area or on its own. The tool bar is a plain row of buttons, so
// the window owns no hidden top-level popups.

#include "platform/report/Report.h"

#include <QAbstractScrollArea>
#include <QWidget>

class QAction;
class QLabel;
class QMdiArea;
class QTimer;

namespace report {

// The pages one under the other, each painted when it comes into view, with a grey margin
// around them; only pages laid out are shown, and coming near the last one lays out the next.
class PageView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit PageView(const Report& report, QWidget* parent = nullptr);

    qreal zoomFactor() const { return zoom_; }
    void setZoomFactor(qreal zoom);          // 1: the paper's own size on the screen
    void zoomIn(qreal factor = 1.25);
    void zoomOut(qreal factor = 1.25);
    void fitToWidth();                       // the page's width fills the view (also on resize)
    void fitInView();                        // the whole page in the view (also on resize)
    int currentPage() const { return current_; }   // from 1
    void setCurrentPage(int page);           // its top at the top of the view
    int pageCount() const { return shown_; } // the pages shown: those started
    // More pages were laid out (or every page again): the view takes them.
    void pagesChanged();
    // Another report in the view, as a new view would show it: its first page at the top,
    // fitted to the width, nothing painted yet.
    void setReport(const Report& report);
    // The report let go (the preview closed and kept): the view holds none until setReport.
    void releaseReport();
    bool holdsReport() const { return holds_; }
    bool painted() const { return painted_; }   // once painted on the screen

signals:
    void currentPageChanged();
    void firstPainted();

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    enum class Fit { Width, Page, None };
    QSizeF pageSize() const;                 // on the screen, pixels
    double pageTop(int page) const;          // from 0, in the scrolled contents
    void refit();
    void updateRange();
    void followScroll();
    void layOutNearView();

    Report report_;
    Fit fit_ = Fit::Width;
    qreal zoom_ = 1;
    int current_ = 1;
    int shown_ = 0;
    bool scrolling_ = false;                 // a scroll of our own: the current page stays
    bool painted_ = false;
    bool holds_ = true;                      // false once the report was let go
};

class ReportPreview : public QWidget {
    Q_OBJECT
public:
    explicit ReportPreview(const Report& report, QWidget* parent = nullptr);
    ~ReportPreview() override;

    const Report& report() const { return report_; }
    PageView* pages() const { return view_; }
    QWidget* toolBar() const { return toolBar_; }
    int CurrentPage() const;                   // from 1
    int PageCount() const;                     // the pages shown so far (the last may still take rows); every page once Whole

    // Kept by the window that asked for it: closing hides the preview (and its sub-window)
    // rather than deleting it, and lets its report go; that window shows its next report in it
    // (SetReport). Keep(false): deleted on closing, as a preview of its own is.
    void Keep(bool keep);
    bool Kept() const { return kept_; }
    // Closed and kept: hidden, holding no report.
    bool Closed() const { return !view_->holdsReport(); }
    // Shows another report as a new preview of it would: its title, its first page at the top
    // fitted to the width, the page label, the rest laid out behind the first screen.
    void SetReport(const Report& report);

signals:
    // The preview was closed (by its Close, Escape, its sub-window's close or the window
    // system's), whether it is deleted or kept.
    void closed();

public slots:
    void FirstPage();
    void PreviousPage();
    void NextPage();
    void LastPage();
    void ZoomIn();
    void ZoomOut();
    void FitWidth();
    void FitPage();
    // Print and Save as PDF show their failures in a box; both return false when nothing
    // was printed or written.
    bool PrintReport();
    bool SaveAsPdf();
    // Closes the preview (and its MDI sub-window); Escape does the same.
    void ClosePreview();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void goTo(int page);
    void updatePageLabel();
    void layOutMore();
    void begin();                              // the first page laid out and shown, the rest started

    Report report_;
    PageView* view_ = nullptr;
    QWidget* toolBar_ = nullptr;
    QLabel* pageLabel_ = nullptr;
    QTimer* rest_ = nullptr;                   // lays the rest out in idle slices, once the first screen is painted
    bool kept_ = false;
};

// The report on screen, as Render puts it there: in the MDI area when one is given (a
// sub-window of its own), else a window of its own; maximised either way, active, and
// returned. A kept preview closed earlier (Closed) in the same place shows the report rather
// than a new one; any other new preview is deleted when it is closed.
ReportPreview* ShowPreview(const Report& report, QMdiArea* area, ReportPreview* closed = nullptr);

// While the preview is open, the window that asked for it (a report's output window) does not
// stay above the preview: a window of its own hides, a child window of the main window's area
// stays under the preview; either comes back, active, with its focus where it was, when the
// preview closes (or is deleted open). Nothing for a preview inside that window, or a modal
// window.
// `hadFocus`: the asker's control that had the focus before the preview showed (else the one
// that has it now).
void StepAsideWhilePreviewing(QWidget* asker, ReportPreview* preview, QWidget* hadFocus = nullptr);

} // namespace report
