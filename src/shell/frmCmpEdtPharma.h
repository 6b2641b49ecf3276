#pragma once
// "Company Information" of the open company: its name, addresses, registration numbers and
// type (CompanyEdit).

#include "platform/ui/Form.h"
#include "shell/CompanyFields.h"

class QPushButton;

namespace shell {

class frmCmpEdtPharma : public ui::Form {
    Q_OBJECT
public:
    explicit frmCmpEdtPharma(QWidget* parent = nullptr);

    CompanyFields fields;
    QPushButton* cmdsave;
    QPushButton* cmdclose;

    // Shows the open company. With no company open (or its row gone) the form says so and
    // closes.
    Q_INVOKABLE void Form_Load();

    void txtname_Change();
    void cmdsave_Click();
    void cmdclose_Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool placed_ = false;
};

} // namespace shell
