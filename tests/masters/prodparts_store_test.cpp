// Name parts and their captions, units and conversions, extra fields, without any window.
#include "prodtree_fixture.h"

#include "lib/UnitCnv.h"
#include "masters/ProductFieldStore.h"
#include "masters/ProductPartStore.h"
#include "masters/UnitStore.h"
#include "support/CompanyFixture.h"

using masters::SubGroupConversion;

namespace {

// Runs the store functions straight on the master database and reads the tables back, so a wrong
// write is caught as well as a wrong return value. Rows go in first, through the fixture helpers
// or plain SQL, because fixed keys such as product 31 and part entry 1 are written into the
// expectations. A refused call is recognised by ok(), and its refusal carries the text, title,
// icon and focus to compare.
class PartStoreTest : public ProdTreeTest {
protected:
    db::Connection& cn() { return state().cnMaster; }
};

TEST_F(PartStoreTest, TemplateCaptionsOfferFourParts)
{
    // Company 1 has a caption row and company 2 has none. The result can therefore be empty and is
    // asserted before it is dereferenced.
    const auto caps = masters::ReadPartCaptions(cn(), 1);
    ASSERT_TRUE(caps);
    const auto parts = masters::CaptionedParts(*caps);
    ASSERT_EQ(parts.size(), 4u);
    // A pair holds the part number, counted from 1, and its caption, so index 2 is part 3 while no
    // earlier caption is empty.
    EXPECT_EQ(parts[2], (std::pair<int, QString>{3, QStringLiteral("Capacity")}));
    EXPECT_FALSE(masters::ReadPartCaptions(cn(), 2));
    // Empty captions are skipped, keeping the numbers of the others.
    const auto some = masters::CaptionedParts({"Product", "Form", "", "Maker", ""});
    ASSERT_EQ(some.size(), 3u);
    // Maker is the fourth caption. With the third one empty it moves up to index 2 but must still
    // carry 4, the number that names the part in calls such as SavePart.
    EXPECT_EQ(some[2].first, 4);
}

// A product name is its part texts joined by "-", so renaming one entry means rebuilding the name
// of each product that points at it. Product 31 uses the entry along with parts 1 and 2, 32 uses
// another entry of part 3, 33 has no part 2 and 34 has no part 1.
TEST_F(PartStoreTest, RenamingAnEntryRenamesEveryProductThatUsesIt)
{
    addParacetamol();
    addPart(1, 2, QStringLiteral("CETIRIZINE"));
    addPart(3, 2, QStringLiteral("10MG"));
    // The five numbers are the entry keys for parts 1 to 5, with 0 for no part: {2, 1, 2, 0, 0} is
    // CETIRIZINE, TAB and 10MG.
    addProduct(32, QStringLiteral("CETIRIZINE-TAB-10MG"), 5, {2, 1, 2, 0, 0});
    addProduct(33, QStringLiteral("PARACETAMOL-500MG"), 5, {1, 0, 1, 0, 0});
    // A product without part 1 gets a name that starts with "-".
    addProduct(34, QStringLiteral("x"), 5, {0, 1, 1, 0, 0});

    auto saved = masters::SavePart(cn(), 1, 3, 1, QStringLiteral("650MG"));
    ASSERT_TRUE(saved.ok());
    // Products 31, 33 and 34 point at entry 1 of part 3 and are counted; 32 points at entry 2 and
    // is not.
    EXPECT_EQ(saved->productsRenamed, 3);
    auto name = [this](int id) {
        return masterScalar(QStringLiteral("select PrdName from PrdMst where PrdId = ?"), {id}).toString();
    };
    EXPECT_EQ(name(31), QStringLiteral("PARACETAMOL-TAB-650MG"));
    EXPECT_EQ(name(32), QStringLiteral("CETIRIZINE-TAB-10MG"));
    // A missing middle part leaves no double dash, unlike a missing part 1, whose dash stays.
    EXPECT_EQ(name(33), QStringLiteral("PARACETAMOL-650MG"));
    EXPECT_EQ(name(34), QStringLiteral("-TAB-650MG"));

    // Case and surrounding blanks alone leave product names alone; part names go in as typed.
    saved = masters::SavePart(cn(), 1, 3, 1, QStringLiteral(" 650mg"));
    ASSERT_TRUE(saved.ok());
    EXPECT_EQ(saved->productsRenamed, 0);
    EXPECT_EQ(name(31), QStringLiteral("PARACETAMOL-TAB-650MG"));
    saved = masters::SavePart(cn(), 1, 2, 1, QStringLiteral("Tablet"));
    // Tablet does differ from TAB, so the name is rebuilt from the stored texts of all its parts.
    // Only now does the " 650mg" of the earlier save reach the product, with its blank and small
    // letters.
    EXPECT_EQ(name(31), QStringLiteral("PARACETAMOL-Tablet- 650mg"));
}

TEST_F(PartStoreTest, PartChecksRefuseEmptyAndTakenNames)
{
    addParacetamol();
    // An id of 0 stands for a new entry. The taken name differs from the stored PARACETAMOL only
    // in case and outer blanks, which the comparison ignores.
    struct Case {
        int id;
        const char* name;
        const char* text;
    } cases[] = {
        {0, "", "Enter name of Product."},
        {0, "   ", "Enter name of Product."},
        {0, " paracetamol ", "Product Name already entered."},
        {0, "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA", "The name can have at most 40 characters."},
    };
    for (const Case& c : cases) {
        const auto saved = masters::SavePart(cn(), 1, 1, c.id, QString::fromLatin1(c.name));
        ASSERT_FALSE(saved.ok()) << c.name;
        EXPECT_EQ(saved.refusal().text, QString::fromLatin1(c.text));
        EXPECT_EQ(saved.refusal().title, QStringLiteral("Validation Message"));
    }
    // Its own name again, and a new name of 40 characters (key Max + 1), are accepted.
    EXPECT_TRUE(masters::SavePart(cn(), 1, 1, 1, QStringLiteral("Paracetamol")).ok());
    const auto added = masters::SavePart(cn(), 1, 1, 0, QString(40, QLatin1Char('A')));
    ASSERT_TRUE(added.ok());
    // The only entry of part 1 so far has key 1, so the new one gets 2.
    EXPECT_EQ(added->id, 2);
    EXPECT_EQ(masterScalar(QStringLiteral("select length(PrdName1) from PrdMst1 where PrdId1 = 2")).toInt(), 40);
    // Only the 40-character name added a row: the refused texts and the save of entry 1 under its
    // own name leave the list as it was.
    EXPECT_EQ(masters::ReadPartList(cn(), 1, 1).size(), 2u);
}

TEST_F(PartStoreTest, AnEntryAProductUsesCannotBeDeleted)
{
    addParacetamol();
    // No product uses entry 2 of part 3, so it may go, while entry 1 is held by product 31.
    addPart(3, 2, QStringLiteral("650MG"));
    const auto r = masters::DeletePart(cn(), 3, 1);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.refusal().text, QStringLiteral("Can't Delete. Products found for this category."));
    // The window tests compare the icon of this same refusal with ui::vbCritical.
    EXPECT_EQ(r.refusal().icon, 16);
    EXPECT_TRUE(masters::DeletePart(cn(), 3, 2).ok());
    EXPECT_EQ(masterCount(QStringLiteral("PrdMst3")), 1);
}

