#pragma once
// "Set Caption for Document Footer Part": four footer captions per document type
// (FooterCaptions.h). Choosing a document shows its stored captions; Ok stores them.

#include "platform/ui/Form.h"

#include <array>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace settings {

class FrmDocCapSet : public ui::Form {
    Q_OBJECT
public:
    explicit FrmDocCapSet(QWidget* parent = nullptr);

    // Fills the document list and shows the captions of its first entry.
    Q_INVOKABLE void Form_Load();

    QComboBox* CboDoc;
    QLineEdit* TxtFld2;
    QLineEdit* TxtFld3;
    QLineEdit* TxtFld4;
    QLineEdit* TxtFld5;
    QPushButton* CmdOk;
    QPushButton* CmdClose;

    void FillCapDocList();
    void ShowCaptions();
    // Stores the captions of the chosen document; true after the commit.
    bool SaveCaptions();
    void CmdClose_Click();

private:
    std::array<QLineEdit*, 4> boxes() const { return {TxtFld2, TxtFld3, TxtFld4, TxtFld5}; }
    bool loaded_ = false;
};

} // namespace settings
