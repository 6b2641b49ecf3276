/*
 * Collects the choices of a party-wise report: one party or all, summary or detail, and for the
 * detail a main group and a sub group. The radio buttons and check boxes drive the rest through
 * their signals, so filling, enabling and resetting the combo boxes happens in the handlers and in
 * ShowGroups. Picking a main group reloads the sub group list to match it. At Ok, OwnChecks tests
 * the selections and Register then passes Choice on to the report builder. The blank first item of
 * each list stands for "nothing chosen" throughout.
 */
#include "reports/trade/RptPhPrtyWse.h"

#include "lib/AppState.h"
#include "lib/LeaveChecks.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

namespace trade {

namespace {

QComboBox* NameCombo(QWidget* parent, const char* name)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QString::fromLatin1(name));
    combo->setEditable(true);
    // Keeps typed text from being added to the list when Enter is pressed.
    combo->setInsertPolicy(QComboBox::NoInsert);
    return combo;
}

// The groups of a query (id, name) after an empty first item of id 0.
void PopGroups(QComboBox* combo, const QString& sql, const db::Params& params)
{
    combo->clear();
    combo->addItem(QString(), 0);
    auto rs = App::state().cnMaster.OpenRecordset(sql, params);
    for (; !rs.EOF_(); rs.MoveNext())
        combo->addItem(rs[1].toString(), qlonglong(rs[0].toInt()));
}

// Index 0 is the blank first item and -1 means no current item, so both give 0; from index 1 on,
// the id stored with the item is returned.
std::int32_t ItemId(const QComboBox* combo)
{
    return combo->currentIndex() > 0 ? std::int32_t(combo->currentData().toLongLong()) : 0;
}

} // namespace

RptPhPrtyWse::RptPhPrtyWse(QWidget* parent)
    : RegisterWindow("RptPhPrtyWse", "Party wise Report", QStringLiteral("dd/MM/yyyy"), parent)
{
    SetStartGeometry(2500, 1500, 6405, 5000);
    ScreenAndPrinterOnly();

    auto* parties = new QGroupBox(QStringLiteral("Parties"), this);
    parties->setObjectName(QStringLiteral("fraParties"));
    OptAll = new QRadioButton(QStringLiteral("All"), parties);
    OptAll->setObjectName(QStringLiteral("OptAll"));
    OptSelected = new QRadioButton(QStringLiteral("Selected"), parties);
    OptSelected->setObjectName(QStringLiteral("OptSelected"));
    CmbSelected = NameCombo(parties, "CmbSelected");
    auto* partyRow = new QHBoxLayout(parties);
    partyRow->addWidget(OptAll);
    partyRow->addWidget(OptSelected);
    partyRow->addWidget(CmbSelected, 1);

    auto* mode = new QGroupBox(this);
    mode->setObjectName(QStringLiteral("fraMode"));
    OpDetail = new QRadioButton(QStringLiteral("Detail"), mode);
    OpDetail->setObjectName(QStringLiteral("OpDetail"));
    OptSummary = new QRadioButton(QStringLiteral("Summary"), mode);
    OptSummary->setObjectName(QStringLiteral("OptSummary"));
    chkSelPrdMn = new QCheckBox(QStringLiteral("Select Main Group"), mode);
    chkSelPrdMn->setObjectName(QStringLiteral("chkSelPrdMn"));
    cmbPrdMn = new QComboBox(mode);
    cmbPrdMn->setObjectName(QStringLiteral("cmbPrdMn"));
    chkSelPrdSub = new QCheckBox(QStringLiteral("Select Sub Group"), mode);
    chkSelPrdSub->setObjectName(QStringLiteral("chkSelPrdSub"));
    cmbPrdSubGrp = new QComboBox(mode);
    cmbPrdSubGrp->setObjectName(QStringLiteral("cmbPrdSubGrp"));
    auto* grid = new QGridLayout(mode);
    grid->addWidget(OpDetail, 0, 0);
    grid->addWidget(OptSummary, 0, 1);
    grid->addWidget(chkSelPrdMn, 1, 0);
    grid->addWidget(cmbPrdMn, 1, 1);
    grid->addWidget(chkSelPrdSub, 2, 0);
    grid->addWidget(cmbPrdSubGrp, 2, 1);
    Criteria()->addWidget(parties);
    Criteria()->addWidget(mode);

    PopPartyCombo(CmbSelected);
    CmbSelected->setCurrentIndex(0);
    CmbSelected->setEnabled(false);
    OptAll->setChecked(true);
    // Going back to "All" also selects the blank item, so a party chosen earlier does not come
    // back when "Selected" is pressed again.
    connect(OptSelected, &QRadioButton::toggled, this, [this](bool on) {
        CmbSelected->setEnabled(on);
        if (!on)
            CmbSelected->setCurrentIndex(0);
    });
    lib::ValidateOnLeave(CmbSelected, [this] { return CmbSelected_Validate(); });

    connect(OpDetail, &QRadioButton::toggled, this, [this](bool on) { ShowGroups(on); });
    // Unticking drops the main group and loads the sub groups of all main groups again, since the
    // list may have been narrowed to the group just dropped.
    connect(chkSelPrdMn, &QCheckBox::toggled, this, [this](bool on) {
        cmbPrdMn->setEnabled(on);
        if (!on) {
            cmbPrdMn->setCurrentIndex(0);
            PopSubGroups(0);
        }
    });
    connect(chkSelPrdSub, &QCheckBox::toggled, this, [this](bool on) {
        cmbPrdSubGrp->setEnabled(on);
        if (!on)
            cmbPrdSubGrp->setCurrentIndex(0);
    });
    // The activated signal comes from the user's picks and not from setCurrentIndex, so the resets
    // above do not run this handler. Reloading puts the sub group box back on its blank item, so a
    // sub group picked before the main group has to be picked again.
    connect(cmbPrdMn, &QComboBox::activated, this, [this](int index) {
        if (index > 0)
            PopSubGroups(ItemId(cmbPrdMn));
    });
    // OpDetail starts unchecked, so checking "Summary" does not toggle it and its handler stays
    // silent. The direct call brings the group controls into their summary state.
    OptSummary->setChecked(true);
    ShowGroups(false);
}

