#pragma once
// The master report window of products and accounts: the output (screen, printer or file)
// is chosen, and Ok prints the report the hand-over document type names when Ok is
// pressed: 1 the account master report, 2 the product master report.

#include <QDialog>

class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace report {
class ReportPreview;
}

namespace masters {

class RptPrdMst : public QDialog {
    Q_OBJECT
public:
    explicit RptPrdMst(QWidget* parent = nullptr);
    ~RptPrdMst() override;

    QGroupBox* fraOutPut;
    QRadioButton* optScreen;
    QRadioButton* optPrinter;
    QRadioButton* optFile;
    QLineEdit* txtFileName;
    QPushButton* cmdOk;
    QPushButton* cmdClose;
    QObject* Cr;              // the report control: the preview window's settings

    void cmdOk_Click();
    void cmdClose_Click();

    // The preview the last Ok put on screen, while it is open.
    report::ReportPreview* LastPreview() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    class CrControl;
    CrControl* cr_;
    bool placed_ = false;
};

} // namespace masters
