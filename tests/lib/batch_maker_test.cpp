// The batch of a receipt line: found by product, number and expiry (an empty expiry takes the
// product's batch of that number) or created once, with its key read inside the save's transaction, and taken
// back with the save when the save fails. Each case runs on both makers: MakeBatch, one line at
// a time, and BatchBook, which reads a product's batches once for a save of many lines (or
// every product's at once) and must find and make exactly the same batches.

#include "core_fixture.h"
#include "lib/BatchMaker.h"
#include "lib/CompanySave.h"
#include "lib/PrdDocVal.h"
#include "platform/db/Transaction.h"

#include <optional>

namespace batch_maker {

// The maker a case runs on.
enum Maker { kMakeBatch, kBook, kBookOfAll };

class BatchMaker : public CoreDb, public ::testing::WithParamInterface<Maker> {
protected:
    void SetUp() override
    {
        CoreDb::SetUp();
        App::state().strMasterPath = path(QStringLiteral("M1.sdb"));
        year().Execute(QStringLiteral("insert into PrdEnt (PrdEntId, NewId, PrdId, RgEntNo, RgPgNo) values "
                                      "(1, 1, 5, 'AB12', '31/Mar/2012'), (2, 1, 5, 'CD34', ''), "
                                      "(3, 2, 5, 'EF56', '31/Mar/2012'), (4, 1, 6, 'EF56', '31/Mar/2012')"));
    }

    // A new save: BatchBook starts from what the file holds.
    void Fresh()
    {
        book_.reset();
        if (GetParam() != kMakeBatch)
            book_.emplace(year(), 1);
        if (GetParam() == kBookOfAll)
            book_->KeepAll();
    }
    lib::MadeBatch Make(const char* batch, const char* expiry, std::int32_t prdId = 5)
    {
        const lib::ReceiptBatch line{prdId, QString::fromUtf8(batch), QString::fromUtf8(expiry)};
        return book_ ? book_->Make(line) : lib::MakeBatch(year(), 1, line);
    }
    // The stored batch: "number|expiry|ext3|ext4|ext5|company|product", "" when there is none.
    QString Row(std::int32_t prdEntId)
    {
        auto rs = year().OpenRecordset(QStringLiteral("select RgEntNo || '|' || RgPgNo || '|' || ifnull(PrdExt3, 'null') "
                                                      "|| '|' || ifnull(PrdExt4, 'null') || '|' || ifnull(PrdExt5, "
                                                      "'null') || '|' || NewId || '|' || PrdId from PrdEnt where "
                                                      "PrdEntId = ?"),
                                       {prdEntId});
        return rs.EOF_() ? QString() : rs[0].toString();
    }
    std::optional<lib::BatchBook> book_;

