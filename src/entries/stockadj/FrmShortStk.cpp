// The stock adjustment window: its controls, the header lists and checks, the controller's
// steps (reset, show, delete, search), and the save and print commands.

#include "entries/document/HeaderLookups.h"
#include "entries/stockadj/FrmShortStk.h"

#include "entries/document/WindowSteps.h"
#include "entries/stockadj/StockAdjLoad.h"
#include "entries/stockadj/StockAdjPrint.h"
#include "entries/stockadj/StockAdjSave.h"
#include "entries/stockadj/frmSearchStk.h"
#include "lib/AppState.h"
#include "lib/DocIds.h"
#include "lib/LibDates.h"
#include "lib/LibFormState.h"
#include "lib/LibFun01.h"
#include "lib/QAUtil01.h"
#include "platform/db/Value.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/TwipsPlace.h"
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

namespace entries::stockadj {

using docwin::Step;

// The docId must be one that StockAdjTypeOf knows, since type_ is dereferenced from here on and
// Q_ASSERT checks nothing in a release build. MakeControls has to run before ConnectEntry, which
// hands the control pointers to the EntryWindow.
FrmShortStk::FrmShortStk(int docId, QWidget* parent) : ui::Form(parent), type_(StockAdjTypeOf(docId))
{
    Q_ASSERT(type_);
    setObjectName(QString::fromLatin1(type_->formName));
    doc_.docId = docId;
    MakeControls();
    MakeGrid();
    ConnectEntry();
}

FrmShortStk::~FrmShortStk() = default;

void FrmShortStk::MakeControls()
{
    ui::ResizeTwips(this, 11160, 5775);
    const bool two = type_->batches;   // the batch windows have two header lines
    Label1 = ui::LabelAt(this, QStringLiteral("Doc"), 120, 60, 400, "Label1");
    cmdUp = ui::PlaceAt(new QPushButton(QStringLiteral("\u25B2"), this), "cmdUp", 120, 300, 300, 180);
    cmdDown = ui::PlaceAt(new QPushButton(QStringLiteral("\u25BC"), this), "cmdDown", 120, 480, 300, 180);
    ui::LabelAt(this, QStringLiteral("Prefix"), 480, 60, 800, "Label3");
    TxtDocPrefix = ui::PlaceAt(new QLineEdit(this), "TxtDocPrefix", 480, 300, 800, 315);
    ui::LabelAt(this, QStringLiteral("No"), 1320, 60, 900, "Label2");
    TxtDocNo = ui::PlaceAt(new QLineEdit(this), "TxtDocNo", 1320, 300, 900, 315);
    // The pattern also accepts an empty text, so the number box can be cleared.
    TxtDocNo->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), TxtDocNo));
    // The date box has room for a whole date and its buttons.
    ui::LabelAt(this, QStringLiteral("Date"), 2280, 60, 1700, "Label4");
    DTPDate = ui::PlaceAt(new QDateEdit(QDate(2003, 5, 22), this), "DTPDate", 2280, 300, 1700, 315);
    DTPDate->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    // With one header line the godown starts at 4060, just right of the date box that ends at 2280
    // + 1700 = 3980, and the cost box at 4060 + 2700 + 60 = 6820. With two lines both boxes move
    // below the number boxes, to 480 and 480 + 3600 + 60 = 4140.
    const int gTop = two ? 720 : 60, gLeft = two ? 480 : 4060, gWidth = two ? 3600 : 2700;
    ui::LabelAt(this, QStringLiteral("Godown"), gLeft, gTop, gWidth, "lblGdn");
    CboGdn = ui::PlaceAt(new QComboBox(this), "CboGdn", gLeft, gTop + 240, gWidth, 315);
    ui::LabelAt(this, QStringLiteral("Cost"), gLeft + gWidth + 60, gTop, gWidth, "lblCost");
    CboCost = ui::PlaceAt(new QComboBox(this), "CboCost", gLeft + gWidth + 60, gTop + 240, gWidth, 315);
    for (QComboBox* c : {CboGdn, CboCost}) {
        // Any text can be typed, and NoInsert keeps it from becoming a list item; whether the name
        // exists is settled by CheckGodown and CheckCost.
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
        c->setStyleSheet(QStringLiteral("QComboBox { background-color: #C0FFC0; }"));
    }
    const int gridTop = two ? 1380 : 720;
    // The 5775 is the window height set above. Either grid top gives the same bottom edge, 1380 +
    // 3295 or 720 + 3955 = 4675, which leaves 100 twips above the buttons at 4775.
    FG = ui::PlaceAt(new ui::FlexGrid(this), "FG", 60, gridTop, 10920, 5775 - gridTop - 1100);
    ui::ButtonRowAt button(this, 60, 5775 - 1000, 1095, 405, 1125);
    CmdNew = button("CmdNew", "&New");
    CmdEdit = button("CmdEdit", "&Edit");
    CmdDelete = button("CmdDelete", "&Delete");
    CmdSearch = button("CmdSearch", "Sea&rch");
    CmdPrint = button("CmdPrint", "&Print");
    CmdSave = button("CmdSave", "&Save");
    CmdsavePrint = button("CmdsavePrint", "S&ave&&Print");
    CmdCancel = button("CmdCancel", "&Cancel");
    CmdClose = button("CmdClose", "C&lose");
    SetCancelButton(CmdClose);
    setTabOrder(cmdUp, cmdDown);
    QWidget* order[] = {cmdDown, TxtDocPrefix, TxtDocNo, DTPDate, CboGdn, CboCost, FG, CmdNew, CmdEdit, CmdDelete,
                        CmdSearch, CmdPrint, CmdSave, CmdsavePrint, CmdCancel, CmdClose};
    // Links neighbouring pairs, so the loop stops one short of the last control.
    for (std::size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);
    // Save runs the same two checks again, as the ids it stores come from them and not from the
    // list selection.
    shell::ValidateOnLeave(CboGdn, [this] { return CheckGodown(); });
    shell::ValidateOnLeave(CboCost, [this] { return CheckCost(); });
}

