/*
 * Puts the batch choices on screen and turns them into the rows and print requests of the batch
 * stock summary and the batch ledger. BatchCriteria is the part both windows share: it keeps the
 * product id in the combo's Tag property and hands its fields over as a BatchChoice. A window's
 * Register reads its choice once, builds the rows from the year file, writes them to DataWork
 * under a new key and returns a request for that key. BatchRunWindow holds the key between runs,
 * so that the next write can replace the old rows and closing can delete them.
 */
#include "reports/stockledger/BatchWindows.h"

#include "lib/AppState.h"
#include "lib/LeaveChecks.h"
#include "lib/LibDates.h"
#include "lib/LibErrors.h"
#include "lib/ReportConnections.h"
#include "platform/ui/MsgBox.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace stockledger {

namespace {

QRadioButton* Option(QWidget* parent, const char* name, const char* caption)
{
    auto* b = new QRadioButton(Latin(caption), parent);
    b->setObjectName(Latin(name));
    return b;
}

// Moves both buttons into a group box of their own. Radio buttons exclude their siblings under one
// parent, so with the window as common parent choosing "With Value" would clear "Short".
QGroupBox* Pair(QWidget* parent, const char* title, QRadioButton* a, QRadioButton* b)
{
    auto* box = new QGroupBox(Latin(title), parent);
    auto* row = new QHBoxLayout(box);
    a->setParent(box);
    b->setParent(box);
    row->addWidget(a);
    row->addWidget(b);
    return box;
}

} // namespace

// ---- run windows

BatchRunWindow::BatchRunWindow(const char* name, const char* caption, DropRun drop, QWidget* parent)
    : trade::RegisterWindow(name, caption, Latin("dd/MM/yyyy"), parent), drop_(drop)
{
}

// Covers a window destroyed without being closed. After a close that dropped its run the key is 0
// and nothing happens here.
BatchRunWindow::~BatchRunWindow()
{
    Drop();
}

void BatchRunWindow::closeEvent(QCloseEvent* event)
{
    Drop();
    trade::RegisterWindow::closeEvent(event);
}

void BatchRunWindow::Drop()
{
    // Key 0 means that no run has been written. With DataWork closed there is no connection to
    // delete through, so the key stays as it is.
    if (runKey_ == 0 || !App::state().cnDataWork.IsOpen())
        return;
    // Drop also runs in the destructor, where an escaping exception would end the program, so a
    // failed delete becomes a box.
    if (auto err = lib::Attempt([&] { drop_(App::state().cnDataWork, runKey_); }))
        lib::ShowNamedInfoBox(Latin("(Unloading) "), *err);
    // Cleared after a failed delete too, so that the destructor does not repeat it and show the
    // box again.
    runKey_ = 0;
}

// The braces fill newId, oldId and locId in that order; all three have one type, so a swap would
// compile unnoticed. Without location, locId is 0 and reads every location, which is what the
// summary asks for; the ledger passes the open location.
BatchScope BatchRunWindow::Scope(bool withLocation)
{
    lib::AppState& s = App::state();
    return {s.intNewId, s.intOldId, withLocation ? s.intLocId : std::int16_t(0)};
}

// ---- criteria

BatchCriteria::BatchCriteria(QWidget* parent) : QWidget(parent)
{
    setObjectName(Latin("fraProduct"));
    lib::AppState& s = App::state();
    OptAll = Option(this, "OptAll", "All");
    OptSelected = Option(this, "OptSelected", "Selected");
    CmbSelected = new QComboBox(this);
    CmbSelected->setObjectName(Latin("CmbSelected"));
    CmbSelected->setEditable(true);
    CmbSelected->setInsertPolicy(QComboBox::NoInsert);
    auto rs = s.cnMaster.OpenRecordset(Latin("Select PrdName from PrdMst where NewId = ? order by PrdName"), {s.intNewId});
    for (; !rs.EOF_(); rs.MoveNext())
        CmbSelected->addItem(rs[0].toString());
    // Filling an empty combo selects its first item, so the selection is taken back; Tag 0 stands
    // for no product.
    CmbSelected->setCurrentIndex(-1);
    CmbSelected->setProperty("Tag", 0);
    CmbSelected->setEnabled(false);
    txtSrNo = new QLineEdit(this);
    txtSrNo->setObjectName(Latin("txtSrNo"));
    chkExpiry = new QCheckBox(this);
    chkExpiry->setObjectName(Latin("chkExpiry"));
    DTPDate = new QDateEdit(this);
    DTPDate->setObjectName(Latin("DTPDate"));
    DTPDate->setDisplayFormat(Latin("dd/MM/yyyy"));
    DTPDate->setDate(s.dtYrFrDt);
    DTPDate->setEnabled(false);
    ChZeroStk = new QCheckBox(Latin("Show Product with &zero stock"), this);
    ChZeroStk->setObjectName(Latin("ChZeroStk"));

    auto* form = new QFormLayout(this);
    form->setContentsMargins(0, 0, 0, 0);
    form->addRow(Pair(this, "Product", OptAll, OptSelected));
    form->addRow(QString(), CmbSelected);
    const QString batchCap = s.strBatchCap.trimmed().isEmpty() ? Latin("Bacth No") : s.strBatchCap.trimmed();
    const QString expCap = s.strExpCap.trimmed().isEmpty() ? Latin("Expiry Date") : s.strExpCap.trimmed();
    form->addRow(batchCap, txtSrNo);
    auto* expiry = new QHBoxLayout;
    expiry->addWidget(chkExpiry);
    expiry->addWidget(DTPDate, 1);
    form->addRow(expCap, expiry);
    form->addRow(ChZeroStk);

    // Checked before the handlers are connected: the empty, disabled combo set up above already
    // fits "All".
    OptAll->setChecked(true);
    // One switch makes both buttons emit toggled, so each handler acts only when its own button
    // turns on. Going back to "All" clears the name and the Tag, so an earlier product does not
    // come back with "Selected".
    connect(OptAll, &QRadioButton::toggled, this, [this](bool on) {
        if (!on)
            return;
        CmbSelected->setEditText(QString());
        CmbSelected->setProperty("Tag", 0);
        CmbSelected->setEnabled(false);
    });
    connect(OptSelected, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            CmbSelected->setEnabled(true);
    });
    connect(chkExpiry, &QCheckBox::toggled, DTPDate, &QDateEdit::setEnabled);
    lib::ValidateOnLeave(CmbSelected, [this] { return CmbSelected_Validate(); });
}

