/*
 * Runs the rate window in two modes: browsing, where the date and unit can be changed while the
 * rate boxes and grids are locked, and entry, where it is the other way round. Form_Load fills the
 * unit and name lists, then ResetRateWindow brings up the latest set. A set goes from LoadRateSet
 * through ShowSet into the two boxes and the two RateGrid objects, and comes back through
 * EnteredSet to SaveRateSet. The date and unit boxes hold the key for loading, saving and
 * deleting, so both must be right before LoadRatesOfDate is called.
 */
#include "masters/frmPrdRate.h"

#include "lib/AppState.h"
#include "lib/LibErrors.h"
#include "lib/LibFun01.h"
#include "masters/FrmUnitCnv.h"
#include "masters/frmSearchRate.h"
#include "platform/db/Value.h"
#include "platform/sys/Clock.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Form.h"
#include "platform/ui/MsgBox.h"
#include "shell/MasterList.h"

#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace masters {

// The columns of the two rate grids, and the texts that tell the party grid from the godown grid.
enum RateCol { kRateColSr = 0, kRateColCode = 1, kRateColName = 2, kRateColPur = 3, kRateColSal = 4, kRateColId = 5 };

// RateGrid keeps its own copy of this struct, but the copy holds bare pointers, so the texts must
// outlive the grid; string literals do. They are read with fromLatin1, so they must stay within
// Latin-1.
struct RateGridTexts {
    const char* codeCaption;
    const char* nameCaption;
    const char* selectFirst;
    const char* noCode;
    const char* notFound;
};

const RateGridTexts kPartyRateTexts{"Party Code", "Party Name", "Please select the party first.",
                                "There is no party with this code!", "The following party not found in master."};
const RateGridTexts kGodownRateTexts{"Godown Code", "Godown Name", "Please select the Godown first.",
                                 "There is no Godown with this code!", "The following Godown not found in master."};


// One of the two grids of party or godown rates: a code typed or a name chosen finds the row's
// party (godown); the last row is always an empty entry row that carries only its number.
class frmPrdRate::RateGrid : public QObject {
public:
    using Finder = std::function<std::optional<RateLine>(const QString&)>;

    // The columns must be set up before Reset() at the end, which writes into them. The finders
    // are handed in so that one class serves parties and godowns without knowing which table is
    // searched.
    RateGrid(ui::FlexGrid* grid, const RateGridTexts& texts, Finder byCode, Finder byName)
        : grid_(grid), texts_(texts), byCode_(std::move(byCode)), byName_(std::move(byName))
    {
        grid_->setFont(QFont(QStringLiteral("Verdana")));
        grid_->SetCols(6);
        grid_->SetFixedCols(1);
        const char* captions[] = {"Sr.", texts.codeCaption, texts.nameCaption, "Purchase rate", "Sales Rate", ""};
        // The id column is 0 wide and takes no entry: it carries the party or godown id of each
        // row out of the user's sight. Captions, widths and kinds are matched by position with
        // RateCol, so a new column needs an entry in all three arrays.
        const int widths[] = {32, 80, 210, 100, 100, 0};
        const ui::ColKind kinds[] = {ui::ColKind::NoEntry, ui::ColKind::Text,   ui::ColKind::List,
                                     ui::ColKind::Number,  ui::ColKind::Number, ui::ColKind::NoEntry};
        for (int c = 0; c < 6; ++c) {
            grid_->SetTextMatrix(0, c, QString::fromLatin1(captions[c]));
            grid_->SetColWidth(c, widths[c]);
            grid_->SetColKind(c, kinds[c]);
        }
        grid_->SetColAlignment(kRateColPur, Qt::AlignRight | Qt::AlignVCenter);
        grid_->SetColAlignment(kRateColSal, Qt::AlignRight | Qt::AlignVCenter);
        // Rows are made at least as high as the list editor, so the name list fits in its cell.
        grid_->SetRowHeightMin(grid_->ListEditor()->sizeHint().height());
        grid_->SetEnterMove(ui::EnterMove::RowStart);
        grid_->SetValidator([this](int row, int col, QString& text) { return Validate(row, col, text); });
        connect(grid_, &ui::FlexGrid::KeyPress, this, [this](int& key) { GridKey(key); });
        connect(grid_, &ui::FlexGrid::EditorKeyPress, this, [this](int& key) { EditorKey(key); });
        connect(grid_, &ui::FlexGrid::CellEdited, this,
                [this](int row, int col, const QString&, const QString& text) { Edited(row, col, text); });
        Reset();
    }

