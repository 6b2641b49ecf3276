#pragma once
// "Schedule": a schedule or outstanding-list run on screen under its heading, laid out as the
// trial balance's list (one group, its total without a key, the grand total), printed as a
// list by "&Print" in the mode chosen. It has no drill-down.

#include "platform/ui/Form.h"

#include <cstdint>

class QLabel;
class QPushButton;
class QRadioButton;
class QTreeWidget;

namespace finals {

class FrmSchedule : public ui::Form {
    Q_OBJECT
public:
    explicit FrmSchedule(QWidget* parent = nullptr);

    QLabel* lblHdng;
    QTreeWidget* lvwTotBal;
    QRadioButton* optText;
    QRadioButton* optWin;
    QPushButton* cmdPrint;
    QPushButton* cmdClose;

    // Clears the list and fills it from the run under the heading.
    void FillScheduleList(std::int64_t runKey, const QString& heading);
    void cmdPrint_Click();
};

} // namespace finals
