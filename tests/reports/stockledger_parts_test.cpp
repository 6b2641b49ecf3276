// The stock ledgers written and read a part at a time: every run read in parts of any size is
// the whole run, the fill writes its rows and keys part by part and keeps what came before a
// part that fails; the tree and free-quantity lists read on as their runs are written.

#include "stockledger_fixture.h"

#include "reports/stockledger/RptFrQtyLdgTree.h"
#include "reports/stockledger/RptStkLdgrTree.h"
#include "reports/stockledger/RptStockLedger.h"
#include "reports/stockledger/StockLedgerBuild.h"
#include "reports/stockledger/StockLedgerFill.h"
#include "reports/stockledger/StockTree.h"
#include "reports/books/BookList.h"
#include "lib/LibFun01.h"
#include "platform/db/Transaction.h"
#include "support/Keyboard.h"
#include "support/ScriptedDialogs.h"

#include <QColor>
#include <QFont>
#include <QTreeView>

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

using namespace stockledger;

// The runs read and written a part at a time: whatever the parts' size, the rows are the whole
// run's, in its order, with the balance and the lots carried from part to part.
class StockParts : public StockLedgerDb {
protected:
    static constexpr std::int32_t kVit = 3, kZinc = 4;

    void SetUp() override
    {
        StockLedgerDb::SetUp();
        master().Execute(QStringLiteral("insert into PrdMst (PrdId, NewId, PrdName, PrdCode, PrdGrpId, PrdUnit1Id) values "
                           "(?, 1, 'VITAMIN C', 'V1', ?, ?), (?, 1, 'ZINC', 'Z1', ?, ?)"),
                         {kVit, kTablets, kStrip, kZinc, kTablets, kStrip});
        // ZINC has only its opening stock, in STORE2; VITAMIN C nothing at all.
        Opening(2, kZinc, 6, kStrip, 3, 6, 3, kStore2);
        // A sale of two batches of P001 (two lines) on the day of the retail bill, lines on
        // the year's first day and on the month's last, a purchase return.
        Trade(93, "S", 1, QDate(2025, 4, 12), kAbc, kMain,
              {{kPara, 1, kStrip, 8, 0, 1, 8}, {kSyrup, 1, kBtl, 30, 1, 1, 30}, {kPara, 2, kStrip, 8, 0, 2, 8}});
        Trade(92, "P", 2, QDate(2025, 4, 1), kAbc, kStore2, {{kPara, 4, kStrip, 6, 0, 4, 6}});
        Trade(92, "P", 3, QDate(2025, 4, 30), kAbc, kMain, {{kPara, 1, kBox, 60, 0, 10, 6}, {kSyrup, 3, kBtl, 21, 0, 3, 21}});
        Trade(97, "PR", 1, QDate(2025, 4, 25), kAbc, kMain, {{kPara, 3, kStrip, 5, 0, 3, 5}});
    }

    static StockScope Scope(const QDate& from, const QDate& to, std::int16_t gdn, int unit)
    {
        return ScopeOf(from, to, gdn, unit);
    }

    RunNames Names() { return RunNames::Read(App::state().cnDatSet, master(), 1); }

    // The runs of each variant: a product's ledger, the tree's over every product, the FIFO
    // ledgers, the party's, the free quantities.
    using Make = std::function<std::unique_ptr<LedgerCursor>(const StockScope&, const RunNames&)>;
    std::vector<std::pair<const char*, Make>> Variants()
    {
        const std::vector<std::int32_t> all{kPara, kSyrup, kVit, kZinc};
        const auto over = [all](auto part) {
            return [all, part](const StockScope& scope, const RunNames& names) {
                return PartsCursor(all.size(), [all, part, scope, &names](std::size_t i) {
                    return part(scope, *ReadProduct(App::state().cnMaster, all[i]), names);
                });
            };
        };
        db::Connection& year = lib::ReportYear();
        return {
            {"the stock ledger", [&year](const StockScope& scope, const RunNames& names) {
                 return ProductLedgerCursor(year, scope, *ReadProduct(App::state().cnMaster, kPara), names, false);
             }},
            {"the tree", over([&year](const StockScope& scope, const Product& p, const RunNames& names) {
                 return ProductLedgerCursor(year, scope, p, names, true);
             })},
            {"FIFO", over([&year](const StockScope& scope, const Product& p, const RunNames& names) {
                 return FifoLedgerCursor(year, scope, p, names);
             })},
            {"the party's", over([&year](const StockScope& scope, const Product& p, const RunNames& names) {
                 return PartyLedgerCursor(year, scope, p, kAbc, QStringLiteral("ABC PHARMA"), names);
             })},
            {"free quantity", over([&year](const StockScope& scope, const Product& p, const RunNames& names) {
                 return FreeQtyLedgerCursor(year, scope, p, names);
             })},
        };
    }