    // Sets what the name column offers. A chosen name still goes through byName_ in Validate,
    // which finds the id for it.
    void SetNames(const QStringList& names) { grid_->SetColList(kRateColName, names, false); }

    // One empty row numbered 1.
    void Reset() { Show({}); }

    // Replaces the whole content. An edit still open is cancelled first, so that its text cannot
    // land in a row that now belongs to another line.
    void Show(const std::vector<RateLine>& lines)
    {
        grid_->CancelEdit();
        // One row for the captions, one per line and one for entry: two lines give 4 rows, with
        // the lines in rows 1 and 2 and the entry row at 3.
        grid_->SetRows(int(lines.size()) + 2);
        for (int i = 0; i < int(lines.size()); ++i) {
            const RateLine& l = lines[size_t(i)];
            const int r = i + 1;
            grid_->SetTextMatrix(r, kRateColCode, l.code);
            grid_->SetTextMatrix(r, kRateColName, l.name);
            grid_->SetTextMatrix(r, kRateColPur, lib::FmtAmt(l.purRate, 2));
            grid_->SetTextMatrix(r, kRateColSal, lib::FmtAmt(l.salRate, 2));
            grid_->SetTextMatrix(r, kRateColId, QString::number(l.id));
        }
        // The row that is now last may have held a line before. It has to be blank, since Edited
        // takes an id in the last row as the sign that a new entry row is needed.
        const int last = grid_->Rows() - 1;
        for (int c = kRateColCode; c <= kRateColId; ++c)
            grid_->SetTextMatrix(last, c, QString());
        Renumber();
        grid_->SetRowCol(1, kRateColCode);
    }

    // Every row but the last, empty one.
    std::vector<RateLine> Lines() const
    {
        // The loop stops before the last row by position alone, without looking at ids. That works
        // because Edited removes a row above the entry row once its party is cleared, and adds a
        // new entry row once the last one gets a party.
        std::vector<RateLine> lines;
        for (int r = 1; r < grid_->Rows() - 1; ++r)
            lines.push_back({std::int32_t(db::Val(grid_->TextMatrix(r, kRateColId))), grid_->TextMatrix(r, kRateColCode),
                             grid_->TextMatrix(r, kRateColName), db::Val(grid_->TextMatrix(r, kRateColPur)),
                             db::Val(grid_->TextMatrix(r, kRateColSal))});
        return lines;
    }

private:
    // The hidden id decides, not the visible code or name; Validate writes the id only after a
    // successful search.
    bool HasParty(int row) const { return db::Val(grid_->TextMatrix(row, kRateColId)) > 0; }

    // Row 0 holds the captions, so the row index itself is the number shown. Needed after each
    // change in the number of rows.
    void Renumber()
    {
        for (int r = 1; r < grid_->Rows(); ++r)
            grid_->SetTextMatrix(r, kRateColSr, QString::number(r));
    }

    // Filters a key pressed in the grid before an edit begins; setting key to 0 drops it. The
    // apostrophe (39) is dropped in all columns.
    void GridKey(int& key)
    {
        const int col = grid_->Col();
        if (key == 39 || col == kRateColId) {
            key = 0;
            return;
        }
        // A rate needs a row that already has a party or godown. Enter (13) and Esc (27) pass, so
        // the user can still move through an empty row without getting the message.
        if ((col == kRateColPur || col == kRateColSal) && key != 13 && key != 27 && !HasParty(grid_->Row())) {
            key = 0;
            ui::MsgBox(QString::fromLatin1(texts_.selectFirst), ui::vbInformation, lib::kValidationTitle);
            grid_->setFocus(Qt::OtherFocusReason);
        }
    }

    // Filters keys typed in an open editor. In the rate columns the character codes 46 to 57 pass,
    // so a minus sign (45) or a letter is dropped; codes below 32, such as Backspace and Enter,
    // are left alone.
    void EditorKey(int& key)
    {
        const int col = grid_->Col();
        if (key == 39)
            key = 0;
        else if ((col == kRateColPur || col == kRateColSal) && key >= 32 && (key < 46 || key > 57))
            key = 0;
    }

