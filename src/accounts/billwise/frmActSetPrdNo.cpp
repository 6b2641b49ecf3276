/*
 * Lets the user see and store which account each kind of value of a document posts to, with a
 * second dialog for picking a stored definition. The account boxes stand in the order of
 * kPostKinds, and that one index also runs through the stored flags, the definition read and the
 * choices saved. The dialog hands its pick back through the owner's hidden lblId, which
 * ShowPostDef reads as a number. Form_Load must fill the lists before a definition can be shown,
 * since the boxes are set by looking up ids in them.
 */
#include "accounts/billwise/frmActSetPrdNo.h"

#include "lib/AppState.h"
#include "lib/DocType.h"
#include "lib/LibDates.h"
#include "lib/LibErrors.h"
#include "lib/LibFun01.h"
#include "lib/QAUtil01.h"
#include "masters/ActSearchList.h"
#include "platform/db/Connection.h"
#include "platform/sys/Clock.h"
#include "platform/ui/ModalDialog.h"
#include "platform/ui/MsgBox.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace billwise {

// Lays out the widgets and connects the buttons but reads no data; the lists stay empty until
// Form_Load.
frmActSetPrdNo::frmActSetPrdNo(QWidget* parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmActSetPrdNo"));
    SetCaption(QStringLiteral("Account Posting Definition"));
    resize(ui::TwipsToPixels(11385), ui::TwipsToPixels(6720));
    cboDocId = new QComboBox(this);
    cboDocId->setObjectName(QStringLiteral("cboDocId"));
    DTPDate = new QDateEdit(this);
    DTPDate->setObjectName(QStringLiteral("DTPDate"));
    DTPDate->setDisplayFormat(QStringLiteral("dd-MMM-yyyy"));
    DTPDate->setCalendarPopup(true);
    lblId = new QLabel(this);
    lblId->setObjectName(QStringLiteral("lblId"));
    // The hidden labels are storage, not display: frmSrchActSet writes the picked definition's id
    // and document id into them.
    lblId->hide();
    lblDocId = new QLabel(this);
    lblDocId->setObjectName(QStringLiteral("lblDocId"));
    lblDocId->hide();

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Documents"), this));
    top->addWidget(cboDocId, 1);
    top->addWidget(new QLabel(QStringLiteral("Effective Date"), this));
    top->addWidget(DTPDate);
    auto* grid = new QGridLayout;
    // Eleven kinds go in a column, and each column of kinds takes two grid columns, label and box.
    // Kind 12, for example, lands in row 1 (12 % 11), with its label in column 2 (12 / 11 * 2) and
    // its box in column 3.
    for (int i = 0; i < kPostKindCount; ++i) {
        const PostKind& k = kPostKinds[size_t(i)];
        auto* combo = new QComboBox(this);
        combo->setObjectName(QString::fromLatin1(k.combo));
        accounts[size_t(i)] = combo;
        grid->addWidget(new QLabel(QString::fromLatin1(k.caption), this), i % 11, (i / 11) * 2);
        grid->addWidget(combo, i % 11, (i / 11) * 2 + 1);
    }
    cmdShow = ui::NamedButton(this, "cmdShow", "S&how");
    CmdSearch = ui::NamedButton(this, "CmdSearch", "Sea&rch");
    cmdSave = ui::NamedButton(this, "cmdSave", "&Save");
    cmdClose = ui::NamedButton(this, "cmdClose", "C&lose");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {cmdShow, CmdSearch, cmdSave, cmdClose})
        buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    connect(cmdShow, &QPushButton::clicked, this, &frmActSetPrdNo::cmdShow_Click);
    connect(CmdSearch, &QPushButton::clicked, this, &frmActSetPrdNo::CmdSearch_Click);
    connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { Unload(); });
    SetCancelButton(cmdClose);
}

