/*
 * Runs the window in which a party's debit and credit items are set off against each other and
 * stored adjustments are taken back. Finding a party fills the lists; the first item checked in an
 * open list becomes the chosen one, and checked items of the other list settle it, with amounts
 * the user can lower in an editor laid over the cell. chosen_, removal_ and editList_ hold what is
 * under way, and filling_ silences the lists' signals while code changes them. After a save the
 * lists are loaded again, which also ends the choice.
 */
#include "accounts/billwise/FrmBilAdjAct.h"

#include "lib/AppState.h"
#include "lib/KeyConventions.h"
#include "lib/LibErrors.h"
#include "lib/LibFun01.h"
#include "lib/QAUtil01.h"
#include "platform/db/Value.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Tag.h"
#include "shell/EntryBoxes.h"

#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace billwise {

namespace {

const QString kValidationTitle = QStringLiteral("Validation Message");

// The four lists share one layout, so captions, widths and the Col constants must keep the same
// order. The last two columns are hidden and carry the id and the highest amount allowed, which
// other methods read back from the cells. A list stays disabled until it has been filled.
QTreeWidget* MakeList(QWidget* parent, const char* name, const char* idCaption)
{
    auto* list = new QTreeWidget(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setRootIsDecorated(false);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setHeaderLabels({QStringLiteral("SrNo"), QStringLiteral("Date"), QStringLiteral("Doc No"),
                           QStringLiteral("Type"), QStringLiteral("Amount"), QString::fromLatin1(idCaption),
                           QStringLiteral("OriAmt")});
    // The widths in twips, or what the column's widest text takes in this font.
    const QFontMetrics fm(list->font());
    const std::pair<int, const char*> widths[] = {
        {740, "  9999"}, {1100, "00-00-0000"}, {1200, "WWWW99999"}, {660, "SHSTK"}, {1400, "99999999.99"}};
    int total = 0;
    for (int c = 0; c < 5; ++c) {
        // The wider of the two wins, so a larger font does not cut the texts. The first column
        // gets 36 pixels extra instead of 14 because it also holds the check box.
        const int width = std::max(ui::TwipsToPixels(widths[c].first),
                                   fm.horizontalAdvance(QString::fromLatin1(widths[c].second)) + (c == 0 ? 36 : 14));
        list->setColumnWidth(c, width);
        total += width;
    }
    list->setMinimumWidth(total + 8);
    list->headerItem()->setTextAlignment(FrmBilAdjAct::ColAmount, Qt::AlignRight | Qt::AlignVCenter);
    list->setColumnHidden(FrmBilAdjAct::ColId, true);
    list->setColumnHidden(FrmBilAdjAct::ColOriAmt, true);
    list->setEnabled(false);
    return list;
}

QLineEdit* MakeEditor(QWidget* parent, const char* name)
{
    auto* editor = new QLineEdit(parent);
    editor->setObjectName(QString::fromLatin1(name));
    ui::SetTag(editor, QString::fromLatin1(ui::kNoEnter));
    editor->hide();
    return editor;
}

QLabel* TotalLabel(QWidget* parent, const char* name)
{
    auto* label = new QLabel(AmtText(0), parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setMinimumWidth(ui::TwipsToPixels(1400));
    return label;
}

// Setting check states and texts raises itemChanged, so callers must hold filling_ true around
// this, or the check handlers would run for each line.
void Fill(QTreeWidget* list, const std::vector<ListItem>& items)
{
    list->clear();
    int no = 0;
    for (const ListItem& it : items) {
        auto* item = new QTreeWidgetItem(list);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(FrmBilAdjAct::ColSrNo, Qt::Unchecked);
        item->setText(FrmBilAdjAct::ColSrNo, QString::number(++no));
        item->setText(FrmBilAdjAct::ColDate, it.date.toString(QStringLiteral("dd-MM-yyyy")));
        item->setText(FrmBilAdjAct::ColDocNo, it.docNo);
        item->setText(FrmBilAdjAct::ColType, it.type);
        item->setText(FrmBilAdjAct::ColAmount, AmtText(it.amount));
        item->setTextAlignment(FrmBilAdjAct::ColAmount, Qt::AlignRight | Qt::AlignVCenter);
        item->setText(FrmBilAdjAct::ColId, QString::number(it.id));
        item->setText(FrmBilAdjAct::ColOriAmt, AmtText(it.oriAmt));
    }
}

bool Checked(const QTreeWidgetItem* item)
{
    return item && item->checkState(FrmBilAdjAct::ColSrNo) == Qt::Checked;
}

std::vector<QTreeWidgetItem*> CheckedItems(const QTreeWidget* list)
{
    std::vector<QTreeWidgetItem*> out;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (Checked(list->topLevelItem(i)))
            out.push_back(list->topLevelItem(i));
    return out;
}

// The window keeps its amounts only as cell text, so AmtText must write what Val can read back. A
// null item counts as 0.
Paise AmountOf(const QTreeWidgetItem* item, int col = FrmBilAdjAct::ColAmount)
{
    return item ? ToPaise(db::Val(item->text(col))) : 0;
}

std::int64_t IdOf(const QTreeWidgetItem* item)
{
    return item ? item->text(FrmBilAdjAct::ColId).toLongLong() : 0;
}

} // namespace

FrmBilAdjAct::FrmBilAdjAct(QWidget* parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("FrmBilAdjAct"));
    SetCaption(QStringLiteral("Bill Wise Account Adjustment"));
    resize(ui::TwipsToPixels(11910), ui::TwipsToPixels(7290));

    TxtParty = new QLineEdit(this);
    TxtParty->setObjectName(QStringLiteral("TxtParty"));
    TxtParty->setMaximumWidth(ui::TwipsToPixels(1500));
    CboParty = new QComboBox(this);
    CboParty->setObjectName(QStringLiteral("CboParty"));
    CboParty->setEditable(true);
    CboParty->setInsertPolicy(QComboBox::NoInsert);
    LUnAdDr = MakeList(this, "LUnAdDr", "AgA1Id");
    LUnAdCr = MakeList(this, "LUnAdCr", "AgA1Id");
    LToAd = MakeList(this, "LToAd", "AgA1Id");
    LAdj = MakeList(this, "LAdj", "AgA2Id");
    lblTotDr = TotalLabel(this, "lblTotDr");
    lblTotCr = TotalLabel(this, "lblTotCr");
    // The editors are children of the viewports, so the rectangle from visualItemRect can be used
    // as their position unchanged.
    TxtDr = MakeEditor(LUnAdDr->viewport(), "TxtDr");
    txtGrid = MakeEditor(LUnAdCr->viewport(), "txtGrid");
    CmdAdjust = ui::NamedButton(this, "CmdAdjust", "&Adjust");
    CmdRemove = ui::NamedButton(this, "CmdRemove", "&Remove");
    CmdClose = ui::NamedButton(this, "CmdClose", "&Close");

    auto caption = [this](const char* text) { return new QLabel(QString::fromLatin1(text), this); };
    auto* party = new QHBoxLayout;
    party->addWidget(caption("Account"));
    party->addWidget(TxtParty);
    party->addWidget(CboParty, 1);
    auto* lists = new QGridLayout;
    lists->addWidget(caption("Unadjusted Debit"), 0, 0);
    lists->addWidget(caption("Unadjusted Credit"), 0, 1);
    lists->addWidget(LUnAdDr, 1, 0);
    lists->addWidget(LUnAdCr, 1, 1);
    for (const auto& [col, label] : {std::pair{0, lblTotDr}, std::pair{1, lblTotCr}}) {
        auto* total = new QHBoxLayout;
        total->addStretch();
        total->addWidget(caption("Total :"));
        total->addWidget(label);
        lists->addLayout(total, 2, col);
    }
    lists->addWidget(caption("Adjusted Bills"), 3, 0);
    lists->addWidget(caption("Adjusted detail"), 3, 1);
    lists->addWidget(LToAd, 4, 0);
    lists->addWidget(LAdj, 4, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(CmdAdjust);
    buttons->addWidget(CmdRemove);
    buttons->addWidget(CmdClose);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(party);
    layout->addLayout(lists, 1);
    layout->addLayout(buttons);
    setTabOrder(TxtParty, CboParty);
    setTabOrder(CboParty, LUnAdDr);
    setTabOrder(LUnAdDr, LUnAdCr);
    setTabOrder(LUnAdCr, LToAd);
    setTabOrder(LToAd, LAdj);
    setTabOrder(LAdj, CmdAdjust);
    setTabOrder(CmdAdjust, CmdRemove);
    setTabOrder(CmdRemove, CmdClose);

    // The party boxes take the apostrophe of a name (D'SOUZA TRADERS): the look-ups bind it.
    for (QLineEdit* editor : {TxtDr, txtGrid})
        shell::RefuseApostrophe(editor);
    shell::ValidateOnLeave(TxtParty, [this] { return TxtParty_Validate(); });
    shell::ValidateOnLeave(CboParty, [this] { return CboParty_Validate(); });
    for (QTreeWidget* list : {LUnAdDr, LUnAdCr}) {
        list->installEventFilter(this);
        // itemChanged also comes when CommitAmount writes the amount cell, so only changes of the
        // check column are passed on.
        connect(list, &QTreeWidget::itemChanged, this,
                [this, list](QTreeWidgetItem* item, int col) {
                    if (!filling_ && col == ColSrNo)
                        ListChecked(list, item);
                });
    }
    for (QLineEdit* editor : {TxtDr, txtGrid})
        editor->installEventFilter(this);
    connect(LToAd, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem*, int col) {
        if (!filling_ && col == ColSrNo)
            ToAdChecked();
    });
    connect(LToAd, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (!filling_ && item)
            ShowAdjDetail(IdOf(item));
    });
    // A click on the line that is already current raises no currentItemChanged, so the click is
    // handled as well.
    connect(LToAd, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        if (!filling_ && item)
            ShowAdjDetail(IdOf(item));
    });
    connect(LAdj, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem*, int col) {
        if (!filling_ && col == ColSrNo)
            AdjChecked();
    });
    connect(CmdAdjust, &QPushButton::clicked, this, &FrmBilAdjAct::CmdAdjust_Click);
    connect(CmdRemove, &QPushButton::clicked, this, &FrmBilAdjAct::CmdRemove_Click);
    connect(CmdClose, &QPushButton::clicked, this, &FrmBilAdjAct::cmdClose_Click);
    SetCancelButton(CmdClose);
    CmdAdjust->setEnabled(false);
    CmdRemove->setEnabled(false);
}

