/*
 * Builds the opening stock window and runs its buttons, paging and totals, while ConnectGrid wires
 * in the keys and cell checks of the grid. Show reads the totals and the count of stored lines,
 * then the lines come page by page as the user scrolls or searches, with loaded_ and stored_
 * keeping the place. The chosen ids live in the Tag property of the two combos, which
 * ValidateCombo sets and GdnId and CostId read. Lines brought by Show are locked until Edit, while
 * a grid not filled by Show takes typing at once. Save gathers the rows and removed_ into one
 * input and, on success, goes through Cancel to empty the window.
 */
#include "entries/openstock/FrmOpStkPhrm.h"

#include "entries/document/EntryWindow.h"
#include "entries/openstock/OpStkImport.h"
#include "lib/AppState.h"
#include "lib/ApplyFormDef.h"
#include "lib/BatchRates.h"
#include "lib/DocIds.h"
#include "lib/LibFun01.h"
#include "lib/SharedListLookup.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Form.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/TypedWork.h"
#include "shell/CompanyOpening.h"
#include "shell/EntryBoxes.h"
#include "shell/frame/FormRegistry.h"
#include "shell/frame/ReportHandOver.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QWheelEvent>
#include <utility>

namespace entries {

namespace {

// Stored lines read per page: 40 lines come as 15, 15 and 10.
constexpr int kPage = 15;
// Columns 0 to 21, the last six hidden. The Col enum of the line entry and the literal column
// numbers used here must keep the same order.
constexpr int kCols = 22;

QPushButton* Button(QWidget* parent, const char* name, const char* caption)
{
    return ui::NamedButton(parent, name, caption);
}

QLabel* Label(QWidget* parent, const char* name, const char* text, QWidget* buddy = nullptr)
{
    auto* l = new QLabel(QString::fromLatin1(text), parent);
    l->setObjectName(QString::fromLatin1(name));
    if (buddy)
        l->setBuddy(buddy);
    return l;
}

// The box takes typed text, and NoInsert keeps a name confirmed with Enter from joining the list.
QComboBox* Combo(QWidget* parent, const char* name)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    return c;
}

// The query must give the id first and the name second, and take intNewId as its one parameter.
// The first row becomes the choice and its id goes into Tag, because CostId and GdnId read Tag and
// not the current index. With no rows, Tag stays as it was.
void FillMasterCombo(QComboBox* box, const QString& sql)
{
    box->clear();
    for (auto rs = App::state().cnMaster.OpenRecordset(sql, {App::state().intNewId}); !rs.EOF_(); rs.MoveNext())
        box->addItem(rs[1].toString(), int(rs[0].toInt()));
    if (box->count() > 0) {
        box->setCurrentIndex(0);
        box->setProperty("Tag", box->itemData(0).toString());
    }
}

} // namespace

