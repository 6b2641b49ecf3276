#pragma once
// "Product Wise Profit" (RptPrdWsePrft): the sales and purchases of the products of the ticked
// sub groups in a period, valued product by product (PrdPrft), in one of two modes:
//
// "All Transactions" (mode 1): an opening row per product (its stock before the period at the
// opening rate) and a row for every sale and purchase line, each with a signed value (the
// opening stock and purchases negative, sales positive).
// "Profit as per Sales" (mode 2): a row for every sale line with the sale rate and a cost rate
// by one of three options, the row's profit its quantity times the difference.
//
// Quantities and rates are the base unit's (SF2.BasQty, SF2.BasRate, OpStk.BasRate), so a
// sale and its cost compare per the same unit. "Screen" shows the run in the list window
// "Ledger" (LVWPrdPrft), "Print Preview" the template of its mode, "File" the template's text
// pages in PrdWsePrft.doc of the program folder.

#include "reports/stock/StockForms.h"

#include <QDialog>
#include <QPointer>

class QCheckBox;
class QLabel;
class QTreeWidget;

namespace stockledger {
class GroupTree;
}

namespace stocksum {

// The cost rates of "Profit as per Sales".
enum PrftRate { kPrftLastPurchase = 0, kPrftMasterPurchase = 1, kPrftRevisedPurchase = 2 };

struct PrftChoice {
    QDate from, to;
    std::vector<std::int32_t> subGroups;
    int mode = 1;   // 1 "All Transactions", 2 "Profit as per Sales"
    int rateOption = kPrftLastPurchase;
};

// One PrdPrft row.
struct PrftRow {
    std::int32_t prdId = 0;
    QString prdName, subGroup, mainGroup;
    QDate docDate;
    QString docNo, docType, partyName;
    double opQty = 0, clStk = 0, rctQty = 0, isuQty = 0, rate = 0, profit = 0;
    std::int64_t trnId = 0;
    std::int32_t docId = 0, docUnitId = 0;
    QString unit;
};

// A product of a run with what its rows share.
struct PrftProduct {
    std::int32_t prdId = 0;
    QString prdName, subGroup, mainGroup, unit;   // as the rows carry them
    double opQty = 0;                             // its stock before the period, base unit
    double rate = 0;                              // mode 1 the opening rate, mode 2 the cost rate
    std::int32_t opDocId = 0, opUnitId = 0;       // its first opening-stock row of the year
};

// What a run reads product by product before it writes: the products of the ticked sub groups
// (by PrdId) with their openings and rates, and the document types of its lines.
struct PrftPlan {
    PrftChoice choice;
    Scope scope;
    std::vector<PrftProduct> products;
    QString saleIds, purIds, inIds, outIds;   // digits and commas
};
PrftPlan PlanPrftRun(db::Connection& year, db::Connection& master, const Scope& scope, const PrftChoice& choice,
                     const std::function<void(int done, int of)>& step = {});
// The run's rows under a new key replacing oldKey: the sale (and purchase) lines of the
// period read once from the year file, the party names from the master file (both attached to
// dataWork for reading only), and the rows written in order. Product by product in the plan's
// order: the opening row ("All Transactions", when the opening quantity is not 0), then the
// lines by date, voucher and line, ClStk the running balance from the opening quantity.
// TempId is the table's own key, given in that order. Throws db::DbError (nothing written).
std::int64_t WritePrftRun(db::Connection& dataWork, const QString& yearPath, const QString& masterPath,
                          std::int64_t oldKey, const PrftPlan& plan);
// The rows of a run in the order written. Throws db::DbError.
std::vector<PrftRow> ReadPrftRun(db::Connection& dataWork, std::int64_t key);
void DeletePrftRun(db::Connection& dataWork, std::int64_t key);
// RptPrdPrftAll (mode 1) or RptPrdPrftSale (mode 2) over the run's rows.
report::Request PrftRequest(std::int64_t key, const PrftChoice& choice);

// One row of the list window: its thirteen cells and, per cell, its look.
struct PrftListRow {
    enum class Look { Plain, Bold, BoldMagenta, Blue, Red, Green };
    QStringList cells;
    std::vector<Look> looks;   // thirteen
};
// The run's rows as the list shows them: by main group, sub group and product, with headers,
// a total after each product, sub group (also where the main group changes) and main group,
// then a blank row and " Total Profit". Throws db::DbError.
std::vector<PrftListRow> PrftListRows(db::Connection& work, std::int64_t key, int mode);
// " Product wise profit  From : 01/05/2025 To : 31/05/2025  "
QString PrftListHeading(const QDate& from, const QDate& to);

// "Ledger": one run of the report; the mode (1 or 2) is handed over as a member.
class LVWPrdPrft : public QDialog {
    Q_OBJECT
public:
    explicit LVWPrdPrft(QWidget* parent = nullptr);
    int intDocId = 1;
    QLabel* lblHdng;
    QTreeWidget* lvwLedger;
    QPushButton* cmdClose;

    // Fills the list (FillLvwPrdPrft) with the run of the key for the period.
    void FillLvwPrdPrft(std::int64_t key, const QDate& from, const QDate& to);
};

class RptPrdWsePrft : public StockForm {
    Q_OBJECT
public:
    explicit RptPrdWsePrft(QWidget* parent = nullptr);

    QDateEdit* dtpStartDate;
    QDateEdit* dtpEndDate;
    stockledger::GroupTree* groups;
    QTreeWidget* TvwPrd;
    QCheckBox* chSel;
    QRadioButton* OptAll;
    QRadioButton* OptSale;
    QGroupBox* FrRate;
    QRadioButton* OptPurRate;
    QRadioButton* OptMstRate;
    QRadioButton* OptRvsRate;

    PrftChoice Choice() const;
    // The list window of the last "Screen" run while it is open; "Screen" shows it modal.
    LVWPrdPrft* List() const { return list_; }

    bool FillPrdPrftAll();
    bool FillPrdPrftSale();

protected:
    bool Checks() override;
    bool FillWorkTable() override;
    report::Request Register() override;
    bool ShowsList() const override { return true; }
    void ShowList() override;
    void DeleteRun(std::int64_t key) override;

private:
    bool Fill(int mode);
    QPointer<LVWPrdPrft> list_;
};

} // namespace stocksum
