// Stock position of a product at a date from opening stock and stock vouchers, per godown,
// location and cost centre and in another unit; movement sums by class and by catalogue
// type; the negative-stock rule.

#include "core_fixture.h"
#include "lib/MdlStock.h"

namespace stock_position {

enum Unit { BOX = 1, STRIP = 2, TAB = 3 };

class CoreStock : public CoreDb {
protected:
    void SetUp() override
    {
        CoreDb::SetUp();
        AddTabletProduct();
        AddProduct(2, TAB);

        // Opening stock: 10 strips in godown 1 / cost centre 1, 50 tablets in godown 2 / 2.
        AddOpStk(1, 10, STRIP, 100, 1, 1);
        AddOpStk(1, 50, TAB, 50, 2, 2);
        AddOpStk(1, 900, TAB, 900, 1, 1, /*newId=*/2);   // another company
        // Purchase of 2 boxes, sales of 30 tablets and 2 strips on 10 May (one at 15:30).
        AddStockDoc({92, D(2010, 5, 1), {{1, 2, BOX, 200, 1}}});
        AddStockDoc({93, D(2010, 5, 10), {{1, 30, TAB, 30, 1}, {2, 5, TAB, 5, 1}}});
        AddStockDoc({93, QStringLiteral("2010-05-10 15:30:00"), {{1, 2, STRIP, 20, 2}}, /*cost*/ 2});
        // A challan in June, a line of type 147 in December (counts at every date).
        AddStockDoc({95, D(2010, 6, 1), {{1, 10, TAB, 10, 1}}});
        AddStockDoc({147, D(2010, 12, 1), {{1, 7, TAB, 7, 1}}});
        // Lines that never count: no stock effect (a type in no list, and one above every type
        // of the lists), another company, another year.
        AddStockDoc({77, D(2010, 5, 10), {{1, 999, TAB, 999, 1}}});
        AddStockDoc({999, D(2010, 4, 2), {{1, 888, TAB, 888, 1}}});
        StockDoc other{93, D(2010, 5, 10), {{1, 1000, TAB, 1000, 1}}};
        other.newId = 2;
        AddStockDoc(other);
        other.newId = 1;
        other.oldId = 2;
        AddStockDoc(other);
    }

