#include "entries/sales/FrmSalesPhrmI.h"

#include "entries/sales/BillTotals.h"
#include "entries/sales/FrmSalesPhrmI_Grid.h"
#include "entries/sales/SalesSave.h"
#include "entries/sales/SalesWindowSteps.h"
#include "entries/sales/TradeDocWriter.h"
#include "lib/AppState.h"
#include "lib/ApplyFormDef.h"
#include "lib/LibErrors.h"
#include "lib/LibFormState.h"
#include "lib/LibFun01.h"
#include "lib/PrnSettings.h"
#include "lib/QAUtil01.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Tag.h"
#include "printing/PrintHandOver.h"
#include "printing/text/mdlTextPrint.h"
#include "settings/LocalCostSet.h"
#include "shell/EntryBoxes.h"


#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace entries {

namespace {

using salewin::ItemData;
using salewin::Step;
using salewin::StepBox;
using salewin::TagId;

double Num(const QLineEdit* box)
{
    return db::Val(box->text());
}

QString Amt(double v)
{
    return lib::FmtAmt(v, 2);
}

using Column = ui::GridColumn<SalesLine, SalCol>;

ui::ColKind Kind(int kind)
{
    switch (kind) {
    case 1: return ui::ColKind::Number;
    case 2: return ui::ColKind::List;
    case 3: return ui::ColKind::NoEntry;
    case 4: return ui::ColKind::Date;
    default: return ui::ColKind::Text;
    }
}

Column TextCol(SalCol id, const QString& caption, int width, int kind, QString SalesLine::*f)
{
    Column c = ui::TextColumn(id, caption, width, f, Kind(kind));
    if (kind == 3)
        c.write = nullptr;
    return c;
}

Column NumCol(SalCol id, const QString& caption, int width, int kind, double SalesLine::*f, int decimals = 2)
{
    Column c{id, caption, width, Kind(kind), [f, decimals](const SalesLine& l) { return lib::FmtAmt(l.*f, decimals); },
             [f](SalesLine& l, const QString& text) { l.*f = db::Val(text); }, Qt::AlignRight | Qt::AlignVCenter};
    if (kind == 3)
        c.write = nullptr;
    return c;
}

Column IdCol(SalCol id, int width, std::int32_t SalesLine::*f)
{
    return Column{id, QString(), width, ui::ColKind::NoEntry,
                  [f](const SalesLine& l) { return l.*f ? QString::number(l.*f) : QString(); }, nullptr};
}

} // namespace

