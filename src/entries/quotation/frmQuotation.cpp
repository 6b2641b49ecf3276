// The quotation window: its controls, the party and the lists, the controller's steps (reset,
// show, delete, search), and the save and print commands.

#include "entries/document/HeaderLookups.h"
#include "entries/quotation/frmQuotation.h"

#include "entries/document/WindowSteps.h"
#include "entries/frmSearchDoc.h"
#include "lib/AccountLookup.h"
#include "lib/AppState.h"
#include "lib/LibDates.h"
#include "lib/LibFormState.h"
#include "lib/LibFun01.h"
#include "platform/db/Value.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/TwipsPlace.h"
#include "printing/PrintHandOver.h"
#include "shell/EntryBoxes.h"
#include "shell/frame/FormRegistry.h"

#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <iterator>

namespace entries {

using docwin::Step;

namespace {

// The parties a quotation is offered to.
lib::GroupTypes PartyTypes()
{
    // Both the party list and the lookups by code and by name take their account groups from here,
    // so a name offered in the list can also be found when it is checked. A group added here
    // widens all three at once.
    return lib::GroupTypes::In({QStringLiteral("ASST"), QStringLiteral("LIAB"), QStringLiteral("EMPY"),
                                QStringLiteral("PRTY"), QStringLiteral("CASH")});
}

} // namespace

// The order matters: MakeGrids binds FG and fgTerm, which MakeControls creates, and ConnectEntry
// hands the finished buttons and boxes to the controller. The grid handlers read entry_ when they
// run, so it may still be null while the grids are being set up. No database is read here; that
// waits for Form_Load.
frmQuotation::frmQuotation(QWidget* parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmQuotation"));
    MakeControls();
    MakeGrids();
    ConnectEntry();
}

frmQuotation::~frmQuotation() = default;

void frmQuotation::MakeControls()
{
    ui::ResizeTwips(this, 11160, 7200);
    cmdUp = ui::PlaceAt(new QPushButton(QStringLiteral("\u25B2"), this), "cmdUp", 120, 300, 300, 180);
    cmdDown = ui::PlaceAt(new QPushButton(QStringLiteral("\u25BC"), this), "cmdDown", 120, 480, 300, 180);
    ui::LabelAt(this, QStringLiteral("Prefix"), 480, 60, 800);
    TxtDocPrefix = ui::PlaceAt(new QLineEdit(this), "TxtDocPrefix", 480, 300, 800, 315);
    TxtDocPrefix->setMaxLength(20);
    ui::LabelAt(this, QStringLiteral("No"), 1320, 60, 900);
    TxtDocNo = ui::PlaceAt(new QLineEdit(this), "TxtDocNo", 1320, 300, 900, 315);
    // Digits alone can be typed, but the pattern also accepts an empty box, which Save passes on
    // as docNoEmpty.
    TxtDocNo->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), TxtDocNo));
    // The date boxes have room for a whole date and their buttons.
    ui::LabelAt(this, QStringLiteral("Date"), 2280, 60, 1700);
    DTPDate = ui::PlaceAt(new QDateEdit(this), "DTPDate", 2280, 300, 1700, 315);
    ui::LabelAt(this, QStringLiteral("Party"), 4060, 60, 1000);
    TxtParty = ui::PlaceAt(new QLineEdit(this), "TxtParty", 4060, 300, 1000, 315);
    CmbParty = ui::PlaceAt(new QComboBox(this), "CmbParty", 5120, 300, 3400, 315);
    CmbParty->setEditable(true);
    // A typed name is not added to the list, so the list stays what LoadLists read from the
    // master.
    CmbParty->setInsertPolicy(QComboBox::NoInsert);
    ui::LabelAt(this, QStringLiteral("Your Ref No."), 480, 720, 1500);
    TxtBillNo = ui::PlaceAt(new QLineEdit(this), "TxtBillNo", 480, 960, 1500, 315);
    ui::LabelAt(this, QStringLiteral("Bill Date"), 2040, 720, 1700);
    DTPBillDate = ui::PlaceAt(new QDateEdit(this), "DTPBillDate", 2040, 960, 1700, 315);
    for (QDateEdit* d : {DTPDate, DTPBillDate})
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    FG = ui::PlaceAt(new ui::FlexGrid(this), "FG", 60, 1380, 10920, 2800);
    fgTerm = ui::PlaceAt(new ui::FlexGrid(this), "fgTerm", 60, 4260, 8000, 1300);
    ui::LabelAt(this, QStringLiteral("Net"), 8200, 4260, 800);
    LblNet = ui::PlaceAt(new QLabel(this), "LblNet", 9000, 4260, 1980, 315);
    LblNet->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ui::LabelAt(this, QStringLiteral("Narration"), 60, 5640, 1000);
    txtRmk = ui::PlaceAt(new QLineEdit(this), "txtRmk", 1100, 5640, 9880, 315);
    ui::ButtonRowAt button(this, 60, 6100, 1095, 405, 1125);
    CmdNew = button("CmdNew", "&New");
    CmdEdit = button("CmdEdit", "&Edit");
    CmdDelete = button("CmdDelete", "&Delete");
    CmdSearch = button("CmdSearch", "Sea&rch");
    CmdPrint = button("CmdPrint", "&Print");
    CmdsavePrint = button("CmdsavePrint", "S&ave&&Print");
    CmdSave = button("CmdSave", "&Save");
    CmdCancel = button("CmdCancel", "&Cancel");
    cmdClose = button("cmdClose", "C&lose");
    SetCancelButton(cmdClose);
    QWidget* order[] = {cmdUp,  cmdDown, TxtDocPrefix, TxtDocNo, DTPDate, TxtParty, CmbParty,  TxtBillNo, DTPBillDate,
                        FG,     fgTerm,  txtRmk,       CmdNew,   CmdEdit, CmdDelete, CmdSearch, CmdPrint,  CmdsavePrint,
                        CmdSave, CmdCancel, cmdClose};
    // Links neighbours in pairs: the 21 controls make 20 links, hence the bound i + 1, which keeps
    // order[i + 1] inside the array. A new control has to be put in its place in the array to be
    // reached in turn.
    for (std::size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);
    // Save runs the same two checks again, so they must be repeatable without side effects beyond
    // the party and its two boxes.
    shell::ValidateOnLeave(TxtParty, [this] { return CheckPartyCode(); });
    shell::ValidateOnLeave(CmbParty, [this] { return CheckPartyName(); });
}

