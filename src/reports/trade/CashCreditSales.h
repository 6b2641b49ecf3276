#pragma once
// "Sales Report Cash-Credit" (rptSalCsCrPrhm): the wholesale (93) and retail (210) bills of a
// period by patient ("Patient"), or by patient and party ("Patient And PArty"), each for all
// patients or parties or one of them by name. The patient is the name kept with the bill
// (PatInfo), the party the bill's account (SP.CNTId). Names are compared as typed, as bound
// values: a name with an apostrophe is found like any other.

#include "reports/trade/RegisterWindow.h"

namespace trade {

struct CashCreditChoice {
    Period period;
    bool withParty = false;               // "Patient And PArty"
    std::optional<QString> patient;       // one patient, by name
    std::optional<QString> party;         // one party, by name (with the party only)
};

// "RptSalCsCrPnt1.rpt" by patient, "RptSalCsCrPnt2.rpt" by patient and party.
QString CashCreditTemplate(bool withParty);
report::Request CashCreditRegister(const CashCreditChoice& choice);

class rptSalCsCrPrhm : public RegisterWindow {
    Q_OBJECT
public:
    explicit rptSalCsCrPrhm(QWidget* parent = nullptr);

    QRadioButton* OptPatient;
    QRadioButton* OptParty;
    QGroupBox* fraPatient;
    QRadioButton* OptPntAll;
    QRadioButton* OptPntSelected;
    QComboBox* CmbPnt;
    QGroupBox* fraParty;
    QRadioButton* OptPrtAll;
    QRadioButton* OptPrtSelected;
    QComboBox* CmbPrt;

    // The longest name the two combos take.
    static constexpr int kNameLength = 49;

    CashCreditChoice Choice() const;

protected:
    bool PeriodChecks() override;
    report::Request Register() override;

private:
    void ChooseKind(bool withParty);
};

} // namespace trade
