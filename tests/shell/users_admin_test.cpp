// Users and menu rights without windows: the user checks and save, the delete, the rights
// tree built from the main window's menus, its check rules and the rights save.
#include "platform/db/Connection.h"
#include "platform/sys/PasswordHash.h"
#include "shell/QNChkRgt.h"
#include "shell/UserAdmin.h"
#include "support/CompanyFixture.h"
#include "support/MenuWindow.h"
#include "support/ProgramFolder.h"

#include <QAction>

using shell::RightsTree;
using shell::UserEntry;

namespace {

// Works directly on a company's security file and on a tree built from a window's menus, with no
// dialog involved. The user tests write through SaveUser, DeleteUser and SaveUserRights, then read
// the rows back on the same connection to see what was stored and that no transaction stays open.
// The tree tests click nodes and follow how a check spreads to children and ancestors. The two
// sides meet in the menu names: the keys checked in the tree are the kind of key that the rights
// rows store.
class UsersAdminTest : public ProgramFolderTest {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        testsupport::MakeCompany(folder());
        // The company has to be made first, since S1.sdb is one of its files.
        sec.Open(path(QStringLiteral("S1.sdb")));
    }
    void TearDown() override
    {
        sec.Close();
        ProgramFolderTest::TearDown();
    }

    // Counts by user id alone, across all companies and module captions, so rows left behind under
    // another caption are seen too.
    int rightsRows(int userId)
    {
        auto rs = sec.OpenRecordset(QStringLiteral("select count(*) from UserRights where UserId = ?"), {userId});
        return int(rs[0].toInt());
    }

    db::Connection sec;
};

// A main window with the program's menus on it.
class RightsTreeTest : public ::testing::Test {
protected:
    // Each test gets a new window and a new tree, so checks made in one test do not reach the
    // next.
    void SetUp() override { tree = RightsTree::FromWindow(&menus.window); }
    int node(const char* key) const
    {
        const int i = tree.find(QString::fromLatin1(key));
        EXPECT_GE(i, 0) << key;
        return i;
    }
    bool on(const char* key) const { return tree.checked(node(key)); }

    testsupport::MenuWindow menus;
    RightsTree tree;
};

TEST_F(UsersAdminTest, UserChecksRunInOrderTrimmedAndCaseBlindLeavingTheUserItselfOut)
{
    testsupport::AddUser(folder(), 1, 1, QStringLiteral("Ravi"), QStringLiteral("pw"));
    // Ravi gets a code and a short name to collide with. Meena keeps none, which lets the later
    // rows show that a missing code is not treated as a duplicate.
    sec.Execute(QStringLiteral("update UserMst set UserCode = 'R1', UserSName = 'RK' where UserId = 1"));
    testsupport::AddUser(folder(), 1, 2, QStringLiteral("Meena"), QStringLiteral("pw"));   // no code, no short name
    // Each refused row passes the checks of the rows above it and fails the next one: name
    // missing, name taken, code, short name, password. " RAVI " meets "Ravi" because blanks and
    // case are ignored, while the passwords "a" and "A" count as different. Id 0 is a new user; id
    // 1 is Ravi being edited.
    struct Case {
        int id;
        const char* name;
        const char* code;
        const char* sname;
        const char* pass;
        const char* confirm;
        const char* text;   // "" = accepted
        const char* box;    // the box that takes the focus; "" = accepted
    } cases[] = {
        {0, "  ", "", "", "", "", "Enter User Name.", "txtName"},
        {0, " RAVI ", "", "", "", "", "User Name already exist", "txtName"},
        {0, "Asha", " r1", "", "", "", "User Code already exist", "txtCode"},
        {0, "Asha", "", "rk ", "", "", "User Short Name already exist", "txtSName"},
        {0, "Asha", "", "", "a", "A", "The Passward does not match the Confirm Passward, please reenter.",
         "txtPass"},
        {0, "Asha", "", "", "a", "a", "", ""},   // empty codes may repeat
        {1, "ravi", "R1", "RK", "", "", "", ""},  // the user under its own name
    };
    for (const Case& c : cases) {
        UserEntry e;
        e.id = c.id;
        e.name = QString::fromLatin1(c.name);
        e.code = QString::fromLatin1(c.code);
        e.shortName = QString::fromLatin1(c.sname);
        e.password = QString::fromLatin1(c.pass);
        e.confirm = QString::fromLatin1(c.confirm);
        const lib::Result<> issue = shell::CheckUser(sec, e);
        // An empty box name marks an accepted row, so the expected result is true exactly when its
        // first character is the terminator.
        EXPECT_EQ(issue.ok(), !*c.box) << c.name;
        if (issue.ok())
            continue;
        EXPECT_EQ(issue.refusal().text, QString::fromLatin1(c.text)) << c.name;
        EXPECT_EQ(issue.refusal().focus, QString::fromLatin1(c.box)) << c.name;
        // The password refusal spells its title with a small "m", the others with a capital one,
        // and the comparison minds the case.
        const QString title = QString::fromLatin1(c.box) == QLatin1String("txtPass") ? QStringLiteral("Validation message")
                                                                                     : QStringLiteral("Validation Message");
        EXPECT_EQ(issue.refusal().title, title) << c.name;
    }
}