void frmQuotation::ConnectEntry()
{
    EntrySteps steps;
    steps.reset = [this] { ResetWindow(); };
    steps.show = [this](std::int32_t id) { return ShowDoc(id); };
    // The flag is not used: the lines and terms are emptied either way. The grids and the net do
    // not follow the vectors by themselves, so ShowLines has to come after the clearing.
    steps.begun = [this](bool) {
        doc_.lines.clear();
        doc_.terms.clear();
        ShowLines();
    };
    steps.remove = [this]() -> lib::Result<> { return DeleteQuotation(lngTrnId); };
    steps.pick = [](int docId) {
        frmSearchDoc::intInd() = 1;
        return frmSearchDoc::Pick(docId);
    };
    steps.searched = ClearNumberUnlessShown(TxtDocNo);
    steps.holdsLines = [this] { return !doc_.lines.empty(); };
    // The controls are handed over by position, so their order here must stay that of the
    // controller's own list; two buttons swapped would still compile.
    entry_ = new EntryWindow(this,
                             {TxtDocPrefix, TxtDocNo, cmdUp, cmdDown, CmdNew, CmdEdit, CmdDelete, CmdPrint, CmdSave,
                              CmdCancel, CmdSearch, CmdsavePrint, cmdClose, DTPDate},
                             std::move(steps), lngTrnId);
    entry_->ValidateNumberBoxes();
    entry_->ConnectSavePrint(this);
}

