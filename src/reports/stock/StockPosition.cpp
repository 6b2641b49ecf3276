/*
 * Produces three stock reports: balances against minimum and maximum levels, period figures per
 * product and godown, and a period statement for a bank. In each form Choice() copies the controls
 * into a plain struct, a builder turns that struct and the databases into rows in memory, and a
 * writer stores the rows in a work table under a run key. The request then picks a template and
 * filters the table by that key, so lSLID must hold the key of the written rows before Register is
 * called. The bank form takes its builder, writer and request from StockRuns.cpp.
 */
#include "reports/stock/StockPosition.h"

#include "lib/AppState.h"
#include "lib/LibErrors.h"
#include "lib/ReportConnections.h"
#include "lib/ReportHeading.h"
#include "lib/RunKeys.h"
#include "lib/UnitCnv.h"
#include "platform/ui/MsgBox.h"
#include "reports/stockledger/StockTree.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace stocksum {

namespace {

// A product's minimum and maximum in its base unit. The zero defaults also serve a product that
// has no row in PrdGdnSet.
struct Levels {
    double min = 0, max = 0;
};

// The levels of each product: the godown's first row, or with every godown (0) the sums over
// the company's rows.
std::unordered_map<std::int32_t, Levels> LevelsOrThrow(db::Connection& master, std::int16_t newId, std::int16_t gdnId)
{
    // A product without a row gets no entry, so the caller has to fall back to zeros. The loop
    // reads the columns by position, so both queries must keep the order product, minimum,
    // maximum; the fourth column of the first query is not read.
    std::unordered_map<std::int32_t, Levels> levels;
    auto rs = gdnId > 0 ? master.OpenRecordset(QStringLiteral("Select PrdId, MinLevel, MaxLevel, min(PrdGdnSetId) from "
                                                              "PrdGdnSet where NewId = ? And GdnId = ? Group By PrdId"),
                                               {newId, gdnId})
                        : master.OpenRecordset(QStringLiteral("Select PrdId, Sum(MinLevel), Sum(MaxLevel) from PrdGdnSet "
                                                              "where NewId = ? Group By PrdId"),
                                               {newId});
    for (; !rs.EOF_(); rs.MoveNext())
        levels[std::int32_t(rs[0].toInt())] = {rs[1].toDouble(), rs[2].toDouble()};
    return levels;
}

} // namespace

// Both comparisons are strict, so a balance equal to a level gives neither figure. With levels 10
// and 50, a balance of 4 gives dificit 6, 60 gives overStk 10, and 10 or 50 leaves both at 0.
// Without levels (0 and 0) any positive balance counts as excess and any negative one as
// shortfall.
PosRow CompareLevels(std::int32_t prdId, double balStk, double minLevel, double maxLevel)
{
    // The values are positional and must follow the field order of PosRow; the last two are the
    // shortfall and the excess, filled in below.
    PosRow r{prdId, balStk, minLevel, maxLevel, 0, 0};
    if (balStk < minLevel)
        r.dificit = minLevel - balStk;
    else if (balStk > maxLevel)
        r.overStk = balStk - maxLevel;
    return r;
}

