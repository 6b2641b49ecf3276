// The sales invoice window's controls and their layout: the header fields under their captions,
// the patient frame, the line grid and its columns, the charge boxes with the totals, and the
// commands; the signals of the window's own controls are connected here.
#include "entries/sales/FrmSalesPhrmI.h"

#include "entries/document/BillColumns.h"

#include "entries/sales/FrmSalesPhrmI_Grid.h"
#include "entries/document/WindowSteps.h"
#include "lib/AppState.h"
#include "lib/LibFun01.h"
#include "platform/ui/Tag.h"
#include "shell/EntryBoxes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace entries {

namespace {

using docwin::ItemData;
using docwin::Step;

} // namespace

// Builds the window in a fixed order: the controls, then the grid and charge helpers that work on
// them, then the layout, and the signals last. A control moved below the code that takes its
// pointer would be passed on before it exists.
FrmSalesPhrmI::FrmSalesPhrmI(QWidget* parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("FrmSalesPhrmI"));
    // The size is given in twips, 1440 to the inch. At 96 pixels to the inch 11745 by 7425 twips
    // is 783 by 495 pixels.
    resize(ui::TwipsToPixels(11745), ui::TwipsToPixels(7425));

    // The makers below give each control its object name, which field() later uses to name the
    // caption label.
    auto line = [this](const char* name) {
        auto* b = new QLineEdit(this);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    // A combo is a plain list unless asked otherwise. Party, patient and doctor are editable;
    // ShowHeader relies on this, since setEditText has no effect on a combo without a line edit.
    auto combo = [this](const char* name, bool editable = false) {
        auto* c = new QComboBox(this);
        c->setObjectName(QString::fromLatin1(name));
        c->setEditable(editable);
        return c;
    };
    auto date = [this](const char* name) {
        QDateEdit* d = shell::DateBox(this, name);
        d->setCalendarPopup(true);
        return d;
    };
    auto label = [this](const char* name, const char* caption = "") {
        auto* l = new QLabel(QString::fromLatin1(caption), this);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };

    TxtDocPrefix = line("TxtDocPrefix");
    TxtDocNo = line("TxtDocNo");
    DTPDate = date("DTPDate");
    // Up steps to the next bill of the series, down to the previous one: they show as
    // forward and back.
    cmdUp = ui::NamedButton(this, "cmdUp", ">");
    cmdUp->setToolTip(QStringLiteral("Next bill of the series (Page Up in Prefix)"));
    cmdDown = ui::NamedButton(this, "cmdDown", "<");
    cmdDown->setToolTip(QStringLiteral("Previous bill of the series (Page Down in Prefix)"));
    optCash = new QRadioButton(QStringLiteral("Cash"), this);
    optCash->setObjectName(QStringLiteral("optCash"));
    optCredit = new QRadioButton(QStringLiteral("Credit"), this);
    optCredit->setObjectName(QStringLiteral("optCredit"));
    TxtParty = line("TxtParty");
    CmbParty = combo("CmbParty", true);
    TxtDueDays = line("TxtDueDays");
    DTPDueDate = date("DTPDueDate");
    TxtSalCode = line("TxtSalCode");
    CboSalName = combo("CboSalName");
    CboArea = combo("CboArea");
    CboGdn = combo("CboGdn");
    CboCost = combo("CboCost");
    ChkUpStk = new QCheckBox(QStringLiteral("Don't Update Stock"), this);
    ChkUpStk->setObjectName(QStringLiteral("ChkUpStk"));
    TxtDcNo = line("TxtDcNo");
    CmdDC = ui::NamedButton(this, "CmdDC", "...");
    // The challan list is clicked; Enter and Tab pass it (the number typed pulls the challan).
    CmdDC->setFocusPolicy(Qt::ClickFocus);
    DTPDCDate = date("DTPDCDate");
    TxtOrderNo = line("TxtOrderNo");
    DTPOrderDate = date("DTPOrderDate");
    TxtDispTrue = line("TxtDispTrue");
    TxtDispDocNo = line("TxtDispDocNo");
    DTPDispDocDate = date("DTPDispDocDate");
    TxtDestination = line("TxtDestination");
    TxtTermDelevary = line("TxtTermDelevary");
    txtRmk = line("txtRmk");

    fremDoctor = new QGroupBox(this);
    fremDoctor->setObjectName(QStringLiteral("fremDoctor"));
    CboPatName = combo("CboPatName", true);
    CboDrName = combo("CboDrName", true);
    TxtAdd1 = line("TxtAdd1");
    TxtCity = line("TxtCity");
    TxtPatName = line("TxtPatName");
    TxtDrName = line("TxtDrName");
    lblDoctor = label("lblDoctor");
    lblPatient = label("lblPatient");
    LblDrName = label("LblDrName", "Doctor");
    LblPatName = label("LblPatName", "Patient");
    // These were made as children of the window. Inside the frame they are enabled and disabled
    // with it, so ShowBill needs to name only fremDoctor.
    for (QWidget* w : std::initializer_list<QWidget*>{CboPatName, CboDrName, TxtAdd1, TxtCity, TxtPatName, TxtDrName})
        w->setParent(fremDoctor);
    // The two boxes are in no layout; shown, they would lie over the frame's top left corner.
    TxtPatName->hide();
    TxtDrName->hide();
    {
        auto* g = new QGridLayout(fremDoctor);
        const std::pair<const char*, QWidget*> rows[] = {
            {"Patient Name :", CboPatName}, {"Doctor's Name :", CboDrName}, {"Address :", TxtAdd1}, {"City :", TxtCity}};
        int r = 0;
        for (const auto& [caption, w] : rows) {
            // Two caption and field pairs go on each row. Address, with r = 2, lands on row 1 in
            // columns 0 and 1, and City, with r = 3, on the same row in columns 2 and 3.
            g->addWidget(new QLabel(QString::fromLatin1(caption), fremDoctor), r / 2, (r % 2) * 2);
            g->addWidget(w, r / 2, (r % 2) * 2 + 1);
            ++r;
        }
    }

    FG = BillGrid::MakeGridBox(this);
    // SalesGrid takes FG and CboGdn in its constructor and connects to FG's signals at once, so
    // both must have been made before it.
    grid_ = std::make_unique<SalesGrid>(*this);

    // The charge helper works on this window's own boxes, through the BillChargeBoxes base, and on
    // its bill and options. Its callback leads back to CalBillTot, so charges and lines share one
    // calculation.
    charges_ = std::make_unique<BillCharges>(this, static_cast<BillChargeBoxes&>(*this), bill_, opt_, showing_,
                                             [this] { CalBillTot(); });
    CmbFrieghtType = combo("CmbFrieghtType");
    TxtFrieghtValue = line("TxtFrieghtValue");

    lblRateSys = label("lblRateSys");
    picMsg = label("picMsg");
    lblFGCaption = label("lblFGCaption", "Add on Free Goods");

    CmdNew = ui::NamedButton(this, "CmdNew", "&New (F8)");
    CmdEdit = ui::NamedButton(this, "CmdEdit", "&Edit (F2)");
    CmdDelete = ui::NamedButton(this, "CmdDelete", "&Delete (F3)");
    cmdPrint = ui::NamedButton(this, "cmdPrint", "&Print (F5)");
    cmdSave = ui::NamedButton(this, "cmdSave", "&Save (F6)");
    CmdCancel = ui::NamedButton(this, "CmdCancel", "&Cancel (F7)");
    CmdSearch = ui::NamedButton(this, "CmdSearch", "Sea&rch (F9)");
    // A single ampersand marks the Alt letter and a double one prints as itself, so this reads
    // Save&Print&New with Alt+A. The function keys in these captions are plain text and must agree
    // with the table in FunctionKey.
    CmdsavePrint = ui::NamedButton(this, "CmdsavePrint", "S&ave&&Print&&New (F12)");
    cmdClose = ui::NamedButton(this, "cmdClose", "C&lose");

    // Layout: the header in rows of captioned fields, the patient frame, the grid, the
    // charge boxes and totals, the commands.
    auto* header = new QGridLayout;
    auto row = [&](int r, std::initializer_list<QWidget*> cells) {
        int c = 0;
        for (QWidget* w : cells)
            header->addWidget(w, r, c++);
    };
    // The captions come into being in these calls: field() makes each label and enters it in
    // captions_, where the grid built further down finds it through CaptionOf. A field left out
    // here would appear without a caption.
    row(0, {field(TxtDocPrefix, "Prefix"), field(TxtDocNo, "No"), cmdDown, cmdUp, field(DTPDate, "Date"), optCash, optCredit,
            field(TxtParty, "Party"), CmbParty, field(TxtDueDays, "DueDays"), field(DTPDueDate, "DueDate")});
    row(2, {field(TxtSalCode, "Sales Man"), CboSalName, field(CboArea, "Sales Area"), field(CboGdn, "Godown"),
            field(CboCost, "Cost"), ChkUpStk, field(TxtDcNo, "DC No"), CmdDC, field(DTPDCDate, "DC Date")});
    row(4, {field(TxtOrderNo, "Order No"), field(DTPOrderDate, "Order Date"), field(TxtDispTrue, "Dispatch Through"),
            field(TxtDispDocNo, "Dispatch Doc No"), field(DTPDispDocDate, "Dispatch Date"),
            field(TxtDestination, "Destination"), field(TxtTermDelevary, "Terms Of Delivery"), field(txtRmk, "Narration")});
    // Each captioned field sits under its caption.
    for (auto& [w, cap] : captions_) {
        int idx = header->indexOf(w);
        if (idx < 0)
            continue;
        int r = 0, c = 0, rs = 0, cs = 0;
        header->getItemPosition(idx, &r, &c, &rs, &cs);
        header->addWidget(cap, r - 1 < 0 ? 0 : r, c);
    }
    // Captions row above fields: move the fields one row down.
    auto* headerBox = new QWidget(this);
    auto* headerGrid = new QGridLayout(headerBox);
    headerGrid->setContentsMargins(0, 0, 0, 0);
    {
        // Rebuild: caption on one row, field below it.
        const std::vector<std::vector<QWidget*>> rows = {
            {TxtDocPrefix, TxtDocNo, cmdDown, cmdUp, DTPDate, optCash, optCredit, TxtParty, CmbParty, TxtDueDays, DTPDueDate},
            {TxtSalCode, CboSalName, CboArea, CboGdn, CboCost, ChkUpStk, TxtDcNo, CmdDC, DTPDCDate},
            {TxtOrderNo, DTPOrderDate, TxtDispTrue, TxtDispDocNo, DTPDispDocDate, TxtDestination, TxtTermDelevary, txtRmk}};
        // Row r of the table takes two grid rows, captions on 2r and fields on 2r + 1. CmbParty,
        // ninth in the first row, goes to row 1, column 8, and the cell above it stays empty
        // because it has no caption. The three rows share their columns, so a wide field widens
        // the ones above and below it.
        for (int r = 0; r < int(rows.size()); ++r)
            for (int c = 0; c < int(rows[size_t(r)].size()); ++c) {
                QWidget* w = rows[size_t(r)][size_t(c)];
                if (QLabel* cap = CaptionOf(w))
                    headerGrid->addWidget(cap, r * 2, c);
                headerGrid->addWidget(w, r * 2 + 1, c);
            }
    }
    // Deleting a layout does not delete its widgets. By now they belong to headerBox, which took
    // them over when they were added to its grid.
    delete header;

    auto* doctorRow = new QHBoxLayout;
    doctorRow->addWidget(fremDoctor, 1);
    for (QLabel* l : {lblDoctor, lblPatient, LblDrName, LblPatName})
        doctorRow->addWidget(l);

    QGridLayout* charges = charges_->ChargesLayout(lblFGCaption);
    // field() returns the caption and not the control, so the control needs its own addWidget
    // beside it. The freight boxes belong to this window and are fitted into the grid that the
    // charge helper supplies.
    charges->addWidget(field(CmbFrieghtType, "Frieght Type"), 2, 3);
    charges->addWidget(CmbFrieghtType, 2, 4);
    charges->addWidget(field(TxtFrieghtValue, "Frieght Value"), 3, 3);
    charges->addWidget(TxtFrieghtValue, 3, 4);

    auto caption = [this](const char* text) { return new QLabel(QString::fromLatin1(text), this); };
    auto* totals = new QGridLayout;
    totals->addWidget(caption("Gross"), 0, 0);
    totals->addWidget(LblGross, 0, 1);
    totals->addWidget(caption("Net"), 1, 0);
    totals->addWidget(LblNet, 1, 1);
    totals->addWidget(LblRound, 2, 0);
    totals->addWidget(LblRndNet, 2, 1);
    totals->addWidget(field(LblTotFG, "Free Goods Total"), 0, 2);
    totals->addWidget(LblTotFG, 0, 3);
    totals->addWidget(field(LblNetPrft, "Total Profit"), 1, 2);
    totals->addWidget(LblNetPrft, 1, 3);
    totals->addWidget(LblTotMRP, 2, 3);
    // A hidden label takes no room in the layout but can still hold its text.
    LblTotMRP->hide();

    QHBoxLayout* footer = BillCharges::FooterRow(charges, totals);

    auto* commands = new QHBoxLayout;
    for (QPushButton* b : {CmdNew, CmdEdit, CmdDelete, cmdPrint, cmdSave, CmdCancel, CmdSearch, CmdsavePrint, cmdClose})
        commands->addWidget(b);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(headerBox);
    layout->addLayout(doctorRow);
    // Only the grid has a stretch factor, so extra height goes to the bill's lines.
    layout->addWidget(FG, 1);
    layout->addLayout(footer);
    auto* notes = new QHBoxLayout;
    notes->addWidget(picMsg, 1);
    notes->addWidget(lblRateSys);
    layout->addLayout(notes);
    layout->addLayout(commands);

    // Must stay ahead of ConnectHeaderFields, which gives these same two boxes their digits-only
    // validators; run after it, this loop would take them off again.
    for (QLineEdit* b : {TxtDocNo, TxtDueDays})
        b->setValidator(nullptr);
    // The footer tax type: a choice recomputes the bill as a change of the lines does.
    connect(CboTax, &QComboBox::activated, this, [this] {
        // The activated signal comes from a choice by the user and not from an index set in code,
        // so filling the box for a saved bill does not start this calculation.
        bill_.footer.chgBox = kChgLines;
        CalBillTot();
    });
    SetCancelButton(cmdClose);
    // Comes first among these because it makes entry_ and header_; the checks connected by
    // ConnectHeaderFields call entry_.
    ConnectEntry();
    ConnectHeaderFields();
    ConnectPatient();
    ConnectPrint();
    ConnectChallan();
}

