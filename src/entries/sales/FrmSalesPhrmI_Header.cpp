// The sales invoice window's header fields: prefix and next number, date and due days, cash or
// credit, the party by name or code, salesman, area, cost centre and godown, each checked when
// left; and the key filters of the header boxes.

#include "entries/sales/FrmSalesPhrmI.h"
#include "entries/document/HeaderLookups.h"
#include "entries/document/TradeDocWriter.h"
#include "entries/document/WindowSteps.h"
#include "lib/AccountLookup.h"
#include "lib/AppState.h"
#include "lib/KeyConventions.h"
#include "lib/LibDates.h"
#include "lib/QAUtil01.h"
#include "masters/AddParty.h"
#include "settings/LocalCostSet.h"
#include "shell/EntryBoxes.h"

#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>

namespace entries {

using docwin::Step;

namespace {

const QString kNotFoundTitle = QStringLiteral("Message");
const QString kNotFoundTitleV = QStringLiteral("Validation Message");

bool NotFound(const char* text, const QString& title)
{
    ui::MsgBox(QString::fromLatin1(text), ui::vbInformation, title);
    return false;
}

// Runs a validation's reads; a failure shows "Validating <number> <description>" and the
// validation goes on with what it has.
template <class F>
void Reading(F&& f)
{
    Step(QStringLiteral("Validating "), std::forward<F>(f));
}

// The master id of the name typed in a list, kept in the list's tag: 0 when the master has no
// such name, -1 (and an empty tag) when none is typed.
std::int32_t TagByName(QComboBox* box, const QString& name,
                       std::int32_t (*byName)(db::Connection&, std::int32_t, const QString&))
{
    if (name.isEmpty()) {
        ui::SetTag(box, QString());
        return -1;
    }
    std::int32_t id = 0;
    Reading([&] { id = byName(App::state().cnMaster, App::state().intNewId, name); });
    ui::SetTag(box, QString::number(id));
    return id;
}

} // namespace

void FrmSalesPhrmI::ConnectHeaderFields()
{
    for (QWidget* box : std::initializer_list<QWidget*>{TxtDocPrefix, TxtDispTrue, TxtDispDocNo, TxtDestination, TxtParty,
                                                        TxtSalCode, TxtOrderNo, txtRmk, TxtTermDelevary, CboSalName,
                                                        CboCost, CboGdn, CmbParty, CboArea})
        shell::RefuseApostrophe(box);
    for (QLineEdit* box : {TxtDueDays, TxtDocNo})
        box->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), box));
    for (QComboBox* list : {CboSalName, CboArea, CboGdn, CboCost}) {
        list->setEditable(true);
        list->setInsertPolicy(QComboBox::NoInsert);
    }

    shell::ValidateOnLeave(TxtDocPrefix, [this] { return TxtDocPrefix_Validate(); });
    shell::ValidateOnLeave(DTPDate, [this] { return DTPDate_Validate(); });
    shell::ValidateOnLeave(CmbParty, [this] { return CmbParty_Validate(); });
    shell::ValidateOnLeave(TxtParty, [this] { return TxtParty_Validate(); });
    shell::ValidateOnLeave(CboSalName, [this] { return CboSalName_Validate(); });
    shell::ValidateOnLeave(TxtSalCode, [this] { return TxtSalCode_Validate(); });
    shell::ValidateOnLeave(CboArea, [this] { return CboArea_Validate(); });
    shell::ValidateOnLeave(CboCost, [this] { return CboCost_Validate(); });
    shell::ValidateOnLeave(CboGdn, [this] { return CboGdn_Validate(); });

    // The due days and the due date follow each other.
    connect(TxtDueDays, &QLineEdit::textChanged, this, [this] {
        if (showing_)
            return;
        const QSignalBlocker block(DTPDueDate);
        DTPDueDate->setDate(DTPDate->date().addDays(int(db::Val(TxtDueDays->text()))));
    });
    connect(DTPDueDate, &QDateEdit::dateChanged, this, [this] {
        if (showing_)
            return;
        const QSignalBlocker block(TxtDueDays);
        TxtDueDays->setText(QString::number(DTPDate->date().daysTo(DTPDueDate->date())));
    });
    connect(optCash, &QRadioButton::clicked, this, &FrmSalesPhrmI::optCash_Click);
    connect(optCredit, &QRadioButton::clicked, this, &FrmSalesPhrmI::optCredit_Click);
    for (QObject* watched : std::initializer_list<QObject*>{TxtParty, TxtDocPrefix, CmbParty})
        watched->installEventFilter(this);
}

