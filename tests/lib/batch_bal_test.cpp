// The running batch balance the year file keeps (BatchBal): the batch quantities read through
// it give what the movements alone give, for every date, mode, godown and location, and any
// writer of the movements and headers keeps it equal to a fresh sum.
#include "rates_fixture.h"

#include "lib/BatchQty.h"
#include "schema/Schema.h"

#include <QFile>
#include <gtest/gtest.h>

#include <random>

namespace batch_bal {

const QString kYear = QStringLiteral("QNDATF.MDB");

class BatchBalTest : public RatesDb {
protected:
    // Batches of product 1 in two godowns with opening rows, purchases and sales, a document
    // that does not move stock, shortage and excess entries, rows entered after later ones
    // with earlier dates, and documents changed afterwards (quantity, date, godown, batch,
    // whether they move stock, deleted header and rows).
    void MakeYear()
    {
        b1 = AddBatch(1, QStringLiteral("B1"), QStringLiteral("31/Dec/2012"));
        b2 = AddBatch(1, QStringLiteral("B2"), QStringLiteral("30/Jun/2013"));
        b3 = AddBatch(1, QStringLiteral("B3"), QStringLiteral("30/Jun/2014"));
        AddMove(b1, {99, 1, D(2010, 4, 1), 100});
        AddMove(b1, {99, 1, D(2010, 4, 1), 40, 2});
        AddMove(b2, {99, 1, D(2010, 4, 1), 12.5});
        AddMove(b1, {92, AddDoc(92, D(2010, 4, 2), {{1, 50}}), D(2010, 4, 2), 50});
        AddMove(b1, {92, AddDoc(92, D(2010, 4, 3), {{1, 20}}, QStringLiteral("2")), D(2010, 4, 3), 20});
        sale = AddDoc(93, D(2010, 4, 9), {{1, 30}});
        AddMove(b1, {93, sale, D(2010, 4, 9), 30});
        AddMove(b2, {93, sale, D(2010, 4, 9), 2.5});
        AddMove(b1, {100, 0, D(2010, 4, 6), 7});
        AddMove(b2, {101, 0, D(2010, 4, 7), 3.25, 2});
        AddMove(b1, {191, AddDoc(191, D(2010, 4, 8), {{1, 15}}), D(2010, 4, 8), 15});
        AddMove(b1, {192, AddDoc(192, D(2010, 4, 8), {{1, 15, 1, 0, 0, 0, 2}}), D(2010, 4, 8), 15, 2});
        // Entered afterwards with earlier dates.
        purchase = AddDoc(92, D(2010, 4, 4), {{1, 9}});
        AddMove(b2, {92, purchase, D(2010, 4, 4), 9});
        AddMove(b3, {92, purchase, D(2010, 4, 4), 60});
        AddMove(b1, {93, AddDoc(93, D(2010, 4, 2), {{1, 5}}), D(2010, 4, 2), 5});
        AddMove(b3, {97, AddDoc(97, D(2010, 4, 5), {{1, 4}}), D(2010, 4, 5), 4});
        // Edited: a quantity, a date, a godown, a batch; a header that stops moving stock and
        // one that starts; a header deleted with its rows left behind; a row deleted.
        year().Execute(QStringLiteral("update PrdEntDet set BasQty = 45 where SPId = ? And PrdEntId = ?"), {sale, b1});
        year().Execute(QStringLiteral("update PrdEntDet set DocDate = '2010-04-10' where SPId = ?"), {purchase});
        year().Execute(QStringLiteral("update PrdEntDet set GdnId = 2 where DocId = 100"));
        year().Execute(QStringLiteral("update PrdEntDet set PrdEntId = ? where PrdEntId = ? And DocId = 97"), {b2, b3});
        const std::int64_t stopped = AddDoc(96, D(2010, 4, 3), {{1, 8}});
        AddMove(b3, {96, stopped, D(2010, 4, 3), 8});
        year().Execute(QStringLiteral("update SP set UpStk = '0' where SPId = ?"), {stopped});
        year().Execute(QStringLiteral("update SP set UpStk = '1' where DocId = 92 And UpStk = '2'"));
        const std::int64_t gone = AddDoc(93, D(2010, 4, 6), {{1, 3}});
        AddMove(b3, {93, gone, D(2010, 4, 6), 3});
        AddMove(b3, {95, AddDoc(95, D(2010, 4, 7), {{1, 1}}), D(2010, 4, 7), 1});
        year().Execute(QStringLiteral("delete from SP where SPId = ?"), {gone});
        year().Execute(QStringLiteral("delete from PrdEntDet where DocId = 95"));
        // Rows without a header key: a shortage, an excess, and a sale among rows of its type
        // that keep theirs.
        year().Execute(QStringLiteral("update PrdEntDet set SPId = Null where DocId in (100, 101)"));
        AddMove(b1, {93, 0, D(2010, 4, 5), 2});
        year().Execute(QStringLiteral("update PrdEntDet set SPId = Null where DocId = 93 And SPId = 0"));
    }