void FrmBilAdjAct::Form_Load()
{
    // A second load would empty the party list and the name the user has typed.
    if (loaded_)
        return;
    loaded_ = true;
    MoveFrame(0, 0);
    ResetAdjEntry();
    lib::AppState& s = App::state();
    CboParty->clear();
    if (auto err = lib::Attempt([&] {
            for (const PartyEntry& p : BillWiseParties(s.cnMaster, s.intNewId))
                lib::AddCboItem(CboParty, p.name, p.actId);
        }))
        lib::ShowNamedInfoBox(QStringLiteral("Loading"), *err);
    // The first entry added to a combo box becomes its current one, so the choice is taken off
    // again and the form opens without a party.
    CboParty->setCurrentIndex(-1);
    CboParty->setEditText(QString());
}

// The party shown is kept as text in the tag of TxtParty. An empty tag gives 0, an id that no
// party found can have.
std::int32_t FrmBilAdjAct::PartyId() const
{
    return ui::Tag(TxtParty).toInt();
}

void FrmBilAdjAct::ShowPartyFound(std::int32_t id)
{
    lib::AppState& s = App::state();
    // Passing through a party box again must not reload, as that would lose the checks and the
    // lowered amounts. If these three lists are empty, the party is read again.
    if (id == PartyId() && (LUnAdDr->topLevelItemCount() || LUnAdCr->topLevelItemCount() || LToAd->topLevelItemCount()))
        return;   // the party shown already
    ui::SetTag(TxtParty, QString::number(id));
    LoadPartyItems(s.intNewId, s.intOldId, id);
}

