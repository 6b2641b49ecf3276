/*
 * Gathers products, a godown, a unit and a period for a stock movement report, and prints it or
 * writes it to a text file. Choice turns the widgets into one MovementChoice, from which Register
 * builds the rows, stores them under runKey_ and makes the request. gdnId_ carries the godown
 * found by CboGdn_Validate to OwnChecks and Choice, with 0 meaning none. A second, much smaller
 * window requests the stock log and takes no criteria.
 */
#include "reports/stockledger/StkMntDtPrd.h"

#include "lib/AppState.h"
#include "lib/LeaveChecks.h"
#include "lib/LibDates.h"
#include "lib/LibErrors.h"
#include "lib/ReportConnections.h"
#include "platform/report/Report.h"
#include "platform/report/ReportFile.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/ui/MsgBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QTreeWidget>

namespace stockledger {

rptStkMntDtPrd::rptStkMntDtPrd(QWidget* parent)
    : BatchRunWindow("rptStkMntDtPrd", "Stock Ledger", &DeleteStkMntRun, parent)
{
    SetStartGeometry(1000, 500, 9375, 6045);
    SetPeriodCaptions(Latin("Start Date :"), Latin("End Date :"));
    fraOutPut->setTitle(Latin("Destination"));
    optScreen->setText(Latin("Screen"));
    optPrinter->setText(Latin("Printer"));
    optFile->setText(Latin("File"));
    cmdClose->setText(Latin("C&lose"));
    lib::AppState& s = App::state();
    auto* gdnBox = new QGroupBox(Latin("Godown"), this);
    OptGdnAll = new QRadioButton(Latin("All"), gdnBox);
    OptGdnAll->setObjectName(Latin("OptGdnAll"));
    OptGdnSel = new QRadioButton(Latin("Selected"), gdnBox);
    OptGdnSel->setObjectName(Latin("OptGdnSel"));
    CboGdn = new QComboBox(gdnBox);
    CboGdn->setObjectName(Latin("CboGdn"));
    CboGdn->setEditable(true);
    CboGdn->setInsertPolicy(QComboBox::NoInsert);
    for (auto rs = s.cnMaster.OpenRecordset(Latin("Select GdnName from GdnMst where NewId = ? And LocId = ? order by GdnName"),
                                            {s.intNewId, s.intLocId});
         !rs.EOF_(); rs.MoveNext())
        CboGdn->addItem(rs[0].toString());
    // Undoes the automatic selection of the first godown, which would otherwise be on show while
    // gdnId_ is still 0.
    CboGdn->setCurrentIndex(-1);
    auto* gdnRow = new QHBoxLayout(gdnBox);
    gdnRow->addWidget(OptGdnAll);
    gdnRow->addWidget(OptGdnSel);
    gdnRow->addWidget(CboGdn, 1);
    CboUnit = new QComboBox(this);
    CboUnit->setObjectName(Latin("CboUnit"));
    CboUnit->addItems({Latin("Base Unit"), Latin("Second Unit"), Latin("Third Unit")});
    auto* prdBox = new QGroupBox(Latin("    Select Products   "), this);
    chkSelAll = new QCheckBox(Latin("Select All"), prdBox);
    chkSelAll->setObjectName(Latin("chkSelAll"));
    lvwProducts = new QTreeWidget(prdBox);
    lvwProducts->setObjectName(Latin("lvwProducts"));
    lvwProducts->setRootIsDecorated(false);
    lvwProducts->setHeaderLabels({Latin("Prod. Code"), Latin("Product Name"), Latin("Product Id")});
    // The hidden column carries the product id as text; Choice reads it back from column 2, so the
    // column order must stay as it is.
    lvwProducts->setColumnHidden(2, true);
    for (auto rs = s.cnMaster.OpenRecordset(Latin("Select PrdCode, PrdName, PrdId from PrdMst where NewId = ? order by PrdName"),
                                            {s.intNewId});
         !rs.EOF_(); rs.MoveNext()) {
        auto* item = new QTreeWidgetItem(lvwProducts, {rs[0].toString(), rs[1].toString(), rs[2].toString()});
        // An item shows a check box only once a check state has been set, so even the unticked
        // state is set explicitly.
        item->setCheckState(0, Qt::Unchecked);
    }
    auto* prdColumn = new QVBoxLayout(prdBox);
    prdColumn->addWidget(chkSelAll);
    prdColumn->addWidget(lvwProducts);
    Criteria()->addWidget(gdnBox);
    auto* unitForm = new QFormLayout;
    unitForm->addRow(Latin("Unit :"), CboUnit);
    Criteria()->addLayout(unitForm);
    Criteria()->addWidget(prdBox);
    // The window writes its own file: no name to type.
    txtFileName->hide();

    // The handler is connected only after this line and does not run for it, so the combo box is
    // disabled by hand.
    OptGdnAll->setChecked(true);
    CboGdn->setEnabled(false);
    connect(OptGdnAll, &QRadioButton::toggled, this, [this](bool all) {
        CboGdn->setEnabled(!all);
        if (all)
            gdnId_ = 0;
    });
    // This works one way: it sets every product, but ticking or unticking a single product does
    // not change the Select All box.
    connect(chkSelAll, &QCheckBox::toggled, this, [this](bool on) {
        for (int i = 0; i < lvwProducts->topLevelItemCount(); ++i)
            lvwProducts->topLevelItem(i)->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
    });
    lib::ValidateOnLeave(CboGdn, [this] { return CboGdn_Validate(); });
}

// Compares trimmed, upper-case names, so " Main store" finds "MAIN STORE". An unknown name resets
// gdnId_ to 0 before the message, so an earlier godown is not kept by mistake.
bool rptStkMntDtPrd::CboGdn_Validate()
{
    const QString text = CboGdn->currentText().trimmed();
    if (text.isEmpty()) {
        gdnId_ = 0;
        return true;
    }
    lib::AppState& s = App::state();
    auto rs = s.cnMaster.OpenRecordset(Latin("Select GdnId from GdnMst where NewId = ? And Upper(Trim(GdnName)) = ?"),
                                       {s.intNewId, text.toUpper()});
    gdnId_ = rs.EOF_() ? 0 : std::int32_t(rs[0].toInt());
    if (gdnId_ != 0)
        return true;
    ui::MsgBox(Latin("Godown name not found in the master."), ui::vbInformation, Latin("Validation Message"));
    return false;
}

// With no product ticked the product list is empty. The godown id is 0 unless Selected is on,
// whatever name the combo box still shows.
MovementChoice rptStkMntDtPrd::Choice() const
{
    MovementChoice c;
    for (int i = 0; i < lvwProducts->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = lvwProducts->topLevelItem(i);
        if (item->checkState(0) == Qt::Checked)
            c.products.push_back({std::int32_t(item->text(2).toInt()), item->text(1)});
    }
    c.start = DTPFrDt->date();
    c.end = DTPToDt->date();
    c.gdnId = OptGdnSel->isChecked() ? gdnId_ : 0;
    c.gdnName = CboGdn->currentText().trimmed();
    // The index is the unit number: 0 for base, 1 for second, 2 for third. An index of -1, meaning
    // no selection, becomes 0.
    c.unitNo = std::max(0, CboUnit->currentIndex());
    return c;
}

bool rptStkMntDtPrd::PeriodChecks()
{
    // Both pickers must hold a valid date before the two are compared; the first that does not
    // gets the focus.
    for (QDateEdit* picker : {DTPFrDt, DTPToDt}) {
        if (!lib::IsValidDate(picker->date())) {
            picker->setFocus();
            return false;
        }
    }
    // Equal dates pass, which gives a period of a single day.
    if (DTPFrDt->date() > DTPToDt->date()) {
        ui::MsgBox(Latin("Start Date should be less than end date"), ui::vbOKOnly, Latin("Billing.."));
        return false;
    }
    return true;
}

bool rptStkMntDtPrd::OwnChecks()
{
    // Choosing All zeroes gdnId_ but leaves the name, so a return to Selected can arrive here with
    // a name and no id; the name is looked up again. An unknown name has already shown its message
    // and ends here.
    if (OptGdnSel->isChecked() && gdnId_ == 0 && !CboGdn_Validate())
        return false;
    // Reached with id 0 only when the name is blank, since CboGdn_Validate accepts a blank.
    if (OptGdnSel->isChecked() && gdnId_ == 0) {
        ui::MsgBox(Latin("Select Godown name."), ui::vbInformation, Latin("Validation Message"));
        CboGdn->setFocus();
        return false;
    }
    return true;
}

report::Request rptStkMntDtPrd::Register()
{
    // The choice is taken once, so the stored rows and the request describe the same criteria.
    const MovementChoice c = Choice();
    const auto rows = BuildStkMnt(lib::ReportYear(), App::state().cnMaster, Scope(true), c);
    // The previous key is passed in and the returned one replaces it. The rows are built first, so
    // a failure in building them leaves runKey_ unchanged.
    runKey_ = WriteStkMnt(App::state().cnDataWork, runKey_, rows);
    return StkMntRequest(runKey_, c);
}

QString rptStkMntDtPrd::TextFile()
{
    return QDir(sys::ProgramFolder()).filePath(Latin("StkLdgr.txt"));
}

// An empty result means File is not the destination and nothing was done here. True means the text
// file was written; false means an error was shown or there was no request.
std::optional<bool> rptStkMntDtPrd::PrintOtherwise()
{
    if (!optFile->isChecked())
        return std::nullopt;
    std::optional<report::Request> rq;
    if (auto err = lib::Attempt([&] {
            rq = ReportRequest();
            if (rq)
                report::Report::Prepare(*rq, lib::ReportConnections()).WriteText(TextFile());
        })) {
        lib::ShowNamedInfoBox(FailureLabel(), *err);
        return false;
    }
    // The file is announced only after WriteText has returned without an error, and outside
    // Attempt.
    if (rq)
        report::AnnounceReportFile(TextFile());
    return rq.has_value();
}

// ---- stock log

RptStkLog::RptStkLog(QWidget* parent) : trade::RegisterWindow("RptStkLog", "Report View", Latin("dd/MM/yyyy"), parent)
{
    SetStartGeometry(2500, 2500, 4500, 3000);
    // Both date pickers are turned off, since Register passes only the current NewId and no
    // period.
    ShowPicker(DTPFrDt, false);
    ShowPicker(DTPToDt, false);
}

report::Request RptStkLog::Register()
{
    return StkLogRequest(App::state().intNewId);
}

} // namespace stockledger