FrmSalesPhrmI::FrmSalesPhrmI(QWidget* parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("FrmSalesPhrmI"));
    resize(ui::TwipsToPixels(11745), ui::TwipsToPixels(7425));

    auto line = [this](const char* name) {
        auto* b = new QLineEdit(this);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    auto combo = [this](const char* name, bool editable = false) {
        auto* c = new QComboBox(this);
        c->setObjectName(QString::fromLatin1(name));
        c->setEditable(editable);
        return c;
    };
    auto date = [this](const char* name) {
        auto* d = new QDateEdit(this);
        d->setObjectName(QString::fromLatin1(name));
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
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
    for (QWidget* w : std::initializer_list<QWidget*>{CboPatName, CboDrName, TxtAdd1, TxtCity, TxtPatName, TxtDrName})
        w->setParent(fremDoctor);
    TxtPatName->hide();
    TxtDrName->hide();
    {
        auto* g = new QGridLayout(fremDoctor);
        const std::pair<const char*, QWidget*> rows[] = {
            {"Patient Name :", CboPatName}, {"Doctor's Name :", CboDrName}, {"Address :", TxtAdd1}, {"City :", TxtCity}};
        int r = 0;
        for (const auto& [caption, w] : rows) {
            g->addWidget(new QLabel(QString::fromLatin1(caption), fremDoctor), r / 2, (r % 2) * 2);
            g->addWidget(w, r / 2, (r % 2) * 2 + 1);
            ++r;
        }
    }

    FG = new ui::FlexGrid(this);
    FG->setObjectName(QStringLiteral("FG"));
    FG->SetDateFormat(QStringLiteral("dd/MMM/yyyy"));
    grid_ = std::make_unique<SalesGrid>(*this);

    TxtDiscRate = chargeBox("TxtDiscRate", kChgDiscRate);
    TxtDiscVal = chargeBox("TxtDiscVal", kChgDiscVal);
    CboTax = combo("CboTax");
    TxtSTaxRate = chargeBox("TxtSTaxRate", kChgSTaxRate);
    TxtSTaxVal = chargeBox("TxtSTaxVal", kChgSTaxVal);
    TxtAORate = chargeBox("TxtAORate", kChgAORate);
    TxtAOVal = chargeBox("TxtAOVal", kChgAOVal);
    TxtLORate = chargeBox("TxtLORate", kChgLORate);
    TxtLOVal = chargeBox("TxtLOVal", kChgLOVal);
    TxtFGRate = chargeBox("TxtFGRate", kChgFGRate);
    TxtFGVal = chargeBox("TxtFGVal", kChgFGVal);
    CmbFrieghtType = combo("CmbFrieghtType");
    TxtFrieghtValue = line("TxtFrieghtValue");

    LblGross = label("LblGross");
    LblNet = label("LblNet");
    LblRound = label("LblRound");
    LblRndNet = label("LblRndNet");
    LblTotMRP = label("LblTotMRP");
    LblTotFG = label("LblTotFG");
    LblNetPrft = label("LblNetPrft");
    lblRateSys = label("lblRateSys");
    picMsg = label("picMsg");
    lblFGCaption = label("lblFGCaption", "Add on Free Goods");
    for (QLabel* l : {LblGross, LblNet, LblRound, LblRndNet, LblTotMRP, LblTotFG, LblNetPrft}) {
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setMinimumWidth(80);
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
    }

    CmdNew = ui::NamedButton(this, "CmdNew", "&New (F8)");
    CmdEdit = ui::NamedButton(this, "CmdEdit", "&Edit (F2)");
    CmdDelete = ui::NamedButton(this, "CmdDelete", "&Delete (F3)");
    cmdPrint = ui::NamedButton(this, "cmdPrint", "&Print (F5)");
    cmdSave = ui::NamedButton(this, "cmdSave", "&Save (F6)");
    CmdCancel = ui::NamedButton(this, "CmdCancel", "&Cancel (F7)");
    CmdSearch = ui::NamedButton(this, "CmdSearch", "Sea&rch (F9)");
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
        for (int r = 0; r < int(rows.size()); ++r)
            for (int c = 0; c < int(rows[size_t(r)].size()); ++c) {
                QWidget* w = rows[size_t(r)][size_t(c)];
                if (QLabel* cap = CaptionOf(w))
                    headerGrid->addWidget(cap, r * 2, c);
                headerGrid->addWidget(w, r * 2 + 1, c);
            }
    }
    delete header;

    auto* doctorRow = new QHBoxLayout;
    doctorRow->addWidget(fremDoctor, 1);
    for (QLabel* l : {lblDoctor, lblPatient, LblDrName, LblPatName})
        doctorRow->addWidget(l);

    auto* charges = new QGridLayout;
    auto caption = [this](const char* text) { return new QLabel(QString::fromLatin1(text), this); };
    charges->addWidget(caption(" Discount "), 0, 0);
    charges->addWidget(TxtDiscRate, 0, 1);
    charges->addWidget(TxtDiscVal, 0, 2);
    charges->addWidget(CboTax, 1, 0);
    charges->addWidget(TxtSTaxRate, 1, 1);
    charges->addWidget(TxtSTaxVal, 1, 2);
    charges->addWidget(caption("Add Other"), 0, 3);
    charges->addWidget(TxtAORate, 0, 4);
    charges->addWidget(TxtAOVal, 0, 5);
    charges->addWidget(caption("Less Other"), 1, 3);
    charges->addWidget(TxtLORate, 1, 4);
    charges->addWidget(TxtLOVal, 1, 5);
    charges->addWidget(lblFGCaption, 2, 0);
    charges->addWidget(TxtFGRate, 2, 1);
    charges->addWidget(TxtFGVal, 2, 2);
    charges->addWidget(field(CmbFrieghtType, "Frieght Type"), 2, 3);
    charges->addWidget(CmbFrieghtType, 2, 4);
    charges->addWidget(field(TxtFrieghtValue, "Frieght Value"), 3, 3);
    charges->addWidget(TxtFrieghtValue, 3, 4);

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
    LblTotMRP->hide();

    auto* footer = new QHBoxLayout;
    footer->addLayout(charges);
    footer->addStretch();
    footer->addLayout(totals);

    auto* commands = new QHBoxLayout;
    for (QPushButton* b : {CmdNew, CmdEdit, CmdDelete, cmdPrint, cmdSave, CmdCancel, CmdSearch, CmdsavePrint, cmdClose})
        commands->addWidget(b);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(headerBox);
    layout->addLayout(doctorRow);
    layout->addWidget(FG, 1);
    layout->addLayout(footer);
    auto* notes = new QHBoxLayout;
    notes->addWidget(picMsg, 1);
    notes->addWidget(lblRateSys);
    layout->addLayout(notes);
    layout->addLayout(commands);

    for (QLineEdit* b : {TxtDocNo, TxtDueDays})
        b->setValidator(nullptr);
    connect(cmdSave, &QPushButton::clicked, this, &FrmSalesPhrmI::cmdSave_Click);
    connect(CmdNew, &QPushButton::clicked, this, &FrmSalesPhrmI::CmdNew_Click);
    connect(cmdClose, &QPushButton::clicked, this, &FrmSalesPhrmI::cmdClose_Click);
    connect(CmbParty, &QComboBox::currentIndexChanged, this, [this] { partyChosen(); });
    connect(CboGdn, &QComboBox::currentIndexChanged, this, [this] { ui::SetTag(CboGdn, QString::number(ItemData(CboGdn))); });
    connect(CboCost, &QComboBox::currentIndexChanged, this, [this] { ui::SetTag(CboCost, QString::number(ItemData(CboCost))); });
    connect(CboArea, &QComboBox::currentIndexChanged, this, [this] { ui::SetTag(CboArea, QString::number(ItemData(CboArea))); });
    connect(CboSalName, &QComboBox::currentIndexChanged, this, [this] { ui::SetTag(TxtSalCode, QString::number(ItemData(CboSalName))); });
    // The footer tax type: a choice recomputes the bill as a change of the lines does.
    connect(CboTax, &QComboBox::activated, this, [this] {
        bill_.footer.chgBox = kChgLines;
        CalBillTot();
    });
    SetCancelButton(cmdClose);
    ConnectCommands();
    ConnectHeaderFields();
    ConnectBrowse();
    ConnectPatient();
    ConnectPrint();
    ConnectChallan();
}

