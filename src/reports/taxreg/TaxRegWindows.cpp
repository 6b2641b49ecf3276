/*
 * Builds the criteria windows of the bill-wise and product-wise tax registers and turns their
 * controls into the choice structs from which BillWiseRegister and ProductWiseRegister make report
 * requests. TaxRegWindow holds the date check and the message boxes for both. Names typed in the
 * editable combos are resolved to ids when a combo is left, and id 0 stands for no restriction.
 * The product-wise window can first run a reverse tax calculation into TempTax; its rows reach the
 * report through the run key, so Register has to follow FillWorkTable.
 */
#include "reports/taxreg/TaxRegWindows.h"

#include "lib/AccountLookup.h"
#include "lib/AppState.h"
#include "lib/LeaveChecks.h"
#include "lib/LibDates.h"
#include "lib/LibErrors.h"
#include "lib/RunKeys.h"
#include "platform/ui/MsgBox.h"
#include "reports/taxreg/TaxRegisters.h"
#include "shell/frame/ReportHandOver.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QVBoxLayout>

namespace taxreg {

namespace {

QString W(const char* text)
{
    return QString::fromLatin1(text);
}

// Gives the widget its object name and hands back the same pointer in its own type, so a control
// can be made, named and placed in one expression.
template <class T>
T* Named(T* widget, const char* name)
{
    widget->setObjectName(W(name));
    return widget;
}

// Radio buttons with the same parent exclude one another in Qt, so parenting each to its frame
// makes Frame3 and Frame2 two independent choices.
QRadioButton* Option(QGroupBox* frame, QBoxLayout* into, const char* name, const char* caption)
{
    auto* option = Named(new QRadioButton(W(caption), frame), name);
    into->addWidget(option);
    return option;
}

// With NoInsert a typed name does not join the list, so the leave checks go by the text and not by
// the current index.
QComboBox* EditableCombo(QWidget* parent, const char* name)
{
    auto* combo = Named(new QComboBox(parent), name);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    return combo;
}

} // namespace

TaxRegWindow::TaxRegWindow(const char* name, QWidget* parent)
    : trade::RegisterWindow(name, "Report View Sale Detail", W("dd/MM/yyyy"), parent)
{
    SetPeriodCaptions(W("Date From"), W("To Date"));
    fraOutPut->setTitle(W("OutPut"));
}

bool TaxRegWindow::PeriodChecks()
{
    // Equal dates pass, which makes a one-day period.
    if (DTPFrDt->date() <= DTPToDt->date())
        return true;
    // The dates typed stay for the clerk to correct.
    ui::MsgBox(W("Invalid Date Entered.\rPlease Enter New Date"), ui::vbExclamation, W("Date Input Error"));
    DTPFrDt->setFocus();
    return false;
}

void TaxRegWindow::AfterRun(report::Destination destination, const QString& fileName)
{
    if (destination == report::Destination::File)
        ui::MsgBox(W("Report Transferd in ") + fileName + W(" File Successfully."), ui::vbInformation,
                   W("Stock Transfer Out Report ( To File )"));
}

void TaxRegWindow::ShowFailure(const lib::LibError& err)
{
    lib::ShowDbErrorBox(W("Kestrova library detected following error."), W("Kestrova internal error(Printing)"), err);
}

// ---- bill-wise

RptTaxRegNew::RptTaxRegNew(QWidget* parent)
    : TaxRegWindow("RptTaxRegNew", parent)
{
    SetStartGeometry(2500, 1500, 5055, 4605);
    auto* row = new QFormLayout;
    CmbCostCnt = EditableCombo(this, "CmbCostCnt");
    row->addRow(W("Cost Centre"), CmbCostCnt);
    Criteria()->addLayout(row);

    lib::AppState& s = App::state();
    CmbCostCnt->addItem(W("All Cost Centres"), 0);
    auto rs = s.cnMaster.OpenRecordset(W("Select CostId, COALESCE(CostName, '') from CostMst where NewId = ? order by CostName"),
                                       {s.intNewId});
    for (; !rs.EOF_(); rs.MoveNext())
        CmbCostCnt->addItem(rs[1].toString(), qlonglong(rs[0].toInt()));
    CmbCostCnt->setCurrentIndex(0);
    lib::ValidateOnLeave(CmbCostCnt, [this] { return CmbCostCnt_Validate(); });
}

bool RptTaxRegNew::CmbCostCnt_Validate()
{
    lib::AppState& s = App::state();
    auto rs = s.cnMaster.OpenRecordset(W("Select CostId from CostMst where NewId = ? And UPPER(TRIM(CostName)) = ?"),
                                       {s.intNewId, CmbCostCnt->currentText().trimmed().toUpper()});
    // "All Cost Centres" is looked up like any other text; with no cost centre of that name it
    // gives 0, and BillWiseRegister then leaves CostId out of the filter.
    costId = rs.EOF_() ? 0 : std::int32_t(rs[0].toInt());
    return true;
}

report::Request RptTaxRegNew::Register()
{
    // Looks the name up again, so the id fits the text now in the box even if the leave check has
    // not run since it changed.
    CmbCostCnt_Validate();
    BillWiseChoice c;
    // Any type other than purchase bills, the initial 0 included, prints as sales bills.
    c.regType = intTaxRegType == kPurchaseBills ? kPurchaseBills : kSalesBills;
    c.period = ChosenPeriod();
    c.costId = costId;
    return BillWiseRegister(c);
}

// ---- product-wise

RptTaxGold::RptTaxGold(QWidget* parent)
    : TaxRegWindow("RptTaxGold", parent)
{
    SetStartGeometry(2500, 1000, 5400, 7455);
    // Makes this a sales register until SalOrPur is called, in step with intSalPur starting at 1
    // and CmbActPur being hidden below.
    intTaxRegType = kSalesLines;

    Frame3 = Named(new QGroupBox(W("Report options"), this), "Frame3");
    auto* classes = new QVBoxLayout(Frame3);
    optSal = Option(Frame3, classes, "optSal", "Sales");
    optSalNCM = Option(Frame3, classes, "optSalNCM", "Sales && Cash Memo");
    optCashMem = Option(Frame3, classes, "optCashMem", "Cash Memo");
    optSalRet = Option(Frame3, classes, "optSalRet", "Sales Return");
    Frame2 = Named(new QGroupBox(W("Report option"), this), "Frame2");
    auto* products = new QHBoxLayout(Frame2);
    optPrd = Option(Frame2, products, "optPrd", "&With Products");
    optNoPrd = Option(Frame2, products, "optNoPrd", "Without Products");

    auto* boxes = new QFormLayout;
    boxes->setObjectName(W("boxes"));
    auto* accounts = new QHBoxLayout;
    CmbActSal = EditableCombo(this, "CmbActSal");
    CmbActPur = EditableCombo(this, "CmbActPur");
    accounts->addWidget(CmbActSal, 1);
    accounts->addWidget(CmbActPur, 1);
    boxes->addRow(Named(new QLabel(W("Select Account"), this), "Label2"), accounts);
    txtTax = Named(new QLineEdit(this), "txtTax");
    boxes->addRow(Named(new QLabel(W("Tax %age"), this), "Label4"), txtTax);
    CboTax = Named(new QComboBox(this), "CboTax");
    boxes->addRow(Named(new QLabel(W("Tax type"), this), "Label5"), CboTax);

    // "Short" and "Detail" sit in different containers, so each unchooses the other itself.
    auto* kinds = new QHBoxLayout;
    OptShort = Named(new QRadioButton(W("Short"), this), "OptShort");
    OptShort->setAutoExclusive(false);
    OptDetail = Named(new QRadioButton(W("Detail"), this), "OptDetail");
    OptDetail->setAutoExclusive(false);
    kinds->addWidget(OptShort);
    kinds->addWidget(OptDetail);
    chkRev = Named(new QCheckBox(W("Perform reverse calculation"), this), "chkRev");

    Criteria()->addWidget(Frame3);
    Criteria()->addWidget(Frame2);
    Criteria()->addLayout(boxes);
    Criteria()->addLayout(kinds);
    Criteria()->addWidget(chkRev);
    AddProgressBar();
    pg = PrgBar1;
    pic = Named(new QLabel(this), "pic");
    Criteria()->addWidget(pic);
    // Table and key column have to match those WriteTempTax inserts into, as it writes its rows
    // under the key that ReplaceRun hands out.
    UseWorkTable("TempTax", "TempId");

    lib::AppState& s = App::state();
    for (auto [combo, type] : {std::pair{CmbActPur, "PURC"}, std::pair{CmbActSal, "SALE"}}) {
        combo->addItem(W("All Account"), 0);
        for (const lib::AccountItem& a : lib::AccountList(s.cnMaster, s.intNewId, lib::GroupTypes::In({W(type)})))
            combo->addItem(a.name, qlonglong(a.actId));
        combo->setCurrentIndex(0);
        // The init-capture copies the pointer, because before C++20 a structured binding cannot be
        // captured directly.
        lib::ValidateOnLeave(combo, [this, combo = combo] { return CmbAct_Validate(combo); });
    }
    CmbActPur->hide();
    strActName = CmbActSal->currentText();
    for (const TaxTypeItem& t : kTaxTypes)
        CboTax->addItem(W(t.text), t.id);
    CboTax->setCurrentIndex(0);

    optPrd->setChecked(true);
    optSal->setChecked(true);
    OptShort->setChecked(true);
    // Each handler acts only on being switched on. Choosing Detail unchecks Short, whose
    // toggled(false) then does nothing, so the two do not call each other in circles.
    connect(OptShort, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            OptDetail->setChecked(false);
    });
    connect(OptDetail, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            OptShort->setChecked(false);
    });
}

