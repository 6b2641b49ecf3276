// Product groups, the product tree and the product delete, without any window.
#include "prodtree_fixture.h"

#include "masters/ProductGroupStore.h"
#include "masters/ProductStore.h"
#include "support/CompanyFixture.h"
#include "support/OtherComputerSave.h"

#include <QFile>

using masters::GroupLevel;
using masters::ProductGroup;

namespace {

// Calls the store functions on the master connection with company 1, location 1 and user 7. The
// save helpers hand back the result unopened, so a test can look at the new key or at the refusal.
// An id of 0 asks for a new group; any other id edits the group with that key.
class ProductGroupStoreTest : public ProdTreeTest {
protected:
    db::Connection& cn() { return state().cnMaster; }

    lib::Result<std::int32_t> saveMain(const QString& name, const QString& code, int id = 0)
    {
        return masters::SaveMnGrp(cn(), ProductGroup{id, 0, code, name, QString()}, 1, 1, 7);
    }
    lib::Result<std::int32_t> saveSub(int mainId, const QString& name, const QString& code, int id = 0)
    {
        return masters::SaveSubGrp(cn(), ProductGroup{id, mainId, code, name, QString()}, 1, 1, 7);
    }
};

// The proposal counts up from the smallest code in use and takes the first number that is missing.
// With 01, 02 and 04 it starts at 1 and stops at 3; with 02 and 03 it starts at 2 and reaches 4,
// so the free 01 is passed over.
TEST_F(ProductGroupStoreTest, CodeProposalTakesTheFirstGapAboveTheSmallestCode)
{
    struct Case {
        QStringList codes;
        const char* main;   // proposal for a main group
    } cases[] = {
        {{}, "01"},
        {{"01", "02", "04"}, "03"},
        {{"02", "03"}, "04"},            // a gap below the smallest code is not used
        {{"03", "X1", "02"}, "01"},      // a code that is no number counts as 0: 0, 2, 3 gives 1
        {{"01", "03"}, "02"},
    };
    for (const Case& c : cases) {
        // Each case starts from an empty table, since the ids begin at 1 again and codes left from
        // the case before would change the proposal.
        master(QStringLiteral("delete from PrdGrpMn"));
        int id = 1;
        for (const QString& code : c.codes)
            addMainGroup(id++, code, QStringLiteral("G") + code);
        // Company 2's code must not count. The case without codes would show it: with 05 as the
        // smallest code the proposal would be 06 instead of 01.
        addMainGroup(90, QStringLiteral("05"), QStringLiteral("Other company"), 2);
        EXPECT_EQ(masters::GenPrdCode(cn(), 1, GroupLevel::Main), QString::fromLatin1(c.main)) << c.codes.join(',').toStdString();
    }
    master(QStringLiteral("delete from PrdGrpMn"));
    // With 01 to 99 all taken the next number would be 100, which does not fit two digits; the
    // proposal is then 00.
    for (int i = 1; i <= 99; ++i)
        addMainGroup(i, QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("G%1").arg(i));
    EXPECT_EQ(masters::GenPrdCode(cn(), 1, GroupLevel::Main), QStringLiteral("00"));
}

TEST_F(ProductGroupStoreTest, SubGroupCodesCountWithinTheirMainGroupsCode)
{
    addMainGroup(1, QStringLiteral("01"), QStringLiteral("Analgesics"));
    addMainGroup(3, QStringLiteral("03"), QStringLiteral("Syrups"));
    // A sub group's code is its main group's code followed by a two-digit number of its own, so
    // the first one under 03 is 0301.
    EXPECT_EQ(masters::GenPrdCode(cn(), 1, GroupLevel::Sub, QStringLiteral("03")), QStringLiteral("0301"));
    addSubGroup(1, 1, QStringLiteral("0101"), QStringLiteral("Tablets"));
    addSubGroup(2, 1, QStringLiteral("0102"), QStringLiteral("Capsules"));
    addSubGroup(3, 1, QStringLiteral("0104"), QStringLiteral("Gels"));
    addSubGroup(4, 3, QStringLiteral("0301"), QStringLiteral("Cough"));
    // Under 01 the numbers 01, 02 and 04 are taken, which gives 0103. The 0301 of the other main
    // group counts only for 03, where the next is 0302.
    EXPECT_EQ(masters::GenPrdCode(cn(), 1, GroupLevel::Sub, QStringLiteral("01")), QStringLiteral("0103"));
    EXPECT_EQ(masters::GenPrdCode(cn(), 1, GroupLevel::Sub, QStringLiteral("03")), QStringLiteral("0302"));
}

TEST_F(ProductGroupStoreTest, SavesGroupsWithNextKeysAndRefusesTakenNamesAndCodes)
{
    auto a = saveMain(QStringLiteral("Analgesics"), QStringLiteral("01"));
    ASSERT_TRUE(a.ok());
    auto b = saveMain(QStringLiteral("Antibiotics"), QStringLiteral("02"));
    ASSERT_TRUE(b.ok());
    // Keys are handed out one after the other, so the second group gets the first one's key plus
    // one.
    EXPECT_EQ(b.value(), a.value() + 1);
    auto t = saveSub(a.value(), QStringLiteral("Tablets"), QStringLiteral("0101"));
    ASSERT_TRUE(t.ok());
    // Joins four columns into one text, so a single comparison covers the parent, the code, the
    // user 7 and the location 1.
    EXPECT_EQ(masterScalar(QStringLiteral("select PrdGrpMnId || '/' || PrdGrpCode || '/' || UserId || '/' || LocId "
                                          "from PrdGrpMst where PrdGrpId = ?"),
                           {t.value()})
                  .toString(),
              QStringLiteral("%1/0101/7/1").arg(a.value()));

    // Each case breaks one rule and keeps the others, so the text shows which check refused it.
    // Names are compared trimmed and without regard to case: " analgesics " collides with
    // Analgesics. The lengths lie one above the limit, 101 characters for a name and 5 for a sub
    // group's code. The focus names the control the refusal is about.
    struct Case {
        GroupLevel level;
        ProductGroup group;
        const char* text;
        const char* focus;
    } cases[] = {
        {GroupLevel::Main, {0, 0, "03", "   ", ""}, "Please enter Main Group name", "txtName"},
        {GroupLevel::Main, {0, 0, "03", " analgesics ", ""}, "This name already exists.", "txtName"},
        {GroupLevel::Main, {0, 0, "02", "Vitamins", ""}, "This Code already exists.", "txtCode"},
        {GroupLevel::Main, {0, 0, "03", QString(101, QLatin1Char('V')), ""}, "The name can have at most 100 characters.",
         "txtName"},
        {GroupLevel::Sub, {0, a.value(), "01021", "Gels", ""}, "The code can have at most 4 characters.", "txtCode"},
        {GroupLevel::Sub, {0, a.value(), "0102", "", ""}, "Please enter Product Group name", "txtName"},
        // Sub group names are unique across every main group.
        {GroupLevel::Sub, {0, b.value(), "0201", "tablets ", ""}, "This name already exists.", "txtName"},
        {GroupLevel::Sub, {0, b.value(), "0101", "Capsules", ""}, "This code already exists.", "txtCode"},
        {GroupLevel::Sub, {0, 0, "0301", "Capsules", ""}, "Please select group.", "CboGroup"},
    };
    // Counted before the loop, so that a refused save which wrote a row all the same would show
    // afterwards.
    const int mains = masterCount(QStringLiteral("PrdGrpMn")), subs = masterCount(QStringLiteral("PrdGrpMst"));
    for (const Case& c : cases) {
        const auto saved = c.level == GroupLevel::Main ? masters::SaveMnGrp(cn(), c.group, 1, 1, 7)
                                                       : masters::SaveSubGrp(cn(), c.group, 1, 1, 7);
        ASSERT_FALSE(saved.ok()) << c.text;
        // Compared letter for letter: for a taken code, main groups say "Code" and sub groups say
        // "code".
        EXPECT_EQ(saved.refusal().text, QString::fromLatin1(c.text));
        EXPECT_EQ(saved.refusal().title, QStringLiteral("Validation message"));
        EXPECT_EQ(saved.refusal().focus, QString::fromLatin1(c.focus));
    }
    EXPECT_EQ(masterCount(QStringLiteral("PrdGrpMn")), mains);
    EXPECT_EQ(masterCount(QStringLiteral("PrdGrpMst")), subs);

    // A sub group may go without a code; an edited group keeps its key and may keep its name.
    EXPECT_TRUE(saveSub(a.value(), QStringLiteral("Syrups"), QString()).ok());
    // The checks for taken names and codes must pass over the group's own row, since ANALGESICS
    // and 01 both match what is already stored under this key. The unchanged count shows that the
    // row was updated and not added a second time.
    auto edited = saveMain(QStringLiteral("ANALGESICS"), QStringLiteral("01"), a.value());
    ASSERT_TRUE(edited.ok());
    EXPECT_EQ(edited.value(), a.value());
    EXPECT_EQ(masterCount(QStringLiteral("PrdGrpMn")), mains);
    // A group named like the tree's root is an ordinary group.
    EXPECT_TRUE(saveMain(QStringLiteral("Group"), QStringLiteral("03")).ok());
}

TEST_F(ProductGroupStoreTest, EditingAGroupDeletedElsewhereWritesNothing)
{
    // The id 44 asks for an edit, but the table is empty. The save has to refuse and must not fall
    // back to inserting the group.
    auto saved = saveMain(QStringLiteral("Ghost"), QStringLiteral("09"), 44);
    ASSERT_FALSE(saved.ok());
    EXPECT_EQ(saved.refusal().text, QStringLiteral("Some body else has deleted this record."));
    EXPECT_EQ(masterCount(QStringLiteral("PrdGrpMn")), 0);
}

TEST_F(ProductGroupStoreTest, SaveWhileAnotherComputerHoldsTheFileThrowsAndWritesNothing)
{
    // A short wait makes the save give up soon instead of holding up the test while the file is
    // locked.
    state().cnMaster.SetBusyTimeout(50);
    testsupport::OtherComputerSave lock(path(QString::fromLatin1(kMaster)));
    // A locked file comes as an exception and not as a refusal; refusals are kept for answers
    // meant for the user.
    EXPECT_THROW(saveMain(QStringLiteral("Analgesics"), QStringLiteral("01")), db::DbError);
    // Released before the count, so that the lock cannot disturb the read.
    lock.Release();
    EXPECT_EQ(masterCount(QStringLiteral("PrdGrpMn")), 0);
}

TEST_F(ProductGroupStoreTest, DeleteRefusesGroupsWithChildrenAndDeletesEmptyOnes)
{
    // Main group 1 has two sub groups and sub group 5 has a product, so both must be refused. Sub
    // group 6 and main group 2 are empty and may go.
    addMainGroup(1, QStringLiteral("01"), QStringLiteral("Analgesics"));
    addMainGroup(2, QStringLiteral("02"), QStringLiteral("Antibiotics"));
    addSubGroup(5, 1, QStringLiteral("0101"), QStringLiteral("Tablets"));
    addSubGroup(6, 1, QStringLiteral("0102"), QStringLiteral("Capsules"));
    addProduct(31, QStringLiteral("PARACETAMOL"), 5);

    auto r = masters::DeleteGroup(cn(), GroupLevel::Main, 1);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.refusal().text, QStringLiteral(" There are some Sub Group under these Group, therefore it can't be delete"));
    EXPECT_EQ(r.refusal().title, QStringLiteral("Message"));
    EXPECT_EQ(r.refusal().icon, 16);
    r = masters::DeleteGroup(cn(), GroupLevel::Sub, 5);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.refusal().text, QStringLiteral(" There are some Product under these Group, therefore it can't be delete"));
    // No sub group has the id 77; this is answered like a delete with nothing selected.
    r = masters::DeleteGroup(cn(), GroupLevel::Sub, 77);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.refusal().text, QStringLiteral("Select Group For Delete"));
    EXPECT_EQ(masterCount(QStringLiteral("PrdGrpMst")), 2);

    // After this sub group 5 and main group 1 remain, one row in each table.
    EXPECT_TRUE(masters::DeleteGroup(cn(), GroupLevel::Sub, 6).ok());
    EXPECT_TRUE(masters::DeleteGroup(cn(), GroupLevel::Main, 2).ok());
    EXPECT_EQ(masterCount(QStringLiteral("PrdGrpMst")), 1);
    EXPECT_EQ(masterCount(QStringLiteral("PrdGrpMn")), 1);
}