FrmSalesPhrmI::~FrmSalesPhrmI() = default;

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
    return it == captions_.end() ? nullptr : it->second;
}

QLineEdit* FrmSalesPhrmI::chargeBox(const char* name, int code)
{
    auto* b = new QLineEdit(this);
    b->setObjectName(QString::fromLatin1(name));
    b->setAlignment(Qt::AlignRight);
    b->setMaximumWidth(90);
    b->installEventFilter(this);
    charges_[b] = code;
    connect(b, &QLineEdit::textChanged, this, [this, code] { chargeChanged(code); });
    if (code != kChgFGRate)
        shell::ValidateOnLeave(b, [this, code] {
            chargeLeft(code);
            return true;
        });
    return b;
}

// --- opening --------------------------------------------------------------------------------

void FrmSalesPhrmI::Form_Load()
{
    if (loaded_)
        return;
    loaded_ = true;
    SetCaption(QStringLiteral("Sales Bill\\Invoice"));
    blnFirstAct = true;
    intCashActId = 0;
    MoveFrame(50, 0);
    bill_.header.docId = intLocalDocId;
    ReadFormOpt();
    SetGridProp();
    PopLists();
    lib::ClearLockForm(this);
    SetDefault();
    SetHdrMaxLen();
    // The customisation rows of the wholesale bill serve both kinds.
    Step(QStringLiteral("Loading "), [&] { lib::ApplyFormDef(this, kDocWholesale); });
    SetWalkIn();
    if (pubSalCash == 1) {
        CmdNew_Click();
        if (intCashActId > 0) {
            DTPDate->setDate(QDate::currentDate());
            lib::SelCboItem(CmbParty, intCashActId, QString());
            if (CboPatName->isEnabled() && !fremDoctor->isHidden())
                CboPatName->setFocus();
        }
    }
    ShowCalledBill();
}

void FrmSalesPhrmI::ReadFormOpt()
{
    Step(QStringLiteral("Validating "), [&] {
        opt_ = ReadSalesOptions(pubSalCash);
        if (opt_.strRateSys == QLatin1String("0"))
            lblRateSys->setText(QStringLiteral("Pick rate from purchase"));
        else if (opt_.strRateSys == QLatin1String("9"))
            lblRateSys->setText(QStringLiteral("Pick rate from general rate definition"));
        else if (opt_.strRateSys == QLatin1String("A"))
            lblRateSys->setText(QStringLiteral("Pick rate from party's rate definition"));
        if (opt_.iTaxPos <= 0)
            ui::MsgBox(QStringLiteral("You had not defined where you want tax, in footer or in products.") +
                           QStringLiteral("Please go the menu 'Utilities\\Entry Form Settings' and select 'Tax options'"),
                       ui::vbInformation, QStringLiteral("Informative message"));
    });
}

