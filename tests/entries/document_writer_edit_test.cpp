// The document writer's edit: a saved sale or purchase written over its stored rows in place
// leaves the same rows and the same kept tables (batch balances, first and latest inward
// lines) as the document deleted and saved anew, writes only the rows whose values changed,
// and a failure at any statement of the edit leaves every file as it was.

#include "entries/document/TradeDocWriter.h"
#include "lib/AppState.h"
#include "lib/CompanySave.h"
#include "lib/DocIds.h"
#include "sales_fixture.h"
#include "schema/Schema.h"
#include "support/Atomicity.h"

#include <gtest/gtest.h>
#include <cctype>
#include <ostream>
#include <tuple>

using namespace entries;

namespace writeredit {

// A line as typed: the product (1 keeps batches, 2 does not), the batch (0, 1 or 2 of the
// fixture's three of product 1), the godown, the quantity and the rate.
struct Line {
    std::int32_t prdId = 1;
    int batch = 0;
    std::int32_t gdnId = 1;
    double qty = 0;
    double rate = 10;
};

struct Case {
    const char* name;
    std::vector<Line> before, after;
    int movesWritten;   // movement rows the edit inserts, updates or deletes
};

const Case kCases[] = {
    {"nothing changed", {{1, 0, 1, 5}, {1, 1, 1, 3}}, {{1, 0, 1, 5}, {1, 1, 1, 3}}, 0},
    {"quantity changed", {{1, 0, 1, 5}, {1, 1, 1, 3}}, {{1, 0, 1, 7}, {1, 1, 1, 3}}, 1},
    {"rate changed", {{1, 0, 1, 5}, {1, 1, 1, 3}}, {{1, 0, 1, 5, 12}, {1, 1, 1, 3}}, 1},
    {"batch changed", {{1, 0, 1, 5}, {1, 1, 1, 3}}, {{1, 2, 1, 5}, {1, 1, 1, 3}}, 2},
    {"godown changed", {{1, 0, 1, 5}, {1, 1, 1, 3}}, {{1, 0, 2, 5}, {1, 1, 1, 3}}, 2},
    // The third line's rows move up to the second's keys; its batch differs, so its movement
    // is written anew and the second's goes with the third's.
    {"a line removed", {{1, 0, 1, 5}, {1, 1, 1, 3}, {1, 2, 1, 4}}, {{1, 0, 1, 5}, {1, 2, 1, 4}}, 3},
    {"the last line removed", {{1, 0, 1, 5}, {1, 1, 1, 3}}, {{1, 0, 1, 5}}, 1},
    {"a line added", {{1, 0, 1, 5}}, {{1, 0, 1, 5}, {1, 1, 2, 3}}, 1},
    {"the same batch twice", {{1, 0, 1, 2}}, {{1, 0, 1, 2}, {1, 0, 1, 4, 12}}, 1},
    {"of the same batch twice one left", {{1, 0, 1, 2}, {1, 0, 1, 4}}, {{1, 0, 1, 4}}, 2},
    {"a line without batch changed", {{1, 0, 1, 5}, {2, 0, 1, 3}}, {{1, 0, 1, 5}, {2, 0, 1, 6}}, 0},
    {"a batch line becomes one without", {{1, 0, 1, 5}, {1, 1, 1, 3}}, {{1, 0, 1, 5}, {2, 0, 1, 3}}, 1},
};

struct Kind {
    const char* name;
    int docId;
};
const Kind kKinds[] = {{"sale", lib::doc::kWholesale}, {"purchase", lib::doc::kPurchase}};

void PrintTo(const Kind& k, std::ostream* os)
{
    *os << k.name;
}
void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

class WriterEdit : public SalesDb, public ::testing::WithParamInterface<std::tuple<Kind, Case>> {
protected:
    void SetUp() override
    {
        SalesDb::SetUp();
        batches = {batch, AddBatch(1, QStringLiteral("B2"), QStringLiteral("31/Jan/2013")),
                   AddBatch(1, QStringLiteral("B3"), QStringLiteral("28/Feb/2013"))};
        // Every batch holds enough in both godowns for any sale of the cases.
        for (const std::int32_t b : batches)
            for (const std::int32_t gdn : {1, 2})
                year().Execute(QStringLiteral("insert into PrdEntDet (PrdEntDetId, PrdEntId, NewId, OldId, GdnId, LocId, "
                                              "DocId, SPId, DocDate, PrdQty, UnitId, BasQty, Rate1, Rate2) values ((select "
                                              "max(PrdEntDetId) + 1 from PrdEntDet), ?, 1, 1, ?, 1, 99, 0, ?, 100, 1, "
                                              "100, 8, 9)"),
                               {b, gdn, QDate(2010, 4, 1)});
    }