    struct Scoped {
        const char* what;
        StockScope scope;
    };
    std::vector<Scoped> Scopes()
    {
        return {
            {"April, every godown", Scope(QDate(2025, 4, 1), QDate(2025, 4, 30), 0, 0)},
            {"MAIN in the second unit", Scope(QDate(2025, 4, 1), QDate(2025, 4, 30), kMain, 1)},
            {"STORE2", Scope(QDate(2025, 4, 1), QDate(2025, 4, 30), kStore2, 0)},
            {"from a line's day to a line's day", Scope(QDate(2025, 4, 10), QDate(2025, 4, 20), 0, 0)},
            {"a period without lines: openings only", Scope(QDate(2025, 5, 1), QDate(2025, 5, 31), 0, 0)},
        };
    }

    // Every column of the rows and their lots, as text.
    using Rows = std::vector<QString>;
    static QString Text(const LedgerRow& r, const std::vector<Lot>& lots)
    {
        QString t = QStringList{QString::number(r.prdId), r.prdName, r.docDate.toString(Qt::ISODate), r.docNo, r.docType,
                                r.partyName, QString::number(r.opQty), QString::number(r.moves), QString::number(r.rctQty),
                                QString::number(r.isuQty), QString::number(r.clStk), QString::number(r.rate),
                                QString::number(r.full), r.prdSubGrp, r.prdMnGrp, QString::number(r.trnId),
                                QString::number(r.docId), QString::number(r.docUnitId), r.unit}
                        .join(QStringLiteral("|"));
        for (const Lot& l : lots)
            t += QStringLiteral(" ") + QString::number(l.balQty) + QStringLiteral("@") + QString::number(l.rate);
        return t;
    }

    // The rows of a run written into the work file, every column but the key, with its lots.
    Rows Written(std::int64_t key)
    {
        Rows out;
        auto rs = work().OpenRecordset(QStringLiteral("select TempId, PrdId, PrdName, PrdSubGrp, PrdMnGrp, DocDate, DocNo, DocType, "
                                         "PartyName, OpQty, RctQty, IsuQty, ClStk, Rate, TrnId, DocId, MdlId, DocUnitId, "
                                         "Unit from StkLdgr where SLId = ? order by TempId"),
                                       {key});
        for (; !rs.EOF_(); rs.MoveNext()) {
            QStringList cells;
            for (int i = 0; i < rs.FieldCount(); ++i)
                cells << (rs[i].isNull() ? QStringLiteral("null") : rs[i].toString());
            auto lots = work().OpenRecordset(QStringLiteral("select SeqNo, BalQty, Rate from TempStkRate where SLId = ? and TempId = ? "
                                               "order by SeqNo"),
                                             {key, rs[0].toInt()});
            for (; !lots.EOF_(); lots.MoveNext())
                cells << lots[0].toString() + QStringLiteral(":") + lots[1].toString() + QStringLiteral("@") + lots[2].toString();
            out.push_back(cells.join(QStringLiteral("|")));
        }
        return out;
    }
};