std::vector<PosRow> BuildPosRows(db::Connection& year, db::Connection& master, const Scope& scope,
                                 const PosChoice& choice, const std::function<void(int, int)>& step)
{
    // Every product of the groups: a source narrows the report, not the rows.
    const std::vector<Item> products = ProductsOfSubGroups(master, scope.newId, choice.subGroups, 0);
    const int of = int(products.size());
    Step(step, 0, of);
    if (products.empty())
        return {};
    // The closing balance at the chosen date, already in the chosen unit; the levels read next are
    // still in the base unit and are converted row by row.
    const Quantities bal = PositionsOrThrow(year, scope, choice.date, QStringLiteral("CL"), products, choice.unitChoice);
    const auto levels = LevelsOrThrow(master, scope.newId, scope.gdnId);
    std::vector<PosRow> rows;
    int done = 0;
    for (const Item& p : products) {
        // Counted before the filter can skip the product, so the progress reaches the full total
        // even when few rows are kept.
        Step(step, ++done, of);
        const double balStk = QtyOf(bal, p.id);
        // The filter looks at the balance in the chosen unit and runs before the level conversion,
        // so a rejected product costs no conversion.
        if (!StockFilterPasses(choice.filter, balStk))
            continue;
        // Stays at 0 and 0 when the product is not in the map. Using find instead of [] is what
        // lets the map be const.
        Levels l;
        if (const auto it = levels.find(p.id); it != levels.end())
            l = it->second;
        // The levels are base-unit quantities: set against a balance in another unit, in it.
        if (const std::int16_t unit = UnitOf(p, choice.unitChoice); unit != 0) {
            l.min = lib::GetCnvQtyOrThrow(scope.newId, p.id, 0, unit, l.min);
            l.max = lib::GetCnvQtyOrThrow(scope.newId, p.id, 0, unit, l.max);
        }
        rows.push_back(CompareLevels(p.id, balStk, l.min, l.max));
    }
    return rows;
}

// The statement has seven placeholders and the lambda gives six values: the first placeholder,
// StkPosId, is left to WriteRows, which knows the new key. The values must stay in the order of
// the columns after it.
std::int64_t FillStkPos(db::Connection& dataWork, std::int64_t oldKey, const std::vector<PosRow>& rows,
                        const std::function<void(int, int)>& step)
{
    return WriteRows(dataWork, "StkPos", "StkPosId", oldKey,
                     QStringLiteral("Insert into StkPos (StkPosId, PrdId, BalStk, MinLevel, MaxLevel, Dificit, OverStk) "
                                    "values (?, ?, ?, ?, ?, ?, ?)"),
                     rows,
                     [](const PosRow& r) {
                         return db::Params{r.prdId, r.balStk, r.minLevel, r.maxLevel, r.dificit, r.overStk};
                     },
                     step);
}

void DeletePosRun(db::Connection& dataWork, std::int64_t key)
{
    lib::DeleteWorkRun(dataWork, QStringLiteral("StkPos"), QStringLiteral("StkPosId"), key);
}

// The work table holds the products of every source, so a chosen source is applied here as a
// filter on PrdId. Narrowing in the request leaves the stored rows as they are.
report::Request PosRequest(db::Connection& master, std::int64_t key, const PosChoice& choice)
{
    report::Request rq = Shipped(choice.spec ? QStringLiteral("RptStkPosSpec") : QStringLiteral("RptStkPos"));
    rq.filter.Where(QStringLiteral("StkPosId"), report::Op::Equal, qlonglong(key));
    NarrowToSource(rq, master, choice.sourceActId);
    // This replaces the whole set of formulas, so it has to come before the single values set
    // below, which would otherwise be lost.
    rq.formulas = lib::CompanyHeading();
    rq.formulas.Set(QStringLiteral("RptHdng"), QStringLiteral("As On Date ") + choice.date.toString(QStringLiteral("dd/MM/yyyy")));
    rq.formulas.Set(QStringLiteral("PrdSource"),
                    QStringLiteral("Source of the Product/Supplier : ") +
                        (choice.sourceActId > 0 ? choice.sourceName : QStringLiteral("All")) +
                        GodownSuffix(choice.gdnId, choice.gdnName));
    rq.formulas.Set(QStringLiteral("Note"), QString());
    return rq;
}

