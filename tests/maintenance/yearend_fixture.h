/*
 * Builds the database state that year-end tests carry from and reads the results back. SetUp()
 * fills the shared App::state(), and the helpers then insert rows with plain SQL through its year
 * and master connections, so a row holds just what the helper writes. The helpers take new keys
 * from Next() and return the ids that later calls need: an account for AddOpBal() or AddVoucher(),
 * a product for AddDoc(), an item for Adjust(). Results are compared as the single string Rows()
 * makes, and the next year's file is read through nx, which must be opened first.
 */
#pragma once
// A company (1) with its open year 01-Apr-2025 to 31-Mar-2026 (year 1) and godowns "MAIN" and
// "STORE", made by the program's company creation, and helpers that write the open year's
// rows the carries read: accounts, vouchers, opening rows, trade documents with their stock
// vouchers and batch movements, bill-wise items. NextYear() adds 01-Apr-2026 to 31-Mar-2027
// (year 2, T12.sdb) through the program's year creation.

#include "lib/AppState.h"
#include "lib/CollectDocIds.h"
#include "platform/db/Connection.h"
#include "support/CompanyYearTest.h"
#include "yearend/YearEnd.h"

#include <QDir>
#include <cstdint>
#include <vector>

// A step that must succeed; its box's text when it does not.
#define ASSERT_OK(step)                                                          \
    do {                                                                         \
        const auto done_ = (step);                                               \
        ASSERT_TRUE(done_.ok()) << done_.refusal().text.toStdString();           \
    } while (0)

class YearEndTest : public CompanyYearTest {
protected:
    // These must match the GdnId values in SetUp(): row 1 is expected to exist and is only renamed
    // there, while row 2 is inserted.
    static constexpr int kMain = 1;
    static constexpr int kStore = 2;

    testsupport::CompanyParams companyParams() const override
    {
        // The same two dates are set again in SetUp() as the state's open year, so change both
        // places together.
        testsupport::CompanyParams p;
        p.from = QDate(2025, 4, 1);
        p.to = QDate(2026, 3, 31);
        return p;
    }

    void SetUp() override
    {
        // The base runs first because the master connection used below is not opened here.
        CompanyYearTest::SetUp();
        lib::AppState& s = App::state();
        s.intLocId = 1;
        s.dtYrFrDt = QDate(2025, 4, 1);
        s.dtYrToDt = QDate(2026, 3, 31);
        s.intUserId = 1;
        s.strSttsId = QStringLiteral("1");
        // The state is shared, so this connection may already be open; it is opened only when it
        // is not.
        if (!s.cnDatSet.IsOpen())
            s.cnDatSet.Open(path(QStringLiteral("QNDATSet1.mdb")));
        lib::CollectDocIds();
        master().Execute(QStringLiteral("Update GdnMst set GdnName = 'MAIN' where GdnId = 1"));
        master().Execute(QStringLiteral("Insert into GdnMst (GdnId, NewId, GdnName, LocId) values (2, 1, 'STORE', 1)"));
    }

    db::Connection& year() { return App::state().cnYear; }
    db::Connection& master() { return App::state().cnMaster; }
    QString NextFile() const { return QDir(App::state().strAppPath).filePath(QStringLiteral("T12.sdb")); }

    // The next year, made by the year creation, and a connection of the test on its file.
    yearend::NextYear MakeNextYear()
    {
        // Company 1 and year 2 give the file name T12.sdb, so these ids must agree with
        // NextFile(), and the file must exist before nx opens it.
        testsupport::AddYear(folder(), 1, 2, QDate(2026, 4, 1), QDate(2027, 3, 31));
        nx.Open(NextFile());
        // A gtest ASSERT cannot be used in a function that returns a value, so a refusal is
        // recorded with EXPECT and its text.
        const lib::Result<yearend::NextYear> n = yearend::FindNextYear();
        EXPECT_TRUE(n.ok()) << (n.ok() ? std::string() : n.refusal().text.toStdString());
        return n.value();
    }