    TradeDoc Doc(int docId, const std::vector<Line>& lines, std::int32_t no)
    {
        TradeDoc d;
        d.stamp = DocStamp::Current(docId, QDate(2010, 5, 3), QStringLiteral("A"), no, 1, 0);
        d.sp.act1Id = kParty;
        d.sf1 = SF1Row{};
        int srNo = 0;
        for (const Line& x : lines) {
            TradeDocLine l;
            l.det.srNo = l.sf2.srNo = ++srNo;
            l.det.prdId = l.sf2.prdId = x.prdId;
            l.det.qty = l.sf2.qty = l.det.basQty = l.sf2.basQty = x.qty;
            l.det.rate = l.sf2.rate = l.det.basRate = l.sf2.basRate = x.rate;
            l.det.pGdnId = l.sf2.pGdnId = x.gdnId;
            if (x.prdId == 1) {
                PrdEntDetRow b;
                b.prdEntId = batches[std::size_t(x.batch)];
                b.gdnId = x.gdnId;
                b.prdQty = b.basQty = x.qty;
                b.prdRate = b.basRate = x.rate;
                b.rate1 = x.rate;
                b.rate2 = x.rate + 1;
                l.batch = b;
            }
            d.lines.push_back(l);
        }
        return d;
    }

    TradeDocKeys Save(const TradeDoc& d, TradeDocKeys keys = {})
    {
        auto tr = lib::BeginCompanySave();
        EXPECT_FALSE(WriteTradeDoc(year(), d, keys));
        tr.Commit();
        return keys;
    }

    // The rows of the statement as text, the columns named in `skip` left out.
    QStringList Rows(const QString& sql, const db::Params& params, const QStringList& skip = {})
    {
        QStringList out;
        for (auto rs = year().OpenRecordset(sql, params); !rs.EOF_(); rs.MoveNext()) {
            QStringList cells;
            for (int c = 0; c < rs.FieldCount(); ++c)
                if (!skip.contains(rs.FieldNames()[c], Qt::CaseInsensitive))
                    cells << rs.FieldNames()[c] + QLatin1Char('=') + rs[c].toString();
            out << cells.join(QLatin1Char(' '));
        }
        return out;
    }

    // What the document and the year's kept tables hold, without the keys a save takes anew:
    // the document's header, lines, stock lines and movements (each by its line's number), the
    // batch balances, and each place's first and latest inward line by its document and line.
    QStringList Held(const TradeDocKeys& keys)
    {
        QStringList held;
        held << Rows(QStringLiteral("select * from SP where SPId = ?"), {keys.spId}, {QStringLiteral("SPId")});
        held << Rows(QStringLiteral("select * from SPDet where SPId = ? order by SrNo, SPDetId"), {keys.spId},
                     {QStringLiteral("SPDetId"), QStringLiteral("SPId")});
        held << Rows(QStringLiteral("select * from SF2 where SF1Id = ? order by SrNo, SF2Id"), {keys.sf1Id},
                     {QStringLiteral("SF2Id"), QStringLiteral("SF1Id")});
        held << Rows(QStringLiteral("select d.*, l.SrNo as LineNo, t.SrNo as StockLineNo from PrdEntDet d left join "
                                    "SPDet l on l.SPDetId = d.SPDetId left join SF2 t on t.SF2Id = d.SF2Id where "
                                    "d.SPId = ? and d.DocId = ? order by l.SrNo, d.PrdEntDetId"),
                     {keys.spId, DocId()},
                     {QStringLiteral("PrdEntDetId"), QStringLiteral("SPId"), QStringLiteral("SPDetId"),
                      QStringLiteral("SF1Id"), QStringLiteral("SF2Id")});
        held << Rows(QStringLiteral("select * from BatchBal order by PrdEntId, NewId, OldId, GdnId, LocId"), {});
        const QString line = QStringLiteral("%1.DocId, %1.DocNo, %1.SPId = 0 as Opening, (select SrNo from SPDet "
                                            "where SPDetId = %1.SPDetId) as Line");
        held << Rows(QStringLiteral("select b.PrdEntId, b.NewId, b.OldId, b.GdnId, b.LocId, ") +
                         line.arg(QStringLiteral("f")) + QStringLiteral(", ") + line.arg(QStringLiteral("l")) +
                         QStringLiteral(" from BatchInward b join PrdEntDet f on f.PrdEntDetId = b.FirstId join "
                                        "PrdEntDet l on l.PrdEntDetId = b.LastId order by 1, 2, 3, 4, 5"),
                     {});
        for (const schema::KeptDifference& d : schema::CompareKeptTables(year(), QStringLiteral("QNDATF.MDB")))
            held << QStringLiteral("kept table differs from its sum: ") + d.table;
        return held;
    }

