#pragma once
// "Sales Bill\Invoice" in its older forms (document type 93): FrmSalesPhrm, whose godown is
// chosen once in the header, and FrmSalesPhrmDG, whose godown is chosen on every line. One
// class for both, made with the form (OldForm); the two registered names are its subclasses.
//
// A thin window over the bill document (SalesBill.h): it reads its controls into the document,
// shows the lines in FG bound by its columns (OldSalesColumns), runs the line commits and the
// totals of OldSalesRules.h after every change. The modes, commands, series and header checks
// are the entry-window controller's (EntryWindow.h, EntryHeader.h); the keys, editors, product
// entry and line removal the bill grid driver's (BillGrid.h) with this window's checks and moves.
// A batch product's batch comes from frmPhrmQtyNew (FrmSalesPhrm, as the product is entered) or
// from frmPhrmQtyDG (FrmSalesPhrmDG, as the line's godown is chosen).
//
// The save, the deletion, the display of a saved bill and the challan pulled by its number are
// the bill's saving functions (OldSalesSave.h); the window asks their questions and shows their
// boxes, never while a transaction is open. Printing hands the saved bill to the print dialog
// of the pharma bills (BillPrint.h) with the amount its voucher posted in words.

#include "entries/document/BillBoxes.h"
#include "entries/document/BillColumns.h"
#include "entries/oldsales/OldSalesRules.h"
#include "platform/ui/Form.h"
#include "platform/ui/WidgetsFwd.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QRadioButton;

namespace entries {

class EntryHeader;
class EntryWindow;
class OldSalesGrid;
class OldSalesWindow;

// The grid's columns of each form, by their numbers (column 0 is the line number).
std::vector<SalCol> OldSalesColumns(OldForm form);

class OldSalesWindow : public ui::Form, public BillHeaderBoxes, public FreightBoxes, public BillChargeBoxes {
    Q_OBJECT
public:
    OldSalesWindow(OldForm form, QWidget* parent = nullptr);
    ~OldSalesWindow() override;

    // The opening: options (FrmSalesPhrm), grid, lists, the reset to no bill, a handed-over bill.
    Q_INVOKABLE void Form_Load();

    OldForm Kind() const { return opt_.form; }
    SalesBill& Bill() { return bill_; }
    const OldSalesOpts& Options() const { return opt_; }
    SalesBillKeys& Keys() { return keys_; }
    EntryWindow& Entry() { return *entry_; }
    // The document's lines into the grid (after a caller changed them).
    void ShowLines();
    // The header and footer boxes read, the bill's totals worked out and shown.
    void CalcTotals();
    // A saved bill on the window: its document and keys into the boxes and the grid, the
    // commands of a shown bill enabled.
    void ShowBill(const SalesBill& bill, const SalesBillKeys& keys);
    // The window back to no bill (after a save, Cancel, a deletion).
    void ResetBill();

    void CmdSave_Click();
    void CmdsavePrint_Click();
    void CmdPrint_Click();
    // The bill on the window checked and saved (print: then printed), the window then reset
    // for the next bill; false when it was refused (its box shown, the bill kept).
    bool SaveBill(bool print = false);
    // The saved bill of that SPId read and shown; false when there is none of this form's type.
    bool ShowSaved(std::int32_t spId);
    // The pull of a delivery challan by the number typed in TxtDcNo (FrmSalesPhrm), as the box
    // is left; false keeps the focus in the box.
    bool TxtDcNo_Validate();

    std::int32_t lngTrnId = 0;
    std::int32_t lngTemp = 0;
    int intTaxPos = 0;
    int intTaxBase = 0;

    QPushButton* cmdUp;
    QPushButton* cmdDown;
    QRadioButton* optCash;
    QRadioButton* optCredit;
    QLineEdit* TxtSalCode = nullptr;    // FrmSalesPhrm
    QComboBox* CboSalName = nullptr;    // FrmSalesPhrm
    QComboBox* CboArea = nullptr;       // FrmSalesPhrm
    QCheckBox* ChkUpStk;
    QLabel* LblDrName = nullptr;        // FrmSalesPhrm: doctor of a displayed bill
    QLabel* LblPatName = nullptr;       // FrmSalesPhrm: patient of a displayed bill
    ui::FlexGrid* FG;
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
    friend class OldSalesGrid;
    void BuildLayout();
    void SetupLineGrid();
    void ConnectEntry();
    void FillHdrLists();
    void readHeader();
    void readCharges();
    void ShowFooter();
    void ShowHeader();
    // The saved bill through the print dialog under that caption.
    void Print(std::int32_t spId, const QString& caption);

    SalesBill bill_;
    SalesBillKeys keys_;
    OldSalesOpts opt_;
    SalesOptions chargeOpt_;   // the charge boxes' options (tax position and base)
    EntryWindow* entry_ = nullptr;
    EntryHeader* header_ = nullptr;
    std::unique_ptr<BillCharges> charges_;
    std::unique_ptr<BillBinding> binding_;
    std::unique_ptr<OldSalesGrid> grid_;
    QLabel* lblFGCaption = nullptr;
    bool loaded_ = false;
    bool showing_ = false;
    QString dcShown_;   // TxtDcNo as the bill was shown, begun or last pulled
};

// The two forms by their names, for the form registry.
class FrmSalesPhrm : public OldSalesWindow {
    Q_OBJECT
public:
    explicit FrmSalesPhrm(QWidget* parent = nullptr);
};
class FrmSalesPhrmDG : public OldSalesWindow {
    Q_OBJECT
public:
    explicit FrmSalesPhrmDG(QWidget* parent = nullptr);
};

} // namespace entries