void frmQuotation::Form_Load()
{
    // A second call does nothing. Without the guard it would fill the lists again and reset a
    // quotation already on the window.
    if (loaded_)
        return;
    loaded_ = true;
    SetCaption(QStringLiteral("Quotation"));
    EntryTexts texts = SeriesTexts(QStringLiteral("Bill"));
    texts.addNew = QStringLiteral("Do you want to add new Quotation?");
    texts.deleteQuestion = QStringLiteral("Are you sure to delete the bill?");
    texts.emptyTitle = QStringLiteral("Search Record");
    texts.newThroughNumber = true;
    texts.closeQuestion = QStringLiteral("Are you sure to Quit?");
    texts.closeNoDefault = true;
    entry_->SetDocument(kDocQuotation, std::move(texts));
    LoadLists();
    lib::ClearLockForm(this);
    ResetWindow();
    // This comes last because ResetWindow sets lngTrnId to 0 and empties the document, which would
    // wipe out a quotation shown before it.
    entry_->ShowCalled(lngCallTrnId);
}

void frmQuotation::keyPressEvent(QKeyEvent* e)
{
    // The controller sees the key first; what it does not take goes on to the form's ordinary
    // handling.
    if (!entry_->FunctionKey(e->key()))
        ui::Form::keyPressEvent(e);
}

// --- header ----------------------------------------------------------------------------------------

void frmQuotation::LoadLists()
{
    Step(QStringLiteral("Loading "), [&] {
        lib::AppState& s = App::state();
        CmbParty->clear();
        // The account id travels with the name as item data. ShowParty finds the entry by that id,
        // so two parties of the same name stay distinct there.
        for (const lib::AccountItem& a : lib::AccountList(s.cnMaster, s.intNewId, PartyTypes()))
            CmbParty->addItem(a.name, QVariant::fromValue(a.actId));
        // Filling an empty combo box selects its first item. Without this the first party would
        // stand in the box as if it had been chosen.
        CmbParty->setCurrentIndex(-1);
        // Collects the first column of a query's rows, in the order the query gives them.
        auto names = [&](const QString& sql, const db::Params& params) {
            QStringList list;
            for (auto rs = s.cnMaster.OpenRecordset(sql, params); !rs.EOF_(); rs.MoveNext())
                list << rs[0].toString();
            return list;
        };
        // The lists are suggestions: a text outside them still reaches the column's rule, which
        // looks it up in the master. The column numbers come from the bindings, so MakeGrids must
        // have run before.
        FG->SetColList(lines_->GridCol(QuotCol::PrdName),
                       ProductNames(s.cnMaster, s.intNewId),
                       false);
        fgTerm->SetColList(terms_->GridCol(TermCol::Term),
                           names(QStringLiteral("Select TermName from TermMst order by TermName"), {}), false);
    });
}

void frmQuotation::ResetWindow()
{
    FG->CancelEdit();
    fgTerm->CancelEdit();
    lngTrnId = 0;
    doc_ = Quotation{};
    ShowLines();
    TxtParty->clear();
    CmbParty->setCurrentIndex(-1);
    // The box is editable and can hold a name that is no list item, so its text is emptied as well
    // as its selection.
    CmbParty->setEditText(QString());
    LblNet->clear();
    const QDate def = lib::GetDefWorkDt();
    DTPDate->setDate(def);
    DTPBillDate->setDate(def);
    Step(QStringLiteral("Resetting "), [&] {
        lib::AppState& s = App::state();
        TxtDocPrefix->setText(LastDocPrefix(s.cnYear, s.intNewId, s.intOldId, kDocQuotation));
    });
    entry_->BrowseMode();
}

