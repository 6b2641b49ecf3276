/*
 * Runs the list window and the entry dialog of the small masters; the kind given at construction
 * selects the description that supplies captions, boxes and texts. The list shows its rows through
 * ReadSmallMstList, and a row's id travels as text, from the list's lblId to the dialog's own
 * hidden label, where empty means a new row. Form_Load must therefore run before Save. Database
 * errors are caught here and shown in a box, while the checks and the writing are left to the
 * functions of SmallMst.h.
 */
#include "masters/SmallMstForms.h"

#include "lib/AppState.h"
#include "lib/LibErrors.h"
#include "platform/db/DbError.h"
#include "platform/ui/MsgBox.h"
#include "shell/MasterList.h"
#include "shell/EntryBoxes.h"
#include "shell/frame/FormRegistry.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace masters {

namespace {

// Picks the wording of an error box: godowns have their own context text, the other three masters
// share the second one.
QString contextOf(SmallMstKind kind, const char* godown, const char* other)
{
    return QString::fromLatin1(kind == SmallMstKind::Godown ? godown : other);
}

} // namespace

// --- list window ------------------------------------------------------------------------

namespace {

MasterListLayout smallMstLayout(SmallMstKind kind)
{
    const SmallMstDef& d = SmallMstDefOf(kind);
    MasterListLayout l;
    l.form = d.listForm;
    l.caption = d.listCaption;
    l.list = d.listView;
    l.idLabel = d.idLabel;
    l.headers = d.listHeaders;
    l.widths = d.listWidths;
    // Terms get their own width, height and top; the other three masters share one set.
    const bool term = kind == SmallMstKind::Term;
    l.width = term ? 5580 : 5910;
    l.height = term ? 6135 : 6540;
    l.left = 3000;
    l.top = term ? 1000 : 500;
    return l;
}

} // namespace

// The base class needs its layout before kind_ exists, so the layout comes from a free function
// that takes the kind as an argument.
SmallMstListForm::SmallMstListForm(SmallMstKind kind, QWidget* parent)
    : MasterListForm(smallMstLayout(kind), parent), kind_(kind)
{
}

void SmallMstListForm::PopList()
{
    const SmallMstDef& d = SmallMstDefOf(kind_);
    lib::AppState& s = App::state();
    // With sorting on, the tree would move items while their columns are still being filled.
    lvwList->setSortingEnabled(false);
    lvwList->clear();
    try {
        const auto rows = ReadSmallMstList(kind_, s.cnMaster, s.intNewId);
        int n = 0;
        for (const SmallMstRow& r : rows) {
            auto* item = new shell::SerialListItem(lvwList);
            item->setText(0, QString::number(++n));
            // The id goes into the last column, the hidden one of listHeaders. Terms have no code,
            // so their id sits in column 2 instead of 3; a change here must match the headers and
            // widths of the description.
            if (kind_ == SmallMstKind::Term) {
                item->setText(1, r.name);
                item->setText(2, QString::number(r.id));
            } else {
                item->setText(1, r.code);
                item->setText(2, r.name);
                item->setText(3, QString::number(r.id));
            }
        }
        // Reached only when the read succeeded, so a failed read shows its error and not the text
        // for an empty list.
        if (rows.empty())
            ui::MsgBox(d.emptyListText, ui::vbInformation);
    } catch (const std::exception& e) {
        shell::ShowNamedError(QStringLiteral("Show List"), e);
    }
    // Runs after a failed read too; the list is empty then, because it was cleared before reading.
    ListFilled();
}

// A dialog of another class counts as not loaded, just like a row that is gone or cannot be read.
bool SmallMstListForm::LoadEntry(QDialog* dialog)
{
    auto* entry = qobject_cast<SmallMstEntryDialog*>(dialog);
    return entry && entry->Form_Load();
}

void SmallMstListForm::CloseList()
{
    // PrintList opens the term report without asking for a modal window, so it may still be open
    // when its list closes.
    if (kind_ == SmallMstKind::Term)
        shell::FormRegistry::global().Unload(QStringLiteral("RptTermMst"));
    Unload();
}

