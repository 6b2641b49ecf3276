/*
 * Prints trade lines by product for all products, one product, a product group or a collected
 * list. Choice() condenses the controls into a ChosenProductsChoice, and ChosenProductsRegister()
 * makes the template, title and filter from that alone, without touching a control. The collected
 * list lives in productList_ as raw text, and ProductIdList() turns it into ids for the check and
 * for the write. Its rows have to be in PrdAdv before the request is built, since the report finds
 * them by the run key that Choice() reads from RunKey().
 */
#include "reports/trade/RptPrdWseAdv.h"

#include "lib/AppState.h"
#include "lib/DocIdLists.h"
#include "lib/LeaveChecks.h"
#include "lib/RunKeys.h"
#include "masters/ProductHandOver.h"
#include "platform/ui/MsgBox.h"
#include "shell/frame/FormRegistry.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>

namespace trade {

namespace {

QString AL2(const char* text)
{
    return QString::fromLatin1(text);
}

QRadioButton* Option(QWidget* parent, const char* name, const char* caption)
{
    auto* b = new QRadioButton(AL2(caption), parent);
    b->setObjectName(AL2(name));
    return b;
}

QComboBox* ListCombo(QWidget* parent, const char* name, bool editable)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(AL2(name));
    c->setEditable(editable);
    c->setInsertPolicy(QComboBox::NoInsert);
    return c;
}

// Column 0 of the query becomes the item's data and column 1 its text, so a query has to select
// the id first and the name second. A non-null first adds an entry with id 0 ahead of the rows.
void FillCombo(QComboBox* combo, const char* first, const QString& sql, const db::Params& params)
{
    combo->clear();
    if (first)
        combo->addItem(AL2(first), 0);
    auto rs = App::state().cnMaster.OpenRecordset(sql, params);
    for (; !rs.EOF_(); rs.MoveNext())
        combo->addItem(rs[1].toString(), qlonglong(rs[0].toInt()));
    // Qt selects the first item put into an empty combo box by itself; -1 undoes that, so a
    // freshly filled box counts as no choice.
    combo->setCurrentIndex(-1);
}

// Gives 0 both when nothing is selected and for the leading "All ..." entry, so callers treat the
// two alike as no restriction.
std::int32_t ChosenItem(const QComboBox* combo)
{
    return combo->currentIndex() >= 0 ? std::int32_t(combo->currentData().toLongLong()) : 0;
}

// Reads each product through cnMaster and writes it through dataWork, one row per id, all under
// the same key. Nothing here drops repeated ids; ProductIdList() has done that for the window's
// list.
void InsertChosen(db::Connection& dataWork, std::int64_t key, const std::vector<std::int32_t>& products)
{
    lib::AppState& s = App::state();
    for (std::int32_t id : products) {
        auto rs = s.cnMaster.OpenRecordset(AL2("Select COALESCE(PrdCode, ''), COALESCE(PrdName, '') || '  (' || "
                                               "COALESCE(PrdSpec, '') || ')' from PrdMst where PrdId = ?"),
                                           {id});
        // An id with no row in PrdMst still gets its PrdAdv row, with empty code and name. A
        // product without a specification gets a name ending in "  ()".
        const QString code = rs.EOF_() ? QString() : rs[0].toString();
        const QString name = rs.EOF_() ? QString() : rs[1].toString();
        dataWork.Execute(AL2("Insert into PrdAdv (Id, PrdId, PrdCode, PrdName) values (?, ?, ?, ?)"),
                         {qint64(key), id, code, name});
    }
}

} // namespace

QString ChosenProductsTemplate(const ChosenProductsChoice& c)
{
    return c.products == ChosenProducts::Group && c.mainGroupId > 0 ? AL2("RptPrdWseGrp.rpt") : AL2("RptPrdWseAdv.rpt");
}

