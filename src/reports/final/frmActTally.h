#pragma once
// "Drill Down": from an account group or an account down to the documents behind a figure.
// The accounts of a group (level "ACT"), the twelve months of an account with a bar chart of
// its month-end balances (level "YER"), the days of a month with postings, and the voucher
// lines of a day, from which Enter or a click opens the document (CallForms). Esc walks back
// a level, from the list or from Close alike; at the top (the months of an account opened as
// "YER", or a group's accounts) it closes the window. Every figure is read anew when a level shows; nothing is stored.
//
// A caller sets intCostIdACT, txtAct[1] (the account), txtActGrp (its group) and the level
// txtAct[0] ("YER" or "ACT"), calls DecideDisp and shows the window.

#include "platform/ui/Form.h"

#include <QDate>
#include <cstdint>

class QBarSet;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

QT_BEGIN_NAMESPACE
class QChartView;
QT_END_NAMESPACE

namespace finals {

class frmActTally : public ui::Form {
    Q_OBJECT
    Q_PROPERTY(int intCostIdACT MEMBER intCostIdACT)
public:
    explicit frmActTally(QWidget* parent = nullptr);

    int intCostIdACT = 0;
    QLineEdit* txtAct[2];
    QLineEdit* txtActGrp;
    QLineEdit* txtMonthName;
    QLineEdit* txtMonth;
    QLineEdit* txtYear;
    QLineEdit* txtDay;
    QLabel* lblCostName;
    QLabel* lblGrp;
    QLabel* lblAct;
    QLabel* lblMonth;
    QLabel* lblDay;
    QLabel* picMsg;
    QProgressBar* pg;
    QTreeWidget* lwActGrp;
    QTreeWidget* lwAct;
    QTreeWidget* lwYear;
    QTreeWidget* lwMonth;
    QTreeWidget* lwDay;
    QChartView* chrt1;
    QPushButton* cmdClose;

    // Shows the level txtAct[0] names ("ACT" or "YER"); "MON", "DAY" and "TRN" change nothing;
    // any other level closes the window.
    Q_INVOKABLE void DecideDisp();

    void ShowActLevel();
    void ShowYerLevel();
    void ShowMonLevel(QTreeWidgetItem* month);
    void ShowDayLevel(QTreeWidgetItem* day);

    // The month-end balances the chart shows, in order.
    QList<double> ChartValues() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ShowOnly(QTreeWidget* list);
    void Enter(QTreeWidget* list, QTreeWidgetItem* item);
    void Escape(QTreeWidget* list);
    void OpenVoucher(QTreeWidgetItem* item);
    QBarSet* bars_ = nullptr;
};

} // namespace finals