    // Keeps a search that broke down apart from one that found nothing: both return no line, but
    // the first sets failed and has already shown its message. The caller must set failed to false
    // beforehand.
    std::optional<RateLine> Find(const Finder& finder, const QString& text, bool* failed)
    {
        try {
            return finder(text);
        } catch (const std::exception& e) {
            shell::ShowNamedError(QStringLiteral("Searching"), e);
            *failed = true;
            return std::nullopt;
        }
    }

    // Checks the text of a cell before it is taken and may rewrite it: a typed 12.5 in a rate
    // column becomes 12.50. Returning false refuses the entry.
    bool Validate(int row, int col, QString& text)
    {
        if (col == kRateColPur || col == kRateColSal) {
            // An empty editor keeps the cell's value.
            text = text.trimmed().isEmpty() ? grid_->TextMatrix(row, col) : lib::FmtAmt(db::Val(text), 2);
            return true;
        }
        // An emptied code or name is accepted here; Edited then clears the row or takes it out.
        if (text.trimmed().isEmpty())
            return true;
        bool failed = false;
        const std::optional<RateLine> found = Find(col == kRateColCode ? byCode_ : byName_, text, &failed);
        // Find has already told the user about the error, so no "not found" message follows.
        if (failed)
            return false;
        if (!found) {
            if (col == kRateColCode)
                ui::MsgBox(QString::fromLatin1(texts_.noCode), ui::vbInformation, lib::kValidationTitle);
            else
                ui::MsgBox(QString::fromLatin1(texts_.notFound) + QLatin1Char('\n') + text, ui::vbInformation,
                           QStringLiteral("Informative message"));
            return false;
        }
        // The id is stored here, together with the partner cell: a typed code fills in the name, a
        // chosen name fills in the code. Edited relies on the id being in place when it tests the
        // last row.
        grid_->SetTextMatrix(row, kRateColId, QString::number(found->id));
        grid_->SetTextMatrix(row, col == kRateColCode ? kRateColName : kRateColCode, col == kRateColCode ? found->name : found->code);
        return true;
    }

    // Keeps the rule that the last row is the empty entry row. Rate columns cannot break it, so
    // they are passed over.
    void Edited(int row, int col, const QString& text)
    {
        if (col != kRateColCode && col != kRateColName)
            return;
        if (text.trimmed().isEmpty()) {
            // The row loses its party; a row above the entry row goes, the rows below move up.
            for (int c : {kRateColCode, kRateColName, kRateColId})
                grid_->SetTextMatrix(row, c, QString());
            // With rows 1 and 2 filled and row 3 for entry, clearing the name in row 1 removes it:
            // the old row 2 becomes 1 and the entry row 2. The entry row itself is never removed.
            if (row < grid_->Rows() - 1) {
                grid_->RemoveItem(row);
                Renumber();
            }
            return;
        }
        // A party entered in the last row uses up the entry row. With last = 3 the grid grows to 5
        // rows, and row 4 becomes the new entry row.
        const int last = grid_->Rows() - 1;
        if (HasParty(last)) {
            grid_->SetRows(last + 2);
            Renumber();
        }
    }

    ui::FlexGrid* grid_;
    RateGridTexts texts_;
    Finder byCode_;
    Finder byName_;
};