QString ChosenProductsTitle(int docId, const Period& period)
{
    static const std::pair<const char*, const char*> words[] = {
        {"3,9,78,88,94", "GRN"},         {"4,10,79,89,95", "Delivery Challan"}, {"5,7,14,87,93,135,141", "Sales"},
        {"6,8,13,86,92,134", "Purchase"}, {"77", "Quotation"},                  {"11,80,90,96,142", "Sales Return"},
        {"81,91,97", "Purchase Return"},
    };
    for (const auto& [list, word] : words)
        if (lib::InDocIdList(list, docId))
            return AL2("Product Wise ") + AL2(word) + AL2(" report - ") + PeriodText(period);
    return QString();
}

report::Request ChosenProductsRegister(const ChosenProductsChoice& c)
{
    report::Request rq = RegisterRequest(ChosenProductsTemplate(c), c.period, ChosenProductsTitle(c.docId, c.period));
    // Type 7 stands for a whole list of types here, while the title is still chosen by 7 itself.
    if (c.docId == 7) {
        rq.filter.WhereIn(AL2("DocId"), DocIdValues(lib::kSalInvDocIds));
    } else {
        rq.filter.Where(AL2("DocId"), report::Op::Equal, c.docId);
    }
    // The parameter is set for every choice of products, with 0 when no run is meant, so a key
    // left from an earlier run doesn't reach a report of another choice.
    rq.params.insert(AL2("AdvKey"), qint64(c.products == ChosenProducts::Advance ? c.runKey : 0));
    switch (c.products) {
    case ChosenProducts::Advance: rq.filter.Where(AL2("AdvId"), report::Op::Equal, qint64(c.runKey)); break;
    case ChosenProducts::One: rq.filter.Where(AL2("PrdId"), report::Op::Equal, c.productId); break;
    case ChosenProducts::Group:
        // The sub group is the narrower condition and is used alone; with both ids 0 no product
        // condition is added, which gives all groups.
        if (c.subGroupId > 0)
            rq.filter.Where(AL2("PrdGrpId"), report::Op::Equal, c.subGroupId);
        else if (c.mainGroupId > 0)
            rq.filter.Where(AL2("PrdGrpMnId"), report::Op::Equal, c.mainGroupId);
        break;
    case ChosenProducts::All: break;
    }
    // A chosen party narrows every choice of products, the advance list too.
    if (c.partyId)
        rq.filter.Where(AL2("Act1Id"), report::Op::Equal, *c.partyId);
    return rq;
}

// Blank, non-numeric, too large, zero and negative entries are dropped. For "12, 7,,12,abc,0" the
// split skips the empty part, trimming makes " 7" readable, the second 12 is found in seen, and
// abc and 0 fail the test, which leaves 12 and 7.
std::vector<std::int32_t> ProductIdList(const QString& ids)
{
    std::vector<std::int32_t> out;
    QSet<std::int32_t> seen;
    for (const QString& part : ids.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const std::int32_t id = part.trimmed().toInt(&ok);
        if (ok && id > 0 && !seen.contains(id)) {
            seen.insert(id);
            out.push_back(id);
        }
    }
    return out;
}

std::int64_t WriteChosenProducts(db::Connection& dataWork, std::int64_t oldKey, const std::vector<std::int32_t>& products)
{
    return lib::ReplaceWorkRun(dataWork, AL2("PrdAdv"), AL2("Id"), oldKey,
                               [&](std::int64_t key) { InsertChosen(dataWork, key, products); });
}

