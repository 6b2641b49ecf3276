/*
 * Lets the user pick one party and either one product or all of them, fills a work table with that
 * party's stock ledger and names the report template for it. The party and product fields hold
 * text, which the validators turn into ids: partyId_ for the party and the Tag property of
 * txtPrdId for the product, with 0 or an empty Tag meaning none. Checks and FillWorkTable read
 * those ids and not the visible codes, so code that changes a field must keep its id in step.
 */
#include "reports/stockledger/RptStkLdgParty.h"

#include "lib/AccountLookup.h"
#include "lib/AppState.h"
#include "lib/LeaveChecks.h"
#include "lib/LibErrors.h"
#include "lib/ReportConnections.h"
#include "masters/ProductHandOver.h"
#include "platform/ui/MsgBox.h"
#include "reports/stockledger/StockLedgerBuild.h"
#include "shell/frame/FormRegistry.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace stockledger {

namespace {

// Built once, on the first call, and shared by both party validators, so the code field and the
// name field accept accounts of the same groups.
const lib::GroupTypes& PartyGroups()
{
    static const lib::GroupTypes types = lib::GroupTypes::In(
        {QStringLiteral("ASST"), QStringLiteral("LIAB"), QStringLiteral("EMPY"), QStringLiteral("PRTY"), QStringLiteral("CASH")});
    return types;
}

// A look-up of the window; a failing one shows its box and finds nothing.
template <class T, class F>
T PartyLookUp(const char* label, F&& read)
{
    try {
        return read();
    } catch (const std::exception& e) {
        lib::ShowNamedInfoBox(QString::fromLatin1(label), e);
        // T() is 0 for an id and an empty string for a text. Callers treat id 0 as not found, so
        // after the error box they also go through their own not-found branch.
        return T();
    }
}

} // namespace

RptStkLdgParty::RptStkLdgParty(QWidget* parent)
    : StockWindow("RptStkLdgParty", "Party Wise Stock Ledger Report", "Printer", "RptStkLdgrPrty.txt", parent)
{
    SetStartGeometry(3000, 1000, 7530, 5115);
    TxtParty = new QLineEdit(this);
    TxtParty->setObjectName(QStringLiteral("TxtParty"));
    // The pattern stops an apostrophe from being typed. Text set from code with setText is not
    // filtered by it.
    TxtParty->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^']*")), TxtParty));
    CmbParty = new QComboBox(this);
    CmbParty->setObjectName(QStringLiteral("CmbParty"));
    CmbParty->setEditable(true);
    CmbParty->setInsertPolicy(QComboBox::NoInsert);
    CmbParty->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^']*")), CmbParty));
    fraPrd = new QGroupBox(QStringLiteral("Product"), this);
    fraPrd->setObjectName(QStringLiteral("fraPrd"));
    OptPrdAll = new QRadioButton(QStringLiteral("All"), fraPrd);
    OptPrdAll->setObjectName(QStringLiteral("OptPrdAll"));
    OptPrdSel = new QRadioButton(QStringLiteral("Selected"), fraPrd);
    OptPrdSel->setObjectName(QStringLiteral("OptPrdSel"));
    cboProduct = new QComboBox(fraPrd);
    cboProduct->setObjectName(QStringLiteral("cboProduct"));
    cboProduct->setEditable(true);
    cboProduct->setInsertPolicy(QComboBox::NoInsert);
    txtPrdId = new QLineEdit(fraPrd);
    txtPrdId->setObjectName(QStringLiteral("txtPrdId"));
    txtPrdId->setEnabled(false);
    cmdAdvSrchPrd = new QPushButton(QStringLiteral("&Advance Search ..."), fraPrd);
    cmdAdvSrchPrd->setObjectName(QStringLiteral("cmdAdvSrchPrd"));
    cmdAdvSrchPrd->setAutoDefault(false);
    auto* prdRow = new QHBoxLayout(fraPrd);
    for (QWidget* w : std::initializer_list<QWidget*>{OptPrdAll, OptPrdSel, cboProduct, txtPrdId, cmdAdvSrchPrd})
        prdRow->addWidget(w);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Party"), TxtParty);
    form->addRow(QString(), CmbParty);
    Criteria()->insertLayout(0, form);
    Criteria()->insertWidget(1, fraPrd);

    try {
        trade::PopPartyCombo(CmbParty);
        // Filling an empty combo box selects its first item. Without this reset a party would be
        // on show while partyId_ is still 0, and Checks would refuse it.
        CmbParty->setCurrentIndex(-1);
        cboProduct->addItems(ProductNames());
        cboProduct->setCurrentIndex(-1);
    } catch (const std::exception& e) {
        lib::ShowNamedInfoBox(QStringLiteral("(FillCombo)"), e);
    }
    // Switching to All drops the product id, so after a return to Selected the product has to be
    // validated or searched again before Checks accepts it.
    connect(OptPrdAll, &QRadioButton::toggled, this, [this](bool on) {
        cboProduct->setEnabled(!on);
        if (on)
            txtPrdId->setProperty("Tag", QString());
    });
    OptPrdAll->setChecked(true);
    cboProduct->setEnabled(false);
    lib::ValidateOnLeave(TxtParty, [this] { return TxtParty_Validate(); });
    lib::ValidateOnLeave(CmbParty, [this] { return CmbParty_Validate(); });
    lib::ValidateOnLeave(cboProduct, [this] { return cboProduct_Validate(); });
    connect(cmdAdvSrchPrd, &QPushButton::clicked, this, &RptStkLdgParty::cmdAdvSrchPrd_Click);
}

