/*
 * Gathers a party and a product choice, each "All" or one named entry, and turns them into a
 * register request. ProductWiseWindow owns the controls, resolves the typed names to ids and
 * checks them, while the derived windows pick the register to build and the order of the checks.
 * At Ok the base frame calls OwnChecks first and Register afterwards, so Choice reads selections
 * that have already been found valid. Names are looked up in the database again at each of these
 * steps, as no id is kept in the window.
 */
#include "reports/trade/RptPhPrdWse.h"

#include "lib/AppState.h"
#include "lib/LeaveChecks.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>

namespace trade {

namespace {

// A frame of "All", "Selected" and the name box, the box enabled while "Selected" is chosen.
QGroupBox* AllOrOne(QWidget* parent, const char* caption, QRadioButton*& all, const char* allName,
                  QRadioButton*& selected, const char* selectedName, QComboBox*& combo, const char* comboName)
{
    auto* frame = new QGroupBox(QString::fromLatin1(caption), parent);
    // Radio buttons exclude each other within one parent, so giving each pair its own frame keeps
    // the party choice apart from the product choice.
    all = new QRadioButton(QStringLiteral("All"), frame);
    all->setObjectName(QString::fromLatin1(allName));
    selected = new QRadioButton(QStringLiteral("Selected"), frame);
    selected->setObjectName(QString::fromLatin1(selectedName));
    combo = new QComboBox(frame);
    combo->setObjectName(QString::fromLatin1(comboName));
    combo->setEditable(true);
    // Without this, pressing Enter on a typed name would add it to the list as a new item.
    combo->setInsertPolicy(QComboBox::NoInsert);
    auto* row = new QHBoxLayout(frame);
    row->addWidget(all);
    row->addWidget(selected);
    row->addWidget(combo, 1);
    // The start state is set by hand because "Selected" begins unchecked and its toggled signal
    // has not fired yet.
    all->setChecked(true);
    combo->setEnabled(false);
    QObject::connect(selected, &QRadioButton::toggled, combo, &QWidget::setEnabled);
    return frame;
}

} // namespace

ProductWiseWindow::ProductWiseWindow(const char* name, bool partyFirst, QWidget* parent)
    : RegisterWindow(name, "Product Wise Report", QStringLiteral("dd/MM/yyyy"), parent), partyFirst_(partyFirst)
{
    ScreenAndPrinterOnly();
    Criteria()->addWidget(AllOrOne(this, "Party", OptPrtyAll, "OptPrtyAll", OptPrtySelected, "OptPrtySelected",
                                 cmbPrtySelected, "cmbPrtySelected"));
    Criteria()->addWidget(AllOrOne(this, "Products", OptAll, "OptAll", OptSelected, "OptSelected", CmbSelected,
                                 "CmbSelected"));
    PopPartyCombo(cmbPrtySelected);
    cmbPrtySelected->setCurrentIndex(0);
    lib::AppState& s = App::state();
    auto rs = s.cnMaster.OpenRecordset(QStringLiteral("select PrdName from PrdMst where NewId = ? order by PrdName"),
                                       {s.intNewId});
    for (; !rs.EOF_(); rs.MoveNext())
        CmbSelected->addItem(rs[0].toString());
    // A combo box selects its first item as soon as one is added. Clearing the index and the text
    // leaves the product box blank, where the party box has an empty first item for that.
    CmbSelected->setCurrentIndex(-1);
    CmbSelected->setEditText(QString());
    lib::ValidateOnLeave(cmbPrtySelected, [this] { return cmbPrtySelected_Validate(); });
    lib::ValidateOnLeave(CmbSelected, [this] { return CmbSelected_Validate(); });
}

// Resolves the text, not the current item, so a name typed by hand counts as much as one picked
// from the list. Blank text gives 0 without a query.
std::int32_t ProductWiseWindow::ChosenPartyId() const
{
    const QString text = cmbPrtySelected->currentText();
    return text.trimmed().isEmpty() ? 0 : FindPartyId(text);
}

std::int32_t ProductWiseWindow::ChosenProductId() const
{
    const QString text = CmbSelected->currentText();
    return text.trimmed().isEmpty() ? 0 : FindProductId(text);
}

// An empty box lets the focus go; whether a name is required depends on the radio buttons and is
// settled in OwnChecks.
bool ProductWiseWindow::cmbPrtySelected_Validate()
{
    if (cmbPrtySelected->currentText().trimmed().isEmpty() || ChosenPartyId() != 0)
        return true;
    ValidationBox("Party Name does not found");
    return false;
}

bool ProductWiseWindow::CmbSelected_Validate()
{
    if (CmbSelected->currentText().trimmed().isEmpty() || ChosenProductId() != 0)
        return true;
    ValidationBox("Product Name doesn't found");
    return false;
}

// Under "All" the id and name are not touched and keep the values the structure starts with. The
// names are passed as they stand in the boxes, not as the tables spell them.
ProductWiseChoice ProductWiseWindow::Choice() const
{
    ProductWiseChoice c;
    c.docId = intDocId;
    c.period = ChosenPeriod();
    c.statement = Statement();
    if (OptSelected->isChecked()) {
        c.productId = ChosenProductId();
        c.product = CmbSelected->currentText();
    }
    if (OptPrtySelected->isChecked()) {
        c.partyId = ChosenPartyId();
        c.party = cmbPrtySelected->currentText();
    }
    return c;
}

// An id of 0 fails only while the matching "Selected" button is on. The && stops at the first
// failure, so one box is shown even when both choices are missing, and partyFirst_ decides which.
bool ProductWiseWindow::OwnChecks()
{
    const auto product = [this] {
        if (!OptSelected->isChecked() || ChosenProductId() != 0)
            return true;
        ValidationBox("Please Select the product.");
        CmbSelected->setFocus();
        return false;
    };
    const auto party = [this] {
        if (!OptPrtySelected->isChecked() || ChosenPartyId() != 0)
            return true;
        ValidationBox("Please Select the Party.");
        cmbPrtySelected->setFocus();
        return false;
    };
    return partyFirst_ ? party() && product() : product() && party();
}

RptPhPrdWse::RptPhPrdWse(QWidget* parent) : ProductWiseWindow("RptPhPrdWse", false, parent)
{
    SetStartGeometry(2500, 1200, 6075, 4665);
}

// Only a flag of exactly 1 counts, and the first match wins: with intRetailSal and intCreditSal
// both 1 the result is RetailSal.
ProductStatement RptPhPrdWse::Statement() const
{
    if (intRetailSal == 1)
        return ProductStatement::RetailSal;
    if (intSalReturn == 1)
        return ProductStatement::SalReturn;
    if (intCreditSal == 1)
        return ProductStatement::CreditSal;
    if (intSalReCrePrdWise == 1)
        return ProductStatement::SalReCrePrdWise;
    return ProductStatement::None;
}

report::Request RptPhPrdWse::Register()
{
    return ProductWiseRegister(Choice());
}

// The party is checked before the product here. The label is hidden, though ReportRequest still
// writes the template path into it.
RptPhPrdWsePnt13::RptPhPrdWsePnt13(QWidget* parent) : ProductWiseWindow("RptPhPrdWsePnt13", true, parent)
{
    SetStartGeometry(2500, 1200, 6075, 4320);
    lblRpt->hide();
}

report::Request RptPhPrdWsePnt13::Register()
{
    return PatientRegister(Choice());
}

} // namespace trade
