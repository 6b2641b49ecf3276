/*
 * Turns a user's UserRights rows into visible and enabled flags on a window's actions and
 * toolbars. The changes go through forEachMenuControl, which hands a visitor the name of each
 * named control with a setter for it, so a visitor decides by name alone. ApplyUserRights reads
 * its rows completely before it touches a control, and without rows it ends in DisableRightsMenus,
 * the same state as with nobody logged in.
 */
#include "shell/QNChkRgt.h"

#include "platform/db/Connection.h"
#include "shell/MDIPharma.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>
#include <map>

namespace shell {

namespace {

// The rights-controlled controls of a window: actions of its menus (a submenu's action
// carries the submenu's name) and its toolbars.
template <typename F>
void forEachMenuControl(QWidget* form, F&& f)
{
    for (QAction* a : form->findChildren<QAction*>()) {
        // Rights rows find a control by its object name, so one without a name could not be
        // matched.
        if (a->objectName().isEmpty() || a->isSeparator())
            continue;
        f(a->objectName(), [a](bool visible, bool enabled) {
            a->setVisible(visible);
            a->setEnabled(enabled);
        });
    }
    for (QToolBar* t : form->findChildren<QToolBar*>()) {
        if (t->objectName().isEmpty())
            continue;
        f(t->objectName(), [t](bool visible, bool enabled) {
            t->setVisible(visible);
            t->setEnabled(enabled);
        });
    }
}

void setUserPanel(QWidget* form, const QString& text)
{
    // Another kind of form makes the cast null, and the text is dropped.
    if (auto* mdi = qobject_cast<MDIPharma*>(form))
        mdi->SetPanel(3, text);
}

} // namespace

bool IsRightsControlledName(const QString& name)
{
    if (name.isEmpty())
        return false;
    // "mnuFilex" and "mnuSales1" pass; "mnuFile0" and "mnuFile6" do not, so ApplyUserRights leaves
    // those two as they are.
    const QChar last = name.back();
    return last.toUpper() == QLatin1Char('X') || (last >= QLatin1Char('1') && last <= QLatin1Char('5'));
}

void SetControlState(QWidget* form, const QString& name, bool visible, bool enabled)
{
    forEachMenuControl(form, [&](const QString& n, auto set) {
        if (n == name)
            set(visible, enabled);
    });
}

void EnableAllMenus(QWidget* form)
{
    forEachMenuControl(form, [](const QString&, auto set) { set(true, true); });
}

void DisableRightsMenus(QWidget* form)
{
    forEachMenuControl(form, [](const QString& n, auto set) {
        if (IsRightsControlledName(n))
            set(true, false);
    });
    setUserPanel(form, QStringLiteral("User: Not log in"));
}

void ApplyUserRights(std::int32_t userId, const QString& secCd, db::Connection& security, QWidget* form,
                     std::int32_t newId)
{
    // Rows are read in order; where a control is named twice the last row wins.
    std::map<QString, bool> rights;
    bool any = false;
    auto rs = security.OpenRecordset(
        QStringLiteral("select MenuName, Rights from UserRights where UserId = ? and SecCd = ? and NewId = ?"),
        {userId, secCd, newId});
    for (; !rs.EOF_(); rs.MoveNext()) {
        any = true;
        rights[rs[0].toString()] = rs[1].toBool();
    }
    if (!any) {
        DisableRightsMenus(form);
        return;
    }
    forEachMenuControl(form, [&](const QString& n, auto set) {
        if (!IsRightsControlledName(n))
            return;
        // A control without a row stays visible but greyed. A row decides both flags: Rights 0
        // hides the control, Rights 1 shows and enables it.
        auto it = rights.find(n);
        if (it == rights.end())
            set(true, false);
        else
            set(it->second, it->second);
    });
}

} // namespace shell
