/*
 * Builds a password change window with boxes for the user name and the old, new and repeated
 * password, and handles what happens around the save. RefuseWithoutLogin turns the window away
 * when nobody is logged in and sets refused_, which setVisible then obeys. RefuseCheck takes the
 * result of a validation, shows its box and puts the focus where the user has to correct
 * something.
 */
#include "shell/PasswordDialog.h"

#include "lib/AppState.h"
#include "platform/ui/MsgBox.h"
#include "shell/PasswordChange.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace shell {

namespace {
QLineEdit* passwordBox(QWidget* parent, const char* name)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setEchoMode(QLineEdit::Password);
    return box;
}
} // namespace

PasswordDialog::PasswordDialog(const QString& objectName, const QString& caption, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(objectName);
    setWindowTitle(caption);
    // Closing the dialog also deletes it, so it has to be created with new, and a pointer to it
    // must not be used after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(420, 235);

    auto* frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    txtUsrName = new QLineEdit(frame);
    txtUsrName->setObjectName(QStringLiteral("txtUsrName"));
    txtOldPass = passwordBox(frame, "txtOldPass");
    txtNewPass = passwordBox(frame, "txtNewPass");
    txtConPass = passwordBox(frame, "txtConPass");
    // Starting limits: 25 characters for the name and 50 for each password. This has to follow the
    // creation of all four boxes, since SetLimits uses them.
    SetLimits(25, 50);

    auto* grid = new QGridLayout(frame);
    const struct {
        const char* caption;
        QLineEdit* box;
    } rows[] = {{"&User Name :", txtUsrName},
                {"Old Password :", txtOldPass},
                {"New &Password :", txtNewPass},
                {"&Confirm New Password ", txtConPass}};
    int r = 0;
    for (const auto& row : rows) {
        auto* label = new QLabel(QString::fromLatin1(row.caption), frame);
        // The buddy gives the label's & key a target: Alt+U goes to the user name box. "Old
        // Password :" has no such key and is reached by Tab.
        label->setBuddy(row.box);
        grid->addWidget(label, r, 0);
        grid->addWidget(row.box, r, 1);
        ++r;
    }

    cmdSave = new QPushButton(QStringLiteral("&Save"), this);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    cmdCancel = new QPushButton(QStringLiteral("&Close"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    // Enter moves between the boxes; it presses a button only when that button has the focus.
    cmdSave->setAutoDefault(false);
    cmdCancel->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(buttons);

    // Each call places its second widget right after its first, so the calls have to run in this
    // order to form one chain from the name box to Close.
    setTabOrder(txtUsrName, txtOldPass);
    setTabOrder(txtOldPass, txtNewPass);
    setTabOrder(txtNewPass, txtConPass);
    setTabOrder(txtConPass, cmdSave);
    setTabOrder(cmdSave, cmdCancel);

    connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, &PasswordDialog::cmdCancel_Click);
}

void PasswordDialog::setVisible(bool visible)
{
    // A refused dialog lives on until the event loop deletes it, so a show() by the caller in
    // between has to be ignored. Hiding still goes through.
    if (visible && refused_)
        return;
    QDialog::setVisible(visible);
}

bool PasswordDialog::RefuseWithoutLogin()
{
    // Only 0 means that nobody is logged in; the built-in user has the id -1 and passes.
    if (App::state().intUserId != 0)
        return false;
    ui::MsgBox(QStringLiteral("No user has been log on currently."), ui::vbInformation,
               QStringLiteral("Informative message"));
    refused_ = true;
    hide();
    // Deletion waits for the event loop, so the caller can still use the object when this returns
    // true.
    deleteLater();
    return true;
}

void PasswordDialog::SetLimits(int nameLength, int passwordLength)
{
    txtUsrName->setMaxLength(nameLength);
    // Qt cuts text already in a box to the new length, so limits belong before any text is filled
    // in.
    for (QLineEdit* box : {txtOldPass, txtNewPass, txtConPass})
        box->setMaxLength(passwordLength);
}

bool PasswordDialog::RefuseCheck(const lib::Result<>& check)
{
    if (check.ok())
        return false;
    lib::ShowRefusal(check.refusal());
    // A wrong old password leads back to its own box, a differing or too long new one to the new
    // password box. After a database error the focus stays put, as retyping would not help.
    if (check.refused(PwdRefused::WrongOld)) {
        txtOldPass->setFocus();
    } else if (!check.refused(PwdRefused::Error)) {
        txtNewPass->setFocus();
        txtNewPass->home(false);
        txtNewPass->end(false);
    }
    return true;
}

void PasswordDialog::cmdCancel_Click()
{
    close();
}

} // namespace shell
