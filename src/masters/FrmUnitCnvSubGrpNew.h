#pragma once
// One set of units and conversions written into every product of a sub group: base to
// second and second to third unit, either for the products that have no conversion yet or,
// replacing what they have, for all of them.

#include <QDialog>
#include <cstdint>

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace masters {

class FrmUnitCnvSubGrpNew : public QDialog {
    Q_OBJECT
public:
    // subGroupId: the sub group chosen in the product tree.
    explicit FrmUnitCnvSubGrpNew(std::int32_t subGroupId, QWidget* parent = nullptr);

    QLabel* lblSubGroup;       // the sub group's name; its tag holds its id
    QComboBox* CboUnit;        // base
    QComboBox* CboUnit2;       // second
    QComboBox* CboUnit3;       // third
    QLineEdit* txtFactor1;     // base to second
    QLineEdit* txtFactor2;     // second to third
    QRadioButton* optSelected; // products without conversions
    QRadioButton* optAll;      // every product, replacing its conversions
    QProgressBar* pb;
    QPushButton* CmdSave;      // "&Apply"
    QPushButton* CmdClose;

    void Form_Load();
    // ApplySubGroupConversion over the sub group's products.
    void CmdSave_Click();

private:
    void FillUnitLists();
};

} // namespace masters
