#pragma once
// "Stock Movement Report" (rptStkMntTree): for every product of the ticked sub groups its
// opening stock, the receipts and issues of the period by the document types chosen in
// "Transaction option" (FrmTransOpt; all stock-in and stock-out types when none), its closing
// stock, and on request a rate and its sales, filtered by closing stock and by movement. The
// run goes to the list window "Stock Movement" (LVWStkMnt, "&Screen"), to the preview of the
// template of its options ("&Print Preview") or into StockMVRpt.txt of the program folder
// ("&File").

#include "reports/stock/StockForms.h"

#include <QDialog>
#include <QPointer>

class QCheckBox;
class QLabel;
class QLineEdit;
class QTreeWidget;

namespace stockledger {
class GroupTree;
}

namespace stocksum {

// "Transaction option": the document types that count as issues and as receipts. Every box
// starts unticked; "&Ok" gives the lists of the ticked ones ("'DLCH','SALE'"), "&Cancel"
// changes nothing.
class FrmTransOpt : public QDialog {
    Q_OBJECT
public:
    explicit FrmTransOpt(QWidget* parent = nullptr);
    QCheckBox *ChDelCh, *ChSale, *ChPurRet, *ChShStk, *ChGRN, *ChPur, *ChSalRet, *ChExcStk, *ChOpStk;
    QPushButton* CmdOk;
    QPushButton* CmdCancel;

    QString IssueTypes() const;
    QString ReceiptTypes() const;
};

// One row of the list window and its look.
struct MovListRow {
    enum class Kind { Blank, MainGroup, SubGroup, Product, SubGroupTotal, MainGroupTotal, GrandTotal };
    Kind kind = Kind::Product;
    QStringList cells;   // ten
};
// The rows of a run as the list shows them: by main group, sub group and product, a total
// line after each sub group (also where the main group changes) and each main group, and the
// grand total, which adds what the lines show. Throws db::DbError.
std::vector<MovListRow> MovListRows(db::Connection& work, std::int64_t key);
// " Stock Movement  From : 01/05/2025 To : 31/05/2025   For All Godowns" (or " For Godown
// <name>").
QString MovListHeading(const QDate& from, const QDate& to, std::int16_t gdnId, const QString& gdnName);

class LVWStkMnt : public QDialog {
    Q_OBJECT
public:
    // The run's rows with the value column when withRate and the sales columns when salesQty.
    LVWStkMnt(QWidget* parent = nullptr);
    QLabel* lblHdng;
    QTreeWidget* lvwLedger;
    QRadioButton* optText;
    QRadioButton* optWin;
    QPushButton* cmdPrint;
    QPushButton* cmdClose;

    void Show(const QString& heading, const std::vector<MovListRow>& rows, bool withRate, bool salesQty);
    // Neither mode chosen: the box that asks for one; else the list printed in the mode.
    bool cmdPrint_Click();
};

class rptStkMntTree : public StockForm {
    Q_OBJECT
    Q_PROPERTY(qlonglong lngStkMntId READ RunKey)
public:
    explicit rptStkMntTree(QWidget* parent = nullptr);
    ~rptStkMntTree() override;

    QDateEdit* dtpStartDate;
    QDateEdit* dtpEndDate;
    stockledger::GroupTree* groups;
    QTreeWidget* TvwPrd;
    QCheckBox* chSel;
    QRadioButton* OptMov;
    QRadioButton* OptNonMov;
    QRadioButton* OptAll;
    QCheckBox* chRate;
    QCheckBox* chkRateWTax;
    QCheckBox* ChkSalQty;
    QCheckBox* chkSpec;
    QPushButton* CmdTransOpt;
    QLabel* Picture1;

    // The document types of "Transaction option" ("IN" and "OUT" once a run found both empty).
    QString strRctDocTypes;
    QString strIsuDocTypes;

    // The list window of the last "&Screen" run, while it is open.
    LVWStkMnt* List() const { return list_; }

    void CmdTransOpt_Click();
    MovChoice Choice() const;

protected:
    bool Checks() override;
    bool FillWorkTable() override { return FillStkMnt(); }
    // The rows of a new run of StkMnt under lSLID.
    bool FillStkMnt();
    report::Request Register() override;
    bool ShowsList() const override { return true; }
    void ShowList() override;
    void DeleteRun(std::int64_t key) override;

private:
    QPointer<LVWStkMnt> list_;
};

} // namespace stocksum
