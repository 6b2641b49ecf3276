#pragma once
// "Reminder Letters for Payment": the debtors with a debit balance on a date, ticked for a
// letter, printed on one of three papers to the preview or the printer (ReminderLetters.h).

#include "accounts/billwise/ReminderLetters.h"
#include "platform/report/ReportPreview.h"
#include "platform/ui/Form.h"

#include <QPointer>
#include <cstdint>
#include <vector>

class QComboBox;
class QDateEdit;
class QProgressBar;
class QPushButton;
class QTreeWidget;

namespace billwise {

class RptRmndLtr : public ui::Form {
    Q_OBJECT
public:
    explicit RptRmndLtr(QWidget* parent = nullptr);
    ~RptRmndLtr() override;
    Q_INVOKABLE void Form_Load();

    QDateEdit* DTPDate;
    QPushButton* CmdShow;
    QTreeWidget* LVWAct;
    QComboBox* CboPpr;
    QPushButton* CmdPreVw;
    QPushButton* CmdPrint;
    QPushButton* CmdClose;
    QProgressBar* PrgBar;

    std::int64_t lngRemLetId = 0;

    void CmdShow_Click();
    // The ticked parties into RemLet, then the letters; false after a failure's box.
    bool CmdPreVw_Click();
    bool CmdPrint_Click();
    void PopListView();
    void PopTemTbl();
    report::ReportPreview* LastPreview() const { return preview_; }

private:
    bool Letters(bool preview);
    QPointer<report::ReportPreview> preview_;
    bool loaded_ = false;
};

} // namespace billwise