// Returns a party only when it can be shown; otherwise the user has already had a message box, and
// the callers just return false. An account that keeps no bill-wise items gets the same message as
// an unknown one, but also clears the tag and the other party box. After an unknown party or a
// database error, the tag and the lists stay as they were.
std::optional<PartyMatch> FrmBilAdjAct::FindParty(bool byCode, const QString& text)
{
    lib::AppState& s = App::state();
    PartyMatch match;
    if (auto err = lib::Attempt([&] {
            match = byCode ? PartyByCode(s.cnMaster, s.intNewId, text) : PartyByName(s.cnMaster, s.intNewId, text);
        })) {
        lib::ShowNamedInfoBox(QStringLiteral("Validating"), *err);
        return std::nullopt;
    }
    if (match.actId > 0)
        return match;
    if (byCode)
        ui::MsgBox(QStringLiteral("There is no party with this code."));
    else
        ui::MsgBox(QStringLiteral("There is no party with this name."), ui::vbInformation, kValidationTitle);
    if (match.notBillWise) {
        ui::SetTag(TxtParty, QString());
        if (byCode)
            CboParty->setEditText(QString());
        else
            TxtParty->clear();
    }
    return std::nullopt;
}

bool FrmBilAdjAct::TxtParty_Validate()
{
    if (TxtParty->text().isEmpty())
        return true;
    const std::optional<PartyMatch> party = FindParty(true, TxtParty->text());
    if (!party)
        return false;
    // The name list's current item is the party found: dropped open on the way on, it
    // highlights that party and Enter there keeps it.
    lib::ShowFoundItem(CboParty, party->actId, party->name);
    ShowPartyFound(party->actId);
    return true;
}

