#pragma once
// "Sales Bill\Invoice": the pharma sales invoice window, for the wholesale bill (93) and the
// retail walk-in bill (210). A thin window over the bill document (SalesBill.h): it reads its
// controls into the document, shows the lines in FG bound by the column enum, runs the totals
// (BillTotals.h) after every change, and saves through BillValid and SaveBill. The modes,
// commands, series and header checks are the entry-window controller's (EntryWindow.h,
// EntryHeader.h).
//
// The opener sets intLocalDocId and pubSalCash before the window loads (Form_Load).

#include "entries/document/BillBoxes.h"
#include "entries/document/EntryHeader.h"
#include "entries/document/EntryWindow.h"
#include "entries/document/BillChecks.h"
#include "entries/document/BillColumns.h"
#include "entries/document/SalesBillWise.h"
#include "entries/document/SalesBill.h"
#include "entries/document/SalesLoad.h"
#include "lib/LibErrors.h"
#include "platform/ui/FlexGridBinding.h"
#include "platform/ui/Form.h"

#include <QDate>
#include <map>
#include <memory>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace entries {

class SalesGrid;
// The bill's lines in FG: each column's entries go through its rule (SalesGrid::RuleOf).
using SalesBinding = BillBinding;
using SalesColumn = BillColumn;

class FrmSalesPhrmI : public ui::Form, public BillHeaderBoxes, public BillChargeBoxes {
    Q_OBJECT
    Q_PROPERTY(int intLocalDocId MEMBER intLocalDocId)
    Q_PROPERTY(int pubSalCash MEMBER pubSalCash)
public:
    explicit FrmSalesPhrmI(QWidget* parent = nullptr);
    ~FrmSalesPhrmI() override;

    // The opening: options, grid, lists, the reset to a new bill, the walk-in layout; the
    // walk-in bill starts a new bill at once.
    Q_INVOKABLE void Form_Load();

    int intLocalDocId = kDocWholesale;
    int pubSalCash = 0;
    std::int32_t lngTrnId = 0;
    std::int32_t lngTemp = 0;

    // The document on the window; a caller that changes its lines calls ShowLines().
    SalesBill& Bill() { return bill_; }
    const SalesOptions& Options() const { return opt_; }
    const SalesBillKeys& Keys() const { return keys_; }
    int CashActId() const { return intCashActId; }
    void ShowLines();
    // Reads the header and the charge boxes, recomputes the totals and shows them (CalBillTot).
    void CalBillTot();
    bool SaveOk() const { return blnSaveOk; }

    // The options and layout steps of the opening.
    void ReadFormOpt();
    void SetGridProp();
    void PopLists();
    void SetWalkIn();
    // This computer's godown and cost centre (the header's, EntryHeader::SetCostGdn).
    void SetCostGdn() { header_->SetCostGdn(); }
    void SetHdrMaxLen();
    // The reset to a new bill.
    void SetDefault();

    // Save (F6): the save, and a walk-in bill starts the next one at once.
    void cmdSave_Click();
    // The save: checks, the over-issue question, the bill-wise rows, the one transaction, and
    // the reset.
    void SaveBill();

    // A saved bill on the window (where the load of a saved bill ends): its document and keys
    // in the boxes and the grid, with Edit, Delete and Print enabled.
    void ShowBill(const SalesBill& bill, const SalesBillKeys& keys);
    // The header boxes from the document (the reverse of reading them).
    void ShowHeader();
    // The bill of that SPId read and shown (false when there is none).
    bool ShowSavedBill(std::int32_t spId);
    // The number box's entry: a bill of the series, or a new bill with that number.
    bool TxtDocNo_Validate();
    std::int32_t PatSPId = 0;

    // Patient and doctor (FrmSalesPhrmI_Patient.cpp): the reset of the patient fields (lists,
    // then the patient of PatSPId; "Walk In" on the walk-in form; a walk-in bill's save writes
    // its row), and the doctor label that opens the patient dialog.
    void ResetPatient();
    void PopCombo();
    void ShowPatInfo();
    void lblDoctor_Click();

    // Printing (FrmSalesPhrmI_Print.cpp): Print (F5) of the bill shown through the print
    // dialog; Save, Print and New (F12) prints the bill saved in the company's print mode
    // (0 text to the printer, 1 template to the printer, 2 template on screen, 3 the dialog).
    struct PrintedBill_ {
        QString caption;
        std::int32_t partyId = 0;
        QDate date;
        double net = 0;
    };
    void cmdPrint_Click();
    void CmdsavePrint_Click();
    void PrintByMode(const PrintedBill_& bill);

