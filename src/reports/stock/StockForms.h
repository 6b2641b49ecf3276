#pragma once
// The stock summaries' criteria windows, on the frame of the stock windows (period or as-on
// date fitted into the year, unit, godown, progress, output, the run's rows deleted when the
// window closes):
//
// StockForm adds what the summaries share: the product group ("All" or "Selected" with the
// group's name), the valuation options ("Calculate Value By") and a run that computes its rows
// first and then replaces the window's previous run in one short transaction; a failure shows
// one box ("<label> <number> <description>"), writes nothing and shows no report.
//
// RptStkVal ("Stock Valuation Report") values every product of the company or of one group
// as on a date; RptNonMovItm, RptSlwMovItm and RptFstMovItm list the products that did not
// move in a period, or every product by the quantity it moved, least or most first. All four
// fill TempTbl1 and print through RptStkVal.

#include "reports/stock/StockRuns.h"
#include "reports/stockledger/StockWindow.h"

#include <vector>

class QBoxLayout;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGridLayout;
class QGroupBox;
class QLineEdit;
class QRadioButton;
class QTreeWidget;

namespace stockledger {
class GroupTree;
}

namespace stocksum {

class StockForm : public stockledger::StockWindow {
    Q_OBJECT
public:
    // The product group: its "Tag" property is the group's id as text ("0" all, "" none valid).
    QGroupBox* FrPrd = nullptr;
    QRadioButton* OptPrdAll = nullptr;   // OptPrd(0)
    QRadioButton* OptPrdSel = nullptr;   // OptPrd(1)
    QComboBox* cmbPrdGrp = nullptr;
    QGroupBox* FrVal = nullptr;
    std::vector<QRadioButton*> OptVal;
    // The product source ("Product Source "): its "Tag" the account id as text ("" for all).
    QComboBox* cmbSource = nullptr;
    // The stock filter: zero, non-zero, all, or by quantity with CboComp and TxtQty.
    std::vector<QRadioButton*> optStk;
    QComboBox* CboComp = nullptr;
    QLineEdit* TxtQty = nullptr;

    // The group combo left: an empty name empties the Tag; a name not in the master gives
    // "Product Group Name not found." and keeps the focus.
    bool cmbPrdGrp_Validate();
    // The group chosen; 0 for "All" or no group resolved.
    std::int32_t ChosenGroup() const;
    int RateOption() const;
    // The source combo left: an empty text empties the Tag; an account that supplies no
    // product gives "Product Source not found." and keeps the focus.
    bool cmbSource_Validate();
    // The source chosen; 0 for all.
    std::int32_t ChosenSource() const;
    StockFilter ChosenStockFilter() const;

protected:
    // printerCaption and fixedFile: as StockWindow's (nullptr: the file named in txtFileName).
    StockForm(const char* name, const char* caption, const char* printerCaption, const char* fixedFile,
              QWidget* parent);

    void AddProductGroup();
    // The output options' captions: "&Screen", the printer's as given, "&File".
    void SetOutputCaptions(const char* printerCaption);
    // The stock ledgers' product-group tree in the criteria; its tree and "select" box are
    // handed to the window's own members.
    stockledger::GroupTree* AddGroupTree(QTreeWidget*& tvwPrd, QCheckBox*& chSel);
    // A grid of the source (row 0) and the stock filter (row 1, its first two options named as
    // given).
    QGridLayout* AddSourceAndFilter(const char* zeroCaption, const char* nonZeroCaption);
    // The first `count` of the five valuation options, the first chosen, at the end of `into`
    // (null: the criteria).
    void AddRateOptions(int count, QBoxLayout* into = nullptr);
    // The source combo with its label into a row of the grid, filled with the accounts that
    // supply products.
    void AddSource(QGridLayout* grid, int row);
    // The stock filter's box (its first two options named as given), "Show &All Selected
    // Produtcs" chosen.
    QGroupBox* AddStockFilter(const char* zeroCaption, const char* nonZeroCaption);
    // Where the run looks: the open company, year and location, the godown chosen.
    stocksum::Scope RunScope() const;
    // Computes the rows (`build`) and then writes them (`write`, which gives the new key),
    // the progress bar moving per product; a failure shows the box of `label` and gives false.
    bool Run(const QString& label, const std::function<void(const std::function<void(int, int)>&)>& build,
             const std::function<std::int64_t(const std::function<void(int, int)>&)>& write);
    // At the first show: Tab and Enter go through the boxes in the order the window shows
    // them, row by row from the top and left to right in a row (in a window of two columns
    // down the first, then down the second), whatever order the frame and the window made
    // them in.
    void showEvent(QShowEvent* event) override;

private:
    bool shownOrder_ = false;
};

class TempTblForm : public StockForm {
    Q_OBJECT
    Q_PROPERTY(qlonglong lngTempTbl1Id READ RunKey)
protected:
    TempTblForm(const char* name, const char* caption, ValKind kind, QWidget* parent);

    ValChoice Choice() const;
    bool Checks() override;
    bool FillWorkTable() override;
    report::Request Register() override;
    void DeleteRun(std::int64_t key) override;
    // The label of the box of a failed fill.
    QString FillLabel() const;

    ValKind kind_;
};

class RptStkVal : public TempTblForm {
    Q_OBJECT
public:
    explicit RptStkVal(QWidget* parent = nullptr);
    QDateEdit* dtpDate;
};

class RptNonMovItm : public TempTblForm {
    Q_OBJECT
public:
    explicit RptNonMovItm(QWidget* parent = nullptr);
};

class RptSlwMovItm : public TempTblForm {
    Q_OBJECT
public:
    explicit RptSlwMovItm(QWidget* parent = nullptr);
};

class RptFstMovItm : public TempTblForm {
    Q_OBJECT
public:
    explicit RptFstMovItm(QWidget* parent = nullptr);
};

} // namespace stocksum