void RptTaxGold::SalOrPur(int Indicator, int ShowOrHid)
{
    // A wrong indicator is turned away before any member or control changes.
    if (Indicator != 1 && Indicator != 2) {
        ui::MsgBox(W("Invalid Indicator Passed"), ui::vbOKOnly, QString());
        return;
    }
    // The window's register is the kind its menu item asks for: 1 sales, 2 purchases.
    intSalPur = Indicator;
    intTaxRegType = Indicator == 1 ? kSalesLines : kPurchaseLines;
    CmbActSal->setVisible(Indicator == 1);
    CmbActPur->setVisible(Indicator == 2);
    if (Indicator == 2) {
        // Once hidden they stay hidden, as the sales item never shows them again.
        optSalNCM->hide();
        optCashMem->hide();
        // A hidden radio button can still be checked, so a cash memo choice is moved to optSal;
        // for purchases ClassDocIds gives no documents under TaxClass::CashMemo.
        if (optSalNCM->isChecked() || optCashMem->isChecked())
            optSal->setChecked(true);
    }
    // Hiding the frame leaves its buttons as they were, and Register still reads optPrd.
    Frame2->setVisible(ShowOrHid == 1);
}

QComboBox* RptTaxGold::VisibleAccountCombo() const
{
    // Goes by intSalPur and not by isVisible(), which Qt reports as false for both combos while
    // the window itself is not shown.
    return intSalPur == 2 ? CmbActPur : CmbActSal;
}

