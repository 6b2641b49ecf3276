#pragma once
// "Modify Product": the batches of the year that have movements; a batch chosen in the list
// takes a new batch number and expiry date with "&Modify" (BatchCorrection.h).

#include "entries/stockadj/BatchCorrection.h"

#include <QWidget>

class QDateEdit;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace entries {

class FrmModPrd : public QWidget {
    Q_OBJECT
public:
    explicit FrmModPrd(QWidget* parent = nullptr);

    void CmdModify_Click();

private:
    void LoadBatchList();
    void ChooseItem();

    QTreeWidget* LVWPrd;
    QLineEdit* TxtBtchNo;
    QDateEdit* DTPExpDt;
    QPushButton* CmdModify;
    QPushButton* CmdClose;
    std::vector<BatchItem> items_;
};

} // namespace entries
