#pragma once
// Changes the login password of the user logged in, the built-in user "su" included.

#include "shell/PasswordDialog.h"

#include <cstdint>

namespace shell {

class frmChangePwd : public PasswordDialog {
    Q_OBJECT
public:
    explicit frmChangePwd(QWidget* parent = nullptr);

    // Refuses the window when nobody is logged in; otherwise shows the user's name.
    Q_INVOKABLE void Form_Load();

protected:
    void cmdSave_Click() override;

private:
    std::int32_t userId_ = 0;   // the user logged in when the window loaded
};

} // namespace shell
