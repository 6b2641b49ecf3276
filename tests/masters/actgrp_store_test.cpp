// Account groups without a window: ids, uniqueness, the trading flag and deletes.
#include "actmst_fixture.h"
#include "masters/AccountGroupStore.h"
#include "platform/db/DbError.h"

using masters::AccountGroup;
using masters::AccountGroupRefused;
using masters::AccountGroupStore;

namespace {

// Drives the group store directly on the master file of an open company, with no window in
// between. A test builds an AccountGroup with group(), saves it through add() or by its own calls,
// and then reads the row back with plain SQL, so the store's answers are checked against what is
// really in ActGrpMst. Refusals come back as values holding a text and a title, while database
// failures arrive as exceptions. The company starts with groups 1 to 30, so the first group a test
// adds gets id 31.
class GroupStoreTest : public MastersTest {
protected:
    // Builds another store object on each call, all over the same connection. Tests that need
    // several steps on one object keep it in a local variable instead.
    AccountGroupStore store() { return AccountGroupStore(master(), 1, 1); }

    // Leaves the id unset: add() or the test itself must fill it in before a new group is saved.
    AccountGroup group(const char* name, const char* code, const char* type, bool trading = false)
    {
        AccountGroup g;
        g.name = QString::fromUtf8(name);
        g.code = QString::fromUtf8(code);
        g.type = QString::fromLatin1(type);
        g.trading = trading;
        return g;
    }
    // Saves a new group the way the window does: the id New showed, then the save.
    int add(AccountGroup g)
    {
        // One store serves all three steps. The checks are EXPECT and not ASSERT because
        // GoogleTest's fatal checks can't be used in a function that returns a value.
        AccountGroupStore s = store();
        g.id = s.NextId();
        EXPECT_TRUE(s.Validate(g).ok());
        EXPECT_TRUE(s.Save(g, true).ok());
        // Read after Save, which may have moved the group to another id than the one NextId gave.
        return g.id;
    }
};

} // namespace

TEST_F(GroupStoreTest, NewGroupsTakeIdsFrom31AndStoreTheirTypeCode)
{
    EXPECT_EQ(store().NextId(), 31);
    EXPECT_EQ(add(group("Hospitals", "HSP", "CUST")), 31);
    EXPECT_EQ(scalar(master(), QStringLiteral("select ActGrpType from ActGrpMst where ActGrpId = 31")).toString(),
              QStringLiteral("CUST"));
    // The trading flag is the first character of ActGrpExt: '0' for off here, '1' for group 32
    // below.
    EXPECT_EQ(scalar(master(), QStringLiteral("select ActGrpExt from ActGrpMst where ActGrpId = 31")).toString(),
              QStringLiteral("0"));
    EXPECT_EQ(count(master(), QStringLiteral("select count(*) from ActGrpMst where ActGrpId = 31 and NewId = 1 and OldId = 1")),
              1);
    EXPECT_EQ(add(group("Stockists", "STK2", "SUPL", true)), 32);
    EXPECT_EQ(scalar(master(), QStringLiteral("select ActGrpExt from ActGrpMst where ActGrpId = 32")).toString(),
              QStringLiteral("1"));

    // Written past the store to leave a gap after 32. The next id is 41, one above the highest, so
    // the free ids 33 to 39 are not filled.
    master().Execute(QStringLiteral("insert into ActGrpMst (ActGrpId, NewId, ActGrpName, ActGrpType, ActGrpCode) "
                                    "values (40, 1, 'Imported', 'ASST', 'IMP')"));
    EXPECT_EQ(store().NextId(), 41);
}