    std::int64_t Batches() { return year().OpenRecordset(QStringLiteral("select count(*) from PrdEnt"))[0].toInt(); }
};

TEST_P(BatchMaker, FindsTheBatchOfTheProductAndCompanyElseCreatesIt)
{
    struct Case {
        const char* batch;
        const char* expiry;
        std::int32_t prdId;
        std::int32_t found;    // 0: created
        const char* stored;    // what a created batch holds
    };
    const Case cases[] = {
        {"AB12", "31/Mar/2012", 5, 1, ""},
        {" ab12 ", "2012-03-31", 5, 1, ""},   // blanks and case, and another form of the day
        {"Ab12", "31/03/2012", 5, 1, ""},
        {"cd34", "", 5, 2, ""},               // an empty expiry matches the batch without one
        {"CD34 ", "   ", 5, 2, ""},
        {"AB12", "30/Apr/2012", 5, 0, "AB12|30/Apr/2012||||1|5"},   // another expiry is another batch
        {"ab12 ", "", 5, 1, ""},   // a number the product has, typed without expiry, is that batch
        {"CD34", "2012-03-31", 5, 0, "CD34|31/Mar/2012||||1|5"},
        {"AB12", "", 6, 0, "AB12|||||1|6"},                         // another product's number
        {"EF56", "31/Mar/2012", 5, 0, "EF56|31/Mar/2012||||1|5"},   // another company's and product's
        {" gh78 ", "2013-01-15", 7, 0, "gh78|15/Jan/2013||||1|7"},   // kept as typed, trimmed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.batch) + " " + c.expiry);
        db::Transaction save(year());
        Fresh();
        const lib::MadeBatch made = Make(c.batch, c.expiry, c.prdId);
        EXPECT_EQ(made.expiry, Row(made.prdEntId).section(QLatin1Char('|'), 1, 1)) << "the batch's own expiry";
        if (c.found) {
            EXPECT_EQ(made.prdEntId, c.found);
            EXPECT_FALSE(made.created);
            EXPECT_EQ(Batches(), 4);
        } else {
            EXPECT_EQ(made.prdEntId, 5) << "Max + 1";
            EXPECT_TRUE(made.created);
            EXPECT_EQ(Row(made.prdEntId), QLatin1String(c.stored));
        }
        // rolled back: each case starts from the four batches
    }
    EXPECT_EQ(Batches(), 4);
    EXPECT_EQ(Row(1), QStringLiteral("AB12|31/Mar/2012|null|null|null|1|5")) << "a batch found is left as it is";
}

TEST_P(BatchMaker, ABatchIsCreatedOnceAndFoundAfterwards)
{
    struct Case {
        const char* number;
        const char* typedAgain;   // the same number as a second line types it
        const char* expiry;
    };
    for (const Case& c : {Case{"N1", "n1 ", "2012-05-31"}, Case{"N2", " N2", ""}}) {
        const char* const number = c.number;
        const char* const expiry = c.expiry;
        SCOPED_TRACE(expiry);
        std::int32_t id = 0;
        {
            db::Transaction save(year());
            Fresh();
            const lib::MadeBatch first = Make(number, expiry);
            // A second line of the same save, and one without the expiry.
            const lib::MadeBatch second = Make(c.typedAgain, expiry);
            EXPECT_EQ(Make(number, "").prdEntId, first.prdEntId);
            EXPECT_TRUE(first.created);
            EXPECT_FALSE(second.created);
            EXPECT_EQ(second.prdEntId, first.prdEntId);
            id = first.prdEntId;
            save.Commit();
        }
        db::Transaction later(year());
        Fresh();
        const lib::MadeBatch again = Make(number, expiry);
        EXPECT_FALSE(again.created);
        EXPECT_EQ(again.prdEntId, id);
    }
    EXPECT_EQ(Batches(), 6);
}

TEST_P(BatchMaker, AnExpiryWithoutADateOrAMissingTransactionIsRefused)
{
    Fresh();
    {
        db::Transaction save(year());
        try {
            Make("N1", "soon");
            ADD_FAILURE() << "no error";
        } catch (const db::DbError& e) {
            EXPECT_EQ(e.description(), QStringLiteral("Type mismatch"));
        }
    }
    // Max + 1 outside a transaction is no key: another computer may take it meanwhile.
    EXPECT_THROW(Make("N1", "2012-05-31"), db::DbError);
    EXPECT_EQ(Batches(), 4);
}

TEST_P(BatchMaker, AFailureLaterInTheSaveTakesTheNewBatchBack)
{
    try {
        auto tr = lib::BeginCompanySave();
        Fresh();
        EXPECT_TRUE(Make("N1", "2012-05-31").created);
        year().Execute(QStringLiteral("insert into PrdEnt (PrdEntId) values (1)"));   // a later write fails
        tr.Commit();
        ADD_FAILURE() << "no error";
    } catch (const db::DbError&) {
    }
    EXPECT_EQ(Batches(), 4);

    auto tr = lib::BeginCompanySave();
    Fresh();
    const lib::MadeBatch made = Make("N1", "2012-05-31");
    EXPECT_TRUE(made.created);
    EXPECT_EQ(made.prdEntId, 5);
    tr.Commit();
    EXPECT_EQ(Row(5), QStringLiteral("N1|31/May/2012||||1|5"));
}

TEST_P(BatchMaker, TheFirstMatchingBatchIsFoundAsTheLookUpFindsIt)
{
    // Batches other programs wrote: blanks kept, other case, letters beyond ASCII, and two
    // stored numbers that are one batch by the rule (the first, by key, is the one), also when
    // the later one keeps the expiry in the very text a batch is made with.
    year().Execute(QStringLiteral("insert into PrdEnt (PrdEntId, NewId, PrdId, RgEntNo, RgPgNo) values "
                                  "(20, 1, 8, '  zz9 ', '31/Mar/2012'), (21, 1, 8, 'ZZ9', '2012-03-31'), "
                                  "(22, 1, 8, 'bä1', '15/Jan/2013'), (23, 1, 8, 'BÄ1', ''), "
                                  "(24, 1, 8, 'ZZ9', '01/Apr/2012'), (25, 1, 8, 'QQ1', ' 2012-06-30'), "
                                  "(26, 1, 8, 'QQ1', '30/Jun/2012'), (27, 1, 8, 'QQ2', '30/Jun/2012 ')"));
    struct Case {
        const char* batch;
        const char* expiry;
        std::int32_t found;
        std::int32_t taken = -1;   // the maker's batch where the look-up finds none
    };
    const Case cases[] = {
        {"zz9", "31/Mar/2012", 20}, {"ZZ9 ", "2012-04-01", 24}, {"BÄ1", "2013-01-15", 22},
        {"bä1", "", 23},   // without an expiry: the number's batch without one
        {"ZZ9", "", 0, 20},   // else its first
        {"qq1", "30/Jun/2012", 25}, {"QQ1", "2012-06-30", 25}, {"qq2", "30/06/2012", 27},
    };
    db::Transaction save(year());
    Fresh();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.batch);
        const std::int32_t lookUp =
            lib::GetPrdEntIdOrThrow(8, 1, QString::fromUtf8(c.batch), QString::fromUtf8(c.expiry), year());
        EXPECT_EQ(lookUp, c.found);
        const lib::MadeBatch made = Make(c.batch, c.expiry, 8);
        const std::int32_t taken = c.taken >= 0 ? c.taken : c.found;
        EXPECT_EQ(made.created, taken == 0);
        if (taken) {
            EXPECT_EQ(made.prdEntId, taken);
        }
    }
    EXPECT_EQ(lib::BatchOfNumberOrThrow(year(), 1, 8, QStringLiteral(" zz9")).prdEntId, 20);
    EXPECT_EQ(lib::BatchOfNumberOrThrow(year(), 1, 8, QStringLiteral(" zz9")).expiry, QStringLiteral("31/Mar/2012"));
    EXPECT_EQ(lib::BatchOfNumberOrThrow(year(), 1, 8, QStringLiteral("YY1")).prdEntId, 0);
}

