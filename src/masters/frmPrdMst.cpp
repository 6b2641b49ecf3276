/*
 * Maintains the entries of the product name parts: the category box picks a part, the tree lists
 * its entries and the name box edits one of them. Form_Load offers just the parts that have a
 * caption. Choosing a part refills the tree through FillPartList, which selects the first row, and
 * selecting a row runs ChooseEntry, which copies the name into the box and the id into the box's
 * Tag property. The Tag decides what a save does: empty stands for a new entry, a number for the
 * entry to change. Successful saves and deletes end by refilling the list.
 */
#include "masters/frmPrdMst.h"

#include "lib/AppState.h"
#include "lib/Result.h"
#include "masters/ProductPartStore.h"
#include "masters/ProductStore.h"
#include "platform/ui/MsgBox.h"
#include "shell/EntryBoxes.h"
#include "shell/MasterList.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace masters {

namespace {

const char* const kPartsTitle = "Validation Message";

// Drops the one-letter prefix, so "K17" gives 17; without an item the result is 0.
std::int32_t entryIdOf(const QTreeWidgetItem* item)
{
    // The key is "K" + id.
    return item ? item->data(0, Qt::UserRole).toString().mid(1).toInt() : 0;
}

} // namespace

frmPrdMst::frmPrdMst(QWidget* parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmPrdMst"));
    SetCaption(QStringLiteral("Product Category"));
    resize(ui::TwipsToPixels(6600), ui::TwipsToPixels(7125));

    cmbPrdCat = new QComboBox(this);
    cmbPrdCat->setObjectName(QStringLiteral("cmbPrdCat"));
    lvwPrd = new QTreeWidget(this);
    lvwPrd->setObjectName(QStringLiteral("lvwPrd"));
    lvwPrd->setRootIsDecorated(false);
    lvwPrd->setUniformRowHeights(true);
    lvwPrd->setSelectionMode(QAbstractItemView::SingleSelection);
    lvwPrd->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvwPrd->setColumnCount(1);
    lvwPrd->setHeaderLabels({QString()});
    txtName = new QLineEdit(this);
    txtName->setObjectName(QStringLiteral("txtName"));
    txtName->setMaxLength(kPartNameLength);
    shell::RefuseApostrophe(txtName);
    cmdNew = ui::NamedButton(this, "cmdNew", "&New");
    cmdSave = ui::NamedButton(this, "cmdSave", "&Save");
    cmdDelete = ui::NamedButton(this, "cmdDelete", "&Delete");
    cmdClose = ui::NamedButton(this, "cmdClose", "C&lose");
    SetCancelButton(cmdClose);

    auto* top = new QHBoxLayout;
    auto* catLabel = new QLabel(QStringLiteral("Category :"), this);
    catLabel->setBuddy(cmbPrdCat);
    top->addWidget(catLabel);
    top->addWidget(cmbPrdCat, 1);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {cmdNew, cmdSave, cmdDelete, cmdClose})
        buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(lvwPrd, 1);
    layout->addWidget(txtName);
    layout->addLayout(buttons);

    // activated is emitted for a choice made by the user, not for setCurrentIndex, which is why
    // Form_Load calls ChoosePart itself.
    connect(cmbPrdCat, &QComboBox::activated, this, [this] { ChoosePart(); });
    connect(lvwPrd, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) { ChooseEntry(item); });
    // currentItemChanged stays silent when the clicked row is already current. After New, a click
    // on that same row must still bring its name and id back, and this connection does it.
    connect(lvwPrd, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { ChooseEntry(item); });
    connect(cmdNew, &QPushButton::clicked, this, &frmPrdMst::cmdNew_Click);
    connect(cmdSave, &QPushButton::clicked, this, &frmPrdMst::cmdSave_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &frmPrdMst::cmdDelete_Click);
    connect(cmdClose, &QPushButton::clicked, this, [this] { Unload(); });
}

void frmPrdMst::Form_Load()
{
    std::optional<PartCaptions> caps;
    try {
        caps = ReadPartCaptions(App::state().cnMaster, App::state().intNewId);
    } catch (const std::exception& e) {
        shell::ShowNamedError(QStringLiteral("Loading"), e);
    }
    // A caption row with no caption at all is as good as none.
    const auto parts = caps ? CaptionedParts(*caps) : std::vector<std::pair<int, QString>>{};
    if (parts.empty()) {
        ui::MsgBox(QStringLiteral("Please defince product parts then proceed."), ui::vbInformation,
                   QString::fromLatin1(kPartsTitle));
        for (QWidget* w : std::initializer_list<QWidget*>{lvwPrd, cmdNew, cmdDelete, cmdSave, txtName})
            w->setEnabled(false);
        txtName->clear();
        txtName->setProperty("Tag", QString());
        remembered_.clear();
        return;
    }
    for (const auto& [part, caption] : parts)
        cmbPrdCat->addItem(caption, part);
    cmbPrdCat->setCurrentIndex(0);
    ChoosePart();
}

int frmPrdMst::PartNo() const
{
    return cmbPrdCat->currentIndex() >= 0 ? cmbPrdCat->currentData().toInt() : 0;
}

void frmPrdMst::ChoosePart()
{
    // An empty category box means that there is no part to list. Going on would reach
    // FillPartList, which enables New although no part could take the entry.
    if (cmbPrdCat->count() == 0)
        return;
    lvwPrd->setHeaderLabels({cmbPrdCat->currentText()});
    lvwPrd->setColumnWidth(0, ui::TwipsToPixels(6000));
    FillPartList();
}

