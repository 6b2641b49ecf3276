// The counter window: its controls, the queue view, the pending list, Start, Finalise Bill,
// Cancel, Close and the customer added by F3.

#include "entries/counter/FrmSalCounter.h"
#include "lib/YearPickers.h"

#include "entries/counter/CounterLine.h"
#include "entries/counter/FrmPatInfo.h"
#include "entries/document/EntryWindow.h"
#include "entries/document/WindowSteps.h"
#include "lib/AppState.h"
#include "lib/LibDates.h"
#include "lib/LibFun01.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ModalDialog.h"
#include "platform/ui/MsgBox.h"

#include <QCloseEvent>
#include <QDateEdit>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace entries::counter {

using docwin::Step;

namespace {

// An entry box for the footer's rates and values. The pattern limits the characters, not their
// order: "1.2/3" passes as well as "12.5", so the text need not be a number. The validator has the
// box as its parent and is deleted with it.
QLineEdit* NumberBox(QWidget* parent, const char* name)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setAlignment(Qt::AlignRight);
    box->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[./0-9]*")), box));
    return box;
}

QLabel* NamedLabel(QWidget* parent, const char* name, const QString& text = QString())
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

} // namespace

// Only builds the controls; the queue, the tax base and the ticker's entries are read by
// Form_Load, which has to run before the window is used.
FrmSalCounter::FrmSalCounter(QWidget* parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("FrmSalCounter"));
    setWindowTitle(QStringLiteral("Counter Sales"));
    BuildLayout();
}

FrmSalCounter::~FrmSalCounter() = default;

