#pragma once
// The report's window on screen: the pages as they will print, with a tool bar to page,
// zoom, print, save a PDF copy and close. It can sit in the main window's MDI area or on its own.
// The tool bar is a plain row of buttons, so the window owns no hidden top-level popups.

#include "platform/report/Report.h"

#include <QWidget>
#include <memory>

class QAction;
class QLabel;
class QPrinter;
class QPrintPreviewWidget;

namespace report {

class ReportPreview : public QWidget {
    Q_OBJECT
public:
    explicit ReportPreview(const Report& report, QWidget* parent = nullptr);
    ~ReportPreview() override;

    const Report& report() const { return report_; }
    QPrintPreviewWidget* pages() const { return preview_; }
    QWidget* toolBar() const { return toolBar_; }
    int CurrentPage() const;                   // from 1
    int PageCount() const;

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

private:
    void goTo(int page);
    void updatePageLabel();

    Report report_;
    std::unique_ptr<QPrinter> printer_;
    QPrintPreviewWidget* preview_ = nullptr;
    QWidget* toolBar_ = nullptr;
    QLabel* pageLabel_ = nullptr;
};

// While the preview is open, the window that asked for it (a report's output window) does not
// stay above the preview: a window of its own hides, a child window of the main window's area
// stays under the preview; either comes back, active, with its focus where it was, when the
// preview closes. Nothing for a preview inside that window, or a modal window.
void StepAsideWhilePreviewing(QWidget* asker, ReportPreview* preview);

} // namespace report