bool RptStkLdgParty::TxtParty_Validate()
{
    const QString code = TxtParty->text();
    if (code.trimmed().isEmpty())
        return true;
    lib::AppState& s = App::state();
    const std::int32_t id = PartyLookUp<std::int32_t>("(Patry Validating)", [&] {
        return lib::AccountByCode(s.cnMaster, s.intNewId, code, PartyGroups());
    });
    if (id == 0) {
        // The second look-up leaves out the group filter to tell two cases apart. An id here means
        // the account exists but is outside the party groups, so the earlier choice is dropped; 0
        // means nothing was found, and partyId_ and the name stay as they were.
        const std::int32_t any = PartyLookUp<std::int32_t>("(Patry Validating)", [&] {
            return lib::AccountByCode(s.cnMaster, s.intNewId, code);
        });
        ui::MsgBox(QStringLiteral("There is no party with this code."), ui::vbOKOnly, QString());
        if (any != 0) {
            partyId_ = 0;
            CmbParty->setCurrentText(QString());
        }
        return false;
    }
    partyId_ = id;
    // The name is written beside the code so that both fields show the party held in partyId_.
    // FillWorkTable later takes the party name from this combo box.
    CmbParty->setCurrentText(PartyLookUp<QString>("(Patry Validating)", [&] { return lib::AccountName(s.cnMaster, id); }));
    return true;
}

bool RptStkLdgParty::CmbParty_Validate()
{
    const QString name = CmbParty->currentText();
    // A blank name is the way to unset the party: the id and the code go together, and Checks then
    // asks for a party.
    if (name.trimmed().isEmpty()) {
        TxtParty->clear();
        partyId_ = 0;
        return true;
    }
    lib::AppState& s = App::state();
    const std::int32_t id = PartyLookUp<std::int32_t>("(Party Validating)", [&] {
        return lib::AccountByName(s.cnMaster, s.intNewId, name, PartyGroups());
    });
    if (id == 0) {
        ui::MsgBox(QStringLiteral("There is no party with this name."), ui::vbOKOnly, QStringLiteral("Validation Message"));
        return false;
    }
    partyId_ = id;
    TxtParty->setText(PartyLookUp<QString>("(Party Validating)", [&] { return lib::AccountCode(s.cnMaster, id); }));
    return true;
}