FrmOpStkPhrm::FrmOpStkPhrm(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmOpStkPhrm"));
    setWindowTitle(QStringLiteral("Opening Stock"));
    CboCost = Combo(this, "CboCost");
    CboGdn = Combo(this, "CboGdn");
    CmdShow = Button(this, "CmdShow", "S&how");
    CmdEdit = Button(this, "CmdEdit", "&Edit");
    CmdSave = Button(this, "CmdSave", "&Save");
    CmdCancel = Button(this, "CmdCancel", "&Cancel");
    CmdPrint = Button(this, "CmdPrint", "&Print");
    CmdClose = Button(this, "CmdClose", "C&lose");
    cmdExcel = Button(this, "cmdExcel", "E&xcel Data");
    TxtFrom = new QLineEdit(this);
    TxtFrom->setObjectName(QStringLiteral("TxtFrom"));
    TxtTo = new QLineEdit(this);
    TxtTo->setObjectName(QStringLiteral("TxtTo"));
    CboSrchPrd = Combo(this, "CboSrchPrd");
    CmdSearch = Button(this, "CmdSearch", "Sea&rch");
    PrgBar1 = new QProgressBar(this);
    PrgBar1->setObjectName(QStringLiteral("PrgBar1"));
    PrgBar1->hide();
    FG = new ui::FlexGrid(this);
    FG->setObjectName(QStringLiteral("FG"));
    lblTotQty = Label(this, "lblTotQty", "");
    lblTotQty->setProperty("Tag", QStringLiteral("val"));
    LblTotAmt = Label(this, "LblTotAmt", "");

    auto* grid = new QGridLayout(this);
    grid->addWidget(Label(this, "lblCost", "Cost", CboCost), 0, 0);
    grid->addWidget(CboCost, 0, 1);
    grid->addWidget(Label(this, "lblGdn", "Godown", CboGdn), 0, 2);
    grid->addWidget(CboGdn, 0, 3);
    grid->addWidget(CmdShow, 0, 4);
    grid->addWidget(Label(this, "LblPrty", "Record From", TxtFrom), 0, 5);
    grid->addWidget(TxtFrom, 0, 6);
    grid->addWidget(Label(this, "Label1", "To", TxtTo), 0, 7);
    grid->addWidget(TxtTo, 0, 8);
    grid->addWidget(cmdExcel, 0, 9);
    grid->addWidget(CboSrchPrd, 1, 0, 1, 4);
    grid->addWidget(CmdSearch, 1, 4);
    grid->addWidget(PrgBar1, 1, 5, 1, 5);
    grid->addWidget(FG, 2, 0, 1, 10);
    grid->addWidget(Label(this, "lblTot", "Total Qty :"), 3, 0);
    grid->addWidget(lblTotQty, 3, 1);
    grid->addWidget(LblTotAmt, 3, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {CmdEdit, CmdSave, CmdCancel, CmdPrint, CmdClose})
        buttons->addWidget(b);
    grid->addLayout(buttons, 4, 0, 1, 10);
    resize(ui::TwipsToPixels(11160), ui::TwipsToPixels(6705));
    ui::TabOrderAsLaidOut(this);   // Enter walks the boxes as shown, the lines, then the buttons

    connect(CmdShow, &QPushButton::clicked, this, [this] { CmdShow_Click(); });
    connect(CmdEdit, &QPushButton::clicked, this, [this] { CmdEdit_Click(); });
    connect(CmdSave, &QPushButton::clicked, this, [this] { CmdSave_Click(); });
    connect(CmdCancel, &QPushButton::clicked, this, [this] { CmdCancel_Click(); });
    connect(CmdPrint, &QPushButton::clicked, this, [this] { CmdPrint_Click(); });
    connect(CmdClose, &QPushButton::clicked, this, [this] { CmdClose_Click(); });
    connect(cmdExcel, &QPushButton::clicked, this, [this] { cmdExcel_Click(); });
    connect(CmdSearch, &QPushButton::clicked, this, [this] { CmdSearch_Click(); });
    srchNames_.Hook(CboSrchPrd);
    // textEdited comes from the user's typing alone, not from text set by code, so filling the
    // list does not start another fill.
    connect(CboSrchPrd->lineEdit(), &QLineEdit::textEdited, this,
            [this](const QString& text) { srchNames_.Fill(CboSrchPrd, text); });
    connect(CboSrchPrd, &QComboBox::editTextChanged, this,
            [this](const QString& text) { CmdSearch->setEnabled(!text.isEmpty()); });
    // Leaving a box turns the typed name into the id in Tag, which Show and Save then use.
    shell::ValidateOnLeave(CboCost, [this] { return ValidateCombo(CboCost, false); });
    shell::ValidateOnLeave(CboGdn, [this] { return ValidateCombo(CboGdn, true); });
    // Any move of the bar brings a page, not just reaching its end, until the stored lines are all
    // in. refilling_ keeps out the moves that adding rows causes by itself.
    connect(FG->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        if (blnShown && !refilling_)
            FillNextPage();
    });
    // The wheel at the end of the shown lines brings the next ones, as Down and Page Down do;
    // a grid taller than the shown lines takes pages until it is full, so its scroll bar shows
    // that more follow.
    FG->viewport()->installEventFilter(this);
    // Tab walks the choices and the import's range before the grid and the buttons.
    QWidget* order[] = {CboCost, CboGdn, CmdShow, TxtFrom, TxtTo, cmdExcel, CboSrchPrd, CmdSearch,
                        FG, CmdEdit, CmdSave, CmdCancel, CmdPrint, CmdClose};
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    ui::SetCancelButton(this, CmdClose);
    // Every other close (Ctrl+F4, the frame's close, the main window's close) asks Close's
    // question while lines are typed.
    ui::AskBeforeClose(this, [this] { return edited_; }, [] { return ui::AskDiscard(QStringLiteral("Are you sure to Quit?")); });

    // Products and units added since the year was opened are seen.
    if (App::state().intBackEnd == 4)
        shell::OpenSharedLists();
    FormatGrid();
    LoadLists();
    ResetWindow();
    ConnectGrid();
    lib::ApplyFormDef(this, lib::doc::kOpeningStock);
    CmdEdit->setEnabled(false);
    // ResetWindow has just switched Save off. It is on here because new lines can be typed and
    // saved without a Show before them.
    CmdSave->setEnabled(true);
    CmdSearch->setEnabled(false);
    blnViewMode = true;
    blnShown = false;
}

