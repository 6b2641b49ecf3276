#pragma once
// "Product Wise Report": the product-wise register of the window's document type for all
// products or one and all parties or one. Opened with one of its flags it is one of the four
// retail statements: product-wise sales (intRetailSal), credit sales (intCreditSal, bills of
// the cash account left out), sales returns (intSalReturn) and credit sales returns by
// product (intSalReCrePrdWise). RptPhPrdWsePnt13 is the same window over the sales with
// their patient. Screen or printer.

#include "reports/trade/RegisterWindow.h"

namespace trade {

class ProductWiseWindow : public RegisterWindow {
    Q_OBJECT
public:
    QRadioButton* OptPrtyAll;
    QRadioButton* OptPrtySelected;
    QComboBox* cmbPrtySelected;
    QRadioButton* OptAll;
    QRadioButton* OptSelected;
    QComboBox* CmbSelected;

    // The ids the two boxes name (0 when empty or unknown).
    std::int32_t ChosenPartyId() const;
    std::int32_t ChosenProductId() const;
    // Leaving a box: an unknown name shows its box ("Party Name does not found", "Product
    // Name doesn't found"); false keeps the focus there.
    bool cmbPrtySelected_Validate();
    bool CmbSelected_Validate();
    ProductWiseChoice Choice() const;

protected:
    // partyFirst: the party is checked before the product at Ok.
    ProductWiseWindow(const char* name, bool partyFirst, QWidget* parent);
    bool OwnChecks() override;
    virtual ProductStatement Statement() const { return ProductStatement::None; }

private:
    bool partyFirst_;
};

class RptPhPrdWse : public ProductWiseWindow {
    Q_OBJECT
    Q_PROPERTY(int intRetailSal MEMBER intRetailSal)
    Q_PROPERTY(int intCreditSal MEMBER intCreditSal)
    Q_PROPERTY(int intSalReturn MEMBER intSalReturn)
    Q_PROPERTY(int intSalReCrePrdWise MEMBER intSalReCrePrdWise)
public:
    explicit RptPhPrdWse(QWidget* parent = nullptr);
    int intRetailSal = 0;
    int intCreditSal = 0;
    int intSalReturn = 0;
    int intSalReCrePrdWise = 0;

protected:
    ProductStatement Statement() const override;
    report::Request Register() override;
};

class RptPhPrdWsePnt13 : public ProductWiseWindow {
    Q_OBJECT
public:
    explicit RptPhPrdWsePnt13(QWidget* parent = nullptr);

protected:
    report::Request Register() override;
};

} // namespace trade