    std::int64_t Next(db::Connection& cn, const QString& table, const QString& key)
    {
        // An empty table gives 1; keys 1, 2 and 13 give 14, as gaps are not filled. Nothing is
        // reserved: the row must be inserted before the next call for the same table, or both
        // calls return the same key. The names are put in as text because SQL cannot bind table or
        // column names.
        return cn.OpenRecordset(QStringLiteral("select coalesce(max(%1), 0) + 1 from %2").arg(key, table))[0].toInt();
    }
    QString Rows(db::Connection& cn, const QString& sql, const db::Params& params = {})
    {
        // Columns are joined by commas and rows by semicolons, so two rows read "13,-1500;14,1500"
        // and no rows give an empty string. Values are not quoted, and the order is the query's
        // own, so a query returning several rows needs an "order by" to compare reliably.
        QStringList out;
        for (db::Recordset rs = cn.OpenRecordset(sql, params); !rs.EOF_(); rs.MoveNext()) {
            QStringList row;
            for (int i = 0; i < rs.FieldCount(); ++i)
                row << rs[i].toString();
            out << row.join(QLatin1Char(','));
        }
        return out.join(QLatin1Char(';'));
    }

    // --- accounts --------------------------------------------------------------------------
    std::int32_t AddAccount(const QString& name, int group)
    {
        const std::int32_t id = std::int32_t(Next(master(), QStringLiteral("ActMst"), QStringLiteral("ActId")));
        master().Execute(QStringLiteral("Insert into ActMst (ActId, NewId, OldId, LocId, ActName, ActGrpId) values "
                                        "(?, 1, 1, 1, ?, ?)"),
                         {id, name, group});
        return id;
    }
    void AddOpBal(std::int32_t actId, double amt, int costId = 1)
    {
        // Writes one signed amount dated the first day of the open year, with no row to balance
        // it. The window tests expect a lone 1500 to arrive in the next year beside -1500 on
        // account 13.
        year().Execute(QStringLiteral("Insert into OpBal (OpBalId, NewId, OldId, LocId, CostId, ActId, OpAmt, DocDate) "
                                      "values (?, 1, 1, 1, ?, ?, ?, '2025-04-01')"),
                       {Next(year(), QStringLiteral("OpBal"), QStringLiteral("OpBalId")), costId, actId, amt});
    }
    // A voucher: its header account on one side, the line account on the other.
    std::int64_t AddVoucher(int docId, const QDate& date, std::int32_t headAct, const QString& headEffect,
                            std::int32_t lineAct, double amt, int costId = 1)
    {
        // The key also serves as the voucher's DocNo, which keeps numbers distinct without a
        // counter.
        const std::int64_t f1 = Next(year(), QStringLiteral("File1"), QStringLiteral("File1Id"));
        year().Execute(QStringLiteral("Insert into File1 (File1Id, DocId, DocPref, DocNo, NewId, OldId, SttsId, LocId, "
                                      "DocDate, ActId, ActEffect, DocAmt, CostId) values (?, ?, '', ?, 1, 1, '1', 1, ?, "
                                      "?, ?, ?, ?)"),
                       {f1, QString::number(docId), f1, date, headAct, headEffect, amt, costId});
        // The line takes the opposite effect of the header, "1" against "2", for the same amount,
        // so the voucher balances.
        year().Execute(QStringLiteral("Insert into File2 (File2Id, File1Id, ActId, ActEffect, Amt) values (?, ?, ?, ?, ?)"),
                       {Next(year(), QStringLiteral("File2"), QStringLiteral("File2Id")), f1, lineAct,
                        headEffect == QLatin1String("1") ? QStringLiteral("2") : QStringLiteral("1"), amt});
        return f1;
    }