void FrmOpStkPhrm::FormatGrid()
{
    FG->SetRows(2);
    FG->SetCols(kCols);
    // The text names the 16 visible columns, 0 to 15; the hidden ones get no heading. The padding
    // strings fill %1 to %9 in order.
    FG->SetFormatString(QStringLiteral("Sr.  |Prod.Code|Prod Name%1|Batch No%2|Expiry Date%3|Qty%4|Free Qty%5|>Unit%6|"
                                       ">Rate%7|>Stockist Rate |>Retailer Rate |>MRP%8|Tax Type|>Tax Rate|>Tax Val|"
                                       ">Value%9")
                            .arg(QString(68, QLatin1Char(' ')), QString(14, QLatin1Char(' ')),
                                 QString(13, QLatin1Char(' ')), QString(15, QLatin1Char(' ')),
                                 QString(10, QLatin1Char(' ')), QString(11, QLatin1Char(' ')),
                                 QString(16, QLatin1Char(' ')), QString(12, QLatin1Char(' ')),
                                 QString(13, QLatin1Char(' '))));
    FG->SetTextMatrix(1, 0, QStringLiteral("1"));
    FG->setProperty("Tag", QStringLiteral("NOENTER"));
    // The id columns are hidden by zero width and not left out, since ReadLine takes the ids of a
    // line back from these cells.
    for (int c = 16; c < kCols; ++c)
        FG->SetColWidth(c, 0);
    // The party type decides which rate columns are seen: type 2 or 3 hides column 9, and type 3
    // hides column 10 as well. The hidden cells still hold their values and are saved with the
    // line.
    const int type = lib::GetCompPartyType(App::state().cnSystem);
    if (type == 2 || type == 3)
        FG->SetColWidth(9, 0);
    if (type == 3)
        FG->SetColWidth(10, 0);
    FG->SetColKind(1, ui::ColKind::Text);
    FG->SetColKind(2, ui::ColKind::List);
    FG->SetColKind(3, ui::ColKind::Text);
    FG->SetColKind(4, ui::ColKind::Date);
    FG->SetDateFormat(QStringLiteral("dd/MMM/yyyy"));
    // The loop also marks column 7, the unit, as a number, so the line that makes it a list has to
    // come after it.
    for (int c = 5; c <= 11; ++c)
        FG->SetColKind(c, ui::ColKind::Number);
    FG->SetColKind(7, ui::ColKind::List);
    FG->SetColKind(12, ui::ColKind::List);
    FG->SetColKind(13, ui::ColKind::Number);
    FG->SetColKind(14, ui::ColKind::Number);
    // GridKeyPress drops the keys typed in NoEntry columns, which keeps the value and the ids out
    // of the user's hands.
    for (int c = 15; c < kCols; ++c)
        FG->SetColKind(c, ui::ColKind::NoEntry);
    QStringList taxes;
    for (const OpStkTaxType& t : OpStkTaxTypes())
        taxes << QString::fromLatin1(t.name);
    FG->SetColList(12, taxes, true);
    // Names are typed freely; the list follows what is typed (the line entry fills it).
    FG->SetColList(2, {}, false);
    FG->SetEnterMove(ui::EnterMove::NextRow);
}