void FrmSalCounter::BuildLayout()
{
    DTPDate = new QDateEdit(this);
    DTPDate->setObjectName(QStringLiteral("DTPDate"));
    DTPDate->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    CmdStart = ui::NamedButton(this, "CmdStart", "&Start");
    TxtCustNo = new QLineEdit(this);
    TxtCustNo->setObjectName(QStringLiteral("TxtCustNo"));
    TxtCustNo->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), TxtCustNo));
    CmdFinBil = ui::NamedButton(this, "CmdFinBil", "&Finalise Bill");
    CmdSave = ui::NamedButton(this, "CmdSave", "&Save");
    // The doubled ampersand shows as one; the single one makes P the shortcut key.
    CmdPrint = ui::NamedButton(this, "CmdPrint", "Save && &Print");
    CmdCancel = ui::NamedButton(this, "CmdCancel", "&Cancel");
    CmdClose = ui::NamedButton(this, "CmdClose", "C&lose");
    LVWCust = new QTreeWidget(this);
    LVWCust->setObjectName(QStringLiteral("LVWCust"));
    LVWCust->setHeaderLabels({QStringLiteral("SrNo"), QStringLiteral("CustNo"), QStringLiteral("Patient Name"),
                              QStringLiteral("Amount"), QStringLiteral("PatId")});
    LVWCust->setRootIsDecorated(false);
    LVWCust->setColumnWidth(0, 0);
    LVWCust->setColumnWidth(1, ui::TwipsToPixels(600));
    LVWCust->setColumnWidth(2, ui::TwipsToPixels(1500));
    // The serial number and the ticket id are kept in the rows but not shown. The column numbers
    // here must match those written by FillPendingList and read by RefreshCustAmt.
    LVWCust->setColumnHidden(0, true);
    LVWCust->setColumnHidden(4, true);
    Fg = new ui::FlexGrid(this);
    Fg->setObjectName(QStringLiteral("Fg"));
    LblPatName = NamedLabel(this, "LblPatName");
    LblDrName = NamedLabel(this, "LblDrName");
    LblGross = NamedLabel(this, "LblGross");
    LblNet = NamedLabel(this, "LblNet");
    LblToDayAmt = NamedLabel(this, "LblToDayAmt");
    TxtDiscRate = NumberBox(this, "TxtDiscRate");
    TxtDiscVal = NumberBox(this, "TxtDiscVal");
    TxtSTaxRate = NumberBox(this, "TxtSTaxRate");
    TxtSTaxVal = NumberBox(this, "TxtSTaxVal");
    TxtAORate = NumberBox(this, "TxtAORate");
    TxtAOVal = NumberBox(this, "TxtAOVal");
    TxtLORate = NumberBox(this, "TxtLORate");
    TxtLOVal = NumberBox(this, "TxtLOVal");
    txtRmk = new QLineEdit(this);
    txtRmk->setObjectName(QStringLiteral("txtRmk"));
    lblExpiring = NamedLabel(this, "lblExpiring", QStringLiteral("Expiring by"));
    // A QLabel has no clicked signal, so eventFilter watches this one for the mouse.
    lblExpiring->installEventFilter(this);
    picExpiring = NamedLabel(this, "picExpiring");
    QFont courier(QStringLiteral("Courier"));
    // If Courier is not installed, the hint asks for another typewriter face; with characters of
    // equal width the scrolling text moves in even steps.
    courier.setStyleHint(QFont::TypeWriter);
    picExpiring->setFont(courier);
    // The timer stays idle until FillExpList has loaded the entries and starts it.
    Timer1 = new QTimer(this);
    connect(Timer1, &QTimer::timeout, this, [this] { TickerTick(); });

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Date :"), this));
    top->addWidget(DTPDate);
    top->addWidget(CmdStart);
    top->addWidget(new QLabel(QStringLiteral("Patient :"), this));
    top->addWidget(LblPatName, 1);
    top->addWidget(new QLabel(QStringLiteral("Doctor :"), this));
    top->addWidget(LblDrName, 1);
    auto* middle = new QHBoxLayout;
    middle->addWidget(Fg, 4);
    middle->addWidget(LVWCust, 1);
    auto* footer = new QGridLayout;
    footer->addWidget(new QLabel(QStringLiteral("Gross"), this), 0, 0);
    footer->addWidget(LblGross, 0, 1);
    footer->addWidget(new QLabel(QStringLiteral(" Discount "), this), 0, 2);
    footer->addWidget(TxtDiscRate, 0, 3);
    footer->addWidget(TxtDiscVal, 0, 4);
    footer->addWidget(new QLabel(QStringLiteral("Tax"), this), 0, 5);
    footer->addWidget(TxtSTaxRate, 0, 6);
    footer->addWidget(TxtSTaxVal, 0, 7);
    footer->addWidget(new QLabel(QStringLiteral("Add Other"), this), 1, 2);
    footer->addWidget(TxtAORate, 1, 3);
    footer->addWidget(TxtAOVal, 1, 4);
    footer->addWidget(new QLabel(QStringLiteral("Less Other"), this), 1, 5);
    footer->addWidget(TxtLORate, 1, 6);
    footer->addWidget(TxtLOVal, 1, 7);
    footer->addWidget(new QLabel(QStringLiteral("Current Net :"), this), 2, 0);
    footer->addWidget(LblNet, 2, 1);
    footer->addWidget(new QLabel(QStringLiteral("Todays Total Amount :"), this), 2, 2);
    footer->addWidget(LblToDayAmt, 2, 3);
    footer->addWidget(new QLabel(QStringLiteral("Narration"), this), 2, 4);
    footer->addWidget(txtRmk, 2, 5, 1, 3);
    auto* ticker = new QHBoxLayout;
    ticker->addWidget(lblExpiring);
    ticker->addWidget(picExpiring, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(new QLabel(QStringLiteral("Cust No :"), this));
    buttons->addWidget(TxtCustNo);
    buttons->addWidget(CmdFinBil);
    buttons->addStretch();
    for (QPushButton* b : {CmdSave, CmdPrint, CmdCancel, CmdClose})
        buttons->addWidget(b);
    auto* all = new QVBoxLayout(this);
    all->addLayout(top);
    all->addLayout(middle, 1);
    all->addLayout(footer);
    all->addLayout(ticker);
    all->addLayout(buttons);
    resize(ui::TwipsToPixels(11940), ui::TwipsToPixels(7170));

    connect(CmdStart, &QPushButton::clicked, this, [this] { CmdStart_Click(); });
    connect(CmdFinBil, &QPushButton::clicked, this, [this] { CmdFinBil_Click(); });
    connect(CmdSave, &QPushButton::clicked, this, [this] { CmdSave_Click(); });
    connect(CmdPrint, &QPushButton::clicked, this, [this] { CmdPrint_Click(); });
    connect(CmdCancel, &QPushButton::clicked, this, [this] { CmdCancel_Click(); });
    connect(CmdClose, &QPushButton::clicked, this, [this] { CmdClose_Click(); });
    lib::KeepInYear(DTPDate);
    // The position in this list is the field number passed to FooterEdited, 0 for TxtDiscRate up
    // to 7 for TxtLOVal, so the order must not change on its own.
    const QList<QLineEdit*> boxes{TxtDiscRate, TxtDiscVal, TxtSTaxRate, TxtSTaxVal, TxtAORate, TxtAOVal, TxtLORate, TxtLOVal};
    for (int i = 0; i < boxes.size(); ++i)
        connect(boxes[i], &QLineEdit::editingFinished, this, [this, i] { FooterEdited(i); });
    // Escape thereby acts as a click on Close, which asks before it leaves.
    ui::SetCancelButton(this, CmdClose);
    SetupCounterGrid();
}

