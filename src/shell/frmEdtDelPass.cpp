/*
 * Asks for a company's edit/delete password and checks it against the hash stored in NewMst.
 * ChkEdtDelPass runs the whole gate: Ask shows the box, EdtDelPasswordMatches reads the hash of
 * the company in App::state().intNewId, and matchesStored decides. Cancelling is kept apart from
 * typing nothing, because the empty text is the right answer for a company that has no password.
 */
#include "shell/frmEdtDelPass.h"

#include "lib/AppState.h"
#include "lib/LibFun01.h"
#include "platform/sys/PasswordHash.h"
#include "platform/ui/Form.h"
#include "platform/ui/ModalDialog.h"
#include "platform/ui/MsgBox.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace shell {

// With no parent given, as when Ask builds the box, the window active at that moment becomes the
// parent, so the box belongs to the window in use.
frmEdtDelPass::frmEdtDelPass(QWidget* parent) : QDialog(parent ? parent : QApplication::activeWindow())
{
    setObjectName(QStringLiteral("frmEdtDelPass"));
    setWindowTitle(QStringLiteral("Edit / Delete Passward"));
    resize(355, 167);
    auto* label = new QLabel(QStringLiteral("&Password for edit / delete?"), this);
    txtPassword = new QLineEdit(this);
    txtPassword->setObjectName(QStringLiteral("txtPassword"));
    txtPassword->setEchoMode(QLineEdit::Password);
    label->setBuddy(txtPassword);
    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setAutoDefault(false);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(cmdOK);
    row->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(txtPassword);
    layout->addLayout(row);
    // okPressed_ becomes true only here. Cancel, Escape and the window's close button leave it
    // false, which is how Ask tells a cancelled box from OK pressed on an empty text.
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        okPressed_ = true;
        accept();
    });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    ui::SetDefaultButton(this, cmdOK);
    ui::SetCancelButton(this, cmdCancel);
}

std::optional<QString> frmEdtDelPass::Ask()
{
    frmEdtDelPass box;
    ui::ExecModal(box);
    if (!box.okPressed_)
        return std::nullopt;
    return box.txtPassword->text();
}

namespace {
bool matchesStored(const QString& stored, const QString& typed)
{
    const QString hash = stored.trimmed();
    // No stored hash means no password: "" is accepted, "x" is refused, and VerifyPassword is not
    // called.
    if (hash.isEmpty())
        return typed.isEmpty();
    return sys::VerifyPassword(hash, typed);
}
const QString kReadEdtDelPass = QStringLiteral("Select EdtDelPass from NewMst where NewId = ?");
} // namespace

bool EdtDelPasswordMatchesOrThrow(db::Connection& cnSystem, std::int32_t newId, const QString& typed)
{
    return matchesStored(lib::GetScalarOrThrow(cnSystem, kReadEdtDelPass, {newId}).toString(), typed);
}

bool EdtDelPasswordMatches(std::int16_t newId, const QString& typed)
{
    const lib::ScalarValue stored = lib::GetScalar(App::state().cnSystem, kReadEdtDelPass, {newId});
    // A failed read must not pass for an empty stored value, or the empty text would be accepted.
    if (stored.failed())
        return false;
    return matchesStored(stored.toString(), typed);
}

bool ChkEdtDelPass(std::int16_t userId, const QDate& docDate)
{
    // No lock period is kept yet, so the document date never refuses the edit.
    Q_UNUSED(userId);
    Q_UNUSED(docDate);
    const std::optional<QString> typed = frmEdtDelPass::Ask();
    if (!typed)
        return false;   // cancelled: the user changed their mind
    if (!EdtDelPasswordMatches(App::state().intNewId, *typed)) {
        ui::MsgBox(QStringLiteral("Sorry your passward for Edit / Delete is not correct!"), ui::vbCritical,
                   QStringLiteral("Pass ward not correct."));
        return false;
    }
    return true;
}

} // namespace shell
