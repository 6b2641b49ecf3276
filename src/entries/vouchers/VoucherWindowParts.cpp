/*
 * Holds what the voucher entry forms share: making the common boxes and buttons, tying them to an
 * entries::EntryWindow, and clearing, loading and printing a voucher. A form builds its controls
 * first, since ConnectEntrySteps hands them to the EntryWindow it creates and ConnectNumber
 * attaches the checks made on leaving a box. Form_Load then fills the lists and shows the voucher
 * the form was called for. lngFile1Id names the voucher to show and also brings back the search's
 * pick, while v_ and st_ hold the document and the state it was loaded with, which a delete needs
 * together.
 */
#include "entries/vouchers/VoucherWindowParts.h"

#include "entries/vouchers/FrmVoucher.h"
#include "entries/document/EntryWindow.h"
#include "entries/document/WindowSteps.h"
#include "lib/AppState.h"
#include "lib/LibDates.h"
#include "lib/LibErrors.h"
#include "lib/LibFormState.h"
#include "lib/LibFun01.h"
#include "lib/QAUtil01.h"
#include "platform/db/Value.h"
#include "platform/ui/MsgBox.h"
#include "shell/EntryBoxes.h"
#include "shell/frame/FormRegistry.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

namespace vouchers {

using entries::docwin::Step;

// No control is made here; that is left to the Build functions, so a form can leave out parts it
// does not use.
VoucherEntryForm::VoucherEntryForm(VchType type, QWidget* parent) : ui::Form(parent), type_(type)
{
    v_.type = type;
    setObjectName(QString::fromLatin1(FormOf(type).formName));
}

VoucherEntryForm::~VoucherEntryForm() = default;

// --- layout ---------------------------------------------------------------------------------

QLabel* VoucherEntryForm::Label(const QString& text)
{
    return new QLabel(text, this);
}

QLineEdit* VoucherEntryForm::Box(const char* name)
{
    auto* b = new QLineEdit(this);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

// With NoInsert, text typed into an editable list does not become a new entry, so the list keeps
// to the items the program put in.
QComboBox* VoucherEntryForm::Combo(const char* name, bool editable)
{
    auto* c = new QComboBox(this);
    c->setObjectName(QString::fromLatin1(name));
    c->setEditable(editable);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->setMinimumContentsLength(18);
    return c;
}

QDateEdit* VoucherEntryForm::DateBox(const char* name)
{
    auto* d = new QDateEdit(this);
    d->setObjectName(QString::fromLatin1(name));
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    d->setCalendarPopup(true);
    return d;
}

// The row comes back without a parent, so the caller must add it to a layout. DTPDate is made here
// too but is not part of the row; the form places it itself.
QHBoxLayout* VoucherEntryForm::BuildNumber()
{
    txtDocNo0 = Box("txtDocNo(0)");
    txtDocNo1 = Box("txtDocNo(1)");
    txtDocNo0->setMaxLength(20);
    txtDocNo1->setMaxLength(20);
    txtDocNo0->setMaximumWidth(70);
    txtDocNo1->setMaximumWidth(110);
    txtDocNo1->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), txtDocNo1));
    cmdUp = new QPushButton(QString(QChar(0x25B2)), this);     // an upward triangle: the next voucher
    cmdDown = new QPushButton(QString(QChar(0x25BC)), this);   // a downward one: the previous
    cmdUp->setObjectName(QStringLiteral("cmdUp"));
    cmdDown->setObjectName(QStringLiteral("cmdDown"));
    for (QPushButton* b : {cmdUp, cmdDown}) {
        b->setFixedWidth(28);
        // Without focus, a click on an arrow leaves the cursor where it is, so it does not by
        // itself count as leaving the number box.
        b->setFocusPolicy(Qt::NoFocus);
    }
    DTPDate = DateBox("DTPDate");
    auto* numberRow = new QHBoxLayout;
    numberRow->addWidget(txtDocNo0);
    numberRow->addWidget(txtDocNo1);
    numberRow->addWidget(cmdUp);
    numberRow->addWidget(cmdDown);
    numberRow->addStretch();
    return numberRow;
}