TEST_F(UsersAdminTest, PasswordsAreStoredAsSaltedHashesAndKeptWhenAnEditLeavesThemEmpty)
{
    UserEntry e;
    e.name = QStringLiteral("Asha");
    e.code = QStringLiteral("A1");
    e.password = e.confirm = QStringLiteral("s3cret");
    // The entry's id has not been set, so this save adds a user, and the first one gets id 1.
    const auto saved = shell::SaveUser(sec, e, 1);
    ASSERT_TRUE(saved.ok());
    EXPECT_EQ(saved.value(), 1);
    auto stored = [&] {
        auto rs = sec.OpenRecordset(QStringLiteral("select UserPass from UserMst where UserId = 1"));
        return rs[0].toString();
    };
    const QString first = stored();
    EXPECT_TRUE(sys::IsPasswordHash(first));
    EXPECT_FALSE(first.contains(QStringLiteral("s3cret")));
    EXPECT_TRUE(sys::VerifyPassword(first, QStringLiteral("s3cret")));

    // Editing the name with empty password boxes keeps the password.
    e.id = 1;
    e.name = QStringLiteral("Asha K");
    e.password = e.confirm = QString();
    ASSERT_TRUE(shell::SaveUser(sec, e, 1).ok());
    // The stored text itself must be the same. Hashing the same password again would bring a new
    // salt and a different text, so equality shows that the column was not rewritten with a new
    // hash.
    EXPECT_EQ(stored(), first);
    // A new password replaces it.
    e.password = e.confirm = QStringLiteral("n3w");
    ASSERT_TRUE(shell::SaveUser(sec, e, 1).ok());
    EXPECT_TRUE(sys::VerifyPassword(stored(), QStringLiteral("n3w")));
    EXPECT_FALSE(sys::VerifyPassword(stored(), QStringLiteral("s3cret")));
    // Neither the adding nor the editing saves leave their transaction open on the shared
    // connection.
    EXPECT_FALSE(sec.InTransaction());
}

TEST_F(UsersAdminTest, DeletingAUserDropsItsRightsSoTheNextUserOfThatIdStartsWithNone)
{
    testsupport::AddUser(folder(), 1, 1, QStringLiteral("Ravi"), QStringLiteral("pw"));
    testsupport::AddUser(folder(), 1, 2, QStringLiteral("Meena"), QStringLiteral("pw"),
                         {{QStringLiteral("mnuActMst1"), true}, {QStringLiteral("mnuPrdmst1"), true}});
    testsupport::AddUser(folder(), 1, 3, QStringLiteral("Old"), QStringLiteral("pw"));
    // Removes only the user row, past DeleteUser, so that id 3 is free while rights rows for it
    // can still lie about.
    sec.Execute(QStringLiteral("delete from UserMst where UserId = 3"));
    // Rows an earlier delete left behind for id 3.
    sec.Execute(QStringLiteral("insert into UserRights (UserRightsId, NewId, UserId, SecCd, MenuName, Rights) "
                               "values (90, 1, 3, 'Tarvelo Pharma Retail 1.9.96', 'mnuActMst1', 1)"));
    ASSERT_EQ(rightsRows(2), 2);

    shell::DeleteUser(sec, 2);
    EXPECT_EQ(rightsRows(2), 0);
    EXPECT_FALSE(shell::ReadUser(sec, 2).has_value());
    EXPECT_EQ(shell::ReadUserList(sec, 1).size(), 1u);

    UserEntry e;
    e.name = QStringLiteral("Newcomer");
    const auto saved = shell::SaveUser(sec, e, 1);
    ASSERT_TRUE(saved.ok());
    // With only user 1 left, the next ids given are 2 and then 3, so the ids of deleted users come
    // round again. Any rights row left under such an id would pass to the newcomer.
    EXPECT_EQ(saved.value(), 2);
    EXPECT_EQ(rightsRows(2), 0);
    e.name = QStringLiteral("Another");
    EXPECT_EQ(shell::SaveUser(sec, e, 1).value(), 3);
    EXPECT_EQ(rightsRows(3), 0);   // the stale rows of id 3 went with the new user's save
}