std::string MakerName(const ::testing::TestParamInfo<Maker>& info)
{
    static const char* const kNames[] = {"MakeBatch", "BatchBook", "BatchBookOfAll"};
    return kNames[info.param];
}

INSTANTIATE_TEST_SUITE_P(Makers, BatchMaker, ::testing::Values(kMakeBatch, kBook, kBookOfAll), MakerName);

// Older data's expiries that hold no date, matched by their text (trimmed, in any case) as a
// carried batch's line asks for them, and a day in another form still matched as a day: the
// first batch by key of the same expiry, whether or not its text is the one asked.
class BatchBookTexts : public CoreDb {};

TEST_F(BatchBookTexts, AnExpiryKeptAsTextIsMatchedByItsTextAndADayByItsDay)
{
    year().Execute(QStringLiteral("insert into PrdEnt (PrdEntId, NewId, PrdId, RgEntNo, RgPgNo) values "
                                  "(30, 1, 9, 'T1', ' Lot A'), (31, 1, 9, 'T1', 'LOT A'), (32, 1, 9, 'T2', 'LOT B'), "
                                  "(33, 1, 9, 'T3', '31/03/2012'), (34, 1, 9, 'T3', '31/Mar/2012')"));
    const struct {
        const char* batch;
        const char* expiry;
        std::int32_t found;   // 0: made
    } cases[] = {{"t1", "LOT A", 30}, {"T1", " lot a ", 30}, {"t2", "lot b", 32}, {"T2", "LOT C", 0},
                 {"t3", "2012-03-31", 33}, {"T3", "31/Mar/2012", 33}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.batch) + " " + c.expiry);
        for (const bool all : {false, true}) {
            db::Transaction save(year());   // rolled back: each book starts from the five batches
            lib::BatchBook book(year(), 1);
            if (all)
                book.KeepAll();
            const lib::ReceiptBatch line{9, QString::fromUtf8(c.batch), QString::fromUtf8(c.expiry), true};
            EXPECT_EQ(book.Find(line), c.found);
            const lib::MadeBatch made = book.Make(line);
            EXPECT_EQ(made.created, c.found == 0);
            if (c.found) {
                EXPECT_EQ(made.prdEntId, c.found);
            }
        }
    }
}

// The expiry a batch keeps: any date's text written "dd/MMM/yyyy" as Qt writes it, days and
// years padded, blanks trimmed.
TEST(BatchExpiryText, IsTheDateWrittenDayMonthNameYear)
{
    const struct {
        const char* typed;
        QDate day;
    } cases[] = {
        {"2026-12-31", QDate(2026, 12, 31)}, {" 05/01/2027 ", QDate(2027, 1, 5)}, {"5/feb/2028", QDate(2028, 2, 5)},
        {"29/Feb/2028", QDate(2028, 2, 29)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(lib::BatchExpiryText(QString::fromLatin1(c.typed)), c.day.toString(QStringLiteral("dd/MMM/yyyy")))
            << c.typed;
    EXPECT_EQ(lib::BatchExpiryText(QStringLiteral("  ")), QString());
    EXPECT_EQ(lib::BatchExpiryText(QStringLiteral(" LOT A "), true), QStringLiteral("LOT A"));
}

} // namespace batch_maker