void VoucherEntryForm::BuildBalance()
{
    lblBalance = Label(QString());
    lblBalance->setObjectName(QStringLiteral("lblBalance"));
    lblBalance->setMinimumWidth(130);
}

// Optional: ConnectNumber tests txtAmt for null, so a form whose amounts are in a grid can do
// without this box.
void VoucherEntryForm::BuildAmount()
{
    txtAmt = Box("txtAmt");
    txtAmt->setMaximumWidth(130);
    txtAmt->setAlignment(Qt::AlignRight);
    shell::NumbersOnly(txtAmt);
}

QHBoxLayout* VoucherEntryForm::BuildButtons()
{
    // The position is each button's identity. ConnectEntrySteps and LoadShown address them by
    // index, such as 6 for Save and 5 for Save && Print, so a caption can't be moved or inserted
    // without changing those places.
    const char* captions[9] = {"&New", "&Edit", "&Delete", "Sea&rch", "&Print", "S&ave && Print", "&Save", "&Cancel", "C&lose"};
    auto* buttons = new QHBoxLayout;
    for (int i = 0; i < 9; ++i) {
        cmdVchr[i] = new QPushButton(QString::fromLatin1(captions[i]), this);
        cmdVchr[i]->setObjectName(QStringLiteral("cmdVchr(%1)").arg(i));
        buttons->addWidget(cmdVchr[i]);
    }
    return buttons;
}

// --- the entry frame ---------------------------------------------------------------------------

void VoucherEntryForm::ConnectEntrySteps(entries::EntrySteps steps, const entries::EntryTexts& texts)
{
    // These four steps replace whatever the form passed in for them; other members of steps go
    // through as the form set them.
    steps.reset = [this] { ResetVoucher(); };
    steps.show = [this](std::int32_t id) {
        // The id must be in place before ShowVoucher runs, because LoadShown takes it from
        // lngFile1Id and not from a parameter.
        lngFile1Id = id;
        return ShowVoucher();
    };
    steps.remove = [this] { return DeleteVoucher(v_, st_); };
    steps.pick = [this](int) {
        // The voucher search hands its pick back through lngFile1Id.
        shell::OpenRequest request(QStringLiteral("frmSearchVchrWP"), shell::OpenMode::Modal);
        request.member("intDocId", FormOf(type_).docId);
        // The search is modal, so lngFile1Id is read after it has closed.
        shell::FormRegistry::global().Open(request);
        return lngFile1Id;
    };
    // EntryWindow expects the buttons in its own order: New, Edit, Delete, Print, Save, Cancel,
    // Search, Save && Print, Close. That is why the indexes don't run from 0 to 8.
    entry_ = new entries::EntryWindow(this,
                                      {txtDocNo0, txtDocNo1, cmdUp, cmdDown, cmdVchr[0], cmdVchr[1], cmdVchr[2], cmdVchr[4],
                                       cmdVchr[6], cmdVchr[7], cmdVchr[3], cmdVchr[5], cmdVchr[8], DTPDate},
                                      std::move(steps), lngFile1Id);
    entry_->SetDocument(FormOf(type_).docId, texts);
    entry_->SetSeries(entries::DocSeriesTable::File1());
    entry_->Connect(cmdVchr[6], [this] { SaveVoucher(); });
    entry_->Connect(cmdVchr[5], [this] { SavePrint(); });
    entry_->Connect(cmdVchr[4], [this] { Print(); });
    // Escape presses Close as in the other documents: it asks "Are you sure to quit?", Yes the
    // default for a voucher saved or not begun, No while one is typed. A grid editor or an open
    // list takes its own Escape first.
    SetCancelButton(cmdVchr[8]);
}