// Worked out from the date box at each call. The box is disabled once the counter is started, so
// queue reads and the bill then use the same day.
CounterDay FrmSalCounter::Day() const
{
    return CounterDay::Current(DTPDate->date());
}

QString FrmSalCounter::TickerView() const
{
    return tickerView_;
}

void FrmSalCounter::Form_Load()
{
    // The queue is prepared before anything on this window reads it.
    Step(QStringLiteral("Loading "), [&] { PrepareQueue(); }, kCounterStepTitle);
    Step(QStringLiteral("Loading "), [&] { intTaxBase = ReadTaxBase(App::state().intNewId, App::state().intOldId); },
         kCounterStepTitle);
    ResetCounter();
    SetStarted(false);
    // Both are set before FillExpList, which uses the months for the caption and the entries and
    // the speed for the timer.
    iExpMnth = 3;
    iSpeed = 125;
    FillExpList();
}

// Returns the window to having no ticket loaded, on load and again after each saved bill. With
// blnFinalise false, Save and Save & Print return at once until a ticket is loaded.
void FrmSalCounter::ResetCounter()
{
    Fg->CancelEdit();
    LblPatName->clear();
    LblDrName->clear();
    // After a bill the counter is still running and must stay on its chosen day; the default work
    // date is set only before Start.
    if (!blnStarted)
        DTPDate->setDate(lib::GetDefWorkDt());
    intLastEdit = -1;
    for (double& r : remembered_)
        r = -1;
    blnFinalise = false;
    lngSalCntId = 0;
    CmdClose->setEnabled(true);
}

void FrmSalCounter::SetStarted(bool started)
{
    blnStarted = started;
    // The list type is spelled out because the pointers are of different classes and a plain
    // braced list would have no common type.
    for (QWidget* w : std::initializer_list<QWidget*>{Fg, TxtCustNo, CmdFinBil, CmdCancel, LVWCust, TxtDiscRate, TxtDiscVal,
                                                      TxtSTaxRate, TxtSTaxVal, TxtAORate, TxtAOVal, TxtLORate, TxtLOVal,
                                                      txtRmk})
        w->setEnabled(started);
    DTPDate->setEnabled(!started);
    CmdStart->setEnabled(!started);
    // Off in both states: CmdFinBil_Click turns these two on once a ticket with lines is in the
    // grid.
    CmdSave->setEnabled(false);
    CmdPrint->setEnabled(false);
}

void FrmSalCounter::CmdStart_Click()
{
    lib::FitInYear(DTPDate);   // a day clicked to start without leaving the date box
    // This comes before setFocus below, as a disabled grid cannot take the focus.
    SetStarted(true);
    FillPendingList();
    ShowQueue();
    Fg->setFocus();
}

void FrmSalCounter::ShowQueue()
{
    std::vector<TicketLine> lines;
    // Without a ticket id this reads the lines of the whole day; CmdFinBil_Click passes an id to
    // get one ticket's lines.
    Step(QStringLiteral("Displaying "), [&] { lines = OpenLines(Queue::Work(), Day()); }, kCounterStepTitle);
    FillGrid(std::move(lines));
}

void FrmSalCounter::FillPendingList()
{
    // Clearing deletes the old items, which the tree owns; without it each refill would list the
    // customers again.
    LVWCust->clear();
    std::vector<PendingCustomer> list;
    Step(QStringLiteral("Displaying "), [&] { list = PendingList(Queue::Work(), Day()); }, kCounterStepTitle);
    int n = 0;
    for (const PendingCustomer& c : list) {
        auto* item = new QTreeWidgetItem(LVWCust);
        item->setText(0, QString::number(++n));
        item->setText(1, QString::number(c.custNo));
        item->setText(2, c.patName);
        item->setText(3, lib::FmtAmt(c.amount));
        item->setText(4, QString::number(c.salCntId));
        item->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
    }
}

// Recomputes the amounts from the lines in memory, without reading the queue again. Lines are
// matched by customer number and those without a product are skipped: totals of 50 and 30.5 for
// customer 4 give 80.5, and a customer with no matching line gets 0.
void FrmSalCounter::RefreshCustAmt()
{
    for (int i = 0; i < LVWCust->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = LVWCust->topLevelItem(i);
        const int custNo = item->text(1).toInt();
        double sum = 0;
        for (const TicketLine& l : lines_)
            if (l.custNo == custNo && l.prdId > 0)
                sum += LineTotal(l);
        item->setText(3, lib::FmtAmt(sum));
    }
}

