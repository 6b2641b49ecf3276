/*
 * Builds the criteria boxes shared by the stock summary windows and runs their reports. A name
 * typed into the product group or source box is checked against the master database when the box
 * is left, and its id is kept on the box as a property, which the Chosen functions read back
 * later. For the temp-table reports, the checks come first, then the choices are gathered into one
 * value, the rows are built and written under a run key, and the printed report is requested by
 * that key. The adder functions are to be called while the window is constructed, since the tab
 * order is worked out from the boxes' positions at the first show.
 */
#include "reports/stock/StockForms.h"

#include "lib/AppState.h"
#include "lib/LeaveChecks.h"
#include "lib/LibErrors.h"
#include "lib/ReportConnections.h"
#include "platform/sys/Clock.h"
#include "platform/ui/MsgBox.h"
#include "reports/stockledger/StockTree.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QLayout>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>
#include <algorithm>

namespace stocksum {

namespace {

// Property of a combo box that holds the id of its validated name as text. Both "0" and an empty
// string read back as 0 through toInt, meaning no choice.
const char* const kTag = "Tag";

// The index of a caption is the RateOption value it stands for, so the order must follow that
// enum. AddRateOptions shows the first ones up to its count.
const char* const kRateCaptions[] = {"Last Purchase Rate", "Last Sales Rate", "As Per Master Purchase Rate",
                                     "As Per Master Sales Rate", "Last Revised Purchase Rate"};

// Year, month and day at fixed width make string order the same as date order: "20240309" sorts
// before "20240310". The time of day plays no part.
QString YearKey(const QDate& d)
{
    return d.toString(QStringLiteral("yyyyMMdd"));
}

} // namespace

StockForm::StockForm(const char* name, const char* caption, const char* printerCaption, const char* fixedFile,
                     QWidget* parent)
    : stockledger::StockWindow(name, caption, printerCaption, fixedFile, parent)
{
    cmdClose->setText(QStringLiteral("C&lose"));
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    txtFileName->setObjectName(QStringLiteral("txtFileName"));
    // Godown names are bound as values, so an apostrophe is a letter like any other.
    CboGdn->setValidator(nullptr);
}

// Puts the group box first among the criteria. The list is filled before the signal is connected
// and All is checked, so the starting state is set last.
void StockForm::AddProductGroup()
{
    FrPrd = new QGroupBox(QStringLiteral("Product Group"), this);
    FrPrd->setObjectName(QStringLiteral("FrPrd"));
    OptPrdAll = new QRadioButton(QStringLiteral("All"), FrPrd);
    OptPrdAll->setObjectName(QStringLiteral("OptPrdAll"));
    OptPrdSel = new QRadioButton(QStringLiteral("Selected"), FrPrd);
    OptPrdSel->setObjectName(QStringLiteral("OptPrdSel"));
    cmbPrdGrp = new QComboBox(FrPrd);
    cmbPrdGrp->setObjectName(QStringLiteral("cmbPrdGrp"));
    cmbPrdGrp->setEditable(true);
    cmbPrdGrp->setInsertPolicy(QComboBox::NoInsert);
    // Names are bound as values, so an apostrophe is a letter like any other.
    auto* row = new QHBoxLayout(FrPrd);
    row->addWidget(OptPrdAll);
    row->addWidget(OptPrdSel);
    row->addWidget(cmbPrdGrp, 1);
    Criteria()->insertWidget(0, FrPrd);
    // A failed read is shown and leaves the list empty or partly filled; the window still opens.
    try {
        lib::AppState& s = App::state();
        auto rs = s.cnMaster.OpenRecordset(
            QStringLiteral("Select PrdGrpName from PrdGrpMst where NewId = ? order by PrdGrpName"), {s.intNewId});
        for (; !rs.EOF_(); rs.MoveNext())
            cmbPrdGrp->addItem(rs[0].toString());
    } catch (const std::exception& e) {
        lib::ShowNamedInfoBox(QStringLiteral("(Populating)"), e);
    }
    // Adding items to an empty combo box selects the first one, so the selection is cleared here
    // to keep a group from looking chosen.
    cmbPrdGrp->setCurrentIndex(-1);
    cmbPrdGrp->setProperty(kTag, QStringLiteral("0"));
    connect(OptPrdAll, &QRadioButton::toggled, this, [this](bool on) {
        cmbPrdGrp->setEnabled(!on);
        if (on)
            cmbPrdGrp->setProperty(kTag, QStringLiteral("0"));
    });
    // Checked after the connection above, so the handler runs once and sets the disabled box and
    // the "0" id.
    OptPrdAll->setChecked(true);
    cmbPrdGrp->setEnabled(false);
    lib::ValidateOnLeave(cmbPrdGrp, [this] { return cmbPrdGrp_Validate(); });
}

// Turns the typed name into an id. Both sides are trimmed and upper-cased, so " steel " finds
// "Steel". A blank name is accepted and stores an empty id. After a database error the id stays 0,
// and the name is refused like an unknown one.
bool StockForm::cmbPrdGrp_Validate()
{
    const QString text = cmbPrdGrp->currentText();
    if (text.trimmed().isEmpty()) {
        cmbPrdGrp->setProperty(kTag, QString());
        return true;
    }
    std::int32_t id = 0;
    try {
        lib::AppState& s = App::state();
        auto rs = s.cnMaster.OpenRecordset(QStringLiteral("Select PrdGrpId from PrdGrpMst where NewId = ? And "
                                                          "Upper(Trim(PrdGrpName)) = ?"),
                                           {s.intNewId, text.trimmed().toUpper()});
        id = rs.EOF_() ? 0 : std::int32_t(rs[0].toInt());
    } catch (const std::exception& e) {
        lib::ShowNamedInfoBox(QStringLiteral("(PrdGrp Validating)"), e);
    }
    if (id <= 0) {
        ui::MsgBox(QStringLiteral("Product Group Name not found."), ui::vbInformation,
                   QStringLiteral("validation Message"));
        // Drops the id of an earlier valid name, so that ChosenGroup cannot return a group that no
        // longer matches the text.
        cmbPrdGrp->setProperty(kTag, QString());
        return false;
    }
    cmbPrdGrp->setProperty(kTag, QString::number(id));
    return true;
}

// Gives 0, which stands for all groups, when All is checked, when no name has been validated, or
// when the form has no group box. FrPrd is tested first because OptPrdSel exists only together
// with it.
std::int32_t StockForm::ChosenGroup() const
{
    return FrPrd && OptPrdSel->isChecked() ? cmbPrdGrp->property(kTag).toString().toInt() : 0;
}

// The count must be from 1 to 5: front() needs at least one button, and there are five captions.
// Without a target layout the box goes into the criteria.
void StockForm::AddRateOptions(int count, QBoxLayout* into)
{
    FrVal = new QGroupBox(QStringLiteral("Calculate Value By"), this);
    FrVal->setObjectName(QStringLiteral("FrVal"));
    auto* box = new QVBoxLayout(FrVal);
    for (int i = 0; i < count; ++i) {
        auto* opt = new QRadioButton(QString::fromLatin1(kRateCaptions[i]), FrVal);
        opt->setObjectName(QStringLiteral("OptVal%1").arg(i));
        box->addWidget(opt);
        // The position in OptVal is what RateOption returns, so buttons must be added in caption
        // order.
        OptVal.push_back(opt);
    }
    OptVal.front()->setChecked(true);
    (into ? into : Criteria())->addWidget(FrVal);
}

int StockForm::RateOption() const
{
    for (std::size_t i = 0; i < OptVal.size(); ++i)
        if (OptVal[i]->isChecked())
            return int(i);
    // Reached when the form has no rate buttons or none is checked.
    return kLastPurchase;
}

void StockForm::SetOutputCaptions(const char* printerCaption)
{
    optScreen->setText(QStringLiteral("&Screen"));
    optPrinter->setText(QString::fromLatin1(printerCaption));
    optFile->setText(QStringLiteral("&File"));
}

// The two references receive the tree's own widgets, so the caller's pointers and the tree's
// members name the same objects.
stockledger::GroupTree* StockForm::AddGroupTree(QTreeWidget*& tvwPrd, QCheckBox*& chSel)
{
    auto* groups = new stockledger::GroupTree(this, Criteria());
    tvwPrd = groups->TvwPrd;
    chSel = groups->chSel;
    return groups;
}

// The grid is returned without being placed; the caller has to add it to a layout of the window.
// The source takes row 0 and the filter row 1 across both columns.
QGridLayout* StockForm::AddSourceAndFilter(const char* zeroCaption, const char* nonZeroCaption)
{
    auto* grid = new QGridLayout;
    AddSource(grid, 0);
    grid->addWidget(AddStockFilter(zeroCaption, nonZeroCaption), 1, 0, 1, 2);
    return grid;
}

void StockForm::AddSource(QGridLayout* grid, int row)
{
    cmbSource = new QComboBox(this);
    cmbSource->setObjectName(QStringLiteral("cmbSource"));
    cmbSource->setEditable(true);
    cmbSource->setInsertPolicy(QComboBox::NoInsert);
    grid->addWidget(new QLabel(QStringLiteral("Product Source "), this), row, 0);
    grid->addWidget(cmbSource, row, 1);
    try {
        lib::AppState& s = App::state();
        // An account can supply many products, so distinct lists its name once.
        auto rs = s.cnMaster.OpenRecordset(QStringLiteral("Select distinct ActMst.ActName from PrdSource, ActMst where "
                                                          "ActMst.NewId = ? And PrdSource.ActId = ActMst.ActId order by "
                                                          "ActMst.ActName"),
                                           {s.intNewId});
        for (; !rs.EOF_(); rs.MoveNext())
            cmbSource->addItem(rs[0].toString());
    } catch (const std::exception& e) {
        lib::ShowNamedInfoBox(QStringLiteral("Populating"), e);
    }
    cmbSource->setCurrentIndex(-1);
    cmbSource->setProperty(kTag, QString());
    lib::ValidateOnLeave(cmbSource, [this] { return cmbSource_Validate(); });
}

// Works as cmbPrdGrp_Validate does, but accepts only accounts that appear in PrdSource, the same
// ones the list offers.
bool StockForm::cmbSource_Validate()
{
    const QString text = cmbSource->currentText();
    if (text.trimmed().isEmpty()) {
        cmbSource->setProperty(kTag, QString());
        return true;
    }
    std::int32_t id = 0;
    QString stored;
    try {
        lib::AppState& s = App::state();
        auto rs = s.cnMaster.OpenRecordset(QStringLiteral("Select ActId, ActName from ActMst where NewId = ? And "
                                                          "Upper(Trim(ActName)) = ? And ActId In (Select ActId from "
                                                          "PrdSource)"),
                                           {s.intNewId, text.trimmed().toUpper()});
        if (!rs.EOF_()) {
            id = std::int32_t(rs[0].toInt());
            stored = rs[1].toString();
        }
    } catch (const std::exception& e) {
        lib::ShowNamedInfoBox(QStringLiteral("Validating"), e);
    }
    if (id <= 0) {
        ui::MsgBox(QStringLiteral("Product Source not found."), ui::vbInformation, QStringLiteral("Validation Message"));
        return false;
    }
    cmbSource->setProperty(kTag, QString::number(id));
    // Replaces the typed text with the master's spelling, so " acme " becomes "Acme" if it is
    // stored that way.
    cmbSource->setCurrentText(stored);
    return true;
}

std::int32_t StockForm::ChosenSource() const
{
    return cmbSource ? cmbSource->property(kTag).toString().toInt() : 0;
}

// The four buttons stand in rows 0 to 3, and the row number is the filter value ChosenStockFilter
// returns. The comparison and quantity boxes share row 3 with "Filter Quantity".
QGroupBox* StockForm::AddStockFilter(const char* zeroCaption, const char* nonZeroCaption)
{
    auto* stk = new QGroupBox(this);
    auto* stkBox = new QGridLayout(stk);
    const char* stkCaptions[] = {zeroCaption, nonZeroCaption, "Show &All Selected Produtcs", "Filter Quantity"};
    for (int i = 0; i < 4; ++i) {
        auto* opt = new QRadioButton(QString::fromLatin1(stkCaptions[i]), stk);
        opt->setObjectName(QStringLiteral("optStk%1").arg(i));
        optStk.push_back(opt);
        stkBox->addWidget(opt, i, 0);
    }
    CboComp = new QComboBox(stk);
    CboComp->setObjectName(QStringLiteral("CboComp"));
    // The number beside each caption is the item's data, which ChosenStockFilter reads as the
    // comparison; the captions can change without affecting it.
    CboComp->addItem(QStringLiteral("Equal To"), 0);
    CboComp->addItem(QStringLiteral("Less Than"), 1);
    CboComp->addItem(QStringLiteral("Greater Than"), 2);
    TxtQty = new QLineEdit(stk);
    TxtQty->setObjectName(QStringLiteral("TxtQty"));
    // Accepts digits only, so a quantity is whole and never negative. An empty text passes and
    // reads as 0.
    TxtQty->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), TxtQty));
    stkBox->addWidget(CboComp, 3, 1);
    stkBox->addWidget(TxtQty, 3, 2);
    // A change of choice toggles two buttons, the one left and the one taken. The handler
    // therefore looks at button 3 itself and ignores the signal's argument, ending in the same
    // state whichever signal comes last.
    for (QRadioButton* opt : optStk)
        connect(opt, &QRadioButton::toggled, this, [this](bool) {
            const bool byQty = optStk[3]->isChecked();
            CboComp->setEnabled(byQty);
            TxtQty->setEnabled(byQty);
            if (!byQty)
                TxtQty->setText(QStringLiteral("0"));
        });
    // Checked after the connections, so the handler disables the quantity boxes and sets "0" from
    // the start.
    optStk[2]->setChecked(true);
    return stk;
}

