#pragma once
// "Document Print Format Definition": for each entry-form variant of the catalogue, the report
// template (graphics format) and the text layout its document type prints with, and the report
// heading; Save keeps the company's two PrnFrmt rows of the document type (PrintFormats.h).

#include "platform/ui/Form.h"

#include <cstdint>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace settings {

class frmPrntFrmt : public ui::Form {
    Q_OBJECT
public:
    explicit frmPrntFrmt(QWidget* parent = nullptr);

    Q_INVOKABLE void Form_Load();

    QListWidget* lstPrnt;
    QComboBox* cboPrnt;
    QLineEdit* txtPrnt;
    QLabel* Label4;
    QLineEdit* txtNewName;
    QComboBox* cboText;
    QPushButton* cmdsave;
    QPushButton* cmdclose;

    int intFrmtDocId = 0;
    std::int32_t intWinFrmtId = 0;

    // Lists the variants by name and chooses the first ("Sorry no records" without any).
    void FillDocForms();
    // Shows the formats of the variant chosen in the list and the company's stored choice.
    void ShowDocFrmts();
    // A window format chosen: its description, file and the stored heading of that format.
    void cboPrnt_Click();
    // Leaving the window-format list remembers its choice.
    void cboPrnt_Validate();
    // Stores the choice; true when saved.
    bool cmdsave_Click();

private:
    bool loaded_ = false;
    std::int32_t intFormListId_ = 0;
};

} // namespace settings