// Turns the typed code into doc_.partyId and lets ShowParty rewrite both party boxes. An empty box
// passes, as whether a party has been chosen is for QuotationValid to decide; in browse mode
// nothing is being entered, so nothing is checked. The id starts at 0, so a lookup that yields
// nothing counts as not found, and false is returned after the message.
bool frmQuotation::CheckPartyCode()
{
    const QString code = TxtParty->text().trimmed();
    if (code.isEmpty() || entry_->Mode() == EntryMode::Browse)
        return true;
    std::int32_t id = 0;
    Step(QStringLiteral("Validating "), [&] {
        lib::AppState& s = App::state();
        id = lib::AccountByCode(s.cnMaster, s.intNewId, code, PartyTypes());
    });
    if (id <= 0) {
        ui::MsgBox(QStringLiteral("Party not found in the master."), ui::vbInformation,
                   QStringLiteral("Validation message"));
        return false;
    }
    doc_.partyId = id;
    ShowParty();
    return true;
}

// The counterpart of CheckPartyCode for the name. In Save the code is checked first and its
// ShowParty overwrites the name box, so when a code and a name disagree the code decides.
bool frmQuotation::CheckPartyName()
{
    const QString name = CmbParty->currentText().trimmed();
    if (name.isEmpty() || entry_->Mode() == EntryMode::Browse)
        return true;
    std::int32_t id = 0;
    Step(QStringLiteral("Validating "), [&] {
        lib::AppState& s = App::state();
        id = lib::AccountByName(s.cnMaster, s.intNewId, name, PartyTypes());
    });
    if (id <= 0) {
        ui::MsgBox(name + QStringLiteral("\r\nThe following party not found in master."), ui::vbInformation,
                   QStringLiteral("Informative message"));
        return false;
    }
    doc_.partyId = id;
    ShowParty();
    return true;
}

// The party's code and name in their boxes, read from the master by its id.
void frmQuotation::ShowParty()
{
    Step(QStringLiteral("Showing "), [&] {
        lib::AppState& s = App::state();
        auto rs = s.cnMaster.OpenRecordset(QStringLiteral("Select ActUsrCode1, ActName from ActMst where ActId = ?"),
                                           {doc_.partyId});
        // Without such an account, as with party id 0, the boxes keep what they show.
        if (rs.EOF_())
            return;
        TxtParty->setText(rs[0].toString());
        const int at = CmbParty->findData(QVariant::fromValue(doc_.partyId));
        CmbParty->setCurrentIndex(at);
        // A stored quotation's party may be missing from the list, for instance when its account
        // is outside PartyTypes. The name is then set as plain text, and after the index, because
        // selecting -1 empties the box.
        if (at < 0)
            CmbParty->setEditText(rs[1].toString());
    });
}

// --- a stored quotation ------------------------------------------------------------------------------

bool frmQuotation::ShowDoc(std::int32_t id)
{
    // Stays empty both when there is no such quotation and when the load fails. In either case
    // false is returned before anything on the window has changed.
    std::optional<Quotation> loaded;
    Step(QStringLiteral("Showing "), [&] { loaded = LoadQuotation(id); });
    if (!loaded)
        return false;
    // The document must be in place before ShowParty and ShowLines, which read from doc_ and not
    // from the loaded copy.
    doc_ = std::move(*loaded);
    lngTrnId = id;
    lngTemp = id;
    TxtDocPrefix->setText(doc_.docPref);
    TxtDocNo->setText(QString::number(doc_.docNo));
    DTPDate->setDate(doc_.docDate);
    DTPBillDate->setDate(doc_.billDate);
    TxtBillNo->setText(doc_.billNo);
    txtRmk->setText(doc_.remark);
    ShowParty();
    ShowLines();
    entry_->DocumentShown({FG, fgTerm});
    return true;
}

// --- commands --------------------------------------------------------------------------------------