void FrmShortStk::ConnectEntry()
{
    // The steps are the window's side of the EntryWindow's work. They capture this and read type_,
    // doc_ and lngSF1Id when they run, so they act on the document shown at that moment. They must
    // be filled in before the controller is made, because they are moved into it.
    EntrySteps steps;
    steps.reset = [this] { ResetWindow(); };
    steps.show = [this](std::int32_t id) { return ShowDoc(id); };
    // Drops the lines and the stored id but leaves the header as it is.
    steps.begun = [this](bool) {
        doc_.lines.clear();
        doc_.sf1Id = 0;
        ShowLines();
    };
    // Passes the mark held in doc_, which belongs to the document last loaded by ShowDoc;
    // ResetWindow replaces it along with the rest.
    steps.remove = [this]() -> lib::Result<> { return DeleteStockAdj(type_->docId, lngSF1Id, doc_.mark); };
    steps.pick = [](int docId) { return frmSearchStk::Pick(docId); };
    steps.searched = ClearNumberUnlessShown(TxtDocNo, TxtDocPrefix);
    // The controls are matched by their place in this list, so its order must not change.
    entry_ = new EntryWindow(this,
                             {TxtDocPrefix, TxtDocNo, cmdUp, cmdDown, CmdNew, CmdEdit, CmdDelete, CmdPrint, CmdSave,
                              CmdCancel, CmdSearch, CmdsavePrint, CmdClose, DTPDate},
                             std::move(steps), lngSF1Id);
    entry_->ValidateNumberBoxes();
    entry_->SetSeries(StockAdjSeries());
    entry_->ConnectSavePrint(this);
}