TEST_F(GroupStoreTest, NamesAndCodesAreUniqueWhateverTheirCase)
{
    // These two join the company's own groups, and the cases below collide with both kinds:
    // 'sundry debtors' and 'sdr' belong to group 4. Each row that tests a name carries an unused
    // code and the other way round, so just one rule can refuse it.
    add(group("Hospitals", "HSP", "CUST"));
    add(group("D'Souza Group", "DSG", "SUPL"));
    const struct {
        const char* name;
        const char* code;
        const char* type;
        const char* refusal;   // nullptr: may be saved
    } cases[] = {
        {"HOSPITALS", "H2", "CUST", "This group name already exists."},
        {"  hospitals ", "H2", "CUST", "This group name already exists."},
        {"d'souza group", "X1", "SUPL", "This group name already exists."},
        {"sundry debtors", "X1", "ASST", "This group name already exists."},
        {"Clinics", "hsp", "CUST", "This group Code already exists."},
        {"Clinics", "sdr", "CUST", "This group Code already exists."},
        {"", "X1", "CUST", "Please enter Account group name"},
        {"Clinics", "CLN", "", "Please select the Group Type."},
        {"Clinics", "CLN", "PRTY", "Please select the Group Type."},
        {"Clinics", "CLN", "CUST", nullptr},
        {"Clinic's Own", "", "CUST", nullptr},
    };
    // Nothing is saved in this loop, so the cases don't affect one another. '  hospitals ' shows
    // that outer spaces are dropped before the comparison, and the last case passes with an empty
    // code because no group has one yet.
    for (const auto& c : cases) {
        AccountGroup g = group(c.name, c.code, c.type);
        const auto refusal = store().Validate(g);
        if (!c.refusal) {
            EXPECT_TRUE(refusal.ok()) << c.name << " / " << c.code;
            continue;
        }
        // Fatal, because the next lines read the refusal, which exists only when the group was
        // refused.
        ASSERT_FALSE(refusal.ok()) << c.name << " / " << c.code;
        EXPECT_EQ(refusal.refusal().text, QString::fromLatin1(c.refusal));
        // The group type message has a title with a small 'v', unlike the other refusals, so the
        // expected title is picked by the text.
        const bool typeMissing = refusal.refusal().text == QLatin1String("Please select the Group Type.");
        EXPECT_EQ(refusal.refusal().title, QString::fromLatin1(typeMissing ? "validation message" : "Validation message"));
    }
}

TEST_F(GroupStoreTest, TheEmptyCodeIsACodeOnlyOneGroupMayHave)
{
    add(group("Clinics", "", "CUST"));
    // The code is a single space here, which counts as the same code as the empty one just saved.
    const auto refusal = store().Validate(group("Nursing Homes", " ", "CUST"));
    ASSERT_FALSE(refusal.ok());
    EXPECT_EQ(refusal.refusal().text, QStringLiteral("This group Code already exists."));
}

TEST_F(GroupStoreTest, AGroupSavedUnchangedKeepsItsNameAndTheTailOfItsExtension)
{
    // Gives group 4 an extension longer than the flag. Turning trading on must change '0XYZ' to
    // '1XYZ', replacing the first character alone.
    master().Execute(QStringLiteral("update ActGrpMst set ActGrpExt = '0XYZ' where ActGrpId = 4"));
    AccountGroupStore s = store();
    std::optional<AccountGroup> g = s.Load(4);
    ASSERT_TRUE(g.has_value());
    EXPECT_EQ(g->type, QStringLiteral("ASST"));
    EXPECT_FALSE(g->trading);
    EXPECT_TRUE(s.Validate(*g).ok());   // its own name and code do not count
    g->trading = true;
    // The second argument is false for a row that already exists; add() passes true for a new one.
    EXPECT_TRUE(s.Save(*g, false).ok());
    EXPECT_EQ(scalar(master(), QStringLiteral("select ActGrpExt from ActGrpMst where ActGrpId = 4")).toString(),
              QStringLiteral("1XYZ"));
    EXPECT_EQ(scalar(master(), QStringLiteral("select ActGrpName from ActGrpMst where ActGrpId = 4")).toString(),
              QStringLiteral("Sundry Debtors"));
    EXPECT_EQ(g->id, 4);
}

