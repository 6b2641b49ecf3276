#pragma once
// The quotation window ("Quotation"): a thin window over the quotation document
// (Quotation.h). The header boxes, the line grid FG and the terms grid fgTerm bound to the
// document's lines and terms by their column enums, each entry through the document's line
// rules; the checks, save, load and delete are the document's. Modes, commands and the series
// of document type 77 are the entry-window controller's (EntryWindow.h); Search lists the
// quotations in frmSearchDoc, Print and Save & Print open RptQuotBill.

#include "entries/document/EntryWindow.h"
#include "entries/quotation/Quotation.h"
#include "platform/ui/FlexGridBinding.h"
#include "platform/ui/Form.h"
#include "platform/ui/WidgetsFwd.h"

#include <memory>

namespace entries {

enum class QuotCol { PrdCode, PrdName, Qty, Unit, Rate, Amount, PrdId, UnitId };
enum class TermCol { Term, Value, TermId };
using QuotBinding = ui::LineBinding<QuotLine, QuotCol, lib::Result<>>;
using TermBinding = ui::LineBinding<QuotTerm, TermCol, lib::Result<>>;

class frmQuotation : public ui::Form {
    Q_OBJECT
    Q_PROPERTY(int lngCallTrnId MEMBER lngCallTrnId)
public:
    explicit frmQuotation(QWidget* parent = nullptr);
    ~frmQuotation() override;

    Q_INVOKABLE void Form_Load();

    Quotation& Document() { return doc_; }
    QuotBinding& Lines() { return *lines_; }
    TermBinding& Terms() { return *terms_; }
    EntryWindow& Entry() { return *entry_; }

    std::int32_t lngTrnId = 0;     // the quotation on the window
    std::int32_t lngTemp = 0;      // the quotation last shown or saved
    int lngCallTrnId = 0;          // handed over: the quotation to show at opening
    bool blnSaved = false;

    QPushButton* cmdUp;
    QPushButton* cmdDown;
    QLineEdit* TxtDocPrefix;
    QLineEdit* TxtDocNo;
    QDateEdit* DTPDate;
    QLineEdit* TxtParty;
    QComboBox* CmbParty;
    QLineEdit* TxtBillNo;
    QDateEdit* DTPBillDate;
    QLineEdit* txtRmk;
    QLabel* LblNet;
    ui::FlexGrid* FG;
    ui::FlexGrid* fgTerm;
    QPushButton* CmdNew;
    QPushButton* CmdEdit;
    QPushButton* CmdDelete;
    QPushButton* CmdSearch;
    QPushButton* CmdPrint;
    QPushButton* CmdSave;
    QPushButton* CmdsavePrint;
    QPushButton* CmdCancel;
    QPushButton* cmdClose;

    void CmdSave_Click();
    void CmdsavePrint_Click();
    void CmdPrint_Click();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void MakeControls();
    void MakeGrids();
    void ConnectEntry();
    void LoadLists();
    void ResetWindow();
    bool ShowDoc(std::int32_t id);
    void ShowLines();
    bool CheckPartyCode();
    bool CheckPartyName();
    void ShowParty();
    bool Save();
    void Print(std::int32_t spId);

    Quotation doc_;
    std::unique_ptr<QuotBinding> lines_;
    std::unique_ptr<TermBinding> terms_;
    EntryWindow* entry_ = nullptr;
    bool loaded_ = false;
    int termRow_ = 1;              // the terms grid's row, to check the row being left
    bool backToTerm_ = false;
};

} // namespace entries