// Gives one row for each pair of product and godown, including pairs with no stock and no
// movement. Two products and three godowns make six rows, the first three of them for the first
// product.
std::vector<GdnRow> BuildGdnRows(db::Connection& year, db::Connection& master, const Scope& scope,
                                 const GdnChoice& choice, const std::function<void(int, int)>& step)
{
    const std::vector<Item> products = ProductsByName(master, scope.newId, choice.grpId);
    std::vector<std::int16_t> godowns;
    // A chosen godown is taken as it is, without a look into GdnMst; 0 stands for all of them.
    if (choice.gdnId > 0) {
        godowns.push_back(choice.gdnId);
    } else {
        // Every godown of the company, whatever its location.
        for (auto rs = master.OpenRecordset(
                 QStringLiteral("Select GdnId from GdnMst where NewId = ? Order by GdnName, GdnId"), {scope.newId});
             !rs.EOF_(); rs.MoveNext())
            godowns.push_back(std::int16_t(rs[0].toInt()));
    }
    // The steps are pairs, not products: 200 products in 3 godowns count to 600. A company without
    // godowns still gets a total above zero if it has products, but the loop below then makes no
    // step and no row.
    const int of = int(products.size() * std::max<std::size_t>(godowns.size(), 1));
    Step(step, 0, of);
    if (products.empty())
        return {};
    // The closing and the movement of every product in every godown, in one pass.
    GodownPeriodFigures figures = PeriodFiguresByGodownOrThrow(
        year, scope, choice.from, choice.to, {QStringLiteral("IN"), QStringLiteral("OUT")}, false, products,
        choice.unitChoice);
    // The entries of moved follow the order of the types passed above: index 0 is "IN", the
    // receipts, and index 1 is "OUT", the issues.
    GodownQuantities& closing = figures.cl;
    std::vector<GodownQuantities>& moved = figures.moved;
    std::vector<GdnRow> rows;
    rows.reserve(products.size() * godowns.size());
    int done = 0;
    for (const Item& p : products)
        for (std::size_t g = 0; g < godowns.size(); ++g) {
            Step(step, ++done, of);
            GdnRow r;
            r.prdId = p.id;
            r.gdnId = godowns[g];
            r.clStk = QtyOf(closing[r.gdnId], p.id);
            r.rctQty = QtyOf(moved[0][r.gdnId], p.id);
            r.isuQty = QtyOf(moved[1][r.gdnId], p.id);
            // The opening is worked back from the closing, so opening plus receipts less issues
            // always gives the closing on the row. A closing of 12 with receipts of 10 and issues
            // of 3 gives an opening of 5.
            r.opQty = r.clStk - r.rctQty + r.isuQty;
            rows.push_back(r);
        }
    return rows;
}

// Eight columns but seven placeholders, because Rate is the literal 0 in the statement. The lambda
// gives six values, and the key in front of them comes from WriteRows.
std::int64_t FillStkMntGdn(db::Connection& dataWork, std::int64_t oldKey, const std::vector<GdnRow>& rows,
                           const std::function<void(int, int)>& step)
{
    return WriteRows(dataWork, "StkMntGdn", "StkGdnId", oldKey,
                     QStringLiteral("Insert into StkMntGdn (StkGdnId, PrdId, GdnId, OpQty, RctQty, IsuQty, ClStk, Rate) "
                                    "values (?, ?, ?, ?, ?, ?, ?, 0)"),
                     rows,
                     [](const GdnRow& r) {
                         return db::Params{r.prdId, r.gdnId, r.opQty, r.rctQty, r.isuQty, r.clStk};
                     },
                     step);
}

void DeleteGdnRun(db::Connection& dataWork, std::int64_t key)
{
    lib::DeleteWorkRun(dataWork, QStringLiteral("StkMntGdn"), QStringLiteral("StkGdnId"), key);
}

// The two template names differ just in the order of their parts: RptGdnPrdStk is the one by
// godown, RptPrdGdnStk the one by product. Both read the same rows, so the choice changes the
// layout and not the figures.
report::Request GdnRequest(std::int64_t key, const GdnChoice& choice)
{
    report::Request rq = Shipped(choice.byGodown ? QStringLiteral("RptGdnPrdStk") : QStringLiteral("RptPrdGdnStk"));
    rq.filter.Where(QStringLiteral("StkGdnId"), report::Op::Equal, qlonglong(key));
    rq.formulas = lib::CompanyHeading();
    const QString format = QStringLiteral("dd-MM-yyyy");
    rq.formulas.Set(QStringLiteral("DateRange"), QStringLiteral("From ") + choice.from.toString(format) +
                                                     QStringLiteral(" To ") + choice.to.toString(format));
    return rq;
}