bool FrmSalesPhrmI::headerKey(QObject* watched, QEvent* e)
{
    if (watched == TxtParty && e->type() == QEvent::FocusIn) {
        TxtParty_GotFocus();
        return false;
    }
    if (watched == TxtDocPrefix && e->type() == QEvent::KeyPress) {
        // Page Up and Page Down browse the bills of the series.
        const int key = static_cast<QKeyEvent*>(e)->key();
        QPushButton* browse = key == Qt::Key_PageUp ? cmdUp : key == Qt::Key_PageDown ? cmdDown : nullptr;
        if (browse) {
            if (browse->isEnabled())
                browse->click();
            return true;
        }
    }
    if (watched == CmbParty && (e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease)) {
        const auto* k = static_cast<QKeyEvent*>(e);
        if (e->type() == QEvent::KeyPress)
            ctrlDown_ = true;
        else if (ctrlDown_ && k->key() == Qt::Key_G && (k->modifiers() & Qt::ControlModifier))
            ui::MsgBox(QStringLiteral("This is ctrl G"));
    }
    return false;
}

// --- number and dates --------------------------------------------------------------------------

bool FrmSalesPhrmI::TxtDocPrefix_Validate()
{
    browse_.Close();
    Reading([&] {
        lib::AppState& s = App::state();
        TxtDocNo->setText(QString::number(NextDocNo(s.cnYear, s.intNewId, s.intOldId, intLocalDocId, TxtDocPrefix->text())));
    });
    return true;
}

bool FrmSalesPhrmI::DTPDate_Validate()
{
    const lib::AppState& s = App::state();
    const QDate fitted = lib::FitDtInYear(s.dtYrFrDt, s.dtYrToDt, DTPDate->date());
    if (fitted != DTPDate->date())
        DTPDate->setDate(fitted);
    DTPDueDate->setDate(fitted.addDays(int(db::Val(TxtDueDays->text()))));
    return true;
}

// --- party -------------------------------------------------------------------------------------

void FrmSalesPhrmI::RefillParties(bool cash)
{
    Step(cash ? QStringLiteral("Cash Click ") : QStringLiteral("Credit click "), [&] {
        lib::AppState& s = App::state();
        const std::vector<PartyItem> parties = PartyList(s.cnMaster, s.intNewId, cash);
        const QSignalBlocker block(CmbParty);
        CmbParty->clear();
        for (const PartyItem& p : parties)
            lib::AddCboItem(CmbParty, p.name, p.actId);
        CmbParty->setCurrentIndex(-1);
        CmbParty->setEditText(QString());
    });
}

void FrmSalesPhrmI::optCash_Click()
{
    if (optCash->isHidden())
        return;
    TxtParty->clear();
    ui::SetTag(TxtParty, QString());
    RefillParties(true);
}

void FrmSalesPhrmI::optCredit_Click()
{
    if (optCredit->isHidden())
        return;
    TxtParty->clear();
    ui::SetTag(TxtParty, QString());
    RefillParties(false);
}

void FrmSalesPhrmI::TxtParty_GotFocus()
{
    if (optCash->isChecked()) {
        lib::SelCboItem(CmbParty, kCashActId, QString());
        ui::SetTag(CmbParty, QString::number(kCashActId));
        ui::SetTag(TxtParty, QString::number(kCashActId));
        TxtParty->setText(QStringLiteral("CASH"));
    }
    lib::SelAllText(TxtParty);
}

bool FrmSalesPhrmI::CmbParty_Validate()
{
    const QString name = CmbParty->currentText();
    if (name.isEmpty()) {
        TxtParty->clear();
        ui::SetTag(TxtParty, QString());
        blnAddingParty = false;
        return true;
    }
    lib::AppState& s = App::state();
    const bool cash = optCash->isChecked();
    std::int32_t id = 0;
    bool accepted = false;
    QString code;
    Reading([&] {
        id = lib::AccountByName(s.cnMaster, s.intNewId, name);
        accepted = id > 0 && AcceptedParty(s.cnMaster, id, cash);
        if (accepted)
            code = lib::AccountCode(s.cnMaster, id);
    });
    if (accepted) {
        if (blnAddingParty) {
            lib::AddCboItem(CmbParty, name.toUpper(), id);
            blnAddingParty = false;
        }
        TxtParty->setText(code);
        ui::SetTag(TxtParty, QString::number(id));
        return true;
    }
    const int answer = ui::MsgBox(QStringLiteral("There is no party with this name.\n Do you want to add new one?"),
                                  ui::vbYesNo + ui::vbQuestion);
    if (answer != ui::vbYes) {
        if (id > 0) {
            ui::SetTag(TxtParty, QString());
            TxtParty->clear();
        }
        blnAddingParty = false;
        return false;
    }
    blnAddingParty = true;
    masters::AddParty(name, kDebtorsGrpId);
    return false;
}