// Of these checks only the number can refuse; prefix, date and amount are put in order and let the
// user go on. The lambdas use entry_ when a box is left, so ConnectEntrySteps must have run by
// then.
void VoucherEntryForm::ConnectNumber()
{
    shell::ValidateOnLeave(txtDocNo0, [this] {
        entry_->PrefixEntered();
        return true;
    });
    shell::ValidateOnLeave(txtDocNo1, [this] { return Number_Validate(); });
    shell::ValidateOnLeave(DTPDate, [this] {
        FitDate();
        return true;
    });
    if (txtAmt)
        shell::ValidateOnLeave(txtAmt, [this] {
            // An empty amount stays empty and is not turned into a formatted zero.
            if (!txtAmt->text().isEmpty())
                txtAmt->setText(lib::FmtAmt(db::Val(txtAmt->text()), 2));
            return true;
        });
}

bool VoucherEntryForm::Number_Validate()
{
    // DocNo is a 32-bit number: a longer one can be no voucher's.
    if (db::Val(txtDocNo1->text()) > 2147483647.0) {
        ui::MsgBox(QStringLiteral("The voucher number can not be above 2147483647."), ui::vbExclamation, kValidationMessage);
        return false;
    }
    const bool ok = entry_->NumberEntered();
    // Read after NumberEntered, because entering a number can change the window's mode.
    blnNewVchr = entry_->Mode() == entries::EntryMode::New;
    return ok;
}

// Runs its body once, however often it is called. The order counts: the lists must be filled
// before a voucher can be shown in them, and clearing after ShowCalled would wipe that voucher
// again.
void VoucherEntryForm::Form_Load()
{
    if (loaded_)
        return;
    loaded_ = true;
    FillVoucherLists();
    ClearVoucher();
    entry_->ShowCalled();
}

// The id goes in as item data beside the name, and ReadNumberHeader takes the cost centre from
// there.
void VoucherEntryForm::FillCostCentres()
{
    lib::AppState& s = App::state();
    CboCost->clear();
    for (auto rs = s.cnMaster.OpenRecordset(QStringLiteral("Select CostId, CostName from CostMst where NewId = ? "
                                                            "Order by CostName"),
                                            {s.intNewId});
         !rs.EOF_(); rs.MoveNext())
        CboCost->addItem(rs[1].toString(), int(rs[0].toInt()));
}

// ResetVoucher comes last so that the values a form sets for an empty voucher are not cleared away
// with the rest.
void VoucherEntryForm::ClearVoucher()
{
    lib::ClearLockForm(this);
    lib::ClearForm(this);
    ResetVoucher();
}

// A fresh Voucher has lost its type, on which the form's settings depend, so it is put back at
// once. The fresh state also drops the old mark and id, so nothing of the previous voucher is
// compared with the next.
void VoucherEntryForm::EmptyDocument()
{
    v_ = Voucher{};
    v_.type = type_;
    st_ = VoucherState{};
}

// Prefix and number are read before show() draws the empty document, which would blank them, and
// are written back afterwards. The number passes through an integer, so "0025" comes back as 25.
void VoucherEntryForm::BeginVoucher(const std::function<void()>& show)
{
    const QString pref = txtDocNo0->text();
    const std::int32_t no = std::int32_t(db::Val(txtDocNo1->text()));
    EmptyDocument();
    show();
    txtDocNo0->setText(pref);
    txtDocNo1->setText(QString::number(no));
    lblBalance->clear();
    Step(QStringLiteral("Set Default "), [&] { entries::ProposeCostGdn(nullptr, CboCost); });
    blnNewVchr = true;
}

void VoucherEntryForm::ShowLatestPrefix()
{
    Step(QStringLiteral("Set Default "), [&] { txtDocNo0->setText(LatestPrefix(type_)); });
}

// --- header -------------------------------------------------------------------------------------

std::int32_t VoucherEntryForm::BankByCode(const QString& code)
{
    lib::AppState& s = App::state();
    return lib::AccountByCode(s.cnMaster, s.intNewId, code, lib::GroupTypes::In({QStringLiteral("CASH"), QStringLiteral("BANK")}));
}

std::int32_t VoucherEntryForm::BankByName(const QString& name)
{
    lib::AppState& s = App::state();
    return lib::AccountByName(s.cnMaster, s.intNewId, name, lib::GroupTypes::In({QStringLiteral("BANK")}));
}

