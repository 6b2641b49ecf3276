#pragma once
// "DC": the pharma delivery challan window (document type 95). A thin window over the
// challan document (ChallanSave.h: a SalesBill of type 95): it reads its header and footer
// boxes into the document, shows the lines in FG bound by the challan's column order, runs the
// line rules (SalesLineRules.h) and the bill totals after every change, and saves through
// BillValid and SaveChallan. Modes, commands and the series are the entry-window controller's
// (EntryWindow.h); the cost centre and godown checks are EntryHeader's; the grid's keys,
// editors, product entry and batch chooser are the bill grid driver's (BillGrid.h) with the
// challan's ways (ChallanGrid.h); the header and charge boxes are the bill's (BillBoxes.h).
//
// Files: FrmDCPhrm.cpp (controls, opening, reset, header and party), FrmDCPhrm_Footer.cpp
// (reading the boxes, totals), FrmDCPhrm_Commands.cpp (show, edit lock, save, delete, print).

#include "entries/document/BillBoxes.h"
#include "entries/document/BillColumns.h"
#include "entries/challan/ChallanSave.h"
#include "entries/document/BillChecks.h"
#include "entries/document/EntryWindow.h"
#include "entries/document/SalesBill.h"
#include "platform/ui/FlexGridBinding.h"
#include "platform/ui/Form.h"
#include "platform/ui/WidgetsFwd.h"

#include <map>
#include <memory>

namespace entries {

class PartyBoxes;

class ChallanGrid;
class EntryHeader;

using ChallanBinding = BillBinding;

class FrmDCPhrm : public ui::Form, public BillHeaderBoxes, public BillChargeBoxes {
    Q_OBJECT
    Q_PROPERTY(int lngCallTrnId MEMBER lngCallTrnId)
public:
    explicit FrmDCPhrm(QWidget* parent = nullptr);
    ~FrmDCPhrm() override;

    // The opening: options, grid, lists, the reset, and the challan handed over (lngCallTrnId).
    Q_INVOKABLE void Form_Load();

    SalesBill& Challan() { return dc_; }
    const SalesOptions& Options() const { return opt_; }
    const SalesBillKeys& Keys() const { return keys_; }
    EntryWindow& Entry() { return *entry_; }
    ChallanBinding& Lines() { return *binding_; }
    // The grid shows the document's lines again.
    void ShowLines();
    // Reads the boxes, recomputes the lines and totals by the footer mode and shows them.
    void CalBillTot();
    // Reads the header and footer boxes into the document.
    void ReadBoxes();
    bool SaveOk() const { return blnSaveOk; }

    std::int32_t lngTrnId = 0;     // the challan on the window
    std::int32_t lngTemp = 0;      // the challan last saved
    int lngCallTrnId = 0;          // handed over: the challan to show at opening

    QPushButton* cmdUp;
    QPushButton* cmdDown;
    QLabel* LblDrName;
    QComboBox* CmbFrieghtType;
    QLineEdit* TxtFrieghtValue;
    ui::FlexGrid* FG;
    QPushButton* CmdNew;
    QPushButton* CmdEdit;
    QPushButton* CmdDelete;
    QPushButton* CmdSearch;
    QPushButton* CmdSave;
    QPushButton* CmdsavePrint;
    QPushButton* CmdPrint;
    QPushButton* CmdCancel;
    QPushButton* CmdClose;

    // The header checks run as their fields are left (EntryHeader's for the godown and cost
    // centre): false keeps the focus in the field.
    bool CboGdn_Validate();
    bool CboCost_Validate();
    bool TxtParty_Validate() { return CheckPartyCode(); }
    bool CmbParty_Validate() { return CheckPartyName(); }

    // Commands (FrmDCPhrm_Commands.cpp).
    void CmdSave_Click();
    void CmdsavePrint_Click();
    void CmdPrint_Click();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    friend class ChallanGrid;

    // FrmDCPhrm.cpp
    void MakeControls();
    void MakeGrid();
    void ConnectEntry();
    void ConnectHeader();
    void ReadFormOpt();
    void PopLists();
    void SetDefault();
    bool CheckPartyCode();
    bool CheckPartyName();
    void ShowParty(std::int32_t actId);
    void DropLines();
    // FrmDCPhrm_Footer.cpp
    void ReadCharges();
    void ShowTotals();
    // FrmDCPhrm_Commands.cpp
    bool ShowChallan(std::int32_t id);
    void ShowHeader();
    bool Save();
    void Print(std::int32_t spId, const QString& caption, double net);
    std::optional<lib::Refusal> Billed(ChallanCommand command);

    SalesBill dc_;
    SalesOptions opt_;
    SalesBillKeys keys_;
    EntryWindow* entry_ = nullptr;
    EntryHeader* header_ = nullptr;
    std::unique_ptr<BillCharges> charges_;   // the charge boxes at work
    std::unique_ptr<ChallanBinding> binding_;
    std::unique_ptr<ChallanGrid> grid_;
    std::unique_ptr<PartyBoxes> party_;
    bool blnSaveOk = false;
    double netSaved_ = 0;        // the net of the challan last saved
    bool loaded_ = false;
    bool showing_ = false;       // the window writes its boxes: their change events do not count
};

} // namespace entries