TEST_F(PartStoreTest, CaptionsKeepOneRowPerCompany)
{
    // Gives company 1 a second caption row, which the next read has to sort out.
    master(QStringLiteral("insert into PrdCaption (PrdCapId, NewId, OldId, Cap1) values (2, 1, 1, 'Second')"));
    // Reading for edit also tidies the table: the first row wins, so the caption is Product and
    // not Second, and the extra row is gone afterwards.
    const auto caps = masters::ReadCaptionsForEdit(cn(), 1);
    EXPECT_EQ(caps[0], QStringLiteral("Product"));
    EXPECT_EQ(masterCount(QStringLiteral("PrdCaption")), 1);

    // The first caption is required and a lone blank counts as empty. The refusal names the box
    // that should get the focus.
    const auto r = masters::SaveCaptions(cn(), 1, 1, {" ", "Type", "", "", ""});
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.refusal().text, QStringLiteral("Enter Caption Name."));
    EXPECT_EQ(r.refusal().focus, QStringLiteral("txtCap1"));
    EXPECT_TRUE(masters::SaveCaptions(cn(), 1, 1, {"Drug", "Form", "", "Maker", ""}).ok());
    // One read checks four columns. The empty third caption must be stored as an empty string,
    // since joining a NULL with || makes the whole text NULL in standard SQL.
    EXPECT_EQ(masterScalar(QStringLiteral("select Cap1 || Cap2 || Cap3 || Cap4 from PrdCaption")).toString(),
              QStringLiteral("DrugFormMaker"));
    // A company without a row gets one.
    EXPECT_TRUE(masters::SaveCaptions(cn(), 2, 1, {"P", "", "", "", ""}).ok());
    EXPECT_EQ(masterScalar(QStringLiteral("select PrdCapId from PrdCaption where NewId = 2")).toInt(), 2);
    EXPECT_FALSE(masters::CompanyHasProducts(cn(), 1));
    addParacetamol();
    EXPECT_TRUE(masters::CompanyHasProducts(cn(), 1));
}