    int DocId() const { return std::get<0>(GetParam()).docId; }

    // Counts the rows of the lines' tables that statements insert, update or delete.
    void CountWrites()
    {
        year().Execute(QStringLiteral("create temp table Written (Tbl text)"));
        for (const char* table : {"SPDet", "SF2", "PrdEntDet"})
            for (const char* what : {"insert", "update", "delete"})
                year().Execute(QStringLiteral("create temp trigger Wr%1%2 after %2 on main.%1 begin insert into "
                                              "Written values ('%1'); end")
                                   .arg(QLatin1String(table), QLatin1String(what)));
    }
    std::int64_t Written(const char* table)
    {
        return year().OpenRecordset(QStringLiteral("select count(*) from temp.Written where Tbl = ?"),
                                    {QString::fromLatin1(table)})[0]
            .toInt();
    }

    std::vector<std::int32_t> batches;
};

TEST_P(WriterEdit, InPlaceLeavesWhatDeletingAndSavingAnewLeavesWritingOnlyWhatChanged)
{
    const auto& [kind, c] = GetParam();
    // The edited document lies between two others of the same day and batches, its lines
    // neither the first nor the last stored of their places.
    Save(Doc(kind.docId, {{1, 0, 1, 6, 9}, {1, 1, 1, 2, 9}, {1, 2, 2, 2, 9}}, 1));
    const TradeDocKeys stored = Save(Doc(kind.docId, c.before, 2));
    Save(Doc(kind.docId, {{1, 0, 1, 1, 11}, {1, 2, 1, 1, 11}, {1, 0, 2, 1, 11}}, 3));
    std::vector<std::int64_t> storedLines;
    for (auto rs = year().OpenRecordset(QStringLiteral("select SPDetId from SPDet where SPId = ? order by SPDetId"),
                                        {stored.spId});
         !rs.EOF_(); rs.MoveNext())
        storedLines.push_back(rs[0].toInt());
    const TradeDoc edited = Doc(kind.docId, c.after, 2);

    QStringList anew;
    {
        auto tr = lib::BeginCompanySave();
        ASSERT_FALSE(DeleteTradeDoc(year(), edited.kind, kind.docId, stored));
        TradeDocKeys keys;
        ASSERT_FALSE(WriteTradeDoc(year(), edited, keys));
        anew = Held(keys);
    }   // rolled back

    CountWrites();
    TradeDocKeys keys = stored;
    keys.mark = DocMark(year(), edited.kind, keys);
    {
        auto tr = lib::BeginCompanySave();
        ASSERT_FALSE(WriteTradeDoc(year(), edited, keys));
        tr.Commit();
    }
    EXPECT_EQ(keys.spId, stored.spId);
    EXPECT_EQ(keys.sf1Id, stored.sf1Id);
    EXPECT_EQ(Held(keys), anew);
    EXPECT_EQ(Written("PrdEntDet"), c.movesWritten);
    if (std::string(c.name) == "nothing changed") {
        EXPECT_EQ(Written("SPDet"), 0);
        EXPECT_EQ(Written("SF2"), 0);
    }
    // The lines kept their keys in order; a line added took a new one after them.
    std::vector<std::int64_t> now;
    for (auto rs = year().OpenRecordset(QStringLiteral("select SPDetId from SPDet where SPId = ? order by SPDetId"),
                                        {keys.spId});
         !rs.EOF_(); rs.MoveNext())
        now.push_back(rs[0].toInt());
    ASSERT_EQ(now.size(), c.after.size());
    for (std::size_t i = 0; i < now.size(); ++i)
        if (i < storedLines.size())
            EXPECT_EQ(now[i], storedLines[i]) << "line " << i + 1;
        else
            EXPECT_GT(now[i], storedLines.back()) << "line " << i + 1;
    // The edit's mark is the document as now stored.
    EXPECT_EQ(keys.mark, DocMark(year(), edited.kind, keys));
}

INSTANTIATE_TEST_SUITE_P(Edits, WriterEdit, ::testing::Combine(::testing::ValuesIn(kKinds), ::testing::ValuesIn(kCases)),
                         [](const auto& info) {
                             std::string n = std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                             for (char& ch : n)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return n;
                         });

// A failure at any statement of a purchase's edit (a quantity changed, a batch changed, a line
// removed, one added) leaves the files as they were, and the edit saved again is saved whole.
class WriterEditFailure : public SalesDb {};

TEST_F(WriterEditFailure, AtAnyStatementOfAPurchasesEditEveryFileIsLeftAsItWas)
{
    const std::int32_t b2 = AddBatch(1, QStringLiteral("B2"), QStringLiteral("31/Jan/2013"));
    const auto doc = [&](const std::vector<std::tuple<std::int32_t, double>>& lines) {
        TradeDoc d;
        d.stamp = DocStamp::Current(lib::doc::kPurchase, QDate(2010, 5, 3), QStringLiteral("A"), 1, 1, 0);
        d.sp.act1Id = kParty;
        d.sf1 = SF1Row{};
        int srNo = 0;
        for (const auto& [prdEntId, qty] : lines) {
            TradeDocLine l;
            l.det.srNo = l.sf2.srNo = ++srNo;
            l.det.prdId = l.sf2.prdId = 1;
            l.det.qty = l.sf2.qty = l.det.basQty = l.sf2.basQty = qty;
            PrdEntDetRow b;
            b.prdEntId = prdEntId;
            b.prdQty = b.basQty = qty;
            b.rate1 = 10;
            l.batch = b;
            d.lines.push_back(l);
        }
        return d;
    };
    TradeDocKeys keys;
    {
        auto tr = lib::BeginCompanySave();
        ASSERT_FALSE(WriteTradeDoc(year(), doc({{batch, 5}, {batch, 3}, {b2, 2}}), keys));
        tr.Commit();
    }
    const lib::AppState& s = App::state();
    testsupport::AtomicSave save;
    save.files = {s.strYearPath, s.strMasterPath};
    save.titles = {QStringLiteral("Informative message"), QStringLiteral("Help message - Save bill after some time")};
    save.document = [&, keys] {
        auto edited = std::make_shared<TradeDoc>(doc({{batch, 7}, {b2, 2}, {batch, 1}, {b2, 4}}));
        return [edited, keys] {
            TradeDocKeys k = keys;
            lib::CompanySaveRun run;
            run.writes = [&](db::Connection& cn) { return WriteTradeDoc(cn, *edited, k); };
            run.boxes = lib::BillSaveBoxes(1);
            const std::optional<lib::Refusal> refused = lib::RunCompanySave(run);
            testsupport::SaveOutcome o;
            o.saved = !refused;
            if (refused) {
                o.title = refused->title;
                o.text = refused->text;
                o.icon = refused->icon;
            }
            return o;
        };
    };
    testsupport::Atomicity atomic(save);
    EXPECT_GT(atomic.FailEachStatement(), 10);
}

} // namespace writeredit
