/*
 * Checks the product entry controls as the focus leaves them and builds the product's name and
 * code from what was entered. The event filter notes in owed_ the control that gained the focus
 * and, when the focus moves on within the window, hands it to Validate, which picks the check and
 * puts the focus back if it fails. CompleteValidation runs a check still outstanding through the
 * same path. The checks of the name parts end by composing txtName; those of the groups lead to a
 * newly proposed txtCode.
 */
#include "masters/FrmProductAddMaster.h"

#include "lib/AppState.h"
#include "lib/Result.h"
#include "masters/ProductGroupStore.h"
#include "masters/ProductPartStore.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Tag.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace masters {

// --- validation of controls --------------------------------------------------------------

bool FrmProductAddMaster::eventFilter(QObject* watched, QEvent* event)
{
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w)
        return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusIn:
        if (w == txtName) {
            // The name box takes the group lists out of the Tab order; either list puts them back.
            for (QComboBox* c : {cboMGroup, CboGroup})
                c->setFocusPolicy(Qt::ClickFocus);
        } else if (w == cboMGroup || w == CboGroup) {
            for (QComboBox* c : {cboMGroup, CboGroup})
                c->setFocusPolicy(Qt::StrongFocus);
        }
        // txtName and CboType never come to owe a check, so one still owed by another control
        // survives a visit to either.
        if (w != txtName && w != CboType)
            owed_ = w;
        break;
    case QEvent::FocusOut: {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // An opening drop-down list or a window losing activation is not a leave: the check stays
        // owed and runs at a later one.
        if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason || owed_ != w)
            break;
        // Cancel closes without the check; Save runs it itself first. Focus taken by another
        // window (the conversion window after a save, a box) is not a leave either.
        QWidget* next = QApplication::focusWidget();
        // Qt records the new focus widget before it sends FocusOut, so next is already the control
        // the focus is going to.
        if (next == CmdCancel || next == CmdSave || !next || next->window() != w->window())
            break;
        Validate(w);
        break;
    }
    case QEvent::KeyPress:
        // Printable keys are swallowed, so typing cannot change the type; arrows and other keys
        // without printable text pass on.
        if (w == CboType && !static_cast<QKeyEvent*>(event)->text().isEmpty()
            && static_cast<QKeyEvent*>(event)->text()[0].isPrint())
            return true;
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

bool FrmProductAddMaster::Validate(QWidget* control)
{
    bool ok = true;
    if (control == cboMGroup)
        ok = cboMGroup_Validate();
    else if (control == CboGroup)
        ok = CboGroup_Validate();
    else if (control == cmbSpec)
        cmbSpec_Validate();
    else
        for (int i = 0; i < kPartCount; ++i)
            if (control == cmbPrd[size_t(i)])
                ok = cmbPrd_Validate(i + 1);
    // A control without a check of its own arrives with ok still true, so its debt is simply
    // cleared.
    if (ok) {
        if (owed_ == control)
            owed_ = nullptr;
    } else {
        // owed_ is kept on a failure, so the same control is checked again at its next leave or by
        // CompleteValidation.
        control->setFocus(Qt::OtherFocusReason);
    }
    return ok;
}

bool FrmProductAddMaster::CompleteValidation()
{
    return !owed_ || Validate(owed_);
}

