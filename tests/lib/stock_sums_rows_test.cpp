// Rows written many a statement with their texts bound as their owners' UTF-8 bytes: every row
// in the order given whatever their count (full statements, the last few one a statement),
// texts shared by rows, empty and not ASCII, kept as written; a failing row throws.

#include "lib/StockSumsRows.h"
#include "platform/db/Connection.h"
#include "platform/db/Damage.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class SharedTextRowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        cn_.Open(dir_.filePath(QStringLiteral("W.sdb")), true);
        cn_.Execute(QStringLiteral("Create Table T (TId INTEGER PRIMARY KEY, K int Unique, Name text, Amt real, "
                                   "Fixed int)"));
    }
    // Writes rows with keys `keys`, names taking turns over the texts, amounts key / 4.
    void Write(const std::vector<std::int64_t>& keys)
    {
        lib::stock::SharedTextRows rows(cn_, QStringLiteral("Insert into T (K, Name, Amt, Fixed) values "),
                                        QStringLiteral("(?, ?, ?, 7)"), 3);
        for (std::size_t i = 0; i < keys.size(); ++i) {
            rows.Int(keys[i]);
            rows.Text(texts_[i % texts_.size()]);
            rows.Real(double(keys[i]) / 4);
            rows.EndRow();
        }
        rows.Flush();
    }
    std::int64_t Count()
    {
        auto rs = cn_.OpenRecordset(QStringLiteral("Select count(*) from T"));
        return rs[0].toInt();
    }

    QTemporaryDir dir_;
    db::Connection cn_;
    const std::vector<QByteArray> texts_{QStringLiteral("PARACETAMOL 500").toUtf8(), QByteArray(),
                                         QString::fromUtf8("पैरासिटामोल").toUtf8()};
};

TEST_F(SharedTextRowsTest, EveryRowInOrderWhateverItsCount)
{
    const int n = lib::stock::SharedTextRows::kBatch;
    for (const int count : {0, 1, n - 1, n, n + 1, 2 * n + 5}) {
        SCOPED_TRACE(testing::Message() << count << " rows");
        cn_.Execute(QStringLiteral("Delete from T"));
        std::vector<std::int64_t> keys;
        for (int i = 0; i < count; ++i)
            keys.push_back(1000 - i);
        Write(keys);
        auto rs = cn_.OpenRecordset(QStringLiteral("Select K, Name, typeof(Name), Amt, Fixed from T Order By TId"));
        int i = 0;
        for (; !rs.EOF_(); rs.MoveNext(), ++i) {
            ASSERT_LT(i, count);
            EXPECT_EQ(rs[0].toInt(), 1000 - i);
            EXPECT_EQ(rs[1].toString(), QString::fromUtf8(texts_[std::size_t(i) % texts_.size()]));
            EXPECT_EQ(rs[2].toString(), QStringLiteral("text"));   // an empty text is '', not Null
            EXPECT_DOUBLE_EQ(rs[3].toDouble(), double(1000 - i) / 4);
            EXPECT_EQ(rs[4].toInt(), 7);
        }
        EXPECT_EQ(i, count);
    }
}

// A row the table refuses, in a full statement or among the last few, throws; inside a
// transaction rolled back nothing stays.
TEST_F(SharedTextRowsTest, ARefusedRowThrowsAndItsTransactionKeepsNothing)
{
    const int n = lib::stock::SharedTextRows::kBatch;
    for (const int twice : {3, n + 2}) {
        SCOPED_TRACE(testing::Message() << "key repeated at row " << twice);
        std::vector<std::int64_t> keys;
        for (int i = 0; i < n + 5; ++i)
            keys.push_back(i == twice ? 0 : i);
        {
            db::Transaction tr(cn_);
            EXPECT_THROW(Write(keys), db::DbError);
        }
        EXPECT_EQ(Count(), 0);
    }
}

// A file found damaged in the session takes no more rows from the writer, as it takes none from
// a statement run through the connection.
TEST_F(SharedTextRowsTest, AFileFoundDamagedTakesNoRow)
{
    db::MarkDamaged(cn_.Path(), QStringLiteral("database disk image is malformed"));
    EXPECT_THROW(Write({1, 2, 3}), db::DbError);
    db::ForgetDamage();
    EXPECT_EQ(Count(), 0);
    Write({1, 2, 3});
    EXPECT_EQ(Count(), 3);
}

} // namespace