void FrmOpStkPhrm::LoadLists()
{
    FillMasterCombo(CboCost, QStringLiteral("Select CostId, CostName from CostMst where NewId = ? order by CostName"));
    FillMasterCombo(CboGdn, QStringLiteral("Select GdnId, GdnName from GdnMst where NewId = ? order by GdnName"));
    ProposeCostGdn(CboGdn, CboCost);
    srchNames_.Fill(CboSrchPrd, QString());
    CboSrchPrd->setCurrentIndex(-1);
    CboSrchPrd->setEditText(QString());
}

// Puts the buttons and the state back to before a Show, but leaves the rows, the totals and
// edited_ alone; Cancel calls EmptyGrid for the rows and edited_ and clears the totals itself.
void FrmOpStkPhrm::ResetWindow()
{
    CmdClose->setEnabled(true);
    CmdPrint->setEnabled(true);
    FG->CancelEdit();
    CmdEdit->setEnabled(false);
    CmdSave->setEnabled(false);
    CboCost->setEnabled(true);
    removed_.clear();
    blnShown = false;
    // Zero matches no valid id, so the next name confirmed in either box counts as a change in
    // ValidateCombo, which switches Save on again.
    lngLastCostId = 0;
    lngLastGdnId = 0;
}

// Leaves the heading and one blank row numbered 1, with nothing counted as loaded, stored or
// edited. removed_ and the totals are not touched here, so each caller deals with them itself.
void FrmOpStkPhrm::EmptyGrid()
{
    // An open editor belongs to a row that is about to go, so it is dropped before the rows
    // change.
    FG->CancelEdit();
    FG->SetRows(2);
    for (int c = 1; c < kCols; ++c)
        FG->SetTextMatrix(1, c, QString());
    FG->SetTextMatrix(1, 0, QStringLiteral("1"));
    FG->SetRowCol(1, 1);
    loaded_ = 0;
    stored_ = 0;
    edited_ = false;
}

// The id in Tag, or 0 when Tag is empty; Show refuses to run on 0.
std::int32_t FrmOpStkPhrm::GdnId() const
{
    return std::int32_t(CboGdn->property("Tag").toString().toInt());
}

std::int32_t FrmOpStkPhrm::CostId() const
{
    return std::int32_t(CboCost->property("Tag").toString().toInt());
}

// Looks the typed name up without regard to case or outer blanks and puts its id into Tag. An
// empty name passes with an empty Tag; an unknown name leaves "0" in Tag and returns false.
bool FrmOpStkPhrm::ValidateCombo(QComboBox* box, bool godown)
{
    const QString name = box->currentText().trimmed().toUpper();
    if (name.isEmpty()) {
        box->setProperty("Tag", QString());
        return true;
    }
    const QString sql = godown
        ? QStringLiteral("Select GdnId from GdnMst where NewId = ? And Upper(Trim(GdnName)) = ?")
        : QStringLiteral("Select CostId from CostMst where NewId = ? And Upper(Trim(CostName)) = ?");
    const std::int32_t id = std::int32_t(lib::GetScalar(App::state().cnMaster, sql, {App::state().intNewId, name}).toInt());
    box->setProperty("Tag", QString::number(id));
    if (id == 0) {
        ui::MsgBox(godown ? QStringLiteral("Godown Name not found in the master.")
                          : QStringLiteral("Cost Name not found in the master."),
                   ui::vbInformation, QStringLiteral("Validation Message"));
        return false;
    }
    std::int32_t& last = godown ? lngLastGdnId : lngLastCostId;
    // A change of id matters because the lines belong to one godown and one cost centre. After a
    // Show for godown 3, confirming the name of godown 5 empties the grid and the list of
    // removals; lines typed without a Show stay and are saved under the new choice.
    if (id != last) {
        // Lines shown for another godown or cost centre are not kept under this one.
        if (blnShown) {
            EmptyGrid();
            removed_.clear();
            totQty_ = totAmt_ = 0;
            lblTotQty->clear();
            LblTotAmt->clear();
        }
        blnShown = false;
        CboCost->setEnabled(true);
        CmdSave->setEnabled(true);
        last = id;
    }
    return true;
}

