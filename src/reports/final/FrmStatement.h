#pragma once
// The list window of a two-sided statement: "FrmPNL" shows a profit and loss run (the gross
// block between the trading and the profit and loss sections, the net block at the end),
// "FrmBS" a balance sheet run (liabilities and assets, closed by the two totals). Four shown
// columns (caption and amount of each side) and four hidden ones with the sides' group and
// account ids. A double-click or Enter on a line lists its group or account entries in lstAct;
// Enter or a click there opens the drill-down "frmActTally" at an account's months or a
// group's accounts for the run's cost centre. Esc hides lstAct, or closes the window.
//
// The criteria window sets the members, then fills the list from its run: a new run refills an
// open window.

#include "reports/final/Statements.h"
#include "platform/ui/Form.h"

class QLabel;
class QListWidget;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace finals {

class FrmStatement : public ui::Form {
    Q_OBJECT
    Q_PROPERTY(QString strPLBS MEMBER strPLBS)
    Q_PROPERTY(int intCostIdPNL MEMBER intCostIdPNL)
public:
    // balanceSheet: "FrmBS", else "FrmPNL".
    explicit FrmStatement(bool balanceSheet, QWidget* parent = nullptr);

    QString strPLBS;
    int intCostIdPNL = 0;   // the run's cost centre, handed to the drill-down
    QLabel* lblHdng;
    QTreeWidget* LvwPNL;
    QListWidget* lstAct;
    QPushButton* cmdClose;

    // Clears the list and fills it from the run's rows under the heading.
    void FillList(std::int64_t runKey, const QString& heading);
    // The entries of the line into lstAct (nothing shows for a line without any).
    void ShowRowChoice(QTreeWidgetItem* line);
    // The drill-down of lstAct's chosen entry.
    void OpenRowDrillDown();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FillPNL(const std::vector<PLRow>& rows);
    void FillBS(const std::vector<PLRow>& rows);
    QTreeWidgetItem* Line(const PLRow& r, const QString& leftAmt, const QString& rightAmt);
    QTreeWidgetItem* Block(const QString& c0, const QString& c1, const QString& c2, const QString& c3);

    bool balanceSheet_;
};

} // namespace finals