frmPrdRate::frmPrdRate(QWidget* parent)
    : DatedSetWindow(parent, "frmPrdRate", "Product Rate", QStringLiteral("Do you want to add rate entries for this date?"))
{
    resize(ui::TwipsToPixels(9315), ui::TwipsToPixels(6825));

    CboUnit = new QComboBox(this);
    CboUnit->setObjectName(QStringLiteral("CboUnit"));
    CboUnit->installEventFilter(this);
    txtPurRate = new QLineEdit(this);
    txtPurRate->setObjectName(QStringLiteral("txtPurRate"));
    AcceptFactorKeys(txtPurRate);
    txtSalRate = new QLineEdit(this);
    txtSalRate->setObjectName(QStringLiteral("txtSalRate"));
    Fg = new ui::FlexGrid(this);
    Fg->setObjectName(QStringLiteral("Fg"));
    Fg->TextEditor()->setObjectName(QStringLiteral("txtGrid"));
    Fg->ListEditor()->setObjectName(QStringLiteral("cmbAct"));
    FgGdn = new ui::FlexGrid(this);
    FgGdn->setObjectName(QStringLiteral("FgGdn"));
    FgGdn->TextEditor()->setObjectName(QStringLiteral("TxtGGrid"));
    FgGdn->ListEditor()->setObjectName(QStringLiteral("CboGdn"));
    // The finders read App::state() at each search instead of keeping values from the time the
    // window was built. The godown search by name also passes intLocId, the same limit
    // FillRateLists puts on the godown names offered.
    parties_ = std::make_unique<RateGrid>(
        Fg, kPartyRateTexts, [](const QString& t) { return FindPartyByCode(App::state().cnMaster, App::state().intNewId, t); },
        [](const QString& t) { return FindPartyByName(App::state().cnMaster, App::state().intNewId, t); });
    godowns_ = std::make_unique<RateGrid>(
        FgGdn, kGodownRateTexts,
        [](const QString& t) { return FindGodownByCode(App::state().cnMaster, App::state().intNewId, t); },
        [](const QString& t) {
            return FindGodownByName(App::state().cnMaster, App::state().intNewId, App::state().intLocId, t);
        });

    auto label = [this](const char* text, QWidget* buddy) {
        auto* l = new QLabel(QString::fromLatin1(text), this);
        l->setBuddy(buddy);
        return l;
    };
    auto* head = new QGridLayout;
    head->addWidget(new QLabel(QStringLiteral("Product Name :"), this), 0, 0);
    head->addWidget(lblPrdName, 0, 1, 1, 3);
    head->addWidget(label("Date :", dtpDate), 1, 0);
    head->addWidget(dtpDate, 1, 1);
    head->addWidget(label("Unit :", CboUnit), 1, 2);
    head->addWidget(CboUnit, 1, 3);
    head->addWidget(label("Purchase Rate :", txtPurRate), 2, 0);
    head->addWidget(txtPurRate, 2, 1);
    head->addWidget(label("Sales Rate :", txtSalRate), 2, 2);
    head->addWidget(txtSalRate, 2, 3);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(head);
    layout->addWidget(new QLabel(QStringLiteral("Party wise rates"), this));
    layout->addWidget(Fg, 1);
    layout->addWidget(new QLabel(QStringLiteral("Godown wise rates"), this));
    layout->addWidget(FgGdn, 1);
    layout->addLayout(ButtonRow());
    setTabOrder(dtpDate, CboUnit);
    setTabOrder(CboUnit, txtPurRate);
    setTabOrder(txtPurRate, txtSalRate);
    setTabOrder(txtSalRate, Fg);
    setTabOrder(Fg, FgGdn);
    setTabOrder(FgGdn, cmdSave);

    // A rate box left shows its number with two decimals.
    for (QLineEdit* box : {txtPurRate, txtSalRate})
        connect(box, &QLineEdit::editingFinished, this, [box] {
            if (box->isEnabled())
                box->setText(lib::FmtAmt(db::Val(box->text()), 2));
        });
    connect(cmdSave, &QPushButton::clicked, this, &frmPrdRate::cmdSave_Click);
    connect(cmdEdit, &QPushButton::clicked, this, &frmPrdRate::cmdEdit_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &frmPrdRate::cmdDelete_Click);
    connect(CmdSearch, &QPushButton::clicked, this, &frmPrdRate::CmdSearch_Click);
}

// Defined here because unique_ptr needs the complete RateGrid type to delete it, and the header
// only declares that class.
frmPrdRate::~frmPrdRate() = default;

// The order matters: ResetRateWindow picks an entry of CboUnit and loads by it, so FillRateLists
// must have run. Today's date stays in the box only when the product has no set yet.
void frmPrdRate::Form_Load()
{
    move(ui::TwipsToPixels(1500), ui::TwipsToPixels(1000));
    SetDateQuietly(sys::Today());
    ShowProductName();
    FillRateLists();
    dtRemembered = sys::Today();
    ResetRateWindow();
}

