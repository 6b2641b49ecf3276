#pragma once
// The stock adjustment window: one class for the four types (FrmShortStk 82, FrmExcsStk 83,
// FrmShortStkPhrm 100, FrmExcsStkPhrm 101), their differences read from StockAdjType. A thin
// window over the document (StockAdjDoc.h): the header boxes and the lines in FG, bound by the
// column enum, the line rules of StockAdjLines.h, and the checks, save, load and delete of
// StockAdjSave.h and StockAdjLoad.h. Modes, commands and the series are the entry-window
// controller's (EntryWindow.h) on the SF1 series of the type.
//
// A window opened with lngCallTrnId set shows that document (of its own type only).

#include "entries/document/EntryWindow.h"
#include "entries/stockadj/StockAdjDoc.h"
#include "entries/stockadj/StockAdjLines.h"
#include "platform/ui/FlexGridBinding.h"
#include "platform/ui/Form.h"
#include "platform/ui/WidgetsFwd.h"

#include <memory>

namespace shell {
class FormRegistry;
}

namespace entries::stockadj {

enum class AdjCol { PrdCode, PrdName, Batch, Expiry, Qty, Unit, Rate, Amount, PrdId, UnitId, PrdEntId };
using AdjBinding = ui::LineBinding<StockAdjLine, AdjCol, lib::Result<>>;

class FrmShortStk : public ui::Form {
    Q_OBJECT
    Q_PROPERTY(int lngCallTrnId MEMBER lngCallTrnId)
public:
    explicit FrmShortStk(int docId, QWidget* parent = nullptr);
    ~FrmShortStk() override;

    Q_INVOKABLE void Form_Load();

    const StockAdjType& Type() const { return *type_; }
    StockAdjDoc& Document() { return doc_; }
    AdjBinding& Binding() { return *binding_; }
    EntryWindow& Entry() { return *entry_; }

    std::int32_t lngSF1Id = 0;     // the document on the window
    std::int32_t lngTemp = 0;      // the document last shown or saved
    int lngCallTrnId = 0;          // handed over: the document to show at opening
    bool blnSaved = false;

    QLabel* Label1;
    QPushButton* cmdUp;
    QPushButton* cmdDown;
    QLineEdit* TxtDocPrefix;
    QLineEdit* TxtDocNo;
    QDateEdit* DTPDate;
    QComboBox* CboGdn;
    QComboBox* CboCost;
    ui::FlexGrid* FG;
    QPushButton* CmdNew;
    QPushButton* CmdEdit;
    QPushButton* CmdDelete;
    QPushButton* CmdSearch;
    QPushButton* CmdPrint;
    QPushButton* CmdSave;
    QPushButton* CmdsavePrint;
    QPushButton* CmdCancel;
    QPushButton* CmdClose;

    // The commands of the type's own (Save, Save and Print, Print).
    void CmdSave_Click();
    void CmdsavePrint_Click();
    void CmdPrint_Click();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void MakeControls();
    void MakeGrid();
    void ConnectEntry();
    void LoadLists();
    void ResetWindow();
    bool ShowDoc(std::int32_t id);
    void ShowLines();
    void ReadHeader();
    bool CheckGodown();
    bool CheckCost();
    LineContext Context() const;
    bool Save();

    const StockAdjType* type_;
    StockAdjDoc doc_;
    std::unique_ptr<AdjBinding> binding_;
    EntryWindow* entry_ = nullptr;
    bool loaded_ = false;
};

// Registers the four windows under their names.
void RegisterStockAdjForms(shell::FormRegistry& forms);

} // namespace entries::stockadj