// With "Filter Quantity", "Less Than" and 12 the result is stockFilter 3, compare 1 and filterQty
// 12. A form without these boxes gets compare and quantity 0, and stockFilter keeps its default.
StockFilter StockForm::ChosenStockFilter() const
{
    StockFilter f;
    for (std::size_t i = 0; i < optStk.size(); ++i)
        if (optStk[i]->isChecked())
            f.stockFilter = int(i);
    f.compare = CboComp ? CboComp->currentData().toInt() : 0;
    f.filterQty = TxtQty ? TxtQty->text().toDouble() : 0;
    return f;
}

stocksum::Scope StockForm::RunScope() const
{
    const lib::AppState& s = App::state();
    // The values follow the field order of Scope: new id, old id, godown, location. All four
    // fields have the same type, so a swapped pair would still compile.
    return {s.intNewId, s.intOldId, ChosenGodown(), s.intLocId};
}

// Calls build, then write, both before returning, so the callbacks may capture the caller's locals
// by reference. lSLID changes only once write has returned its key; an exception from either step
// leaves the old key in place and gives false.
bool StockForm::Run(const QString& label, const std::function<void(const std::function<void(int, int)>&)>& build,
                    const std::function<std::int64_t(const std::function<void(int, int)>&)>& write)
{
    // The total is passed on only with the first call, done 0; later calls pass -1 instead. The
    // window is repainted at once at the start and the end, as no event loop runs here in between.
    const auto step = [this](int done, int of) {
        Progress(done, done == 0 ? of : -1);
        if (done == 0 || done == of)
            repaint();
    };
    PrgBar1->show();
    try {
        build(step);
        lSLID = write(step);
    } catch (const std::exception& e) {
        // The transaction rolled back: the previous run is still there, nothing under a new key.
        PrgBar1->hide();
        lib::ShowNamedInfoBox(label, e);
        return false;
    }
    PrgBar1->hide();
    return true;
}