TEST_F(GroupStoreTest, ANewGroupWhoseIdWasTakenMeanwhileTakesTheNextOne)
{
    AccountGroupStore s = store();
    AccountGroup g = group("Hospitals", "HSP", "CUST");
    // NextId only reads and reserves nothing, so 31 can still be taken before the save.
    g.id = s.NextId();
    // Another computer saves group 31 between New and Save.
    master().Execute(QStringLiteral("insert into ActGrpMst (ActGrpId, NewId, ActGrpName, ActGrpType, ActGrpCode) "
                                    "values (31, 1, 'Clinics', 'CUST', 'CLN')"));
    // Save finds 31 in use, writes the group as 32 and puts that id back into g. The check on
    // group 31 further down proves that the other computer's row was not overwritten.
    EXPECT_TRUE(s.Save(g, true).ok());
    EXPECT_EQ(g.id, 32);
    EXPECT_EQ(scalar(master(), QStringLiteral("select ActGrpName from ActGrpMst where ActGrpId = 31")).toString(),
              QStringLiteral("Clinics"));

    // The same name saved meanwhile is refused under the write lock.
    AccountGroup again = group("CLINICS", "CL2", "CUST");
    // Validate is deliberately not called for this group, so the refusal has to come from the
    // check inside Save.
    again.id = s.NextId();
    const auto refusal = s.Save(again, true);
    ASSERT_FALSE(refusal.ok());
    EXPECT_EQ(refusal.refusal().text, QStringLiteral("This group name already exists."));
    EXPECT_EQ(count(master(), QStringLiteral("select count(*) from ActGrpMst where ActGrpId > 30")), 2);
}

TEST_F(GroupStoreTest, AFailingSaveWritesNothingAndReportsTheError)
{
    // The trigger makes the database reject inserts into the group table, which stands for a write
    // failing halfway through Save.
    master().Execute(QStringLiteral("create trigger NoGroups before insert on ActGrpMst "
                                    "begin select raise(abort, 'disk full'); end"));
    AccountGroup g = group("Hospitals", "HSP", "CUST");
    g.id = 31;
    EXPECT_THROW(store().Save(g, true), db::DbError);
    // The exception must not leave the transaction open on the shared connection.
    EXPECT_FALSE(master().InTransaction());
    EXPECT_EQ(count(master(), QStringLiteral("select count(*) from ActGrpMst where ActGrpId > 30")), 0);
}

TEST_F(GroupStoreTest, GroupsWithAccountsOrReservedIdsAreNotDeleted)
{
    const int empty = add(group("Hospitals", "HSP", "CUST"));
    const int used = add(group("Clinics", "CLN", "CUST"));
    // Puts one account under the second group, so that the two new groups differ only in being
    // used.
    master().Execute(QStringLiteral("insert into ActMst (ActId, NewId, ActName, ActGrpId) values (31, 1, 'CITY CLINIC', ?)"),
                     {used});
    const struct {
        int id;
        const char* text;
        const char* title;
    } cases[] = {
        {used, "There are some accounts under this group, therefore it can not be deleted.", "Validation message"},
        {2, "There are some accounts under this group, therefore it can not be deleted.", "Validation message"},
        {12, "Upto 30 are reserved groups names, and can not be deleted.", "Information"},
    };
    // Group 2 is reserved and also has accounts, and gets the accounts message, so that check
    // comes first. Group 12 has no accounts and reaches the reserved check.
    for (const auto& c : cases) {
        const auto refusal = store().CheckDelete(c.id);
        ASSERT_FALSE(refusal.ok()) << c.id;
        EXPECT_EQ(refusal.refusal().text, QString::fromLatin1(c.text));
        EXPECT_EQ(refusal.refusal().title, QString::fromLatin1(c.title));
        // Delete repeats the checks itself, so a caller that skips CheckDelete is still refused.
        EXPECT_FALSE(store().Delete(c.id).ok());
    }
    EXPECT_TRUE(store().CheckDelete(empty).ok());
    EXPECT_TRUE(store().Delete(empty).ok());
    EXPECT_EQ(count(master(), QStringLiteral("select count(*) from ActGrpMst where ActGrpId = ?"), {empty}), 0);
    // A second delete finds no row and reports RecordGone instead of passing silently.
    const auto gone = store().Delete(empty);
    EXPECT_TRUE(gone.refused(AccountGroupRefused::RecordGone));
    // The 30 original groups plus the used one: the refused deletes removed nothing.
    EXPECT_EQ(count(master(), QStringLiteral("select count(*) from ActGrpMst")), 31);
}