    // --- products and documents -------------------------------------------------------------
    std::int32_t AddProduct(const QString& name, bool batches)
    {
        const std::int32_t id = std::int32_t(Next(master(), QStringLiteral("PrdMst"), QStringLiteral("PrdId")));
        // The flag only sets PrdNoCtrl. AddDoc() does not read it and goes by Line::moved, so a
        // line of a product without batches has to pass moved = false itself.
        master().Execute(QStringLiteral("Insert into PrdMst (PrdId, NewId, PrdName, PrdType, PrdUnit1Id, PrdNoCtrl) "
                                        "values (?, 1, ?, '1', 1, ?)"),
                         {id, name, batches ? QStringLiteral("1") : QStringLiteral("0")});
        return id;
    }
    // Tests fill this by position, as in Line{gauze, 12, 30.00, kMain, "", "", 0, 0, 0, 0, false},
    // so a new member belongs at the end.
    struct Line {
        std::int32_t prdId;
        double qty;
        double rate;
        int gdnId = kMain;
        // Stored as RgEntNo and, with the product, what BatchOf() searches by. The expiry goes to
        // RgPgNo and is not compared: a known batch given another expiry joins the existing PrdEnt
        // row, which keeps its first expiry.
        QString batch;
        QString expiry;
        double disc1 = 0, disc2 = 0, disc3 = 0, exRate = 0;
        bool moved = true;   // the line has its batch movement
    };
    struct Doc {
        int docId;
        QDate date;
        std::vector<Line> lines;
        double addOth = 0, lessOth = 0;
        QString pref = QStringLiteral("");
        // Zero means the document is numbered by its SPId; set it when a bill-wise item must name
        // the same document.
        std::int64_t docNo = 0;
    };
    // The document, its stock voucher with the link, and the batch movements of lines marked
    // moved (batch made when missing). Returns the SPId.
    std::int64_t AddDoc(const Doc& d)
    {
        const std::int64_t sp = Next(year(), QStringLiteral("SP"), QStringLiteral("SPId"));
        // The header takes the godown of the first line, or kMain without lines. A document
        // without lines is valid and serves as the bill behind an item, such as prefix "WS" number
        // 1.
        year().Execute(QStringLiteral("Insert into SP (SPId, DocPref, DocNo, NewId, OldId, SttsId, LocId, GdnId, DocId, "
                                      "DocDate, AddOthRate, LessOthRate, UpStk, CostId, UserId) values (?, ?, ?, 1, 1, "
                                      "'1', 1, ?, ?, ?, ?, ?, '1', 1, 1)"),
                       {sp, d.pref, d.docNo ? d.docNo : sp, d.lines.empty() ? kMain : d.lines[0].gdnId, d.docId, d.date,
                        d.addOth, d.lessOth});
        const std::int64_t sf1 = Next(year(), QStringLiteral("SF1"), QStringLiteral("SF1Id"));
        // The stock voucher's header stays on kMain whatever the lines say; their godowns are kept
        // per line in PGdnId.
        year().Execute(QStringLiteral("Insert into SF1 (SF1Id, DocPrefix, DocNo, NewId, OldId, LocId, GdnId, CostId, "
                                      "DocId, DocDate, SttsId) values (?, '', ?, 1, 1, 1, ?, 1, ?, ?, '1')"),
                       {sf1, sf1, kMain, d.docId, d.date});
        // Ties the document to its stock voucher by both keys, so it can be written only once sp
        // and sf1 are known.
        year().Execute(QStringLiteral("Insert into MdlsDefM (MdlDefMId, MdlId, EngnId, MdlFrTrnId, EngnFrTrnId) values "
                                      "(?, 20, 2, ?, ?)"),
                       {Next(year(), QStringLiteral("MdlsDefM"), QStringLiteral("MdlDefMId")), sp, sf1});
        // SPDet and SF2 share this number, counted from 1, so the two rows of one line can be
        // paired.
        int sr = 0;
        for (const Line& l : d.lines) {
            ++sr;
            const std::int64_t det = Next(year(), QStringLiteral("SPDet"), QStringLiteral("SPDetId"));
            // Quantity and rate are written twice, as entered and as base figures, because unit 1
            // is used throughout: 12 at 30 is also 12 at 30 in BasQty and BasRate.
            year().Execute(QStringLiteral("Insert into SPDet (SPDetId, SPId, SrNo, PrdId, Qty, UnitId, Rate, BasQty, "
                                          "BasRate, MRPRate, Disc1Rate, Disc2Rate, Disc3Rate, ExRate, RgEntNo, RgPgNo, "
                                          "Qty1, PGdnId) values (?, ?, ?, ?, ?, 1, ?, ?, ?, 40, ?, ?, ?, ?, ?, ?, 0, ?)"),
                           {det, sp, sr, l.prdId, l.qty, l.rate, l.qty, l.rate, l.disc1, l.disc2, l.disc3, l.exRate,
                            l.batch, l.expiry, l.gdnId});
            const std::int64_t sf2 = Next(year(), QStringLiteral("SF2"), QStringLiteral("SF2Id"));
            year().Execute(QStringLiteral("Insert into SF2 (SF2Id, SF1Id, SrNo, PrdId, Qty, UnitId, Rate, BasQty, BasRate, "
                                          "PGdnId) values (?, ?, ?, ?, ?, 1, ?, ?, ?, ?)"),
                           {sf2, sf1, sr, l.prdId, l.qty, l.rate, l.qty, l.rate, l.gdnId});
            // An unmoved line keeps its document and stock voucher rows and lacks only the batch
            // rows.
            if (!l.moved)
                continue;
            // Zero can stand for "no such batch" because Next() starts at 1.
            std::int64_t ent = BatchOf(l.prdId, l.batch);
            if (ent == 0) {
                ent = Next(year(), QStringLiteral("PrdEnt"), QStringLiteral("PrdEntId"));
                year().Execute(QStringLiteral("Insert into PrdEnt (PrdEntId, NewId, PrdId, RgEntNo, RgPgNo) values "
                                              "(?, 1, ?, ?, ?)"),
                               {ent, l.prdId, l.batch, l.expiry});
            }
            // Comes last in the loop because it refers to the batch and to all four document and
            // stock rows. The quantity goes in as given, without a sign for the kind of document.
            year().Execute(QStringLiteral("Insert into PrdEntDet (PrdEntDetId, PrdEntId, NewId, OldId, GdnId, LocId, "
                                          "DocId, SPId, SPDetId, SF1Id, SF2Id, DocDate, PrdQty, UnitId, PrdRate, BasQty, "
                                          "BasRate, Rate1, Rate2, MRPRate, CostId) values (?, ?, 1, 1, ?, 1, ?, ?, ?, ?, "
                                          "?, ?, ?, 1, ?, ?, ?, 28, 35, 40, 1)"),
                           {Next(year(), QStringLiteral("PrdEntDet"), QStringLiteral("PrdEntDetId")), ent, l.gdnId,
                            d.docId, sp, det, sf1, sf2, d.date, l.qty, l.rate, l.qty, l.rate});
        }
        return sp;
    }
    std::int64_t BatchOf(std::int32_t prdId, const QString& batch)
    {
        // Looks in the open year only; should a batch be there twice, the lowest PrdEntId wins.
        db::Recordset rs = year().OpenRecordset(
            QStringLiteral("Select PrdEntId from PrdEnt where PrdId = ? And RgEntNo = ? order by PrdEntId"),
            {prdId, batch});
        return rs.EOF_() ? 0 : rs[0].toInt();
    }