// Adds a short form of SaveUnit to the part fixture. Tests either save their own units or call
// addParacetamol, which brings units 1 to 3: Box, Strip and Tablet.
class UnitStoreTest : public PartStoreTest {
protected:
    // An id of 0 adds a unit and returns its new key; another id edits the unit that has it.
    lib::Result<std::int32_t> save(const char* name, const char* shortName, int id = 0)
    {
        return masters::SaveUnit(cn(), {id, QString::fromLatin1(name), QString::fromLatin1(shortName)});
    }
};

TEST_F(UnitStoreTest, UnitsSaveUniqueNamesAndShortNames)
{
    EXPECT_EQ(save("Box", "BOX").value(), 1);
    EXPECT_EQ(save("Strip", "STRP").value(), 2);
    EXPECT_EQ(save("Tablet", "TAB").value(), 3);
    // The name is checked before the short name, so the short-name rows need a free name, Bottle.
    // The clear flag is true for a text already taken and false for a missing one.
    struct Case {
        const char* name;
        const char* shortName;
        const char* text;
        const char* focus;
        bool clear;
    } cases[] = {
        {"", "X", "Enter Unit Name.", "txtUnit(0)", false},
        {" box", "X", "Unit Name already exist", "txtUnit(0)", true},
        {"Bottle", " ", "Enter Unit's Short Name.", "txtUnit(1)", false},
        {"Bottle", "strp ", "Unit's Short Name already exist", "txtUnit(1)", true},
    };
    for (const Case& c : cases) {
        const auto saved = save(c.name, c.shortName);
        ASSERT_FALSE(saved.ok()) << c.text;
        EXPECT_EQ(saved.refusal().text, QString::fromLatin1(c.text));
        EXPECT_EQ(saved.refusal().title, QStringLiteral("Validation Message"));
        EXPECT_EQ(saved.refusal().focus, QString::fromLatin1(c.focus));
        EXPECT_EQ(saved.refusal().clearBox, c.clear);
    }
    // An edit keeps its key and may keep its own names.
    EXPECT_EQ(save("BOX", "BOX", 1).value(), 1);
    EXPECT_EQ(masterCount(QStringLiteral("UnitMst")), 3);
    // The id tells whose name may be met again: "box" belongs to unit 1, so it passes for 1 and is
    // refused for 0, a unit not yet saved.
    EXPECT_TRUE(masters::CheckUnitName(cn(), 1, QStringLiteral("box")).ok());
    EXPECT_FALSE(masters::CheckUnitName(cn(), 0, QStringLiteral("box")).ok());
}

