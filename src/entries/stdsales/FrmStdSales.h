#pragma once
// The four windows of the standard sales bill and delivery challan, one class told apart by
// its StdForm: "FrmSalesBill" and "FrmSalesBillDG" (the bill, caption "Sales Bill\Invoice"),
// "frmDC" and "frmDCDG" (the challan, caption "DC"), each with the godown chosen once in the
// header or on every line. A thin window over the document (StdBill.h) and its save, load and
// delete (StdSave.h) and the challan pull (StdPull.h): it reads its boxes into the document,
// shows the lines in FG bound by the form's column order, runs the standard line rules on every
// entry and the totals (StdCalcTotals) after every change. Modes, commands and the series are
// the entry-window controller's (EntryWindow.h); the grid's keys, editors and product entry are
// the bill grid driver's (BillGrid.h) with the standard ways (StdGrid below).
//
// Files: FrmStdSales.cpp (controls, opening, reset, header, footer), FrmStdSales_Grid.cpp (the
// grid's columns and ways), FrmStdSales_Commands.cpp (show, pull, save, delete, print).

#include "entries/document/BillBoxes.h"
#include "entries/document/BillColumns.h"
#include "entries/document/EntryWindow.h"
#include "entries/stdsales/StdBill.h"
#include "entries/stdsales/StdSave.h"
#include "platform/ui/Form.h"
#include "platform/ui/WidgetsFwd.h"

#include <map>
#include <memory>

class QCheckBox;
class QRadioButton;

namespace entries {

class PartyBoxes;

class EntryHeader;
class FooterBoxes;
class StdGrid;

class FrmStdSales : public ui::Form, public BillHeaderBoxes, public FreightBoxes {
    Q_OBJECT
    Q_PROPERTY(int lngCallTrnId MEMBER lngCallTrnId)
public:
    explicit FrmStdSales(StdForm form, QWidget* parent = nullptr);
    ~FrmStdSales() override;

    // The opening: options, grid, lists, the reset, and the document handed over (lngCallTrnId).
    Q_INVOKABLE void Form_Load();

    StdForm Kind() const { return opt_.form; }
    SalesBill& Doc() { return doc_; }
    const StdOptions& Options() const { return opt_; }
    const SalesBillKeys& Keys() const { return keys_; }
    EntryWindow& Entry() { return *entry_; }
    BillBinding& Lines() { return *binding_; }
    // The grid column of a field (-1 when the form has none).
    int ColOf(SalCol col) const;
    bool Saved() const { return blnSaved; }

    // The grid shows the document's lines again.
    void ShowLines();
    // Reads the boxes, recomputes the totals (CalcTotals) and shows them.
    void CalcTotals();
    // Reads the header and footer boxes into the document.
    void ReadBoxes();

    // The challan number box left (bills): the pull of the challan typed (TxtDcNo_Validate).
    bool TxtDcNo_Validate();

    std::int32_t lngTrnId = 0;     // the document on the window
    std::int32_t lngTemp = 0;      // the document last saved or shown
    int lngCallTrnId = 0;          // handed over: the document to show at opening

    QPushButton* cmdUp;
    QPushButton* cmdDown;
    QRadioButton* optCash = nullptr;     // bills
    QRadioButton* optCredit = nullptr;   // bills
    QCheckBox* ChkUpStk = nullptr;       // bills: "Don't Update Stock"
    ui::FlexGrid* Fg;
    QLineEdit* TxtDiscRate;
    QLineEdit* TxtDiscVal;
    QComboBox* CboTax = nullptr;         // FrmSalesBill
    QLineEdit* TxtSTaxRate = nullptr;    // bills
    QLineEdit* TxtSTaxVal = nullptr;
    QLineEdit* TxtAORate = nullptr;
    QLineEdit* TxtAOVal = nullptr;
    QLineEdit* TxtLORate = nullptr;
    QLineEdit* TxtLOVal = nullptr;
    QLabel* LblGross;
    QLabel* LblNet;
    QLineEdit* TxtRound;
    QPushButton* CmdNew;
    QPushButton* CmdEdit;
    QPushButton* CmdDelete;
    QPushButton* CmdSearch;
    QPushButton* CmdSave;
    QPushButton* CmdsavePrint;
    QPushButton* CmdPrint;
    QPushButton* CmdCancel;
    QPushButton* CmdClose;

    // Commands (FrmStdSales_Commands.cpp).
    void CmdSave_Click();
    void CmdsavePrint_Click();
    void CmdPrint_Click();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    friend class StdGrid;

    // FrmStdSales.cpp
    void MakeControls();
    QLayout* MakeFooter();
    void ConnectEntry();
    void ConnectHeader();
    void ReadFormOpts();
    void FillLists();
    void ResetDoc();
    void RefillParties();
    bool CheckPartyCode();
    bool CheckPartyName();
    void ShowParty(std::int32_t actId);
    void FooterLeft(int code);
    void FooterChanged(int code);
    QLineEdit* FooterBox(int code) const;
    // FrmStdSales_Grid.cpp
    void SetupGrid();
    // FrmStdSales_Commands.cpp
    bool ShowDoc(std::int32_t id);
    void ShowHeader();
    void ShowTotals();
    bool SaveDoc();
    void Print(std::int32_t spId, double net);
    std::optional<lib::Refusal> Billed(StdChallanCommand command);

    SalesBill doc_;
    StdOptions opt_;
    SalesBillKeys keys_;
    EntryWindow* entry_ = nullptr;
    EntryHeader* header_ = nullptr;
    FooterBoxes* footer_ = nullptr;
    std::map<int, QLineEdit*> footerBoxes_;   // the footer's boxes by code
    std::unique_ptr<BillBinding> binding_;
    std::unique_ptr<StdGrid> grid_;
    int challanDriver_ = kChgLines;   // the challan's footer box typed last (lines never take it back)
    QString pulledText_;              // the challan number the bill was last pulled by
    std::unique_ptr<PartyBoxes> party_;
    bool blnSaved = false;
    double netSaved_ = 0;             // the rounded net of the document last saved
    bool loaded_ = false;
    bool showing_ = false;            // the window writes its boxes: their change events do not count
};

} // namespace entries