bool FrmBilAdjAct::CboParty_Validate()
{
    // Clearing the name clears the party too: PartyId then gives 0, so whichever party is found
    // next counts as a new one and is loaded.
    if (CboParty->currentText().isEmpty()) {
        TxtParty->clear();
        ui::SetTag(TxtParty, QString());
        return true;
    }
    const std::optional<PartyMatch> party = FindParty(false, CboParty->currentText());
    if (!party)
        return false;
    lib::ShowFoundItem(CboParty, party->actId, party->name);
    TxtParty->setText(party->code);
    ShowPartyFound(party->actId);
    return true;
}

// Empties and disables the lists, then reads, fills and resets the choice. If reading fails,
// `items` is still empty, so the window ends with empty lists and zero totals, and the error box
// comes last, when the state fits together again. The call needs its billwise:: prefix because
// this member has the same name as the function.
void FrmBilAdjAct::LoadPartyItems(std::int32_t newId, std::int32_t oldId, std::int32_t actId)
{
    const QList<QTreeWidget*> lists{LUnAdDr, LUnAdCr, LToAd, LAdj};
    filling_ = true;
    for (QTreeWidget* list : lists) {
        list->clear();
        list->hide();
        list->setEnabled(false);
    }
    lblTotDr->setText(AmtText(0));
    lblTotCr->setText(AmtText(0));
    PartyItems items;
    const auto err = lib::Attempt([&] { items = billwise::LoadPartyItems(App::state().cnYear, newId, oldId, actId); });
    for (const QString& text : items.negatives)
        ui::MsgBox(text, ui::vbOKOnly, kValidationTitle);
    Fill(LUnAdDr, items.debits);
    Fill(LUnAdCr, items.credits);
    Fill(LToAd, items.adjusted);
    lblTotDr->setText(AmtText(items.totDr));
    lblTotCr->setText(AmtText(items.totCr));
    for (QTreeWidget* list : lists) {
        // This also undoes the disabling done by ListChecked and AdjChecked, whose choice ends
        // with the reload.
        list->setEnabled(list->topLevelItemCount() > 0);
        list->show();
    }
    filling_ = false;
    chosen_ = Side::None;
    chosenIndex_ = -1;
    removal_ = Removal::None;
    CmdAdjust->setEnabled(false);
    CmdRemove->setEnabled(false);
    if (err)
        lib::ShowNamedInfoBox(QStringLiteral("Loading"), *err);
}

