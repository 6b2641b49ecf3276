#pragma once
// The layout the two password-change dialogs share: the user name, the old password and the
// new password typed twice, with "&Save" and "&Close".

#include "lib/Result.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace shell {

class PasswordDialog : public QDialog {
    Q_OBJECT
public:
    QLineEdit* txtUsrName;
    QLineEdit* txtOldPass;
    QLineEdit* txtNewPass;
    QLineEdit* txtConPass;
    QPushButton* cmdSave;
    QPushButton* cmdCancel;

    // True once the load has refused the window (it is never shown and deletes itself).
    bool Refused() const { return refused_; }

    void setVisible(bool visible) override;

protected:
    PasswordDialog(const QString& objectName, const QString& caption, QWidget* parent);

    // The load's refusal when nobody is logged in: the box, then the window goes. Returns true
    // when it refused.
    bool RefuseWithoutLogin();

    // Sets the longest name and password the boxes take.
    void SetLimits(int nameLength, int passwordLength);

    // A refused password check: its box, then the focus on the box to mend (the old password
    // after a wrong one, the new one after the other refusals but a failed read). Returns true
    // when the check was refused.
    bool RefuseCheck(const lib::Result<>& check);

    virtual void cmdSave_Click() = 0;
    void cmdCancel_Click();

private:
    bool refused_ = false;
};

} // namespace shell
