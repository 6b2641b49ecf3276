#pragma once
// "Trial Balance of  - <cost centre>": a trial balance run on screen, group by group with
// the group totals, the accounts without a group and the grand total. A click or Enter on an
// account line opens the drill-down at the account's months; on a group heading or group
// total, at the group's accounts; a line without a key opens nothing. The criteria window
// "rptTotBal" sets the cost centre and fills the list from its run; the list keeps what it
// read.

#include "platform/ui/Form.h"

#include <cstdint>

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace finals {

class frmTotBal : public ui::Form {
    Q_OBJECT
    Q_PROPERTY(int intCostIdTB MEMBER intCostIdTB)
public:
    explicit frmTotBal(QWidget* parent = nullptr);

    int intCostIdTB = 0;
    QTreeWidget* lvwTotBal;
    QPushButton* cmdClose;

    // Clears the list and fills it from the run.
    void FillTotBalList(std::int64_t runKey);
    // The drill-down of the line.
    void lvwTotBal_Open(QTreeWidgetItem* item);
};

// Opens (or refreshes) the drill-down "frmActTally" for the cost centre at an account's
// months (level "YER") or a group's accounts (level "ACT").
void OpenDrillDown(int costId, const QString& level, std::int32_t actId, std::int32_t groupId);

} // namespace finals