RptPrdWseAdv::RptPrdWseAdv(QWidget* parent)
    : RegisterWindow("RptPrdWseAdv", "Product Wise Sales Report", AL2("dd/MM/yyyy"), parent)
{
    SetStartGeometry(2500, 1200, 6030, 6225);
    ScreenAndPrinterOnly();
    lblRpt->hide();
    UseWorkTable("PrdAdv", "Id");
    AddProgressBar();

    // Radio buttons exclude each other only among children of the same parent, so the two group
    // boxes keep the party choice and the product choice independent.
    auto* parties = new QGroupBox(AL2("Parties"), this);
    parties->setObjectName(AL2("fraParties"));
    optAllprty = Option(parties, "optAllprty", "All");
    optSelectedPrty = Option(parties, "optSelectedPrty", "Selected");
    cmbPrtySelected = ListCombo(parties, "cmbPrtySelected", true);
    auto* partyRow = new QHBoxLayout(parties);
    partyRow->addWidget(optAllprty);
    partyRow->addWidget(optSelectedPrty);
    partyRow->addWidget(cmbPrtySelected, 1);

    auto* products = new QGroupBox(AL2("Products"), this);
    products->setObjectName(AL2("fraProducts"));
    OptAll = Option(products, "OptAll", "All");
    optOneProduct = Option(products, "optOneProduct", "One product");
    optMnGrp = Option(products, "optMnGrp", "Select product group");
    OptSelected = Option(products, "OptSelected", "Selected Advance");
    CmbSelected = ListCombo(products, "CmbSelected", true);
    cmbMnGrp = ListCombo(products, "cmbMnGrp", false);
    cmbGrp = ListCombo(products, "cmbGrp", false);
    CmdAdvance = new QPushButton(AL2("&Advance ..."), products);
    CmdAdvance->setObjectName(AL2("CmdAdvance"));
    CmdAdvance->setAutoDefault(false);
    auto* grid = new QGridLayout(products);
    grid->addWidget(OptAll, 0, 0);
    grid->addWidget(optOneProduct, 0, 1);
    grid->addWidget(optMnGrp, 0, 2);
    grid->addWidget(OptSelected, 0, 3);
    grid->addWidget(CmbSelected, 1, 0, 1, 4);
    grid->addWidget(cmbMnGrp, 2, 0, 1, 2);
    grid->addWidget(cmbGrp, 2, 2, 1, 2);
    grid->addWidget(CmdAdvance, 3, 3);
    Criteria()->addWidget(parties);
    Criteria()->addWidget(products);

    const lib::AppState& s = App::state();
    FillCombo(CmbSelected, nullptr, AL2("select PrdId, PrdName from PrdMst where NewId = ? order by PrdName"), {s.intNewId});
    PopPartyCombo(cmbPrtySelected);
    cmbPrtySelected->removeItem(0);   // no empty first item here
    cmbPrtySelected->setCurrentIndex(-1);
    FillCombo(cmbMnGrp, "All main groups", AL2("Select PrdGrpMnId, PrdGrpMnName from PrdGrpMn where NewId = ?"),
              {s.intNewId});
    cmbGrp->clear();

    // One click makes two buttons toggle, the old one off and the new one on. Acting only on the
    // second runs ProductMode() once, when the new state is settled.
    for (QRadioButton* b : {OptAll, optOneProduct, optMnGrp, OptSelected})
        connect(b, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                ProductMode();
        });
    connect(optSelectedPrty, &QRadioButton::toggled, cmbPrtySelected, &QWidget::setEnabled);
    // activated comes only from the user, so the resets to -1 in ProductMode() don't set off a
    // query.
    connect(cmbMnGrp, &QComboBox::activated, this, [this] { PopSubGroups(); });
    connect(CmdAdvance, &QPushButton::clicked, this, &RptPrdWseAdv::CmdAdvance_Click);
    lib::ValidateOnLeave(CmbSelected, [this] { return CmbSelected_Validate(); });
    optAllprty->setChecked(true);
    // optSelectedPrty has been off from the start and sends no toggled signal, so the box has to
    // be disabled by hand.
    cmbPrtySelected->setEnabled(false);
    OptAll->setChecked(true);
    ProductMode();
}

void RptPrdWseAdv::ProductMode()
{
    const bool group = optMnGrp->isChecked(), advance = OptSelected->isChecked();
    CmbSelected->setEnabled(optOneProduct->isChecked());
    if (optOneProduct->isChecked())
        return;   // the group boxes and the Advance button keep their state
    CmdAdvance->setVisible(advance);
    CmdAdvance->setEnabled(advance);
    cmbMnGrp->setVisible(group);
    cmbGrp->setVisible(group);
    if (!group) {
        cmbMnGrp->setCurrentIndex(-1);
        cmbGrp->setCurrentIndex(-1);
    }
}