void FrmOpStkPhrm::CmdShow_Click()
{
    if (CostId() <= 0) {
        ui::MsgBox(QStringLiteral("Enter Cost Center."), ui::vbInformation, QStringLiteral("Message"));
        CboCost->setFocus();
        return;
    }
    if (GdnId() <= 0) {
        ui::MsgBox(QStringLiteral("Enter Godown."), ui::vbInformation, QStringLiteral("Message"));
        CboGdn->setFocus();
        return;
    }
    // Remembered so that leaving a box later with the same name is not taken for a change that
    // would empty the grid.
    lngLastCostId = CostId();
    lngLastGdnId = GdnId();
    blnViewMode = true;
    removed_.clear();
    // The grid emptied and filled anew scrolls by itself: that is no scroll of the user's.
    refilling_ = true;
    EmptyGrid();
    // The totals and the line count cover the whole stored set at once, so the labels are right
    // before the later pages are read.
    const OpStkTotals t = LoadOpStkTotals(GdnId(), CostId());
    mark_ = OpStkMark(App::state().cnYear, GdnId(), CostId());
    stored_ = t.lines;
    blnShown = true;
    // Down to the heading alone, so that FillNextPage runs even with no stored lines and adds the
    // blank row.
    FG->SetRows(1);
    FillNextPage();
    FG->scrollToTop();
    refilling_ = false;
    // refilling_ is off again by now, and the view is at the top, so the measuring of the last row
    // starts from the first line.
    FillVisible();
    totQty_ = t.qty;
    totAmt_ = t.amount;
    ShowTotals();
    // The upper end is at least 1, because Qt shows a bar with the range 0 to 0 as a busy
    // indicator.
    PrgBar1->setRange(0, std::max(1, stored_));
    PrgBar1->setValue(0);
    CmdEdit->setEnabled(true);
    cmdExcel->setEnabled(false);
    // Enter walks on: Edit opens the lines for typing.
    CmdEdit->setFocus();
}

// Appends the next page below the present rows. The blank row for a new line comes only after the
// last stored line: with 40 stored lines the third call reads 10, reaches 40 and adds it. With 0
// stored lines the first call adds just the blank row, and the test on Rows() stops the next call
// from adding another.
void FrmOpStkPhrm::FillNextPage()
{
    if (loaded_ >= stored_ && FG->Rows() > 1)
        return;
    // The rows added scroll the grid: that scroll brings no page of its own.
    const bool wasRefilling = std::exchange(refilling_, true);
    const std::vector<OpStkLine> page = LoadOpStkPage(GdnId(), CostId(), loaded_, kPage);
    for (const OpStkLine& l : page) {
        const int row = FG->Rows();
        FG->SetRows(row + 1);
        WriteLine(row, l);
    }
    // loaded_ counts stored lines read, not rows in the grid, and is the offset of the next page.
    // Removing a row does not lower it, since the stored line is there until the save.
    loaded_ += int(page.size());
    PrgBar1->setValue(std::min(loaded_, PrgBar1->maximum()));
    if (loaded_ >= stored_) {
        const int row = FG->Rows();
        FG->SetRows(row + 1);
        for (int c = 1; c < kCols; ++c)
            FG->SetTextMatrix(row, c, QString());
    }
    NumberRows();
    refilling_ = wasRefilling;
}

void FrmOpStkPhrm::MoreLines()
{
    if (blnShown && loaded_ < stored_)
        FillNextPage();
}

// Reads pages until the bottom edge of the last row reaches the bottom of the viewport or no
// stored lines are left. It runs after a Show and again when the grid is resized.
void FrmOpStkPhrm::FillVisible()
{
    while (blnShown && loaded_ < stored_) {
        // Rows() counts the heading, while the view's own row index starts below it, so the fixed
        // rows are taken off.
        const int last = FG->Rows() - 1 - FG->FixedRows();
        if (last < 0 || FG->rowViewportPosition(last) + FG->rowHeight(last) >= FG->viewport()->height())
            return;
        FillNextPage();
    }
}

