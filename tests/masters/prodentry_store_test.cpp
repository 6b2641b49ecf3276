// The product record without a window: the code proposal, the checks of Save in their order,
// the save's rows, and a save another computer's lock refuses.
#include "prodentry_fixture.h"

#include "lib/MasterCopies.h"
#include "platform/db/Transaction.h"
#include "support/OtherComputerSave.h"

namespace prodentry_store {

// Tests the product record's functions directly on the master connection, without the entry
// window. GenPrdCode proposes a code, FormValidating and then CheckSaveRules refuse a bad record
// with a reason, text and title, and SaveProduct writes the product with its field, source and
// godown rows. SaveProduct also raises a flag in PrdUpd; UpdMstInTrn reads it, copies the product
// into the year file and clears it again. Most tests start from record(), a valid product in sub
// group "0101" with base unit Strip, and spoil or extend one part of it.
class ProdEntryStoreTest : public ProdEntryTest {
protected:
    db::Connection& cn() { return state().cnMaster; }

    // The code is written by a separate update, so codes that the proposal would not give can be
    // set too. The sub group a product sits in and the prefix of its code are independent here.
    void addCoded(int id, const QString& name, const QString& code, int subGroup = kTablets)
    {
        addProduct(id, name, subGroup);
        master(QStringLiteral("update PrdMst set PrdCode = ? where PrdId = ?"), {code, id});
    }

    // An empty optional means that no code is proposed, which is different from an empty code.
    std::optional<QString> proposal(const QString& pref, const QString& grpCode = QStringLiteral("0101"))
    {
        return masters::GenPrdCode(cn(), 1, grpCode, pref);
    }
};

TEST_F(ProdEntryStoreTest, TheCodeProposedIsTheFirstSerialMissingFromTheRun)
{
    // The strings differ at position 12: "1" asks for three digits after the sub group's code and
    // "3" for four. With no products yet, both start at serial 1.
    const QString three = QStringLiteral("110000000301"), four = QStringLiteral("110000000303");
    EXPECT_EQ(proposal(three).value_or(QString()), QStringLiteral("0101001"));
    EXPECT_EQ(proposal(four).value_or(QString()), QStringLiteral("01010001"));
    // No proposal: scheme "2", any other value, a string too short to hold position 12.
    EXPECT_FALSE(proposal(QStringLiteral("110000000302")));
    EXPECT_FALSE(proposal(QStringLiteral("110000000309")));
    EXPECT_FALSE(proposal(QStringLiteral("11")));

    addCoded(31, QStringLiteral("A"), QStringLiteral("0101001"));
    addCoded(32, QStringLiteral("B"), QStringLiteral("0101002"));
    addCoded(33, QStringLiteral("C"), QStringLiteral("0101004"));
    addCoded(34, QStringLiteral("D"), QStringLiteral("0201003"));   // another sub group's code
    // Serials 1, 2 and 4 are taken, so 3 is the first gap. Product 34 sits in the same sub group,
    // but its code starts with 0201 and does not fill that gap.
    EXPECT_EQ(proposal(three).value_or(QString()), QStringLiteral("0101003"));
    master(QStringLiteral("delete from PrdMst where PrdId = 31"));
    // With 0101001 gone, the gap at the front wins over the one at 3: a freed serial is given out
    // again.
    EXPECT_EQ(proposal(three).value_or(QString()), QStringLiteral("0101001"));
    // A code typed by hand whose tail is no number counts as 0 and stops the walk at once; the
    // code the walk ends on is a product's, so the serial goes on to a free one.
    addCoded(31, QStringLiteral("A"), QStringLiteral("0101001"));
    addCoded(35, QStringLiteral("E"), QStringLiteral("0101XYZ"));
    // 001 and 002 belong to products and 003 to none, so the result is the same as before the
    // hand-typed code.
    EXPECT_EQ(proposal(three).value_or(QString()), QStringLiteral("0101003"));
}

// Codes another product of the company already has are never proposed: two sub groups of one
// code (a merge keeps the source's), a sub group without a code, codes in another letter case.
TEST_F(ProdEntryStoreTest, NoCodeAProductHasIsProposed)
{
    const QString three = QStringLiteral("110000000301");
    constexpr int kMerged = 6;   // a second sub group "0101", as a merge of masters adds one
    addSubGroup(kMerged, 1, QStringLiteral("0101"), QStringLiteral("Tablets (merged)"));
    struct Case {
        const char* what;
        // The sub group is kept beside the code because two sub groups share "0101", and the same
        // code can stand in both.
        std::vector<std::pair<const char*, int>> codes;   // code, sub group
        const char* grpCode;
        const char* proposed;
    } const cases[] = {
        {"a merged sub group of the same code with its own 001", {{"0101001", kTablets}, {"0101002", kTablets},
                                                                  {"0101001", kMerged}}, "0101", "0101003"},
        {"the same in the merged sub group", {{"0101001", kMerged}, {"0101002", kMerged}, {"0101001", kTablets}},
         "0101", "0101003"},
        {"a sub group without a code", {{"001", kMerged}, {"002", kMerged}}, "", "003"},
        {"another letter case", {{"ab01001", kMerged}, {"AB01001", kTablets}}, "AB01", "AB01002"},
    };
    int id = 40;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Products are cleared between cases, so a proposal depends on that case's codes alone.
        // The sub groups stay.
        master(QStringLiteral("delete from PrdMst"));
        for (const auto& [code, group] : c.codes) {
            // The id runs on through all cases and also makes the product's name, P41, P42 and so
            // on, so neither repeats.
            ++id;
            addCoded(id, QStringLiteral("P%1").arg(id), QLatin1String(code), group);
        }
        // In the first case 0101001 stands in both sub groups and 0101002 in one, so 003 is free.
        // Without a group code the serial is the whole code, 003. For "AB01" the stored "ab01001"
        // counts as taken although its case differs, which gives AB01002.
        const auto code = proposal(three, QLatin1String(c.grpCode));
        ASSERT_TRUE(code);
        EXPECT_EQ(*code, QLatin1String(c.proposed));
    }
}

