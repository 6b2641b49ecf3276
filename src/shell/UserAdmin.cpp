/*
 * Keeps users and their menu rights in the security database, and holds the rights as a tree of
 * check marks built from the main window's menus. The functions that write do so in one
 * transaction, committed as their last database step. A failed check comes back as a refusal with
 * its text and the box concerned. The tree and the rows exchange menu names: ReadUserRights yields
 * the set that SetChecked takes, and CheckedKeys yields the list that SaveUserRights stores.
 */
#include "shell/UserAdmin.h"

#include "lib/LibFun01.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"
#include "platform/sys/PasswordHash.h"
#include "platform/ui/Tag.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>
#include <array>
#include <functional>

namespace shell {

namespace {

const QString kValidationTitle = QStringLiteral("Validation Message");

lib::Refusal refused(UserRefused reason, const QString& text, const char* box, bool clearBox,
                     const QString& title = kValidationTitle)
{
    return lib::Refuse(reason, text, title).Focusing(box, clearBox);
}

// Whether another user has this value in the column, compared trimmed and case-blind.
bool userTaken(db::Connection& sec, const QString& column, std::int32_t id, const QString& value)
{
    // A placeholder cannot stand for a column, so the column goes into the text and callers pass
    // fixed names. " Ann " and "ANN" count as the same value. The user's own row is left out, so
    // an unchanged name is not refused. There is no NewId condition: a name used in one company is
    // taken in all of them.
    return lib::RecExistsOrThrow(
        sec, QStringLiteral("select UserId from UserMst where UCASE(TRIM(%1)) = ? and UserId <> ?").arg(column),
        {value.trimmed().toUpper(), id});
}

// The user was deleted on another computer meanwhile.
lib::Refusal UserGone()
{
    return refused(UserRefused::UserGone, QStringLiteral("Some body else has deleted this record."), "",
                   false);
}

} // namespace

std::vector<UserRow> ReadUserList(db::Connection& sec, std::int16_t newId)
{
    std::vector<UserRow> rows;
    // UserRow is filled by position, so the order of the columns here must stay the order of its
    // fields.
    auto rs = sec.OpenRecordset(
        QStringLiteral("select UserId, UserName, UserSName, UserCode from UserMst where NewId = ? order by UserName"), {newId});
    for (; !rs.EOF_(); rs.MoveNext())
        rows.push_back({std::int32_t(rs[0].toInt()), rs[1].toString(), rs[2].toString(), rs[3].toString()});
    return rows;
}

std::optional<UserRow> ReadUser(db::Connection& sec, std::int32_t id)
{
    // Looks the user up by id alone, without the company condition of ReadUserList.
    auto rs = sec.OpenRecordset(QStringLiteral("select UserId, UserName, UserSName, UserCode from UserMst where UserId = ?"),
                                {id});
    if (rs.EOF_())
        return std::nullopt;
    return UserRow{std::int32_t(rs[0].toInt()), rs[1].toString(), rs[2].toString(), rs[3].toString()};
}

lib::Result<> CheckUserName(db::Connection& sec, std::int32_t id, const QString& name)
{
    // An empty name passes here, since CheckUser refuses it before it makes this call.
    if (!name.trimmed().isEmpty() && userTaken(sec, QStringLiteral("UserName"), id, name))
        return refused(UserRefused::NameTaken, QStringLiteral("User Name already exist"), "txtName", true);
    return {};
}

lib::Result<> CheckUser(db::Connection& sec, const UserEntry& e)
{
    // The first failed check is the one returned, so the order decides which message appears when
    // several things are wrong.
    if (e.name.trimmed().isEmpty())
        return refused(UserRefused::NameEmpty, QStringLiteral("Enter User Name."), "txtName", false);
    if (lib::Result<> name = CheckUserName(sec, e.id, e.name); !name)
        return name;
    // Code and short name are optional: blank ones are not compared, so several users may have
    // none.
    if (!e.code.trimmed().isEmpty() && userTaken(sec, QStringLiteral("UserCode"), e.id, e.code))
        return refused(UserRefused::CodeTaken, QStringLiteral("User Code already exist"), "txtCode", true);
    if (!e.shortName.trimmed().isEmpty() && userTaken(sec, QStringLiteral("UserSName"), e.id, e.shortName))
        return refused(UserRefused::ShortNameTaken, QStringLiteral("User Short Name already exist"), "txtSName",
                       true);
    // Two empty passwords match as well; SaveUser relies on that when an existing user keeps the
    // old password.
    if (e.password != e.confirm)
        return refused(UserRefused::PasswordsDiffer,
                       QStringLiteral("The Passward does not match the Confirm Passward, please reenter."),
                       "txtPass", false, QStringLiteral("Validation message"));
    return {};
}

lib::Result<std::int32_t> SaveUser(db::Connection& sec, const UserEntry& e, std::int16_t newId)
{
    // Opened before the checks, so that the look-ups, the next id and the write belong to one
    // transaction.
    db::Transaction tr(sec);
    if (lib::Result<> check = CheckUser(sec, e); !check)
        return check.refusal();
    std::int32_t savedId = e.id;
    // Id 0 marks a new user, any other id an existing one.
    if (e.id == 0) {
        // The id is derived from the highest one present, so the id of a deleted user can be given
        // out again.
        const auto id = std::int32_t(lib::GetNextIdOrThrow(sec, QStringLiteral("select max(UserId) from UserMst")));
        // Rows a deleted user of this id left behind (from before deletes removed them)
        // must not give the new user any rights.
        sec.Execute(QStringLiteral("delete from UserRights where UserId = ?"), {id});
        sec.Execute(QStringLiteral("insert into UserMst (UserId, NewId, UserCode, UserName, UserSName, UserWinName, "
                                   "UserPass) values (?, ?, ?, ?, ?, '', ?)"),
                    {id, newId, e.code, e.name, e.shortName, sys::HashPassword(e.password)});
        savedId = id;
    } else {
        // An edit with both boxes empty leaves UserPass out of the update. Without this case the
        // hash of an empty text would replace the stored password.
        const bool keepPassword = e.password.isEmpty() && e.confirm.isEmpty();
        int changed = 0;
        if (keepPassword)
            changed = sec.Execute(QStringLiteral("update UserMst set NewId = ?, UserCode = ?, UserName = ?, "
                                                 "UserSName = ?, UserWinName = '' where UserId = ?"),
                                  {newId, e.code, e.name, e.shortName, e.id});
        else
            changed = sec.Execute(QStringLiteral("update UserMst set NewId = ?, UserCode = ?, UserName = ?, "
                                                 "UserSName = ?, UserWinName = '', UserPass = ? where UserId = ?"),
                                  {newId, e.code, e.name, e.shortName, sys::HashPassword(e.password), e.id});
        // The count of updated rows shows whether the user still exists, without a separate
        // look-up.
        if (changed == 0)
            return UserGone();
    }
    tr.Commit();
    return savedId;
}

void DeleteUser(db::Connection& sec, std::int32_t id)
{
    // Both deletes stand or fall together, so no rights stay behind for a later user of the id.
    // The rights go for every company and module, and an unknown id deletes nothing without an
    // error.
    db::Transaction tr(sec);
    sec.Execute(QStringLiteral("delete from UserRights where UserId = ?"), {id});
    sec.Execute(QStringLiteral("delete from UserMst where UserId = ?"), {id});
    tr.Commit();
}

// --- menu rights --------------------------------------------------------------------------

QString CleanMenuCaption(const QString& caption)
{
    // "&Save" becomes "Save", "Sales && Stock" becomes "Sales & Stock", and "Sales & Stock" stays
    // as it is. An "&" at the very end is dropped.
    QString out;
    for (int i = 0; i < caption.size(); ++i) {
        const QChar c = caption[i];
        if (c != QLatin1Char('&')) {
            out += c;
            continue;
        }
        if (i + 1 < caption.size() && caption[i + 1] == QLatin1Char('&')) {
            out += c;   // "&&" is a plain "&"
            ++i;
            continue;
        }
        // An "&" standing alone between blanks is text too.
        if (i > 0 && i + 1 < caption.size() && caption[i - 1] == QLatin1Char(' ') && caption[i + 1] == QLatin1Char(' '))
            out += c;
    }
    return out;
}

int RightsTree::add(const QString& key, const QString& text, const QString& tag, int parent)
{
    // Nodes are only appended, so an index stays valid and a parent's index is lower than its
    // child's. nodes_ and checked_ share the index and must grow together. The parent is reached
    // by index after push_back, which may move the nodes in memory.
    const int index = int(nodes_.size());
    nodes_.push_back({key, text, tag, parent, {}});
    checked_.push_back(false);
    if (parent >= 0)
        nodes_[parent].children.push_back(index);
    return index;
}

RightsTree RightsTree::FromWindow(const QWidget* mainWindow)
{
    RightsTree tree;
    // The root is node 0 even without a window or a menu bar; CheckedKeys starts its walk there.
    const int root = tree.add(QStringLiteral("M"), QStringLiteral("MainMenu"), QStringLiteral("MainMenu"), -1);
    if (!mainWindow)
        return tree;
    const QMenuBar* bar = nullptr;
    if (auto* mw = qobject_cast<const QMainWindow*>(mainWindow))
        bar = mw->menuBar();
    // A window that is not a QMainWindow has its bar searched for among its children.
    if (!bar)
        bar = mainWindow->findChild<QMenuBar*>();
    if (!bar)
        return tree;

    // latest[d] is the last node whose name ended in digit d, or -1 for none. After "mnuA0",
    // "mnuB1" and "mnuC2" the next name ending in 2 also goes under "mnuB1", which is latest[1].
    std::array<int, 6> latest;
    latest.fill(-1);
    QString topText;
    std::function<void(const QList<QAction*>&)> walk = [&](const QList<QAction*>& actions) {
        for (QAction* a : actions) {
            if (a->isSeparator())
                continue;
            const QString name = a->objectName();
            if (!name.isEmpty()) {
                const QChar last = name.back();
                if (last == QLatin1Char('0')) {
                    topText = CleanMenuCaption(a->text());
                    // A new top menu forgets the nodes of the one before, so its items cannot end
                    // up under a foreign parent.
                    latest.fill(-1);
                    latest[0] = tree.add(name, topText, name, root);
                } else if (last >= QLatin1Char('1') && last <= QLatin1Char('5')) {
                    const int depth = last.digitValue();
                    const int parent = latest[depth - 1] >= 0 ? latest[depth - 1] : root;
                    // The tag is the caption of the top menu, not the item's own. Click uses it to
                    // reach all items of a top menu at once.
                    latest[depth] = tree.add(name, CleanMenuCaption(a->text()), topText, parent);
                } else if (last.toUpper() == QLatin1Char('X')) {
                    // Names ending in X hang directly under the root with one text as both caption
                    // and tag, so items with the same tag are switched together by Click.
                    QString tag = ui::Tag(a);
                    if (tag.isEmpty())
                        tag = CleanMenuCaption(a->text());
                    tree.add(name, tag, tag, root);
                }
            }
            // Done for unnamed actions and those with other endings too, so named items inside
            // their submenus are still found.
            if (QMenu* menu = a->menu())
                walk(menu->actions());
        }
    };
    walk(bar->actions());
    return tree;
}

int RightsTree::find(const QString& key) const
{
    // The first node with the key wins. An unknown key gives -1, which Click ignores.
    for (int i = 0; i < size(); ++i)
        if (nodes_[i].key == key)
            return i;
    return -1;
}

void RightsTree::Click(int index, bool state)
{
    if (index < 0 || index >= size())
        return;
    const RightsNode& node = nodes_[index];
    checked_[index] = state;
    // Every node tagged with this node's text follows it. For a top menu these are its items at
    // all depths.
    for (int i = 0; i < size(); ++i)
        if (nodes_[i].tag == node.text)
            checked_[i] = state;
    // Ancestors become checked even when state is false: clearing one item leaves the menus above
    // it marked.
    for (int p = node.parent; p >= 0; p = nodes_[p].parent)
        checked_[p] = true;
    const int n = int(node.children.size());
    // One to five direct children take the state; with six or more this step changes nothing, and
    // only the tag step above reaches them.
    if (node.parent >= 0 && n >= 1 && n <= 5)
        for (int c : node.children)
            checked_[c] = state;
    // The root comes last and gives its state to the whole tree.
    if (node.parent < 0)
        std::fill(checked_.begin(), checked_.end(), state);
}

void RightsTree::SetChecked(const QSet<QString>& keys)
{
    // Replaces all marks. Keys without a node are dropped, and unlike Click this marks no
    // ancestors.
    for (int i = 0; i < size(); ++i)
        checked_[i] = keys.contains(nodes_[i].key.trimmed());
}

void RightsTree::ClearAll()
{
    std::fill(checked_.begin(), checked_.end(), false);
}

void RightsTree::preorder(int index, std::vector<int>& out) const
{
    // A node comes before its children, so the keys are listed from the top down.
    out.push_back(index);
    for (int c : nodes_[index].children)
        preorder(c, out);
}

QStringList RightsTree::CheckedKeys() const
{
    QStringList keys;
    if (nodes_.empty())
        return keys;
    // The walk includes the root, so its key "M" is in the list when it is checked.
    std::vector<int> order;
    preorder(0, order);
    for (int i : order)
        if (checked_[i])
            keys << nodes_[i].key.trimmed();
    return keys;
}

QSet<QString> ReadUserRights(db::Connection& sec, std::int32_t userId, const QString& secCd, std::int16_t newId)
{
    QSet<QString> keys;
    // Rights is not read: a row's presence is the mark, as SaveUserRights stores a row only for a
    // checked key. The module code is trimmed here as it is there, or the rows would not be found.
    auto rs = sec.OpenRecordset(
        QStringLiteral("select MenuName from UserRights where UserId = ? and SecCd = ? and NewId = ?"),
        {userId, secCd.trimmed(), newId});
    for (; !rs.EOF_(); rs.MoveNext())
        keys.insert(rs[0].toString().trimmed());
    return keys;
}

lib::Result<> SaveUserRights(db::Connection& sec, std::int16_t newId, std::int32_t userId, const QString& secCd,
                             const QStringList& keys, const std::optional<QString>& newPassword)
{
    const QString module = secCd.trimmed();
    db::Transaction tr(sec);
    // Asked inside the transaction, so that no rights are stored for a user who has been deleted.
    if (!lib::RecExistsOrThrow(sec, QStringLiteral("select UserId from UserMst where UserId = ?"), {userId}))
        return UserGone();
    // No value leaves the password alone, while a value holding an empty text is hashed and stored
    // like any other.
    if (newPassword)
        sec.Execute(QStringLiteral("update UserMst set UserPass = ? where UserId = ?"),
                    {sys::HashPassword(*newPassword), userId});
    // The new list replaces the old rows of this user, module and company; other modules keep
    // theirs. An empty list leaves no rows, and ApplyUserRights then disables every
    // rights-controlled control.
    sec.Execute(QStringLiteral("delete from UserRights where UserId = ? and SecCd = ? and NewId = ?"),
                {userId, module, newId});
    for (const QString& key : keys) {
        // Asked for again with each key, because the insert before it has raised the highest id.
        const auto id = lib::GetNextIdOrThrow(sec, QStringLiteral("select max(UserRightsId) from UserRights"));
        sec.Execute(QStringLiteral("insert into UserRights (UserRightsId, NewId, UserId, SecCd, MdlName, MenuName, "
                                   "Rights) values (?, ?, ?, ?, ?, ?, 1)"),
                    {id, newId, userId, module, module, key.trimmed()});
    }
    tr.Commit();
    return {};
}

} // namespace shell
