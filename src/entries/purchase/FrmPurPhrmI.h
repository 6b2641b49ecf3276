#pragma once
// The purchase windows: "Purchase" (92) and "GRN" (94) in FrmPurPhrmI, whose lines take the
// header's godown, and the frame of the windows with a godown per line: the purchase
// FrmPurPhrmDG (the purchase return and the delivery challan with a godown per line are the
// return window's kinds, FrmRetPhrm.h). One frame, configured per window (FrameSetup):
// the entry-window controller (modes, series, search, gate), the header look-ups, the line
// grid FG with the columns the window's customisation rows name, the footer totals, and the
// save, delete and load of PurchaseSave.h and PurchaseLoad.h.
//
// The opener sets localDocId (FrmPurPhrmI: 92 or 94) before the window loads; a ledger line
// hands over the document to show (lngCallTrnId).

#include "entries/document/EntryWindow.h"
#include "entries/purchase/PurchaseLoad.h"
#include "entries/purchase/PurchaseSave.h"
#include "platform/ui/Form.h"
#include "platform/ui/WidgetsFwd.h"

#include <vector>

namespace entries {

class EntryHeader;
struct PurchaseColumns;
class PurchaseFooterBoxes;
class PurchaseGrid;

// What differs between the windows of the frame.
struct FrameSetup {
    int docId = kDocPurchase;
    QString caption;
    bool godownPerLine = false;
    QString newQuestion;
    QString printCaption;
    // The grid's columns.
    const PurchaseColumns* columns = nullptr;
};

class FrmPurPhrmI : public ui::Form {
    Q_OBJECT
    Q_PROPERTY(int localDocId MEMBER localDocId)
public:
    explicit FrmPurPhrmI(QWidget* parent = nullptr);
    ~FrmPurPhrmI() override;

    Q_INVOKABLE void Form_Load();
    // The goods received note's layout: its party-bill, GRN and stock controls and their labels
    // hidden, the order, godown, cost centre and grid moved up.
    Q_INVOKABLE void FormDef();

    int localDocId = kDocPurchase;
    std::int32_t lngTrnId = 0;
    std::int32_t lngTemp = 0;

    const PurchaseDoc& Document() const { return doc_; }
    PurchaseDoc& Document() { return doc_; }
    const PurchaseKeys& Keys() const { return keys_; }
    const PurchaseOptions& Options() const { return opt_; }
    EntryWindow& Entry() { return *entry_; }
    bool SaveOk() const { return blnSaveOk; }
    // The document's lines shown in FG and the totals in the footer.
    void ShowLines();
    // The gross, the net and the footer boxes.
    void ShowTotals();
    // Save (F6) and Save-and-Print.
    void SavePurchase();
    void CmdsavePrint_Click();
    void cmdPrint_Click();

protected:
    explicit FrmPurPhrmI(FrameSetup setup, QWidget* parent = nullptr);
    void keyPressEvent(QKeyEvent* e) override;

private:
    void BuildControls();
    void Reset();
    bool Show(std::int32_t id);
    bool ConfirmDelete();
    lib::Result<> Remove();
    void ReadHeader();
    void ShowRefusal(const lib::Refusal& r);
    void Print(std::int32_t spId);

    FrameSetup setup_;
    bool loaded_ = false;
    bool blnSaveOk = false;
    PurchaseDoc doc_;
    PurchaseKeys keys_;
    PurchaseOptions opt_;
    EntryWindow* entry_ = nullptr;
    EntryHeader* header_ = nullptr;
    PurchaseGrid* grid_ = nullptr;   // line entry (the header's godown on every line)
    PurchaseFooterBoxes* footer_ = nullptr;   // the purchase with a godown per line

public:
    QLineEdit *TxtDocPrefix, *TxtDocNo, *TxtDueDays, *TxtParty, *TxtBillNo, *txtGRNNo, *TxtOrderNo, *txtRmk;
    QComboBox *CmbParty, *CboGdn, *CboCost;
    QDateEdit *DTPDate, *DTPDueDate, *DTPBillDate, *DTPGRNDate, *DTPOrderDate;
    QLabel *LblBillNo, *LblBillDt, *LblGrnNo, *LblGrnDt, *LblOrdNo, *LblGdn, *LblCost, *LblGross, *LblNet;
    // The footer's per cent and value boxes (the purchase with a godown per line; else null).
    QLineEdit *TxtDiscRate = nullptr, *TxtDiscVal = nullptr, *TxtSTaxRate = nullptr, *TxtSTaxVal = nullptr,
              *TxtAORate = nullptr, *TxtAOVal = nullptr, *TxtLORate = nullptr, *TxtLOVal = nullptr;
    QCheckBox* ChkUpStk;
    ui::FlexGrid* FG;
    QPushButton *cmdUp, *cmdDown, *cmdNew, *cmdEdit, *CmdDelete, *cmdPrint, *cmdSave, *cmdCancel, *cmdSearch,
        *CmdsavePrint, *cmdClose;
};

// The purchase with a godown per line (92).
class FrmPurPhrmDG : public FrmPurPhrmI {
    Q_OBJECT
public:
    explicit FrmPurPhrmDG(QWidget* parent = nullptr);
};

} // namespace entries