void frmActSetPrdNo::Form_Load()
{
    // A second call would append every account and document to the boxes again.
    if (loaded_)
        return;
    loaded_ = true;
    MoveFrame(2500, 200);
    lib::AppState& s = App::state();
    // FillPostDefLists
    if (auto err = lib::Attempt([&] {
            // The accounts are read once into a list and then copied to each box, so the query
            // does not run again for every kind.
            std::vector<std::pair<QString, std::int32_t>> names;
            for (db::Recordset rs = s.cnMaster.OpenRecordset(
                     QStringLiteral("Select ActName, ActId from ActMst where NewId = ? order by ActName"), {s.intNewId});
                 !rs.EOF_(); rs.MoveNext())
                names.emplace_back(rs[0].toString(), std::int32_t(rs[1].toInt()));
            for (QComboBox* combo : accounts) {
                // "None" carries the id 0 and goes in first; cmdSave_Click relies on that place
                // when it counts index 0 as no account.
                lib::AddCboItem(combo, QStringLiteral("None"), 0);
                for (const auto& [name, id] : names)
                    lib::AddCboItem(combo, name, id);
                // Qt makes the first item added to an empty box the current one, so the choice is
                // taken back to show that nothing is picked yet.
                combo->setCurrentIndex(-1);
            }
            // Without accounts there is nothing to post to, so no document is offered and
            // cmdShow_Click ends in its message.
            if (!names.empty())
                for (const PostDocType& d : kPostDocTypes)
                    lib::AddCboItem(cboDocId, QString::fromLatin1(d.name), d.docId);
            cboDocId->setCurrentIndex(-1);
        }))
        lib::ShowNamedInfoBox(QStringLiteral("Loading"), *err);
    DTPDate->setDate(lib::FitDtInYear(s.dtYrFrDt, s.dtYrToDt, sys::Today()));
}

// Empties the first count boxes in the order of kPostKinds, so count may not exceed
// kPostKindCount. Index -1 means no choice at all, which differs on screen from "None" at index 0
// but is saved the same way.
void frmActSetPrdNo::ClearPostDefCombos(int count)
{
    for (int i = 0; i < count; ++i)
        accounts[size_t(i)]->setCurrentIndex(-1);
}

void frmActSetPrdNo::cmdShow_Click()
{
    // Either a definition picked in the search or a chosen document is enough to go on.
    if (lblId->text().isEmpty() && cboDocId->currentIndex() < 0) {
        ui::MsgBox(kNoDocumentText, ui::vbInformation, QStringLiteral("Validation message"));
        return;
    }
    ShowPostDef();
}

// Reads one definition, by the picked id or by document and date, and spreads its accounts over
// the boxes.
void frmActSetPrdNo::ShowPostDef()
{
    lib::AppState& s = App::state();
    if (auto err = lib::Attempt([&] {
            // An empty label converts to 0, so held above 0 means that a definition was picked in
            // the search window.
            const std::int64_t held = lblId->text().toLongLong();
            const int docId = cboDocId->currentIndex() >= 0 ? cboDocId->currentData().toInt() : 0;
            const std::optional<PostDef> def = ReadPostDef(s.cnSetting, s.intNewId, s.intOldId, held, docId, DTPDate->date());
            if (!def) {
                ui::MsgBox(QStringLiteral("Definition Not found for this date."), ui::vbOKOnly,
                           QStringLiteral("Informative message"));
                ClearPostDefCombos(kPostKindCount);   // every box, so no account of another definition stays
                return;
            }
            // A picked definition brings its own document and date, so both controls are moved to
            // match it. When the search went by the controls themselves, they are left as the user
            // set them.
            if (held > 0) {
                cboDocId->setCurrentIndex(cboDocId->findData(def->docId));
                DTPDate->setDate(def->taxDt);
            }
            // An account that is not in the list makes findData return -1, which leaves its box
            // without a choice.
            for (int i = 0; i < kPostKindCount; ++i)
                if (def->stored[size_t(i)])
                    accounts[size_t(i)]->setCurrentIndex(accounts[size_t(i)]->findData(def->accounts[size_t(i)]));
        }))
        lib::ShowNamedInfoBox(QStringLiteral("Showing"), *err);
}

void frmActSetPrdNo::CmdSearch_Click()
{
    // The boxes are emptied before the search opens, so they stay empty when the user closes it
    // without a pick.
    ClearPostDefCombos(kPostKindsCleared);
    frmSrchActSet search(this, this);
    // The dialog is modal and lives on the stack: its answer is already in lblId when this call
    // returns. Its Select button fills the label and its Close button empties it.
    ui::ExecModal(search);
    if (!lblId->text().isEmpty())
        ShowPostDef();
}