TEST_F(UsersAdminTest, RightsSaveReplacesTheModulesRowsInOneGoAndSkipsAVanishedUser)
{
    const QString module = QStringLiteral("Tarvelo Pharma Retail 1.9.96");
    testsupport::AddUser(folder(), 1, 1, QStringLiteral("Ravi"), QStringLiteral("pw"),
                         {{QStringLiteral("mnuPrdmst1"), true}});
    // Meena's single row carries another version's caption. Rights are kept per caption, so a save
    // for the current module must not touch it.
    testsupport::AddUser(folder(), 1, 2, QStringLiteral("Meena"), QStringLiteral("pw"), {{QStringLiteral("mnuTL2"), true}},
                         QStringLiteral("Tarvelo Pharma Retail 1.9.95"));
    // Meena's rows under the older caption stay; Ravi's are replaced.
    ASSERT_TRUE(shell::SaveUserRights(sec, 1, 1, QStringLiteral(" ") + module,
                                      {QStringLiteral("M"), QStringLiteral("mnuMain0"), QStringLiteral("mnuActMst1")})
                    .ok());
    // The save was given the module name with a leading blank, yet the rows are found under the
    // trimmed name. The set matches exactly, so Ravi's earlier mnuPrdmst1 is gone.
    EXPECT_EQ(shell::ReadUserRights(sec, 1, module, 1), (QSet<QString>{"M", "mnuMain0", "mnuActMst1"}));
    {
        auto rs = sec.OpenRecordset(
            QStringLiteral("select SecCd, MdlName, Rights, NewId from UserRights where UserId = 1 and MenuName = 'mnuActMst1'"));
        ASSERT_FALSE(rs.EOF_());
        EXPECT_EQ(rs[0].toString(), module);
        EXPECT_EQ(rs[1].toString(), module);
        EXPECT_EQ(rs[2].toInt(), 1);
        EXPECT_EQ(rs[3].toInt(), 1);
    }
    EXPECT_EQ(rightsRows(2), 1);

    // A new password goes with the rights.
    ASSERT_TRUE(shell::SaveUserRights(sec, 1, 1, module, {QStringLiteral("M")}, QStringLiteral("fresh")).ok());
    auto rs = sec.OpenRecordset(QStringLiteral("select UserPass from UserMst where UserId = 1"));
    EXPECT_TRUE(sys::VerifyPassword(rs[0].toString(), QStringLiteral("fresh")));
    rs.Close();

    // There is no user 9. The save has to be refused as UserGone, write no row for that id and
    // leave no transaction behind.
    EXPECT_TRUE(shell::SaveUserRights(sec, 1, 9, module, {QStringLiteral("M")}).refused(shell::UserRefused::UserGone));
    EXPECT_EQ(rightsRows(9), 0);
    EXPECT_FALSE(sec.InTransaction());
}

