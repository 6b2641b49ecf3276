#pragma once
// The party-wise register as a list window, one party at a time, walked with "&Previous" and
// "&Next" and printed in text or graphics mode. intDecide names the document type (1 sales
// invoices, 2 sales returns, 3 purchases, 4 purchase returns); the period, the party choice and
// the output come from the party-wise register window (RptPhPrtyWse, loaded when not open).
// With its printer chosen the window stays hidden and prints every party's list in text mode,
// each under its own heading, then closes.

#include <QDialog>
#include <cstdint>
#include <vector>

#include "reports/trade/PartyWiseList.h"

class QLabel;
class QPushButton;
class QRadioButton;
class QTreeWidget;

namespace trade {

class frmPhPrtyWseSQL : public QDialog {
    Q_OBJECT
    Q_PROPERTY(int intDecide MEMBER intDecide)
public:
    explicit frmPhPrtyWseSQL(QWidget* parent = nullptr);
    ~frmPhPrtyWseSQL() override;

    int intDecide = 0;
    int intPrtyOpt = 1;             // 1 all parties, 0 one party
    std::int32_t lngPrtyId = 0;

    QTreeWidget* lvwName;
    QLabel* lbltitle;
    QLabel* lblParty;
    QPushButton* btnPre;
    QPushButton* btnNext;
    QPushButton* cmdClose;
    QRadioButton* OptTxtMode;
    QRadioButton* OptGrphMode;
    QPushButton* cmdPrint;

    Q_INVOKABLE void Form_Load();
    void btnNext_Click();
    void btnPre_Click();
    void cmdPrint_Click();

    std::int64_t RunKey() const { return runKey_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FillParty();
    void Failed(const std::exception& e);

    std::optional<PartyListType> type_;
    Period period_;
    std::vector<PartyEntry> parties_;
    int current_ = 0;
    std::int64_t runKey_ = 0;
    bool loaded_ = false;
    bool printedHidden_ = false;
};

} // namespace trade