// If reading fails, `lines` is empty and the list is cleared, so the adjustments of the item shown
// before do not remain beside another one.
void FrmBilAdjAct::ShowAdjDetail(std::int64_t agA1Id)
{
    std::vector<ListItem> lines;
    const auto err = lib::Attempt([&] { lines = AdjustmentsOf(App::state().cnYear, App::state().intNewId, agA1Id); });
    filling_ = true;
    Fill(LAdj, lines);
    filling_ = false;
    LAdj->setEnabled(!lines.empty());
    if (err)
        lib::ShowNamedInfoBox(QStringLiteral("Loading"), *err);
}

// Also drops editList_ and editIndex_, which LoadPartyItems leaves alone and which would otherwise
// name a line of a list filled anew.
void FrmBilAdjAct::ResetAdjEntry()
{
    for (QLineEdit* editor : {TxtDr, txtGrid}) {
        editor->hide();
        ui::SetTag(editor, QString::fromLatin1(ui::kNoEnter));
    }
    chosen_ = Side::None;
    chosenIndex_ = -1;
    removal_ = Removal::None;
    editList_ = nullptr;
    editIndex_ = -1;
}

void FrmBilAdjAct::CalcListTotals()
{
    for (const auto& [list, label] : {std::pair{LUnAdCr, lblTotCr}, std::pair{LUnAdDr, lblTotDr}}) {
        Paise total = 0;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            total += AmountOf(list->topLevelItem(i));
        label->setText(AmtText(total));
    }
}

// The settling items are in the list opposite the chosen one. With nothing chosen the result is
// null, which keeps EditAmount and CmdAdjust_Click from acting.
QTreeWidget* FrmBilAdjAct::SettlingList() const
{
    switch (chosen_) {
    case Side::Debit: return LUnAdCr;
    case Side::Credit: return LUnAdDr;
    default: return nullptr;
    }
}

// The choice is kept as an index because the items are deleted on each fill. topLevelItem gives
// null for an index out of range, so the result can be null even when a side is set.
QTreeWidgetItem* FrmBilAdjAct::ChosenItem() const
{
    QTreeWidget* list = chosen_ == Side::Debit ? LUnAdDr : chosen_ == Side::Credit ? LUnAdCr : nullptr;
    return list ? list->topLevelItem(chosenIndex_) : nullptr;
}

// The first check decides the roles. If it is a debit, that is the chosen item: its list is
// disabled, so the choice cannot change, and the credits are enabled to settle it. Later checks
// find chosen_ set and change nothing here; CmdAdjust_Click collects them. The two lists for
// removal are disabled so that no removal is started in between.
void FrmBilAdjAct::ListChecked(QTreeWidget* list, QTreeWidgetItem* item)
{
    if (chosen_ != Side::None || !Checked(item))
        return;   // a settling item is only marked
    const bool debit = list == LUnAdDr;
    chosen_ = debit ? Side::Debit : Side::Credit;
    chosenIndex_ = list->indexOfTopLevelItem(item);
    list->setEnabled(false);
    LToAd->setEnabled(false);
    LAdj->setEnabled(false);
    (debit ? LUnAdCr : LUnAdDr)->setEnabled(true);
    CmdAdjust->setEnabled(true);
}

void FrmBilAdjAct::ToAdChecked()
{
    const bool any = !CheckedItems(LToAd).empty();
    removal_ = any ? Removal::Items : Removal::None;
    CmdRemove->setEnabled(any);
}

void FrmBilAdjAct::AdjChecked()
{
    if (CheckedItems(LAdj).empty()) {
        CmdRemove->setEnabled(false);
        return;
    }
    // From here single adjustments are removed. LToAd is disabled so that the detail list cannot
    // switch to another item while its lines are checked.
    removal_ = Removal::Adjustments;
    CmdRemove->setEnabled(true);
    LUnAdCr->setEnabled(false);
    LUnAdDr->setEnabled(false);
    LToAd->setEnabled(false);
    // The current line of LToAd is left as the only one checked, to mark whose adjustments these
    // are. filling_ must be true meanwhile, or ToAdChecked would set removal_ to Items and Remove
    // would take every adjustment of that item.
    filling_ = true;
    for (int i = 0; i < LToAd->topLevelItemCount(); ++i)
        LToAd->topLevelItem(i)->setCheckState(ColSrNo, Qt::Unchecked);
    if (QTreeWidgetItem* selected = LToAd->currentItem())
        selected->setCheckState(ColSrNo, Qt::Checked);
    filling_ = false;
    chosen_ = Side::None;
    chosenIndex_ = -1;
}