// Resolves the typed name to an id, then shows the code and stores the id in the Tag. Any other
// outcome clears both and returns true only for a blank name: a blank field may be left, while an
// unknown name such as "xyz" gives the message and false.
bool RptStkLdgParty::cboProduct_Validate()
{
    const QString name = cboProduct->currentText();
    if (!name.trimmed().isEmpty()) {
        const std::int32_t id = PartyLookUp<std::int32_t>("(Product Validate)", [&] { return ProductIdByName(name); });
        if (id != 0) {
            txtPrdId->setText(PartyLookUp<QString>("(Product Validate)", [&] { return ProductCode(id); }));
            txtPrdId->setProperty("Tag", QString::number(id));
            return true;
        }
        ui::MsgBox(QStringLiteral("Product not found."), ui::vbOKOnly, QStringLiteral("Validation Message"));
    }
    txtPrdId->clear();
    txtPrdId->setProperty("Tag", QString());
    return name.trimmed().isEmpty();
}

void RptStkLdgParty::cmdAdvSrchPrd_Click()
{
    // The id is handed over through a shared object, so it is zeroed first. Otherwise closing the
    // search without a choice would bring back the product of an earlier search.
    masters::ProductHandOver::Get().lngSelPrdId = 0;
    shell::FormRegistry::global().Open(shell::OpenRequest(QStringLiteral("frmSrchPrd"), shell::OpenMode::Modal));
    const std::int32_t id = masters::ProductHandOver::Get().lngSelPrdId;
    txtPrdId->setText(id > 0 ? PartyLookUp<QString>("(AdvSrchPrd)", [&] { return ProductCode(id); }) : QString());
    // The Tag is set in both cases: id 42 gives "42" with its code and name, while no choice gives
    // "0" with both fields blank, which Checks counts as no product.
    txtPrdId->setProperty("Tag", QString::number(id));
    cboProduct->setCurrentText(id > 0 ? PartyLookUp<QString>("(AdvSrchPrd)", [&] { return ProductName(id); }) : QString());
}

bool RptStkLdgParty::Checks()
{
    if (partyId_ == 0) {
        ui::MsgBox(QStringLiteral("Select the party."), ui::vbOKOnly, QStringLiteral("Validation Message"));
        CmbParty->setFocus();
        return false;
    }
    // An empty Tag and "0" both convert to 0, so one comparison covers a product never chosen, one
    // cleared and a search without a choice.
    if (OptPrdSel->isChecked() && txtPrdId->property("Tag").toString().toInt() == 0) {
        ui::MsgBox(QStringLiteral("Please select a product for Ledger"), ui::vbOKOnly, QStringLiteral("Message.."));
        cboProduct->setFocus();
        return false;
    }
    // The checks stop at the first that fails, so the later ones do not run.
    return GodownChosen(QStringLiteral("Message..")) && DatesInYear() && StartNotAfterEnd();
}

bool RptStkLdgParty::FillWorkTable()
{
    // The criteria are read from the widgets once, before the run, so every product is built with
    // the same party, scope and names.
    const QString partyName = CmbParty->currentText();
    const std::int32_t partyId = partyId_;
    const std::int32_t chosen = OptPrdSel->isChecked() ? txtPrdId->property("Tag").toString().toInt() : 0;
    const StockScope scope = Scope();
    // The party's products one after the other, each from its own opening.
    return FillRun(QStringLiteral("(InsertStockRecord)"), [&](const RunNames& names) {
        db::Connection& year = lib::ReportYear();
        std::vector<std::int32_t> ids = chosen != 0 ? std::vector<std::int32_t>{chosen} : PartyProducts(year, scope, partyId);
        // The count is taken before ids is moved into the lambda. Written as an argument of the
        // same call, size() could be evaluated after the move, because the order of arguments is
        // not fixed.
        const std::size_t count = ids.size();
        // The function builds the cursor of part i when it is asked for. It owns the ids but holds
        // year and names by reference, so both must outlive its use.
        return PartsCursor(count, [&year, &names, scope, partyId, partyName,
                                   ids = std::move(ids)](std::size_t i) -> std::unique_ptr<LedgerCursor> {
            // A product id without a readable product yields a null cursor for its part.
            const std::optional<Product> p = ReadProduct(App::state().cnMaster, ids[i]);
            return p ? PartyLedgerCursor(year, scope, *p, partyId, partyName, names) : nullptr;
        });
    });
}

report::Request RptStkLdgParty::Register()
{
    return RunReport("RptStkLdgrPrty");
}

} // namespace stockledger