// Looks for uses twice: once before asking, so the user is not asked about an entry that must
// stay, and again inside DeleteSmallMst, because another computer may start using the row while
// the question is open.
void SmallMstListForm::DeleteSelected()
{
    // An id of 0 means that no row is selected.
    const std::int32_t id = SelectedId();
    if (id == 0)
        return;
    // A use found keeps the entry; a year file that cannot be read might use it, so it stays too.
    auto refused = [&](const MasterUse& use) {
        if (use.state == MasterUse::State::Used)
            ui::MsgBox(QString::fromLatin1(kInUseText), ui::vbCritical, QStringLiteral("Validation Message"));
        else if (use.state == MasterUse::State::FileMissing)
            ui::MsgBox(QStringLiteral("File ") + use.file + QStringLiteral(" not found"), ui::vbCritical,
                       QStringLiteral("validation Message"));
        return !use.free();
    };
    try {
        if (refused(FindSmallMstUse(kind_, CurrentUseScope(), id))) {
            lvwList->setFocus();
            return;
        }
    } catch (const std::exception& e) {
        shell::ShowNamedError(contextOf(kind_, "DelValid", "Validating"), e);
        lvwList->setFocus();
        return;
    }
    // The second button, No, is the default, so pressing Enter by habit deletes nothing.
    if (ui::MsgBox(QString::fromLatin1(kConfirmDeleteText), ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2,
                   QStringLiteral("Confirmation Message")) == ui::vbYes) {
        try {
            // Looked at again inside the delete, under the write lock.
            refused(DeleteSmallMst(kind_, CurrentUseScope(), id));
        } catch (const std::exception& e) {
            shell::ShowNamedError(contextOf(kind_, "Delete Data", "Deleting"), e);
        }
        // The list is read again after a refusal or an error as well, so it shows what the table
        // holds now.
        PopList();
    }
    lvwList->setFocus();
}

void SmallMstListForm::PrintList()
{
    shell::FormRegistry& forms = shell::FormRegistry::global();
    // The number handed over is the document type of LocReportName: 2 gives RptGdnMst, 4 gives
    // RptCostMst and 5 gives RptAreaMst. Both places must change together.
    switch (kind_) {
    case SmallMstKind::Godown:
        forms.Open(shell::OpenRequest(QStringLiteral("RptLocMst"), shell::OpenMode::Modal).member("intDocId", 2));
        break;
    case SmallMstKind::Cost:
        forms.Open(shell::OpenRequest(QStringLiteral("RptLocMst"), shell::OpenMode::Modal).member("intDocId", 4));
        break;
    case SmallMstKind::Area:
        // The area list prints its own master list.
        forms.Open(shell::OpenRequest(QStringLiteral("RptLocMst"), shell::OpenMode::Modal).member("intDocId", 5));
        break;
    case SmallMstKind::Term:
        forms.Open(shell::OpenRequest(QStringLiteral("RptTermMst")));
        break;
    }
    // The modal reports are finished by now and the list takes the focus back; for terms that
    // would pull it away from the report just opened.
    if (kind_ != SmallMstKind::Term)
        lvwList->setFocus();
}

void SmallMstListForm::DeleteKeyPressed()
{
    // The term list deletes the selected line; the others only while Delete is enabled.
    if (kind_ == SmallMstKind::Term ? lvwList->currentItem() != nullptr : Command1[2]->isEnabled())
        DeleteSelected();
}

// --- entry dialog -----------------------------------------------------------------------

SmallMstEntryDialog::SmallMstEntryDialog(SmallMstKind kind, SmallMstListForm* list, QWidget* parent)
    : QDialog(parent ? parent : list), kind_(kind), list_(list)
{
    const SmallMstDef& d = SmallMstDefOf(kind);
    setObjectName(d.entryForm);
    setWindowTitle(d.entryCaption);
    setModal(true);
    if (kind == SmallMstKind::Term)
        resize(ui::TwipsToPixels(5115), ui::TwipsToPixels(1875));
    else
        resize(ui::TwipsToPixels(5295), ui::TwipsToPixels(2220));

    auto* grid = new QGridLayout;
    // Counts the grid rows used, so the name box lands below whichever optional boxes exist: in
    // row 0 for terms, in row 1 for areas, which have a code but no location.
    int row = 0;
    if (d.hasLocation) {
        auto* lbl = new QLabel(QStringLiteral("Location :"), this);
        CboLoc = new QComboBox(this);
        CboLoc->setObjectName(QStringLiteral("CboLoc"));
        lbl->setBuddy(CboLoc);
        grid->addWidget(lbl, row, 0);
        grid->addWidget(CboLoc, row++, 1);
    }
    // Without a code column txtCode stays null, and Form_Load, Save and showEvent test for that.
    if (!d.codeColumn.isEmpty()) {
        auto* lbl = new QLabel(d.codeLabel, this);
        txtCode = new QLineEdit(this);
        txtCode->setObjectName(d.codeBox);
        // Unlike nameLength, the code length is set without a test for 0, so a master with a code
        // needs a positive length: a QLineEdit with a maximum of 0 takes no text.
        txtCode->setMaxLength(d.codeLength);
        lbl->setBuddy(txtCode);
        grid->addWidget(lbl, row, 0);
        grid->addWidget(txtCode, row++, 1);
    }
    auto* lblName = new QLabel(d.nameLabel, this);
    txtName = new QLineEdit(this);
    txtName->setObjectName(d.nameBox);
    lblName->setBuddy(txtName);
    grid->addWidget(lblName, row, 0);
    grid->addWidget(txtName, row++, 1);
    if (d.nameLength > 0)
        txtName->setMaxLength(d.nameLength);
    // The code and name take every character, the apostrophe too (O'BRIEN & CO): they are
    // stored as typed, every value travelling bound.
    if (kind == SmallMstKind::Term)
        shell::ValidateOnLeave(txtName, [this] { return CheckNameOnLeave(); });

    // Holds the id of the row being edited as text. An empty label converts to 0, which the checks
    // and the save take as a new row.
    lblId = new QLabel(this);
    lblId->setObjectName(d.entryIdLabel);
    lblId->hide();

    auto* buttons = MakeEntryButtons(this, Command1, [this] { Save(); });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addStretch();
    layout->addLayout(buttons);
}