TEST_F(ProductGroupStoreTest, ADeleteWhoseChildrenCheckFailsDeletesNothing)
{
    addMainGroup(1, QStringLiteral("01"), QStringLiteral("Analgesics"));
    addSubGroup(5, 1, QStringLiteral("0101"), QStringLiteral("Tablets"));
    // With PrdMst out of the way the search for products under the sub group fails. The delete
    // must not take that failure for "no products".
    state().cnMaster.Execute(QStringLiteral("alter table PrdMst rename to PrdMstAway"));
    EXPECT_THROW(masters::DeleteGroup(cn(), GroupLevel::Sub, 5), db::DbError);
    // The table gets its name back before the checks, so the rest of the test sees the usual file.
    state().cnMaster.Execute(QStringLiteral("alter table PrdMstAway rename to PrdMst"));
    EXPECT_EQ(masterCount(QStringLiteral("PrdGrpMst")), 1);
    EXPECT_FALSE(state().cnMaster.InTransaction());
}

TEST_F(ProductGroupStoreTest, TreeHoldsTheCompanysGroupsAndProductsByName)
{
    // Syrups has the lower id but must come second. The small a in analgesics shows that case is
    // ignored, since by character code a capital S would sort before it.
    addMainGroup(1, QStringLiteral("01"), QStringLiteral("Syrups"));
    addMainGroup(2, QStringLiteral("02"), QStringLiteral("analgesics"));
    addMainGroup(3, QStringLiteral("03"), QStringLiteral("Elsewhere"), 2);
    addSubGroup(5, 2, QStringLiteral("0201"), QStringLiteral("Tablets"));
    addSubGroup(6, 2, QStringLiteral("0202"), QStringLiteral("Capsules"));
    addSubGroup(7, 3, QStringLiteral("0301"), QStringLiteral("Not ours"), 2);
    addProduct(31, QStringLiteral("PARACETAMOL"), 5);
    addProduct(32, QStringLiteral("ASPIRIN"), 5);
    // Company 2 has a main group, a sub group and a product here, and none of them may appear in
    // company 1's tree.
    addProduct(33, QStringLiteral("OTHER"), 7, {}, {1, 0, 0}, 2);

    const auto tree = masters::ReadProductTree(cn(), 1);
    ASSERT_EQ(tree.size(), 2u);
    EXPECT_EQ(tree[0].group.name, QStringLiteral("analgesics"));
    EXPECT_EQ(tree[1].group.name, QStringLiteral("Syrups"));
    ASSERT_EQ(tree[0].subGroups.size(), 2u);
    EXPECT_EQ(tree[0].subGroups[0].group.name, QStringLiteral("Capsules"));
    // Capsules sorts before Tablets, so the sub group with id 5 is at index 1.
    EXPECT_EQ(tree[0].subGroups[1].group.id, 5);
    ASSERT_EQ(tree[0].subGroups[1].products.size(), 2u);
    EXPECT_EQ(tree[0].subGroups[1].products[0].name, QStringLiteral("ASPIRIN"));
    // A main group without sub groups still has its place in the tree.
    EXPECT_TRUE(tree[1].subGroups.empty());
}

