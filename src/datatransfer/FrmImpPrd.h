#pragma once
// "Import Products": loads products, customers or suppliers from the Import.mdb of a folder
// (PartyImport.h).

#include "platform/ui/Form.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace datatransfer {

class FrmImpPrd : public ui::Form {
    Q_OBJECT
public:
    explicit FrmImpPrd(QWidget* parent = nullptr);

    QGroupBox* Frame1;
    QRadioButton* optPrd;
    QRadioButton* optCust;
    QRadioButton* optSupp;
    QLineEdit* Dir1;
    QPushButton* cmdBrowse;
    QProgressBar* PgBar1;
    QLabel* Label1;
    QPushButton* CmdOk;
    QPushButton* CmdCancel;

    void CmdOk_Click();
};

} // namespace datatransfer