// Both name lists are collected first and handed to the grids after the try block. If a query
// throws, the error is shown and the grids get the names read up to then, possibly none.
void frmPrdRate::FillRateLists()
{
    lib::AppState& s = App::state();
    CboUnit->clear();
    QStringList gdnNames, actNames;
    try {
        auto rs = s.cnMaster.OpenRecordset(
            QStringLiteral("Select PrdUnit1Id, PrdUnit1Id2, PrdUnit1Id3 from PrdMst where PrdId = ?"), {intId});
        // Without a product row three default values take the place of the units, so the loop
        // below still runs three times.
        const std::vector<db::Value> units = rs.EOF_() ? std::vector<db::Value>(3) : rs.ReadAll().front();
        for (const db::Value& u : units) {
            const std::int64_t id = u.toInt();
            const QString name =
                id > 0 ? lib::GetScalarOrThrow(s.cnMaster, QStringLiteral("Select UnitSName from UnitMst where UnitId = ?"),
                                               {id})
                             .toString()
                       : QString();
            // A missing unit is added too, with an empty name and 0 as data, so the position in
            // the box matches the unit's position in the product: with no second unit, the third
            // one is still entry 2.
            CboUnit->addItem(name, int(id > 0 ? id : 0));
        }
        auto gdn = s.cnMaster.OpenRecordset(
            QStringLiteral("Select GdnName from GdnMst where NewId = ? And LocId = ? order by GdnName"),
            {s.intNewId, s.intLocId});
        for (; !gdn.EOF_(); gdn.MoveNext())
            gdnNames << gdn[0].toString();
        auto act = s.cnMaster.OpenRecordset(QStringLiteral("Select ActName from ActMst where NewId = ? order by ActName"),
                                            {s.intNewId});
        for (; !act.EOF_(); act.MoveNext())
            actNames << act[0].toString();
    } catch (const std::exception& e) {
        shell::ShowNamedError(QStringLiteral("Populating"), e);
    }
    CboUnit->setCurrentIndex(CboUnit->count() > 0 ? 0 : -1);
    parties_->SetNames(actNames);
    godowns_->SetNames(gdnNames);
}

std::int16_t frmPrdRate::SelectedUnit() const
{
    return CboUnit->currentIndex() >= 0 ? std::int16_t(CboUnit->currentData().toInt()) : std::int16_t(0);
}

// Back to the starting state, used on opening and after a successful save or delete. The unit goes
// back to the first entry before LoadLatestRates, which changes it only if there is a latest set
// whose unit is in the box.
void frmPrdRate::ResetRateWindow()
{
    for (QWidget* w : {static_cast<QWidget*>(cmdEdit), static_cast<QWidget*>(cmdDelete), static_cast<QWidget*>(cmdSave)})
        w->setEnabled(false);
    txtPurRate->clear();
    txtSalRate->clear();
    txtPurRate->setEnabled(false);
    txtSalRate->setEnabled(false);
    dtpDate->setEnabled(true);
    CboUnit->setEnabled(true);
    parties_->Reset();
    godowns_->Reset();
    CboUnit->setCurrentIndex(CboUnit->count() > 0 ? 0 : -1);
    LoadLatestRates();
}

void frmPrdRate::LoadLatestRates()
{
    lib::AppState& s = App::state();
    std::optional<SetKey> latest;
    // latest stays empty unless the query fills it, and the window then shows no general or party
    // rates and offers neither Edit nor Delete.
    Read([&] { latest = LatestRateSet(s.cnMaster, s.intNewId, intId); });
    if (!latest) {
        txtPurRate->clear();
        txtSalRate->clear();
        parties_->Reset();
        BrowseState(false);
        // The godown rates of the date shown, which has no set.
        Read([&] { godowns_->Show(LoadRateSet(s.cnMaster, s.intNewId, intId, SelectedUnit(), dtpDate->date()).godowns); });
        return;
    }
    // Date and unit must both be in their boxes before LoadRatesOfDate, which reads its key from
    // there. If the set's unit is no longer among the product's units, findData gives -1 and the
    // first unit stays chosen.
    SetDateQuietly(latest->date);
    if (const int entry = CboUnit->findData(int(latest->unitId)); entry >= 0)
        CboUnit->setCurrentIndex(entry);
    LoadRatesOfDate();
}

void frmPrdRate::LoadRatesOfDate()
{
    dtRemembered = dtpDate->date();
    Read([this] {
        ShowSet(LoadRateSet(App::state().cnMaster, App::state().intNewId, intId, SelectedUnit(), dtpDate->date()));
    });
    BrowseState(true);
}

// Without a general pair the boxes are left empty, which tells "no rate stored" apart from a
// stored rate of 0, shown as 0.00.
void frmPrdRate::ShowSet(const RateSet& set)
{
    txtPurRate->setText(set.hasGeneral ? lib::FmtAmt(set.purRate, 2) : QString());
    txtSalRate->setText(set.hasGeneral ? lib::FmtAmt(set.salRate, 2) : QString());
    parties_->Show(set.parties);
    godowns_->Show(set.godowns);
}

