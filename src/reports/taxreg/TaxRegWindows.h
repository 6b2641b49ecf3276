#pragma once
// The tax registers' criteria windows, on the register window frame (period, output, lblRpt):
//
// RptTaxRegNew, the bill-wise register: the cost centre, and the register type its menu item
// hands it as its own intTaxRegType (3 sales, 4 purchases), so another register's menu item
// never changes what this window prints.
//
// RptTaxGold, the product-wise register: the class of documents, with or without products,
// short or detail, the trading account, the tax rate and type, and the reverse tax
// calculation into TempTax under the window's own run key (the previous run's rows go at the
// next calculation and when the window closes). SalOrPur(1 sales or 2 purchases, 1 shows the
// products frame) sets the register type with the lists.
//
// Both: "From" later than "To" gives "Invalid Date Entered." and keeps the dates typed; a
// file is <name>.Txt in the reports output folder, and its path is named once written; a
// failure shows the critical box "Kestrova internal error(Printing)" and prints nothing.

#include "reports/trade/RegisterWindow.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QRadioButton;

namespace taxreg {

// What the two windows share: the date check, the file and the boxes.
class TaxRegWindow : public trade::RegisterWindow {
    Q_OBJECT
public:
    int intTaxRegType = 0;

protected:
    TaxRegWindow(const char* name, QWidget* parent);

    bool PeriodChecks() override;
    QString FileExtension() const override { return QStringLiteral(".Txt"); }
    void AfterRun(report::Destination destination, const QString& fileName) override;
    bool NamesOwnFile() const override { return true; }
    void ShowFailure(const lib::LibError& err) override;
};

class RptTaxRegNew : public TaxRegWindow {
    Q_OBJECT
    Q_PROPERTY(int intTaxRegType MEMBER intTaxRegType)
public:
    explicit RptTaxRegNew(QWidget* parent = nullptr);

    QComboBox* CmbCostCnt;
    std::int32_t costId = 0;

    // Leaving the cost centre: the id of the cost centre of that name, 0 when none.
    bool CmbCostCnt_Validate();

protected:
    report::Request Register() override;
};

class RptTaxGold : public TaxRegWindow {
    Q_OBJECT
    Q_PROPERTY(int intTaxRegType MEMBER intTaxRegType)
public:
    explicit RptTaxGold(QWidget* parent = nullptr);

    QGroupBox* Frame3;
    QRadioButton* optSal;
    QRadioButton* optSalNCM;
    QRadioButton* optCashMem;
    QRadioButton* optSalRet;
    QGroupBox* Frame2;
    QRadioButton* optPrd;
    QRadioButton* optNoPrd;
    QComboBox* CmbActSal;
    QComboBox* CmbActPur;
    QLineEdit* txtTax;
    QComboBox* CboTax;
    QRadioButton* OptShort;
    QRadioButton* OptDetail;
    QCheckBox* chkRev;
    QProgressBar* pg;
    QLabel* pic;

    int intSalPur = 1;
    std::int32_t lngActId = 0;
    QString strActName;

    Q_INVOKABLE void SalOrPur(int Indicator, int ShowOrHid);
    // Leaving an account combo: the account of that name (0 when none) and its text.
    bool CmbAct_Validate(QComboBox* combo);
    // The reverse calculation of the window's period; false when it was declined or failed.
    bool CalRevTax();

protected:
    bool PeriodChecks() override;
    bool FillWorkTable() override;
    report::Request Register() override;

private:
    QComboBox* VisibleAccountCombo() const;
};

} // namespace taxreg