bool frmActSetPrdNo::cmdSave_Click()
{
    lib::AppState& s = App::state();
    std::array<std::int32_t, kPostKindCount> chosen{};
    // Index -1 (nothing chosen) and index 0 ("None") both become account 0; from index 1 on, the
    // item's account id is taken.
    for (int i = 0; i < kPostKindCount; ++i)
        chosen[size_t(i)] = accounts[size_t(i)]->currentIndex() > 0 ? accounts[size_t(i)]->currentData().toInt() : 0;
    const int docId = cboDocId->currentIndex() >= 0 ? cboDocId->currentData().toInt() : 0;
    // Declared outside the lambda so the result outlives it. A thrown failure arrives in err and
    // is tested first, because r then holds no answer of the save; a refusal by SavePostDef
    // arrives in r.
    lib::Result<> r;
    if (auto err = lib::Attempt([&] { r = SavePostDef(s.cnSetting, s.intNewId, s.intOldId, docId, DTPDate->date(), chosen); })) {
        lib::ShowNamedInfoBox(QStringLiteral("Saving"), *err);
        return false;
    }
    if (!r) {
        lib::ShowRefusal(this, r.refusal());
        return false;
    }
    ui::MsgBox(QStringLiteral("Definition saved."), ui::vbOKOnly, QStringLiteral("Informative message"));
    return true;
}

// Fills the list while it is being built, so the dialog is ready when ExecModal shows it. The
// owner is used until the dialog closes and must live at least as long.
frmSrchActSet::frmSrchActSet(frmActSetPrdNo* owner, QWidget* parent) : QDialog(parent), owner_(owner)
{
    setObjectName(QStringLiteral("frmSrchActSet"));
    setWindowTitle(QStringLiteral("Search Accounts Defnition"));
    // Sets the list and button pointers, so it has to come before their first use below.
    masters::LaySearchDialog(this, lvS, cmdSelect, cmdClose);
    lvS->setRootIsDecorated(false);
    lvS->setHeaderLabels({QStringLiteral("Definition Date "), QStringLiteral("Document "), QStringLiteral("TaxSet1Id")});
    lvS->setColumnWidth(0, ui::TwipsToPixels(3000));
    lvS->setColumnWidth(1, ui::TwipsToPixels(4000));
    // The hidden third column carries the TaxSet1Id that cmdSelect_Click reads back from the row.
    lvS->setColumnHidden(2, true);
    // Automatic sorting stays off so the rows keep the order of ListPostDefs until a heading is
    // clicked.
    lvS->setSortingEnabled(false);
    lvS->header()->setSectionsClickable(true);
    connect(lvS->header(), &QHeaderView::sectionClicked, this,
            [this](int col) { lvS->sortItems(col, Qt::AscendingOrder); });
    connect(cmdSelect, &QPushButton::clicked, this, &frmSrchActSet::cmdSelect_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmSrchActSet::cmdClose_Click);
    connect(lvS, &QTreeWidget::itemDoubleClicked, this, [this] { cmdSelect_Click(); });

    lib::AppState& s = App::state();
    if (auto err = lib::Attempt([&] {
            for (const PostDefListRow& row : ListPostDefs(s.cnSetting, s.intNewId, s.intOldId))
                new QTreeWidgetItem(lvS, {row.taxDt.toString(QStringLiteral("dd-MMM-yyyy")), lib::GetDocType(row.docId),
                                          QString::number(row.taxSet1Id)});
        }))
        lib::ShowNamedInfoBox(QStringLiteral("Loading"), *err);
    // An empty list disables Select; otherwise the first row is made current, so Select works
    // without a click in the list.
    if (lvS->topLevelItemCount() == 0) {
        cmdSelect->setEnabled(false);
        lvS->setEnabled(false);
    } else {
        lvS->setCurrentItem(lvS->topLevelItem(0));
    }
}

void frmSrchActSet::cmdSelect_Click()
{
    QTreeWidgetItem* item = lvS->currentItem();
    if (!item)
        return;
    owner_->lblId->setText(item->text(2));
    lib::AppState& s = App::state();
    // The id is already handed over here. If this look-up fails, the user sees the message and the
    // dialog still closes with the pick.
    if (auto err = lib::Attempt([&] {
            owner_->lblDocId->setText(lib::GetScalarOrThrow(s.cnSetting,
                                                            QStringLiteral("Select DocId from TaxSet1 where TaxSet1Id = ?"),
                                                            {item->text(2).toLongLong()})
                                          .value()
                                          .toString());
        }))
        lib::ShowNamedInfoBox(QStringLiteral("(Searching)"), *err, QStringLiteral("Information Messgae"));
    accept();
}

// Empties the owner's id, so CmdSearch_Click finds no pick and shows nothing.
void frmSrchActSet::cmdClose_Click()
{
    owner_->lblId->clear();
    reject();
}

} // namespace billwise