bool frmQuotation::Save()
{
    // Takes the window through the party checks, the reading of the controls, QuotationValid and
    // SaveQuotation, and stops with false at the first that refuses. The window is reset after a
    // successful save and not before, so a refused quotation stays there to be corrected.
    blnSaved = false;
    FG->CancelEdit();
    fgTerm->CancelEdit();
    // A code or name typed last may not have been checked by leaving its box; running the checks
    // here brings doc_.partyId in line with the boxes.
    if (!CheckPartyCode() || !CheckPartyName())
        return false;
    doc_.docPref = TxtDocPrefix->text();
    doc_.docNoEmpty = TxtDocNo->text().trimmed().isEmpty();
    doc_.docNo = std::int32_t(db::Val(TxtDocNo->text()));
    doc_.docDate = DTPDate->date();
    doc_.billNo = TxtBillNo->text();
    doc_.billDate = DTPBillDate->date();
    doc_.remark = txtRmk->text();
    // Optional because Step can come back without its body having finished. No result then means
    // the checks did not complete, and nothing is saved.
    std::optional<lib::Result<QuotCheckRefusal>> checked;
    Step(QStringLiteral("Validating "), [&] { checked = QuotationValid(doc_); });
    if (!checked)
        return false;
    // The check may have moved the date into the year, so the box is brought in line with the
    // document even when the quotation is refused.
    DTPDate->setDate(doc_.docDate);
    if (!*checked) {
        // The index is -1 when the refusal is not about a line; otherwise the grid goes to the
        // line at fault before the box is shown.
        if ((*checked)->line >= 0)
            FG->SetRow(lines_->GridRow(std::size_t((*checked)->line)));
        lib::ShowRefusal(this, checked->refusal());
        return false;
    }
    // Id 0 asks for a new quotation; in edit mode the id of the one on the window is passed, so
    // its record is replaced.
    const lib::Result<std::int32_t> saved = SaveQuotation(doc_, entry_->Mode() == EntryMode::Edit ? lngTrnId : 0);
    if (!saved) {
        lib::ShowRefusal(this, saved.refusal());
        return false;
    }
    blnSaved = true;
    lngTemp = saved.value();
    printing::PrintHandOver::Get().lngPrnTrnId = lngTemp;
    // ResetWindow follows the two clearing calls so that the default dates and the prefix it sets
    // remain in the boxes.
    lib::ClearLockForm(this);
    lib::ClearForm(this);
    ResetWindow();
    TxtDocPrefix->setFocus();
    return true;
}

void frmQuotation::CmdSave_Click()
{
    Save();
}

void frmQuotation::CmdsavePrint_Click()
{
    // Prints by lngTemp: after a successful save the reset has already put lngTrnId back to 0.
    if (Save())
        Print(lngTemp);
}

void frmQuotation::CmdPrint_Click()
{
    // Without a stored quotation on the window there is nothing to print. The report gets the id
    // and not the window's contents, so unsaved changes are not passed to it.
    if (lngTrnId <= 0)
        return;
    entry_->ShowNumberOf(lngTrnId);
    Print(lngTrnId);
}

void frmQuotation::Print(std::int32_t spId)
{
    // The document type and id go both into the shared hand-over object and into the report's own
    // members, and must agree. The report is opened by name through the registry, so this window
    // does not depend on its class; an unregistered name ends in a message.
    printing::PrintHandOver& h = printing::PrintHandOver::Get();
    h.intDocId = kDocQuotation;
    h.lngPrnTrnId = spId;
    shell::FormRegistry& forms = shell::FormRegistry::global();
    const QString name = QStringLiteral("RptQuotBill");
    if (!forms.IsRegistered(name)) {
        shell::ShowFormNotAvailable();
        return;
    }
    forms.Open(shell::OpenRequest(name, shell::OpenMode::Modal)
                   .member("intDocId", kDocQuotation)
                   .member("lngPrnTrnId", qlonglong(spId)));
}

} // namespace entries