    // --- bill-wise --------------------------------------------------------------------------
    struct Item {
        std::int32_t actId;
        int docId;
        std::int64_t docNo;
        QString effect;
        double amount;
        int oldId = 1;
        QString pref = QStringLiteral("");
    };
    std::int64_t AddItem(db::Connection& cn, const Item& i)
    {
        // The connection is a parameter so that an item can be put in either year's file; keys are
        // counted per file.
        const std::int64_t id = Next(cn, QStringLiteral("AgA1"), QStringLiteral("AgA1Id"));
        cn.Execute(QStringLiteral("Insert into AgA1 (AgA1Id, NewId, OldId, LocId, DocId, DocPref, DocNo, DocDate, DueDate, "
                                  "File1Id, ActId, GrpId, ActEffect, DocAmt, DocRmk, AgA1Ext) values (?, 1, ?, 1, ?, ?, ?, "
                                  "'2025-06-01', '2025-07-01', 0, ?, 4, ?, ?, '', '')"),
                   {id, i.oldId, i.docId, i.pref, i.docNo, i.actId, i.effect, i.amount});
        return id;
    }
    // An adjustment by the document `by` against the item.
    void Adjust(db::Connection& cn, std::int64_t agA1Id, const Item& by, double amount)
    {
        // by.amount is the adjusting document's whole amount and amount the part set against the
        // item: 1000 and 400 give DocAmt 1000 and AdjAmt 400. The AgA1 row is left as it is, and
        // agA1Id must come from the same file as cn.
        cn.Execute(QStringLiteral("Insert into AgA2 (AgA2Id, AgA1Id, NewId, OldId, LocId, DocId, DocPref, DocNo, DocDate, "
                                  "DueDate, File1Id, ActId, GrpId, ActEffect, DocAmt, AdjAmt, AgA2Ext) values (?, ?, 1, ?, "
                                  "1, ?, ?, ?, '2025-06-02', '2025-06-02', 0, ?, 4, ?, ?, ?, '')"),
                   {Next(cn, QStringLiteral("AgA2"), QStringLiteral("AgA2Id")), agA1Id, by.oldId, by.docId, by.pref,
                    by.docNo, by.actId, by.effect, by.amount, amount});
    }

    // MakeNextYear() opens it; a test that generates the year through a window opens it itself.
    // Being a connection of its own, it sees only what a carry has committed.
    db::Connection nx;   // the test's look at the next year's file
};