// An empty box is accepted with Tag 0, so the user can leave it; Checks asks for the product
// before a run. An unknown name also sets Tag 0, but shows the box and returns false.
bool BatchCriteria::CmbSelected_Validate()
{
    const QString text = CmbSelected->currentText();
    if (text.trimmed().isEmpty()) {
        CmbSelected->setProperty("Tag", 0);
        return true;
    }
    const std::int32_t id = trade::FindProductId(text);
    CmbSelected->setProperty("Tag", id);
    if (id != 0)
        return true;
    ui::MsgBox(Latin("Product Name does not found"), ui::vbInformation, Latin("validation Message"));
    return false;
}

// The Tag counts only under "Selected"; "All" gives 0, which BatchChoice reads as every product.
std::int32_t BatchCriteria::ProductId() const
{
    return OptSelected->isChecked() ? std::int32_t(CmbSelected->property("Tag").toInt()) : 0;
}

BatchChoice BatchCriteria::Choice() const
{
    BatchChoice c;
    c.prdId = ProductId();
    c.batchNo = txtSrNo->text().trimmed();
    // Unticked, the expiry stays an invalid QDate, which means any expiry, whatever date the
    // disabled picker shows.
    if (chkExpiry->isChecked())
        c.expiry = DTPDate->date();
    return c;
}

bool BatchCriteria::Checks()
{
    // A name typed and not yet left is looked up as leaving the box would.
    if (OptSelected->isChecked() && CmbSelected->property("Tag").toInt() == 0 &&
        !CmbSelected->currentText().trimmed().isEmpty())
        CmbSelected->setProperty("Tag", trade::FindProductId(CmbSelected->currentText()));
    // A Tag still 0 here means an empty or an unknown name; both get the same box.
    if (OptSelected->isChecked() && CmbSelected->property("Tag").toInt() == 0) {
        trade::ValidationBox("Please select the product name.");
        CmbSelected->setFocus();
        return false;
    }
    // An expiry is accepted only together with a batch number, so ticking the box alone stops the
    // run.
    if (chkExpiry->isChecked() && txtSrNo->text().trimmed().isEmpty()) {
        ui::MsgBox(Latin("Enter ") + App::state().strBatchCap + Latin(" of the Product."), ui::vbInformation,
                   Latin("Validation Message"));
        txtSrNo->setFocus();
        return false;
    }
    return true;
}

// ---- "Product Wise Stock Report"

