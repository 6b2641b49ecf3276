/*
 * Adds a user or edits the one picked in the user list. Form_Load prepares the form: it copies the
 * id from the list's lblTermId to the hidden lblTerm1Id and reads that user; an empty id means a
 * new user. CheckNameOnLeave and Save take the id from that label, where empty text becomes 0.
 * CheckUserName and SaveUser judge the entry, while the form shows their refusals and decides
 * whether to stay open.
 */
#include "shell/frmUserEntry.h"

#include "lib/AppState.h"
#include "lib/LibErrors.h"
#include "platform/db/DbError.h"
#include "platform/ui/Form.h"
#include "platform/ui/MsgBox.h"
#include "shell/MasterList.h"
#include "shell/EntryBoxes.h"
#include "shell/UserAdmin.h"
#include "shell/frmUserMaster.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace shell {

frmUserEntry::frmUserEntry(frmUserMaster* list, QWidget* parent) : QDialog(parent ? parent : list), list_(list)
{
    setObjectName(QStringLiteral("frmUserEntry"));
    setWindowTitle(QStringLiteral("Add/Edit User Entry"));
    setModal(true);
    resize(ui::TwipsToPixels(5670), ui::TwipsToPixels(3105));

    // Builds one row, caption on the left and edit on the right, and returns the edit for its
    // member.
    auto box = [this](const char* name, const char* caption, QGridLayout* grid, int row) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        auto* label = new QLabel(QString::fromLatin1(caption), this);
        label->setBuddy(edit);
        grid->addWidget(label, row, 0);
        grid->addWidget(edit, row, 1);
        return edit;
    };
    auto* grid = new QGridLayout;
    txtName = box("txtName", "Name :", grid, 0);
    txtSName = box("txtSName", "Short Name :", grid, 1);
    txtCode = box("txtCode", "User Code :", grid, 2);
    txtPass = box("txtPass", "Passward:", grid, 3);
    txtConfirmPass = box("txtConfirmPass", "Confirm Passward", grid, 4);
    txtPass->setEchoMode(QLineEdit::Password);
    txtConfirmPass->setEchoMode(QLineEdit::Password);
    RefuseApostrophe(txtName);
    ValidateOnLeave(txtName, [this] { return CheckNameOnLeave(); });

    lblTerm1Id = new QLabel(this);
    lblTerm1Id->setObjectName(QStringLiteral("lblTerm1Id"));
    lblTerm1Id->hide();

    Command1[0] = new QPushButton(QStringLiteral("&Save"), this);
    Command1[1] = new QPushButton(QStringLiteral("&Cancel"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    // The object names come out as "Command1(0)" for Save and "Command1(1)" for Cancel, with the
    // same number in the Index property.
    for (int i = 0; i < 2; ++i) {
        Command1[i]->setObjectName(QStringLiteral("Command1(%1)").arg(i));
        Command1[i]->setProperty("Index", i);
        Command1[i]->setAutoDefault(false);
        buttons->addWidget(Command1[i]);
    }
    connect(Command1[0], &QPushButton::clicked, this, [this] { Save(); });
    connect(Command1[1], &QPushButton::clicked, this, &QDialog::reject);
    ui::SetCancelButton(this, Command1[1]);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addStretch();
    layout->addLayout(buttons);
}

// Returns true when the form is ready, blank for a new user or filled from the row. Returns false,
// after a box, when the row is gone or reading it threw. Without a list the id is empty, so the
// form starts blank.
bool frmUserEntry::Form_Load()
{
    const QString id = list_ ? list_->lblTermId->text() : QString();
    lblTerm1Id->setText(id);
    if (id.isEmpty())
        return true;
    try {
        const auto user = ReadUser(App::state().cnSecurity, id.toInt());
        if (!user) {
            ui::MsgBox(QStringLiteral("Some body else has deleted this record."), ui::vbInformation,
                       QStringLiteral("Validation Message"));
            return false;
        }
        txtCode->setText(user->code);
        txtName->setText(user->name);
        txtSName->setText(user->shortName);
        // The password is kept as a hash only: the boxes stay empty and, left empty, keep it.
        const QString keep = QStringLiteral("(unchanged)");
        txtPass->setPlaceholderText(keep);
        txtConfirmPass->setPlaceholderText(keep);
    } catch (const std::exception& e) {
        shell::ShowNamedError(QStringLiteral("Loading"), e);
        return false;
    }
    return true;
}

// A refused name is emptied before its box appears, while after an exception the text stays as
// typed. Both return false.
bool frmUserEntry::CheckNameOnLeave()
{
    try {
        const lib::Result<> check = CheckUserName(App::state().cnSecurity, lblTerm1Id->text().toInt(), txtName->text());
        if (check)
            return true;
        txtName->clear();
        lib::ShowRefusal(check.refusal());
    } catch (const std::exception& e) {
        shell::ShowNamedError(QStringLiteral("Validating"), e);
    }
    return false;
}

// Passes the boxes as typed to SaveUser. The form's fields change only after a successful save, so
// after an exception or an ordinary refusal the user can correct the entry and try again.
bool frmUserEntry::Save()
{
    lib::AppState& s = App::state();
    UserEntry e;
    e.id = lblTerm1Id->text().toInt();
    e.name = txtName->text();
    e.shortName = txtSName->text();
    e.code = txtCode->text();
    e.password = txtPass->text();
    e.confirm = txtConfirmPass->text();
    lib::Result<std::int32_t> saved;
    try {
        saved = SaveUser(s.cnSecurity, e, s.intNewId);
    } catch (const std::exception& ex) {
        shell::ShowNamedError(QStringLiteral("Saving"), ex);
        return false;
    }
    // The user was deleted in the meantime, so there is no row left to edit and the dialog closes
    // as cancelled. This test must precede the general one, which keeps the dialog open.
    if (saved.refused(UserRefused::UserGone)) {
        lib::ShowRefusal(saved.refusal());
        reject();
        return false;
    }
    if (!saved) {
        lib::ShowRefusal(this, saved.refusal());
        return false;
    }
    // For a new user the label was empty; from here on it names the saved row. The typed passwords
    // are then cleared from the boxes.
    lblTerm1Id->setText(QString::number(saved.value()));
    txtPass->clear();
    txtConfirmPass->clear();
    ui::MsgBox(QStringLiteral("User Entry Saved."), ui::vbInformation);
    // If this same dialog object is shown again, the name can no longer be typed over and Save
    // cannot be pressed.
    txtName->setReadOnly(true);
    Command1[0]->setEnabled(false);
    accept();
    return true;
}

// Puts the focus on the name each time the dialog is shown, after the base class has handled the
// event.
void frmUserEntry::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    txtName->setFocus();
}

} // namespace shell