// Defined here, where SalesGrid is a complete type, as the owning pointer needs for deleting it.
FrmSalesPhrmI::~FrmSalesPhrmI() = default;

// Makes the caption label for a control and returns the label, leaving the control for the caller
// to place. The label is also kept in captions_ under the control; for TxtParty it is named
// lblTxtParty. A second call for the same control replaces the entry but leaves the first label on
// the window, so call it once for each.
QWidget* FrmSalesPhrmI::field(QWidget* control, const char* caption)
{
    auto* l = new QLabel(QString::fromLatin1(caption), this);
    l->setObjectName(QStringLiteral("lbl") + control->objectName());
    l->setBuddy(control);
    captions_[control] = l;
    return l;
}

QLabel* FrmSalesPhrmI::CaptionOf(QWidget* f) const
{
    const auto it = captions_.find(f);
    // Controls that never went through field(), such as the buttons and the cash and credit
    // options, give null, and the caller must test for it.
    return it == captions_.end() ? nullptr : it->second;
}

// --- the line grid's columns ----------------------------------------------------------------

void FrmSalesPhrmI::SetGridProp()
{
    Step(QStringLiteral("Set Prop "), [&] {
        charges_->TagTotals();
        ui::SetTag(FG, QString::fromLatin1(ui::kNoEnter));
        // Column widths are counted in characters: at an average of 7 pixels w(3) is 21. The lower
        // limit of 1 keeps a font that reports no width from making columns zero wide, which on
        // this grid means hidden.
        const int ch = qMax(1, fontMetrics().averageCharWidth());
        auto w = [ch](int chars) { return chars * ch; };
        using C = SalCol;
        std::vector<BillColumn> cols = BillFieldCols(
            {{C::PrdCode, 9},  {C::PrdName, 65},  {C::Batch, 17},    {C::Expiry, 20},   {C::Unit, 16},     {C::Qty, 10},
             {C::FreeQty, 10}, {C::Rate, 12},     {C::ActRate, 11},  {C::Amount, 17},   {C::DiscRate, 9},  {C::DiscVal, 11},
             {C::Disc2Rate, 11}, {C::Disc2Val, 13}, {C::TaxType, 9}, {C::STaxRate, 9},  {C::STaxVal, 11},  {C::AddOnFG, 10},
             {C::AddOth, 0},   {C::LessOth, 0},   {C::TotAmt, 17},   {C::PrdId, 3},     {C::BatchBal, 3},  {C::UnitId, 3},
             {C::NoCtrl, 3},   {C::BatchRate, 3}, {C::PrdEntId, 3},  {C::MRP, 16},      {C::TaxCode, 3},   {C::MRPBase, 3},
             {C::Profit, 12},  {C::PurRate, 7},   {C::DcNo, 8},      {C::DcId, 7},      {C::SavedQty, 1},  {C::RetlRate, 1}},
            ch);
        // One column serves two uses. Option 1 renames it "Add other", option 0 hides it further
        // down, and other values leave its caption alone. The renaming has to come before cols is
        // moved into the binding.
        for (BillColumn& c : cols)
            if (c.id == SalCol::AddOnFG && opt_.intAddOthOpt == 1)
                c.caption = QStringLiteral("Add other");
        // Sets binding_, which hideCol uses to find a column, so no column can be hidden before
        // this point. The last callback marks a change of the lines and works out the totals
        // again.
        binding_ = BindBillGrid(FG, bill_.lines, std::move(cols), [this](SalCol c) { return grid_->RuleOf(c); }, w(3),
                                ui::EnterMove::NextRow, &SalesGrid::Refused, [this] {
                                    bill_.footer.chgBox = kChgLines;
                                    CalBillTot();
                                });
        // Always hidden; then by the options.
        if (pubSalCash == 1)
            hideCol(SalCol::PrdCode);
        // These columns carry ids and working values of the line. They are still part of the
        // binding and are merely given no width.
        for (SalCol c : {SalCol::PrdId, SalCol::UnitId, SalCol::BatchRate, SalCol::PrdEntId, SalCol::NoCtrl, SalCol::TaxCode,
                         SalCol::BatchBal, SalCol::MRPBase, SalCol::PurRate, SalCol::DcId, SalCol::AddOth,
                         SalCol::LessOth, SalCol::SavedQty})
            hideCol(c);
        if (opt_.intAddOthOpt == 0)
            hideCol(SalCol::AddOnFG);
        // The tax columns on the line show only when iTaxPos is 2.
        if (opt_.iTaxPos != 2)
            for (SalCol c : {SalCol::TaxType, SalCol::STaxRate, SalCol::STaxVal})
                hideCol(c);
    });
}

void FrmSalesPhrmI::hideCol(SalCol col)
{
    // Width zero is what counts as hidden: SalesGrid's event filter moves right when the focus
    // arrives on such a column. GridCol turns the field's id into its position in the grid.
    FG->SetColWidth(binding_->GridCol(col), 0);
}
} // namespace entries