TEST_F(UnitStoreTest, AUnitNamedAnywhereIsKept)
{
    addParacetamol();
    addUnit(4, QStringLiteral("Bottle"), QStringLiteral("BTL"));
    const QString second = testsupport::AddYear(folder(), 1, 2, QDate(2011, 4, 1), QDate(2012, 3, 31));
    master(QStringLiteral("update PrdMst set PrdUnit1Id3 = 0"));   // Tablet is named by no product now
    // Each insert makes a single place name unit 3, and its remove takes that use away again, so a
    // row never passes because of the one before it. Four places lie in the master file and four
    // in the second year's file.
    struct Case {
        const char* file;   // "" the master file, else the second year's file
        const char* insert;
        const char* remove;
    } cases[] = {
        {"", "update PrdMst set PrdUnit1Id3 = 3", "update PrdMst set PrdUnit1Id3 = 0"},
        {"", "insert into UnitCnv (NewId, PrdId, FrUnitId, ToUnitId, Factor) values (1, 31, 2, 3, 10)", "delete from UnitCnv"},
        {"", "insert into PrtyWRate (NewId, PrdId, UnitId) values (1, 31, 3)", "delete from PrtyWRate"},
        {"", "insert into PrdGdnRate (NewId, PrdId, UnitId) values (1, 31, 3)", "delete from PrdGdnRate"},
        {"T", "insert into SPDet (SPId, PrdId, UnitId) values (1, 31, 3)", "delete from SPDet"},
        {"T", "insert into SF2 (SF1Id, PrdId, UnitId) values (1, 31, 3)", "delete from SF2"},
        {"T", "insert into OpStk (NewId, OldId, PrdId, UnitId) values (1, 2, 31, 3)", "delete from OpStk"},
        {"T", "insert into PrdEntDet (PrdEntId, UnitId) values (1, 3)", "delete from PrdEntDet"},
    };
    for (const Case& c : cases) {
        // An empty string starts with its terminating zero, so *c.file is false for the rows that
        // belong to the master file.
        const QString file = *c.file ? second : QString::fromLatin1(kMaster);
        execute(file, QString::fromLatin1(c.insert));
        const auto r = masters::CheckUnitInUse(masters::CurrentUseScope(), 3);
        ASSERT_FALSE(r.ok()) << c.insert;
        EXPECT_EQ(r.refusal().text, QStringLiteral("Can't Delete. Some Tranactions are using this entry."));
        EXPECT_EQ(r.refusal().icon, 16);
        // The delete itself looks at the master file again.
        if (!*c.file) {
            // Tried for the master rows alone, because a use in a year's file is what
            // CheckUnitInUse looks for. A caller has to run that check before the delete.
            EXPECT_FALSE(masters::DeleteUnit(masters::CurrentUseScope(), 3).ok()) << c.insert;
        }
        execute(file, QString::fromLatin1(c.remove));
    }
    // No delete got through in the loop: the three units of addParacetamol and the added Bottle
    // are still there. With the last use removed, both the check and the delete succeed.
    EXPECT_EQ(masterCount(QStringLiteral("UnitMst")), 4);
    EXPECT_TRUE(masters::CheckUnitInUse(masters::CurrentUseScope(), 3).ok());
    EXPECT_TRUE(masters::DeleteUnit(masters::CurrentUseScope(), 3).ok());
    EXPECT_EQ(masterCount(QStringLiteral("UnitMst")), 3);
}

TEST_F(UnitStoreTest, ProductConversionsKeepOneDirectionPerPair)
{
    addParacetamol();
    const auto units = masters::ProductUnits(cn(), 31);
    ASSERT_EQ(units.size(), 3u);
    EXPECT_EQ(units[1].name, QStringLiteral("Strip"));

    // Company 1, product 31, from unit 1 to unit 2: one Box is 10 Strips. The factor is passed as
    // text, as typed.
    EXPECT_TRUE(masters::SaveConversion(cn(), 1, 31, 1, 2, QStringLiteral("10")).ok());
    auto lines = masters::LoadConversionList(cn(), 1, 31);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, QStringLiteral("Box = 10 X Strip"));

    // Box to Strip is already stored, so Strip to Box is refused even with the matching factor
    // 0.1. A factor of "0.0" counts as missing, just like an empty one.
    struct Case {
        int from, to;
        const char* factor;
        const char* text;
        const char* title;
        const char* focus;
    } cases[] = {
        {0, 2, "10", "Select Unit.", "Validation Messgae", "CboUnit1"},
        {1, 0, "10", "Select Unit.", "Validation Messgae", "CboUnit2"},
        {1, 2, "", "Enter factor value.", "Validation Message", "TxtFactor"},
        {1, 2, "0.0", "Enter factor value.", "Validation Message", "TxtFactor"},
        {1, 1, "1", "Covnersion Definition can not have same unit on both side.", "Validation Message", "CboUnit1"},
        {2, 1, "0.1", "Unt conversion already defined.", "Message", "CboUnit1"},
    };
    for (const Case& c : cases) {
        const auto r = masters::SaveConversion(cn(), 1, 31, c.from, c.to, QString::fromLatin1(c.factor));
        ASSERT_FALSE(r.ok()) << c.text;
        EXPECT_EQ(r.refusal().text, QString::fromLatin1(c.text));
        EXPECT_EQ(r.refusal().title, QString::fromLatin1(c.title));
        EXPECT_EQ(r.refusal().focus, QString::fromLatin1(c.focus));
    }
    // Saving the pair again replaces its factor.
    EXPECT_TRUE(masters::SaveConversion(cn(), 1, 31, 1, 2, QStringLiteral("12")).ok());
    EXPECT_TRUE(masters::SaveConversion(cn(), 1, 31, 2, 3, QStringLiteral("10")).ok());
    lines = masters::LoadConversionList(cn(), 1, 31);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, QStringLiteral("Box = 12 X Strip"));
    EXPECT_EQ(lines[1].text, QStringLiteral("Strip = 10 X Tablet"));
    // No line links Box to Tablet directly, so the quantity goes through Strip: 2 x 12 x 10 = 240.
    EXPECT_DOUBLE_EQ(lib::GetCnvQty(1, 31, 1, 3, 2.0), 240.0);
    masters::DeleteConversion(cn(), lines[0].id);
    EXPECT_EQ(masters::LoadConversionList(cn(), 1, 31).size(), 1u);
}