void FrmSalesPhrmI::SetGridProp()
{
    Step(QStringLiteral("Set Prop "), [&] {
        for (QLabel* l : {LblGross, LblNet, LblTotFG, LblTotMRP, LblRound, LblRndNet, LblNetPrft})
            ui::SetTag(l, QStringLiteral("val"));
        ui::SetTag(FG, QString::fromLatin1(ui::kNoEnter));
        const int ch = qMax(1, fontMetrics().averageCharWidth());
        const lib::AppState& s = App::state();
        auto w = [ch](int chars) { return chars * ch; };
        const QString batchCap = s.strBatchCap.isEmpty() ? QStringLiteral("Batch No.") : s.strBatchCap.trimmed();
        const QString expCap = s.strExpCap.isEmpty() ? QStringLiteral("Expiry Date") : s.strExpCap.trimmed();
        std::vector<Column> cols = {
            TextCol(SalCol::PrdCode, QStringLiteral("Prod.Code"), w(9), 0, &SalesLine::prdCode),
            TextCol(SalCol::PrdName, QStringLiteral("Product Name"), w(65), 2, &SalesLine::prdName),
            TextCol(SalCol::Batch, batchCap, w(17), 0, &SalesLine::batch),
            TextCol(SalCol::Expiry, expCap, w(20), 4, &SalesLine::expiry),
            TextCol(SalCol::Unit, QStringLiteral("Unit"), w(16), 2, &SalesLine::unit),
            NumCol(SalCol::Qty, QStringLiteral("Qty"), w(10), 1, &SalesLine::qty),
            NumCol(SalCol::FreeQty, QStringLiteral("Free Qty"), w(10), 1, &SalesLine::freeQty),
            NumCol(SalCol::Rate, QStringLiteral("Rate"), w(12), 1, &SalesLine::rate),
            NumCol(SalCol::ActRate, QStringLiteral("Actual Rate"), w(11), 3, &SalesLine::actRate),
            NumCol(SalCol::Amount, QStringLiteral("Amount"), w(17), 1, &SalesLine::amount),
            NumCol(SalCol::DiscRate, QStringLiteral("Disc Rate"), w(9), 1, &SalesLine::discRate),
            NumCol(SalCol::DiscVal, QStringLiteral("Disc value"), w(11), 1, &SalesLine::discVal),
            NumCol(SalCol::Disc2Rate, QStringLiteral("Disc Rate 2"), w(11), 1, &SalesLine::disc2Rate, 3),
            NumCol(SalCol::Disc2Val, QStringLiteral("Disc value 2"), w(13), 1, &SalesLine::disc2Val),
            TextCol(SalCol::TaxType, QStringLiteral("TaxType"), w(9), 2, &SalesLine::taxType),
            NumCol(SalCol::STaxRate, QStringLiteral("STax Rate"), w(9), 1, &SalesLine::sTaxRate),
            NumCol(SalCol::STaxVal, QStringLiteral("STax value"), w(11), 1, &SalesLine::sTaxVal),
            NumCol(SalCol::AddOnFG, opt_.intAddOthOpt == 1 ? QStringLiteral("Add other") : QStringLiteral("Add On FG"),
                   w(10), 1, &SalesLine::addOnFG),
            NumCol(SalCol::AddOth, QStringLiteral("Add Other"), 0, 3, &SalesLine::addOth),
            NumCol(SalCol::LessOth, QStringLiteral("Less Other"), 0, 3, &SalesLine::lessOth),
            NumCol(SalCol::TotAmt, QStringLiteral("Tot Amount"), w(17), 3, &SalesLine::totAmt),
            IdCol(SalCol::PrdId, w(3), &SalesLine::prdId),
            NumCol(SalCol::BatchBal, QString(), w(3), 3, &SalesLine::batchBal),
            IdCol(SalCol::UnitId, w(3), &SalesLine::unitId),
            TextCol(SalCol::NoCtrl, QString(), w(3), 3, &SalesLine::noCtrl),
            NumCol(SalCol::BatchRate, QString(), w(3), 3, &SalesLine::batchRate),
            IdCol(SalCol::PrdEntId, w(3), &SalesLine::prdEntId),
            NumCol(SalCol::MRP, QStringLiteral("MRP"), w(16), 1, &SalesLine::mrp),
            Column{SalCol::TaxCode, QString(), w(3), ui::ColKind::NoEntry,
                   [](const SalesLine& l) { return l.taxCode ? QString::number(l.taxCode) : QString(); }, nullptr},
            NumCol(SalCol::MRPBase, QString(), w(3), 3, &SalesLine::mrpBase),
            NumCol(SalCol::Profit, QStringLiteral("Profit"), w(12), 3, &SalesLine::profit),
            NumCol(SalCol::PurRate, QStringLiteral("PurRate"), w(7), 3, &SalesLine::purRate),
            TextCol(SalCol::DcNo, QStringLiteral("DC No"), w(8), 3, &SalesLine::dcNo),
            IdCol(SalCol::DcId, w(7), &SalesLine::dcId),
            NumCol(SalCol::SavedQty, QString(), w(1), 3, &SalesLine::savedQty),
            NumCol(SalCol::RetlRate, QString(), w(1), 3, &SalesLine::retlRate),
        };
        cols[size_t(int(SalCol::DcId) - 1)].caption = QStringLiteral("DCId");
        for (Column& c : cols)
            if (c.kind == ui::ColKind::List)
                c.limitToList = false;
        FG->SetFixedCols(1);
        FG->SetFixedRows(1);
        binding_ = std::make_unique<ui::LineBinding<SalesLine, SalCol>>(FG, bill_.lines, std::move(cols));
        binding_->Layout();
        FG->SetTextMatrix(0, 0, QStringLiteral("Sr."));
        FG->SetColWidth(0, w(3));
        FG->SetEnterMove(ui::EnterMove::NextRow);
        binding_->OnEdited([this](size_t, SalCol) {
            bill_.footer.chgBox = kChgLines;
            CalBillTot();
        });
        binding_->Show();
        // Always hidden; then by the options.
        if (pubSalCash == 1)
            hideCol(SalCol::PrdCode);
        for (SalCol c : {SalCol::PrdId, SalCol::UnitId, SalCol::BatchRate, SalCol::PrdEntId, SalCol::NoCtrl, SalCol::TaxCode,
                         SalCol::BatchBal, SalCol::MRPBase, SalCol::PurRate, SalCol::DcId, SalCol::AddOth,
                         SalCol::LessOth, SalCol::SavedQty})
            hideCol(c);
        if (opt_.intAddOthOpt == 0)
            hideCol(SalCol::AddOnFG);
        if (opt_.iTaxPos != 2)
            for (SalCol c : {SalCol::TaxType, SalCol::STaxRate, SalCol::STaxVal})
                hideCol(c);
    });
}

void FrmSalesPhrmI::hideCol(SalCol col)
{
    FG->SetColWidth(int(col), 0);
}

