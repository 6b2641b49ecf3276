#pragma once
// "Document Print Margin Setting": the top and bottom margins of a document type's text pages
// (Frmt1) and the name of the setting. Choosing a document shows its row; Save writes it (one
// row per document type, added when missing). Save is enabled only while a document is chosen.

#include "platform/ui/Form.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace settings {

class frmPrnFrmt : public ui::Form {
    Q_OBJECT
public:
    explicit frmPrnFrmt(QWidget* parent = nullptr);

    Q_INVOKABLE void Form_Load();

    QComboBox* cmbDocName;
    QLineEdit* txtFrmtName;
    QLineEdit* txtTop;
    QLineEdit* txtBottom;
    QPushButton* cmdSave;
    QPushButton* cmdClose;

    // Fills the document list (no document chosen).
    void FillDocNames();
    // Shows the chosen document's margins (empty boxes without a row) and enables Save; with
    // no document, empties the boxes and disables Save.
    void cmbDocName_Validate();
    // "Enter format name." when the name box is empty; true when it holds a name.
    bool CheckFrmtName();
    // Stores the margins of the chosen document; true when saved.
    bool cmdSave_Click();

private:
    bool loaded_ = false;
};

} // namespace settings