void FrmSalCounter::CmdFinBil_Click()
{
    // A line typed but not left yet is stored on its ticket first, as leaving its row would:
    // the ticket loaded next is read back from the queue.
    if (!Fg->CommitOpenEdit() || !CheckAndSaveLine(Fg->Row()))
        return;
    // An empty box gives 0, and so does a number too large for an int; both lead to the message
    // below.
    const int custNo = TxtCustNo->text().toInt();
    if (custNo <= 0) {
        ui::MsgBox(QStringLiteral("Enter Customer No."), ui::vbInformation, QStringLiteral("Message"));
        TxtCustNo->setFocus();
        return;
    }
    std::optional<Ticket> ticket;
    Step(QStringLiteral("Displaying "), [&] {
        // An id of 0 or less means no open ticket has this number that day; ticket then stays
        // empty, and the names are cleared and the id set to 0 below.
        const std::int32_t id = FindOpenTicket(Queue::Work(), Day(), custNo);
        if (id > 0)
            ticket = ReadTicket(Queue::Work(), id);
    }, kCounterStepTitle);
    LblPatName->setText(ticket ? ticket->patName : QString());
    LblDrName->setText(ticket ? ticket->drName : QString());
    lngSalCntId = ticket ? ticket->salCntId : 0;
    std::vector<TicketLine> lines;
    // Skipped without a ticket, so the empty list passed on empties the grid.
    if (lngSalCntId > 0)
        Step(QStringLiteral("Displaying "), [&] { lines = OpenLines(Queue::Work(), Day(), lngSalCntId); }, kCounterStepTitle);
    FillGrid(std::move(lines));
    // The member is tested because the local list was moved into FillGrid.
    if (lines_.empty())
        return;
    CmdSave->setEnabled(true);
    CmdPrint->setEnabled(true);
    // This goes with the two buttons: their handlers check the flag themselves and do nothing
    // while it is false.
    blnFinalise = true;
}

// Leaves the single ticket and shows the whole day again. SaveBill's callers also use it after a
// bill, and SaveBill itself when the ticket was taken elsewhere, so grid and pending list are both
// read afresh.
void FrmSalCounter::CmdCancel_Click()
{
    blnFinalise = false;
    ShowQueue();
    FillPendingList();
    CmdSave->setEnabled(false);
    CmdPrint->setEnabled(false);
}

void FrmSalCounter::CmdClose_Click()
{
    // No is the default: Escape then Enter by habit keeps the counter's bills on the window.
    if (ui::MsgBox(QStringLiteral("Are you sure to exit?"), ui::vbQuestion | ui::vbYesNo | ui::vbDefaultButton2, QString()) !=
        ui::vbYes)
        return;
    Timer1->stop();
    ui::Unload(this);
}

// A close that does not start at the Close button arrives here directly, so the ticker is stopped
// here as well.
void FrmSalCounter::closeEvent(QCloseEvent* e)
{
    Timer1->stop();
    ui::Form::closeEvent(e);
}

// Runs the patient dialog in counter mode; the dialog itself stores the customer, through the free
// function of the same name. Does nothing before Start.
void FrmSalCounter::AddCustomer()
{
    if (!blnStarted)
        return;
    FrmPatInfo dlg(this);
    dlg.intDecide = 1;
    dlg.PatSPId = 0;
    dlg.counterDate = DTPDate->date();
    // Form_Load reads the mode and the counter date, so both are set before this call.
    dlg.Form_Load();
    ui::ExecModal(dlg);
    // The dialog is a local object, so its members can still be read after it closes. Only the
    // pending list is refilled; the grid and a line being typed there are left alone.
    if (dlg.blnAddNew)
        FillPendingList();
}

void FrmSalCounter::keyPressEvent(QKeyEvent* e)
{
    // F3 arrives here only if the control with the focus has not used the key itself.
    if (e->key() == Qt::Key_F3) {
        AddCustomer();
        return;
    }
    ui::Form::keyPressEvent(e);
}

bool FrmSalCounter::eventFilter(QObject* watched, QEvent* e)
{
    // Any mouse button counts, on its release. The event is still passed on below, so the label
    // handles it as usual.
    if (watched == lblExpiring && e->type() == QEvent::MouseButtonRelease)
        lblExpiring_Click();
    return ui::Form::eventFilter(watched, e);
}

} // namespace entries::counter
