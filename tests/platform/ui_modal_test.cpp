// The modal-dialog seam: a handler acts on each dialog shown through ExecModal once the
// dialog is up and modal, and ExecModal returns the dialog's result.

#include "platform/ui/ModalDialog.h"
#include "support/ScriptedDialogs.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

class NameDialog : public QDialog {
    Q_OBJECT
public:
    NameDialog()
    {
        setObjectName(QStringLiteral("frmName"));
        txtName = new QLineEdit(this);
        cmdOK = new QPushButton(QStringLiteral("&OK"), this);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(txtName);
        layout->addWidget(cmdOK);
        connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    }
    QLineEdit* txtName;
    QPushButton* cmdOK;
};

TEST(ModalDialogSeam, TheScriptActsOnEachDialogByNameWhileItIsUpAndModal)
{
    ScriptedDialogs dialogs;
    bool wasModal = false;
    dialogs.On<NameDialog>(QStringLiteral("frmName"), [&](NameDialog& d) {
        wasModal = d.isVisible() && QApplication::activeModalWidget() == &d;
        d.txtName->setText(QStringLiteral("Asha"));
        d.cmdOK->click();
    });
    for (int i = 0; i < 2; ++i) {
        NameDialog d;
        EXPECT_EQ(ui::ExecModal(d), int(QDialog::Accepted));
        EXPECT_EQ(d.txtName->text(), QStringLiteral("Asha"));
    }
    EXPECT_TRUE(wasModal);
    EXPECT_EQ(dialogs.Shown(), QStringList({"frmName", "frmName"}));

    // Dropped, the action no longer runs; a rejecting one gives the rejection.
    dialogs.On(QStringLiteral("frmName"), [](QDialog& d) { d.reject(); });
    NameDialog d;
    EXPECT_EQ(ui::ExecModal(d), int(QDialog::Rejected));
    EXPECT_TRUE(d.txtName->text().isEmpty());
}

TEST(ModalDialogSeam, TheHandlerInPlaceBeforeIsBackWhenTheScriptGoes)
{
    EXPECT_EQ(ui::CurrentDialogHandler(), nullptr);
    {
        ScriptedDialogs outer;
        {
            ScriptedDialogs inner;
            EXPECT_EQ(ui::CurrentDialogHandler(), &inner);
        }
        EXPECT_EQ(ui::CurrentDialogHandler(), &outer);
    }
    EXPECT_EQ(ui::CurrentDialogHandler(), nullptr);
}

} // namespace

#include "ui_modal_test.moc"
