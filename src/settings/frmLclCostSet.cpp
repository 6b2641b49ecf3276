/*
 * Edits the godown and cost centre stored for one computer name in the current company. Form_Load
 * fills both lists, proposes this computer's name and shows its row through DispInfo, which also
 * runs when the name box is left. Each list is checked against the master on leaving it and once
 * more before the save, which turns the names back into ids. A list without a choice is valid and
 * is stored as id 0.
 */
#include "settings/frmLclCostSet.h"

#include "lib/AppState.h"
#include "lib/LibErrors.h"
#include "lib/QAUtil01.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/ui/MsgBox.h"
#include "settings/LocalCostSet.h"
#include "shell/EntryBoxes.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace settings {

namespace {

const QString kNotFoundTitle = QStringLiteral("Validation Message");

// A combo takes its first item by itself once one is added, so the choice is cleared again;
// otherwise a computer with no stored row would seem to have the first godown.
void fill(QComboBox* list, const std::vector<MasterItem>& items)
{
    list->clear();
    for (const MasterItem& item : items)
        lib::AddCboItem(list, item.name, item.id);
    list->setCurrentIndex(-1);
}

} // namespace

frmLclCostSet::frmLclCostSet(QWidget* parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmLclCostSet"));
    SetCaption(QStringLiteral("Local Settings"));
    resize(ui::TwipsToPixels(5670), ui::TwipsToPixels(2295));

    TxtComp = new QLineEdit(this);
    TxtComp->setObjectName(QStringLiteral("TxtComp"));
    TxtComp->setMaxLength(kCompNameLength);
    CmbGdn = new QComboBox(this);
    CmbGdn->setObjectName(QStringLiteral("CmbGdn"));
    CmbCost = new QComboBox(this);
    CmbCost->setObjectName(QStringLiteral("CmbCost"));
    cmdSave = ui::NamedButton(this, "cmdSave", "&Save");
    cmdClose = ui::NamedButton(this, "cmdClose", "&Close");

    auto* grid = new QGridLayout;
    const std::pair<const char*, QWidget*> rows[] = {
        {"Computer Name", TxtComp}, {"Godown ", CmbGdn}, {"Cost Center", CmbCost}};
    int r = 0;
    for (const auto& [caption, control] : rows) {
        auto* label = new QLabel(QString::fromLatin1(caption), this);
        label->setBuddy(control);
        grid->addWidget(label, r, 0);
        grid->addWidget(control, r++, 1);
    }
    auto* buttons = ui::ButtonRow({cmdSave, cmdClose});
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addStretch();
    layout->addLayout(buttons);
    setTabOrder(TxtComp, CmbGdn);
    setTabOrder(CmbGdn, CmbCost);
    setTabOrder(CmbCost, cmdSave);
    setTabOrder(cmdSave, cmdClose);

    // The lists take an apostrophe typed: a godown's or cost centre's name may hold one.
    shell::ValidateOnLeave(TxtComp, [this] {
        // An unknown name passes too, so a row can be saved for a computer that has none yet.
        DispInfo(TxtComp->text());
        return true;
    });
    shell::ValidateOnLeave(CmbGdn, [this] { return CmbGdn_Validate(); });
    shell::ValidateOnLeave(CmbCost, [this] { return CmbCost_Validate(); });
    connect(cmdSave, &QPushButton::clicked, this, &frmLclCostSet::cmdSave_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmLclCostSet::cmdClose_Click);
    SetCancelButton(cmdClose);
}

void frmLclCostSet::Form_Load()
{
    if (loaded_)
        return;
    loaded_ = true;
    MoveFrame(3200, 3500);
    // The lists must be filled before DispInfo selects in them by id. This call also sets
    // environmentName_, used below.
    LoadGdnCostLists();
    // The box proposes this computer's name; its stored row shows the name as saved.
    TxtComp->setText(environmentName_.left(kCompNameLength));
    DispInfo(environmentName_);
}

