#pragma once
// The conversions of one product between its own units: "one Box = 10 X Strip". A new
// window for every opening; the opener hands the product over in lngPrdIdPub and shows it
// modal.

#include <QDialog>

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace masters {

// Factor boxes take only ".", "/" and digits.
void AcceptFactorKeys(QLineEdit* box);

class FrmUnitCnv : public QDialog {
    Q_OBJECT
    Q_PROPERTY(int lngPrdIdPub MEMBER lngPrdIdPub)
public:
    explicit FrmUnitCnv(QWidget* parent = nullptr);

    int lngPrdIdPub = 0;

    QComboBox* cboProduct;     // locked; its tag holds the product id
    QComboBox* CboUnit1;       // from
    QLineEdit* TxtFactor;
    QComboBox* CboUnit2;       // to
    QListWidget* LstDef;       // item data UnitCnvId
    QPushButton* CmdSave;
    QPushButton* CmdDelete;
    QPushButton* CmdClose;

    Q_INVOKABLE void Form_Load();
    // The product's units in both lists: base first, then the second and third when set.
    void LoadProductUnits();
    void LoadConversionList();
    // A clicked line into the unit lists and the factor box.
    void ShowConversion();
    void CmdSave_Click();
    void CmdDelete_Click();

private:
    int productId() const;
};

} // namespace masters