// Opens the editor only on a checked line of the settling list; false lets the list handle the key
// itself. A digit starts a new amount, so 5 typed on a cell of 250.00 opens with 5. Backspace goes
// on from the cell's text without its last character, here 250.0.
bool FrmBilAdjAct::EditAmount(QTreeWidget* list, int keyAscii)
{
    QTreeWidgetItem* item = list->currentItem();
    if (list != SettlingList() || !Checked(item))
        return false;
    const QString amount = item->text(ColAmount);
    QString start;
    if (keyAscii >= '0' && keyAscii <= '9')
        start = QString(QChar(keyAscii));
    else if (keyAscii == 8 && !amount.isEmpty())
        start = amount.left(amount.size() - 1);
    else
        return false;
    QLineEdit* editor = list == LUnAdDr ? TxtDr : txtGrid;
    const QRect cell = list->visualItemRect(item);
    editor->setGeometry(list->header()->sectionViewportPosition(ColAmount), cell.top(),
                        list->columnWidth(ColAmount), cell.height());
    editor->setText(start);
    editor->setCursorPosition(int(start.size()));
    editList_ = list;
    editIndex_ = list->indexOfTopLevelItem(item);
    editor->show();
    editor->raise();
    editor->setFocus();
    return true;
}

// Holds the typed amount to three limits before it reaches the cell: not zero, not above the
// line's hidden OriAmt, and, with the other checked lines, not above the chosen item. With 1000
// chosen and 700 checked elsewhere, 300 is accepted and 400 refused. A refusal leaves the editor
// open with its text; with no edit under way the result is true.
bool FrmBilAdjAct::CommitAmount()
{
    if (!editList_)
        return true;
    QLineEdit* editor = editList_ == LUnAdDr ? TxtDr : txtGrid;
    QTreeWidgetItem* item = editList_->topLevelItem(editIndex_);
    const Paise value = ToPaise(db::Val(editor->text()));
    const auto refuse = [editor](const QString& text) {
        ui::MsgBox(text, ui::vbInformation, kValidationTitle);
        editor->setFocus();
        return false;
    };
    if (value == 0)
        return refuse(QStringLiteral("Amount can not be zero."));
    if (value > AmountOf(item, ColOriAmt))
        return refuse(QStringLiteral("Amount can not be more than original amount."));
    Paise others = 0;
    // The line being edited is skipped, as its cell still holds the amount from before.
    for (QTreeWidgetItem* checked : CheckedItems(editList_))
        if (checked != item)
            others += AmountOf(checked);
    if (others + value > AmountOf(ChosenItem()))
        return refuse(editList_ == LUnAdCr ? QStringLiteral("Total Amount can not be more than selected Adjusted Dr amount.")
                                           : QStringLiteral("Total Amount can not be more than selected Adjusted Cr amount."));
    item->setText(ColAmount, AmtText(value));
    // HideEditor sets editList_ to null, so the list is kept for the steps after it.
    QTreeWidget* list = editList_;
    HideEditor(editor);
    list->setFocus();
    if (list == LUnAdDr)
        CalcListTotals();
    return true;
}

void FrmBilAdjAct::HideEditor(QLineEdit* editor)
{
    editor->clear();
    editor->hide();
    editList_ = nullptr;
    editIndex_ = -1;
}

