// Look-ups in the shared product lists: a value by a column, the type-ahead's position and
// the names it offers.
#include "lib/SharedListLookup.h"
#include "support/ScriptedBoxes.h"

#include <QComboBox>
#include <gtest/gtest.h>

namespace sharedlists_lookup {

// A product list as company opening reads it: by name, names in capitals.
lib::SharedList productList(int count)
{
    lib::SharedList list;
    list.columns = {QStringLiteral("PrdId"), QStringLiteral("PrdName"), QStringLiteral("PrdCode")};
    // Row i - 1 holds PrdId i and a name padded to three digits (P001, P002), so the names sort in
    // id order.
    for (int i = 1; i <= count; ++i)
        list.rows.push_back({i, QStringLiteral("P%1").arg(i, 3, 10, QLatin1Char('0')), db::Value()});
    return list;
}

// Names stand in ascending order and ids start at 10, so an id can't be mistaken for a row index:
// PARACETAMOL-SYP is id 12 in row 2.
lib::SharedList drugList()
{
    lib::SharedList list;
    list.columns = {QStringLiteral("PrdId"), QStringLiteral("PrdName"), QStringLiteral("PrdCode")};
    const char* names[] = {"ASPIRIN", "CETIRIZINE-TAB", "PARACETAMOL-SYP", "PARACETAMOL-TAB", "PARAFFIN-LIQ"};
    int id = 10;
    // A braced list is evaluated left to right, so the code takes the id already stepped: ASPIRIN
    // has PrdId 10 and PrdCode C11.
    for (const char* n : names)
        list.rows.push_back({id++, QString::fromLatin1(n), QStringLiteral("C%1").arg(id)});
    return list;
}

class SharedListsLookupTest : public ::testing::Test {
protected:
    // OpnPrd keeps its row outside the list, so without the reset a test would start searching
    // where an earlier one stopped.
    void SetUp() override { lib::ResetOpnPrd(); }
    ScriptedBoxes boxes;
};

TEST_F(SharedListsLookupTest, GetDataFindsTheFirstRowByAColumnAndLeavesTheListThere)
{
    // A list without columns or rows gives an empty text and, as the last check shows, no message
    // box.
    lib::SharedList empty;
    EXPECT_EQ(lib::GetData(empty, QStringLiteral("PrdId"), 1, QStringLiteral("PrdName")), QString());

    lib::SharedList list = drugList();
    EXPECT_EQ(lib::GetData(list, QStringLiteral("PrdId"), 12, QStringLiteral("PrdName")),
              QStringLiteral("PARACETAMOL-SYP"));
    EXPECT_EQ(list.position, 2u);
    // The name matches whatever its case, and the numeric PrdId comes back as text.
    EXPECT_EQ(lib::GetData(list, QStringLiteral("PrdName"), QStringLiteral("paraffin-liq"), QStringLiteral("PrdId")),
              QStringLiteral("14"));
    // Null reads as "".
    list.rows[0][2] = db::Value();
    EXPECT_EQ(lib::GetData(list, QStringLiteral("PrdId"), 10, QStringLiteral("PrdCode")), QString());
    ASSERT_EQ(boxes.boxes().size(), 0);
}

TEST_F(SharedListsLookupTest, GetDataWithoutAMatchOrAFieldGivesNothing)
{
    lib::SharedList list = drugList();
    EXPECT_EQ(lib::GetData(list, QStringLiteral("PrdId"), 99, QStringLiteral("PrdName")), QString());
    // A failed look-up leaves the list one past its last row, here 5.
    EXPECT_EQ(list.position, list.rows.size());
    boxes.AnswerDefault();
    EXPECT_EQ(lib::GetData(list, QStringLiteral("PrdId"), 10, QStringLiteral("NoSuchField")), QString());
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Kestrova internal error(GetData)"));
}

TEST_F(SharedListsLookupTest, OpnPrdStandsOnTheFirstNameThatBeginsWithTheText)
{
    lib::SharedList list = drugList();
    lib::OpnPrd(QStringLiteral("par"), list);
    EXPECT_EQ(list.position, 2u);
    // The next key starts from the row found and finds it again.
    lib::OpnPrd(QStringLiteral("PARACETAMOL-T"), list);
    EXPECT_EQ(list.position, 3u);
    // Row 2 begins with PARA too, but the search starts at the kept row 3, which already matches.
    lib::OpnPrd(QStringLiteral("PARA"), list);
    EXPECT_EQ(list.position, 3u);
    // Found only before the kept row: the search starts again at the top.
    lib::OpnPrd(QStringLiteral("CET"), list);
    EXPECT_EQ(list.position, 1u);
    lib::OpnPrd(QStringLiteral("ZZ"), list);
    // Without a match OpnPrd goes to the first row, where GetData goes past the end.
    EXPECT_EQ(list.position, 0u);
    lib::OpnPrd(QString(), list);
    EXPECT_EQ(list.position, 0u);
}

TEST_F(SharedListsLookupTest, AddPrdNamesOffersTenNamesFromTheListsRow)
{
    struct Case {
        int rows;
        std::size_t from;
        int added;
    };
    // From row 26 of 30 only rows 26 to 29 are left, so four names; from row 5 of 5, none.
    const Case cases[] = {{30, 0, 10}, {30, 26, 4}, {5, 5, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        lib::SharedList list = productList(c.rows);
        list.position = c.from;
        QComboBox combo;
        combo.addItem(QStringLiteral("kept"));
        lib::AddPrdNames(&combo, list);
        EXPECT_EQ(combo.count(), 1 + c.added);
        // The list is left after the last name offered, so 26 + 4 ends at 30, past the last row.
        EXPECT_EQ(list.position, c.from + std::size_t(c.added));
        if (c.added > 0) {
            EXPECT_EQ(combo.itemText(1), QStringLiteral("P%1").arg(int(c.from) + 1, 3, 10, QLatin1Char('0')));
        }
    }
    // The type-ahead as a form runs it.
    lib::SharedList drugs = drugList();
    QComboBox combo;
    lib::OpnPrd(QStringLiteral("PARAC"), drugs);
    lib::AddPrdNames(&combo, drugs);
    // Names are taken by position, not filtered: from row 2 PARAFFIN-LIQ is offered too, though it
    // doesn't begin with PARAC.
    ASSERT_EQ(combo.count(), 3);
    EXPECT_EQ(combo.itemText(0), QStringLiteral("PARACETAMOL-SYP"));
}

} // namespace sharedlists_lookup
