#pragma once
// "Party wise Report": the party-wise register of the window's document type for all parties
// or one, as a summary or in detail; the detail may be narrowed to a main product group
// and/or a sub group. Screen or printer. The party-wise list window reads its choices.

#include "reports/trade/RegisterWindow.h"

class QCheckBox;

namespace trade {

class RptPhPrtyWse : public RegisterWindow {
    Q_OBJECT
public:
    explicit RptPhPrtyWse(QWidget* parent = nullptr);

    QRadioButton* OptAll;
    QRadioButton* OptSelected;
    QComboBox* CmbSelected;
    QRadioButton* OpDetail;
    QRadioButton* OptSummary;
    QCheckBox* chkSelPrdMn;
    QComboBox* cmbPrdMn;
    QCheckBox* chkSelPrdSub;
    QComboBox* cmbPrdSubGrp;

    // The account the party box names (0 when it is empty or names none).
    std::int32_t ChosenPartyId() const;
    // Leaving the party box: an unknown name shows "Party Name does not found"; false keeps
    // the focus there.
    bool CmbSelected_Validate();
    PartyWiseChoice Choice() const;

protected:
    bool OwnChecks() override;
    report::Request Register() override;

private:
    void ShowGroups(bool detail);
    void PopSubGroups(std::int32_t mainGroupId);
};

} // namespace trade
