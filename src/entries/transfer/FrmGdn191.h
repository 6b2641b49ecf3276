#pragma once
// "Inter Cost Center Transfer": the window of the inter-godown transfer. A thin window over the
// transfer document (TransferDoc.h): the header's from and to sides (cost-centre account by
// code or name, cost centre, godown), the lines in FG bound to the document's lines by the
// grid's column numbers (the batch picker frmPhrmQtyNew writes into them as caller 191), the
// line rules of TransferLines.h, and the checks, save, load and delete of TransferSave.h and
// TransferLoad.h. Modes, commands and the series (the out documents, type 191) are the
// entry-window controller's (EntryWindow.h).
//
// The save: the checks first, then the bill-wise window of each side's account while no
// transaction is open, then both documents in one transaction. A refused or failed save keeps
// what was typed and the window's keys.

#include "entries/document/frmPhrmQtyNew.h"
#include "entries/transfer/TransferDoc.h"
#include "entries/transfer/TransferLines.h"
#include "platform/ui/FlexGridBinding.h"
#include "platform/ui/Form.h"
#include "platform/ui/WidgetsFwd.h"

#include <memory>

namespace entries {

class EntryWindow;

// The grid's columns, numbered as the grid shows them (column 0 is the line number).
enum class TrfCol {
    PrdCode = 1, PrdName, Batch, Expiry, Unit, Qty, Rate, Amount, DiscRate, DiscVal, TaxType, TaxRate, TaxVal, Total,
    StockistRate, RetailRate, Mrp, PrdId, Balance, UnitId, NoCtrl, BatchRate, PrdEntId, TaxCode, MrpBase,
};
using TrfBinding = ui::LineBinding<TransferLine, TrfCol, lib::Result<>>;

class FrmGdn191 : public ui::Form, public PickerGrid {
    Q_OBJECT
    Q_PROPERTY(int lngCallTrnId MEMBER lngCallTrnId)
public:
    explicit FrmGdn191(QWidget* parent = nullptr);
    ~FrmGdn191() override;

    Q_INVOKABLE void Form_Load();

    const TransferDoc& Doc() const { return doc_; }
    const TransferKeys& Keys() const { return keys_; }
    EntryWindow& Entry() { return *entry_; }
    // The document as the controls hold it.
    TransferDoc& ReadDoc();

    void CmdSave_Click();
    void CmdsavePrint_Click();
    void CmdPrint_Click();

    // The header checks, by the control left (from: the from side's): false keeps the focus.
    bool PartyByCode(bool from);
    bool PartyByName(bool from);
    bool GodownLeft(bool from);
    bool CostLeft(bool from);

    std::int32_t lngTrnId = 0;     // the out document on the window
    std::int32_t lngTemp = 0;      // the out document last shown or saved
    int lngCallTrnId = 0;
    bool blnSaveOk = false;

    QPushButton* cmdUp;
    QPushButton* cmdDown;
    QLineEdit* TxtDocPrefix;
    QLineEdit* TxtDocNo;
    QDateEdit* DTPDate;
    QLineEdit* TxtFrParty;
    QComboBox* CmbFrParty;
    QComboBox* CboFrCost;
    QComboBox* CboFrGdn;
    QLineEdit* TxtToParty;
    QComboBox* CmbToParty;
    QComboBox* CboToCost;
    QComboBox* CboToGdn;
    ui::FlexGrid* FG;
    QLabel* LblNet;
    QPushButton* CmdNew;
    QPushButton* CmdEdit;
    QPushButton* CmdDelete;
    QPushButton* CmdSearch;
    QPushButton* cmdPrint;
    QPushButton* cmdSave;
    QPushButton* CmdsavePrint;
    QPushButton* CmdCancel;
    QPushButton* cmdClose;

    // The picker's side: the grid's current row and cells, the transfer's date.
    int CurrentRow() const override;
    int Rows() const override;
    QString Cell(int row, int col) const override;
    void SetCell(int row, int col, const QString& text) override;
    QDate DocDate() const override;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void MakeControls();
    void MakeGrid();
    void ConnectEntry();
    void FillLists();
    void ResetWindow();
    bool ShowDoc(std::int32_t id);
    void ShowLines();
    void ShowNet();
    TransferLineEnv Env();

    // The grid: a key typed on a cell, Delete on a line, a product's batch from the picker.
    void GridKeyPress(int& key);
    void GridKeyDown(int& key);
    lib::Result<> ProductEntered(TransferLine& l, const lib::Result<>& found);
    bool PickBatchFor(TransferLine& l);

    bool Save();
    void Print(std::int32_t spId);

    TransferDoc doc_;
    TransferKeys keys_;
    int taxPos_ = 0, taxBase_ = 0;
    std::int32_t frGdnId_ = 0;      // the from godown the lines were entered for
    std::unique_ptr<TrfBinding> binding_;
    EntryWindow* entry_ = nullptr;
    bool loaded_ = false;
    bool reshow_ = false;           // a rule removed a line: the grid is shown again
    bool frAdding_ = false, toAdding_ = false;   // a typed account name handed to the account master
};

} // namespace entries