    // A copy of the year without the running balance: its reads sum the movements.
    db::Connection& Movements()
    {
        const QString copy = folder() + QStringLiteral("/movements.sdb");
        QFile::remove(copy);
        year().Execute(QStringLiteral("vacuum into ?"), {copy});
        movements.Open(copy);
        for (auto rs = movements.OpenRecordset(
                 QStringLiteral("select name from sqlite_master where type = 'trigger' And tbl_name in ('PrdEntDet', 'SP')"));
             !rs.EOF_(); rs.MoveNext())
            movements.Execute(QStringLiteral("drop trigger ") + rs[0].toString());
        movements.Execute(QStringLiteral("drop table BatchBal"));
        return movements;
    }

    void ExpectKeptTrue()
    {
        const auto differences = schema::CompareKeptTables(year(), kYear);
        ASSERT_TRUE(differences.empty()) << differences.size() << " rows differ, the first of batch "
                                         << differences.front().key[0];
    }

    std::int64_t b1 = 0, b2 = 0, b3 = 0, sale = 0, purchase = 0;
    db::Connection movements;
};

TEST_F(BatchBalTest, EveryReadGivesWhatTheMovementsGiveAtEveryDateModeGodownAndLocation)
{
    MakeYear();
    ExpectKeptTrue();
    db::Connection& ref = Movements();
    std::vector<QDate> dates;
    for (QDate d = D(2010, 3, 31); d <= D(2010, 4, 11); d = d.addDays(1))
        dates.push_back(d);
    dates.push_back(D(2011, 3, 31));
    const struct {
        std::int32_t spId;
        int docId;
    } owners[] = {{0, 93}, {std::int32_t(sale), 93}, {std::int32_t(purchase), 92}, {1, 99}, {0, 100}, {0, 101}};
    int compared = 0;
    for (const QDate& date : dates)
        for (const char* mode : {"OP", "CL", "xx"})
            for (const std::int16_t gdn : {0, 1, 2})
                for (const std::int16_t loc : {0, 1, 3}) {
                    SCOPED_TRACE(date.toString(Qt::ISODate).toStdString() + " " + mode + " godown " +
                                 std::to_string(gdn) + " location " + std::to_string(loc));
                    const QString m = QString::fromLatin1(mode);
                    const auto all = lib::GetProductBatchQtysOrThrow(year(), 1, 1, 1, date, gdn, loc, m);
                    const auto allRef = lib::GetProductBatchQtysOrThrow(ref, 1, 1, 1, date, gdn, loc, m);
                    // Batches named by their ids (b2 left out, so never read).
                    const std::vector<std::int32_t> listedIds{std::int32_t(b3), std::int32_t(b1)};
                    const auto listed = lib::GetListedBatchQtysOrThrow(year(), 1, 1, listedIds, date, gdn, loc, m);
                    const auto listedRef = lib::GetListedBatchQtysOrThrow(ref, 1, 1, listedIds, date, gdn, loc, m);
                    EXPECT_EQ(listed.count(std::int32_t(b2)) + listedRef.count(std::int32_t(b2)), 0u);
                    // Every batch in every godown at once gives each godown's reads.
                    const auto byGodown = lib::GetBatchQtysByGodownOrThrow(year(), 1, 1, date, loc, m);
                    const auto byGodownRef = lib::GetBatchQtysByGodownOrThrow(ref, 1, 1, date, loc, m);
                    for (const std::int64_t b : {b1, b2, b3}) {
                        const auto batch = std::int32_t(b);
                        for (int component = 1; component <= 3; ++component)
                            for (const std::int16_t unit : {0, kBox})
                                EXPECT_NEAR(lib::GetBatchQty(year(), component, 1, 1, batch, date, gdn, loc, unit, m),
                                            lib::GetBatchQty(ref, component, 1, 1, batch, date, gdn, loc, unit, m), 1e-9)
                                    << "batch " << b << " component " << component << " unit " << unit;
                        const lib::BatchQtys q = lib::GetBatchQtysOrThrow(year(), 1, 1, batch, date, gdn, loc, m);
                        const lib::BatchQtys r = lib::GetBatchQtysOrThrow(ref, 1, 1, batch, date, gdn, loc, m);
                        const auto it = all.find(batch), itRef = allRef.find(batch);
                        const lib::BatchQtys p = it == all.end() ? lib::BatchQtys{} : it->second;
                        const lib::BatchQtys pRef = itRef == allRef.end() ? lib::BatchQtys{} : itRef->second;
                        std::vector<std::pair<lib::BatchQtys, lib::BatchQtys>> pairs{{q, r}, {p, pRef}};
                        if (b != b2)
                            for (const auto* named : {&listed, &listedRef}) {
                                const auto n = named->find(batch);
                                pairs.emplace_back(n == named->end() ? lib::BatchQtys{} : n->second, r);
                            }
                        if (gdn > 0)
                            for (const auto* grouped : {&byGodown, &byGodownRef}) {
                                const auto g = grouped->find(lib::BatchGodownKey(batch, gdn));
                                pairs.emplace_back(g == grouped->end() ? lib::BatchQtys{} : g->second, r);
                            }
                        for (const auto& [got, want] : pairs) {
                            EXPECT_NEAR(got.opening, want.opening, 1e-9) << "batch " << b;
                            EXPECT_NEAR(got.inward, want.inward, 1e-9) << "batch " << b;
                            EXPECT_NEAR(got.outward, want.outward, 1e-9) << "batch " << b;
                        }
                        if (m == QLatin1String("CL")) {
                            // Two dates in one read, either way round, with and without the
                            // running balance.
                            for (const QDate& other : {D(2010, 4, 5), D(2011, 3, 31)})
                                for (db::Connection* cn : {&year(), &ref}) {
                                    const auto [at, atOther] =
                                        lib::GetBatchQtysAtTwoOrThrow(*cn, 1, 1, batch, date, other, gdn, loc);
                                    const lib::BatchQtys o = lib::GetBatchQtysOrThrow(ref, 1, 1, batch, other, gdn, loc, m);
                                    for (const auto& [got, want] : {std::pair{at, r}, std::pair{atOther, o}}) {
                                        EXPECT_NEAR(got.opening, want.opening, 1e-9) << "batch " << b << " and " << other.day();
                                        EXPECT_NEAR(got.inward, want.inward, 1e-9) << "batch " << b << " and " << other.day();
                                        EXPECT_NEAR(got.outward, want.outward, 1e-9) << "batch " << b << " and " << other.day();
                                    }
                                }
                            for (const auto& o : owners)
                                EXPECT_NEAR(lib::BatchAvailableOrThrow(year(), 1, 1, batch, date, gdn, loc, o.spId, o.docId),
                                            lib::BatchAvailableOrThrow(ref, 1, 1, batch, date, gdn, loc, o.spId, o.docId),
                                            1e-9)
                                    << "batch " << b << " owner " << o.spId << "/" << o.docId;
                            EXPECT_EQ(lib::BatchCoversIssuesOrThrow(year(), 1, 1, batch, date, gdn, loc),
                                      lib::BatchCoversIssuesOrThrow(ref, 1, 1, batch, date, gdn, loc))
                                << "batch " << b;
                        }
                        ++compared;
                    }
                }
    EXPECT_EQ(compared, int(dates.size()) * 3 * 3 * 3 * 3);
    // The fixture is not trivial: the balances differ by date, godown and batch.
    EXPECT_DOUBLE_EQ(lib::GetBatchQtysOrThrow(year(), 1, 1, std::int32_t(b1), D(2011, 3, 31), 0, 0, "CL").balance(),
                     100 + 40 + 50 + 20 - 45 - 7 - 15 + 15 - 5);
    EXPECT_DOUBLE_EQ(lib::GetBatchQtysOrThrow(year(), 1, 1, std::int32_t(b3), D(2011, 3, 31), 0, 0, "CL").balance(),
                     60);
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

// Any writer (here plain SQL, as another SQLite client would write) keeps the balance equal to
// a fresh sum of the movements after every change: headers and movements inserted, changed in
// any counted column, moved between batches, godowns and headers, and deleted.
TEST_F(BatchBalTest, RandomSavesEditsAndDeletesKeepTheBalanceEqualToAFreshSum)
{
    std::mt19937 rng(4511);
    const auto pick = [&](int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(rng)); };
    std::vector<std::int64_t> batches;
    for (int i = 0; i < 6; ++i)
        batches.push_back(AddBatch(1, QStringLiteral("R%1").arg(i), QStringLiteral("31/Dec/2013")));
    const int docIds[] = {99, 92, 93, 94, 95, 96, 97, 100, 101, 117, 118, 120, 147, 191, 192, 210, 7};
    const db::Value gdns[] = {db::Value(1), db::Value(2), db::Value(), db::Value(0)};
    const QString columns[] = {QStringLiteral("BasQty"), QStringLiteral("DocDate"), QStringLiteral("GdnId"),
                               QStringLiteral("LocId"),  QStringLiteral("PrdEntId"), QStringLiteral("DocId"),
                               QStringLiteral("SPId"),   QStringLiteral("NewId"),    QStringLiteral("PrdQty")};
    // A key of the table's rows, or now and then one that no row has.
    const auto anyRow = [&](const QString& table, const QString& key) -> db::Value {
        const int count = int(year().OpenRecordset(QStringLiteral("select count(*) from ") + table)[0].toInt());
        if (count == 0 || pick(20) == 0)
            return 100000 + pick(5);
        auto rs = year().OpenRecordset(QStringLiteral("select %1 from %2 order by %1 limit 1 offset ?").arg(key, table),
                                       {pick(count)});
        return rs[0];
    };
    const auto randomValue = [&](const QString& column) -> db::Value {
        if (column == QLatin1String("BasQty") || column == QLatin1String("PrdQty"))
            return pick(10) == 0 ? db::Value() : db::Value(double(pick(400)) / 4);
        if (column == QLatin1String("DocDate"))
            return pick(12) == 0 ? db::Value() : db::Value(D(2010, 4, 1).addDays(pick(40)));
        if (column == QLatin1String("GdnId") || column == QLatin1String("LocId"))
            return gdns[pick(4)];
        if (column == QLatin1String("PrdEntId"))
            return batches[std::size_t(pick(int(batches.size())))];
        if (column == QLatin1String("DocId"))
            return docIds[pick(int(std::size(docIds)))];
        if (column == QLatin1String("SPId"))
            return anyRow(QStringLiteral("SP"), QStringLiteral("SPId"));
        return db::Value(pick(8) == 0 ? 2 : 1);
    };
    int changes = 0;
    for (int step = 0; step < 400; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        switch (pick(8)) {
        case 0: {   // a document with a few movements
            const int docId = docIds[pick(int(std::size(docIds)))];
            const std::int64_t sp = AddDoc(docId, D(2010, 4, 1).addDays(pick(40)), {{1, 1}},
                                           pick(3) == 0 ? QStringLiteral("2") : QStringLiteral("1"));
            for (int n = 1 + pick(4); n > 0; --n)
                AddMove(batches[std::size_t(pick(int(batches.size())))],
                        {docId, sp, D(2010, 4, 1).addDays(pick(40)), double(1 + pick(40)) / 2, 1 + pick(2)});
            break;
        }
        case 1:
        case 2: {   // a movement changed in one column
            const QString column = columns[pick(int(std::size(columns)))];
            year().Execute(QStringLiteral("update PrdEntDet set %1 = ? where PrdEntDetId = ?").arg(column),
                           {randomValue(column), anyRow(QStringLiteral("PrdEntDet"), QStringLiteral("PrdEntDetId"))});
            break;
        }
        case 3:   // a header that starts or stops moving stock
            year().Execute(QStringLiteral("update SP set UpStk = ? where SPId = ?"),
                           {pick(2) == 0 ? QStringLiteral("1") : QStringLiteral("0"),
                            anyRow(QStringLiteral("SP"), QStringLiteral("SPId"))});
            break;
        case 4:   // a header given another key, leaving its movements and taking others
            year().Execute(QStringLiteral("update SP set SPId = (select max(SPId) + 1 + ? from SP) where SPId = ?"),
                           {pick(2), anyRow(QStringLiteral("SP"), QStringLiteral("SPId"))});
            break;
        case 5:   // a document deleted whole, or its header alone
            if (const db::Value sp = anyRow(QStringLiteral("SP"), QStringLiteral("SPId")); pick(2) == 0) {
                year().Execute(QStringLiteral("delete from PrdEntDet where SPId = ?"), {sp});
                year().Execute(QStringLiteral("delete from SP where SPId = ?"), {sp});
            } else {
                year().Execute(QStringLiteral("delete from SP where SPId = ?"), {sp});
            }
            break;
        case 6:   // a movement deleted
            year().Execute(QStringLiteral("delete from PrdEntDet where PrdEntDetId = ?"),
                           {anyRow(QStringLiteral("PrdEntDet"), QStringLiteral("PrdEntDetId"))});
            break;
        case 7:   // a batch's rows moved to another batch at once
            year().Execute(QStringLiteral("update PrdEntDet set PrdEntId = ? where PrdEntId = ?"),
                           {batches[std::size_t(pick(int(batches.size())))], batches[std::size_t(pick(int(batches.size())))]});
            break;
        }
        ++changes;
        ExpectKeptTrue();
        if (HasFatalFailure())
            return;
    }
    EXPECT_EQ(changes, 400);
    EXPECT_GT(year().OpenRecordset(QStringLiteral("select count(*) from BatchBal where Qty <> 0"))[0].toInt(), 0);
}

// The data checks find a balance changed behind the triggers' back and sum it afresh.
TEST_F(BatchBalTest, TheDataCheckReportsADifferenceAndRebuildsTheBalance)
{
    MakeYear();
    year().Execute(QStringLiteral("update BatchBal set Qty = Qty + 1, InQty = InQty + 1 where PrdEntId = ? And GdnId = 1"),
                   {b1});
    year().Execute(QStringLiteral("delete from BatchBal where PrdEntId = ?"), {b3});
    const auto differences = schema::CompareKeptTables(year(), kYear);
    ASSERT_EQ(differences.size(), 2u);
    EXPECT_EQ(differences[0].key, (std::vector<std::int64_t>{b1, 1, 1, 1, 1}));
    EXPECT_DOUBLE_EQ(differences[0].stored[3] - differences[0].fresh[3], 1);
    EXPECT_EQ(differences[1].key[0], b3);
    EXPECT_DOUBLE_EQ(differences[1].stored[3], 0);
    std::vector<std::pair<int, int>> steps;
    schema::RebuildKeptTables(year(), kYear, [&](int done, int total) { steps.emplace_back(done, total); });
    ExpectKeptTrue();
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps.front().first, 0);
    EXPECT_EQ(steps.back().first, steps.back().second);
}

} // namespace batch_bal
