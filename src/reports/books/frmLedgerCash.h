#pragma once
// "Cash Ledger": one cash book run on screen, with the closing and brought-forward rows of
// each day or month, the closing balance and the period's totals. Click or Enter on a
// voucher's line opens it. The criteria window "RptLedgerCash" shows it and hands it its
// run, account, dates and balance period; it keeps its lines until shown again.

#include "platform/ui/Form.h"

class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace books {

class frmLedgerCash : public ui::Form {
    Q_OBJECT
public:
    explicit frmLedgerCash(QWidget* parent = nullptr);

    QLabel* lblHdng;
    QTreeWidget* lvwLedger;
    QPushButton* cmdClose;

    // Clears the list and fills it from the criteria window's current run.
    void PopListView();
    void lvwLedger_Open(QTreeWidgetItem* item);
};

} // namespace books