void FrmSalesPhrmI::PopLists()
{
    Step(QStringLiteral("Populating "), [&] {
        lib::AppState& s = App::state();
        for (QComboBox* c : {CboTax, CmbFrieghtType, CboGdn, CboCost, CboArea, CmbParty, CboSalName})
            c->clear();
        for (const TaxTypeItem& t : kTaxTypes)
            lib::AddCboItem(CboTax, QString::fromLatin1(t.name), t.code);
        CboTax->setCurrentIndex(0);
        CmbFrieghtType->addItems({QStringLiteral("To Pay"), QStringLiteral("Paid")});
        auto fill = [&](QComboBox* c, const QString& sql, const char* id, const char* name) {
            for (auto rs = s.cnMaster.OpenRecordset(sql, {s.intNewId}); !rs.EOF_(); rs.MoveNext())
                lib::AddCboItem(c, rs[QString::fromLatin1(name)].toString(), std::int32_t(rs[QString::fromLatin1(id)].toInt()));
        };
        fill(CboGdn, QStringLiteral("Select * from GdnMst where NewId = ? Order by GdnName"), "GdnId", "GdnName");
        fill(CboCost, QStringLiteral("Select * from CostMst where NewId = ? Order by CostName"), "CostId", "CostName");
        fill(CboArea, QStringLiteral("Select * from AreaMst where NewId = ? Order by AreaName"), "AreaId", "AreaName");
        // The cash account: the last "Cash Account" in name order among the party accounts.
        for (auto rs = s.cnMaster.OpenRecordset(
                 QStringLiteral("Select ActId, ActName from ActMst, ActGrpMst where ActMst.NewId = ? And "
                                "ActMst.ActGrpId = ActGrpMst.ActGrpId and ActId <> 13 and ActId <> 14 And "
                                "ActGrpType in ('ASST', 'LIAB', 'EMPY', 'PRTY', 'CASH') order by ActName"),
                 {s.intNewId});
             !rs.EOF_(); rs.MoveNext())
            if (rs[1].toString().trimmed().compare(QLatin1String("Cash Account"), Qt::CaseInsensitive) == 0)
                intCashActId = int(rs[0].toInt());
        fill(CmbParty,
             QStringLiteral("Select ActId, ActName from ActMst, ActGrpMst where ActMst.NewId = ? And "
                            "ActMst.ActGrpId = ActGrpMst.ActGrpId and ActId <> 13 And "
                            "ActGrpType in ('ASST', 'LIAB', 'EMPY', 'PRTY', 'CASH') order by ActName"),
             "ActId", "ActName");
        fill(CboSalName, QStringLiteral("Select ActId, ActName from ActMst where NewId = ? And ActGrpId = 23 Order by ActName"),
             "ActId", "ActName");
        for (QComboBox* c : {CmbParty, CboSalName, CboArea})
            c->setCurrentIndex(-1);
    });
}

void FrmSalesPhrmI::setHidden(QWidget* control, bool hidden)
{
    control->setHidden(hidden);
    if (QLabel* cap = CaptionOf(control))
        cap->setHidden(hidden);
}

void FrmSalesPhrmI::SetWalkIn()
{
    Step(QStringLiteral("Set Default "), [&] {
        if (pubSalCash != 1) {
            fremDoctor->hide();
            return;
        }
        fremDoctor->show();
        for (QLabel* l : {lblDoctor, lblPatient, LblDrName, LblPatName})
            l->hide();
        for (QWidget* w : std::initializer_list<QWidget*>{
                 TxtDueDays, DTPDueDate, TxtDcNo, CmdDC, DTPDCDate, TxtDestination, CboArea, DTPDispDocDate, TxtDispTrue,
                 TxtSalCode, CboSalName, TxtOrderNo, DTPOrderDate, TxtDispDocNo, CboCost, CboGdn, TxtTermDelevary,
                 LblNetPrft, ChkUpStk, CmbFrieghtType, TxtFrieghtValue, LblTotFG, CboTax, TxtSTaxRate, TxtSTaxVal,
                 TxtFGRate, TxtFGVal, lblFGCaption})
            setHidden(w, true);
        for (SalCol c : {SalCol::FreeQty, SalCol::ActRate, SalCol::Amount, SalCol::AddOnFG, SalCol::AddOth, SalCol::LessOth,
                         SalCol::BatchBal, SalCol::NoCtrl, SalCol::BatchRate, SalCol::PrdEntId, SalCol::MRP, SalCol::TaxCode,
                         SalCol::MRPBase, SalCol::Profit, SalCol::PurRate, SalCol::DcNo, SalCol::DcId})
            hideCol(c);
        ClrCashSalFlds(bill_, opt_, nullptr);
        showWalkInReset();
    });
}

void FrmSalesPhrmI::SetCostGdn()
{
    Step(QStringLiteral("SetCostGdn "), [&] {
        lib::AppState& s = App::state();
        const auto row = settings::FindLclCostSet(s.cnSetting, s.intNewId, sys::ComputerName());
        if (row) {
            lib::SelCboItem(CboCost, row->costId, QString());
            lib::SelCboItem(CboGdn, row->gdnId, QString());
            ui::SetTag(CboCost, QString::number(row->costId));
            ui::SetTag(CboGdn, QString::number(row->gdnId));
            intGdnId = row->gdnId;
            return;
        }
        ui::MsgBox(QStringLiteral("You had set Godown and Cost Center name for this computer. ") +
                       QStringLiteral("Please goto menu 'Utilities\\Settings - Rounding, Printing & Others' in "
                                      "'Printer/Other' section ") +
                       QStringLiteral("and click on 'Computer wise setting'.") +
                       QStringLiteral("In 'Computer name type your computer name, and select the one godown and cost "
                                      "center and save"),
                   ui::vbInformation, QStringLiteral("Information message"));
        ui::MsgBox(QStringLiteral("You had not set Cost center and Godown for this computer. The first Cost center and "
                                  "Godown will be considered."),
                   ui::vbInformation, QStringLiteral("Information message"));
        if (CboCost->count() > 0)
            CboCost->setCurrentIndex(0);
        if (CboGdn->count() > 0)
            CboGdn->setCurrentIndex(0);
        ui::SetTag(CboCost, QString::number(ItemData(CboCost)));
        ui::SetTag(CboGdn, QString::number(ItemData(CboGdn)));
        intGdnId = ItemData(CboGdn);
    }, QStringLiteral("Information Message"));
}