bool FrmOpStkPhrm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == FG->viewport()) {
        if (event->type() == QEvent::Wheel) {
            // A bar already at its end sends no valueChanged when the wheel turns further down, so
            // the page has to be asked for here. A grid without room to scroll counts as at its
            // end too.
            const QScrollBar* bar = FG->verticalScrollBar();
            if (static_cast<QWheelEvent*>(event)->angleDelta().y() < 0 && bar->value() >= bar->maximum())
                MoreLines();
        } else if (event->type() == QEvent::Resize) {
            FillVisible();
        }
    }
    // The event is passed on in both cases, so the grid still scrolls and resizes as usual.
    return QWidget::eventFilter(watched, event);
}

void FrmOpStkPhrm::ShowTotals()
{
    lblTotQty->setText(lib::FmtAmt(totQty_, 2));
    LblTotAmt->setText(lib::FmtAmt(totAmt_, 2));
}

// Clearing blnViewMode is what makes TakesKeys true for shown lines. The cost centre is locked so
// that the lines being typed keep theirs.
void FrmOpStkPhrm::CmdEdit_Click()
{
    CboCost->setEnabled(false);
    blnViewMode = false;
    CmdSave->setEnabled(true);
    CmdEdit->setEnabled(false);
    FG->setFocus();
}

// Open editors are confirmed first, since a cell still being typed is not yet in the grid. A
// refusal leaves the rows and removed_ as they are, so the user can correct the line and save
// again.
void FrmOpStkPhrm::CmdSave_Click()
{
    if (!ui::CommitOpenEdits(this))
        return;
    OpStkSaveInput in;
    in.gdnId = GdnId();
    in.costId = CostId();
    // The blank row at the end has no product id and is passed over, as is any row left without a
    // product. Lines whose page was never read are not in the input.
    for (int row = 1; row < FG->Rows(); ++row) {
        const OpStkLine l = ReadLine(row);
        if (l.prdId > 0)
            in.lines.push_back(l);
    }
    in.removed = removed_;
    // The mark taken at Show goes along only if the grid still holds that godown and cost centre;
    // for lines typed without a Show, or imported, it stays empty.
    if (blnShown && GdnId() == lngLastGdnId && CostId() == lngLastCostId)
        in.mark = mark_;
    const auto r = SaveOpStk(in);
    if (!r) {
        lib::ShowRefusal(this, r.refusal());
        return;
    }
    ui::MsgBox(QStringLiteral("Records Saved."), ui::vbInformation);
    CmdCancel_Click();
}

void FrmOpStkPhrm::CmdCancel_Click()
{
    // Emptying the boxes and moving the focus would otherwise start their checks on leaving. The
    // checks stay off until this object goes at the end of the function.
    shell::LeaveChecksOff off(this);
    ResetWindow();
    for (QComboBox* box : {CboCost, CboGdn}) {
        box->setProperty("Tag", QString());
        box->setEditText(QString());
        box->setEnabled(true);
    }
    EmptyGrid();
    totQty_ = totAmt_ = 0;
    lblTotQty->clear();
    LblTotAmt->clear();
    CboCost->setFocus();
    cmdExcel->setEnabled(true);
}

void FrmOpStkPhrm::CmdPrint_Click()
{
    // Set before the window opens, so that the document number is in place when the report starts.
    shell::ReportHandOver::Get().intDocId = lib::doc::kOpeningStock;
    shell::FormRegistry::global().Open(
        shell::OpenRequest(QStringLiteral("RptPhrmStock"), shell::OpenMode::Modal).caption(QStringLiteral("Opening Stock Report")));
}

void FrmOpStkPhrm::CmdClose_Click()
{
    if (!ui::AskDiscard(QStringLiteral("Are you sure to Quit?")))
        return;
    ui::CloseAgreed(this);   // asked: the close itself asks nothing again
    // If the window did not go, the agreement is taken back, so the next attempt to close asks
    // again.
    if (!ui::Unload(this))
        ui::CloseAgreed(this, false);
}

