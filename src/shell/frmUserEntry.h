#pragma once
// Adds or edits one user of the company; opened modal by the user list, whose hidden label
// names the user. Passwords are never shown: editing a user with both password boxes left
// empty keeps the password.

#include <QDialog>
#include <array>

class QLabel;
class QLineEdit;
class QPushButton;

namespace shell {

class frmUserMaster;

class frmUserEntry : public QDialog {
    Q_OBJECT
public:
    explicit frmUserEntry(frmUserMaster* list, QWidget* parent = nullptr);

    QLineEdit* txtName;
    QLineEdit* txtSName;
    QLineEdit* txtCode;
    QLineEdit* txtPass;
    QLineEdit* txtConfirmPass;
    QLabel* lblTerm1Id;
    std::array<QPushButton*, 2> Command1;   // Save, Cancel

    // Reads the user named by the list. False (after a box) when that user is gone.
    bool Form_Load();
    // Checks and saves in one transaction, says so after the commit and closes.
    bool Save();

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool CheckNameOnLeave();
    frmUserMaster* list_;
};

} // namespace shell
