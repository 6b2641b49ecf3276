#pragma once
// "Cash Ledger": one cash book run on screen, with the closing and brought-forward rows of
// each day or month, the closing balance and the period's totals. Click or Enter on a
// voucher's line opens it. The criteria window "RptLedgerCash" shows it and hands it its
// run, account, dates and balance period; it keeps its lines until shown again.

#include "reports/books/BookRuns.h"
#include "platform/ui/Form.h"

#include <optional>

class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace books {

class BookFeed;

class frmLedgerCash : public ui::Form {
    Q_OBJECT
public:
    explicit frmLedgerCash(QWidget* parent = nullptr);

    QLabel* lblHdng;
    QTreeWidget* lvwLedger;
    QPushButton* cmdClose;

    // Clears the list and fills it from the criteria window's current run: the first rows at
    // once, the rest as the list is scrolled.
    void PopListView();
    void lvwLedger_Open(QTreeWidgetItem* item);

private:
    BookFeed* feed_;
    QTreeWidgetItem* Blank();
    void Balance(const char* label, const QString& dr, const QString& cr);
    void Closing(double carried);
    void Brought(double carried);
    void AddRow(const BookRow& r);
    void AddTotals();

    std::optional<PeriodBreaks> breaks_;
    double dr_ = 0, cr_ = 0;
    bool first_ = true;
};

} // namespace books
