#pragma once
// The VAT computation report's windows: the criteria form (rptTaxReportNew), the standard
// window of every tax bucket (RptLvTax), the custom window of one tax type and rate
// (RptNewTax) and the column options of the standard outputs (frmColOptions). The figures
// come from reports/vat/VatComputation.h; the workbooks from reports/vat/VatWorkbooks.h.

#include <QDate>
#include <QDialog>
#include <QPointer>
#include <exception>
#include <utility>
#include <vector>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTreeWidget;

namespace vat {

class rptTaxReportNew : public QDialog {
    Q_OBJECT
    Q_PROPERTY(int intTaxOpt MEMBER intTaxOpt)
    Q_PROPERTY(QString strTaxCode MEMBER strTaxCode)
public:
    explicit rptTaxReportNew(QWidget* parent = nullptr);

    int intTaxOpt = 0;       // the class chosen at the last "&Ok" (1 to 7)
    QString strTaxCode;      // the tax-type code chosen at the last "&Ok"

    QGroupBox* frame1;
    QRadioButton* otpSales;
    QRadioButton* optPurchase;
    QRadioButton* optSalesR;
    QRadioButton* optPurchaseR;
    QRadioButton* optCashMemo;
    QRadioButton* optPurMnuf;
    QRadioButton* optSalMnuf;
    QDateEdit* DTPFrDt;
    QDateEdit* DTPToDt;
    QGroupBox* Frame2;
    QRadioButton* optStd;
    QRadioButton* optCustom;
    QLabel* lblTaxType;
    QComboBox* cmbTaxType;
    QLabel* lblTaxPer;
    QLineEdit* txtTaxPer;
    QGroupBox* frDest;
    QRadioButton* optScreen;
    QRadioButton* OptXls;
    QPushButton* cmdColOpt;
    QProgressBar* Pg;
    QPushButton* cmdOk;
    QPushButton* cmdClose;

    Q_INVOKABLE void Form_Load();
    void FillTaxType();
    // Runs the report; the window it opened (none for a workbook or a failure).
    QWidget* cmdOk_Click();
    void cmdColOpt_Click();
    // The rate asked: -1 for an empty "Tax %", else its leading number.
    double TaxPer() const;
    // The workbook's sixth title line (its " && " kept as the cell holds it).
    QString SheetPeriodLine() const;

private:
    void TaxOptionChanged();
    bool loaded_ = false;
};

// What both list windows share: the heading, the list, the print modes and "&Ok".
class VatListWindow : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QDate FrDate MEMBER FrDate)
    Q_PROPERTY(QDate ToDate MEMBER ToDate)
    Q_PROPERTY(int intOptType MEMBER intOptType)
    Q_PROPERTY(QObject* ParantForm READ parantForm WRITE setParantForm)
public:
    QDate FrDate, ToDate;
    int intOptType = 0;

    QLabel* lblHd;
    QTreeWidget* lvwsales;
    QGroupBox* frPrMode;
    QRadioButton* optText;
    QRadioButton* optWinMode;
    QGroupBox* frPaperMode;
    QRadioButton* optPortate;
    QRadioButton* optLandscape;
    QPushButton* cmdPrint;
    QPushButton* cmdOk;

    QObject* parantForm() const { return parent_; }
    void setParantForm(QObject* form) { parent_ = qobject_cast<rptTaxReportNew*>(form); }
    // Prints the list: "Text Mode (A4)" as a text page, "Window Mode" on the printer in the
    // chosen orientation.
    bool cmdPrint_Click();

protected:
    VatListWindow(const char* name, QWidget* parent);
    // After a fill: each shown column as wide as its heading and widest cell, and the window
    // as wide as its columns where its room allows (never narrower than it was).
    void ShowColumns();
    // A failure of the run: its box, and the list left empty.
    void RunFailed(const std::exception& e);
    // Progress of the run on the criteria form's bar.
    void Progress(int done, int total);
    QPointer<rptTaxReportNew> parent_;
};

class RptLvTax : public VatListWindow {
    Q_OBJECT
public:
    explicit RptLvTax(QWidget* parent = nullptr);
    Q_INVOKABLE void Form_Load();
    // Lays out the chosen columns and fills the list (DesignColumns).
    void DesignStdLvw();
    void DesignColumns() { DesignStdLvw(); }

private:
    bool loaded_ = false;
};

class RptNewTax : public VatListWindow {
    Q_OBJECT
    Q_PROPERTY(QString strTaxType MEMBER strTaxType)
    Q_PROPERTY(double dblTaxPer MEMBER dblTaxPer)
    Q_PROPERTY(int intDecideCol MEMBER intDecideCol)
    Q_PROPERTY(int intDecideSrc MEMBER intDecideSrc)
public:
    explicit RptNewTax(QWidget* parent = nullptr);
    QString strTaxType;
    double dblTaxPer = -1;
    int intDecideCol = 1;
    int intDecideSrc = 0;

    Q_INVOKABLE void Form_Load();
    // The columns of the tax or excise choice (DesignColumns).
    void SetCustCols();
    void DesignColumns() { SetCustCols(); }
    // Fills the list with the documents and the totals row (PopulateTaxList).
    void PopCustLvw();
    void PopulateTaxList() { PopCustLvw(); }

private:
    bool loaded_ = false;
};

class frmColOptions : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString strReport MEMBER strReport)
public:
    explicit frmColOptions(QWidget* parent = nullptr);
    QString strReport;   // "Purchase" keeps the bill number and date

    QCheckBox* ChkAll;
    QPushButton* cmdOk;
    // The box of a TaxDetails column.
    QCheckBox* Box(const char* column) const;

    Q_INVOKABLE void Form_Load();
    // Stores the choice and closes; a failure keeps the stored row and the window.
    bool cmdOk_Click();

private:
    std::vector<std::pair<const char*, QCheckBox*>> boxes_;
    bool loaded_ = false;
};

} // namespace vat