bool FrmSalesPhrmI::TxtParty_Validate()
{
    const QString code = TxtParty->text();
    if (code.isEmpty())
        return true;
    lib::AppState& s = App::state();
    const bool cash = optCash->isChecked();
    std::int32_t id = 0;
    bool accepted = false;
    QString name;
    Reading([&] {
        id = lib::AccountByCode(s.cnMaster, s.intNewId, code);
        // On a cash bill the box holds "CASH" for the cash account, whatever its code.
        if (id == 0 && cash && code.trimmed().compare(QLatin1String("CASH"), Qt::CaseInsensitive) == 0)
            id = kCashActId;
        accepted = id > 0 && AcceptedParty(s.cnMaster, id, cash);
        if (accepted)
            name = lib::AccountName(s.cnMaster, id);
    });
    if (!accepted) {
        ui::MsgBox(QStringLiteral("There is no party with this code."));
        if (id > 0) {
            ui::SetTag(TxtParty, QString());
            CmbParty->setCurrentIndex(-1);
            CmbParty->setEditText(QString());
        }
        return false;
    }
    lib::SelCboItem(CmbParty, id, QString());
    if (CmbParty->currentText().trimmed().compare(name.trimmed(), Qt::CaseInsensitive) != 0)
        CmbParty->setEditText(name);
    ui::SetTag(TxtParty, QString::number(id));
    blnAddingParty = false;
    return true;
}

// --- salesman, area, cost centre, godown ---------------------------------------------------

bool FrmSalesPhrmI::CboSalName_Validate()
{
    const QString name = CboSalName->currentText().trimmed();
    if (name.isEmpty()) {
        ui::SetTag(TxtSalCode, QStringLiteral("0"));
        TxtSalCode->clear();
        return true;
    }
    lib::AppState& s = App::state();
    std::int32_t id = 0;
    QString code;
    Reading([&] {
        id = SalesmanByName(s.cnMaster, s.intNewId, name);
        if (id > 0)
            code = lib::AccountCode(s.cnMaster, id);
    });
    ui::SetTag(TxtSalCode, QString::number(id));
    if (id == 0)
        return NotFound("Sales Man Name not found in the master.", kNotFoundTitle);
    TxtSalCode->setText(code);
    return true;
}

bool FrmSalesPhrmI::TxtSalCode_Validate()
{
    const QString code = TxtSalCode->text().trimmed();
    if (code.isEmpty())
        return true;
    lib::AppState& s = App::state();
    std::int32_t id = 0;
    Reading([&] { id = SalesmanByCode(s.cnMaster, s.intNewId, code); });
    ui::SetTag(TxtSalCode, QString::number(id));
    if (id == 0)
        return NotFound("Sales Man Code not found in the master.", kNotFoundTitle);
    const QSignalBlocker block(CboSalName);
    lib::SelCboItem(CboSalName, id, QString());
    ui::SetTag(TxtSalCode, QString::number(id));
    return true;
}

bool FrmSalesPhrmI::CboArea_Validate()
{
    const std::int32_t id = TagByName(CboArea, CboArea->currentText().trimmed(), AreaByName);
    return id != 0 || NotFound("Area Name not found in the master.", kNotFoundTitle);
}

bool FrmSalesPhrmI::CboCost_Validate()
{
    const std::int32_t id = TagByName(CboCost, CboCost->currentText(), settings::CostIdByName);
    return id != 0 || NotFound("Cost Name not found in the master.", kNotFoundTitleV);
}

bool FrmSalesPhrmI::CboGdn_Validate()
{
    const std::int32_t id = TagByName(CboGdn, CboGdn->currentText(), settings::GodownIdByName);
    if (id < 0)
        return true;
    if (id == 0)
        return NotFound("Godown Name not found in the master.", kNotFoundTitleV);
    if (id == intGdnId || bill_.lines.empty() || intGdnId <= 0) {
        intGdnId = id;
        return true;
    }
    if (ui::MsgBox(QStringLiteral("Changing godown will remove all selected products.Do You want to proceed?"),
                   ui::vbYesNo + ui::vbQuestion) != ui::vbYes) {
        // The lines stay in the godown they were entered for.
        const QSignalBlocker block(CboGdn);
        lib::SelCboItem(CboGdn, intGdnId, QString());
        ui::SetTag(CboGdn, QString::number(intGdnId));
        return false;
    }
    intGdnId = id;
    FG->CancelEdit();
    bill_.lines.clear();
    ShowLines();
    bill_.footer.chgBox = kChgLines;
    CalBillTot();
    return true;
}

} // namespace entries
