#pragma once
// The window every report of the program is printed from: the output is chosen (screen,
// printer or a file), Ok runs the report to it and Close closes the window. A report window
// derives from it and names the report to print:
//
//   class RptTermMst : public lib::ReportOutputWindow {
//       std::optional<report::Request> ReportRequest() override { return SmallMstReportRequest(...); }
//   };
//
// On screen the report shows in a preview window: an MDI child of the main window that holds
// the report window, or, while the report window is modal, a window of its own over it that
// closes with it. The preview takes the window state the report control (Cr) was given.
// Closing the preview hides it: the window's next Ok shows its report in the same preview.

#include "lib/ReportWindow.h"
#include "platform/report/Report.h"

#include <QDialog>
#include <QList>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <optional>
#include <vector>

class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace report {
class ReportPreview;
}

namespace lib {

struct LibError;

class ReportOutputWindow : public QDialog {
    Q_OBJECT
public:
    QGroupBox* fraOutPut;
    QRadioButton* optScreen;
    QRadioButton* optPrinter;
    QRadioButton* optFile;
    QLineEdit* txtFileName;
    QPushButton* cmdOk;
    QPushButton* cmdClose;
    QObject* Cr;              // the report control: what the preview window shows and its state
    QGroupBox* frPrMode = nullptr;   // "Print Mode", for a window that has one (AddPrintModes)

    // Runs the report to the chosen output. Returns false when nothing was produced: no file
    // name for a file ("Please enter correct file name.", checked before anything runs), a
    // file name refused (report::ResolveReportFile: a data file or a file of the program
    // folder; a relative name goes to the reports output folder), no report to print, or a
    // failure, shown in the box of FailureLabel() (a missing template in its own box when
    // NamesMissingTemplate()).
    bool cmdOk_Click();
    void cmdClose_Click();

    // The preview the last Ok put on screen, while it is open.
    report::ReportPreview* LastPreview() const;

protected:
    explicit ReportOutputWindow(QWidget* parent = nullptr);
    ~ReportOutputWindow() override;

    // The report to print; nullopt when the window has none to print. May throw.
    virtual std::optional<report::Request> ReportRequest() = 0;
    // What a run does first (set the report control up, write a template). May throw.
    virtual void PrepareRun() {}
    // A window that prints some of its choices its own way (text pages to the text printer)
    // does so here, before the output is checked, and gives the result of Ok; nullopt runs
    // the report.
    virtual std::optional<bool> PrintOtherwise() { return std::nullopt; }
    // Where the report goes when the printer is chosen: the printer, or, for a window whose
    // printer choice previews its template, the screen.
    virtual report::Destination PrinterDestination() const { return report::Destination::Printer; }
    // The file named in txtFileName, as report::ResolveReportFile places it; an empty name
    // ("Please enter correct file name.") or a refused one shows its box, puts the focus in
    // the box and gives nullopt. plainRefusal: a refused name gets the empty name's box too.
    std::optional<QString> CheckedFileName(bool plainRefusal = false);
    // The label of the box of a failed run.
    virtual QString FailureLabel() const;
    // The box of a failed run: by default FailureLabel()'s information box.
    virtual void ShowFailure(const LibError& err);
    // What a window says once its report went out (the file written, for a file).
    virtual void AfterRun(report::Destination, const QString& /*fileName*/) {}
    // True: AfterRun's box names the file written, in place of the program's notice of it.
    virtual bool NamesOwnFile() const { return false; }
    // An extension the window gives every file name typed ("" none): the name typed without
    // one is checked, then the file written is that name with it.
    virtual QString FileExtension() const { return QString(); }
    // True: a report whose template file is not there (and that has none to fall back on)
    // shows "Following file is missing." and the file's full name instead of the failure box.
    virtual bool NamesMissingTemplate() const { return false; }

    // A "Print Mode" box under the output choices with these options (object name, caption),
    // in order: it is enabled only while the printer is chosen, and the file name box only
    // while "File" is. Screen and the first given option start chosen.
    std::vector<QRadioButton*> AddPrintModes(std::initializer_list<std::pair<const char*, const char*>> modes);

    // The window's size, and the place it takes when first shown, in twips.
    void SetStartGeometry(int leftTwips, int topTwips, int widthTwips, int heightTwips);
    void showEvent(QShowEvent* event) override;
    // At the first showing, before the output choices and Ok are put last in the walk: a
    // window whose boxes were laid out of the order they were made in puts them in order.
    virtual void OrderOwnBoxes() {}

    // The report control, for the library's SetCrWindow.
    ReportWindow& ReportControl();
    // A file name chosen by the user: one ending in ".pdf" gets a PDF copy, any other the
    // text pages.
    QString ChooseFileName();

private:
    class CrControl;
    void Show(report::ReportPreview* preview, QWidget* hadFocus = nullptr);

    CrControl* cr_;
    QPointer<report::ReportPreview> preview_;
    std::optional<QPoint> startPlace_;   // pixels; taken at the first showing
    bool walkArranged_ = false;
};

// The Enter walk of a criteria window, arranged at its first showing: the controls inside the
// output frames, then the last buttons (Ok, Close), come after every other control in tab
// order, and the window's other buttons with an access key leave the tab order (their key
// and the mouse press them), so Enter from the first box reaches Ok pressing nothing.
void ArrangeCriteriaWalk(QWidget* window, const QList<QWidget*>& outputFrames, const QList<QWidget*>& lastButtons);

// The controls of a layout in the order it shows them (a container without focus of its own
// by its layout in turn), each chained in tab order after `after`; returns the last of them,
// or `after` when the layout has none.
QWidget* WalkInLayoutOrder(QWidget* after, QLayout* layout);

} // namespace lib