void VoucherEntryForm::FillBanks(QComboBox* list)
{
    lib::AppState& s = App::state();
    list->clear();
    for (const lib::AccountItem& a : lib::AccountList(s.cnMaster, s.intNewId, lib::GroupTypes::In({QStringLiteral("BANK")})))
        list->addItem(a.name, a.actId);
}

void VoucherEntryForm::NoBankBox(bool byCode)
{
    ui::MsgBox(byCode ? QStringLiteral("There is no Account with this code!") : QStringLiteral("There is no Account with this name!"),
               ui::vbExclamation, kValidationMessageLower);
}

void VoucherEntryForm::FitDate()
{
    const lib::AppState& s = App::state();
    DTPDate->setDate(lib::FitDtInYear(s.dtYrFrDt, s.dtYrToDt, DTPDate->date()));
}

// Takes over just the fields these shared controls hold; accounts, cheque and amounts are not
// touched here.
void VoucherEntryForm::ReadNumberHeader()
{
    VoucherHeader& h = v_.h;
    h.docPref = txtDocNo0->text();
    h.docNo = std::int32_t(db::Val(txtDocNo1->text()));
    h.docDate = DTPDate->date();
    h.rmk = txtRmk->text();
    h.costId = entries::docwin::ItemData(CboCost);
}

// A number of 0 is shown as an empty box, and without a valid date the date box keeps the one it
// has.
void VoucherEntryForm::ShowNumber()
{
    const VoucherHeader& h = v_.h;
    txtDocNo0->setText(h.docPref);
    txtDocNo1->setText(h.docNo > 0 ? QString::number(h.docNo) : QString());
    if (h.docDate.isValid())
        DTPDate->setDate(h.docDate);
}

// --- showing, saving and printing ------------------------------------------------------------------

bool VoucherEntryForm::LoadShown()
{
    std::optional<LoadedVoucher> loaded;
    Step(QStringLiteral("Show Voucher "), [&] { loaded = LoadVoucher(type_, lngFile1Id); });
    if (!loaded) {
        // No such voucher: nothing to edit, delete or print.
        ClearVoucher();
        // Edit, Delete and Print are switched off after ClearVoucher, so that clearing the form
        // can't switch them on again.
        for (int i : {1, 2, 4})
            cmdVchr[i]->setEnabled(false);
        return false;
    }
    v_ = loaded->voucher;
    st_ = loaded->state;
    return true;
}

// What printing needs is put aside before the form is emptied: the id moves to lngPrnTrnId, since
// lngFile1Id goes to 0. The message comes before ClearVoucher, so the user still sees the voucher
// it speaks of.
void VoucherEntryForm::Saved(const SavedVoucher& saved)
{
    blnVchrSaved = true;
    lngPrnTrnId = saved.file1Id;
    strAmtInWords = saved.amountInWords;
    ui::MsgBox(FormOf(type_).savedText, ui::vbInformation, QString());
    lngFile1Id = 0;
    entry_->Series().Close();
    ClearVoucher();
    if (txtDocNo0->isEnabled())
        txtDocNo0->setFocus();
}

// Right after a save the form is already empty, so the words come from Saved and not from the
// amount shown. The flag is dropped at the end, and the next print works the words out from the
// voucher then on screen.
void VoucherEntryForm::Print()
{
    if (!blnVchrSaved)
        strAmtInWords = AmountInWords(ShownAmount());
    shell::OpenRequest request(QStringLiteral("RptVoucherWP"), shell::OpenMode::Modal);
    request.member("intDocId", FormOf(type_).docId)
        .member("lngPrnTrnId", lngPrnTrnId)
        .member("strAmtInWords", strAmtInWords);
    shell::FormRegistry::global().Open(request);
    blnVchrSaved = false;
}

// The entry window gets the key first; one it does not use goes on to the base form, which would
// otherwise not see it.
void VoucherEntryForm::keyPressEvent(QKeyEvent* e)
{
    if (!entry_->FunctionKey(e->key()))
        ui::Form::keyPressEvent(e);
}

} // namespace vouchers