void SmallMstEntryDialog::PopLocCombo()
{
    if (!CboLoc)
        return;
    lib::AppState& s = App::state();
    CboLoc->clear();
    try {
        auto rs = s.cnMaster.OpenRecordset(
            QStringLiteral("Select LocId, LocName from LocMst where NewId = ? Order by LocName"), {s.intNewId});
        // The name is shown and the id is kept as the item's data, following the column order of
        // the select.
        for (; !rs.EOF_(); rs.MoveNext())
            CboLoc->addItem(rs[1].toString(), QVariant::fromValue(rs[0].toInt()));
    } catch (const std::exception& e) {
        shell::ShowNamedError(QStringLiteral("Populating"), e);
    }
    // Nothing is chosen: every row is saved under the program's one location.
    CboLoc->setCurrentIndex(-1);
}

// A new row has nothing to read and loads at once. A failed read returns false like a missing row,
// so no dialog with empty boxes stands in for an existing entry.
bool SmallMstEntryDialog::Form_Load()
{
    PopLocCombo();
    const QString id = list_ ? list_->lblId->text() : QString();
    lblId->setText(id);
    if (id.isEmpty())
        return true;
    try {
        const auto row = ReadSmallMst(kind_, App::state().cnMaster, id.toInt());
        if (!row) {
            ui::MsgBox(QString::fromLatin1(kRowGoneText), ui::vbInformation, QStringLiteral("Validation Message"));
            return false;
        }
        if (txtCode)
            txtCode->setText(row->code);
        txtName->setText(row->name);
    } catch (const std::exception& e) {
        shell::ShowNamedError(QStringLiteral("Loading"), e);
        return false;
    }
    return true;
}

// A name that could not be checked because of a database error is turned down like a taken one.
bool SmallMstEntryDialog::CheckNameOnLeave()
{
    lib::AppState& s = App::state();
    try {
        const lib::Result<> check =
            CheckSmallMstName(kind_, s.cnMaster, s.intNewId, lblId->text().toInt(), txtName->text());
        if (check)
            return true;
        if (check.refusal().clearBox)
            txtName->clear();
        lib::ShowRefusal(check.refusal());
    } catch (const std::exception& e) {
        shell::ShowNamedError(QStringLiteral("Validating"), e);
    }
    return false;
}

bool SmallMstEntryDialog::Save()
{
    lib::AppState& s = App::state();
    SmallMstEntry entry;
    entry.id = lblId->text().toInt();
    entry.code = txtCode ? txtCode->text() : QString();
    entry.name = txtName->text();
    lib::Result<std::int32_t> saved;
    try {
        saved = SaveSmallMst(kind_, s.cnMaster, entry, s.intNewId, s.intLocId, s.intUserId);
    } catch (const std::exception& e) {
        // Rolled back: the dialog stays open with what was typed.
        shell::ShowNamedError(QStringLiteral("Saving"), e);
        return false;
    }
    // With the row gone there is nothing left to edit, so the dialog closes; the other refusals
    // leave it open for correction.
    if (saved.refused(SmallMstRefusal::RowGone)) {
        lib::ShowRefusal(saved.refusal());
        reject();
        return false;
    }
    if (!saved) {
        lib::ShowRefusal(this, saved.refusal());
        return false;
    }
    // From here on the label names the stored row, so another save would update it and not insert
    // a second one.
    lblId->setText(QString::number(saved.value()));
    ui::MsgBox(SmallMstDefOf(kind_).savedText, ui::vbInformation);
    txtName->setReadOnly(true);
    Command1[0]->setEnabled(false);
    accept();
    return true;
}

void SmallMstEntryDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The cursor starts in the first box to type in, which is the name box for terms.
    if (txtCode)
        txtCode->setFocus();
    else
        txtName->setFocus();
}

} // namespace masters