bool RptTaxGold::CmbAct_Validate(QComboBox* combo)
{
    lib::AppState& s = App::state();
    // An id of 0 makes ProductWiseRegister leave out the account filter; the text is kept beside
    // it for the heading.
    lngActId = lib::AccountByName(s.cnMaster, s.intNewId, combo->currentText());
    strActName = combo->currentText();
    return true;
}

bool RptTaxGold::PeriodChecks()
{
    strActName = VisibleAccountCombo()->currentText();
    // Both date checks run before the comparison, so it sees the dates as those checks leave them.
    DTPFrDt_Validate();
    DTPToDt_Validate();
    return TaxRegWindow::PeriodChecks();
}

bool RptTaxGold::CalRevTax()
{
    lib::AppState& s = App::state();
    // FindTaxDefinitions reads master tables through the year connection, so the master has to be
    // attached before the calculation starts.
    s.AttachMasterToYear();
    const RevTaxScope scope{s.intNewId, s.intOldId, DTPFrDt->date(), DTPToDt->date()};
    bool declined = false;
    // Called by taxreg::CalRevTax once the products are counted. The count is repainted at once
    // because the message box then holds this code until it is answered. No is the default button,
    // so Enter alone declines.
    const auto confirm = [&](int products) {
        pic->setText(QString::number(products));
        pic->repaint();
        declined = ui::MsgBox(RevTaxQuestion(products), ui::vbYesNo + ui::vbDefaultButton2 + ui::vbQuestion,
                              W("It may take some time")) != ui::vbYes;
        return !declined;
    };
    WithProgress(1, [&] {
        // The namespace is spelled out because the member CalRevTax would otherwise hide the
        // function. ReplaceRun supplies the key the rows are written under.
        taxreg::CalRevTax(s.cnYear, s.cnDataWork, scope, confirm,
                          [this](const std::function<void(std::int64_t)>& write) { return ReplaceRun(write); },
                          [this](int done, int total) { Progress(done, total); });
    });
    // A period without products ends the calculation before the question, so declined stays false
    // and the register still goes ahead.
    return !declined;
}

bool RptTaxGold::FillWorkTable()
{
    // Without the tick nothing is calculated and TempTax is left alone; with it, a declined
    // question gives false.
    return !chkRev->isChecked() || CalRevTax();
}

report::Request RptTaxGold::Register()
{
    ProductWiseChoice c;
    c.regType = intTaxRegType;
    c.period = ChosenPeriod();
    // Whatever is not one of the three tested buttons counts as Sales, which for a purchase
    // register means the purchase documents.
    c.taxClass = optSalRet->isChecked()     ? TaxClass::Returns
                 : optSalNCM->isChecked()  ? TaxClass::SalesAndCashMemo
                 : optCashMem->isChecked() ? TaxClass::CashMemo
                                           : TaxClass::Sales;
    c.withProducts = optPrd->isChecked();
    // Only OptDetail is asked, so neither button being on reads as short.
    c.detail = OptDetail->isChecked();
    c.reverse = chkRev->isChecked();
    c.actId = lngActId;
    c.actName = strActName;
    // Trimming turns a box of blanks into an empty text, which means no rate filter and no rate in
    // the heading.
    c.rateText = txtTax->text().trimmed();
    c.taxId = CboTax->currentData().toInt();
    c.taxText = CboTax->currentText();
    c.tempId = RunKey();
    return ProductWiseRegister(c);
}

} // namespace taxreg