bool FrmBilAdjAct::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == LUnAdDr || watched == LUnAdCr) && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Backspace is given its code 8 by hand. A key without text, such as an arrow, becomes 0,
        // which EditAmount leaves to the list.
        const int ascii = key->key() == Qt::Key_Backspace ? 8 : key->text().isEmpty() ? 0 : key->text().at(0).unicode();
        if (EditAmount(static_cast<QTreeWidget*>(watched), ascii))
            return true;
    }
    if (watched == TxtDr || watched == txtGrid) {
        auto* editor = static_cast<QLineEdit*>(watched);
        // Accepting the override makes Qt deliver the key as an ordinary KeyPress, which is
        // handled below.
        if (event->type() == QEvent::ShortcutOverride) {
            // Enter and Escape are the editor's own, not the window's buttons'.
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
                event->accept();
                return true;
            }
        }
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                CommitAmount();
                return true;
            }
            if (key->key() == Qt::Key_Escape) {
                // The cell is written only by CommitAmount, so closing the editor keeps the old
                // amount.
                QTreeWidget* list = editList_;
                HideEditor(editor);
                if (list)
                    list->setFocus();
                return true;
            }
            // Other characters are swallowed; keys without text pass, so the arrows still move the
            // cursor.
            const QString text = key->text();
            const bool allowed = key->key() == Qt::Key_Backspace || text.isEmpty() ||
                                 (text.size() == 1 && (text[0].isDigit() || text[0] == QLatin1Char('.') ||
                                                       text[0] == QLatin1Char('/')));
            if (!allowed)
                return true;
        } else if (event->type() == QEvent::FocusOut && editor->isVisible() &&
                   QApplication::activeModalWidget() == nullptr) {
            // Losing the focus drops the edit without storing it, except to a modal box:
            // CommitAmount's refusal takes the focus too, and the editor must still be there for
            // the amount to be corrected.
            QTreeWidget* list = editList_;
            HideEditor(editor);
            if (list && list->isEnabled())
                list->setFocus();
        }
    }
    return ui::Form::eventFilter(watched, event);
}

void FrmBilAdjAct::Reload()
{
    lib::AppState& s = App::state();
    LoadPartyItems(s.intNewId, s.intOldId, PartyId());
}

// Ids and amounts are copied out of the lists first, because Reload deletes their items. The total
// is compared here by what the lists show; SettleItem compares again by what the tables hold.
void FrmBilAdjAct::CmdAdjust_Click()
{
    QTreeWidget* settlingList = SettlingList();
    QTreeWidgetItem* chosen = ChosenItem();
    if (!settlingList || !chosen)
        return;
    const bool debit = chosen_ == Side::Debit;
    std::vector<Settling> settling;
    Paise total = 0;
    for (QTreeWidgetItem* item : CheckedItems(settlingList)) {
        settling.push_back({IdOf(item), AmountOf(item)});
        total += AmountOf(item);
    }
    if (settling.empty()) {
        ui::MsgBox(QStringLiteral("You have not selected any record for adjustment."), ui::vbInformation, kValidationTitle);
        return;
    }
    if (total > AmountOf(chosen)) {
        ui::MsgBox(debit ? QStringLiteral("Total of Cr amount is more than Adjusted Dr Amount.")
                         : QStringLiteral("Total of Dr amount is more than Adjusted Cr Amount."),
                   ui::vbInformation, kValidationTitle);
        return;
    }
    lib::AppState& s = App::state();
    const lib::Result<> r =
        SettleItem(s.cnYear, s.intNewId, s.intLocId, debit ? kDebit : kCredit, IdOf(chosen), AmountOf(chosen), settling);
    if (!r)
        lib::ShowRefusal(r.refusal());
    // Stored or not, the lists show the files again.
    Reload();
    ResetAdjEntry();
    CalcListTotals();
}

void FrmBilAdjAct::CmdRemove_Click()
{
    std::vector<std::int64_t> ids;
    // removal_ picks the list, not the checks: AdjChecked leaves a line of LToAd checked as a
    // mark, and going by that would remove more than the user asked for.
    const bool items = removal_ == Removal::Items;
    for (QTreeWidgetItem* item : CheckedItems(items ? LToAd : LAdj))
        ids.push_back(IdOf(item));
    if (removal_ == Removal::None || ids.empty())
        return;
    lib::AppState& s = App::state();
    const lib::Result<> r = items ? RemoveItemAdjustments(s.cnYear, s.intNewId, s.intLocId, ids)
                                  : RemoveAdjustments(s.cnYear, s.intNewId, s.intLocId, ids);
    if (!r)
        lib::ShowRefusal(r.refusal());
    // Loading again also ends the removal: the checks go, removal_ returns to None and the lists
    // that have lines are enabled.
    Reload();
}

void FrmBilAdjAct::cmdClose_Click()
{
    Unload();
}

} // namespace billwise
