#pragma once
// "Schedule": the closing balances as on a date of the accounts of one account group over
// all cost centres: the outstanding lists of sundry debtors (lngActGrpId 4) and sundry
// creditors (5), whose group is fixed and its controls hidden, or any group chosen by code or
// name (0). Screen shows the run in "FrmSchedule"; the printer takes the text pages
// Schedule.txt in the company's print folder, sent to its text printer (Text Mode), or the
// template RptSchedulePh ("with Phone No") or RptTotBal (Window Mode); a file takes the text
// pages. Setting lngActGrpId on an open window sets its group and group controls afresh.

#include "reports/final/TBWindow.h"

class QCheckBox;

namespace finals {

class RptSchedule : public TBWindow {
    Q_OBJECT
    Q_PROPERTY(int lngActGrpId READ GroupId WRITE SetGroupId)
public:
    explicit RptSchedule(QWidget* parent = nullptr);

    QCheckBox* ChkPhone;
    int lngActGrpId = 0;
    int GroupId() const { return lngActGrpId; }
    void SetGroupId(int id);

    Q_INVOKABLE void Form_Load();
    // The group check of Ok: "Select Account Group." while none is chosen.
    bool ChkActGrp();
    // The heading of the run on screen: the caption, " As on Date : " and the date.
    QString Heading() const;

protected:
    bool ReadyToBuild() override;
    std::vector<TBRow> BuildRows() override;
    void ShowFailure(const lib::LibError& err) const override;
    void ShowOnScreen() override;
    QStringList TextPage(const std::vector<TBRow>& rows, const Names& names, const TBPageSetup& page) const override;
    bool OpenTextPage(printing::TextPrintJob& job) override;
    QString TextPrinter() const override;
    void ShowSendFailure(const print::SendResult& sent) const override;
    std::optional<report::Request> ReportRequest() override;

private:
    void ApplyGroup();
    bool loaded_ = false;
};

} // namespace finals