void frmPrdRate::BrowseState(bool setShown)
{
    cmdSave->setEnabled(false);
    cmdEdit->setEnabled(setShown);
    cmdDelete->setEnabled(setShown);
    txtPurRate->setEnabled(false);
    txtSalRate->setEnabled(false);
    dtpDate->setEnabled(true);
    CboUnit->setEnabled(true);
    Fg->setEnabled(false);
    FgGdn->setEnabled(false);
}

// Date and unit are locked during entry because EnteredSet takes the key from them: what is saved
// belongs to the set that was opened. The focus is set last, since a disabled box cannot take it.
void frmPrdRate::EntryState()
{
    cmdSave->setEnabled(true);
    txtPurRate->setEnabled(true);
    txtSalRate->setEnabled(true);
    Fg->setEnabled(true);
    FgGdn->setEnabled(true);
    cmdEdit->setEnabled(false);
    cmdDelete->setEnabled(false);
    dtpDate->setEnabled(false);
    CboUnit->setEnabled(false);
    txtPurRate->setFocus(Qt::OtherFocusReason);
}

// exists stays false unless the query sets it. The unit chosen is part of the question, so a date
// can have a set for one unit and none for another.
bool frmPrdRate::HasSet(const QDate& date)
{
    bool exists = false;
    Read([&] { exists = RateSetExists(App::state().cnMaster, App::state().intNewId, intId, SelectedUnit(), date); });
    return exists;
}

void frmPrdRate::StartNewSet()
{
    txtPurRate->clear();
    txtSalRate->clear();
    parties_->Reset();
    godowns_->Reset();
    EntryState();
}

// Puts the unit back to the entry noted by eventFilter. If the box has fewer entries by now, the
// first one is taken: a noted entry 2 in a box of one entry becomes 0.
void frmPrdRate::NewSetDeclined()
{
    CboUnit->setCurrentIndex(unitAtFocus_ < CboUnit->count() ? unitAtFocus_ : 0);
}

// A disabled date box means that entry is under way, and loading then would overwrite what was
// typed. For a date without a set the display is left unchanged.
void frmPrdRate::DateChanged()
{
    if (dtpDate->isEnabled() && HasSet(dtpDate->date()))
        LoadRatesOfDate();
}

bool frmPrdRate::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == CboUnit && event->type() == QEvent::FocusIn)
        unitAtFocus_ = CboUnit->currentIndex();
    return DatedSetWindow::eventFilter(watched, event);
}

// The general pair always counts as entered, even with both boxes empty. The grids leave out their
// entry rows themselves.
RateSet frmPrdRate::EnteredSet() const
{
    RateSet set;
    set.date = dtpDate->date();
    set.unitId = SelectedUnit();
    set.hasGeneral = true;
    set.purRate = db::Val(txtPurRate->text());
    set.salRate = db::Val(txtSalRate->text());
    set.parties = parties_->Lines();
    set.godowns = godowns_->Lines();
    return set;
}

// After a successful save the latest set of the product is shown, which need not be the one just
// saved: after saving a set for April while one for June exists, June comes up. If RunSave returns
// false, the entries stay on screen for another try.
void frmPrdRate::cmdSave_Click()
{
    lib::AppState& s = App::state();
    if (RunSave([&] {
            return SaveRateSet(s.cnMaster, s.intNewId, s.intUserId, s.intLocId, intId, EnteredSet(), s.dtYrFrDt,
                               s.dtYrToDt);
        }))
        ResetRateWindow();
}

// Keeps the figures shown as the starting point, while StartNewSet empties them before it enters
// the same state.
void frmPrdRate::cmdEdit_Click()
{
    EntryState();
}

void frmPrdRate::cmdDelete_Click()
{
    if (RunDelete(QStringLiteral("Are you sure to Delete the Rate Entries?"), [this] {
            DeleteRateSet(App::state().cnMaster, App::state().intNewId, intId, SelectedUnit(), dtpDate->date());
        }))
        ResetRateWindow();
}

// The search window is given the date box itself, so after it closes the date is simply read from
// there. Nothing is reloaded if that date has no set for the unit chosen.
void frmPrdRate::CmdSearch_Click()
{
    frmSearchRate search(dtpDate);
    search.PopListView(intId, SelectedUnit());
    search.exec();
    if (HasSet(dtpDate->date()))
        LoadRatesOfDate();
}

} // namespace masters