    double Pos(const char* code, const QDate& day, int gdn = 0, int loc = 0, int unit = 0, int cost = 0,
               std::int32_t prd = 1)
    {
        return lib::GetPos(day, day, prd, year(), QString::fromLatin1(code), 1, 1, std::int16_t(gdn),
                           std::int16_t(loc), std::int16_t(unit), std::int16_t(cost));
    }
};

TEST_F(CoreStock, PositionAtADateCountsTheDaysMovementsInTheClosingOnly)
{
    struct Case {
        const char* code;
        QDate day;
        int gdn, loc, unit, cost;
        double expected;
    };
    const Case cases[] = {
        // opening 150 + type 147 7 + purchase 200 - sales 50
        {"CL", D(2010, 5, 10), 0, 0, 0, 0, 307},
        {"OP", D(2010, 5, 10), 0, 0, 0, 0, 357},   // the sales of the day are not in its opening
        {"OP", D(2010, 5, 11), 0, 0, 0, 0, 307},
        {"CL", D(2010, 5, 9), 0, 0, 0, 0, 357},
        {"OP", D(2010, 4, 1), 0, 0, 0, 0, 157},    // first day: opening rows and type 147
        {"CL", D(2011, 3, 31), 0, 0, 0, 0, 297},   // the June challan too
        {"cl", D(2010, 5, 10), 0, 0, 0, 0, 307},   // the code in any case
        {"Op", D(2010, 5, 10), 0, 0, 0, 0, 357},
        // per godown and per cost centre
        {"CL", D(2010, 5, 10), 1, 0, 0, 0, 277},
        {"CL", D(2010, 5, 10), 2, 0, 0, 0, 30},
        {"OP", D(2010, 5, 10), 2, 0, 0, 0, 50},
        {"CL", D(2010, 5, 10), 0, 0, 0, 1, 277},
        {"CL", D(2010, 5, 10), 0, 0, 0, 2, 30},
        {"CL", D(2010, 5, 10), 2, 0, 0, 1, 0},
        {"CL", D(2010, 5, 10), -1, -1, 0, -1, 307},   // below 0 means all
        {"CL", D(2010, 5, 10), 0, 1, 0, 0, 307},
        {"CL", D(2010, 5, 10), 0, 2, 0, 0, 0},
        // in another unit, row by row
        {"CL", D(2010, 5, 10), 2, 0, STRIP, 0, 3},    // 50 tablets as 5 strips, less 2 strips
        {"CL", D(2010, 5, 10), 0, 0, BOX, 0, 3.07},
        {"CL", D(2010, 5, 10), 0, 0, TAB, 0, 307},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Pos(c.code, c.day, c.gdn, c.loc, c.unit, c.cost), c.expected, 1e-9)
            << c.code << " " << c.day.toString(Qt::ISODate).toStdString() << " gdn " << c.gdn << " loc " << c.loc
            << " unit " << c.unit << " cost " << c.cost;
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

TEST_F(CoreStock, LinesOfTwoGodownsAndUnitsWithoutOpeningRows)
{
    // Product 3 in tablets as product 1, with no opening rows: a purchase of 1 box in godown 1
    // and 3 strips in godown 2 on one voucher, a sale of 25 tablets in godown 1, and 2 strips
    // of type 147 in godown 2 dated after every date asked. Product 4 has no row at all.
    AddProduct(3, TAB, STRIP, BOX);
    AddCnv(3, BOX, STRIP, 10);
    AddCnv(3, STRIP, TAB, 10);
    AddProduct(4, TAB);
    AddStockDoc({92, D(2010, 6, 1), {{3, 1, BOX, 100, 1}, {3, 3, STRIP, 30, 2}}});
    AddStockDoc({93, D(2010, 7, 1), {{3, 25, TAB, 25, 1}}});
    AddStockDoc({147, D(2011, 1, 1), {{3, 2, STRIP, 20, 2}}});
    struct Case {
        const char* code;
        QDate day;
        int gdn, unit;
        std::int32_t prd;
        double expected;
    };
    const Case cases[] = {
        {"OP", D(2010, 6, 1), 0, 0, 3, 20},   // only the undated strips
        {"CL", D(2010, 6, 1), 0, 0, 3, 150},
        {"OP", D(2010, 7, 1), 0, 0, 3, 150},
        {"CL", D(2010, 7, 1), 0, 0, 3, 125},
        {"CL", D(2010, 7, 1), 1, 0, 3, 75},
        {"CL", D(2010, 7, 1), 2, 0, 3, 50},
        // each unit's lines converted: 5 strips, 1 box, less 25 tablets
        {"CL", D(2010, 7, 1), 0, STRIP, 3, 12.5},
        {"OP", D(2010, 6, 1), 2, BOX, 3, 0.2},
        {"CL", D(2011, 3, 31), 2, TAB, 3, 50},
        {"CL", D(2011, 3, 31), 1, STRIP, 3, 7.5},
        {"CL", D(2011, 3, 31), 0, 0, 4, 0},
        {"OP", D(2010, 4, 1), 0, TAB, 4, 0},
    };
    for (const Case& c : cases) {
        const std::string what = std::string(c.code) + " " + c.day.toString(Qt::ISODate).toStdString() + " gdn " +
                                 std::to_string(c.gdn) + " unit " + std::to_string(c.unit) + " product " +
                                 std::to_string(c.prd);
        EXPECT_NEAR(Pos(c.code, c.day, c.gdn, 0, c.unit, 0, c.prd), c.expected, 1e-9) << what;
        EXPECT_NEAR(lib::GetPosOrThrow(c.day, c.day, c.prd, year(), QString::fromLatin1(c.code), 1, 1,
                                       std::int16_t(c.gdn), 0, std::int16_t(c.unit), 0),
                    c.expected, 1e-9)
            << what;
    }
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

TEST_F(CoreStock, OpeningAndClosingUseTheirOwnDateArgument)
{
    // OP reads the first date, CL the second.
    EXPECT_DOUBLE_EQ(lib::GetPos(D(2010, 5, 10), D(2011, 3, 31), 1, year(), QStringLiteral("OP"), 1, 1, 0, 0, 0, 0), 357);
    EXPECT_DOUBLE_EQ(lib::GetPos(D(2010, 4, 1), D(2010, 5, 10), 1, year(), QStringLiteral("CL"), 1, 1, 0, 0, 0, 0), 307);
    // A product without any row stands at 0.
    EXPECT_DOUBLE_EQ(Pos("CL", D(2011, 3, 31), 0, 0, 0, 0, 77), 0);
    EXPECT_DOUBLE_EQ(Pos("OP", D(2011, 3, 31), 0, 0, 0, 0, 77), 0);
}

TEST_F(CoreStock, AnUnknownPositionCodeCountsOnlyTheUndatedParts)
{
    boxes.AnswerDefault(2);
    EXPECT_DOUBLE_EQ(Pos("XX", D(2010, 5, 10)), 157);
    ASSERT_EQ(boxes.boxes().size(), 2);   // the in part and the out part
    for (const auto& box : boxes.boxes()) {
        EXPECT_TRUE(box.text.startsWith(QStringLiteral("GetPos "))) << box.text.toStdString();
        EXPECT_EQ(box.title, QStringLiteral("Information Message"));
    }
}

TEST_F(CoreStock, DocumentTypeListsAreUsedOnlyWhenTheyAreNumbers)
{
    lib::AppState& s = App::state();
    const QString in = s.strInDocIds;
    s.strInDocIds.clear();
    boxes.AnswerDefault();
    EXPECT_DOUBLE_EQ(Pos("CL", D(2010, 5, 10)), 107);   // no in part
    EXPECT_EQ(boxes.boxes().size(), 1);
    s.strInDocIds = in;
    s.strOutDocIds = QStringLiteral("93) or (1=1");
    boxes.AnswerDefault();
    EXPECT_DOUBLE_EQ(Pos("CL", D(2010, 5, 10)), 357);   // no out part, and nothing else spliced in
    EXPECT_EQ(boxes.boxes().size(), 2);
    EXPECT_TRUE(boxes.Last().text.startsWith(QStringLiteral("GetPos ")));
}

TEST_F(CoreStock, AChangedTypeListCountsFromTheNextPosition)
{
    // The type lists are the state's: one changed between two positions (document types
    // collected again) is the one the next position counts by, and so is the list put back.
    lib::AppState& s = App::state();
    const QString in = s.strInDocIds, out = s.strOutDocIds;
    QStringList withoutPurchase = in.split(QLatin1Char(','));
    withoutPurchase.removeIf([](const QString& id) { return id.trimmed() == QLatin1String("92"); });
    ASSERT_LT(withoutPurchase.size(), in.split(QLatin1Char(',')).size());
    struct Step {
        QString in, out;
        double expected;
    };
    const Step steps[] = {
        {in, out, 307},
        {withoutPurchase.join(QLatin1Char(',')), out, 107},
        {in, out, 307},
        {in, out + QStringLiteral(",92"), 107},   // the purchase both in and out
        {in, out, 307},
    };
    for (const Step& step : steps) {
        s.strInDocIds = step.in;
        s.strOutDocIds = step.out;
        EXPECT_NEAR(Pos("CL", D(2010, 5, 10)), step.expected, 1e-9) << step.in.toStdString() << " / "
                                                                     << step.out.toStdString();
    }
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

TEST_F(CoreStock, MovementsOfAPeriodByClass)
{
    const QDate may1 = D(2010, 5, 1), may31 = D(2010, 5, 31), may10 = D(2010, 5, 10);
    struct Case {
        const char* cls;
        QDate from, to;
        int gdn, unit;
        double expected;
    };
    const Case cases[] = {
        {"REC", may1, may31, 0, 0, 200},   {"STKIN", may1, may31, 0, 0, 200},
        {"ISS", may1, may31, 0, 0, 50},    {"Iss", may1, may31, 0, 0, 50}, {"stkout", may1, may31, 0, 0, 50},
        {"PUR", may1, may31, 0, 0, 200},   {"SAL", may1, may31, 0, 0, 50}, {"DC", may1, may31, 0, 0, 0},
        {"DC", may1, D(2010, 6, 1), 0, 0, 10},
        {"GRN", may1, may31, 0, 0, 0},     {"SRET", may1, may31, 0, 0, 0}, {"PRET", may1, may31, 0, 0, 0},
        {"ISS", may10, may10, 0, 0, 50},   // both days included, times of day too
        {"REC", D(2010, 5, 2), may31, 0, 0, 0},
        {"ISS", may1, may31, 2, 0, 20},    {"ISS", may1, may31, 0, STRIP, 5},
        {"ISS", D(2010, 12, 1), D(2010, 12, 1), 0, 0, 0},   // type 147 is no issue
    };
    for (const Case& c : cases)
        EXPECT_NEAR(lib::P_ReclssQty(c.from, c.to, 1, year(), QString::fromLatin1(c.cls), 1, 1, std::int16_t(c.gdn), 0,
                                     std::int16_t(c.unit)),
                    c.expected, 1e-9)
            << c.cls << " gdn " << c.gdn << " unit " << c.unit;
    EXPECT_TRUE(boxes.boxes().isEmpty());

    boxes.AnswerDefault();
    EXPECT_DOUBLE_EQ(lib::P_ReclssQty(may1, may31, 1, year(), QStringLiteral("XYZ"), 1, 1, 0, 0, 0), 0);
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_TRUE(boxes.Last().text.startsWith(QStringLiteral("P_ReclssQty ")));
}

TEST_F(CoreStock, MovementsOfAPeriodByCatalogueType)
{
    const QDate may1 = D(2010, 5, 1), may31 = D(2010, 5, 31);
    const std::pair<const char*, double> cases[] = {
        {"'SALE'", 50}, {"'PURC', 'SALE'", 250}, {"'DLCH','SALE'", 50}, {"IN", 200}, {"OUT", 50},
        {"'NOPE'", 0},  {"'SALE') or (1=1", 0},
    };
    for (const auto& [list, expected] : cases)
        EXPECT_DOUBLE_EQ(lib::P_ReclssType(may1, may31, 1, year(), 1, 1, QString::fromLatin1(list), 0, 0, 0), expected)
            << list;
    EXPECT_DOUBLE_EQ(lib::P_ReclssType(may1, may31, 1, year(), 1, 1, QStringLiteral("'SALE'"), 2, 0, STRIP), 2);
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

TEST_F(CoreStock, NegativeStockRuleOfTheCompany)
{
    struct Case {
        const char* option;   // character 8 of the option string
        double stock, in, out;
        bool allowed, box;
    };
    const Case cases[] = {
        {"1", 5, 0, 5, true, false}, {"0", 5, 0, 6, true, true}, {"1", 5, 0, 6, false, true},
        {"2", 5, 0, 6, false, false}, {"", 5, 2, 6, true, false}, {"", 5, 0, 6, false, false},
    };
    for (const Case& c : cases) {
        SetCompanyOptions(QStringLiteral("0000000") + QString::fromLatin1(c.option));
        boxes.Clear();
        if (c.box)
            boxes.AnswerDefault();
        EXPECT_EQ(lib::AllowNegStk(App::state().cnSystem, 1, c.stock, c.in, c.out), c.allowed) << c.option << c.out;
        EXPECT_EQ(boxes.boxes().size(), c.box ? 1 : 0) << c.option << c.out;
        if (c.box) {
            EXPECT_EQ(boxes.Last().text, QStringLiteral("Product Stock is going negative."));
            EXPECT_EQ(boxes.Last().title, QStringLiteral("Message"));
            EXPECT_EQ(boxes.Last().icon, ui::vbExclamation);
        }
    }
}

} // namespace stock_position