void FrmSalesPhrmI::SetHdrMaxLen()
{
    const std::pair<QLineEdit*, int> lengths[] = {{TxtDocPrefix, 20}, {TxtOrderNo, 20},    {TxtDispTrue, 50},
                                                  {TxtDispDocNo, 20}, {TxtDestination, 50}, {TxtTermDelevary, 50},
                                                  {TxtDcNo, 20}};
    for (const auto& [box, length] : lengths)
        box->setMaxLength(length);
}

void FrmSalesPhrmI::SetDefault()
{
    Step(QStringLiteral("Set Default "), [&] {
        lib::AppState& s = App::state();
        fremDoctor->setEnabled(true);
        for (QWidget* w : std::initializer_list<QWidget*>{cmdUp, cmdDown, TxtDocNo, TxtDocPrefix, CmdNew, cmdClose,
                                                          CmdSearch, CmdCancel})
            w->setEnabled(true);
        lib::SetDtpDefault(this);
        for (QObject* o : std::initializer_list<QObject*>{TxtDcNo, TxtParty, LblDrName})
            ui::SetTag(o, QString());
        CmbParty->setCurrentIndex(-1);
        CmbParty->setEditText(QString());
        lblDoctor->clear();
        lblPatient->clear();
        const bool footer = opt_.iTaxPos != 2;
        for (QWidget* w : std::initializer_list<QWidget*>{CboTax, TxtSTaxRate, TxtSTaxVal})
            w->setHidden(!footer);
        for (QWidget* w : std::initializer_list<QWidget*>{lblFGCaption, TxtFGRate, TxtFGVal})
            w->setHidden(opt_.iTaxPos != 1);
        bill_ = SalesBill();
        bill_.header.docId = intLocalDocId;
        keys_ = SalesBillKeys();
        lngTrnId = 0;
        intGdnId = 0;
        binding_->Show();
        if (CboCost->count() > 0) {
            CboCost->setCurrentIndex(0);
            ui::SetTag(CboCost, QString::number(ItemData(CboCost)));
        }
        if (CboGdn->count() > 0) {
            CboGdn->setCurrentIndex(0);
            ui::SetTag(CboGdn, QString::number(ItemData(CboGdn)));
            intGdnId = ItemData(CboGdn);
        }
        blnNewBill = false;
        CmbFrieghtType->setCurrentIndex(CmbFrieghtType->count() > 0 ? 0 : -1);
        CboTax->setCurrentIndex(CboTax->count() > 0 ? 0 : -1);
        optCash->setChecked(true);
        optCash_Click();
        TxtDocPrefix->setText(
            lib::GetScalar(s.cnYear,
                           QStringLiteral("Select DocPref from SP where NewId = ? And OldId = ? And DocId = ? Order by DocDate Desc"),
                           {s.intNewId, s.intOldId, intLocalDocId})
                .toString());
        SetWalkIn();
        keys_.billDate = DTPDate->date();
        SetCostGdn();
    });
    ResetPatient();
}

// --- reading and showing the document -------------------------------------------------------

void FrmSalesPhrmI::readHeader()
{
    SalesHeader& h = bill_.header;
    h.docId = intLocalDocId;
    h.docPref = TxtDocPrefix->text();
    h.docNoEmpty = TxtDocNo->text().trimmed().isEmpty();
    h.docNo = std::int32_t(db::Val(TxtDocNo->text()));
    h.docDate = DTPDate->date();
    h.dueDate = DTPDueDate->date();
    h.dueDateShown = !DTPDueDate->isHidden() && !DTPDate->isHidden();
    h.dueDays = int(db::Val(TxtDueDays->text()));
    h.cash = optCash->isChecked();
    h.partyId = TagId(TxtParty);
    h.partyName = CmbParty->currentText();
    h.gdnId = TagId(CboGdn);
    h.costId = TagId(CboCost);
    h.sManId = TagId(TxtSalCode);
    h.salCode = TxtSalCode->text();
    h.areaId = TagId(CboArea);
    h.dontUpdateStock = ChkUpStk->isChecked();
    h.dcNo = TxtDcNo->text();
    h.dcgrn = TagId(TxtDcNo);
    h.dcDate = DTPDCDate->date();
    h.orderNo = TxtOrderNo->text();
    h.orderDate = DTPOrderDate->date();
    h.dispThrough = TxtDispTrue->text();
    h.dispDocNo = TxtDispDocNo->text();
    h.dispDocDate = DTPDispDocDate->date();
    h.destination = TxtDestination->text();
    h.termsDelivery = TxtTermDelevary->text();
    h.remark = txtRmk->text();
    h.doctorName = CboDrName->currentText();
    h.patientName = CboPatName->currentText();
}