// Fills the grid with the given range of records from the import. The lines are not stored until
// Save.
void FrmOpStkPhrm::cmdExcel_Click()
{
    const double from = db::Val(TxtFrom->text());
    const double to = db::Val(TxtTo->text());
    if (from <= 0 || to <= 0) {
        ui::MsgBox(QStringLiteral("Please provide From recod to To record"), ui::vbInformation,
                   QStringLiteral("Information Message"));
        TxtFrom->setFocus();
        return;
    }
    const auto r = PopulateExcelData(int(from), int(to));
    // The products the import made are found by name and code like any other.
    shell::RefreshProductLists();
    // Emptied before the result is looked at, so a refused import leaves a blank grid and zero
    // totals, not the former lines.
    EmptyGrid();
    removed_.clear();
    totQty_ = totAmt_ = 0;
    if (!r) {
        ShowTotals();
        lib::ShowRefusal(this, r.refusal());
        return;
    }
    FG->SetRows(1);
    for (const OpStkLine& l : r.value()) {
        const int row = FG->Rows();
        FG->SetRows(row + 1);
        WriteLine(row, l);
        // The totals of the line as the grid holds it, as the save will store it.
        const OpStkLine shown = ReadLine(row);
        totQty_ += shown.qty;
        totAmt_ += shown.value();
    }
    const int row = FG->Rows();
    FG->SetRows(row + 1);
    for (int c = 1; c < kCols; ++c)
        FG->SetTextMatrix(row, c, QString());
    NumberRows();
    ShowTotals();
    // With blnShown off, the imported lines take typing at once, no stored page is added below
    // them, and the save sends no mark.
    blnShown = false;
    CmdEdit->setEnabled(false);
    CboCost->setEnabled(false);
}

// Looks for the product between two rows, both included, and moves the cursor to the first match.
// Row 0 is the heading, so a lower start is raised to 1. prdId must be above 0, as a blank id cell
// reads as 0.
bool FrmOpStkPhrm::FindPrdRow(int from, int to, std::int32_t prdId)
{
    for (int row = std::max(1, from); row <= to && row < FG->Rows(); ++row) {
        if (FG->TextMatrix(row, 16).toInt() == prdId) {
            FG->SetRowCol(row, FG->Col() > 0 ? FG->Col() : 1);
            FG->scrollToItem(FG->item(row - FG->FixedRows(), 1));
            FG->setFocus();
            return true;
        }
    }
    return false;
}

// Searches downwards from the row below the cursor, so pressing Search again goes to the next line
// of the same product. From row 4 with 15 of 40 lines read, it tries rows 5 to 15, then reads and
// tries the further pages, and last goes back to rows 1 to 4.
void FrmOpStkPhrm::CmdSearch_Click()
{
    const QString name = CboSrchPrd->currentText().trimmed().toUpper();
    if (name.isEmpty())
        return;
    shell::RefreshProductLists();
    const std::int32_t prdId =
        std::int32_t(lib::GetData(App::state().rsPrdFind, QStringLiteral("PrdName"), name, QStringLiteral("PrdId")).toInt());
    CboSrchPrd->setProperty("Tag", QString::number(prdId));
    if (prdId <= 0) {
        ui::MsgBox(QStringLiteral("Product Name not found."), ui::vbInformation, QStringLiteral("message"));
        return;
    }
    PrgBar1->setValue(0);
    PrgBar1->show();
    const int current = FG->Row();
    bool found = FindPrdRow(current + 1, FG->Rows() - 1, prdId);
    while (!found && blnShown && loaded_ < stored_) {
        // The last row before the page is added, so the search goes on from there and does not
        // start over.
        const int last = FG->Rows() - 1;
        FillNextPage();
        found = FindPrdRow(last, FG->Rows() - 1, prdId);
    }
    // The current row is part of this last pass, so a product with a single line is found again
    // when the cursor is already on it.
    if (!found)
        FindPrdRow(1, current, prdId);
    PrgBar1->hide();
}

} // namespace entries
