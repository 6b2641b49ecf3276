#pragma once
// Changes the company's edit/delete password, the one the edit/delete gate asks for.

#include "shell/PasswordDialog.h"

namespace shell {

class frmChnPwdEdt : public PasswordDialog {
    Q_OBJECT
public:
    explicit frmChnPwdEdt(QWidget* parent = nullptr);

    // Refuses the window when nobody is logged in.
    Q_INVOKABLE void Form_Load();

protected:
    void cmdSave_Click() override;
};

} // namespace shell
