#pragma once
// The return window: "Sales Return" (FrmSalRetPhrm, 96) and "Purchase Return" (FrmPurRetPhrm,
// 97) are this one class, made with the kind of return it keeps; every difference between the
// two (columns, header fields, texts, sides, accounts) is the kind's data (ReturnKind.h,
// ReturnColumns.h). Keyboard-first like the sales invoice: the series boxes, Enter moves on,
// the cell editors of the grid, the function keys of the entry window (EntryWindow.h).
//
// A line is begun by the product code typed in its code cell. The sales return takes the
// returned batch typed (number and expiry) or copies the lines of the returned bill from "Old
// Bill No :"; the purchase return takes its batch from the batch picker (frmPhrmQtyNew) and
// drops the line when the picker gave nothing.

#include "entries/challan/ChallanSave.h"
#include "entries/document/BillBoxes.h"
#include "entries/returns/ReturnDoc.h"
#include "platform/ui/Form.h"

#include <cstdint>

class QComboBox;
class QGridLayout;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace ui {
class FlexGrid;
}

namespace entries {

class EntryHeader;
class EntryWindow;
class FooterBoxes;
class ReturnGrid;

// The header boxes (number, dates, party, cost centre, godown, order and dispatch) are the bill
// windows' (BillHeaderBoxes), the DC and freight boxes the sales-account bills' (FreightBoxes);
// the order, dispatch, DC and freight ones only with a godown per line.
class FrmRetPhrm : public ui::Form, public BillHeaderBoxes, public FreightBoxes {
    Q_OBJECT
public:
    explicit FrmRetPhrm(const ReturnKind& kind, QWidget* parent = nullptr);
    ~FrmRetPhrm() override;

    Q_INVOKABLE void Form_Load();

    // The buttons' commands.
    void CmdSave_Click();
    void CmdsavePrint_Click();
    void CmdPrint_Click();
    // "Old Bill No :" left (sales return): the returned bill copied after the question.
    bool TxtBillNo_Validate();

    const ReturnKind& Kind() const { return *kind_; }
    const ReturnDoc& Doc() const { return doc_; }
    const ReturnKeys& Keys() const { return keys_; }
    // The document as the controls hold it (header read into it).
    ReturnDoc& ReadDoc();
    bool Saved() const { return blnSaved; }
    bool Editable() const { return blnEditable; }

    std::int32_t lngTrnId = 0;
    std::int32_t lngTemp = 0;

    QPushButton* cmdUp;
    QPushButton* cmdDown;
    QLineEdit* TxtBillNo = nullptr;     // sales return
    QDateEdit* dtpBillDt = nullptr;
    ui::FlexGrid* Fg;
    QLabel* LblGross;
    QLineEdit* TxtDiscRate;
    QLineEdit* TxtDiscVal;
    QLineEdit* TxtSTaxRate;
    QLineEdit* TxtSTaxVal;
    QLineEdit* TxtAORate;
    QLineEdit* TxtAOVal;
    QLineEdit* TxtLORate;
    QLineEdit* TxtLOVal;
    QLineEdit* TxtFGRate = nullptr;     // sales return
    QLineEdit* TxtFGVal = nullptr;
    QLabel* LblNet;
    QLabel* LblTotMRP;
    QLabel* LblRndNet = nullptr;        // sales return
    QLabel* LblRound = nullptr;
    QPushButton* CmdNew;
    QPushButton* CmdEdit;
    QPushButton* CmdDelete;
    QPushButton* CmdSearch;
    QPushButton* CmdSave;
    QPushButton* CmdsavePrint;
    QPushButton* CmdPrint;
    QPushButton* CmdCancel;
    QPushButton* CmdClose;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool QueryUnload() override;

private:
    friend class ReturnGrid;
    void BuildLayout();
    void BuildDispatchBoxes(QGridLayout* head);
    void ConnectEntry();
    void SetFormDefault();
    bool ShowSaved(std::int32_t spId);
    void ShowFooter();
    void CalcTotals();
    bool SaveDoc();
    lib::Result<ReturnKeys> SavePosted();
    // The challan with a godown per line: no voucher; an over-issue refuses inside the save.
    lib::Result<ReturnKeys> SaveDGChallan();
    // A challan an invoice has taken may be neither edited nor deleted (its box shown); true
    // for a return.
    bool ChallanOpen(ChallanCommand command);
    void Idle();
    void Print(std::int32_t spId);

    const ReturnKind* kind_;
    ReturnDoc doc_;
    ReturnKeys keys_;
    SalesOptions opt_;
    EntryWindow* entry_ = nullptr;
    EntryHeader* header_ = nullptr;
    FooterBoxes* footer_ = nullptr;
    ReturnGrid* grid_ = nullptr;
    QRadioButton* optCash_ = nullptr;    // the header checks' cash option, always off
    QRadioButton* optCredit_ = nullptr;
    bool loaded_ = false;
    bool blnSaved = false;
    bool showing_ = false;
    // False when a sales return saved across godowns failed the batch check on display.
    bool blnEditable = true;
};

// The two windows by their names, for the form registry.
class FrmSalRetPhrm : public FrmRetPhrm {
    Q_OBJECT
public:
    explicit FrmSalRetPhrm(QWidget* parent = nullptr);
};
class FrmPurRetPhrm : public FrmRetPhrm {
    Q_OBJECT
public:
    explicit FrmPurRetPhrm(QWidget* parent = nullptr);
};
// The purchase return and the delivery challan with a godown per line.
class FrmPurRetPhrmDG : public FrmRetPhrm {
    Q_OBJECT
public:
    explicit FrmPurRetPhrmDG(QWidget* parent = nullptr);
};
class FrmDCPhrmDG : public FrmRetPhrm {
    Q_OBJECT
public:
    explicit FrmDCPhrmDG(QWidget* parent = nullptr);
};

} // namespace entries
