#pragma once
// "Account Opening Balance": the opening balances of one cost centre (OpeningBalances.h). S&how
// loads the cost centre chosen; the grid takes the accounts by code or name with their amounts,
// Dr/Cr and remarks; &Save (enabled once a cost centre is shown) shows the bill-wise window for
// each party whose opening item changes, then replaces the cost centre's rows.

#include "accounts/billwise/OpeningBalances.h"
#include "platform/ui/FlexGridBindingFwd.h"
#include "platform/ui/Form.h"

#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace ui {
class FlexGrid;
}

namespace billwise {

enum class OpBalCol { Code, Name, Amount, DrCr, Remark, ActId };

class FrmOpenBal : public ui::Form {
    Q_OBJECT
public:
    explicit FrmOpenBal(QWidget* parent = nullptr);
    ~FrmOpenBal() override;
    Q_INVOKABLE void Form_Load();

    QComboBox* CboCost;
    QLineEdit* txtOpStkVal;
    QLabel* lblDrTotal;
    QLabel* lblCrTotal;
    QLabel* lblOpDiff;
    QProgressBar* pg;
    ui::FlexGrid* FG;
    QPushButton* cmdShow;
    QPushButton* cmdGetStkVal;
    QPushButton* cmdSave;
    QPushButton* cmdPrint;
    QPushButton* cmdClose;

    void cmdShow_Click();
    void cmdGetStkVal_Click();
    // False when refused or failed (after its box).
    bool cmdSave_Click();
    void cmdPrint_Click();
    void cmdClose_Click();

    // The cost centre shown (0 before S&how), the grid's lines and the changed flag.
    std::int32_t ShownCostId() const { return costId_; }
    std::vector<OpBalLine>& Lines() { return lines_; }
    bool Changed() const { return changed_; }
    void CalcOpTotals();
    // Shows the lines again after they were changed from outside the grid.
    void ShowLines();

private:
    // Asked before any close while changes are typed: Yes saves them (the window stays when
    // the save is refused), No drops them, Cancel keeps the window. True when it may close.
    bool SaveOrDropChanges();
    bool ValidateCell(int row, int col, QString& text);
    void CellEdited(size_t line, OpBalCol col);
    void GridKeyPress(int& key);

    std::vector<OpBalLine> lines_;
    std::unique_ptr<ui::LineBinding<OpBalLine, OpBalCol>> binding_;
    std::int32_t costId_ = 0;
    bool changed_ = false;
    bool loaded_ = false;
    bool closing_ = false;
};

} // namespace billwise
