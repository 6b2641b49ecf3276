#pragma once
// Two stock summaries over the product master's godown levels and the godowns:
//
// "Stock Position Report" (RptStkPosTree): the stock of every product of the ticked sub groups
// at a date against its minimum and maximum levels (PrdGdnSet: the chosen godown's, or their
// sum over the company's godowns), with the shortfall below the minimum and the excess above
// the maximum (StkPos); a source narrows the report to its products, not the rows.
//
// "Product Stock" (RptPrdGdnStk, "Godown Wise Stock"): the opening, receipts, issues and
// closing of a period of every product of the company or of one group in every godown of the
// company (or the one chosen), zero rows too (StkMntGdn); printed by godown or by product.

#include "reports/stock/StockForms.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QTreeWidget;

namespace stockledger {
class GroupTree;
}

namespace stocksum {

// The stock position's choices.
struct PosChoice {
    QDate date;
    std::int16_t gdnId = 0;
    QString gdnName;
    std::vector<std::int32_t> subGroups;
    std::int32_t sourceActId = 0;
    QString sourceName;
    int unitChoice = 0;
    StockFilter filter;
    bool spec = false;
};

// One StkPos row.
struct PosRow {
    std::int32_t prdId = 0;
    double balStk = 0, minLevel = 0, maxLevel = 0, dificit = 0, overStk = 0;
};

// A balance set against its levels: below the minimum the shortfall, else above the maximum
// the excess.
PosRow CompareLevels(std::int32_t prdId, double balStk, double minLevel, double maxLevel);

// The rows of a run (by PrdId), every product of the sub groups whose balance passes the stock
// filter. Levels are kept in the base unit: with another unit they are converted to it.
std::vector<PosRow> BuildPosRows(db::Connection& year, db::Connection& master, const Scope& scope,
                                 const PosChoice& choice, const std::function<void(int done, int of)>& step = {});
// FillStkPos's write: the rows under a new key replacing oldKey.
std::int64_t FillStkPos(db::Connection& dataWork, std::int64_t oldKey, const std::vector<PosRow>& rows,
                        const std::function<void(int done, int of)>& step = {});
void DeletePosRun(db::Connection& dataWork, std::int64_t key);
// RptStkPos or RptStkPosSpec over the run's rows; with a source only the products it supplies.
report::Request PosRequest(db::Connection& master, std::int64_t key, const PosChoice& choice);

// The godown-wise stock's choices.
struct GdnChoice {
    QDate from, to;
    std::int16_t gdnId = 0;   // 0: every godown of the company
    std::int32_t grpId = 0;   // 0: every product
    int unitChoice = 0;
    bool byGodown = true;     // "Godown Wise Product Stock", else "Product Wise Godown Stock"
};

// One StkMntGdn row.
struct GdnRow {
    std::int32_t prdId = 0;
    std::int16_t gdnId = 0;
    double opQty = 0, rctQty = 0, isuQty = 0, clStk = 0;
};

// The rows of a run: the products by name, each in the godowns by name.
std::vector<GdnRow> BuildGdnRows(db::Connection& year, db::Connection& master, const Scope& scope,
                                 const GdnChoice& choice, const std::function<void(int done, int of)>& step = {});
// FillStkMntGdn's write: the rows under a new key replacing oldKey (Rate 0).
std::int64_t FillStkMntGdn(db::Connection& dataWork, std::int64_t oldKey, const std::vector<GdnRow>& rows,
                           const std::function<void(int done, int of)>& step = {});
void DeleteGdnRun(db::Connection& dataWork, std::int64_t key);
// RptGdnPrdStk or RptPrdGdnStk over the run's rows.
report::Request GdnRequest(std::int64_t key, const GdnChoice& choice);

class RptStkPosTree : public StockForm {
    Q_OBJECT
    Q_PROPERTY(qlonglong lngStkPosId READ RunKey)
public:
    explicit RptStkPosTree(QWidget* parent = nullptr);

    QDateEdit* dtpDate;
    stockledger::GroupTree* groups;
    QTreeWidget* TvwPrd;
    QCheckBox* chSel;
    QCheckBox* chkSpec;
    QLabel* Picture1;

    PosChoice Choice() const;

protected:
    bool Checks() override;
    bool FillWorkTable() override;
    report::Request Register() override;
    void DeleteRun(std::int64_t key) override;
};

class RptPrdGdnStk : public StockForm {
    Q_OBJECT
    Q_PROPERTY(qlonglong lngStkGdnId READ RunKey)
public:
    explicit RptPrdGdnStk(QWidget* parent = nullptr);

    QGroupBox* FrRpt;
    QRadioButton* OptGdnGr;
    QRadioButton* OptPrdGr;
    QDateEdit* dtpFrDt;
    QDateEdit* dtpToDt;

    GdnChoice Choice() const;

protected:
    bool Checks() override;
    bool FillWorkTable() override;
    report::Request Register() override;
    void DeleteRun(std::int64_t key) override;
};

} // namespace stocksum

namespace stocksum {

// "Bank Stock Statement" (rptBnkStkSt): the opening, receipts, issues and closing of a period
// of every product of the ticked sub groups, every stock-in and stock-out type, optionally
// valued at one of the five rates raised by a margin % (txtRate); the preview, the printer
// or StockMVRpt.txt of the program folder.
class rptBnkStkSt : public StockForm {
    Q_OBJECT
    Q_PROPERTY(qlonglong lngBnkStkId READ RunKey)
public:
    explicit rptBnkStkSt(QWidget* parent = nullptr);

    QDateEdit* dtpStartDate;
    QDateEdit* dtpEndDate;
    stockledger::GroupTree* groups;
    QTreeWidget* TvwPrd;
    QCheckBox* chSel;
    QCheckBox* chRate;
    QLineEdit* txtRate;
    QLabel* Picture1;

    BnkChoice Choice() const;

protected:
    bool Checks() override;
    bool FillWorkTable() override;
    report::Request Register() override;
    void DeleteRun(std::int64_t key) override;
};

} // namespace stocksum