RptPhrmStk::RptPhrmStk(QWidget* parent) : BatchRunWindow("RptPhrmStk", "Product Wise Stock Report", &DeleteSummaryRun, parent)
{
    SetStartGeometry(2000, 2000, 7020, 5790);
    lib::AppState& s = App::state();
    SetPeriodCaptions(Latin("From Date"), Latin("Stock As On Date"));
    CboGdn = new QComboBox(this);
    CboGdn->setObjectName(Latin("CboGdn"));
    // The item data carries the GdnId, with 0 for all godowns, so Choice takes the id without
    // looking up the name.
    CboGdn->addItem(Latin("All Godowns"), 0);
    for (auto rs = s.cnMaster.OpenRecordset(Latin("Select GdnId, GdnName from GdnMst where NewId = ? order by GdnName"),
                                            {s.intNewId});
         !rs.EOF_(); rs.MoveNext())
        CboGdn->addItem(rs[1].toString(), qlonglong(rs[0].toInt()));
    CboUnit = new QComboBox(this);
    CboUnit->setObjectName(Latin("CboUnit"));
    // The order is part of the meaning: Choice passes the index on as unitNo, 0 base, 1 second, 2
    // third.
    CboUnit->addItems({Latin("Base Unit"), Latin("Second Unit"), Latin("Third Unit")});
    auto* form = new QFormLayout;
    form->addRow(Latin("Godown"), CboGdn);
    form->addRow(Latin("Unit :"), CboUnit);
    Criteria()->addLayout(form);
    criteria = new BatchCriteria(this);
    Criteria()->addWidget(criteria);
    optDetail = Option(this, "optDetail", "&Detail");
    optShort = Option(this, "optShort", "Sho&rt");
    OptWValue = Option(this, "OptWValue", "&Without Value");
    OptValue = Option(this, "OptValue", "With &Value");
    Criteria()->addWidget(Pair(this, "Report Options", optDetail, optShort));
    Criteria()->addWidget(Pair(this, "", OptWValue, OptValue));
    optShort->setChecked(true);
    OptWValue->setChecked(true);
    // "Short" was checked before the handler below is connected, so the as-on picker has to be
    // hidden here directly.
    ShowPicker(DTPToDt, false);
    connect(optDetail, &QRadioButton::toggled, this, [this](bool on) { ShowPicker(DTPToDt, on); });
}

// The as-on date is read from its picker even while "Short" hides it, so a short report runs on
// the date the hidden picker holds.
SummaryChoice RptPhrmStk::Choice() const
{
    SummaryChoice c;
    c.batches = criteria->Choice();
    c.from = DTPFrDt->date();
    c.asOn = DTPToDt->date();
    c.gdnId = std::int32_t(CboGdn->currentData().toInt());
    c.gdnName = CboGdn->currentText();
    // A combo without a selection has index -1 and counts as the base unit.
    c.unitNo = CboUnit->currentIndex() < 0 ? 0 : CboUnit->currentIndex();
    c.unitText = CboUnit->currentText();
    c.zeroStock = criteria->ChZeroStk->isChecked();
    return c;
}

bool RptPhrmStk::PeriodChecks()
{
    // The from-date has no check of its own: a from-date after the as-on date gives the
    // balance before it as the opening and nothing received or issued.
    if (!lib::IsValidDate(DTPToDt->date())) {
        DTPToDt->setFocus();
        return false;
    }
    return true;
}

bool RptPhrmStk::OwnChecks()
{
    return criteria->Checks();
}

report::Request RptPhrmStk::Register()
{
    // Read once, so that the rows, the godown name stored with them and the title describe the
    // same choice.
    const SummaryChoice c = Choice();
    const std::vector<SummaryRow> rows = BuildBatchSummary(lib::ReportYear(), App::state().cnMaster, Scope(false), c);
    // Written only after the rows are built: if the build throws, runKey_ still names the previous
    // run and its rows are untouched.
    runKey_ = WriteBatchSummary(App::state().cnDataWork, runKey_, rows, c.gdnName);
    return BatchSummaryRequest(SummaryTemplate(optDetail->isChecked(), OptValue->isChecked()), runKey_,
                               SummaryTitle(c));
}

// ---- "Product Wise Stock Ledger Report"

RptPhrmStkLedg::RptPhrmStkLedg(QWidget* parent)
    : BatchRunWindow("RptPhrmStkLedg", "Product Wise Stock Ledger Report", &DeleteLedgerRun, parent)
{
    SetStartGeometry(2000, 2000, 7020, 5010);
    criteria = new BatchCriteria(this);
    Criteria()->addWidget(criteria);
}

// The braces follow the member order of LedgerChoice; from and to are both QDate, so exchanging
// them would still compile.
LedgerChoice RptPhrmStkLedg::Choice() const
{
    return {criteria->Choice(), DTPFrDt->date(), DTPToDt->date(), criteria->ChZeroStk->isChecked()};
}

bool RptPhrmStkLedg::PeriodChecks()
{
    for (QDateEdit* picker : {DTPFrDt, DTPToDt}) {
        if (!lib::IsValidDate(picker->date())) {
            picker->setFocus();
            return false;
        }
    }
    // Equal dates pass and give a ledger of one day.
    if (DTPFrDt->date() > DTPToDt->date()) {
        ui::MsgBox(Latin("To Date should not be smaller than from date"), ui::vbOKOnly, QString());
        return false;
    }
    return true;
}

bool RptPhrmStkLedg::OwnChecks()
{
    return criteria->Checks();
}

report::Request RptPhrmStkLedg::Register()
{
    const LedgerChoice c = Choice();
    // The start of the year, not the from-date of the choice, is passed as the date of the opening
    // lines.
    const std::vector<LedgerLine> lines =
        BuildBatchLedger(lib::ReportYear(), App::state().cnMaster, Scope(true), c, App::state().dtYrFrDt);
    runKey_ = WriteBatchLedger(App::state().cnDataWork, runKey_, lines);
    return BatchLedgerRequest(runKey_, c.from, c.to);
}

} // namespace stockledger
