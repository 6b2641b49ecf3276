#pragma once
// "Company Information": creates a company with its first financial year (CompanyCreation).

#include "platform/ui/Form.h"
#include "shell/CompanyFields.h"

#include <QDate>

class QDateEdit;
class QPushButton;

namespace shell {

class frmCompInfo : public ui::Form {
    Q_OBJECT
public:
    explicit frmCompInfo(QWidget* parent = nullptr);

    CompanyFields fields;
    QDateEdit* dtpFinDate;
    QDateEdit* DTPToDt;
    QPushButton* cmdsave;
    QPushButton* cmdclose;

    // The period the form starts with: the financial year (1 April to 31 March) holding today.
    void SetDefaultPeriod(const QDate& today);

    // The one-year rule of the period; a refusal shows its box. Returns false when refused.
    bool DTPToDt_Validate();

    void txtname_Change();
    void cmdsave_Click();
    void cmdclose_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    bool placed_ = false;
};

} // namespace shell