// Adds two products of the same sub group: 31 is the one to delete, 32 the bystander whose rows
// must survive.
class ProductDeleteTest : public ProductGroupStoreTest {
protected:
    void SetUp() override
    {
        // The base has to run first, because the helpers below write into the files it sets up.
        ProductGroupStoreTest::SetUp();
        addParacetamol();
        addProduct(32, QStringLiteral("ASPIRIN"), 5);
    }
};

TEST_F(ProductDeleteTest, AProductUsedInAnyYearFileIsKept)
{
    // Adds a second year to the company without opening it, so a product in use there is found
    // only if the check looks beyond the open year.
    const QString second = testsupport::AddYear(folder(), 1, 2, QDate(2011, 4, 1), QDate(2012, 3, 31));
    // Rows in the year that is not open, whatever their company or year columns hold.
    struct Case {
        const char* sql;
    } cases[] = {
        {"insert into OpStk (NewId, OldId, PrdId, Qty) values (1, 2, 31, 5)"},
        {"insert into SPDet (SPId, PrdId) values (1, 31)"},
        {"insert into SF2 (SF1Id, PrdId) values (1, 31)"},
        {"insert into PrdEnt (NewId, PrdId, RgEntNo) values (9, 31, 'B1')"},
        {"insert into Book2 (Book1Id, PrdId) values (1, 31)"},
    };
    for (const Case& c : cases) {
        execute(second, QString::fromLatin1(c.sql));
        const auto r = masters::CanDelPrd(masters::CurrentUseScope(), 31);
        ASSERT_FALSE(r.ok()) << c.sql;
        EXPECT_EQ(r.refusal().text, QStringLiteral("There are some transactions for this product, therefore it can not be deleted."));
        EXPECT_EQ(r.refusal().title, QStringLiteral("Message"));
        EXPECT_EQ(r.refusal().icon, 16);
        // All five tables are emptied after each case; a row left behind would cause the next
        // refusal and hide a table that is not checked.
        for (const char* t : {"OpStk", "SPDet", "SF2", "PrdEnt", "Book2"})
            execute(second, QStringLiteral("delete from ") + QString::fromLatin1(t));
    }
    // A year file without the tables does not keep it; a missing year file does.
    execute(second, QStringLiteral("drop table Book2"));
    EXPECT_TRUE(masters::CanDelPrd(masters::CurrentUseScope(), 31).ok());
    // Without the file nobody can tell whether the product was used in that year, so the delete is
    // refused. The refusal has its own title and gives the file's name, not its full path.
    ASSERT_TRUE(QFile::remove(path(second)));
    const auto missing = masters::CanDelPrd(masters::CurrentUseScope(), 31);
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.refusal().text, QStringLiteral("File ") + second + QStringLiteral(" not found"));
    EXPECT_EQ(missing.refusal().title, QStringLiteral("validation Message"));
}

