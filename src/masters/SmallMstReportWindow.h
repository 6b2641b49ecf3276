#pragma once
// The report windows of the small masters (RptTermMst, RptLocMst): the output is chosen
// (screen, printer or a file) and Ok prints the master list the window names.

#include <QDialog>
#include <QPointer>

class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace report {
class ReportPreview;
}

namespace masters {

class SmallMstReportWindow : public QDialog {
    Q_OBJECT
public:
    explicit SmallMstReportWindow(QWidget* parent = nullptr);

    QGroupBox* fraOutPut;
    QRadioButton* optScreen;
    QRadioButton* optPrinter;
    QRadioButton* optFile;
    QLineEdit* txtFileName;
    QPushButton* cmdOk;
    QPushButton* cmdClose;

    // Runs the report to the chosen output. Returns false when nothing was produced.
    bool cmdOk_Click();
    void cmdClose_Click();

    // The preview the last Ok put on screen, while it is open.
    report::ReportPreview* LastPreview() const;

protected:
    // The template to print ("" when the window has none to print).
    virtual QString ReportName() const = 0;
    // A file name ending in ".pdf" gets a PDF copy, any other the text pages.
    QString ChooseFileName();

private:
    QPointer<QWidget> preview_;
};

} // namespace masters