void FrmSalesPhrmI::readCharges()
{
    SalesFooter& f = bill_.footer;
    for (const auto& [box, code] : charges_)
        f.Box(code) = Num(box);
    f.taxType = ItemData(CboTax);
    f.freightType = CmbFrieghtType->currentIndex() + 1;
    f.freightVal = Num(TxtFrieghtValue);
}

void FrmSalesPhrmI::ShowLines()
{
    if (binding_)
        binding_->Show();
}

void FrmSalesPhrmI::showWalkInReset()
{
    if (pubSalCash != 1)
        return;
    const SalesHeader& h = bill_.header;
    showing_ = true;
    TxtDueDays->setText(QString::number(h.dueDays));
    TxtDcNo->setText(h.dcNo);
    TxtDispTrue->setText(h.dispThrough);
    TxtSalCode->setText(h.salCode);
    TxtOrderNo->setText(h.orderNo);
    TxtDispDocNo->setText(h.dispDocNo);
    TxtTermDelevary->setText(h.termsDelivery);
    TxtDestination->setText(h.destination);
    TxtFrieghtValue->setText(QStringLiteral("0"));
    for (QLineEdit* b : {TxtSTaxRate, TxtSTaxVal, TxtFGRate, TxtFGVal})
        b->setText(QStringLiteral("0"));
    for (QComboBox* c : {CboArea, CboSalName, CmbFrieghtType, CboTax})
        c->setCurrentIndex(-1);
    ChkUpStk->setChecked(false);
    showing_ = false;
}

void FrmSalesPhrmI::showTotals()
{
    const SalesFooter& f = bill_.footer;
    showing_ = true;
    for (const auto& [box, code] : charges_)
        if (db::Val(box->text()) != f.Box(code) || box->text().isEmpty())
            box->setText(Amt(f.Box(code)));
    if (pubSalCash != 1) {
        const int taxIndex = CboTax->findData(f.taxType);
        if (taxIndex != CboTax->currentIndex())
            CboTax->setCurrentIndex(taxIndex);
    }
    LblGross->setText(Amt(f.gross));
    LblNet->setText(Amt(f.net));
    LblRndNet->setText(Amt(f.rndNet));
    LblRound->setText(Amt(f.round));
    LblTotFG->setText(Amt(f.totFG));
    LblTotMRP->setText(f.hasLines ? lib::NumText(f.totMRP) : QString());
    LblNetPrft->setText(f.hasLines ? Amt(f.netPrft) : QString());
    showing_ = false;
    showWalkInReset();
}

void FrmSalesPhrmI::CalBillTot()
{
    readHeader();
    readCharges();
    const lib::AppState& s = App::state();
    const std::vector<lib::LibError> errors = entries::CalBillTot(bill_, opt_, [&s](double net) {
        return lib::RoundNetAmt(App::state().cnSystem, s.intNewId, net);
    });
    for (const lib::LibError& e : errors)
        StepBox(QStringLiteral("Validating "), e);
    ShowLines();
    showTotals();
}

// --- charge boxes ---------------------------------------------------------------------------

namespace {

// The label whose number must not be 0 before a typed change of the box is taken.
bool GuardOf(int code)
{
    return code == kChgSTaxRate || code == kChgSTaxVal;
}

} // namespace

QLineEdit* FrmSalesPhrmI::chargeBoxOf(int code) const
{
    for (const auto& [box, c] : charges_)
        if (c == code)
            return box;
    return nullptr;
}

void FrmSalesPhrmI::takeCharge(int code)
{
    SalesFooter& f = bill_.footer;
    const double typed = Num(chargeBoxOf(code));
    if (f.stored[code] != typed && f.chgBox == code) {
        f.stored[code] = typed;
        CalBillTot();
    }
}

void FrmSalesPhrmI::chargeChanged(int code)
{
    if (showing_)
        return;
    const QLabel* guard = GuardOf(code) ? LblTotMRP : (code == kChgFGRate || code == kChgFGVal) ? LblTotFG : LblGross;
    if (db::Val(guard->text()) != 0)
        takeCharge(code);
}

void FrmSalesPhrmI::chargeLeft(int code)
{
    takeCharge(code);
    QLineEdit* box = chargeBoxOf(code);
    showing_ = true;
    box->setText(Amt(Num(box)));
    showing_ = false;
}

bool FrmSalesPhrmI::chargeKey(int code, int keyAscii)
{
    const bool enter = keyAscii == 13;
    if (!enter)
        bill_.footer.chgBox = code;
    const bool inclusiveFooter = opt_.TaxInFooter() && ItemData(CboTax) == kTaxVATI;
    if ((code == kChgDiscRate || code == kChgDiscVal) && inclusiveFooter)
        return false;
    if ((code == kChgDiscVal || code == kChgAOVal || code == kChgLOVal || code == kChgSTaxVal) &&
        db::Val(LblGross->text()) == 0)
        return false;
    if (code == kChgFGVal && db::Val(LblTotFG->text()) == 0)
        return false;
    return enter || keyAscii == 8 || (keyAscii >= 46 && keyAscii <= 57);
}