// Both directions start from unticked boxes and disabled lists, so switching between detail and
// summary discards earlier group choices. The main groups are read again each time detail is
// turned on.
void RptPhPrtyWse::ShowGroups(bool detail)
{
    for (QWidget* w : std::initializer_list<QWidget*>{chkSelPrdMn, cmbPrdMn, chkSelPrdSub, cmbPrdSubGrp})
        w->setVisible(detail);
    cmbPrdMn->setEnabled(false);
    cmbPrdSubGrp->setEnabled(false);
    // Unticking a ticked box runs its toggled handler, and the one for the main group refills the
    // sub group list. The filling or clearing below must therefore come last, or the summary would
    // be left with a loaded list.
    chkSelPrdMn->setChecked(false);
    chkSelPrdSub->setChecked(false);
    if (detail) {
        PopGroups(cmbPrdMn, QStringLiteral("Select PrdGrpMnId, PrdGrpMnName from PrdGrpMn where NewId = ? Order by PrdGrpMnName"),
                  {App::state().intNewId});
        PopSubGroups(0);
    } else {
        cmbPrdMn->clear();
        cmbPrdSubGrp->clear();
    }
}

// An id of 0 or less lists every sub group of the company, and a positive one just those under
// that main group. Either way PopGroups empties the box first and leaves it on the blank item.
void RptPhPrtyWse::PopSubGroups(std::int32_t mainGroupId)
{
    const std::int16_t newId = App::state().intNewId;
    if (mainGroupId <= 0)
        PopGroups(cmbPrdSubGrp, QStringLiteral("Select PrdGrpId, PrdGrpName from PrdGrpMst where NewId = ? Order by PrdGrpName"),
                  {newId});
    else
        PopGroups(cmbPrdSubGrp,
                  QStringLiteral("Select PrdGrpId, PrdGrpName from PrdGrpMst where PrdGrpMnId = ? and NewId = ? Order by "
                                 "PrdGrpName"),
                  {mainGroupId, newId});
}

// Looks up the text in the box, so a typed name works without picking an item. Blank text gives 0
// and saves the query.
std::int32_t RptPhPrtyWse::ChosenPartyId() const
{
    const QString text = CmbSelected->currentText();
    return text.trimmed().isEmpty() ? 0 : FindPartyId(text);
}

// Blank text passes here even while "Selected" is on, so the user can move away and switch back to
// "All"; OwnChecks refuses it at Ok.
bool RptPhPrtyWse::CmbSelected_Validate()
{
    if (CmbSelected->currentText().trimmed().isEmpty())
        return true;
    if (ChosenPartyId() != 0)
        return true;
    ValidationBox("Party Name does not found");
    return false;
}

// A party id of 0 stands for all parties. A group is filled in only for a detail report with its
// box ticked; otherwise its id and name keep the values the structure starts with.
PartyWiseChoice RptPhPrtyWse::Choice() const
{
    PartyWiseChoice c;
    c.docId = intDocId;
    c.period = ChosenPeriod();
    c.partyId = OptSelected->isChecked() ? ChosenPartyId() : 0;
    c.detail = OpDetail->isChecked();
    if (c.detail && chkSelPrdMn->isChecked()) {
        c.mainGroupId = ItemId(cmbPrdMn);
        c.mainGroup = cmbPrdMn->currentText();
    }
    if (c.detail && chkSelPrdSub->isChecked()) {
        c.subGroupId = ItemId(cmbPrdSubGrp);
        c.subGroup = cmbPrdSubGrp->currentText();
    }
    return c;
}

// The party is tested for both kinds of report, the groups only for the detail, and the first
// failure ends the checks with its control focused. An index of 0 or below covers both the blank
// item and an empty selection, so a ticked box needs a real group.
bool RptPhPrtyWse::OwnChecks()
{
    if (OptSelected->isChecked() && ChosenPartyId() == 0) {
        ValidationBox("Please Select the Party.");
        CmbSelected->setFocus();
        return false;
    }
    if (!OpDetail->isChecked())
        return true;
    if (chkSelPrdMn->isChecked() && cmbPrdMn->currentIndex() <= 0) {
        ValidationBox("Please Select the Main Group.");
        cmbPrdMn->setFocus();
        return false;
    }
    if (chkSelPrdSub->isChecked() && cmbPrdSubGrp->currentIndex() <= 0) {
        ValidationBox("Please Select the Sub Group.");
        cmbPrdSubGrp->setFocus();
        return false;
    }
    return true;
}

// ReportRequest calls this after OwnChecks has passed, so with "Selected" on, the party had an id
// when it was checked and is not mistaken for "All".
report::Request RptPhPrtyWse::Register()
{
    return PartyWiseRegister(Choice());
}

} // namespace trade