void frmLclCostSet::LoadGdnCostLists()
{
    lib::AppState& s = App::state();
    // The two lists are read apart, so a failed godown read still leaves the cost centres to
    // choose from.
    if (auto err = lib::Attempt([&] { fill(CmbGdn, GodownItems(s.cnMaster)); }))
        lib::ShowNamedInfoBox(QStringLiteral("Loading"), *err);
    if (auto err = lib::Attempt([&] { fill(CmbCost, CostItems(s.cnMaster)); }))
        lib::ShowNamedInfoBox(QStringLiteral("Loading"), *err);
    environmentName_ = sys::ComputerName();
}

// A failed read leaves the controls as they were. When no row is found the typed name stays and
// both choices are cleared; a row found also replaces the typed name with its stored spelling.
void frmLclCostSet::DispInfo(const QString& compName)
{
    lib::AppState& s = App::state();
    std::optional<LclCostSetting> row;
    if (auto err = lib::Attempt([&] { row = FindLclCostSet(s.cnSetting, s.intNewId, compName); })) {
        lib::ShowNamedInfoBox(QStringLiteral("DispInfo"), *err);
        return;
    }
    if (!row) {
        CmbGdn->setCurrentIndex(-1);
        CmbCost->setCurrentIndex(-1);
        return;
    }
    TxtComp->setText(row->compName);
    lib::SelCboItem(CmbCost, row->costId, QString());
    lib::SelCboItem(CmbGdn, row->gdnId, QString());
}

// The lookup takes the company's id, while the lists are filled without one, so even a name picked
// from the list can be refused here. An id of 0 means not found. A failed lookup counts as invalid
// too, so cmdSave_Click stops rather than storing an unchecked name.
bool frmLclCostSet::validateList(QComboBox* list, bool godown)
{
    const QString name = list->currentText();
    if (name.isEmpty())
        return true;
    lib::AppState& s = App::state();
    std::int32_t id = 0;
    if (auto err = lib::Attempt([&] {
            id = godown ? GodownIdByName(s.cnMaster, s.intNewId, name) : CostIdByName(s.cnMaster, s.intNewId, name);
        })) {
        lib::ShowNamedInfoBox(QStringLiteral("Validating"), *err);
        return false;
    }
    if (id != 0)
        return true;
    ui::MsgBox(godown ? QStringLiteral("Godown Name not found in the master.") : QStringLiteral("Cost Name not found in the master."),
               ui::vbInformation, kNotFoundTitle);
    return false;
}

bool frmLclCostSet::CmbGdn_Validate()
{
    return validateList(CmbGdn, true);
}

bool frmLclCostSet::CmbCost_Validate()
{
    return validateList(CmbCost, false);
}

bool frmLclCostSet::cmdSave_Click()
{
    // A list naming no godown (cost centre) of the company is refused as on leaving it, so
    // the row never keeps an id of another company's master.
    if (!CmbGdn_Validate()) {
        CmbGdn->setFocus();
        return false;
    }
    if (!CmbCost_Validate()) {
        CmbCost->setFocus();
        return false;
    }
    lib::AppState& s = App::state();
    // The ids are looked up afresh from the names shown, and an empty list gives 0. The lookups
    // and the save share one attempt, so a failed lookup stores nothing and the window stays open.
    if (auto err = lib::Attempt([&] {
            const std::int32_t gdnId =
                CmbGdn->currentText().isEmpty() ? 0 : GodownIdByName(s.cnMaster, s.intNewId, CmbGdn->currentText());
            const std::int32_t costId =
                CmbCost->currentText().isEmpty() ? 0 : CostIdByName(s.cnMaster, s.intNewId, CmbCost->currentText());
            SaveLclCostSet(s.cnSetting, s.intNewId, TxtComp->text(), gdnId, costId);
        })) {
        lib::ShowNamedInfoBox(QStringLiteral("Saving"), *err);
        return false;
    }
    ui::MsgBox(QStringLiteral("Entry Saved Successfully"), ui::vbInformation, QStringLiteral("Information Message"));
    Unload();
    return true;
}

void frmLclCostSet::cmdClose_Click()
{
    Unload();
}

} // namespace settings