void FrmShortStk::Form_Load()
{
    // A repeated load must not reset the window, which would discard the document being entered.
    if (loaded_)
        return;
    loaded_ = true;
    SetCaption(QString::fromLatin1(type_->caption));
    MoveFrame(400, 550);
    EntryTexts texts = SeriesTexts(QStringLiteral("record"));
    texts.addNew = QStringLiteral("Do you want to add new record?");
    texts.deleteQuestion = QString::fromLatin1(type_->deleteQuestion);
    texts.emptyTitle = QStringLiteral("Search Record");
    texts.closeQuestion = type_->askQuit ? QStringLiteral("Are you sure to Quit?") : QString();
    texts.closeNoDefault = type_->askQuit;
    texts.newThroughNumber = true;
    entry_->SetDocument(type_->docId, std::move(texts));
    LoadLists();
    lib::ClearLockForm(this);
    ResetWindow();
    entry_->BrowseMode();
    // Comes last because ResetWindow zeroes lngSF1Id and empties doc_, and would wipe a document
    // shown before it.
    entry_->ShowCalled(lngCallTrnId);
}

void FrmShortStk::keyPressEvent(QKeyEvent* e)
{
    // The controller gets the key first; the base form sees what it did not take.
    if (!entry_->FunctionKey(e->key()))
        ui::Form::keyPressEvent(e);
}

// --- header ----------------------------------------------------------------------------------------

void FrmShortStk::LoadLists()
{
    Step(QStringLiteral("Loading "), [&] {
        lib::AppState& s = App::state();
        // One document type limits both lists to the current location. MasterIdByName applies the
        // same limit, so the names offered are those the checks look among.
        const bool byLoc = type_->docId == lib::doc::kShortagePlain;
        db::Params params{s.intNewId};
        // Appended after the company id because the LocId condition follows NewId in both
        // statements.
        if (byLoc)
            params.push_back(s.intLocId);
        const auto fill = [&](QComboBox* box, const QString& sql) { lib::FillIdItems(box, s.cnMaster, sql, params); };
        const QString loc = byLoc ? QStringLiteral(" And LocId = ?") : QString();
        fill(CboGdn, QStringLiteral("Select GdnId, GdnName from GdnMst where NewId = ?") + loc +
                         QStringLiteral(" Order by GdnName"));
        fill(CboCost, QStringLiteral("Select CostId, CostName from CostMst where NewId = ?") + loc +
                          QStringLiteral(" Order by CostName"));
        FG->SetColList(binding_->GridCol(AdjCol::PrdName), ProductNames(s.cnMaster, s.intNewId), false);
    });
}

void FrmShortStk::ResetWindow()
{
    // An open cell edit is ended before the document under the grid is replaced.
    FG->CancelEdit();
    lngSF1Id = 0;
    doc_ = StockAdjDoc{};
    // The fresh StockAdjDoc has lost the type, so it is set again before the lines are shown.
    doc_.docId = type_->docId;
    ShowLines();
    // The excess windows start each document on the proposed date; the others keep the date of
    // the last one, once it lies in the year.
    const lib::AppState& state = App::state();
    // Outside kExcess, in a year from 1 April 2025 to 31 March 2026, a date of 15 June 2025 stays,
    // while the 22 May 2003 the box is built with gives way to the default date.
    if (type_->docId == lib::doc::kExcess || !lib::InYear(DTPDate->date(), state.dtYrFrDt, state.dtYrToDt))
        DTPDate->setDate(lib::GetDefWorkDt());
    // Index and text are both cleared, as an editable box can hold typed text that belongs to no
    // item. This has to come before ProposeCostGdn, or its proposal would be blanked.
    for (QComboBox* box : {CboGdn, CboCost}) {
        box->setCurrentIndex(-1);
        box->setEditText(QString());
    }
    Step(QStringLiteral("Resetting "), [&] {
        if (!type_->batches)
            ProposeCostGdn(CboGdn, CboCost);
        lib::AppState& s = App::state();
        // Proposes the prefix of the latest document of this type by date; of two on the same day,
        // ids 40 and 41, the one with id 41 counts.
        TxtDocPrefix->setText(lib::GetScalarOrThrow(s.cnYear,
                                                    QStringLiteral("Select DocPrefix from SF1 where NewId = ? And OldId = ? "
                                                                   "And DocId = ? order by DocDate Desc, SF1Id Desc"),
                                                    {s.intNewId, s.intOldId, type_->docId})
                                  .toString());
    });
    entry_->BrowseMode();
}

