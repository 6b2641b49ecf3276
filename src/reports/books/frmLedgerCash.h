#pragma once
// "Cash Ledger": one cash book run on screen, with the closing and brought-forward rows of
// each day or month, the closing balance and the period's totals. Click or Enter on a
// voucher's line opens it. The criteria window "RptLedgerCash" shows it and hands it its
// run, account, dates and balance period; it keeps its lines until shown again.

#include "reports/books/BookRuns.h"
#include "platform/ui/Form.h"


class QLabel;
class QPushButton;
class QModelIndex;
class QTreeView;

namespace books {

class BookListModel;

class frmLedgerCash : public ui::Form {
    Q_OBJECT
public:
    explicit frmLedgerCash(QWidget* parent = nullptr);

    QLabel* lblHdng;
    QTreeView* lvwLedger;
    QPushButton* cmdClose;

    // Clears the list and fills it from the criteria window's current run: the first rows at
    // once, the rest as the list is scrolled.
    void PopListView();
    void lvwLedger_Open(const QModelIndex& index);
    BookListModel* Lines() const { return lines_; }

private:
    BookListModel* lines_;
};

} // namespace books
