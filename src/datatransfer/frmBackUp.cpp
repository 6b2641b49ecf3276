/*
 * Runs the folder window in its two roles, backup and restore, told apart by one flag fixed at
 * construction. Both roles take the folder from Dir1, show a wait box while the copy runs in the
 * same thread, and then show either the refusal or a completion message. A backup ends there with
 * the window still open. A restore first makes sure that no other form is open, and afterwards
 * closes this window and takes the main window through log-out to company selection.
 */
#include "datatransfer/frmBackUp.h"

#include "datatransfer/DataBackup.h"
#include "datatransfer/FolderRow.h"
#include "lib/AppState.h"
#include "platform/ui/MsgBox.h"
#include "shell/MDIPharma.h"
#include "shell/frmLoginPharma.h"
#include "shell/frmMsg.h"
#include "shell/frmSelAccPhrm.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <memory>

namespace datatransfer {

namespace {

// The "Please wait..." box, non-modal, while the files are copied; it goes with the copying.
std::unique_ptr<shell::frmMsg> WaitBox(QWidget* parent, const QString& text)
{
    auto box = std::make_unique<shell::frmMsg>(parent);
    box->Label1->setText(text);
    box->show();
    // The copy that follows blocks the event loop, so the box is painted here or not at all. User
    // input is held back, so a second click cannot start another run from inside this call.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    return box;
}

} // namespace

frmBackUp::frmBackUp(bool restore, QWidget* parent) : ui::Form(parent), restore_(restore)
{
    // The name also matters after construction: a restore passes it to ChkOpenForms.
    setObjectName(restore ? QStringLiteral("frmRestore") : QStringLiteral("frmBackUp"));
    SetCaption(restore ? QStringLiteral("Restore Data") : QStringLiteral("BackUp Data"));
    resize(ui::TwipsToPixels(5595), ui::TwipsToPixels(5295));
    Label1 = new QLabel(restore ? QStringLiteral("Restore Data From :") : QStringLiteral("BackUp Data To :"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QHBoxLayout* folderRow = FolderRow(this, Label1->text(), Dir1, cmdBrowse);
    Label1->setBuddy(Dir1);
    cmdBackUp = ui::NamedButton(this, "cmdBackUp", restore ? "&Restore" : "&BackUp");
    cmdCancel = ui::NamedButton(this, "cmdCancel", "&Cancel");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addLayout(folderRow);
    layout->addStretch(1);
    layout->addLayout(ui::ButtonRow({cmdBackUp, cmdCancel}));
    ui::TabOrderAsLaidOut(this);
    SetCancelButton(cmdCancel);
    connect(cmdBackUp, &QPushButton::clicked, this, [this] { cmdBackUp_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { Unload(); });
}

void frmBackUp::cmdBackUp_Click()
{
    const QString folder = QDir::fromNativeSeparators(Dir1->text().trimmed());
    if (!restore_) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        auto wait = WaitBox(this, QStringLiteral("Please wait, now taking back up of data..."));
        const auto r = TakeBackup(folder);
        // The box and the wait cursor go before any message, so the message does not appear under
        // them. A refusal leaves the window open for another folder.
        wait.reset();
        QApplication::restoreOverrideCursor();
        if (!r) {
            lib::ShowRefusal(r.refusal());
            return;
        }
        ui::MsgBox(QStringLiteral("Completed back up of data into %1").arg(QDir::toNativeSeparators(QDir(folder).absolutePath())),
                   ui::vbInformation, QStringLiteral("Informative message"));
        return;
    }
    // The open company is closed as at log-out: other windows must be closed first.
    auto* main = qobject_cast<shell::MDIPharma*>(App::state().frmMain);
    if (main && shell::ChkOpenForms(objectName()))
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    auto wait = WaitBox(this, QStringLiteral("Please wait, now restoring data..."));
    const auto r = RestoreData(folder);
    wait.reset();
    QApplication::restoreOverrideCursor();
    if (!r) {
        lib::ShowRefusal(r.refusal());
        return;
    }
    // Both paths go in with one arg call, so a "%2" within the first path is not taken for the
    // second placeholder.
    ui::MsgBox(QStringLiteral("Completed restoring of data from %1\r\n\r\nThe data files as they were before the restore "
                              "are kept in %2")
                   .arg(QDir::toNativeSeparators(QDir(folder).absolutePath()), QDir::toNativeSeparators(r.value())),
               ui::vbInformation, QStringLiteral("Informative message"));
    if (main) {
        Unload();
        QPointer<shell::MDIPharma> guard(main);
        // Log-out waits for the next turn of the event loop, when this click handler has returned.
        // The timer hangs on main, not on this form, which has just been unloaded, and the guard
        // turns null if main itself goes first.
        QTimer::singleShot(0, main, [guard] {
            if (!guard)
                return;
            shell::UserLogout(guard);
            shell::ShowCompanySelection(guard);
        });
    }
}

} // namespace datatransfer
