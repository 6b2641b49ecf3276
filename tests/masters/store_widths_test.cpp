// Every master store refuses a name or code longer than its window's box takes, with a
// message that says the width, and writes nothing; up to the width the text is kept whole.
#include "actmst_fixture.h"
#include "masters/AccountGroupStore.h"
#include "masters/AccountStore.h"
#include "masters/ProductFieldStore.h"
#include "masters/ProductPartStore.h"
#include "masters/SmallMst.h"
#include "masters/UnitStore.h"

#include <functional>

namespace store_widths {

// Checks the longest text each master store accepts by saving through the store directly, with no
// window between. Each helper returns a Save, a function that builds an otherwise acceptable row
// around the given text, stores it and hands back the refusal, or an empty string on success. The
// test walks a table of these, trying texts that are too long and then one of exactly the width,
// and compares row counts before and after. Rows saved by one case stay in place for the next.
class StoreWidthsTest : public MastersTest {
protected:
    // Saves through the store; returns the refusal text, empty when saved.
    using Save = std::function<QString(const QString& text)>;

    // The flag picks the field under test. For the code, the name becomes CODED 1, CODED 2 and so
    // on, so that repeated saves do not clash by name; for the name, the code stays empty. The
    // counter lives inside the returned function and keeps its value between calls.
    Save account(bool code)
    {
        return [code, n = 0](const QString& text) mutable {
            masters::Account a;
            a.name = code ? QStringLiteral("CODED %1").arg(++n) : text;
            a.code = code ? text : QString();
            a.groupId = 4;
            a.partyKind = 4;
            a.partyType = 3;
            masters::AccountStore store(master(), 1, 1, 1);
            const auto saved = store.Save(a, true);
            // The result tests true when the row was stored, and the refusal is read only when it
            // was not.
            return saved ? QString() : saved.refusal().text;
        };
    }
    // Works as account() does, with Coded group 1, Coded group 2 and so on as the names when the
    // code is under test.
    Save group(bool code)
    {
        return [code, n = 0](const QString& text) mutable {
            masters::AccountGroup g;
            g.name = code ? QStringLiteral("Coded group %1").arg(++n) : text;
            g.code = code ? text : QString();
            g.type = QStringLiteral("ASST");
            masters::AccountGroupStore store(master(), 1, 1);
            const auto saved = store.Save(g, true);
            return saved ? QString() : saved.refusal().text;
        };
    }
    // Both names are filled on each call. Testing the short name gives Unit 1 beside the text, and
    // testing the name gives U1 as the short name. The leading 0 is the id of a row not yet
    // stored.
    Save unit(bool shortName)
    {
        return [shortName, n = 0](const QString& text) mutable {
            ++n;
            const masters::UnitRow row{0, shortName ? QStringLiteral("Unit %1").arg(n) : text,
                                       shortName ? text : QStringLiteral("U%1").arg(n)};
            const auto saved = masters::SaveUnit(master(), row);
            return saved ? QString() : saved.refusal().text;
        };
    }
    // There is no second text to keep distinct here, so no counter is needed.
    Save field()
    {
        return [](const QString& text) {
            const auto saved = masters::SaveField(master(), 1, masters::FieldRow{0, text, 0});
            return saved ? QString() : saved.refusal().text;
        };
    }
    // Serves all the small masters by kind. When the code is tested the name is Other 1, Other 2
    // and so on; when the name is tested the code is left empty.
    Save small(masters::SmallMstKind kind, bool code)
    {
        return [kind, code, n = 0](const QString& text) mutable {
            ++n;
            const QString other = QStringLiteral("Other %1").arg(n);
            const masters::SmallMstEntry entry{0, code ? text : QString(), code ? other : text};
            const auto saved = masters::SaveSmallMst(kind, master(), entry, 1, 1, 1);
            return saved ? QString() : saved.refusal().text;
        };
    }
};

TEST_F(StoreWidthsTest, TextLongerThanTheWindowTakesIsRefusedAndNothingIsWritten)
{
    struct Case {
        const char* what;
        Save save;
        int width;
        const char* refusal;
        const char* table;
        const char* column;   // where the text is kept
    };
    using masters::SmallMstKind;
    // The messages spell out the number while many widths come from the stores' constants, so
    // changing such a constant alone makes its case fail.
    const Case cases[] = {
        {"account name", account(false), masters::kAccountNameLength,
         "The account name can have at most 50 characters.", "ActMst", "ActName"},
        {"account code", account(true), masters::kAccountCodeLength,
         "The account code can have at most 15 characters.", "ActMst", "ActUsrCode1"},
        {"group name", group(false), masters::kGroupNameLength, "The group name can have at most 50 characters.",
         "ActGrpMst", "ActGrpName"},
        {"group code", group(true), masters::kGroupCodeLength, "The group code can have at most 15 characters.",
         "ActGrpMst", "ActGrpCode"},
        {"godown name", small(SmallMstKind::Godown, false), 50, "Godown can have at most 50 characters.", "GdnMst",
         "GdnName"},
        {"godown code", small(SmallMstKind::Godown, true), 20, "Code can have at most 20 characters.", "GdnMst",
         "GdnCode"},
        {"cost centre name", small(SmallMstKind::Cost, false), 50, "Cost can have at most 50 characters.", "CostMst",
         "CostName"},
        {"cost centre code", small(SmallMstKind::Cost, true), 20, "Code can have at most 20 characters.", "CostMst",
         "CostCode"},
        {"area name", small(SmallMstKind::Area, false), 50, "Area Name can have at most 50 characters.", "AreaMst",
         "AreaName"},
        {"area code", small(SmallMstKind::Area, true), 20, "Area Code can have at most 20 characters.", "AreaMst",
         "AreaCode"},
        {"unit name", unit(false), masters::kUnitNameLength, "The unit name can have at most 50 characters.",
         "UnitMst", "UnitName"},
        {"unit short name", unit(true), masters::kUnitShortNameLength,
         "The unit's short name can have at most 20 characters.", "UnitMst", "UnitSName"},
        {"product field name", field(), masters::kFieldNameLength, "The field name can have at most 50 characters.",
         "PrdFld", "PrdFldName"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString rows = QStringLiteral("select count(*) from ") + QLatin1String(c.table);
        // Counted afresh for each case because cases share tables: the account name case leaves a
        // row in ActMst, so the account code case starts one higher.
        const int before = count(master(), rows);
        // One character too many, as a caller other than the window could pass, and far more.
        for (int length : {c.width + 1, 303}) {
            EXPECT_EQ(c.save(QStringLiteral("W").repeated(length)), QLatin1String(c.refusal)) << length;
            EXPECT_EQ(count(master(), rows), before);
        }
        // Exactly the width is kept whole.
        const QString full = QStringLiteral("K").repeated(c.width);
        EXPECT_EQ(c.save(full), QString());
        EXPECT_EQ(count(master(), rows), before + 1);
        // Looks the row up by the full text in its own column. Text cut short on the way in would
        // match nothing, although the row count would still have grown.
        EXPECT_EQ(count(master(),
                        QStringLiteral("select count(*) from %1 where %2 = ?")
                            .arg(QLatin1String(c.table), QLatin1String(c.column)),
                        {full}),
                  1);
    }
    // The captions of the product's parts: one row, each caption at most 20 characters.
    masters::PartCaptions captions{QStringLiteral("Molecule"), QStringLiteral("Form"), QString(), QString(), QString()};
    // The second caption, stored in Cap2, starts at 21 characters, one over the limit.
    captions[1] = QStringLiteral("F").repeated(masters::kPartCaptionLength + 1);
    const auto refused = masters::SaveCaptions(master(), 1, 1, captions);
    // False means refused, as with the other stores. The test stops here if the save went through,
    // since the next line reads a refusal that would not exist.
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.refusal().text, QStringLiteral("The caption can have at most 20 characters."));
    EXPECT_EQ(count(master(), QStringLiteral("select count(*) from PrdCaption where Cap2 = ?"), {captions[1]}), 0);
    // Dropping one character brings the caption to exactly 20, and the query that found no row
    // before now finds one.
    captions[1].chop(1);
    EXPECT_TRUE(masters::SaveCaptions(master(), 1, 1, captions));
    EXPECT_EQ(count(master(), QStringLiteral("select count(*) from PrdCaption where Cap2 = ?"), {captions[1]}), 1);

    // Terms keep names of any length, as their window does.
    EXPECT_EQ(small(masters::SmallMstKind::Term, false)(QStringLiteral("T").repeated(303)), QString());
}

} // namespace store_widths