TEST_F(ProdEntryStoreTest, TheSerialKeepsOnlyItsLastDigits)
{
    // One transaction covers all 999 inserts instead of a commit for each row. The serial is
    // padded to three digits, so i = 7 gives product 107 the code 0101007.
    db::Transaction tr(cn());
    for (int i = 1; i <= 999; ++i)
        cn().Execute(QStringLiteral("insert into PrdMst (PrdId, NewId, PrdName, PrdCode) values (?, 1, ?, ?)"),
                     {100 + i, QStringLiteral("P%1").arg(i), QStringLiteral("0101%1").arg(i, 3, 10, QLatin1Char('0'))});
    tr.Commit();
    // The next serial is 1000, of which the last three digits are kept: 0101000. No product has
    // that code, as the run started at 001.
    EXPECT_EQ(proposal(QStringLiteral("110000000301")).value_or(QString()), QStringLiteral("0101000"));
}

TEST_F(ProdEntryStoreTest, TheFirstChecksRefuseInTheirOrder)
{
    // The product that the name and code cases collide with.
    addCoded(31, QStringLiteral("PARACETAMOL-TAB-500MG"), QStringLiteral("0101001"));
    struct Case {
        const char* what;
        std::function<void(masters::ProductRecord&)> change;
        masters::PrdRefused reason;
        const char* text;
        // The name of the control that the refusal points to, for the window to put the focus on.
        const char* focus;
    };
    // Each case spoils one thing. Blanks around the name, its letter case and a blank after the
    // code do not hide a duplicate, and the 41 characters are one more than the box allows.
    const Case cases[] = {
        {"blank name", [](auto& p) { p.name = QStringLiteral("   "); }, masters::PrdRefused::NameEmpty,
         "Please enter Product name", "txtName"},
        {"name of another product in other case and blanks",
         [](auto& p) { p.name = QStringLiteral(" paracetamol-tab-500mg "); }, masters::PrdRefused::NameTaken,
         "This name already exists.", "txtName"},
        {"code of another product", [](auto& p) { p.code = QStringLiteral("0101001 "); }, masters::PrdRefused::CodeTaken,
         "This code already exists.", "txtCode"},
        {"no sub group", [](auto& p) { p.groupId = 0; }, masters::PrdRefused::NoGroup, "Please select group.",
         "CboGroup"},
        {"no base unit", [](auto& p) { p.unit1 = 0; }, masters::PrdRefused::NoUnit, "Please select Unit.", "CboUnit"},
        {"Specifications longer than its box", [](auto& p) { p.prdSpec = QString(41, QLatin1Char('S')); },
         masters::PrdRefused::TooLong, "Specifications can have at most 40 characters.", "cmbSpec"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh record for each case keeps one case's change out of the next.
        masters::ProductRecord p = record(QStringLiteral("ASPIRIN"));
        c.change(p);
        const lib::Result<> r = masters::FormValidating(cn(), 1, p);
        ASSERT_FALSE(r);
        EXPECT_TRUE(r.refused(c.reason));
        EXPECT_EQ(r.refusal().text, QString::fromLatin1(c.text));
        EXPECT_EQ(r.refusal().title, QStringLiteral("Validation message"));
        EXPECT_EQ(r.refusal().focus, QString::fromLatin1(c.focus));
    }
    // Editing: the product's own name and code do not count; an empty code is never a duplicate.
    masters::ProductRecord own = record(QStringLiteral("PARACETAMOL-TAB-500MG"), QStringLiteral("0101001"));
    // The id marks the record as an edit of product 31; with id 0 the same name would be refused
    // as taken.
    own.id = 31;
    EXPECT_TRUE(masters::FormValidating(cn(), 1, own));
    // Product 32 has no code, and neither has the record checked next, so two empty codes meet and
    // are accepted.
    addProduct(32, QStringLiteral("B"), kTablets);
    EXPECT_TRUE(masters::FormValidating(cn(), 1, record(QStringLiteral("C"))));
}

TEST_F(ProdEntryStoreTest, TheSecondChecksRefuseUnitsFieldsSourcesAndLevelsInTheirOrder)
{
    // These must exist before record() reads the company's fields. With the fixture's own field 1
    // the record then has three lines: Pack, kind 3, at index 1 and Weight, kind 2, at index 2.
    master(QStringLiteral("insert into PrdFld (PrdFldId, NewId, PrdFldName, PrdFldValId) values (2, 1, 'Pack', 3), "
                          "(3, 1, 'Weight', 2)"));
    struct Case {
        const char* what;
        std::function<void(masters::ProductRecord&)> change;
        masters::PrdRefused reason;
        const char* text;
        const char* title;
        // The zero-based line of the field, source or godown list at fault; the unit cases, which
        // have no line, expect 0.
        int line;
    };
    // Sets a value by field id, not by position; an id that the record lacks changes nothing.
    auto field = [](masters::ProductRecord& p, int id, const QString& value) {
        for (auto& f : p.fields)
            if (f.fieldId == id)
                f.value = value;
    };
    // The order of the checks shows in what the cases leave blank. The unit cases keep Pack empty
    // and are still refused for the unit, so units come before fields. The later cases fill Pack
    // with 4, or its refusal would come first.
    const Case cases[] = {
        {"second unit is the base", [](auto& p) { p.unit2 = kStrip; }, masters::PrdRefused::SecondIsBase,
         "Second Unit can not be same as Base Unit.", "Validation Message", 0},
        {"third unit is the second",
         [](auto& p) {
             // Both differ from the base unit Strip, so the clash between third and second is the
             // one rule broken.
             p.unit2 = kBox;
             p.unit3 = kBox;
         },
         masters::PrdRefused::ThirdIsSecond, "Third Unit can not be same as Second Unit.", "Validation Message", 0},
        {"third unit is the base", [](auto& p) { p.unit3 = kStrip; }, masters::PrdRefused::ThirdIsBase,
         "Third Unit can not be same as Base Unit.", "Validation Message", 0},
        {"empty kind 3 field", [&](auto& p) { field(p, 3, QStringLiteral("1")); }, masters::PrdRefused::FieldNotPositive,
         "Value can not be Less than or equal to zero or blank.", "Validation Message", 1},
        {"negative kind 2 field",
         [&](auto& p) {
             // Pack passes with 4, so the check reaches Weight at index 2.
             field(p, 2, QStringLiteral("4"));
             field(p, 3, QStringLiteral("-1"));
         },
         masters::PrdRefused::FieldNegative, "Value less than zero is not allowded.", "Validation Message", 2},
        {"dated source without account",
         [&](auto& p) {
             field(p, 2, QStringLiteral("4"));
             // The closing 0 is the account's id: the line has a date and a text but no account.
             p.sources.push_back({QDate(2010, 5, 1), {}, {}, QStringLiteral("S1"), 0});
         },
         masters::PrdRefused::SourceNoAccount, "Enter Account Name.", "validation Message", 0},
        {"minimum above maximum",
         [&](auto& p) {
             field(p, 2, QStringLiteral("4"));
             // Two zero levels are in order, so this line passes and the refusal has to name the
             // next one, index 1, where 5 stands above 0.
             p.godowns.push_back({QStringLiteral("Main Godown"), QStringLiteral("0.00"), QStringLiteral("0.00"), 1});
             p.godowns.push_back({QStringLiteral("Main Godown"), QStringLiteral("5.00"), QStringLiteral("0.00"), 1});
         },
         masters::PrdRefused::MinAboveMax, "Enter Proper Max Value and Min Value.", "validation Message", 1},
        {"levels without godown",
         [&](auto& p) {
             field(p, 2, QStringLiteral("4"));
             // Minimum 5 and maximum 9 are in order, so what is left to refuse is the missing
             // godown, id 0 with an empty name.
             p.godowns.push_back({QString(), QStringLiteral("5.00"), QStringLiteral("9.00"), 0});
         },
         masters::PrdRefused::NoGodown, "Enter Godown Name.", "validation Message", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        masters::ProductRecord p = record(QStringLiteral("ASPIRIN"));
        c.change(p);
        // This result carries a number along with the refusal, so value() is read below although
        // the check failed.
        const lib::Result<int> r = masters::CheckSaveRules(p);
        ASSERT_FALSE(r);
        EXPECT_TRUE(r.refused(c.reason));
        EXPECT_EQ(r.refusal().text, QString::fromLatin1(c.text));
        EXPECT_EQ(r.refusal().title, QString::fromLatin1(c.title));
        EXPECT_EQ(r.value(), c.line);
    }
    // A third unit without a second, zero levels and a kind 2 value of 0 are accepted.
    masters::ProductRecord fine = record(QStringLiteral("ASPIRIN"));
    // unit2 stays 0, and the third unit is compared with the base, Strip, from which Box differs.
    fine.unit3 = kBox;
    field(fine, 2, QStringLiteral("4"));
    field(fine, 3, QStringLiteral("0"));
    // Empty levels count like zeros here, so minimum and maximum do not clash.
    fine.godowns.push_back({QStringLiteral("Main Godown"), QString(), QString(), 1});
    EXPECT_TRUE(masters::CheckSaveRules(fine));
}

TEST_F(ProdEntryStoreTest, ATypedFieldValueIsCheckedByItsKind)
{
    struct Case {
        const char* kind;
        const char* value;
        bool ok;
    };
    // Kind "1" wants a value that is not blank, "2" accepts 0 but nothing below, and "3" wants
    // more than 0, so blank and 0 both fail. Kinds "0", "4" and "9" let through the blank or
    // negative value tried on them.
    const Case cases[] = {{"0", "", true},   {"1", "", false},  {"1", "x", true},   {"2", "0", true},
                          {"2", "-1", false}, {"3", "0", false}, {"3", "", false},   {"3", "2.5", true},
                          {"4", "-3", true},  {"9", "", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " '" + c.value + "'");
        const lib::Result<> r = masters::CheckFieldValue(QString::fromLatin1(c.kind), QString::fromLatin1(c.value));
        EXPECT_EQ(bool(r), c.ok);
        if (!r) {
            EXPECT_EQ(r.refusal().title, QStringLiteral("Validaiton Message"));
        }
    }
    // CheckSaveRules words its refusal of a blank kind 3 value differently, so the two texts
    // cannot stand in for each other.
    EXPECT_EQ(masters::CheckFieldValue(QStringLiteral("3"), QString()).refusal().text,
              QStringLiteral("Value less than or equal to zero or blank is not allowded."));
}

TEST_F(ProdEntryStoreTest, SaveWritesTheProductItsRowsAndTheStaleFlag)
{
    addPart(1, 7, QStringLiteral("PARACETAMOL"));
    addPart(2, 8, QStringLiteral("Tab"));
    // The mixed case here and in the specification is there to show that the save stores both in
    // capitals.
    masters::ProductRecord p = record(QStringLiteral("PARACETAMOL-Tab-500mg"), QStringLiteral("0101001"));
    p.prdSpec = QStringLiteral("strip of ten");
    p.unit2 = kBox;
    p.reorder = QStringLiteral("12.5");
    p.tariff = QStringLiteral("3004");
    p.noCtrl = true;
    // Part ids by position, 0 for a part not used; the second entry, 8, is what PrdId2 is checked
    // for below.
    p.parts = {7, 8, 0, 0, 0};
    p.sources.push_back({QDate(2010, 5, 1), QStringLiteral("C1"), QStringLiteral("Cash"), QStringLiteral("S-9"), 1});
    p.godowns.push_back({QStringLiteral("Main Godown"), QStringLiteral("2.00"), QStringLiteral("8.00"), 1});
    // The 7 before the record is the user's id and ends up in UserId. It is not related to part 7.
    const lib::Result<std::int32_t> saved = masters::SaveProduct(cn(), 1, 1, 7, p);
    ASSERT_TRUE(saved);
    const int id = saved.value();
    // A column name cannot be bound as a parameter, so it is put into the statement's text, while
    // the id is bound.
    auto col = [&](const char* column) {
        return masterScalar(QStringLiteral("select %1 from PrdMst where PrdId = ?").arg(QLatin1String(column)), {id});
    };
    EXPECT_EQ(col("PrdName").toString(), QStringLiteral("PARACETAMOL-TAB-500MG"));
    EXPECT_EQ(col("PrdSpec").toString(), QStringLiteral("STRIP OF TEN"));
    EXPECT_EQ(col("PrdCode").toString(), QStringLiteral("0101001"));
    EXPECT_EQ(col("PrdType").toString(), QStringLiteral("3"));
    EXPECT_EQ(col("PrdNoCtrl").toString(), QStringLiteral("1"));
    EXPECT_EQ(col("PrdUnit1Id").toInt(), kStrip);
    EXPECT_EQ(col("PrdUnit1Id2").toInt(), kBox);
    EXPECT_EQ(col("PrdUnit1Id3").toInt(), 0);
    EXPECT_DOUBLE_EQ(col("PrdReOrd").toDouble(), 12.5);
    EXPECT_EQ(col("PrdId2").toInt(), 8);
    EXPECT_EQ(col("UserId").toInt(), 7);
    // The company's one field ("Location") gets its row although empty.
    EXPECT_EQ(masterCount(QStringLiteral("PrdDetFld"), QStringLiteral("PrdId = ? and PrdFldId = 1 and PrdFldVal = ''"),
                          {id}),
              1);
    EXPECT_EQ(masterScalar(QStringLiteral("select PrdSourceDt from PrdSource where PrdId = ?"), {id}).toString(),
              QStringLiteral("2010-05-01"));
    // The levels went in as the texts "2.00" and "8.00" and are compared here as numbers.
    EXPECT_EQ(masterCount(QStringLiteral("PrdGdnSet"), QStringLiteral("PrdId = ? and MinLevel = 2 and MaxLevel = 8"), {id}),
              1);
    // 1 marks the product master as changed since the year file last copied it.
    EXPECT_EQ(masterScalar(QStringLiteral("select PrdUpd1 from PrdUpd")).toInt(), 1);

    // Saving it again as an edit replaces its rows; reading it back gives what was saved.
    p.id = id;
    // Sources are emptied while the godown line stays, so the second save has to remove one kind
    // of row and keep another.
    p.sources.clear();
    ASSERT_TRUE(masters::SaveProduct(cn(), 1, 1, 7, p));
    EXPECT_EQ(masterCount(QStringLiteral("PrdSource"), QStringLiteral("PrdId = ?"), {id}), 0);
    // The count stays at 1; had the edit added its rows to the old ones, it would be 2.
    EXPECT_EQ(masterCount(QStringLiteral("PrdDetFld"), QStringLiteral("PrdId = ?"), {id}), 1);
    const auto back = masters::ReadProduct(cn(), 1, id);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->name, QStringLiteral("PARACETAMOL-TAB-500MG"));
    EXPECT_EQ(back->reorder, QStringLiteral("12.5"));
    EXPECT_TRUE(back->noCtrl);
    ASSERT_EQ(back->godowns.size(), 1u);
    EXPECT_EQ(back->godowns[0].gdnName, QStringLiteral("Main Godown"));
    // The level comes back as text with two decimals, the form in which it was entered, so a
    // record read can be handed to the save again.
    EXPECT_EQ(back->godowns[0].maxLevel, QStringLiteral("8.00"));
}

TEST_F(ProdEntryStoreTest, ASaveTheDatabaseRefusesWritesNothing)
{
    // Another computer holds the master file's write lock.
    cn().SetBusyTimeout(50);
    {
        // The lock lasts as long as this object. The block ends it before the second half of the
        // test, which needs the file free to reach its own refusal.
        testsupport::OtherComputerSave lock(path(QString::fromLatin1(kMaster)));
        const lib::Result<std::int32_t> r = masters::SaveProduct(cn(), 1, 1, 0, record(QStringLiteral("ASPIRIN")));
        ASSERT_FALSE(r);
        EXPECT_TRUE(r.refused(masters::PrdRefused::Busy));
        EXPECT_EQ(r.refusal().text, QStringLiteral("Someone else on network is working on same Master Entery"));
        EXPECT_EQ(r.refusal().title, QStringLiteral("Help message - Save entry after some time"));
    }
    // Counted after the lock is gone: the refused save left no product behind.
    EXPECT_EQ(masterCount(QStringLiteral("PrdMst")), 0);
    // An edited product deleted meanwhile on another computer is not written again.
    masters::ProductRecord gone = record(QStringLiteral("ASPIRIN"));
    // A nonzero id makes the save an edit, and no product 77 exists. The save must notice that
    // there is no row to change and must not insert one.
    gone.id = 77;
    const lib::Result<std::int32_t> r = masters::SaveProduct(cn(), 1, 1, 0, gone);
    ASSERT_FALSE(r);
    EXPECT_TRUE(r.refused(masters::PrdRefused::NotSaved));
    // The start and the end of the message are compared; what stands between them is left open.
    EXPECT_TRUE(r.refusal().text.startsWith(QStringLiteral("(Saving): ")));
    EXPECT_TRUE(r.refusal().text.endsWith(QStringLiteral("\r\rPlease save this entry after some time.")));
    EXPECT_EQ(masterCount(QStringLiteral("PrdMst")), 0);
    // The detail table is checked as well, because field rows without their product would be the
    // trace of a save that was half written.
    EXPECT_EQ(masterCount(QStringLiteral("PrdDetFld")), 0);
}

TEST_F(ProdEntryStoreTest, SwitchingNumberControlWarnsOncePerKindOfStockKeptTheOtherWay)
{
    addProduct(31, QStringLiteral("A"), kTablets);
    db::Connection& year = state().cnYear;
    // The last two arguments are two settings of number control. Equal settings mean no switch,
    // and without stock rows a switch in either direction has nothing to warn of.
    EXPECT_EQ(masters::NoCtrlWarnings(year, 1, 1, 31, true, true), 0);
    EXPECT_EQ(masters::NoCtrlWarnings(year, 1, 1, 31, true, false), 0);
    EXPECT_EQ(masters::NoCtrlWarnings(year, 1, 1, 31, false, true), 0);
    // The product's stock is set up in three kinds of row: a PrdEnt entry with one detail line, an
    // SP entry whose line names the product, and an OpStk row.
    execute(yearFile, QStringLiteral("insert into PrdEnt (PrdEntId, PrdId) values (3, 31)"));
    execute(yearFile, QStringLiteral("insert into PrdEntDet (PrdEntDetId, PrdEntId) values (1, 3)"));
    execute(yearFile, QStringLiteral("insert into SP (SPId, NewId, OldId) values (4, 1, 1)"));
    execute(yearFile, QStringLiteral("insert into SPDet (SPDetId, SPId, PrdId) values (1, 4, 31)"));
    execute(yearFile, QStringLiteral("insert into OpStk (OpStkId, NewId, OldId, PrdId) values (1, 1, 1, 31)"));
    // The three kinds divide between the two directions, one here and two in the next call, so the
    // stock that matters depends on which way the setting is switched.
    EXPECT_EQ(masters::NoCtrlWarnings(year, 1, 1, 31, true, false), 1);
    EXPECT_EQ(masters::NoCtrlWarnings(year, 1, 1, 31, false, true), 2);
}

TEST_F(ProdEntryStoreTest, TheYearFileCopiesTheSavedProductOnceAfterTheSave)
{
    // The apostrophe has to survive two writes, the save into the master file and the copy into
    // the year file.
    const lib::Result<std::int32_t> saved = masters::SaveProduct(cn(), 1, 1, 0, record(QStringLiteral("O'NEIL SYRUP")));
    ASSERT_TRUE(saved);
    // Copies because the save has just set the flag; the check after it shows the flag back at 0.
    lib::UpdMstInTrn();
    EXPECT_EQ(scalar(yearFile, QStringLiteral("select PrdName from PrdMst where PrdId = ?"), {saved.value()}).toString(),
              QStringLiteral("O'NEIL SYRUP"));
    EXPECT_EQ(masterScalar(QStringLiteral("select PrdUpd1 from PrdUpd")).toInt(), 0);
    // Flag clear: a second run changes nothing, not even a name changed behind its back.
    master(QStringLiteral("update PrdMst set PrdName = 'RENAMED' where PrdId = ?"), {saved.value()});
    // The direct update above did not go through SaveProduct and left the flag at 0, so this run
    // skips the copy and the year file keeps the old name.
    lib::UpdMstInTrn();
    EXPECT_EQ(scalar(yearFile, QStringLiteral("select PrdName from PrdMst where PrdId = ?"), {saved.value()}).toString(),
              QStringLiteral("O'NEIL SYRUP"));
}

} // namespace prodentry_store