TEST_F(StockParts, EveryRunReadInPartsOfAnySizeGivesTheWholeRun)
{
    const RunNames names = Names();
    std::size_t longest = 0;
    for (const auto& [variant, make] : Variants()) {
        for (const Scoped& sc : Scopes()) {
            SCOPED_TRACE(std::string(variant) + ", " + sc.what);
            Rows whole;
            make(sc.scope, names)->ToEnd([&](const LedgerRow& r, const std::vector<Lot>& lots) {
                whole.push_back(Text(r, lots));
            });
            longest = std::max(longest, whole.size());
            for (int part : {1, 2, 3, 5}) {
                SCOPED_TRACE(part);
                Rows parts;
                const std::unique_ptr<LedgerCursor> c = make(sc.scope, names);
                for (int guard = 0; !c->Done() && guard < 100; ++guard) {
                    const std::int64_t handed = c->Next(part, [&](const LedgerRow& r, const std::vector<Lot>& lots) {
                        parts.push_back(Text(r, lots));
                    });
                    EXPECT_LE(handed, part);
                }
                EXPECT_EQ(parts, whole);
            }
        }
    }
    EXPECT_GE(longest, 12u) << "the runs are too short to cross parts";
}

// A run's names read the accounts as its rows name them: each account of the company by its
// name, read ahead for a part or alone; an account the master does not have, or another
// company's, gives ""; an account renamed after it was read keeps the name the run read.
TEST_F(StockParts, ARunNamesEachAccountOfTheCompanyByItsName)
{
    master().Execute(QStringLiteral("insert into ActMst (ActId, NewId, ActName, ActGrpId) values (77, 2, 'OTHER CO', 5), "
                                    "(78, 1, 'XYZ DRUGS', 5)"));
    struct Case {
        const char* what;
        std::vector<std::int32_t> ahead;   // read ahead first
        std::int32_t asked;
        const char* name;
    };
    const Case cases[] = {
        {"a party alone", {}, kAbc, "ABC PHARMA"},
        {"a party read ahead", {kAbc, 78, kAbc, 9999}, 78, "XYZ DRUGS"},
        {"the same read ahead twice", {kAbc, kAbc}, kAbc, "ABC PHARMA"},
        {"not in the master", {9999}, 9999, ""},
        {"not in the master, alone", {}, 9998, ""},
        {"another company's", {77}, 77, ""},
        {"no party", {0}, 0, ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const RunNames names = Names();
        names.ReadAccounts(k.ahead);
        EXPECT_EQ(names.Account(k.asked), QString::fromLatin1(k.name));
        EXPECT_EQ(names.LineParty(QStringLiteral("SALE"), k.asked), QString::fromLatin1(k.name));
        EXPECT_EQ(names.LineParty(QStringLiteral("SHSTK"), k.asked), QStringLiteral("Shortage of Stock"));
    }
    const RunNames names = Names();
    EXPECT_EQ(names.Account(78), QStringLiteral("XYZ DRUGS"));
    master().Execute(QStringLiteral("update ActMst set ActName = 'XYZ LTD' where ActId = 78"));
    names.ReadAccounts({78, kAbc});
    EXPECT_EQ(names.Account(78), QStringLiteral("XYZ DRUGS"));
    EXPECT_EQ(names.Account(kAbc), QStringLiteral("ABC PHARMA"));
    EXPECT_EQ(Names().Account(78), QStringLiteral("XYZ LTD"));
}

// Each line is converted into the run's unit as the library converts it: a line in the run's
// own unit has its rate rounded, one in another unit takes its unit's factor, and the free
// quantity's "Base Unit" (no unit of its own) divides even a base-unit line's rate unrounded.
TEST_F(StockParts, EveryLineIsConvertedIntoTheRunsUnit)
{
    // A purchase of P001 in BOX and in STRIP (1 BOX = 10 STRIP) at rates of four decimals, each
    // line with a free quantity (the stock line moves both).
    Trade(92, "P", 9, QDate(2025, 4, 26), kAbc, kMain,
          {{kPara, 1, kBox, 52.1251, 1, 20, 5.21251}, {kPara, 3, kStrip, 5.5551, 2, 5, 5.5551}});
    struct Case {
        const char* run;
        int unit;
        double boxQty, boxRate, stripQty, stripRate;
    };
    const Case cases[] = {
        {"FIFO", 0, 20, 5.21251, 5, 5.56},
        {"FIFO", 1, 2, 52.13, 0.5, 55.551},
        {"the party's", 0, 20, 5.21251, 5, 5.56},
        {"the party's", 1, 2, 52.13, 0.5, 55.551},
        {"free quantity", 0, 10, 5.21251, 2, 5.5551},
        {"free quantity", 1, 1, 52.13, 0.2, 55.551},
    };
    const RunNames names = Names();
    const Product para = *ReadProduct(App::state().cnMaster, kPara);
    db::Connection& year = lib::ReportYear();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.run) + (c.unit ? ", second unit" : ", base unit"));
        const StockScope scope = Scope(QDate(2025, 4, 1), QDate(2025, 4, 30), 0, c.unit);
        const std::string run = c.run;
        const std::unique_ptr<LedgerCursor> cursor =
            run == "FIFO"          ? FifoLedgerCursor(year, scope, para, names)
            : run == "the party's" ? PartyLedgerCursor(year, scope, para, kAbc, QStringLiteral("ABC PHARMA"), names)
                                   : FreeQtyLedgerCursor(year, scope, para, names);
        std::vector<std::pair<double, double>> got;
        cursor->ToEnd([&](const LedgerRow& r, const std::vector<Lot>&) {
            if (r.docDate == QDate(2025, 4, 26))
                got.push_back({r.rctQty, r.rate});
        });
        ASSERT_EQ(got.size(), 2u);
        EXPECT_DOUBLE_EQ(got[0].first, c.boxQty);
        EXPECT_DOUBLE_EQ(got[0].second, c.boxRate);
        EXPECT_DOUBLE_EQ(got[1].first, c.stripQty);
        EXPECT_DOUBLE_EQ(got[1].second, c.stripRate);
    }
}

