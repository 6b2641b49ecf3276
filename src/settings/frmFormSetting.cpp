/*
 * Lets the user pick a menu item, choose the variant of its entry form and set that form's
 * options, then stores them. The option state lives in panel_: showPanel copies it onto the
 * controls and takeChoices copies the controls back. The handlers that change the panel therefore
 * keep one order: take the choices, let the panel change, show it again. Form_Load must come
 * first, since it opens the panel and fills the menu list. Menu items and variants come from
 * cnDatSet, the stored rows from cnSetting for the current intNewId and intOldId.
 */
#include "settings/frmFormSetting.h"

#include "lib/AppState.h"
#include "lib/LibErrors.h"
#include "platform/ui/MsgBox.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <iterator>

namespace settings {

namespace {

template <class W>
W* withName(W* w, const char* name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// Handed to panel_ as its way to read a stored form row. The connection and both ids are taken
// from App::state() at each call, so a row is read with the ids in force then, not those at
// construction.
FormRowText readRow(const QString& formName)
{
    lib::AppState& s = App::state();
    return ReadFormRow(s.cnSetting, formName, s.intNewId, s.intOldId);
}

} // namespace

frmFormSetting::frmFormSetting(QWidget* parent) : ui::Form(parent), panel_(readRow)
{
    setObjectName(QStringLiteral("frmFormSetting"));
    SetCaption(QStringLiteral("Form Setting"));

    lstFrmSet = withName(new QListWidget(this), "lstFrmSet");
    cboFrmSet = withName(new QComboBox(this), "cboFrmSet");
    txtFrmSet = withName(new QLineEdit(this), "txtFrmSet");
    txtFrmSet->setReadOnly(true);

    auto label = [this](const char* name, const char* caption) { return withName(new QLabel(QString::fromLatin1(caption), this), name); };
    auto list = [this](const char* name) {
        auto* box = withName(new QComboBox(this), name);
        // The width follows the 24 characters set below, not the items. showPanel clears and
        // refills these lists, and a width taken from the items would change with them.
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        box->setMinimumContentsLength(24);
        return box;
    };
    auto check = [this](const char* name, const char* caption) {
        return withName(new QCheckBox(QString::fromLatin1(caption), this), name);
    };
    lblEntColOpt = label("lblEntColOpt", "Entry columns options");
    cboEntColOpt = list("cboEntColOpt");
    lblDiscOpt = label("lblDiscOpt", "Discount options");
    cboDiscOpt = list("cboDiscOpt");
    lblTaxOpt = label("lblTaxOpt", "Tax position");
    cboTaxOpt = list("cboTaxOpt");
    lblTaxWhat = label("lblTaxWhat", "Tax on what?");
    cboTaxWhat = list("cboTaxWhat");
    chkFreeQty = check("chkFreeQty", "Free Qty column required");
    chkTaxExump = check("chkTaxExump", "Tax Exumpted required.");
    chkMRP = check("chkMRP", "MRP column required.");
    chkAOBT = check("chkAOBT", "Do not consider 'Add other' in tax calculation");
    chkExcise = check("chkExcise", "Excise duty required in purchase voucher.");
    chkIns = check("chkIns", "Add col in purchase");
    chkDisc2 = check("chkDisc2", "Second discount required");
    chkPrdList = check("chkPrdList", "Do not open product list in selection");
    chkPack = check("chkPack", "Packing column required");
    chkAddInTot = check("chkAddInTot", "Add this in total amount");
    chkRateForAdd = check("chkRateForAdd", "Basic rate is required ");
    chkDCMore = check("chkDCMore", "More length in DC required.");
    chkQty2Sys = check("chkQty2Sys", "Use second quantity for calculation");
    chkQtyBreak = check("chkQtyBreak", "Quantity break up required.");
    lblDecRate = label("lblDecRate", "Decimal in rate");
    txtDecRate = withName(new QLineEdit(this), "txtDecRate");
    txtDecRate->setMaxLength(2);
    txtPack = withName(new QLineEdit(this), "txtPack");
    txtCol1 = withName(new QLineEdit(this), "txtCol1");
    txtCol1->setMaxLength(20);
    Frame2 = withName(new QGroupBox(QStringLiteral("Add other col options"), this), "Frame2");
    // The three buttons share Frame2 as parent, which makes them one exclusive group in Qt. Their
    // numbers in panel_.oth follow the order shown, not their names: optOth1 is 0, optOth3 is 1
    // and optOth2 is 2.
    optOth1 = withName(new QRadioButton(QStringLiteral("Add other col not required"), Frame2), "optOth1");
    optOth3 = withName(new QRadioButton(QStringLiteral("Add other col required"), Frame2), "optOth3");
    optOth2 = withName(new QRadioButton(QStringLiteral("Add on free goods required"), Frame2), "optOth2");
    auto* othLayout = new QVBoxLayout(Frame2);
    for (QRadioButton* b : {optOth1, optOth3, optOth2})
        othLayout->addWidget(b);
    cmdsave = ui::NamedButton(this, "cmdsave", "&Save");
    cmdclose = ui::NamedButton(this, "cmdclose", "&Close");

    // showPanel and takeChoices walk this map, so an option missing from it would be neither shown
    // or hidden nor read back. Frame2 and optOth2 are here for their visibility only; which button
    // is chosen travels in panel_.oth.
    controls_ = {{Opt::EntColOpt, cboEntColOpt}, {Opt::DiscOpt, cboDiscOpt},   {Opt::TaxOpt, cboTaxOpt},
                 {Opt::TaxWhat, cboTaxWhat},     {Opt::FreeQty, chkFreeQty},     {Opt::TaxExump, chkTaxExump},
                 {Opt::MRP, chkMRP},             {Opt::AOBT, chkAOBT},           {Opt::Excise, chkExcise},
                 {Opt::Ins, chkIns},             {Opt::Disc2, chkDisc2},         {Opt::PrdList, chkPrdList},
                 {Opt::Pack, chkPack},           {Opt::AddInTot, chkAddInTot},   {Opt::RateForAdd, chkRateForAdd},
                 {Opt::DCMore, chkDCMore},       {Opt::Qty2Sys, chkQty2Sys},     {Opt::QtyBreak, chkQtyBreak},
                 {Opt::DecRate, txtDecRate},     {Opt::PackCaption, txtPack},    {Opt::Col1, txtCol1},
                 {Opt::Frame2, Frame2},          {Opt::Oth2, optOth2}};
    labels_ = {{Opt::EntColOpt, lblEntColOpt}, {Opt::DiscOpt, lblDiscOpt}, {Opt::TaxOpt, lblTaxOpt},
               {Opt::TaxWhat, lblTaxWhat}, {Opt::DecRate, lblDecRate}};

    // Layout: the menu items on the left, the variant, its description and the option lists on
    // the right; the check boxes in two columns under them, then the caption boxes. Every option
    // keeps its place while hidden, so the window opens at the size its largest panel needs and
    // no panel is squashed, whichever one shows.
    for (auto& [opt, widget] : controls_) {
        QSizePolicy policy = widget->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        widget->setSizePolicy(policy);
        if (auto it = labels_.find(opt); it != labels_.end()) {
            QSizePolicy lp = it->second->sizePolicy();
            lp.setRetainSizeWhenHidden(true);
            it->second->setSizePolicy(lp);
        }
    }
    auto* left = new QVBoxLayout;
    left->addWidget(withName(new QLabel(QStringLiteral("Document Name"), this), "lblDoc"));
    left->addWidget(lstFrmSet, 1);
    auto* lists = new QGridLayout;
    // r moves on after the second cell of each row. Entry screen and description take rows 0 and
    // 1, the five label and control pairs rows 2 to 6 and Frame2 row 7, so the stretch falls on
    // the empty row 8 and takes the spare height.
    int r = 0;
    lists->addWidget(withName(new QLabel(QStringLiteral("Entry Screen"), this), "lblScreen"), r, 0);
    lists->addWidget(cboFrmSet, r++, 1);
    lists->addWidget(withName(new QLabel(QStringLiteral("Description"), this), "lblDesc"), r, 0);
    lists->addWidget(txtFrmSet, r++, 1);
    for (auto [lbl, box] : {std::pair<QLabel*, QWidget*>{lblEntColOpt, cboEntColOpt}, {lblDiscOpt, cboDiscOpt},
                            {lblTaxOpt, cboTaxOpt}, {lblTaxWhat, cboTaxWhat}, {lblDecRate, txtDecRate}}) {
        lists->addWidget(lbl, r, 0);
        lists->addWidget(box, r++, 1, Qt::AlignLeft);
    }
    lists->addWidget(Frame2, r++, 0, 1, 2);
    lists->setRowStretch(r, 1);
    lists->setColumnStretch(1, 1);
    auto* top = new QHBoxLayout;
    top->addLayout(left, 2);
    top->addLayout(lists, 3);

    auto* checks = new QGridLayout;
    QCheckBox* const boxes[] = {chkFreeQty, chkTaxExump, chkMRP,    chkAOBT,    chkExcise,  chkDisc2,
                                chkPrdList, chkRateForAdd, chkDCMore, chkQty2Sys, chkQtyBreak};
    // Rounded up so the first column takes the odd box. With 11 boxes this is (11 + 1) / 2 = 6:
    // box 5 goes to row 5 of column 0, box 6 to row 0 of column 1 and box 10 to row 4 of column 1.
    const int perColumn = int(std::size(boxes) + 1) / 2;
    for (int i = 0; i < int(std::size(boxes)); ++i)
        checks->addWidget(boxes[i], i % perColumn, i / perColumn);
    checks->setColumnStretch(0, 1);
    checks->setColumnStretch(1, 1);
    auto* captions = new QGridLayout;
    captions->addWidget(chkPack, 0, 0);
    captions->addWidget(txtPack, 0, 1);
    captions->addWidget(chkIns, 1, 0);
    captions->addWidget(txtCol1, 1, 1);
    captions->addWidget(chkAddInTot, 1, 2);
    captions->setColumnStretch(3, 1);

    auto* buttons = ui::ButtonRow({cmdsave, cmdclose});
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(checks);
    layout->addLayout(captions);
    layout->addLayout(buttons);
    // The documented size, or what the largest panel needs.
    resize(sizeHint().expandedTo(QSize(ui::TwipsToPixels(10800), ui::TwipsToPixels(6690))));

    // The list also reports a current row set by code, so LoadMenuList blocks its signals while it
    // fills. The combos use activated, which Qt sends only for a choice by the user, so refilling
    // them does not call these handlers.
    connect(lstFrmSet, &QListWidget::currentRowChanged, this, [this] { ShowMenuItem(); });
    connect(cboFrmSet, &QComboBox::activated, this, [this] { ShowVariantPanel(); });
    connect(cboTaxOpt, &QComboBox::activated, this, [this] { cboTaxOpt_Click(); });
    connect(cmdsave, &QPushButton::clicked, this, &frmFormSetting::SaveFormDef);
    connect(cmdclose, &QPushButton::clicked, this, &frmFormSetting::cmdclose_Click);
    SetCancelButton(cmdclose);
}

// A second call does nothing, so choices made since the first are kept.
void frmFormSetting::Form_Load()
{
    if (loaded_)
        return;
    loaded_ = true;
    MoveFrame(600, 300);
    // The panel must be opened and shown before the menu list is loaded: LoadMenuList ends in
    // ShowMenuItem, which starts by reading the controls back into the panel and would otherwise
    // read controls never filled.
    panel_.Open();
    showPanel();
    LoadMenuList();
}

void frmFormSetting::loadFailed(const std::exception& e)
{
    lib::ShowNamedInfoBox(QStringLiteral("Loading"), e);
}

void frmFormSetting::showPanel()
{
    for (const auto& [opt, widget] : controls_) {
        const FormSettingPanel::Control& c = panel_.at(opt);
        widget->setVisible(c.visible);
        if (auto it = labels_.find(opt); it != labels_.end())
            it->second->setVisible(c.visible);
        if (auto* box = qobject_cast<QComboBox*>(widget)) {
            const QSignalBlocker quiet(box);
            box->clear();
            for (const auto& [caption, value] : c.items)
                box->addItem(caption, value);
            // Set even when it is -1: a combo takes its first item by itself as soon as one is
            // added, which would look like a choice.
            box->setCurrentIndex(c.chosen);
        } else if (auto* check = qobject_cast<QCheckBox*>(widget)) {
            check->setChecked(c.checked);
        } else if (auto* text = qobject_cast<QLineEdit*>(widget)) {
            text->setText(c.text);
        }
    }
    // The option buttons: one or none chosen.
    for (QRadioButton* b : {optOth1, optOth2, optOth3})
        b->setAutoExclusive(false);
    // With exclusivity off, code can uncheck the checked button, which an exclusive group refuses.
    // That is how oth = -1 shows no button at all; the loop below turns the rule on again for the
    // user's clicks.
    optOth1->setChecked(panel_.oth == 0);
    optOth3->setChecked(panel_.oth == 1);
    optOth2->setChecked(panel_.oth == 2);
    for (QRadioButton* b : {optOth1, optOth2, optOth3})
        b->setAutoExclusive(true);
}

// The reverse of showPanel. It must run before the panel is changed or saved, because the next
// showPanel overwrites the controls and what the user entered since the last one would be lost.
void frmFormSetting::takeChoices()
{
    for (const auto& [opt, widget] : controls_) {
        FormSettingPanel::Control& c = panel_.at(opt);
        if (auto* box = qobject_cast<QComboBox*>(widget))
            c.chosen = box->currentIndex();
        else if (auto* check = qobject_cast<QCheckBox*>(widget))
            c.checked = check->isChecked();
        else if (auto* text = qobject_cast<QLineEdit*>(widget))
            c.text = text->text();
    }
    panel_.oth = optOth1->isChecked() ? 0 : optOth3->isChecked() ? 1 : optOth2->isChecked() ? 2 : -1;
}

void frmFormSetting::LoadMenuList()
{
    std::vector<MenuItem> items;
    try {
        items = MenuItems(App::state().cnDatSet);
    } catch (const std::exception& e) {
        loadFailed(e);
        return;
    }
    // Without this, filling the list and setting the first row would call ShowMenuItem by signal
    // as well as by the call at the end.
    const QSignalBlocker quiet(lstFrmSet);
    lstFrmSet->clear();
    if (items.empty()) {
        ui::MsgBox(QStringLiteral("Sorry no records"), ui::vbInformation, QStringLiteral("Print Format"));
        return;
    }
    for (const MenuItem& item : items) {
        auto* entry = new QListWidgetItem(item.caption, lstFrmSet);
        entry->setData(Qt::UserRole, item.menuListId);
    }
    lstFrmSet->setCurrentRow(0);
    ShowMenuItem();
}

void frmFormSetting::ShowMenuItem()
{
    takeChoices();
    // Done before the first lookup, so whichever return is taken below, the controls show what the
    // panel gives for an empty form name and not the options of the item just left.
    panel_.ShowStoredPanel(QString());
    showPanel();
    QListWidgetItem* entry = lstFrmSet->currentItem();
    if (!entry)
        return;
    lib::AppState& s = App::state();
    try {
        const std::optional<MenuItem> item = MenuItemByCaption(s.cnDatSet, entry->text());
        if (!item) {
            ui::MsgBox(QStringLiteral("NO records"), ui::vbInformation);
            return;
        }
        const QSignalBlocker quiet(cboFrmSet);
        cboFrmSet->clear();
        for (const FormVariant& v : Variants(s.cnDatSet, item->docType))
            cboFrmSet->addItem(v.caption, v.formListId);
        // Filling the combo chose its first item. It is cleared because SaveFormDef takes a chosen
        // variant as the user's; an item with no stored row keeps the filled list with nothing
        // chosen.
        cboFrmSet->setCurrentIndex(-1);
        txtFrmSet->clear();
        const std::optional<StoredFormDef> stored = FindFormDef(s.cnSetting, item->menuListId, s.intNewId, s.intOldId);
        if (!stored)
            return;
        // A stored variant the catalogue does not hold leaves the combo empty, but the options
        // still show, because they are found by the stored form name.
        if (const std::optional<FormVariant> v = VariantById(s.cnDatSet, stored->formListId)) {
            cboFrmSet->setCurrentIndex(cboFrmSet->findText(v->caption));
            txtFrmSet->setText(v->description);
            txtFrmSet->setCursorPosition(0);
        }
        panel_.ShowStoredPanel(stored->formName);
        showPanel();
    } catch (const std::exception& e) {
        loadFailed(e);
    }
}

void frmFormSetting::ShowVariantPanel()
{
    takeChoices();
    const QString caption = cboFrmSet->currentIndex() >= 0 ? cboFrmSet->currentText() : QString();
    lib::AppState& s = App::state();
    try {
        const std::optional<FormVariant> variant = VariantByCaption(s.cnDatSet, caption);
        QString counterExt1;
        // Only this caption needs a further stored value, read for the variant and the current
        // menu item; for any other the panel gets an empty string.
        if (variant && caption == QLatin1String("Sales Invoice (Retail) - Counter")) {
            if (QListWidgetItem* entry = lstFrmSet->currentItem())
                counterExt1 = ReadVariantExt1(s.cnSetting, variant->formListId, entry->data(Qt::UserRole).toInt(),
                                              s.intNewId, s.intOldId);
        }
        panel_.ShowVariantPanel(caption, variant ? variant->formName : QString(), counterExt1);
        showPanel();
        txtFrmSet->setText(variant ? variant->description : QString());
        txtFrmSet->setCursorPosition(0);
    } catch (const std::exception& e) {
        loadFailed(e);
    }
}

// The new tax position must reach the panel before TaxOptChosen works on it, and what that call
// changed is then shown.
void frmFormSetting::cboTaxOpt_Click()
{
    takeChoices();
    panel_.TaxOptChosen();
    showPanel();
}

// Returns false, after a box, when no item or variant is chosen, when either is not found in the
// catalogue or when the save fails.
bool frmFormSetting::SaveFormDef()
{
    QListWidgetItem* entry = lstFrmSet->currentItem();
    if (!entry || entry->text().isEmpty()) {
        ui::MsgBox(QStringLiteral("Select one item form list "), ui::vbInformation);
        return false;
    }
    if (cboFrmSet->currentIndex() < 0 || cboFrmSet->currentText().isEmpty()) {
        ui::MsgBox(QStringLiteral("Please select item form combo"), ui::vbInformation);
        return false;
    }
    // Brings the controls into panel_, which is what gets saved.
    takeChoices();
    lib::AppState& s = App::state();
    try {
        const std::optional<MenuItem> item = MenuItemByCaption(s.cnDatSet, entry->text());
        const std::optional<FormVariant> variant = VariantByCaption(s.cnDatSet, cboFrmSet->currentText());
        if (!item || !variant) {
            ui::MsgBox(QStringLiteral("NO records"), ui::vbInformation);
            return false;
        }
        // The settings:: prefix is needed: inside this class the plain name means the member,
        // which hides the free function. An exception here skips the success boxes below.
        settings::SaveFormDef(s.cnSetting, s.intNewId, s.intOldId, *item, *variant, panel_);
    } catch (const std::exception& e) {
        lib::ShowNamedInfoBox(QStringLiteral("Saving"), e);
        return false;
    }
    ui::MsgBox(QString::fromLatin1(kFormSavedText), ui::vbInformation);
    ui::MsgBox(FormSavedHelpText(), ui::vbInformation, QString::fromLatin1(kFormHelpTitle));
    return true;
}

void frmFormSetting::cmdclose_Click()
{
    Unload();
}

} // namespace settings