// The report needs one date, so dtpDate is another name for the form's "to" picker and the "from"
// picker is hidden. Setting the object name renames that same widget.
RptStkPosTree::RptStkPosTree(QWidget* parent)
    : StockForm("RptStkPosTree", "Stock Position Report", "Printer", nullptr, parent), dtpDate(DTPToDt)
{
    SetStartGeometry(500, 100, 10950, 6825);
    ShowPicker(DTPFrDt, false);
    SetPeriodCaptions(QString(), QStringLiteral("As On Date :"));
    dtpDate->setObjectName(QStringLiteral("dtpDate"));
    SetOutputCaptions("&Printer");
    // Sets the members TvwPrd and chSel along with the tree, so it must run before chSel is used
    // at the end.
    groups = AddGroupTree(TvwPrd, chSel);
    auto* more = AddSourceAndFilter("Show Products with &Zero Stock", "Show &Non - Zero Stock Products");
    chkSpec = new QCheckBox(QStringLiteral("Display Report as per Specifications"), this);
    chkSpec->setObjectName(QStringLiteral("chkSpec"));
    more->addWidget(chkSpec, 2, 0, 1, 2);
    Criteria()->addLayout(more);
    Picture1 = new QLabel(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Criteria()->addWidget(Picture1);
    // A failed fill is reported in a box and the form still opens, with whatever the tree holds by
    // then.
    try {
        groups->Fill();
    } catch (const std::exception& e) {
        lib::ShowNamedInfoBox(QStringLiteral("Populating"), e);
    }
    // Comes after the fill, so that the box is ticked with the groups already in the tree.
    chSel->setChecked(true);
}

// Called by FillWorkTable for the rows and again by Register for the headings and the source
// filter. The controls must therefore not change between the two, or the heading would describe
// other choices than the rows.
PosChoice RptStkPosTree::Choice() const
{
    PosChoice c;
    c.date = dtpDate->date();
    c.gdnId = ChosenGodown();
    c.gdnName = CboGdn->currentText();
    c.subGroups = groups->TickedSubGroups();
    c.sourceActId = ChosenSource();
    c.sourceName = cmbSource->currentText();
    c.unitChoice = CboUnit->currentIndex();
    c.filter = ChosenStockFilter();
    c.spec = chkSpec->isChecked();
    return c;
}

bool RptStkPosTree::Checks()
{
    Picture1->setText(QStringLiteral("Generating Report. Please Wait ..."));
    // The godown is not checked once the dates have failed, so the user gets one message at a
    // time. On success the waiting text stays until FillWorkTable clears it.
    const bool ok = DatesInYear() && GodownChosen(QStringLiteral("Message.."));
    if (!ok)
        Picture1->clear();
    return ok;
}

bool RptStkPosTree::FillWorkTable()
{
    const PosChoice choice = Choice();
    std::vector<PosRow> rows;
    lib::AppState& s = App::state();
    // The first lambda fills rows and the second writes them, so they depend on running in that
    // order. The choices are read once before, so the build works on a fixed copy.
    const bool ok = Run(
        QStringLiteral("Populating"),
        [&](const auto& step) { rows = BuildPosRows(lib::ReportYear(), s.cnMaster, RunScope(), choice, step); },
        [&](const auto& step) { return FillStkPos(s.cnDataWork, lSLID, rows, step); });
    Picture1->clear();
    return ok;
}

report::Request RptStkPosTree::Register()
{
    return PosRequest(App::state().cnMaster, lSLID, Choice());
}

void RptStkPosTree::DeleteRun(std::int64_t key)
{
    DeletePosRun(App::state().cnDataWork, key);
}

// The two date members are other names for the pickers the base form made, not widgets of their
// own.
RptPrdGdnStk::RptPrdGdnStk(QWidget* parent)
    : StockForm("RptPrdGdnStk", "Product Stock", "Printer", nullptr, parent), dtpFrDt(DTPFrDt), dtpToDt(DTPToDt)
{
    SetStartGeometry(1500, 1000, 8370, 5115);
    SetPeriodCaptions(QStringLiteral("From Date :"), QStringLiteral("To Date :"));
    dtpFrDt->setObjectName(QStringLiteral("dtpFrDt"));
    dtpToDt->setObjectName(QStringLiteral("dtpToDt"));
    // Both buttons have FrRpt as parent, which makes them exclude each other in Qt without a
    // button group, and apart from radio buttons elsewhere on the form.
    FrRpt = new QGroupBox(QStringLiteral("Report"), this);
    FrRpt->setObjectName(QStringLiteral("FrRpt"));
    OptGdnGr = new QRadioButton(QStringLiteral("Godown Wise Product Stock"), FrRpt);
    OptGdnGr->setObjectName(QStringLiteral("OptGdnGr"));
    OptPrdGr = new QRadioButton(QStringLiteral("Product Wise Godown Stock"), FrRpt);
    OptPrdGr->setObjectName(QStringLiteral("OptPrdGr"));
    auto* row = new QHBoxLayout(FrRpt);
    row->addWidget(OptGdnGr);
    row->addWidget(OptPrdGr);
    OptGdnGr->setChecked(true);
    Criteria()->insertWidget(0, FrRpt);
    AddProductGroup();
    // Shown as the other summaries show it; the rows carry no value.
    AddRateOptions(4);
}

GdnChoice RptPrdGdnStk::Choice() const
{
    GdnChoice c;
    c.from = dtpFrDt->date();
    c.to = dtpToDt->date();
    c.gdnId = ChosenGodown();
    c.grpId = ChosenGroup();
    c.unitChoice = CboUnit->currentIndex();
    c.byGodown = OptGdnGr->isChecked();
    return c;
}

bool RptPrdGdnStk::Checks()
{
    if (!PeriodValid())
        return false;
    // Group 0 means every product to the builder. Without this test, asking for one group and
    // choosing none would report on the whole company.
    if (OptPrdSel->isChecked() && ChosenGroup() == 0) {
        ui::MsgBox(QStringLiteral("Please select product group"), ui::vbInformation, QStringLiteral("Message.."));
        cmbPrdGrp->setFocus();
        return false;
    }
    return GodownChosen(QStringLiteral("Message.."));
}

bool RptPrdGdnStk::FillWorkTable()
{
    const GdnChoice choice = Choice();
    std::vector<GdnRow> rows;
    lib::AppState& s = App::state();
    return Run(
        QStringLiteral("Populating"),
        [&](const auto& step) { rows = BuildGdnRows(lib::ReportYear(), s.cnMaster, RunScope(), choice, step); },
        [&](const auto& step) { return FillStkMntGdn(s.cnDataWork, lSLID, rows, step); });
}

report::Request RptPrdGdnStk::Register()
{
    return GdnRequest(lSLID, Choice());
}

void RptPrdGdnStk::DeleteRun(std::int64_t key)
{
    DeleteGdnRun(App::state().cnDataWork, key);
}

} // namespace stocksum

