// A product's values in its latest documents, the net rate of a document line, batches
// found by number and expiry, and batches removed once no movement uses them.

#include "core_fixture.h"
#include "lib/BalText.h"
#include "lib/PrdDocVal.h"

namespace {

// Adds sale and purchase documents in SP and SPDet, the tables behind most lookups tested below,
// and wraps GetPrdDocVal for company 1 and year 1.
class CorePrdDoc : public CoreDb {
protected:
    struct Line {
        std::int32_t prdId;
        // These are db::Value rather than double so that a test can store NULL by passing
        // db::Value().
        db::Value qty, rate, disc1Val, exRate, prdExt5;
        db::Value mrp = 0.0;
    };
    std::int64_t AddDoc(int docId, const QDate& date, const std::vector<Line>& lines, double discRate = 0,
                        double sTaxRate = 0, double addOthRate = 0, double lessOthRate = 0, int newId = 1)
    {
        const std::int64_t sp = NextId(year(), QStringLiteral("SP"), QStringLiteral("SPId"));
        year().Execute(QStringLiteral("insert into SP (SPId, DocPref, DocNo, NewId, OldId, DocId, DocDate, DiscRate, "
                                      "STaxRate, AddOthRate, LessOthRate) values (?, '', ?, ?, 1, ?, ?, ?, ?, ?, ?)"),
                       {sp, sp, newId, docId, date, discRate, sTaxRate, addOthRate, lessOthRate});
        // Disc2Val is written as 0 and UnitId as 3 for all lines, which is where the expected unit
        // 3 comes from. Disc3Val and the party are not written; tests that need them update the
        // row afterwards.
        for (const Line& l : lines)
            year().Execute(QStringLiteral("insert into SPDet (SPDetId, SPId, PrdId, Qty, Rate, Disc1Val, Disc2Val, "
                                          "ExRate, PrdExt5, MRPRate, UnitId) values (?, ?, ?, ?, ?, ?, 0, ?, ?, ?, 3)"),
                           {NextId(year(), QStringLiteral("SPDet"), QStringLiteral("SPDetId")), sp, l.prdId, l.qty,
                            l.rate, l.disc1Val, l.exRate, l.prdExt5, l.mrp});
        return sp;
    }
    // The null default date suits the modes that take no date; the cases pass a real one with mode
    // 3.
    double Val(std::int32_t prd, int docId, int field, int mode = 1, const QDate& date = QDate())
    {
        return lib::GetPrdDocVal(year(), prd, docId, 1, 1, mode, field, date);
    }
};

TEST_F(CorePrdDoc, LatestLineOfTheDocumentTypeGivesTaxTypeAndRate)
{
    AddDoc(93, D(2010, 5, 1), {{1, 5.0, 10.0, 0.0, 4.0, QStringLiteral("1")}});
    AddDoc(93, D(2010, 6, 1), {{1, 7.0, 12.0, 1.0, 12.5, QStringLiteral("2xyz"), 15.0}});
    // Added after the June line but dated before it: choosing by highest key instead of date would
    // give rate 11 where 12 is expected.
    AddDoc(93, D(2010, 5, 20), {{1, 9.0, 11.0, 0.0, 5.0, QStringLiteral("3")}});
    AddDoc(92, D(2010, 7, 1), {{1, 1.0, 8.0, 0.0, 4.0, QStringLiteral("6")}});
    // The newest document of type 93, but of company 2. If the company were ignored, the latest
    // rate would be 99.
    AddDoc(93, D(2010, 8, 1), {{1, 1.0, 99.0, 0.0, 1.0, QStringLiteral("5")}}, 0, 0, 0, 0, /*newId=*/2);
    // Type 99 is answered from OpStk, not from SP. Product 2 has NULL in both columns to show that
    // they read as 0 there.
    year().Execute(QStringLiteral("insert into OpStk (OpStkId, NewId, OldId, DocId, PrdId, TaxType, TaxRate) values "
                                  "(1, 1, 1, 99, 1, '6', 4), (2, 1, 1, 99, 2, NULL, NULL)"));
    year().Execute(QStringLiteral("insert into SPOrd (SpOrdId, NewId, OldId, DocId, DocDate) values "
                                  "(1, 1, 1, 93, '2010-05-01'), (2, 1, 1, 93, '2010-06-01')"));
    year().Execute(QStringLiteral("insert into SPOrdDet (SpOrdDetId, SpOrdId, PrdId, Rate) values (1, 1, 1, 3.5), "
                                  "(2, 2, 1, 4.5)"));
    struct Case {
        std::int32_t prd;
        int docId, field, mode;
        QDate date;
        double expected;
    };
    // Mode 1 takes the latest line, mode 2 the earliest and mode 3 the line of exactly the given
    // date: 20 May gives 11, but 21 May gives 0 instead of falling back to the day before.
    const Case cases[] = {
        {1, 93, lib::kFldTaxType, 1, {}, 2},        // latest date wins, first character
        {1, 93, lib::kFldTaxRate, 1, {}, 12.5},
        {1, 93, lib::kFldQty, 1, {}, 7},
        {1, 93, lib::kFldRate, 1, {}, 12},
        {1, 93, lib::kFldDisc1Val, 1, {}, 1},
        {1, 93, lib::kFldMRPRate, 1, {}, 15},
        {1, 93, lib::kFldUnitId, 1, {}, 3},
        {1, 93, lib::kFldOrderRate, 1, {}, 4.5},     // latest order
        {1, 92, lib::kFldTaxType, 1, {}, 6},
        {1, 99, lib::kFldTaxType, 1, {}, 6},         // opening stock row
        {1, 99, lib::kFldTaxRate, 1, {}, 4},
        {2, 99, lib::kFldTaxType, 1, {}, 0},         // Null reads 0
        {2, 99, lib::kFldTaxRate, 1, {}, 0},
        {2, 93, lib::kFldTaxType, 1, {}, 0},         // no line
        {1, 93, 12, 1, {}, 0},                       // no such field
        {1, 93, lib::kFldRate, 2, {}, 10},           // earliest
        {1, 93, lib::kFldTaxType, 2, {}, 0},         // mode 2 stops at field 10
        {1, 93, lib::kFldRate, 3, D(2010, 5, 20), 11},
        {1, 93, lib::kFldTaxType, 3, D(2010, 5, 20), 3},
        {1, 93, lib::kFldRate, 3, D(2010, 5, 21), 0},
        {1, 93, lib::kFldRate, 4, {}, 0},            // no such mode
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(Val(c.prd, c.docId, c.field, c.mode, c.date), c.expected)
            << "prd " << c.prd << " doc " << c.docId << " field " << c.field << " mode " << c.mode;
    // A missing line, an unknown field and an unknown mode all return 0 without a message, so a
    // caller cannot tell them from a stored 0.
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

TEST_F(CorePrdDoc, ANullWhereANumberIsReadIsReported)
{
    AddDoc(93, D(2010, 5, 1), {{1, 5.0, db::Value(), 0.0, 4.0, db::Value()}});
    // Two boxes are expected, one for each lookup below. Unlike the NULLs in OpStk, a NULL rate or
    // tax type in a document line is reported, and the result is still 0.
    boxes.AnswerDefault(2);
    EXPECT_DOUBLE_EQ(Val(1, 93, lib::kFldRate), 0);
    EXPECT_DOUBLE_EQ(Val(1, 93, lib::kFldTaxType), 0);
    ASSERT_EQ(boxes.boxes().size(), 2);
    EXPECT_TRUE(boxes.Last().text.startsWith(QStringLiteral("(Fun 01/18) Invalid use of Null")));
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Information message"));
}

TEST_F(CorePrdDoc, NetRateOfALineAfterTheFooterRates)
{
    // 10 at 5.00, line discount 2.00; footer discount 10 %, tax 4 %.
    const std::int64_t sp = AddDoc(92, D(2010, 5, 1), {{1, 10.0, 5.0, 2.0, 0.0, QStringLiteral("0")},
                                                       {2, 0.0, 7.0, 0.0, 0.0, QStringLiteral("0")}},
                                   10, 4, 0, 0);
    // The footer rates are added together and applied once to the line's value, not one after the
    // other: 10 x 5 - 2 = 48, then 48 x (1 - 0.10 + 0.04) = 45.12, and divided by 10 this is
    // 4.512. Compounding them would give 4.4928. The tolerance allows for binary rounding.
    EXPECT_NEAR(lib::GetDocNetRate(std::int32_t(sp), 1, year()), 4.512, 1e-12);
    EXPECT_DOUBLE_EQ(lib::GetDocNetRate(std::int32_t(sp), 2, year()), 0);   // quantity 0 divides by 1
    EXPECT_DOUBLE_EQ(lib::GetDocNetRate(std::int32_t(sp), 3, year()), 0);   // no such line
    const std::int64_t other = AddDoc(92, D(2010, 5, 1), {{1, 1.0, 100.0, 0.0, 0.0, QStringLiteral("0")}},
                                      0, 0, 5, 2);
    // 100 x (1 + 0.05 - 0.02) / 1 = 103.
    EXPECT_DOUBLE_EQ(lib::GetDocNetRate(std::int32_t(other), 1, year()), 103);   // add 5 %, less 2 %
    App::state().intOldId = 2;   // another year's view does not see the document
    EXPECT_DOUBLE_EQ(lib::GetDocNetRate(std::int32_t(other), 1, year()), 0);
    // Put back because GetDocNetRate takes the year from the program state, not from an argument,
    // and the documents added below are of year 1.
    App::state().intOldId = 1;

    // A pharma purchase keeps the retail rate in Disc2Val and its second discount in
    // Disc3Val: the net rate takes off the line's two discounts, not the retail rate.
    const std::int64_t pharma = AddDoc(92, D(2010, 5, 2), {{4, 2.0, 50.0, 0.0, 0.0, QStringLiteral("0")}}, 10, 5, 0, 0);
    // Disc3Val is set to 0 explicitly because AddDoc leaves it out. The value is 2 x 50 = 100, the
    // rates make 1 - 0.10 + 0.05 = 0.95, and 95 / 2 = 47.5; taking off the 7 as well would give
    // 44.175.
    year().Execute(QStringLiteral("update SPDet set Disc2Val = 7, Disc3Val = 0 where SPId = ?"), {pharma});
    EXPECT_DOUBLE_EQ(lib::GetDocNetRate(std::int32_t(pharma), 4, year()), 47.5);
    year().Execute(QStringLiteral("update SPDet set Disc1Val = 4, Disc3Val = 6 where SPId = ?"), {pharma});
    // Disc2Val is still 7 from the update before and must stay without effect: 90 x 0.95 / 2 =
    // 42.75.
    EXPECT_DOUBLE_EQ(lib::GetDocNetRate(std::int32_t(pharma), 4, year()), (100 - 4 - 6) * 0.95 / 2);
}

TEST_F(CorePrdDoc, BatchByNumberAndExpiryAndItsRemoval)
{
    // Row 4 repeats batch AB12 for company 2 and must not be found for company 1. Rows 7 and 8 are
    // the same batch and day spelled differently, which makes them duplicates once case, blanks
    // and date format are set aside.
    year().Execute(QStringLiteral("insert into PrdEnt (PrdEntId, NewId, PrdId, RgEntNo, RgPgNo) values "
                                  "(1, 1, 5, 'AB12', '31/Mar/2012'), (2, 1, 5, 'AB12', '30/Apr/2012'), "
                                  "(3, 1, 5, 'CD34', ''), (4, 2, 5, 'AB12', '31/Mar/2012'), "
                                  "(7, 1, 5, 'EF56', '31/Mar/2012'), (8, 1, 5, ' ef56', '2012-03-31')"));
    struct Case {
        const char* batch;
        const char* expiry;
        std::int32_t expected;
    };
    // The batch number is matched trimmed and in any case, and the expiry as a day rather than as
    // text, so 31/Mar/2012, 31/03/2012 and 2012-03-31 all find row 1.
    const Case cases[] = {
        {"AB12", "31/Mar/2012", 1}, {" ab12", "2012-03-31", 1}, {"ab12 ", "31/03/2012", 1},
        {"AB12", "2012-04-30", 2},  {"AB12", "2012-03-30", 0},  {"XX", "2012-03-31", 0},
        {"CD34", "2012-03-31", 0},  // a batch without expiry matches no day
        {"CD34", "", 3},  {" cd34", "   ", 3},  // an empty expiry matches the batch without one
        {"AB12", "", 0},  // and no batch with an expiry
        {"EF56", "2012-03-31", 7},  // of two of the day, the first stored, though the index gives it second
    };
    for (const Case& c : cases)
        EXPECT_EQ(lib::GetPrdEntId(5, 1, QString::fromLatin1(c.batch), QString::fromLatin1(c.expiry), year()),
                  c.expected)
            << c.batch << " " << c.expiry;
    EXPECT_TRUE(boxes.boxes().isEmpty());
    boxes.AnswerDefault();
    // An expiry that cannot be read as a date returns 0 like a batch not found, but with a message
    // box, whereas a plain miss is silent.
    EXPECT_EQ(lib::GetPrdEntId(5, 1, QStringLiteral("AB12"), QStringLiteral("soon"), year()), 0);
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_TRUE(boxes.Last().text.startsWith(QStringLiteral("GetPrdEntId ")));

    // A batch still moved by a document stays; one without movements goes, also when some
    // movement row carries no batch id at all.
    year().Execute(QStringLiteral("insert into PrdEntDet (PrdEntDetId, PrdEntId, NewId, OldId) values "
                                  "(1, 1, 1, 1), (2, NULL, 1, 1)"));
    EXPECT_FALSE(lib::DelPrdEntRec(1, year()));
    // The movement row with a NULL batch id matters here: in SQL, NOT IN over a list holding a
    // NULL is never true, so a delete written that way would remove nothing.
    EXPECT_TRUE(lib::DelPrdEntRec(2, year()));
    // An id that does not exist gives false as well, so true means that a row was really removed.
    EXPECT_FALSE(lib::DelPrdEntRec(99, year()));
    // The inner order by has the ids joined in ascending order, so that the text can be compared.
    // Row 2 alone is gone.
    auto rs = year().OpenRecordset(QStringLiteral("select group_concat(PrdEntId) from (select PrdEntId from PrdEnt order by PrdEntId)"));
    EXPECT_EQ(rs[0].toString(), QStringLiteral("1,3,4,7,8"));
}

TEST_F(CorePrdDoc, ProductByExtraFieldRange)
{
    // Field 6 holds the lower end and field 7 the upper end, both as text: product 8 covers 100 to
    // 199 and product 4 covers 200 to 299. Product 9 has a lower end alone.
    master().Execute(QStringLiteral("insert into PrdDetFld (PrdDetFldId, PrdId, PrdFldId, PrdFldVal) values "
                                    "(1, 8, 6, '100'), (2, 8, 7, '199'), (3, 4, 6, '200'), (4, 4, 7, '299'), "
                                    "(5, 9, 6, '150')"));
    EXPECT_EQ(lib::FindPrdByFldRange(150, master()), 8);
    EXPECT_EQ(lib::FindPrdByFldRange(250, master()), 4);
    // Product 9 starts at 150 but is not returned, so a range without an upper end does not count
    // as open.
    EXPECT_EQ(lib::FindPrdByFldRange(300, master()), 0);
    EXPECT_EQ(lib::FindPrdByFldRange(50, master()), 0);
}

TEST_F(CorePrdDoc, PartysValueQuantityAndTargetsOfAPeriod)
{
    auto add = [&](int docId, const QDate& date, std::int32_t party, double qty, double rate) {
        const std::int64_t sp = AddDoc(docId, date, {{1, qty, rate, 0.0, 0.0, QStringLiteral("0")}});
        // AddDoc does not store a party, so it is set here on the finished header.
        year().Execute(QStringLiteral("update SP set Act1Id = ? where SPId = ?"), {party, sp});
    };
    add(93, D(2010, 5, 1), 31, 2, 10);    // sales
    add(210, D(2010, 6, 1), 31, 3, 10);
    add(92, D(2010, 6, 1), 31, 4, 5);     // a purchase
    add(93, D(2010, 6, 1), 32, 9, 9);     // another party
    add(93, D(2010, 9, 1), 31, 5, 10);    // after the period
    const QDate from = D(2010, 5, 1), to = D(2010, 6, 1);
    // Class 1 sums types 93 and 210: 2 x 10 + 3 x 10 = 50, with a quantity of 5. The two documents
    // lie on the first and last day of the period, so both ends are included.
    EXPECT_DOUBLE_EQ(lib::GetPrdValue(31, 1, 1, 1, from, to, year(), 1), 50);
    EXPECT_DOUBLE_EQ(lib::GetPrdQty(31, 1, 1, 1, from, to, year(), 1), 5);
    // Class 2 is the purchase side: 4 x 5 = 20.
    EXPECT_DOUBLE_EQ(lib::GetPrdValue(31, 1, 1, 1, from, to, year(), 2), 20);
    EXPECT_DOUBLE_EQ(lib::GetPrdQty(31, 1, 1, 1, from, to, year(), 3), 0);
    EXPECT_DOUBLE_EQ(lib::GetPrdQty(31, 1, 1, 1, from, to, year(), 9), 0);   // no such class

    master().Execute(QStringLiteral("insert into Target (TargetId, NewId, FrDt, ToDt, ActId, ActGrpId, PrdId, "
                                    "PrdGrpId, PrdGrpMnId, TrgtVal) values "
                                    "(1, 1, '2010-04-01', '2010-06-30', 31, 4, 1, 5, 6, 1000), "
                                    "(2, 1, '2010-04-01', '2010-06-30', 31, 4, 2, 5, 6, 300), "
                                    "(3, 1, '2010-04-01', '2011-03-31', 31, 4, 1, 5, 6, 7000)"));
    lib::AppState& s = App::state();
    EXPECT_DOUBLE_EQ(lib::GetTarget(D(2010, 4, 1), D(2010, 6, 30), 31, 1, s.cnMaster, 1, 1), 1000);
    // The number after each id or connection picks the column to match. Here account group 4 and
    // product group 5 take in rows 1 and 2, 1000 + 300 = 1300; row 3 runs past 30 June and is left
    // out.
    EXPECT_DOUBLE_EQ(lib::GetTarget(D(2010, 4, 1), D(2010, 6, 30), 4, 2, s.cnMaster, 2, 5), 1300);
    // Targets lying inside the asked period are added, not just those with the same dates: 1000 +
    // 300 + 7000 = 8300 for the whole year.
    EXPECT_DOUBLE_EQ(lib::GetTarget(D(2010, 4, 1), D(2011, 3, 31), 31, 1, s.cnMaster, 3, 6), 8300);
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

} // namespace