TEST_F(ProductDeleteTest, DeleteTakesTheProductsOwnRowsAndLeavesOthers)
{
    addCompanions(31);
    addCompanions(32);
    EXPECT_TRUE(masters::CanDelPrd(masters::CurrentUseScope(), 31).ok());
    EXPECT_TRUE(masters::DeletePrd(cn(), 31).ok());
    EXPECT_EQ(masterCount(QStringLiteral("PrdMst"), QStringLiteral("PrdId = 31")), 0);
    // Product 31 must be gone from each table while product 32 keeps its one row, so a delete
    // without the product condition would fail here.
    for (const QString& t : companionTables()) {
        EXPECT_EQ(masterCount(t, QStringLiteral("PrdId = 31")), 0) << t.toStdString();
        EXPECT_EQ(masterCount(t, QStringLiteral("PrdId = 32")), 1) << t.toStdString();
    }
    // The name parts stay for other products.
    EXPECT_EQ(masterCount(QStringLiteral("PrdMst1")), 1);
    // A second delete finds no product and must refuse instead of reporting success.
    const auto gone = masters::DeletePrd(cn(), 31);
    ASSERT_FALSE(gone.ok());
    EXPECT_EQ(gone.refusal().text, QStringLiteral("Select Product For Delete"));
}

} // namespace