namespace {

// The company's godown or cost centre of the name (trimmed, any case), limited to this location
// when asked; 0 when none.
std::int32_t MasterIdByName(bool godown, bool byLoc, const QString& name)
{
    lib::AppState& s = App::state();
    QString sql = godown ? QStringLiteral("Select GdnId from GdnMst where NewId = ? And upper(trim(GdnName)) = ?")
                         : QStringLiteral("Select CostId from CostMst where NewId = ? And upper(trim(CostName)) = ?");
    // The name is trimmed and upper-cased like the column in the statement, so " main store" finds
    // "Main Store".
    db::Params params{s.intNewId, name.trimmed().toUpper()};
    if (byLoc) {
        // Condition and value are added together and last, which keeps placeholders and parameters
        // in step.
        sql += QStringLiteral(" And LocId = ?");
        params.push_back(s.intLocId);
    }
    return std::int32_t(lib::GetScalarOrThrow(s.cnMaster, sql, params).toInt());
}

} // namespace

// The id is zeroed first, so an emptied or unknown name cannot leave the id of an earlier one
// behind. An empty box passes with id 0; an unknown name takes the focus back and answers false.
// The id set here is also the one Context gives to the lines.
bool FrmShortStk::CheckGodown()
{
    doc_.header.gdnId = 0;
    if (CboGdn->currentText().trimmed().isEmpty())
        return true;
    Step(QStringLiteral("Validating "), [&] {
        doc_.header.gdnId = MasterIdByName(true, type_->docId == lib::doc::kShortagePlain, CboGdn->currentText());
    });
    if (doc_.header.gdnId > 0)
        return true;
    ui::MsgBox(QStringLiteral("Godown Name not found in the master."), ui::vbInformation,
               QStringLiteral("Validation Message"));
    CboGdn->setFocus();
    return false;
}

// Works as CheckGodown does, for costId; an empty cost is accepted as 0.
bool FrmShortStk::CheckCost()
{
    doc_.header.costId = 0;
    if (CboCost->currentText().trimmed().isEmpty())
        return true;
    Step(QStringLiteral("Validating "), [&] {
        doc_.header.costId = MasterIdByName(false, type_->docId == lib::doc::kShortagePlain, CboCost->currentText());
    });
    if (doc_.header.costId > 0)
        return true;
    ui::MsgBox(QStringLiteral("Cost Name not found in the master."), ui::vbInformation,
               QStringLiteral("Validation Message"));
    CboCost->setFocus();
    return false;
}

// Copies what stands in the boxes. The ids gdnId and costId are not touched, so the two checks
// must have run before the header is used for a save.
void FrmShortStk::ReadHeader()
{
    StockAdjHeader& h = doc_.header;
    h.docPref = TxtDocPrefix->text();
    h.docNo = std::int32_t(db::Val(TxtDocNo->text()));
    h.docDate = DTPDate->date();
    h.gdnName = CboGdn->currentText();
    h.costName = CboCost->currentText();
}

LineContext FrmShortStk::Context() const
{
    // The date is read live from the box, but the godown is the id last settled: a newly typed
    // name reaches the lines after CheckGodown has run.
    return {type_, DTPDate->date(), doc_.header.gdnId};
}

// --- a stored document ---------------------------------------------------------------------------