namespace stocksum {

// Unlike the stock position, this form uses both pickers and names a text file for its output.
rptBnkStkSt::rptBnkStkSt(QWidget* parent)
    : StockForm("rptBnkStkSt", "Bank Stock Statement", "Printer", "StockMVRpt.txt", parent), dtpStartDate(DTPFrDt),
      dtpEndDate(DTPToDt)
{
    SetStartGeometry(200, 100, 11505, 6825);
    dtpStartDate->setObjectName(QStringLiteral("dtpStartDate"));
    dtpEndDate->setObjectName(QStringLiteral("dtpEndDate"));
    SetOutputCaptions("&Printer");
    // Two columns: which products (the groups, unit, godown, source and closing stock) on the
    // left, the rate and where the statement goes on the right.
    groups = AddGroupTree(TvwPrd, chSel);
    Criteria()->addLayout(
        AddSourceAndFilter("Show Products with &Zero Closing Stock", "Show &Non - Zero Closing Stock Products"));
    // The statement filters on the closing stock alone, not on a quantity.
    optStk[3]->hide();
    CboComp->hide();
    TxtQty->hide();
    QVBoxLayout* shown = SecondColumn();
    chRate = new QCheckBox(QStringLiteral("Print with &Rate"), this);
    chRate->setObjectName(QStringLiteral("chRate"));
    shown->addWidget(chRate);
    AddRateOptions(5, shown);
    txtRate = new QLineEdit(FrVal);
    // The validator limits the characters, not their order, so text such as "5-3" or "1.5.2" can
    // be entered. Choice() decides what number it means.
    txtRate->setObjectName(QStringLiteral("txtRate"));
    txtRate->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[+,\\-./0-9]*")), txtRate));
    FrVal->layout()->addWidget(txtRate);
    // Matches the unticked chRate at the start. The toggled signal fires on a change, so the
    // connection alone would leave the frame enabled until the first click.
    FrVal->setEnabled(false);
    connect(chRate, &QCheckBox::toggled, FrVal, &QWidget::setEnabled);
    Picture1 = new QLabel(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    shown->addWidget(Picture1);
    try {
        groups->Fill();
    } catch (const std::exception& e) {
        lib::ShowNamedInfoBox(QStringLiteral("Populating"), e);
    }
}

BnkChoice rptBnkStkSt::Choice() const
{
    BnkChoice c;
    c.from = dtpStartDate->date();
    c.to = dtpEndDate->date();
    c.gdnId = ChosenGodown();
    c.gdnName = CboGdn->currentText();
    c.subGroups = groups->TickedSubGroups();
    c.sourceActId = ChosenSource();
    c.sourceName = cmbSource->currentText();
    c.unitChoice = CboUnit->currentIndex();
    // Takes the kind of filter alone and leaves out the comparison and quantity, whose controls
    // are hidden.
    c.stockFilter = ChosenStockFilter().stockFilter;
    c.withRate = chRate->isChecked();
    c.rateOption = RateOption();
    // The margin is the number the text begins with ("" or "abc" is 0).
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)")).match(txtRate->text());
    c.margin = m.hasMatch() ? m.captured(0).remove(QLatin1Char('+')).trimmed().toDouble() : 0.0;
    return c;
}

bool rptBnkStkSt::Checks()
{
    // The godown comes before the dates.
    if (!GodownChosen(QStringLiteral("Message..")) || !DatesInYear())
        return false;
    // A period of a single day passes, since equal dates are allowed.
    if (dtpStartDate->date() > dtpEndDate->date()) {
        ui::MsgBox(QStringLiteral("Start Date can not be greater than End Date"), ui::vbInformation,
                   QStringLiteral("Validation Message"));
        return false;
    }
    return true;
}

bool rptBnkStkSt::FillWorkTable()
{
    const BnkChoice choice = Choice();
    std::vector<MovRow> rows;
    lib::AppState& s = App::state();
    Picture1->setText(QStringLiteral("Generating Report. Please Wait ..."));
    const bool ok = Run(
        QStringLiteral("(Printing)"),
        [&](const auto& step) { rows = BuildBnkRows(lib::ReportYear(), s.cnMaster, RunScope(), choice, step); },
        [&](const auto& step) { return WriteMovRun(s.cnDataWork, lSLID, rows, step); });
    Picture1->clear();
    return ok;
}

report::Request rptBnkStkSt::Register()
{
    return BnkRequest(App::state().cnMaster, lSLID, Choice());
}

void rptBnkStkSt::DeleteRun(std::int64_t key)
{
    DeleteMovRun(App::state().cnDataWork, key);
}

} // namespace stocksum
