#pragma once
// "Inter Godown Transfer Report": the filter dialog of the transfer report (period, from
// godown, to godown, product, each "All" or "Selected") and the list window "Stock Movement"
// that its Ok opens, one more each time, built once from the filter as it stood
// (TransferReport.h) and printed in text mode ("Dot Matrix Printer") or on the system printer.

#include "platform/ui/Form.h"
#include "printing/transfer/TransferReport.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QRadioButton;
class QTreeWidget;

namespace printing {

class RptGdnTransfer : public ui::Form {
    Q_OBJECT
public:
    explicit RptGdnTransfer(QWidget* parent = nullptr);

    Q_INVOKABLE void Form_Load();

    // The checks of the filter, in order; false after the box, with the focus on the list named.
    bool ValidForm();
    // The filter as the controls hold it.
    GdnTransferFilter Filter() const;
    // Ok: a new list window reading this dialog, shown (not modal); nullptr when the filter is
    // refused.
    QWidget* cmdOk_Click();

    QDateEdit* dtpFrDt;
    QDateEdit* dtpToDt;
    QRadioButton* OptAll;
    QRadioButton* optSel;
    QComboBox* cmbFrGdn;
    QRadioButton* OptToAll;
    QRadioButton* OptToSel;
    QComboBox* CmbToGdn;
    QRadioButton* OptPrdAll;
    QRadioButton* OptPrdSel;
    QComboBox* cmbPrd;
    QPushButton* cmdOk;
    QPushButton* cmdClose;

private:
    bool ListLeft(QComboBox* box, bool product);
    bool loaded_ = false;
};

class LvwGdnTransfer : public ui::Form {
    Q_OBJECT
    Q_PROPERTY(QObject* rptFrm MEMBER rptFrm)
public:
    explicit LvwGdnTransfer(QWidget* parent = nullptr);

    // Builds the rows from the dialog in rptFrm.
    Q_INVOKABLE void Form_Load();
    // The rows of the filter, the heading lines and the list's tag.
    void Build(const GdnTransferFilter& filter);

    QObject* rptFrm = nullptr;   // the filter dialog that opened the window

    // Prints the list: text mode with "Dot Matrix Printer" chosen, else on the system printer.
    void cmdPrint_Click();

    QTreeWidget* lvwGdn;
    QLabel* lblHdng;
    QLabel* lblHead2;
    QRadioButton* OptDest;
    QRadioButton* OptLaser;
    QPushButton* cmdPrint;
    QPushButton* cmdClose;

private:
    bool loaded_ = false;
};

} // namespace printing