void RptPrdWseAdv::PopSubGroups()
{
    const std::int32_t main = ChosenItem(cmbMnGrp);
    // For "All main groups" the sub group list is left as it is; Choice() then sets the sub group
    // to 0 whatever the box shows.
    if (main <= 0)
        return;
    FillCombo(cmbGrp, "All sub groups", AL2("Select PrdGrpId, PrdGrpName from PrdGrpMst where PrdGrpMnId = ?"), {main});
}

void RptPrdWseAdv::CmdAdvance_Click()
{
    // Cleared first so that a search closed without a choice can't hand back the ids of the one
    // before. The modal Open() has to return only once the search is closed, as the next line
    // reads its result.
    masters::ProductHandOver::Get().strSelPrdIds.clear();
    shell::FormRegistry::global().Open(shell::OpenRequest(AL2("frmSrchMultiPrd"), shell::OpenMode::Modal));
    AddChosenProducts(masters::ProductHandOver::Get().strSelPrdIds);
}

void RptPrdWseAdv::AddChosenProducts(const QString& ids)
{
    if (ids.isEmpty())
        return;
    // Lists are joined without looking inside: "3,5" and then "5,9" give "3,5,5,9", which
    // ProductIdList() reads as 3, 5, 9.
    productList_ += (productList_.isEmpty() ? QString() : AL2(",")) + ids;
}

bool RptPrdWseAdv::CmbSelected_Validate()
{
    const QString text = CmbSelected->currentText();
    if (text.trimmed().isEmpty() || FindProductId(text) != 0)
        return true;
    ValidationBox("Product Name doesn't found");
    return false;
}

ChosenProductsChoice RptPrdWseAdv::Choice() const
{
    ChosenProductsChoice c;
    c.docId = intDocId;
    c.period = ChosenPeriod();
    if (optOneProduct->isChecked()) {
        c.products = ChosenProducts::One;
        c.productId = FindProductId(CmbSelected->currentText());
    } else if (optMnGrp->isChecked()) {
        c.products = ChosenProducts::Group;
        c.mainGroupId = ChosenItem(cmbMnGrp);
        c.subGroupId = c.mainGroupId > 0 ? ChosenItem(cmbGrp) : 0;
    } else if (OptSelected->isChecked()) {
        c.products = ChosenProducts::Advance;
    }
    if (optSelectedPrty->isChecked())
        c.partyId = FindPartyId(cmbPrtySelected->currentText());
    c.runKey = RunKey();
    return c;
}

bool RptPrdWseAdv::PeriodChecks()
{
    DTPFrDt_Validate();
    DTPToDt_Validate();
    return PeriodValid();
}

bool RptPrdWseAdv::OwnChecks()
{
    // Tests the parsed ids, not the text, so a list such as "0,abc" counts as empty.
    if (OptSelected->isChecked() && ProductIdList(productList_).empty()) {
        ValidationBox("Select the products.");
        CmdAdvance->setFocus();
        return false;
    }
    if (optSelectedPrty->isChecked() && FindPartyId(cmbPrtySelected->currentText()) == 0) {
        ui::MsgBox(AL2("Select the Party."), ui::vbInformation, AL2("Validation message"));
        cmbPrtySelected->setFocus();
        return false;
    }
    if (optOneProduct->isChecked() && FindProductId(CmbSelected->currentText()) == 0) {
        ValidationBox("Please Select the product.");
        CmbSelected->setFocus();
        return false;
    }
    return true;
}

bool RptPrdWseAdv::FillWorkTable()
{
    // The other choices filter without a run key and need no rows in PrdAdv.
    if (!OptSelected->isChecked())
        return true;
    const std::vector<std::int32_t> products = ProductIdList(productList_);
    // The bar counts the characters of the product list, as far as the ids are read.
    WithProgress(int(productList_.size()), [&] {
        ReplaceRun([&](std::int64_t key) { InsertChosen(App::state().cnDataWork, key, products); });
    });
    return true;
}

report::Request RptPrdWseAdv::Register()
{
    return ChosenProductsRegister(Choice());
}

} // namespace trade
