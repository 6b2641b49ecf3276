/*
 * Carries the common behaviour of list windows and their entry dialogs; derived classes supply the
 * query, the row and the printing. New and Edit both go through ShowEntry, which puts the row id
 * into the list's hidden label, builds the dialog, lets it load itself from that label, runs it
 * modally and fills the list again. The constructor reads no data: Form_Load does so through
 * PopList, and an implementation of PopList ends with ListFilled to set the selection and the
 * buttons. Deletes can use DeleteChecked, which takes the master's own check and removal as
 * functions.
 */
#include "masters/MasterListForm.h"

#include "lib/AppState.h"
#include "platform/ui/ModalDialog.h"
#include "platform/ui/MsgBox.h"
#include "shell/MasterList.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace masters {

MasterListForm::MasterListForm(const MasterListLayout& layout, QWidget* parent)
    : ui::Form(parent), left_(layout.left), top_(layout.top)
{
    setObjectName(layout.form);
    SetCaption(layout.caption);
    resize(ui::TwipsToPixels(layout.width), ui::TwipsToPixels(layout.height));

    lvwList = new QTreeWidget(this);
    lvwList->setObjectName(layout.list);
    lvwList->setRootIsDecorated(false);
    lvwList->setItemsExpandable(false);
    lvwList->setUniformRowHeights(true);
    lvwList->setAllColumnsShowFocus(true);
    lvwList->setSelectionMode(QAbstractItemView::SingleSelection);
    lvwList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvwList->setHeaderLabels(layout.headers);
    // There must be no more widths than headers. A column of width 0 is hidden but keeps its text,
    // which is how SelectedId can read the id column.
    for (int i = 0; i < layout.widths.size(); ++i) {
        if (layout.widths[i] == 0)
            lvwList->setColumnHidden(i, true);
        else
            lvwList->setColumnWidth(i, ui::TwipsToPixels(layout.widths[i]));
    }
    lvwList->header()->setSectionsClickable(true);
    lvwList->header()->setSortIndicatorShown(false);
    // A click sorts once, ascending. Sorting is not switched on in the tree itself, so rows added
    // by a later fill stand in the order they are added.
    connect(lvwList->header(), &QHeaderView::sectionClicked, this,
            [this](int column) { lvwList->sortItems(column, Qt::AscendingOrder); });
    lvwList->installEventFilter(this);

    lblId = new QLabel(this);
    lblId->setObjectName(layout.idLabel);
    lblId->hide();

    // Command1 holds no valid pointers until this call fills it, so the lines that use its buttons
    // must follow.
    auto* buttons = shell::MakeListButtons(this, Command1, [this](int i) { Command1_Click(i); });
    shell::EditOnRowChoice(lvwList, Command1[1]);
    Command1[4]->setText(layout.closeCaption);

    auto* box = new QVBoxLayout(this);
    box->addWidget(lvwList, 1);
    box->addLayout(buttons);
    setTabOrder(lvwList, Command1[0]);
    for (int i = 0; i < 4; ++i)
        setTabOrder(Command1[size_t(i)], Command1[size_t(i) + 1]);
}

void MasterListForm::Form_Load()
{
    PopList();
}

void MasterListForm::ListFilled()
{
    // Selecting the first line gives Edit and Delete a row to act on at once; in an empty list
    // SelectedId gives 0 and both buttons are off.
    const bool any = lvwList->topLevelItemCount() > 0;
    if (any)
        lvwList->setCurrentItem(lvwList->topLevelItem(0));
    Command1[1]->setEnabled(any);
    Command1[2]->setEnabled(any);
}

std::int32_t MasterListForm::SelectedId() const
{
    QTreeWidgetItem* item = lvwList->currentItem();
    if (!item)
        return 0;
    // The id is the text of the last column, so with five columns it is column 4. Text that is not
    // a number gives 0, the same as no selection.
    return item->text(lvwList->columnCount() - 1).toInt();
}

void MasterListForm::Command1_Click(int index)
{
    switch (index) {
    case 0:
        ShowEntry(QString());
        break;
    case 1:
        // The id is tested first, so MayChange is not asked when no line is selected.
        if (const std::int32_t id = SelectedId(); id != 0 && MayChange())
            ShowEntry(QString::number(id));
        break;
    case 2:
        if (SelectedId() != 0 && MayChange())
            DeleteSelected();
        lvwList->setFocus();
        break;
    case 3:
        PrintList();
        break;
    case 4:
        CloseList();
        break;
    }
}

void MasterListForm::ShowEntry(const QString& id)
{
    // Must be set before LoadEntry, because the dialog's Form_Load takes its id from this label.
    lblId->setText(id);
    // The list may be closed while the modal loop runs and take the dialog, its child, with it.
    // The QPointer is then null and the delete below does nothing, where a plain pointer would be
    // deleted twice.
    QPointer<QDialog> dialog = MakeEntryDialog();
    if (dialog && LoadEntry(dialog))
        ui::ExecModal(*dialog);
    delete dialog.data();
    // The list is filled again whatever happened in the dialog.
    PopList();
    lvwList->setFocus();
}

bool MasterListForm::LoadEntry(QDialog* dialog)
{
    // A dialog of another type has no Form_Load to call here and counts as loaded; a master with
    // such a dialog overrides this method to read its row.
    auto* entry = qobject_cast<MasterEntryDialog*>(dialog);
    return !entry || entry->Form_Load();
}

void MasterListForm::DeleteKeyPressed()
{
    if (Command1[2]->isEnabled() && SelectedId() != 0)
        DeleteSelected();
}

bool MasterListForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lvwList && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        // Returning true keeps the key from the tree; other keys and other objects go on to the
        // base class.
        DeleteKeyPressed();
        return true;
    }
    return ui::Form::eventFilter(watched, event);
}