    // Header fields and numbering (FrmSalesPhrmI_Header.cpp, EntryHeader.h): each validation
    // refuses with its box and keeps the focus, or accepts and leaves the resolved id in the
    // field's tag.
    bool TxtDocPrefix_Validate();
    bool DTPDate_Validate();
    bool CmbParty_Validate() { return header_->CmbParty_Validate(); }
    bool TxtParty_Validate() { return header_->TxtParty_Validate(); }
    bool CboSalName_Validate() { return header_->CboSalName_Validate(); }
    bool TxtSalCode_Validate() { return header_->TxtSalCode_Validate(); }
    bool CboArea_Validate() { return header_->CboArea_Validate(); }
    bool CboCost_Validate() { return header_->CboCost_Validate(); }
    bool CboGdn_Validate() { return header_->CboGdn_Validate(); }
    void TxtParty_GotFocus() { header_->TxtParty_GotFocus(); }
    // Challans (FrmSalesPhrmI_Challan.cpp): the number typed in TxtDcNo pulls that challan into
    // a new bill when it is left; CmdDC pulls the challans ticked in the picker.
    bool TxtDcNo_Validate();
    void CmdDC_Click();

    // Controls, by the names the customisation rows and the other windows use (the header and
    // charge boxes every bill window has are BillHeaderBoxes and BillChargeBoxes).
    QPushButton* cmdUp;
    QPushButton* cmdDown;
    QRadioButton* optCash;
    QRadioButton* optCredit;
    QLineEdit* TxtSalCode;
    QComboBox* CboSalName;
    QComboBox* CboArea;
    QCheckBox* ChkUpStk;
    QLineEdit* TxtDcNo;
    QPushButton* CmdDC;
    QDateEdit* DTPDCDate;
    QGroupBox* fremDoctor;
    QComboBox* CboPatName;
    QComboBox* CboDrName;
    QLineEdit* TxtAdd1;
    QLineEdit* TxtCity;
    QLineEdit* TxtPatName;
    QLineEdit* TxtDrName;
    QLabel* lblDoctor;
    QLabel* lblPatient;
    QLabel* LblDrName;
    QLabel* LblPatName;
    ui::FlexGrid* FG;
    QComboBox* CmbFrieghtType;
    QLineEdit* TxtFrieghtValue;
    QLabel* lblRateSys;
    QLabel* picMsg;
    QLabel* lblFGCaption;
    QPushButton* CmdNew;
    QPushButton* CmdEdit;
    QPushButton* CmdDelete;
    QPushButton* cmdPrint;
    QPushButton* cmdSave;
    QPushButton* CmdCancel;
    QPushButton* CmdSearch;
    QPushButton* CmdsavePrint;
    QPushButton* cmdClose;

    // The caption label of a header field ("" when it has none).
    QLabel* CaptionOf(QWidget* field) const;

protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    // The grid's keys, editors and line entry (FrmSalesPhrmI_Grid.cpp).
    friend class SalesGrid;

    QWidget* field(QWidget* control, const char* caption);
    void readHeader();
    void readCharges();
    void showTotals();
    void showWalkInReset();
    void setHidden(QWidget* control, bool hidden);
    void hideCol(SalCol col);
    // The walk-in bill's cash account as its party, dated today, the patient name focused;
    // tagParty also tags the party box at once. Nothing without a cash account.
    void ShowCashParty(bool tagParty = false);
    void Activated();
    // The entry-window controller and the header checks over the window's controls.
    void ConnectEntry();
    void ConnectHeaderFields();
    void ConnectPatient();
    void ConnectPrint();
    void ConnectChallan();
    // A line of the bill came from a challan's lines (blnDcLines).
    bool DcLines() const;
    // A pulled bill on the window: the failures of the pull, header, boxes, lines and totals,
    // "Don't Update Stock" ticked and locked.
    void ShowPulled(const std::vector<lib::LibError>& errors);
    // The walk-in form's Search: a bill shown locked, none found cancels.
    void Searched(bool shown);

    SalesBill bill_;
    SalesOptions opt_;
    SalesBillKeys keys_;
    EntryWindow* entry_ = nullptr;
    EntryHeader* header_ = nullptr;
    std::unique_ptr<BillCharges> charges_;   // the charge boxes at work
    std::unique_ptr<SalesBinding> binding_;
    std::unique_ptr<SalesGrid> grid_;
    std::map<QWidget*, QLabel*> captions_;
    int intCashActId = 0;
    bool blnFirstAct = true;
    bool blnSaveOk = false;
    bool loaded_ = false;
    bool showing_ = false;    // the window writes its boxes: their change events do not count
    QString pulling_;              // the label of a challan pull's failure boxes
};

} // namespace entries
