/*
 * Window for the captions of a company's product name parts. Form_Activate writes the stored
 * captions into the boxes when the window is first shown and again on later activations. Saving
 * copies the boxes, insists on the first caption, asks for confirmation when the company already
 * has products and then hands the whole set to SaveCaptions.
 */
#include "masters/frmPrdCap.h"

#include "lib/AppState.h"
#include "lib/Result.h"
#include "masters/ProductPartStore.h"
#include "platform/ui/MsgBox.h"
#include "shell/EntryBoxes.h"
#include "shell/MasterList.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>

namespace masters {

frmPrdCap::frmPrdCap(QWidget* parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmPrdCap"));
    SetCaption(QStringLiteral("Product Caption"));
    resize(ui::TwipsToPixels(4800), ui::TwipsToPixels(3210));

    auto* grid = new QGridLayout;
    // The boxes count from 0 but their object names from 1, so txtCap[0] is "txtCap1", the name by
    // which cmdSave_Click sends the focus to it. kPartCount must not exceed the five pointers that
    // txtCap holds.
    for (int i = 0; i < kPartCount; ++i) {
        txtCap[size_t(i)] = new QLineEdit(this);
        txtCap[size_t(i)]->setObjectName(QStringLiteral("txtCap%1").arg(i + 1));
        txtCap[size_t(i)]->setMaxLength(kPartCaptionLength);
        shell::RefuseApostrophe(txtCap[size_t(i)]);
        auto* label = new QLabel(QStringLiteral("Caption %1 :").arg(i + 1), this);
        label->setBuddy(txtCap[size_t(i)]);
        grid->addWidget(label, i, 0);
        grid->addWidget(txtCap[size_t(i)], i, 1);
    }
    cmdSave = ui::NamedButton(this, "cmdSave", "&Save");
    cmdClose = ui::NamedButton(this, "cmdClose", "C&lose");
    SetCancelButton(cmdClose);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdClose);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addStretch();
    layout->addLayout(buttons);

    connect(cmdSave, &QPushButton::clicked, this, &frmPrdCap::cmdSave_Click);
    connect(cmdClose, &QPushButton::clicked, this, [this] { Unload(); });
}

void frmPrdCap::Form_Activate()
{
    PartCaptions caps;
    try {
        caps = ReadCaptionsForEdit(App::state().cnMaster, App::state().intNewId);
    } catch (const std::exception& e) {
        shell::ShowNamedError(QStringLiteral("Loading"), e);
    }
    // Runs after a failed read too; the boxes then get the captions as default constructed.
    for (int i = 0; i < kPartCount; ++i)
        txtCap[size_t(i)]->setText(caps[size_t(i)]);
}

void frmPrdCap::cmdSave_Click()
{
    lib::AppState& s = App::state();
    // What was typed, read before any question.
    PartCaptions caps;
    // A message box takes the activation from a window of its own, and getting it back runs
    // Form_Activate, which writes the stored captions over the boxes. Read after the question, the
    // boxes could give those instead of the typed ones.
    for (int i = 0; i < kPartCount; ++i)
        caps[size_t(i)] = txtCap[size_t(i)]->text();
    // Only the first caption is required here. It is trimmed for the test, so a box holding just
    // spaces is refused as well.
    if (caps[0].trimmed().isEmpty()) {
        lib::ShowRefusal(this, lib::Refuse(QStringLiteral("Enter Caption Name."), QStringLiteral("Validation Message"))
                                   .Focusing("txtCap1"));
        return;
    }
    try {
        // Without products the right side is not evaluated and no question appears; with products
        // only Yes leads to the save.
        const bool go = !CompanyHasProducts(s.cnMaster, s.intNewId)
                        || ui::MsgBox(QStringLiteral("Data Integrity Error. There are Products in the Product Master.\n"
                                                     "Do you want to continue?"),
                                      ui::vbExclamation + ui::vbYesNo)
                               == ui::vbYes;
        if (go) {
            // A refusal returns before Save is disabled, so the captions can be corrected and
            // saved again.
            if (const auto result = SaveCaptions(s.cnMaster, s.intNewId, s.intOldId, caps); !result) {
                lib::ShowRefusal(this, result.refusal());
                return;
            }
        }
    } catch (const std::exception& e) {
        // Nothing written: Save stays available.
        shell::ShowNamedError(QStringLiteral("Saving"), e);
        return;
    }
    cmdSave->setEnabled(false);
}

// A window can be shown more than once. placed_ keeps the positioning and the connect to the first
// time; a second connection would run Form_Activate twice for each activation.
void frmPrdCap::showEvent(QShowEvent* event)
{
    ui::Form::showEvent(event);
    if (placed_)
        return;
    placed_ = true;
    MoveFrame(3000, 1000);
    // The cast gives null for a window that is not inside an MDI sub-window; changeEvent handles
    // the activations of such a window.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        connect(sub, &QMdiSubWindow::aboutToActivate, this, &frmPrdCap::Form_Activate);
    Form_Activate();
}

// ActivationChange arrives both when activation is gained and when it is lost; the isActiveWindow
// test lets only the gain reload the boxes.
void frmPrdCap::changeEvent(QEvent* event)
{
    ui::Form::changeEvent(event);
    // A window of its own: every activation (an MDI child follows its sub-window instead).
    if (event->type() == QEvent::ActivationChange && isWindow() && isActiveWindow())
        Form_Activate();
}

} // namespace masters