TEST(UsersCaptionTest, MenuCaptionsLoseTheirAccessKeys)
{
    // A single "&" marks the access key and is dropped, a doubled one stands for a real "&", and
    // one followed by a blank is kept as text, as in "Bread & Butter".
    const std::pair<const char*, const char*> cases[] = {
        {"&Godown Master", "Godown Master"},
        {"Stock Ledger - &FIFO ", "Stock Ledger - FIFO "},
        {"&Profit && Loss Account", "Profit & Loss Account"},
        {"Bread & Butter", "Bread & Butter"},
        {"Ta&x Register Purchase - P&roduct Wise", "Tax Register Purchase - Product Wise"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(shell::CleanMenuCaption(QString::fromLatin1(in)), QString::fromLatin1(out)) << in;
}

TEST_F(RightsTreeTest, TreeListsEveryRightsControlledMenuUnderItsParentAndNothingElse)
{
    const auto& nodes = tree.nodes();
    EXPECT_EQ(nodes[0].key, QStringLiteral("M"));
    EXPECT_EQ(nodes[0].text, QStringLiteral("MainMenu"));
    const int main0 = node("mnuMain0");
    EXPECT_EQ(nodes[main0].parent, 0);
    // A top-level menu carries its own name as its tag, whereas an item below it carries the text
    // of its parent, as the check on mnuGdnMst1 shows.
    EXPECT_EQ(nodes[main0].tag, QStringLiteral("mnuMain0"));
    const int gdn = node("mnuGdnMst1");
    EXPECT_EQ(nodes[gdn].parent, main0);
    EXPECT_EQ(nodes[gdn].text, QStringLiteral("Godown Master"));
    EXPECT_EQ(nodes[gdn].tag, nodes[main0].text);
    // With the next check this covers three levels: mnuBWO2 under mnuBWRpts1 under mnuReports0.
    EXPECT_EQ(nodes[node("mnuBWO2")].parent, node("mnuBWRpts1"));
    EXPECT_EQ(nodes[node("mnuBWRpts1")].parent, node("mnuReports0"));

    for (const char* absent : {"Toolbar1", "mnuLogIn", "mnuLogOut", "mnuSelComp", "mnuExit", "mnuAbt", "mnuWind", "l1l"})
        EXPECT_EQ(tree.find(QString::fromLatin1(absent)), -1) << absent;
    // Every rights-controlled menu of the window is there.
    int listed = 0;
    // Goes the other way round, from the window's actions to the tree, so that a menu the tree
    // builder leaves out is noticed.
    for (QAction* a : menus.window.findChildren<QAction*>()) {
        const QString n = a->objectName();
        if (!a->isSeparator() && shell::IsRightsControlledName(n)) {
            EXPECT_GE(tree.find(n), 0) << n.toStdString();
            ++listed;
        }
    }
    // Guards the loop above, which would pass without checking a thing if no action matched.
    EXPECT_GT(listed, 100);
}

TEST_F(RightsTreeTest, CheckRulesFollowTheMenusAndTheirParents)
{
    // A top-level menu takes every item below it, and the root with it.
    tree.Click(node("mnuMain0"), true);
    EXPECT_TRUE(on("M"));
    EXPECT_TRUE(on("mnuGdnMst1"));
    EXPECT_TRUE(on("mnuRights1"));
    // The click stays within its own branch: another top-level menu is not checked.
    EXPECT_FALSE(on("mnuReports0"));

    // Clearing one item leaves its parent checked.
    tree.Click(node("mnuGdnMst1"), false);
    EXPECT_FALSE(on("mnuGdnMst1"));
    EXPECT_TRUE(on("mnuMain0"));

    // A submenu of up to five items passes its state to them...
    tree.ClearAll();
    tree.Click(node("mnuBWRpts1"), true);
    EXPECT_TRUE(on("mnuBWO2") && on("mnuBWAdj2"));
    EXPECT_TRUE(on("mnuReports0") && on("M"));
    EXPECT_FALSE(on("mnuDCRpts1"));
    // ...one of more items only checks itself and its ancestors.
    tree.ClearAll();
    tree.Click(node("mnuSalRptsRetl1"), true);
    EXPECT_TRUE(on("mnuSalRptsRetl1") && on("mnuReports0"));
    EXPECT_FALSE(on("mnuSalRetlGen2"));
    // Clearing an item still checks its ancestors.
    tree.ClearAll();
    // Everything was cleared just before, so the checks on the ancestors can only come from this
    // click. The upward rule does not look at whether the item was switched on or off.
    tree.Click(node("mnuSalRetlGen2"), false);
    EXPECT_TRUE(on("mnuSalRptsRetl1") && on("mnuReports0") && on("M"));

    // The root sets every node.
    tree.Click(0, true);
    for (int i = 0; i < tree.size(); ++i)
        EXPECT_TRUE(tree.checked(i));
    tree.Click(0, false);
    EXPECT_TRUE(tree.CheckedKeys().isEmpty());

    // Saved keys come back checked; parents come before their children.
    tree.SetChecked({QStringLiteral("M"), QStringLiteral("mnuReports0"), QStringLiteral("mnuBWO2"), QStringLiteral("mnuBWRpts1")});
    // The keys were handed in with mnuBWO2 ahead of its parent and come back after it: the order
    // is that of the tree and not that of the saved keys.
    EXPECT_EQ(tree.CheckedKeys(), (QStringList{"M", "mnuReports0", "mnuBWRpts1", "mnuBWO2"}));
}

} // namespace