void frmPrdMst::FillPartList()
{
    // Enabled before the rows are known, because a part without entries must still accept its
    // first one.
    cmdNew->setEnabled(true);
    {
        // Removing rows can change the current item; with the signals blocked, ChooseEntry does
        // not run for rows that are being deleted.
        const QSignalBlocker quiet(lvwPrd);
        lvwPrd->clear();
    }
    std::vector<PartRow> rows;
    try {
        rows = ReadPartList(App::state().cnMaster, App::state().intNewId, PartNo());
    } catch (const std::exception& e) {
        shell::ShowNamedError(QStringLiteral("Loading"), e);
    }
    // A part without entries and a failed read end alike: New stays on, the rest is disabled, and
    // the Tag and the remembered name are emptied so that nothing of the previous part is left
    // behind.
    if (rows.empty()) {
        for (QWidget* w : std::initializer_list<QWidget*>{lvwPrd, cmdDelete, cmdSave, txtName})
            w->setEnabled(false);
        txtName->clear();
        txtName->setProperty("Tag", QString());
        remembered_.clear();
        return;
    }
    {
        const QSignalBlocker quiet(lvwPrd);
        for (const PartRow& r : rows) {
            auto* item = new QTreeWidgetItem(lvwPrd, {r.name});
            item->setData(0, Qt::UserRole, QStringLiteral("K") + QString::number(r.id));
        }
    }
    lvwPrd->setEnabled(true);
    cmdDelete->setEnabled(true);
    txtName->setEnabled(true);
    lvwPrd->setCurrentItem(lvwPrd->topLevelItem(0));
    // Called directly as well, so that the name box is filled even if setCurrentItem reports no
    // change; running it twice for the same row does no more than once.
    ChooseEntry(lvwPrd->topLevelItem(0));
}

// The signal passes null when no row is current; the name box and its Tag then keep their
// contents.
void frmPrdMst::ChooseEntry(QTreeWidgetItem* item)
{
    if (!item)
        return;
    txtName->setText(item->text(0));
    txtName->setProperty("Tag", QString::number(entryIdOf(item)));
    // Kept so that cmdSave_Click can put the name back when the typed one is already taken.
    remembered_ = item->text(0);
    cmdSave->setEnabled(true);
    cmdNew->setEnabled(true);
}

void frmPrdMst::cmdNew_Click()
{
    txtName->clear();
    // The empty Tag is what makes the next save a new entry. The tree keeps its current row, and
    // cmdDelete_Click goes by that row, not by the Tag.
    txtName->setProperty("Tag", QString());
    txtName->setEnabled(true);
    txtName->setFocus();
    cmdNew->setEnabled(false);
    cmdSave->setEnabled(true);
}

// With one row or none the focus stays where it is.
void frmPrdMst::FocusListWhenSeveral()
{
    if (lvwPrd->topLevelItemCount() > 1)
        lvwPrd->setFocus();
}

void frmPrdMst::cmdSave_Click()
{
    lib::AppState& s = App::state();
    lib::Result<PartSaved> saved;
    try {
        // The Tag's text becomes the id: "17" gives 17 and an empty Tag gives 0.
        saved = SavePart(s.cnMaster, s.intNewId, PartNo(), txtName->property("Tag").toString().toInt(), txtName->text());
    } catch (const std::exception& e) {
        // Rolled back: neither the entry nor a product name changed.
        shell::ShowNamedError(QStringLiteral("Saving"), e);
        return;
    }
    if (!saved) {
        lib::ShowRefusal(this, saved.refusal());
        // A taken name gives way to the entry's name as it was.
        if (saved.refused(PartRefused::NameTaken))
            txtName->setText(remembered_);
        return;
    }
    // Product names changed along with the entry, so the shared lists are reloaded; with a count
    // of 0 this is skipped.
    if (saved->productsRenamed > 0)
        ReloadSharedLists();
    ui::MsgBox(QStringLiteral("Product Record saved."), ui::vbInformation, QString::fromLatin1(kPartsTitle));
    // The refill ends on the first row, not on the entry just saved.
    FillPartList();
    FocusListWhenSeveral();
}

void frmPrdMst::cmdDelete_Click()
{
    QTreeWidgetItem* item = lvwPrd->currentItem();
    if (!item)
        return;
    const std::int32_t id = entryIdOf(item);
    db::Connection& cn = App::state().cnMaster;
    try {
        // Checked ahead of the question, so that nobody confirms a deletion that is refused
        // anyway. DeletePart returns a result of its own, which is tested again below because time
        // passes while the question is open.
        if (const auto result = CheckDeletePart(cn, PartNo(), id); !result) {
            lib::ShowRefusal(this, result.refusal());
            lvwPrd->setFocus();
            return;
        }
        // The second button, No, is the default, so pressing Enter by habit deletes nothing.
        if (ui::MsgBox(QStringLiteral("Are you sure to delete \n") + item->text(0),
                       ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2)
            != ui::vbYes) {
            FocusListWhenSeveral();
            return;
        }
        if (const auto result = DeletePart(cn, PartNo(), id); !result) {
            lib::ShowRefusal(this, result.refusal());
            lvwPrd->setFocus();
            return;
        }
    } catch (const std::exception& e) {
        shell::ShowNamedError(QStringLiteral("Deleting"), e);
        return;
    }
    FillPartList();
    FocusListWhenSeveral();
}

void frmPrdMst::showEvent(QShowEvent* event)
{
    ui::Form::showEvent(event);
    // Placed on the first show only; later shows leave the window where the user moved it.
    if (placed_)
        return;
    placed_ = true;
    MoveFrame(2500, 50);
}

} // namespace masters
