#pragma once
// The registers that sort their document type into a class (goods received, challan, sales,
// purchase, quotation, sales return, purchase return) and take the class's template and title
// from tables: the quotation registers (general, party-wise, product-wise, date-wise), and
// the type-150 purchase registers of the same four layouts, whose template and title are
// fixed whatever the type.
//
// The window's document type is its own member, given when the menu opens it: a register
// opened for quotations prints quotations whatever another menu picks later.

#include "reports/trade/RegisterWindow.h"

#include <optional>

namespace trade {

enum class ClassLayout { General, PartyWise, ProductWise, DateWise };
enum class DocClass { None, Grn, Challan, Sales, Purchase, Quotation, SalesReturn, PurchaseReturn };

// The class of the type in a layout's lists; None for a type none of them holds.
DocClass ClassOfDoc(ClassLayout layout, int docId);
// The class's template; nullopt where the layout has none (the general register's sales
// with a tax position other than 1 or 2). taxPosition: 1 tax in the footer, 2 in the products.
std::optional<QString> ClassTemplate(ClassLayout layout, DocClass docClass, int taxPosition);
// "Quotation report from 01/04/2025 To 30/04/2025", "Party Wise Quotation report - from ..."; empty
// for None.
QString ClassTitle(ClassLayout layout, DocClass docClass, const Period& period);

struct ClassChoice {
    ClassLayout layout = ClassLayout::General;
    int docId = 0;
    Period period;
    int taxPosition = 0;
    std::optional<std::int32_t> itemId;   // party-wise and product-wise: the one party or product
};
// The quotation registers' report; nullopt for a type or tax position without a template.
std::optional<report::Request> ClassRegisterRequest(const ClassChoice& choice);
// The type-150 registers' report: their fixed template and title, the rows of the type.
report::Request Type150Request(const ClassChoice& choice);

// The tax position of the company's sales bill: character 4 of FormDef.Ext1 of
// 'frmSalBilNew' as a number, 0 when there is no row or no such character.
int SalesTaxPosition();

// One register window of a layout. The quotation windows (RptSalesReport, RptPartyWise,
// RptProductWise, RptSalesDatewise) take template and title by class; the type-150 windows
// (RptPurReport, RptPurDatewise, RptPrtyWsePur, RptPrdWsePur) have them fixed.
class ClassRegister : public RegisterWindow {
    Q_OBJECT
public:
    enum class Family { Classes, Type150 };
    ClassRegister(Family family, ClassLayout layout, QWidget* parent = nullptr);

    QRadioButton* OptAll = nullptr;
    QRadioButton* OptSelected = nullptr;
    QComboBox* CmbSelected = nullptr;
    int intTaxPos = 0;

    // The general and party-wise quotation registers read the tax position of the sales
    // bill and say when it is not defined.
    Q_INVOKABLE void Form_Load();
    // Leaving the name box: a name not in the master shows its box; false keeps the focus.
    bool CmbSelected_Validate();
    ClassChoice Choice() const;

protected:
    bool PeriodChecks() override;
    // A type or tax position without a template: a box, no report.
    bool OwnChecks() override;
    report::Request Register() override;

private:
    std::int32_t ChosenId() const;
    Family family_;
    ClassLayout layout_;
    bool loaded_ = false;
};

} // namespace trade