// Sets the tab order from where the boxes actually stand, once, at the first show. Later shows
// return early and leave the order as it is.
void StockForm::showEvent(QShowEvent* event)
{
    StockWindow::showEvent(event);
    if (shownOrder_)
        return;
    shownOrder_ = true;
    // Forces pending layout work now; the positions and heights read below would otherwise be out
    // of date.
    if (layout())
        layout()->activate();
    // The boxes a user reaches: buttons, lists, pickers, trees and the text boxes that are not
    // the editor inside one of them.
    struct Box {
        QWidget* w;
        int column, top, mid, left;
    };
    // In a window of two columns the walk goes down the first, then down the second with the
    // output under it; what lies under both (Ok, Close) comes last.
    const QLayout* second = SecondColumnWithOutput();
    const QRect secondAt = second ? second->geometry() : QRect();
    // A box whose top is below the second column gets 2. Otherwise its centre decides: with the
    // second column starting at x 400, a centre at 390 gives 0 and one at 400 gives 1. With a
    // single column every box gets 0.
    const auto columnOf = [&](const QRect& at) {
        if (!second)
            return 0;
        if (at.top() > secondAt.bottom())
            return 2;
        return at.center().x() >= secondAt.left() ? 1 : 0;
    };
    std::vector<Box> boxes;
    for (QWidget* w : findChildren<QWidget*>()) {
        const bool box = qobject_cast<QAbstractButton*>(w) || qobject_cast<QComboBox*>(w) ||
                         qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QAbstractItemView*>(w) ||
                         (qobject_cast<QLineEdit*>(w) && !qobject_cast<QComboBox*>(w->parentWidget()) &&
                          !qobject_cast<QAbstractSpinBox*>(w->parentWidget()));
        // isVisibleTo leaves out boxes that a form has hidden, whatever the state of the window
        // itself.
        if (!box || !(w->focusPolicy() & Qt::TabFocus) || w->isWindow() || !w->isVisibleTo(this))
            continue;
        const QPoint at = w->mapTo(this, QPoint(0, 0));
        boxes.push_back({w, columnOf(QRect(at, w->size())), at.y(), at.y() + w->height() / 2, at.x()});
    }
    // Rows of a column: boxes whose middles lie within the first one's height of a row share it.
    std::stable_sort(boxes.begin(), boxes.end(),
                     [](const Box& a, const Box& b) { return a.column != b.column ? a.column < b.column : a.mid < b.mid; });
    std::vector<QWidget*> order;
    // Boxes are sorted by column and middle, and each pass takes one row. If the first box has top
    // 100 and height 24, boxes with a middle up to 124 join it, and one at 140 starts the next
    // row. The limit comes from the first box alone, so a row cannot creep downwards.
    for (std::size_t i = 0; i < boxes.size();) {
        std::size_t j = i + 1;
        while (j < boxes.size() && boxes[j].column == boxes[i].column && boxes[j].mid <= boxes[i].top + boxes[i].w->height())
            ++j;
        // Within a row the walk goes from left to right, whatever the small differences in height.
        std::stable_sort(boxes.begin() + std::ptrdiff_t(i), boxes.begin() + std::ptrdiff_t(j),
                         [](const Box& a, const Box& b) { return a.left < b.left; });
        for (std::size_t k = i; k < j; ++k)
            order.push_back(boxes[k].w);
        i = j;
    }
    // Each call puts one box after the previous one, so the pairs must be linked from front to
    // back. With fewer than two boxes nothing is done.
    for (std::size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

// Only the valuation offers the fifth rate, "Last Revised Purchase Rate"; the other kinds get the
// first four.
TempTblForm::TempTblForm(const char* name, const char* caption, ValKind kind, QWidget* parent)
    : StockForm(name, caption, "Printer", nullptr, parent), kind_(kind)
{
    SetStartGeometry(1500, 1000, 8370, 5115);
    SetPeriodCaptions(QStringLiteral("From Date :"), QStringLiteral("To Date :"));
    DTPFrDt->setObjectName(QStringLiteral("dtpFrDt"));
    DTPToDt->setObjectName(QStringLiteral("dtpToDt"));
    AddProductGroup();
    AddRateOptions(kind == ValKind::Valuation ? 5 : 4);
}

// Copies the form's present state into one value, so the building of rows needs no access to the
// widgets. An id of 0 for the group means all.
ValChoice TempTblForm::Choice() const
{
    ValChoice c;
    c.kind = kind_;
    c.from = DTPFrDt->date();
    c.to = DTPToDt->date();
    c.gdnId = ChosenGodown();
    c.gdnName = CboGdn->currentText();
    c.grpId = ChosenGroup();
    c.unitChoice = CboUnit->currentIndex();
    c.rateOption = RateOption();
    return c;
}

// Stops at the first failed check. A valuation needs dates within the year and none after today,
// today itself being allowed; the other kinds need a valid period.
bool TempTblForm::Checks()
{
    if (kind_ == ValKind::Valuation) {
        if (!DatesInYear())
            return false;
        if (YearKey(DTPToDt->date()) > YearKey(sys::Today())) {
            ui::MsgBox(QStringLiteral("As on Date is greater than currrent date"));
            return false;
        }
    } else if (!PeriodValid()) {
        return false;
    }
    if (!GodownChosen(QStringLiteral("Message..")))
        return false;
    // ChosenGroup gives 0 for All as well as for a missing name, so the Selected button is tested
    // too; All passes.
    if (kind_ == ValKind::FastMoving && OptPrdSel->isChecked() && ChosenGroup() == 0) {
        ui::MsgBox(QStringLiteral("Please select the product group name."), ui::vbInformation,
                   QStringLiteral("Validation Message"));
        return false;
    }
    return true;
}

// The first callback fills rows and the second writes them, handing over the key held so far. The
// key that comes back becomes lSLID through Run.
bool TempTblForm::FillWorkTable()
{
    const ValChoice choice = Choice();
    std::vector<ValRow> rows;
    lib::AppState& s = App::state();
    return Run(
        FillLabel(),
        [&](const auto& step) { rows = BuildValRows(lib::ReportYear(), s.cnMaster, RunScope(), choice, step); },
        [&](const auto& step) { return WriteValRun(s.cnDataWork, lSLID, rows, step); });
}

// Needs the key left in lSLID by a successful FillWorkTable. The choices are read from the form
// again at this point.
report::Request TempTblForm::Register()
{
    return ValRequest(lSLID, Choice());
}

void TempTblForm::DeleteRun(std::int64_t key)
{
    DeleteValRun(App::state().cnDataWork, key);
}

QString TempTblForm::FillLabel() const
{
    return kind_ == ValKind::Valuation ? QStringLiteral("(PopTempTbl)") : QStringLiteral("(PopTemTbl)");
}

// dtpDate is another name for the base's DTPToDt, which exists by then because the base is
// constructed first. The start date picker is hidden as a valuation has a single date, and the
// object name given by the base is replaced.
RptStkVal::RptStkVal(QWidget* parent)
    : TempTblForm("RptStkVal", "Stock Valuation Report", ValKind::Valuation, parent), dtpDate(DTPToDt)
{
    ShowPicker(DTPFrDt, false);
    SetPeriodCaptions(QString(), QStringLiteral("Stock Value As On Date :"));
    dtpDate->setObjectName(QStringLiteral("dtpDate"));
}

// This form and the two after it differ from one another in name, caption and ValKind; the kind
// steers the checks and the rows built.
RptNonMovItm::RptNonMovItm(QWidget* parent)
    : TempTblForm("RptNonMovItm", "Non Moving Items Report", ValKind::NonMoving, parent)
{
}

RptSlwMovItm::RptSlwMovItm(QWidget* parent)
    : TempTblForm("RptSlwMovItm", "Slow Moving Items Report", ValKind::SlowMoving, parent)
{
}

RptFstMovItm::RptFstMovItm(QWidget* parent)
    : TempTblForm("RptFstMovItm", "Fast Moving Items Report", ValKind::FastMoving, parent)
{
}

} // namespace stocksum