bool FrmSalesPhrmI::eventFilter(QObject* watched, QEvent* e)
{
    if (headerKey(watched, e))
        return true;
    if (e->type() == QEvent::KeyPress) {
        const auto it = charges_.find(qobject_cast<QLineEdit*>(watched));
        if (it != charges_.end()) {
            auto* k = static_cast<QKeyEvent*>(e);
            if (k->key() == Qt::Key_Delete) {
                bill_.footer.chgBox = it->second;
                return false;
            }
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)
                return false;
            const QString text = k->text();
            if (text.isEmpty())
                return false;   // arrows, function keys: not characters
            const int code = k->key() == Qt::Key_Backspace ? 8 : text.at(0).unicode();
            return !chargeKey(it->second, code);
        }
    }
    return ui::Form::eventFilter(watched, e);
}

// --- party and activation -------------------------------------------------------------------

void FrmSalesPhrmI::partyChosen()
{
    const std::int32_t id = ItemData(CmbParty);
    ui::SetTag(TxtParty, id > 0 ? QString::number(id) : QString());
}

bool FrmSalesPhrmI::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate)
        Activated();
    return ui::Form::event(e);
}

void FrmSalesPhrmI::Activated()
{
    if (!loaded_ || !blnFirstAct || pubSalCash != 1)
        return;
    blnFirstAct = false;
    if (intCashActId > 0) {
        DTPDate->setDate(QDate::currentDate());
        lib::SelCboItem(CmbParty, intCashActId, QString());
        if (CboPatName->isEnabled() && !fremDoctor->isHidden())
            CboPatName->setFocus();
    }
}

void FrmSalesPhrmI::keyPressEvent(QKeyEvent* e)
{
    if (FunctionKey(e->key()))
        return;
    ui::Form::keyPressEvent(e);
}

// --- commands -------------------------------------------------------------------------------

void FrmSalesPhrmI::CmdNew_Click()
{
    Step(QStringLiteral("(New Click) "), [&] {
        lib::AppState& s = App::state();
        TxtDocNo->setText(QString::number(NextDocNo(s.cnYear, s.intNewId, s.intOldId, intLocalDocId, TxtDocPrefix->text())));
        if (lngTrnId > 0) {
            // A saved bill is on the form: the new one starts empty, as a new number typed does.
            StartNewBill();
        } else {
            blnNewBill = true;
            keys_ = SalesBillKeys();
            keys_.billDate = DTPDate->date();
            lib::UnlockForm(this);
            for (QWidget* w : std::initializer_list<QWidget*>{cmdUp, cmdDown, CmdNew, CmdEdit, CmdDelete, CmdSearch,
                                                              cmdPrint, TxtDocPrefix, TxtDocNo})
                w->setEnabled(false);
        }
        if (pubSalCash == 1 && intCashActId > 0) {
            DTPDate->setDate(QDate::currentDate());
            lib::SelCboItem(CmbParty, intCashActId, QString());
            partyChosen();
            if (CboPatName->isEnabled() && !fremDoctor->isHidden())
                CboPatName->setFocus();
        }
        CalBillTot();
    });
}

void FrmSalesPhrmI::cmdSave_Click()
{
    if (!ui::CommitOpenEdits(this))
        return;
    SaveBill();
    if (intCashActId > 0 && pubSalCash == 1 && blnSaveOk) {
        CmdNew_Click();
        SetCaption(QStringLiteral("Sales Bill/ Invoice - Walk In"));
        CboPatName->setCurrentIndex(-1);
        CboPatName->setEditText(QStringLiteral("Walk In"));
    }
}

void FrmSalesPhrmI::SaveBill()
{
    blnSaveOk = false;
    FG->CancelEdit();
    readHeader();
    readCharges();
    lib::Result<BillCheck> check = BillValid(bill_, keys_, [](const QString& text, const QString& title) {
        return ui::MsgBox(text, ui::vbYesNo, title) == ui::vbYes;
    });
    DTPDate->setDate(bill_.header.docDate);
    TxtDueDays->setText(QString::number(bill_.header.dueDays));
    auto focusLine = [this](int line) {
        if (line >= 0)
            FG->SetRow(line + 1);
    };
    if (!check) {
        if (check.refusal().text.isEmpty())
            FG->setFocus();
        else
            lib::ShowRefusal(this, check.refusal());
        focusLine(check->line);
        return;
    }
    SalesBillWise billWise;
    if (!GatherBillWise(billWise))
        return;
    const lib::Result<SalesBillKeys> saved = entries::SaveBill(bill_, keys_, opt_, check.value(), &billWise);
    TxtDocNo->setText(QString::number(bill_.header.docNo));
    if (!saved) {
        lib::ShowRefusal(this, saved.refusal());
        if (saved.refused(SaveRefused::BillDeleted))
            App::state().dtWorkDate = bill_.header.docDate;
        return;
    }
    keys_ = saved.value();
    lngTrnId = keys_.spId;
    lngTemp = lngTrnId;
    blnSaveOk = true;
    if (pubSalCash == 1)
        SavePatForBill(lngTrnId, bill_.header.docDate);
    // Printing hands over the bill and its rounded net in words, the amount it posts.
    printing::PrintHandOver::Get().lngPrnTrnId = lngTrnId;
    printing::PrintHandOver::Get().strAmtInWords = printing::QnToWords(bill_.footer.rndNet, 0);
    App::state().dtWorkDate = bill_.header.docDate;
    lib::ClearLockForm(this);
    lib::ClearForm(this);
    SetDefault();
    if (TxtDocPrefix->isEnabled() && TxtDocPrefix->isVisible())
        TxtDocPrefix->setFocus();
}

} // namespace entries
