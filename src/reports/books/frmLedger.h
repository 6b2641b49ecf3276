#pragma once
// "Ledger": one run of the ledger or the bank book on screen, a line per row with its
// narration and cheque on lines of their own, the running balance (credits in red), and the
// period and grand totals. Click or Enter on a line opens its document; "&Print" prints the
// list as a text page or on a printer. The opener (intDocId 1: the ledger "RptLedger", any
// other: the bank book "rptLedgerBank") hands its run key as its member lngActLedgId; the
// window keeps its lines until the opener shows it again.

#include "platform/ui/Form.h"

class QLabel;
class QPushButton;
class QRadioButton;
class QModelIndex;
class QTreeView;

namespace books {

class BookListModel;

class frmLedger : public ui::Form {
    Q_OBJECT
    Q_PROPERTY(int intDocId MEMBER intDocId)
public:
    explicit frmLedger(QWidget* parent = nullptr);

    int intDocId = 1;
    QLabel* lblHdng;
    QLabel* lblHdng2;
    QTreeView* lvwLedger;
    QRadioButton* optText;
    QRadioButton* optWin;
    QPushButton* cmdPrint;
    QPushButton* cmdClose;

    // Clears the list and fills it from the opener's current run: the first rows at once, the
    // rest as the list is scrolled (all of them before a print).
    void FillLedgerList();
    // Opens the document of the line (nothing for a line without one).
    void lvwLedger_Open(const QModelIndex& index);
    BookListModel* Lines() const { return lines_; }
    void cmdPrint_Click();

private:
    BookListModel* lines_;
};

} // namespace books