TEST_F(UnitStoreTest, SubGroupInputIsCheckedBeforeAnythingIsWritten)
{
    // An empty factor and a zero one are different cases. With units 1 and 2 and no factor at all,
    // no pair counts as given and a unit is asked for; with "0" the pair is given and its factor
    // is refused. A single pair is enough, whether the first or the second.
    struct Case {
        // Holds the from unit, the to unit and a third unit, then the factors of the pairs from-to
        // and to-third, and last the "apply to all" flag.
        SubGroupConversion in;
        const char* text;   // nullptr: accepted
        const char* focus;
    } cases[] = {
        {{1, 2, 0, "0", "", true}, "Enter factor value.", "txtFactor1"},
        {{1, 2, 3, "10", ".", false}, "Enter factor value.", "txtFactor2"},
        {{0, 0, 0, "", "", true}, "Select Unit.", "CboUnit"},
        {{1, 2, 0, "", "", true}, "Select Unit.", "CboUnit"},
        {{1, 0, 3, "10", "10", true}, "Select Unit.", "CboUnit"},
        {{2, 2, 0, "10", "", true}, "Covnersion Definition can not have same unit on both side.", "CboUnit"},
        {{1, 2, 2, "10", "10", true}, "Covnersion Definition can not have same unit on both side.", "CboUnit3"},
        {{1, 2, 1, "10", "10", true}, "Covnersion Definition can not have same unit on both side.", "CboUnit3"},
        {{1, 2, 0, "10", "", true}, nullptr, nullptr},
        {{0, 2, 3, "", "10", false}, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        const auto r = masters::CheckSubGroupConversion(c.in);
        // Accepted rows have null text and focus, so they must leave the loop before the
        // comparisons below.
        if (!c.text) {
            EXPECT_TRUE(r.ok()) << r.refusal().text.toStdString();
            continue;
        }
        ASSERT_FALSE(r.ok()) << c.text;
        EXPECT_EQ(r.refusal().text, QString::fromLatin1(c.text));
        EXPECT_EQ(r.refusal().focus, QString::fromLatin1(c.focus));
    }
}

TEST_F(UnitStoreTest, SubGroupApplyByRule)
{
    addParacetamol();
    addUnit(4, QStringLiteral("Bottle"), QStringLiteral("BTL"));
    addProduct(32, QStringLiteral("ASPIRIN"), 5, {}, {4, 0, 0});
    // Lies in sub-group 6, while the calls name sub-group 5, so its units must stay 4/0/0.
    addProduct(33, QStringLiteral("ELSEWHERE"), 6, {}, {4, 0, 0});
    // Product 31 already has a conversion, which tells the two rules apart: it is passed over
    // without the flag and replaced with it.
    master(QStringLiteral("insert into UnitCnv (UnitCnvId, NewId, PrdId, FrUnitId, ToUnitId, Factor) values (1, 1, 31, 1, 2, 5)"));
    auto units = [this](int prdId) {
        return masterScalar(QStringLiteral("select PrdUnit1Id || '/' || PrdUnit1Id2 || '/' || PrdUnit1Id3 from PrdMst "
                                           "where PrdId = ?"),
                            {prdId})
            .toString();
    };
    auto lines = [this](int prdId) {
        QStringList out;
        for (const auto& l : masters::LoadConversionList(cn(), 1, prdId))
            out << l.text;
        return out;
    };

    // Only products without any conversion take the pairs.
    std::vector<std::pair<int, int>> steps;
    const int n = masters::ApplySubGroupConversion(cn(), 1, 5, {1, 2, 3, "10", "15", false},
                                                   [&](int done, int total) { steps.emplace_back(done, total); });
    // The count and the progress total take in both products of sub-group 5, also 31, whose
    // conversion is left alone.
    EXPECT_EQ(n, 2);
    EXPECT_EQ(steps, (std::vector<std::pair<int, int>>{{1, 2}, {2, 2}}));
    EXPECT_EQ(lines(31), QStringList{QStringLiteral("Box = 5 X Strip")});
    EXPECT_EQ(lines(32), (QStringList{QStringLiteral("Box = 10 X Strip"), QStringLiteral("Strip = 15 X Tablet")}));
    EXPECT_EQ(units(32), QStringLiteral("1/2/3"));
    EXPECT_EQ(units(33), QStringLiteral("4/0/0"));

    // "Apply to all" with only the second pair replaces every conversion and sets the third unit.
    masters::ApplySubGroupConversion(cn(), 1, 5, {0, 2, 4, "", "6", true});
    EXPECT_EQ(lines(31), QStringList{QStringLiteral("Strip = 6 X Bottle")});
    EXPECT_EQ(units(31), QStringLiteral("1/2/4"));
    EXPECT_EQ(units(32), QStringLiteral("1/2/4"));
    // A sub-group without products is no error, and the progress callback may be left out.
    EXPECT_EQ(masters::ApplySubGroupConversion(cn(), 1, 77, {1, 2, 0, "10", "", true}), 0);
}

TEST_F(PartStoreTest, FieldsSaveCheckAndDelete)
{
    // Key 0 adds the field. The last number is its value type, used below as an index into
    // FieldTypeListCaptions. Location is there already, so Shelf becomes field 2.
    const auto saved = masters::SaveField(cn(), 1, {0, QStringLiteral("Shelf"), 3});
    ASSERT_TRUE(saved.ok());
    EXPECT_EQ(saved.value(), 2);
    const auto fields = masters::ReadFields(cn(), 1);
    ASSERT_EQ(fields.size(), 2u);
    EXPECT_EQ(fields[0].name, QStringLiteral("Location"));
    EXPECT_EQ(masters::FieldTypeListCaptions()[size_t(fields[1].valId)], QStringLiteral("Numeric value greater than zero."));

    auto r = masters::SaveField(cn(), 1, {0, QStringLiteral(" "), 0});
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.refusal().text, QStringLiteral("Enter Field Name."));
    r = masters::SaveField(cn(), 1, {0, QStringLiteral(" shelf"), 0});
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.refusal().text, QStringLiteral("Name already exist."));
    EXPECT_TRUE(r.refusal().clearBox);
    // With key 2 the equal name is the field's own, so the save passes, and it changes the type
    // from 3 to 2 as well.
    EXPECT_TRUE(masters::SaveField(cn(), 1, {2, QStringLiteral("SHELF "), 2}).ok());

    addParacetamol();
    master(QStringLiteral("insert into PrdDetFld (PrdId, PrdFldId, PrdFldVal) values (31, 2, '4')"));
    // Of the two rows naming field 2 only the one in PrdDetFld, which belongs to a product, blocks
    // the delete. This one does not, and it is removed together with the field.
    master(QStringLiteral("insert into PrdFldValMst (PrdFldId, PrdFldVal) values (2, '4')"));
    const auto used = masters::DeleteField(cn(), 2);
    ASSERT_FALSE(used.ok());
    EXPECT_EQ(used.refusal().text, QStringLiteral("Can't Delete. Some Tranactions are using this entry."));
    master(QStringLiteral("delete from PrdDetFld"));
    EXPECT_TRUE(masters::DeleteField(cn(), 2).ok());
    EXPECT_EQ(masterCount(QStringLiteral("PrdFld")), 1);
    EXPECT_EQ(masterCount(QStringLiteral("PrdFldValMst")), 0);
}

} // namespace