void MasterListForm::showEvent(QShowEvent* event)
{
    ui::Form::showEvent(event);
    // Only the first show places the window. Shown again after being hidden, it stays where the
    // user left it.
    if (placed_)
        return;
    placed_ = true;
    MoveFrame(left_, top_);
    lvwList->setFocus();
}

// Asks check before the question, so the user is not made to confirm a delete that is refused
// anyway. remove can still refuse after the Yes. Each way out but the last leaves the list
// unfilled and the selection in place.
void MasterListForm::DeleteChecked(const RowCheck& check, const RowCheck& remove)
{
    const std::int32_t id = SelectedId();
    if (id == 0)
        return;
    try {
        if (const auto result = check(id); !result) {
            lib::ShowRefusal(this, result.refusal());
            return;
        }
        // No is the default button, so pressing Enter by habit keeps the row.
        if (ui::MsgBox(QStringLiteral("Are you sure to delete the entry?"), ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2,
                       QStringLiteral("Confirmation Message"))
            != ui::vbYes)
            return;
        if (const auto result = remove(id); !result) {
            lib::ShowRefusal(this, result.refusal());
            return;
        }
    } catch (const std::exception& e) {
        shell::ShowNamedError(QStringLiteral("Deleting"), e);
        return;
    }
    PopList();
}

// --- entry dialog ----------------------------------------------------------------------------

MasterEntryDialog::MasterEntryDialog(MasterListForm* list, const QString& name, const QString& caption,
                                     const QString& idLabel, Place place)
    : QDialog(list), list_(list), place_(place)
{
    setObjectName(name);
    setWindowTitle(caption);
    setModal(true);
    resize(ui::TwipsToPixels(place.width), ui::TwipsToPixels(place.height));
    lblId = new QLabel(this);
    lblId->setObjectName(idLabel);
    lblId->hide();
}

void MasterEntryDialog::LayOut(const std::vector<std::pair<QString, QWidget*>>& rows)
{
    // MakeEntryButtons also fills Command1, so a derived dialog must call LayOut before Saved,
    // which uses Command1[0]. The lambda calls Save on the click, by when the derived override is
    // in place.
    LayOutEntry(this, rows, MakeEntryButtons(this, Command1, [this] { Save(); }));
}

bool MasterEntryDialog::Form_Load()
{
    move(ui::TwipsToPixels(place_.left), ui::TwipsToPixels(place_.top));
    // Without a list the id is empty and the dialog opens as a new entry.
    const QString id = list_ ? list_->lblId->text() : QString();
    lblId->setText(id);
    if (id.isEmpty())
        return true;
    try {
        if (ShowRow(id.toInt()))
            return true;
        ui::MsgBox(QStringLiteral("Some body else has deleted this record."), ui::vbInformation,
                   QStringLiteral("Validation Message"));
    } catch (const std::exception& e) {
        shell::ShowNamedError(QStringLiteral("Loading"), e);
    }
    // Reached when the row is gone or could not be read. ShowEntry then skips the dialog but still
    // refills the list, so a row deleted elsewhere disappears from it.
    return false;
}

void MasterEntryDialog::Saved(std::int32_t id, const QString& savedText)
{
    lblId->setText(QString::number(id));
    ui::MsgBox(savedText, ui::vbInformation);
    // The search goes through all levels of children, so controls inside nested widgets are locked
    // as well.
    for (QWidget* w : findChildren<QWidget*>()) {
        if (auto* box = qobject_cast<QLineEdit*>(w))
            box->setReadOnly(true);
        else if (qobject_cast<QComboBox*>(w))
            w->setEnabled(false);
    }
    Command1[0]->setEnabled(false);
    accept();
}

void MasterEntryDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (QWidget* first = FirstControl())
        first->setFocus();
}

void LayOutEntry(QDialog* dialog, const std::vector<std::pair<QString, QWidget*>>& rows, QLayout* buttons)
{
    auto* grid = new QGridLayout;
    int r = 0;
    // r goes up only after the control is placed, so a label and its control share a row. The
    // buddy lets an "&" in the caption move the focus to the control.
    for (const auto& [caption, control] : rows) {
        auto* label = new QLabel(caption, dialog);
        label->setBuddy(control);
        grid->addWidget(label, r, 0);
        grid->addWidget(control, r++, 1);
    }
    auto* layout = new QVBoxLayout(dialog);
    layout->addLayout(grid);
    layout->addStretch();
    layout->addLayout(buttons);
}

QHBoxLayout* MakeEntryButtons(QDialog* dialog, std::array<QPushButton*, 2>& buttons, const std::function<void()>& onSave)
{
    buttons[0] = new QPushButton(QStringLiteral("&Save"), dialog);
    buttons[1] = new QPushButton(QStringLiteral("&Cancel"), dialog);
    // The row has no parent yet; the caller has to add it to a layout, which then owns it.
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (int i = 0; i < 2; ++i) {
        buttons[size_t(i)]->setObjectName(QStringLiteral("Command1(%1)").arg(i));
        buttons[size_t(i)]->setProperty("Index", i);
        // Buttons in a QDialog are auto-default unless told otherwise, and Enter in a text box
        // would then press one of them.
        buttons[size_t(i)]->setAutoDefault(false);
        row->addWidget(buttons[size_t(i)]);
    }
    // onSave is captured by value, because the reference parameter is gone by the time the button
    // is clicked.
    QObject::connect(buttons[0], &QPushButton::clicked, dialog, [onSave] { onSave(); });
    QObject::connect(buttons[1], &QPushButton::clicked, dialog, &QDialog::reject);
    ui::SetCancelButton(dialog, buttons[1]);
    return row;
}

} // namespace masters
