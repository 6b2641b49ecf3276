#pragma once
// "Product Wise Sales Report" for chosen products (RptPrdWseAdv): the lines of the window's
// document type (7: every sales invoice type) in a period, by product, for all products, one
// product, one product group, or the products collected in the multi-product search ("Selected
// Advance"), which a run writes into the work table PrdAdv under its own key; all parties or
// one.

#include "reports/trade/RegisterWindow.h"

class QPushButton;

namespace trade {

enum class ChosenProducts { All, One, Group, Advance };

struct ChosenProductsChoice {
    int docId = 0;
    Period period;
    ChosenProducts products = ChosenProducts::All;
    std::int32_t productId = 0;      // One
    std::int32_t mainGroupId = 0;    // Group: 0 for "All main groups"
    std::int32_t subGroupId = 0;     // Group: 0 for "All sub groups"
    std::optional<std::int32_t> partyId;
    std::int64_t runKey = 0;         // Advance: the run's rows of PrdAdv
};

// "RptPrdWseGrp.rpt" for a chosen main group, else "RptPrdWseAdv.rpt".
QString ChosenProductsTemplate(const ChosenProductsChoice& choice);
// "Product Wise Sales report - from ..."; empty for a type outside the title table (210).
QString ChosenProductsTitle(int docId, const Period& period);
report::Request ChosenProductsRegister(const ChosenProductsChoice& choice);
// The ids of a comma-separated list, each once, in their order.
std::vector<std::int32_t> ProductIdList(const QString& ids);
// Writes the products (code and "name  (spec)") under a new run key, the run of oldKey
// deleted in the same transaction. Throws db::DbError (nothing written).
std::int64_t WriteChosenProducts(db::Connection& dataWork, std::int64_t oldKey, const std::vector<std::int32_t>& products);

class RptPrdWseAdv : public RegisterWindow {
    Q_OBJECT
public:
    explicit RptPrdWseAdv(QWidget* parent = nullptr);

    QRadioButton* optAllprty;
    QRadioButton* optSelectedPrty;
    QComboBox* cmbPrtySelected;
    QRadioButton* OptAll;
    QRadioButton* optOneProduct;
    QRadioButton* optMnGrp;
    QRadioButton* OptSelected;
    QComboBox* CmbSelected;
    QComboBox* cmbMnGrp;
    QComboBox* cmbGrp;
    QPushButton* CmdAdvance;

    // The products collected by the Advance button, comma separated (only grows).
    QString ProductList() const { return productList_; }
    // Shows the multi-product search and adds what it hands back.
    void CmdAdvance_Click();
    // Adds the ids the search handed back to the list.
    void AddChosenProducts(const QString& ids);
    // Leaving the product box: an unknown name shows its box; false keeps the focus.
    bool CmbSelected_Validate();
    ChosenProductsChoice Choice() const;

protected:
    bool PeriodChecks() override;
    bool OwnChecks() override;
    bool FillWorkTable() override;
    report::Request Register() override;

private:
    void ProductMode();
    void PopSubGroups();
    QString productList_;
};

} // namespace trade
