#pragma once
// "Delete Data": empties the open company year, with or without its accounts or products, or
// deletes the cash documents and vouchers of chosen kinds (DelData.h).

#include "platform/ui/Form.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace maintenance {

class frmDelDat : public ui::Form {
    Q_OBJECT
public:
    explicit frmDelDat(QWidget* parent = nullptr);

    QGroupBox* Frame1;
    QRadioButton* optActTrn;
    QRadioButton* optPrdTrn;
    QRadioButton* optTrn;
    QRadioButton* optCashTrn;
    QRadioButton* optDelTrnNoOp;
    QCheckBox* ChkSale;
    QCheckBox* ChkSalRet;
    QCheckBox* ChkPurchase;
    QCheckBox* ChkPurRet;
    QCheckBox* ChkRec;
    QCheckBox* ChkPay;
    QCheckBox* ChkDC;
    QCheckBox* ChkGRN;
    QLabel* Label1;
    QPushButton* cmdYes;
    QPushButton* cmdNo;

    void cmdYes_Click();

private:
    void Form_Load();
    void EnableKinds(bool enabled);
};

} // namespace maintenance
