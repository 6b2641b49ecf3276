#pragma once
// "Sales Bill\Invoice" with sales accounts: FrmSalPhrmN (120, one sales account in the
// header, "Sales Account" code and name boxes) and FrmSalPhrmAct (118, the columns
// "Act.Code" and "Account Name" on every line) are this one class, made with the document
// type. Keyboard-first like the sales invoice: the series boxes and function keys of the entry
// window (EntryWindow.h), the party, godown and cost centre checks (EntryHeader.h), Enter
// moving on, the cell editors of the grid (SalesAcctGrid.h) and the footer boxes
// (FooterBoxes.h, totals by CalcTotal). A batch product's batch comes from frmPhrmQty.
//
// The save checks the bill (CheckBill), settles the party's bill-wise items, then writes the
// bill in one transaction (SaveSalesAcct); after a commit the window is empty again.

#include "entries/document/BillBoxes.h"
#include "entries/salesacct/SalesAcctDoc.h"
#include "platform/ui/Form.h"
#include "platform/ui/WidgetsFwd.h"

#include <cstdint>

class QRadioButton;

namespace entries {

class EntryHeader;
class EntryWindow;
class FooterBoxes;
class SalesAcctGrid;

class FrmSalPhrmAcct : public ui::Form, public BillHeaderBoxes, public FreightBoxes {
    Q_OBJECT
public:
    FrmSalPhrmAcct(int docId, QWidget* parent = nullptr);
    ~FrmSalPhrmAcct() override;

    Q_INVOKABLE void Form_Load();

    void CmdSave_Click();
    void CmdsavePrint_Click();
    void CmdPrint_Click();
    // The header sales account left (120): by code, by name.
    bool txtActCode_Validate();
    bool cmbActName_Validate();

    int DocId() const { return docId_; }
    const SalesAcctDoc& Doc() const { return doc_; }
    const SalesAcctKeys& Keys() const { return keys_; }
    // The document as the controls hold it (header and footer boxes read into it).
    SalesAcctDoc& ReadDoc();
    // True after the last save committed (blnSaveOk).
    bool SaveOk() const { return blnSaveOk; }
    // The lines and footer worked out again and shown.
    void CalcTotals();

    std::int32_t lngTrnId = 0;
    std::int32_t lngTemp = 0;

    QPushButton* cmdUp;
    QPushButton* cmdDown;
    QLineEdit* txtActCode = nullptr;    // 120
    QComboBox* cmbActName = nullptr;    // 120
    QCheckBox* ChkUpStk;
    ui::FlexGrid* FG;
    QLineEdit* TxtDiscRate;
    QLineEdit* TxtDiscVal;
    QLineEdit* TxtSTaxRate;
    QLineEdit* TxtSTaxVal;
    QLineEdit* TxtAORate;
    QLineEdit* TxtAOVal;
    QLineEdit* TxtLORate;
    QLineEdit* TxtLOVal;
    QLabel* LblGross;
    QLabel* LblNet;
    QPushButton* CmdNew;
    QPushButton* CmdEdit;
    QPushButton* CmdDelete;
    QPushButton* CmdSearch;
    QPushButton* CmdSave;
    QPushButton* CmdsavePrint;
    QPushButton* cmdPrint;
    QPushButton* CmdCancel;
    QPushButton* cmdClose;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    friend class SalesAcctGrid;
    void BuildLayout();
    void BuildFooter();
    void ConnectEntry();
    void SetViewState();
    bool ShowSaved(std::int32_t spId);
    void ShowFooter();
    bool SaveBill();
    void Print(std::int32_t spId);
    void ShowSalesAccount(std::int32_t actId);

    int docId_;
    SalesAcctDoc doc_;
    SalesAcctKeys keys_;
    EntryWindow* entry_ = nullptr;
    EntryHeader* header_ = nullptr;
    FooterBoxes* footer_ = nullptr;
    SalesAcctGrid* grid_ = nullptr;
    QRadioButton* optCash_ = nullptr;    // the header checks' cash option, always off
    QRadioButton* optCredit_ = nullptr;
    bool loaded_ = false;
    bool blnSaveOk = false;
    bool showing_ = false;
};

// The two windows by their names, for the form registry.
class FrmSalPhrmN : public FrmSalPhrmAcct {
    Q_OBJECT
public:
    explicit FrmSalPhrmN(QWidget* parent = nullptr);
};
class FrmSalPhrmAct : public FrmSalPhrmAcct {
    Q_OBJECT
public:
    explicit FrmSalPhrmAct(QWidget* parent = nullptr);
};

} // namespace entries