TEST_F(StockParts, AFillWritesTheWholeRunsRowsAndKeysPartByPart)
{
    const StockScope april = Scope(QDate(2025, 4, 1), QDate(2025, 4, 30), 0, 0);
    for (const auto& [variant, make] : Variants()) {
        SCOPED_TRACE(variant);
        const auto cursor = [&](const RunNames& names) { return make(april, names); };
        StkLdgrFill whole(work(), Names(), cursor, 0);
        whole.FillAll();
        ASSERT_TRUE(whole.Whole());
        // Parts of 1, 2, 4, ... rows, the first one replacing the whole run.
        StkLdgrFill parts(work(), Names(), cursor, whole.Key(), 1);
        int steps = 0;
        while (!parts.Whole() && steps < 100) {
            parts.Step();
            ++steps;
        }
        EXPECT_GT(steps, 2);
        EXPECT_EQ(parts.Written(), whole.Written());
        EXPECT_NE(parts.Key(), whole.Key());
        EXPECT_EQ(Count(work(), QStringLiteral("select count(*) from StkLdgr where SLId = ?"), {whole.Key()}), 0);
        EXPECT_EQ(Count(work(), QStringLiteral("select max(TempId) from StkLdgr where SLId = ?"), {parts.Key()}), parts.Written());
        const Rows written = Written(parts.Key());
        EXPECT_EQ(std::int64_t(written.size()), whole.Written());
        // The whole run again, to compare with.
        StkLdgrFill again(work(), Names(), cursor, 0);
        again.FillAll();
        EXPECT_EQ(written, Written(again.Key()));
        DeleteStkLdgrRun(work(), parts.Key());
        DeleteStkLdgrRun(work(), again.Key());
    }
}