bool FrmShortStk::ShowDoc(std::int32_t id)
{
    // Stays empty when the document is not found and also when the loading step breaks off. Either
    // way the method returns before doc_ or a box is touched, so the earlier document remains.
    std::optional<StockAdjDoc> loaded;
    Step(QStringLiteral("Showing "), [&] { loaded = LoadStockAdj(type_->docId, id); });
    if (!loaded)
        return false;
    doc_ = std::move(*loaded);
    lngSF1Id = id;
    lngTemp = id;
    // Refers to doc_, since the loaded copy has been moved from.
    const StockAdjHeader& h = doc_.header;
    TxtDocPrefix->setText(h.docPref);
    TxtDocNo->setText(QString::number(h.docNo));
    DTPDate->setDate(h.docDate);
    CboGdn->setEditText(h.gdnName);
    CboCost->setEditText(h.costName);
    ShowLines();
    entry_->DocumentShown({FG});
    return true;
}

// --- commands ------------------------------------------------------------------------------------

bool FrmShortStk::Save()
{
    blnSaved = false;
    // Run here as well as on leaving the boxes, so that the ids belong to the texts about to be
    // saved.
    if (!CheckGodown() || !CheckCost())
        return false;
    ReadHeader();
    const lib::AppState& s = App::state();
    const QDate fitted = lib::FitDtInYear(s.dtYrFrDt, s.dtYrToDt, doc_.header.docDate);
    // The fitted date goes into the box and the header alike, so the date saved is the date shown.
    // It follows ReadHeader, which would otherwise put the unfitted date back.
    DTPDate->setDate(fitted);
    doc_.header.docDate = fitted;
    // An id is passed on in Edit mode alone; in any other mode 0 marks the document as new.
    doc_.sf1Id = entry_->Mode() == EntryMode::Edit ? lngSF1Id : 0;
    int bad = -1;
    std::optional<lib::Result<>> checked;
    Step(QStringLiteral("Validating "), [&] { checked = CheckStockAdj(doc_, &bad); });
    // Empty when the step ended without an answer, which counts as not valid.
    if (!checked)
        return false;
    if (!*checked) {
        // The check gives a line index, which the binding turns into a grid row; -1 means the
        // refusal concerns no particular line.
        if (bad >= 0)
            FG->SetRow(binding_->GridRow(std::size_t(bad)));
        lib::ShowRefusal(this, checked->refusal());
        return false;
    }
    const lib::Result<SavedStockAdj> saved = SaveStockAdj(doc_);
    // For this type the working date moves to the document's date after a save, and also after the
    // refusal for a deleted document; other refusals leave it unchanged.
    if (type_->docId == lib::doc::kExcess &&
        (saved.ok() || saved.refused(StockAdjRefused::Deleted)))
        App::state().dtWorkDate = fitted;
    if (!saved) {
        lib::ShowRefusal(this, saved.refusal());
        return false;
    }
    blnSaved = true;
    // Kept apart from lngSF1Id, which ResetWindow zeroes below; the printing after a save needs
    // the id.
    lngTemp = saved->sf1Id;
    ui::MsgBox(QStringLiteral("Record Saved."), ui::vbInformation, QString());
    lib::ClearLockForm(this);
    lib::ClearForm(this);
    ResetWindow();
    TxtDocPrefix->setFocus();
    return true;
}

void FrmShortStk::CmdSave_Click()
{
    Save();
}

void FrmShortStk::CmdsavePrint_Click()
{
    // Nothing is printed after a refused save. The id comes from lngTemp because the window has
    // already been reset.
    if (Save())
        PrintStockAdj(*type_, lngTemp);
}

void FrmShortStk::CmdPrint_Click()
{
    // Prints the stored document on show; a new or empty window has id 0 and does nothing.
    if (lngSF1Id <= 0)
        return;
    entry_->ShowNumberOf(lngSF1Id);
    PrintStockAdj(*type_, lngSF1Id);
}

void RegisterStockAdjForms(shell::FormRegistry& forms)
{
    for (const StockAdjType& t : StockAdjTypes()) {
        // Copied into the lambda by value, as the factory runs after this loop has ended. The
        // registered name is the same formName the constructor sets as object name.
        const int docId = t.docId;
        forms.Register(QString::fromLatin1(t.formName), [docId] { return new FrmShortStk(docId); });
    }
}

} // namespace entries::stockadj
