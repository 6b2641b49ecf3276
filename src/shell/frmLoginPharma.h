#pragma once
// Login of the built-in user "su" or a company user, and log-out.

#include <QDialog>
#include <QStringList>
#include <cstdint>

class QLabel;
class QLineEdit;
class QPushButton;

namespace shell {

class MDIPharma;

// Checks the name and password and applies the menus the user may use. Returns true on
// success. The model's menus are hidden again whatever the result.
bool LoginCheck(const QString& userName, const QString& password, QWidget* mainWindow, const QString& secCd);

class frmLoginPharma : public QDialog {
    Q_OBJECT
public:
    explicit frmLoginPharma(MDIPharma* main);

    QLineEdit* txtUserName;
    QLineEdit* txtPassword;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
    QLabel* picMsg;

    void cmdOK_Click();
    void cmdCancel_Click();

private:
    MDIPharma* main_;
    QString secCd_;   // the main window's caption when the form was loaded
};

// Shows the login over the main window (one at a time).
frmLoginPharma* ShowLogin(MDIPharma* main);

// The log-out proper: unless other windows are open (their box is shown), clears the login,
// disables the rights menus and resets the constants. Returns false when windows are open.
bool UserLogout(MDIPharma* main);

// The log-out of the menu: asks, checks for open windows and disables the rights menus.
void LogOut(MDIPharma* main);

// True (after its box) when windows other than the named one are open.
bool ChkOpenForms(const QString& formName);
// The same, passing over every window of the names given.
bool ChkOpenForms(const QStringList& formNames);

} // namespace shell
