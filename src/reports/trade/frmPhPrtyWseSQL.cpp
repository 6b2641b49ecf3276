/*
 * Shows a party's documents in a list and steps through the parties, or prints the whole set
 * unseen. Form_Load does the setting up once: it takes the choices from the opener, picks the
 * columns, and builds the list of parties, through a work run when all are asked. After that the
 * position in this list is the shared state: the buttons and the print loop move it, and FillParty
 * redraws from it. intDecide must be set before Form_Load, and Form_Load must run before the
 * window is shown for the hidden print to close itself.
 */
#include "reports/trade/frmPhPrtyWseSQL.h"

#include "lib/AppState.h"
#include "lib/LibDates.h"
#include "lib/LibErrors.h"
#include "platform/sys/Clock.h"
#include "platform/ui/Form.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Tag.h"
#include "printing/text/mdlQNWLvwPrnt.h"
#include "reports/trade/RptPhPrtyWse.h"
#include "shell/frame/FormRegistry.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMetaObject>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace trade {

frmPhPrtyWseSQL::frmPhPrtyWseSQL(QWidget* parent) : QDialog(parent)
{
    // Closing destroys the window and so runs the destructor, which deletes the party run; the
    // object must be made with new, and no pointer to it may be used after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("frmPhPrtyWseSQL"));
    setWindowTitle(QStringLiteral("Party Wise Report"));
    resize(ui::TwipsToPixels(14110), ui::TwipsToPixels(8700));
    lbltitle = new QLabel(this);
    lbltitle->setObjectName(QStringLiteral("lbltitle"));
    lblParty = new QLabel(this);
    lblParty->setObjectName(QStringLiteral("lblParty"));
    lvwName = new QTreeWidget(this);
    lvwName->setObjectName(QStringLiteral("lvwName"));
    lvwName->setRootIsDecorated(false);
    lvwName->setSelectionMode(QAbstractItemView::SingleSelection);
    lvwName->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvwName->setAllColumnsShowFocus(true);
    btnPre = new QPushButton(QStringLiteral("&Previous"), this);
    btnPre->setObjectName(QStringLiteral("btnPre"));
    btnNext = new QPushButton(QStringLiteral("&Next"), this);
    btnNext->setObjectName(QStringLiteral("btnNext"));
    cmdClose = new QPushButton(QStringLiteral("&Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    auto* printBox = new QGroupBox(QStringLiteral("Print Options"), this);
    printBox->setObjectName(QStringLiteral("fraPrint"));
    OptTxtMode = new QRadioButton(QStringLiteral("Text Mode"), printBox);
    OptTxtMode->setObjectName(QStringLiteral("OptTxtMode"));
    OptGrphMode = new QRadioButton(QStringLiteral("Graphics Mode"), printBox);
    OptGrphMode->setObjectName(QStringLiteral("OptGrphMode"));
    cmdPrint = new QPushButton(QStringLiteral("&Print"), printBox);
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    auto* printRow = new QHBoxLayout(printBox);
    printRow->addWidget(OptTxtMode);
    printRow->addWidget(OptGrphMode);
    printRow->addWidget(cmdPrint);
    auto* buttons = ui::ButtonRow({btnPre, btnNext, cmdClose});
    auto* bottom = new QHBoxLayout;
    bottom->addLayout(buttons);
    bottom->addWidget(printBox);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lbltitle);
    layout->addWidget(lblParty);
    layout->addWidget(lvwName, 1);
    layout->addLayout(bottom);
    // A dialog's push buttons are auto-default unless told otherwise, and Enter would then press
    // one of them.
    for (QPushButton* b : {btnPre, btnNext, cmdClose, cmdPrint})
        b->setAutoDefault(false);
    ui::SetCancelButton(this, cmdClose);
    connect(btnNext, &QPushButton::clicked, this, &frmPhPrtyWseSQL::btnNext_Click);
    connect(btnPre, &QPushButton::clicked, this, &frmPhPrtyWseSQL::btnPre_Click);
    connect(cmdPrint, &QPushButton::clicked, this, &frmPhPrtyWseSQL::cmdPrint_Click);
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
}

frmPhPrtyWseSQL::~frmPhPrtyWseSQL()
{
    // An exception leaving a destructor would end the program, so a failed delete is swallowed.
    try {
        DeletePartyRun(runKey_);
    } catch (const std::exception&) {
        // The rows stay under a key no other run takes; the next run of the window that
        // takes it would delete them first.
    }
}

void frmPhPrtyWseSQL::Failed(const std::exception& e)
{
    lib::ShowNamedInfoBox(QStringLiteral("(Loding) "), lib::LibError::From(e));
}

void frmPhPrtyWseSQL::Form_Load()
{
    if (loaded_)
        return;
    // Set before the work starts, so a second call, even one made while a message box below is
    // open, can't write a second run.
    loaded_ = true;
    auto* opener = qobject_cast<RptPhPrtyWse*>(shell::FormRegistry::global().Load(QStringLiteral("RptPhPrtyWse")));
    bool printer = false;
    // Stands when no opener is found: from dtYrFrDt to today's date as GoToDate returns it.
    period_ = {App::state().dtYrFrDt, lib::GoToDate(sys::Today())};
    if (opener) {
        printer = opener->optPrinter->isChecked();
        intPrtyOpt = opener->OptAll->isChecked() ? 1 : 0;
        lngPrtyId = opener->ChosenPartyId();
        period_ = opener->ChosenPeriod();
    }
    if (intPrtyOpt == 0) {
        btnPre->hide();
        btnNext->hide();
    }
    type_ = PartyListTypeOf(intDecide);
    if (type_) {
        const std::vector<ListColumn> columns = PartyListColumns(type_->docId);
        lvwName->setColumnCount(int(columns.size()));
        // The heading alignment set here is copied to each cell by FillParty, so it has to be in
        // place first.
        for (int col = 0; col < int(columns.size()); ++col) {
            const ListColumn& c = columns[size_t(col)];
            auto* head = lvwName->headerItem();
            head->setText(col, c.caption);
            head->setTextAlignment(col, c.right ? Qt::AlignRight : Qt::AlignLeft);
            lvwName->setColumnWidth(col, ui::TwipsToPixels(c.widthTwips));
        }
        lbltitle->setText(PartyListTitle(type_->word, period_));
        setWindowTitle(PartyListCaption(type_->word));
    }
    try {
        if (intPrtyOpt == 1) {
            const std::vector<std::int32_t> ids = type_ ? PartiesWithDocuments(type_->docId, period_) : std::vector<std::int32_t>{};
            if (ids.empty()) {
                ui::MsgBox(QStringLiteral("No Record found"), ui::vbOKOnly, QString());
            } else {
                // The run is read back because ids holds numbers only, while the list needs each
                // party's name as well.
                runKey_ = WritePartyRun(runKey_, ids);
                parties_ = RunParties(runKey_);
            }
        } else {
            parties_ = {PartyOf(lngPrtyId)};
        }
    } catch (const std::exception& e) {
        Failed(e);
    }
    // Also reached after a failure above; FillParty indexes parties_ without a check, so it must
    // not be called on an empty list.
    if (parties_.empty()) {
        ui::MsgBox(QStringLiteral("No data found"), ui::vbOKOnly, QString());
        return;
    }
    current_ = 0;
    FillParty();
    if (!printer)
        return;
    // Printed without showing: every party's list in text mode under its own heading.
    printedHidden_ = true;
    // The first party is already filled in, so each turn prints before it moves. With three
    // parties it prints 0, 1 and 2, then stops as 2 + 1 reaches 3.
    for (;;) {
        printing::PrintLvw(lvwName, printing::kLvwText, 0);
        if (current_ + 1 >= int(parties_.size()))
            break;
        ++current_;
        FillParty();
    }
}

void frmPhPrtyWseSQL::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Queued, so the close waits until the show event is done; closing here at once would act on a
    // window still being shown.
    if (printedHidden_)
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

void frmPhPrtyWseSQL::FillParty()
{
    // Cleared before reading, so a failed read leaves an empty list and not the rows of the party
    // before.
    lvwName->clear();
    const PartyEntry& party = parties_[size_t(current_)];
    lblParty->setText(party.name);
    ui::SetTag(lvwName, lbltitle->text() + QStringLiteral(" ") + party.name + QStringLiteral("~"));
    if (!type_)
        return;
    try {
        for (const QStringList& cells : PartyListRows(type_->docId, party.id, period_)) {
            // The tree owns the item from its construction, and clear() deletes it on the next
            // fill.
            auto* item = new QTreeWidgetItem(lvwName, cells);
            for (int c = 0; c < cells.size(); ++c)
                item->setTextAlignment(c, lvwName->headerItem()->textAlignment(c));
        }
    } catch (const std::exception& e) {
        Failed(e);
    }
}

void frmPhPrtyWseSQL::btnNext_Click()
{
    if (parties_.empty())
        return;
    if (current_ + 1 >= int(parties_.size())) {
        ui::MsgBox(QStringLiteral("Last Party"), ui::vbOKOnly, QString());
        return;
    }
    ++current_;
    FillParty();
}

void frmPhPrtyWseSQL::btnPre_Click()
{
    if (parties_.empty())
        return;
    if (current_ <= 0) {
        ui::MsgBox(QStringLiteral("First Party"), ui::vbOKOnly, QString());
        return;
    }
    --current_;
    FillParty();
}

void frmPhPrtyWseSQL::cmdPrint_Click()
{
    // Prints the party on display; with neither mode chosen nothing happens.
    if (OptTxtMode->isChecked())
        printing::PrintLvw(lvwName, printing::kLvwText, 0);
    else if (OptGrphMode->isChecked())
        printing::PrintLvw(lvwName, printing::kLvwGraphics, 0);
}

} // namespace trade