// part counts from 1 while cmbPrd and lbl count from 0, so part 1 is cmbPrd[0]. That part is
// mandatory and looked up in capitals; the others may stay empty. The box's tag carries the id of
// the stored part and is cleared when the box is empty.
bool FrmProductAddMaster::cmbPrd_Validate(int part)
{
    QComboBox* c = cmbPrd[size_t(part - 1)];
    const QString caption = lbl[size_t(part - 1)]->text();
    bool ok = true;
    QString text = c->currentText();
    try {
        if (text.trimmed().isEmpty()) {
            ui::SetTag(c, QString());
            if (part == 1) {
                ui::MsgBox(QStringLiteral("Enter ") + caption + QStringLiteral(" of the product."), ui::vbInformation,
                           QStringLiteral("Validation Message"));
                ok = false;
            }
        } else {
            if (part == 1) {
                text = text.toUpper();
                c->setEditText(text);
            }
            if (const auto found = FindPart(entryMaster(), entryState().intNewId, part, text)) {
                c->setEditText(found->name);
                ui::SetTag(c, QString::number(found->id));
            } else if (ui::MsgBox(caption + QStringLiteral(" not found in the master.\nDo you want to add new one?"),
                                  ui::vbYesNo + ui::vbQuestion)
                       == ui::vbYes) {
                const QString name = text.left(kPartNameLength);
                const lib::Result<PartSaved> saved = SavePart(entryMaster(), entryState().intNewId, part, 0, name);
                if (saved) {
                    ui::SetTag(c, QString::number(saved->id));
                    c->addItem(name);
                    // Index -1 also empties the edit text, so the name has to be set after it.
                    c->setCurrentIndex(-1);
                    c->setEditText(name);
                } else {
                    lib::ShowRefusal(saved.refusal());
                    ok = false;
                }
            } else {
                c->setCurrentIndex(-1);
                c->setEditText(QString());
                ui::SetTag(c, QString());
                // Declining to add empties the box, which is accepted for parts 2 and up but holds
                // the focus on part 1.
                ok = part != 1;
            }
        }
    } catch (const std::exception& e) {
        entryFailed("Validating", e);
    }
    // Runs after a refusal or a failure too, so txtName follows whatever the boxes now hold.
    ComposeName();
    return ok;
}

void FrmProductAddMaster::ComposeName()
{
    QString name = cmbPrd[0]->currentText();
    // An empty part adds no hyphen: SOAP and RED give SOAP-RED, SOAP and an empty box give SOAP.
    for (int i = 1; i < kPartCount; ++i)
        if (!cmbPrd[size_t(i)]->currentText().isEmpty())
            name += QLatin1Char('-') + cmbPrd[size_t(i)]->currentText();
    txtName->setText(name);
}

bool FrmProductAddMaster::cboMGroup_Validate()
{
    try {
        // The sub groups are read again only when the text differs from the last one seen;
        // otherwise the chosen sub group stays.
        if (cboMGroup->currentText() != strMGroup_) {
            strMGroup_ = cboMGroup->currentText();
            CboGroup->clear();
            for (const ProductGroup& g : ReadSubGroups(entryMaster(), entryState().intNewId, comboId(cboMGroup)))
                CboGroup->addItem(g.name, g.id);
            if (CboGroup->count() == 0) {
                ui::MsgBox(QStringLiteral("There are no SubGroups under this group."), ui::vbInformation,
                           QStringLiteral("Validation Message"));
                return false;
            }
            CboGroup->setCurrentIndex(0);
        }
        ProposeCode();
    } catch (const std::exception& e) {
        entryFailed("Validating", e);
    }
    return true;
}

bool FrmProductAddMaster::CboGroup_Validate()
{
    try {
        if (CboGroup->currentText() != strGroup_) {
            strGroup_ = CboGroup->currentText();
            ProposeCode();
        }
    } catch (const std::exception& e) {
        entryFailed("Validating", e);
    }
    return true;
}

void FrmProductAddMaster::ProposeCode()
{
    // The group's id and code are set before GenPrdCode runs, and strNewCode_ is read after it. A
    // sub group that is not found gives an empty code.
    lngPrdGrpId_ = comboId(CboGroup);
    const auto sub = ReadProductGroup(entryMaster(), GroupLevel::Sub, lngPrdGrpId_);
    strGrpCode_ = sub ? sub->code : QString();
    GenPrdCode();
    txtCode->setText(strNewCode_);
}

void FrmProductAddMaster::cmbSpec_Validate()
{
    txtSpec->setText(cmbSpec->currentText());
}
} // namespace masters