TEST_F(StockParts, APartThatFailsKeepsTheRowsBeforeItAndEndsTheFill)
{
    const StockScope april = Scope(QDate(2025, 4, 1), QDate(2025, 4, 30), 0, 0);
    const auto make = Variants().front().second;
    StkLdgrFill fill(work(), Names(), [&](const RunNames& names) { return make(april, names); }, 0, 2);
    fill.Step();
    ASSERT_EQ(fill.Written(), 2);
    // Another computer holds the work file's write lock.
    db::Connection other;
    other.Open(work().Path());
    ASSERT_EQ(sqlite3_exec(other.handle(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    work().SetBusyTimeout(0);
    EXPECT_THROW(fill.Step(), db::DbError);
    sqlite3_exec(other.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
    work().SetBusyTimeout(db::Connection::kBusyTimeoutMs);
    EXPECT_TRUE(fill.Failed());
    EXPECT_FALSE(fill.Whole());
    fill.Step();   // nothing more
    EXPECT_EQ(fill.Written(), 2);
    EXPECT_EQ(Count(work(), QStringLiteral("select count(*) from StkLdgr where SLId = ?"), {fill.Key()}), 2);

    // A first part that fails leaves no key and keeps the previous run.
    const std::int64_t previous = fill.Key();
    StkLdgrFill next(work(), Names(), [&](const RunNames& names) { return make(april, names); }, previous);
    ASSERT_EQ(sqlite3_exec(other.handle(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    work().SetBusyTimeout(0);
    EXPECT_THROW(next.Step(), db::DbError);
    sqlite3_exec(other.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
    work().SetBusyTimeout(db::Connection::kBusyTimeoutMs);
    EXPECT_EQ(next.Key(), 0);
    EXPECT_EQ(Count(work(), QStringLiteral("select count(*) from StkLdgr where SLId = ?"), {previous}), 2);
    DeleteStkLdgrRun(work(), previous);
}

// The trees' runs over several groups, written product by product in the list's order and
// listed as the list reads on: whatever the parts and pages, the list is the one the whole
// run, written the earlier way (products by id), gives.
class StockTreeParts : public StockParts {
protected:
    static constexpr std::int32_t kAntibiotics = 102, kSyrups = 202, kCapsules = 203;

    void SetUp() override
    {
        StockParts::SetUp();
        // A main group that sorts before MEDICINES, sub groups whose ids run against their
        // names (one in lower case), products whose ids run against their names: one with a
        // leading blank, two of the same name, one without any line.
        master().Execute(QStringLiteral("insert into PrdGrpMn (PrdGrpMnId, NewId, PrdGrpMnName) values (?, 1, 'ANTIBIOTICS')"),
                         {kAntibiotics});
        master().Execute(QStringLiteral("insert into PrdGrpMst (PrdGrpId, NewId, PrdGrpMnId, PrdGrpName) values (?, 1, ?, 'syrups'), "
                           "(?, 1, ?, 'CAPSULES')"),
                         {kSyrups, kAntibiotics, kCapsules, kAntibiotics});
        master().Execute(QStringLiteral("insert into PrdMst (PrdId, NewId, PrdName, PrdCode, PrdGrpId, PrdUnit1Id) values "
                           "(5, 1, 'ZZ AMOXY', 'A5', ?, ?), (6, 1, ' amoxy 250', 'A6', ?, ?), "
                           "(7, 1, 'AMOXY 250', 'A7', ?, ?), (8, 1, 'CEF SYRUP', 'A8', ?, ?), (9, 1, 'EMPTY', 'A9', ?, ?)"),
                         {kCapsules, kStrip, kCapsules, kStrip, kCapsules, kStrip, kSyrups, kBtl, kSyrups, kBtl});
        Opening(3, 7, 4, kStrip, 2, 4, 2);
        Trade(92, "P", 4, QDate(2025, 4, 5), kAbc, kMain,
              {{5, 10, kStrip, 3, 1, 11, 3}, {6, 6, kStrip, 4, 2, 8, 4}, {7, 3, kStrip, 4, 1, 4, 4}, {8, 5, kBtl, 9, 1, 6, 9}});
        Trade(93, "S", 2, QDate(2025, 4, 18), kAbc, kMain,
              {{5, 4, kStrip, 6, 1, 5, 6}, {6, 2, kStrip, 7, 0, 2, 7}, {8, 2, kBtl, 15, 1, 3, 15}});
        Trade(92, "P", 5, QDate(2025, 5, 6), kAbc, kStore2, {{7, 2, kStrip, 4, 1, 3, 4}});
    }

    std::vector<Product> Every()
    {
        return ProductsOfGroups(master(), 1, {kTablets, kSyrups, kCapsules});
    }

    // What a list shows: every cell, with the heading's look (look: false, the cells alone).
    static std::vector<QString> Listed(const LedgerList& list, bool look = true)
    {
        std::vector<QString> out;
        const QAbstractItemModel* m = list.lvwLedger->model();
        for (int i = 0; i < m->rowCount(); ++i) {
            QStringList cells;
            for (int c = 0; c < 12; ++c)
                cells << m->index(i, c).data().toString();
            if (look)
                cells << QString::number(m->index(i, 3).data(Qt::FontRole).value<QFont>().bold())
                      << m->index(i, 3).data(Qt::ForegroundRole).value<QColor>().name();
            out.push_back(cells.join(QStringLiteral("|")));
        }
        return out;
    }
    // The rows of a run read whole in the list's order, their cells as Listed(list, false).
    std::vector<QString> ReadWhole(std::int64_t key)
    {
        std::vector<QString> out;
        for (const ListRow& r : LedgerListRows(work(), key, QStringLiteral("dd/MM/yyyy")))
            out.push_back(r.cells.join(QStringLiteral("|")));
        return out;
    }
};

TEST_F(StockTreeParts, TheTreesListReadOnAsTheRunIsWrittenIsTheWholeRunsList)
{
    using Cursor = std::function<std::unique_ptr<LedgerCursor>(const StockScope&, std::vector<Product>, const RunNames&)>;
    using Product1 = std::function<std::unique_ptr<LedgerCursor>(const StockScope&, const Product&, const RunNames&)>;
    db::Connection& year = lib::ReportYear();
    struct Variant {
        const char* what;
        Cursor inListOrder;
        Product1 one;   // a product's run, for the earlier whole run by product id
    };
    const std::vector<Variant> variants{
        {"the tree",
         [&year](const StockScope& sc, std::vector<Product> ps, const RunNames& n) {
             return TreeLedgerCursor(year, sc, std::move(ps), n);
         },
         [&year](const StockScope& sc, const Product& p, const RunNames& n) { return ProductLedgerCursor(year, sc, p, n, true); }},
        {"free quantity",
         [&year](const StockScope& sc, std::vector<Product> ps, const RunNames& n) {
             return FreeQtyTreeCursor(year, sc, std::move(ps), n);
         },
         [&year](const StockScope& sc, const Product& p, const RunNames& n) { return FreeQtyLedgerCursor(year, sc, p, n); }},
    };
    const std::vector<Product> every = Every();
    ASSERT_EQ(every.size(), 9u);
    std::size_t longest = 0;
    for (const Variant& v : variants) {
        for (const Scoped& sc : Scopes()) {
            SCOPED_TRACE(std::string(v.what) + ", " + sc.what);
            // The whole run as it was written: the products by id, all at once.
            StkLdgrFill earlier(work(), Names(), [&](const RunNames& names) {
                return PartsCursor(every.size(), [&, scope = sc.scope](std::size_t i) { return v.one(scope, every[i], names); });
            }, 0);
            earlier.FillAll();
            // Its rows renumbered in the list's order under a key of their own, listed.
            constexpr std::int64_t kSorted = 976543;
            work().Execute(QStringLiteral(
                               "insert into StkLdgr (SLId, TempId, PrdId, PrdName, PrdSubGrp, PrdMnGrp, DocDate, DocNo, "
                               "DocType, PartyName, OpQty, RctQty, IsuQty, ClStk, Rate, TrnId, DocId, MdlId, DocUnitId, Unit) "
                               "select ?, row_number() over (order by PrdMnGrp, PrdSubGrp, PrdName, TempId), PrdId, PrdName, "
                               "PrdSubGrp, PrdMnGrp, DocDate, DocNo, DocType, PartyName, OpQty, RctQty, IsuQty, ClStk, Rate, "
                               "TrnId, DocId, MdlId, DocUnitId, Unit from StkLdgr where SLId = ?"),
                           {kSorted, earlier.Key()});
            LedgerList whole("LVWStkLdg", "Ledger", true);
            whole.Feed(QStringLiteral("heading"), kSorted, QStringLiteral("dd/MM/yyyy"), QStringLiteral("(InsertStockRecords)"));
            whole.Lines()->FetchAll();
            const std::vector<QString> want = Listed(whole);
            EXPECT_EQ(Listed(whole, false), ReadWhole(earlier.Key()));
            DeleteStkLdgrRun(work(), kSorted);
            longest = std::max(longest, want.size());
            for (const auto& [part, page] : {std::pair{1, 1}, std::pair{1, 3}, std::pair{2, 1}, std::pair{3, 5}}) {
                SCOPED_TRACE(std::to_string(part) + " / " + std::to_string(page));
                StkLdgrFill fill(work(), Names(), [&](const RunNames& names) { return v.inListOrder(sc.scope, every, names); },
                                 0, part);
                fill.Start(false);
                LedgerList list("LVWStkLdg", "Ledger", true);
                list.Feed(QStringLiteral("heading"), fill.Key(), QStringLiteral("dd/MM/yyyy"), QStringLiteral("(InsertStockRecords)"), page);
                if (earlier.Written() > 2 * (page + part))
                    EXPECT_FALSE(fill.Whole()) << "the first page waited for the whole run";
                for (int guard = 0; list.CanFetchMore() && guard < 200; ++guard)
                    list.FetchMore();
                EXPECT_FALSE(list.CanFetchMore());
                EXPECT_TRUE(fill.Whole());
                EXPECT_EQ(Listed(list), want);
                // Read whole by the list's order, the run is the same list.
                EXPECT_EQ(ReadWhole(fill.Key()), Listed(whole, false));
                DeleteStkLdgrRun(work(), fill.Key());
            }
            DeleteStkLdgrRun(work(), earlier.Key());
        }
    }
    EXPECT_GE(longest, 30u) << "the lists are too short to cross pages";
}

TEST_F(StockTreeParts, ProductsComeInTheListsOrderWithTiesInTheirOwnOrder)
{
    const RunNames names = Names();
    std::vector<std::int32_t> ids;
    for (const Product& p : InListOrder(Every(), names))
        ids.push_back(p.id);
    // ANTIBIOTICS: CAPSULES (' amoxy 250' and 'AMOXY 250' by id, then ZZ AMOXY), SYRUPS;
    // MEDICINES: TABLETS by name.
    EXPECT_EQ(ids, (std::vector<std::int32_t>{6, 7, 5, 8, 9, kSyrup, kPara, kVit, kZinc}));
}

TEST_F(StockTreeParts, APartThatFailsUnderTheListShowsItsBoxAndKeepsTheRowsListed)
{
    const StockScope april = Scope(QDate(2025, 4, 1), QDate(2025, 4, 30), 0, 0);
    StkLdgrFill fill(work(), Names(), [&](const RunNames& names) {
        return TreeLedgerCursor(lib::ReportYear(), april, Every(), names);
    }, 0, 1);
    fill.Start(false);
    LedgerList list("LVWStkLdg", "Ledger", true);
    list.Feed(QStringLiteral("heading"), fill.Key(), QStringLiteral("dd/MM/yyyy"), QStringLiteral("(InsertStockRecords)"), 2);
    const QAbstractItemModel* m = list.lvwLedger->model();
    const int shown = m->rowCount();
    ASSERT_GT(shown, 0);
    db::Connection other;
    other.Open(work().Path());
    ASSERT_EQ(sqlite3_exec(other.handle(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    work().SetBusyTimeout(0);
    boxes.OnBox([](const ui::BoxRequest& b) { EXPECT_TRUE(b.text.contains(QStringLiteral(" is in use on another computer"))) << b.text.toStdString(); });
    boxes.AnswerDefault();
    list.FetchMore();
    sqlite3_exec(other.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
    work().SetBusyTimeout(db::Connection::kBusyTimeoutMs);
    EXPECT_EQ(boxes.Texts().size(), 1);
    EXPECT_TRUE(fill.Failed());
    EXPECT_FALSE(list.CanFetchMore());
    // The rows written before the failure are listed, without totals after them.
    EXPECT_GE(m->rowCount(), shown);
    EXPECT_EQ(Count(work(), QStringLiteral("select count(*) from StkLdgr where SLId = ?"), {fill.Key()}), fill.Written());
    for (int i = 0; i < m->rowCount(); ++i)
        EXPECT_NE(m->index(i, 3).data().toString(), QStringLiteral("Main Group Total"));
    DeleteStkLdgrRun(work(), fill.Key());
}

// A run of 200,000 lines (two main groups of five sub groups, a product every 1,000 lines):
// scrolled to its end, the list shows the run's last line and its totals, holding the lines of
// a few pages and making the lines of only the pages it showed, never the whole run's.
TEST_F(StockParts, AListScrolledToTheEndOfALongRunShowsItsLastLinesHoldingAFewPages)
{
    constexpr int kRows = 200000;
    constexpr std::int64_t kKey = 987654;
    {
        db::Transaction tr(work());
        work().Execute(QStringLiteral(
                           "with recursive n(i) as (select 0 union all select i + 1 from n where i < ?) "
                           "insert into StkLdgr (SLId, TempId, PrdId, PrdName, PrdSubGrp, PrdMnGrp, DocDate, DocNo, "
                           "DocType, PartyName, OpQty, RctQty, IsuQty, ClStk, Rate, TrnId, DocId, MdlId, Unit) "
                           "select ?, i + 1, 1000 + i / 1000, 'PRODUCT ' || (i / 1000), 'SUB ' || (i / 20000), "
                           "'MAIN ' || (i / 100000), date('2025-04-01', '+' || (i % 365) || ' days'), 'S' || i, 'S', "
                           "'PARTY', 0, 0, 1, -(i % 1000) - 1, 10, i, 2, 1, 'STRIP' from n"),
                       {kRows - 1, kKey});
        tr.Commit();
    }
    LedgerList list("LVWStkLdg", "Ledger", true);
    list.resize(900, 600);
    list.show();
    books::BookListModel* lines = list.Lines();
    const std::int64_t made = books::BookListModel::LinesMade();
    list.Feed(QStringLiteral("heading"), kKey, QStringLiteral("dd/MM/yyyy"), QStringLiteral("(InsertStockRecords)"));
    testsupport::Settle();
    QTreeView* lvw = list.lvwLedger;
    for (int i = 0; i < 2000 && list.CanFetchMore(); ++i) {
        lvw->scrollToBottom();
        testsupport::Settle();
    }
    lvw->scrollToBottom();
    testsupport::Settle();
    ASSERT_FALSE(list.CanFetchMore());
    // Each row its line, a product's 1,000 its headings and totals (blank, main, sub, product).
    const int n = lines->rowCount();
    EXPECT_GT(n, kRows);
    const auto cell = [&](int row, int col) { return lvw->model()->index(row, col).data().toString(); };
    EXPECT_EQ(cell(n - 4, 1), QStringLiteral("S%1").arg(kRows - 1));
    EXPECT_EQ(cell(n - 3, 3), QStringLiteral("Product Total"));
    EXPECT_EQ(cell(n - 2, 3), QStringLiteral("Sub Group Total"));
    EXPECT_EQ(cell(n - 1, 3), QStringLiteral("Main Group Total"));
    EXPECT_EQ(cell(n - 1, 6), lib::FmtAmt(kRows / 2, 0));
    EXPECT_EQ(lvw->indexAt(QPoint(0, lvw->viewport()->height() - 2)).row(), n - 1) << "the last line is in view";
    // A page's lines at most: its rows' lines, and a product's headings and totals each.
    int held = 0;
    lines->ForHeld([&](const books::ListLine&) { ++held; });
    const int pageLines = lines->PageRows() + 8;
    EXPECT_LE(held, books::BookListModel::kKeptPages * pageLines);
    EXPECT_LT(books::BookListModel::LinesMade() - made, n / 20) << "the list made the lines of pages it never showed";
    DeleteStkLdgrRun(work(), kKey);
}

} // namespace
