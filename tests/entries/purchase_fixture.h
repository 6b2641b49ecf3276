/*
 * Gives purchase tests a small seeded company, builders that make purchase lines and documents in
 * memory, and helpers that write to and read from the year file. A typical test passes lines from
 * Azit to Doc, stores the result with Save, looks up the new batch with BatchId and may then draw
 * on it with Sale. Azit and Doc calculate with the same TaxOnRate options, so line amounts and
 * footer totals agree. The connections come from the shared App::state(), so SetUp must run before
 * any helper that touches a database.
 */
#pragma once
// A company with the year 2025-26 stocked for purchases: godowns "MAIN" (1) and "G2" (2),
// units STRIP (1) and BOX (2), product 1 "AZIT 500" (code "AZ500") kept by batch in strips,
// 10 strips to the box, and the supplier "MEDILINK DISTRIBUTORS" (account 31, Sundry
// Creditors). Tax in the products on the rate.

#include "entries/purchase/PurchaseSave.h"
#include "lib/AppState.h"
#include "lib/DocIds.h"
#include "support/CompanyYearTest.h"

#include <QDate>
#include <cstdint>

class PurchaseDb : public CompanyYearTest {
protected:
    // The unit and godown ids are written out again as literals in the SQL of SetUp and Sale, so a
    // changed constant needs those changed too; only kSupplier is bound as a parameter.
    static constexpr int kStrip = 1;
    static constexpr int kBox = 2;
    static constexpr std::int32_t kMain = 1;
    static constexpr std::int32_t kG2 = 2;
    static constexpr std::int32_t kSupplier = 31;

    testsupport::CompanyParams companyParams() const override
    {
        testsupport::CompanyParams p;
        p.from = QDate(2025, 4, 1);
        p.to = QDate(2026, 3, 31);
        return p;
    }

    void SetUp() override
    {
        CompanyYearTest::SetUp();
        lib::AppState& s = App::state();
        // These repeat the dates of companyParams; the two must stay equal.
        s.dtYrFrDt = QDate(2025, 4, 1);
        s.dtYrToDt = QDate(2026, 3, 31);
        s.intUserId = -1;
        s.intLocId = 1;
        // The stock directions of the document types, as the catalogue gives them at start-up.
        s.strInDocIds = QString::fromLatin1(lib::doc::kBatchInDocIds);
        s.strOutDocIds = QString::fromLatin1(lib::doc::kBatchOutDocIds);
        master().Execute(QStringLiteral("insert into UnitMst (UnitId, UnitName, UnitSName) values (1, 'STRIP', 'STRIP'), "
                                        "(2, 'BOX', 'BOX')"));
        master().Execute(QStringLiteral("insert into PrdMst (PrdId, NewId, PrdName, PrdCode, PrdUnit1Id, PrdUnit1Id2, "
                                        "PrdNoCtrl) values (1, 1, 'AZIT 500', 'AZ500', 1, 2, '1')"));
        // One box (unit 2) is 10 strips (unit 1): 5 boxes and 1 free make 6 boxes, stored as 60
        // strips.
        master().Execute(QStringLiteral("insert into UnitCnv (UnitCnvId, NewId, PrdId, FrUnitId, ToUnitId, Factor) "
                                        "values (1, 1, 1, 2, 1, 10)"));
        master().Execute(QStringLiteral("insert into ActMst (ActId, NewId, ActName, ActGrpId) values (?, 1, ?, 5)"),
                         {kSupplier, QStringLiteral("MEDILINK DISTRIBUTORS")});
        // Godown 1 is renamed, not inserted, so its row must already exist by now; godown 2 is
        // new.
        master().Execute(QStringLiteral("update GdnMst set GdnName = 'MAIN' where GdnId = 1"));
        master().Execute(QStringLiteral("insert into GdnMst (GdnId, NewId, GdnName, LocId) values (2, 1, 'G2', 1)"));
    }

    db::Connection& year() { return App::state().cnYear; }
    db::Connection& master() { return App::state().cnMaster; }

    std::int64_t Count(const QString& table, const QString& where = QStringLiteral("1 = 1"))
    {
        // Both arguments become part of the SQL text; the default condition keeps the where clause
        // valid when all rows are counted.
        return year().OpenRecordset(QStringLiteral("select count(*) from %1 where %2").arg(table, where))[0].toInt();
    }
    db::Recordset Row(const QString& sql, const db::Params& params = {}) { return year().OpenRecordset(sql, params); }

    static entries::PurchaseOptions TaxOnRate()
    {
        entries::PurchaseOptions o;
        o.iTaxPos = 2;
        o.iMRPRate = 2;
        return o;
    }

    // A line of AZIT 500 in boxes, VATE 5 %.
    static entries::PurchaseLine Azit(const char* batch, double boxes, double free = 0, double rate = 60,
                                      std::int32_t gdnId = 0)
    {
        entries::PurchaseLine l;
        l.prdId = 1;
        l.prdCode = QStringLiteral("AZ500");
        l.prdName = QStringLiteral("AZIT 500");
        l.noCtrl = QStringLiteral("1");
        l.batch = QString::fromLatin1(batch);
        l.expiry = QStringLiteral("30/Sep/2027");
        l.unitId = kBox;
        l.unit = QStringLiteral("BOX");
        l.qty = boxes;
        l.freeQty = free;
        l.rate = l.typedRate = rate;
        l.mrp = 95;
        l.stockistRate = 70;
        l.retailRate = 80;
        l.taxCode = 1;
        l.taxRate = 5;
        // 0 leaves the line without a godown of its own; Doc still puts MAIN in the header.
        l.gdnId = gdnId;
        // Runs last because it works from the fields set above: 5 boxes at 60 give 300, 5 % tax
        // adds 15, and the line total is 315.
        entries::ApplyLineRule(l, TaxOnRate());
        return l;
    }

    // A document of the supplier dated 1 May 2025 in MAIN, totals computed.
    static entries::PurchaseDoc Doc(std::vector<entries::PurchaseLine> lines, int docId = entries::kDocPurchase,
                                    int no = 1)
    {
        entries::PurchaseDoc d;
        d.header.docId = docId;
        d.header.docNo = no;
        d.header.docDate = d.header.dueDate = QDate(2025, 5, 1);
        d.header.partyId = kSupplier;
        d.header.partyName = QStringLiteral("MEDILINK DISTRIBUTORS");
        d.header.gdnId = kMain;
        d.header.costId = 1;
        d.header.billNo = QStringLiteral("MD/771");
        d.header.billDate = QDate(2025, 5, 1);
        d.lines = std::move(lines);
        // Needs the lines in place. A test that changes the lines or footer afterwards must call
        // PurchaseTotals again before saving.
        entries::PurchaseTotals(d, TaxOnRate());
        return d;
    }

    // Saves the document; fails the test on a refusal.
    entries::PurchaseKeys Save(entries::PurchaseDoc& d, const entries::PurchaseKeys& keys = {})
    {
        const lib::Result<entries::PurchaseKeys> r = entries::SavePurchase(d, keys);
        // EXPECT, since ASSERT cannot be used in a function returning a value; after a refusal the
        // test runs on with default keys.
        EXPECT_TRUE(r.ok()) << (r.ok() ? std::string() : r.refusal().text.toStdString());
        return r.ok() ? r.value() : entries::PurchaseKeys{};
    }

    std::int32_t BatchId(const char* no)
    {
        // Searches by batch number alone and takes the first row, so tests should give each batch
        // its own number; 0 means none was found.
        auto rs = Row(QStringLiteral("select PrdEntId from PrdEnt where RgEntNo = ?"), {QString::fromLatin1(no)});
        return rs.EOF_() ? 0 : std::int32_t(rs[0].toInt());
    }

    // A sale of batch `prdEntId` by another document (SP 93 moving stock) in MAIN, written on
    // `on` (another computer's connection to the year file) or the program's.
    void Sale(std::int32_t prdEntId, const QDate& date, double strips, db::Connection* on = nullptr)
    {
        db::Connection& cn = on ? *on : year();
        // The next free id, 1 in an empty table; it also serves as the document number and links
        // the movement below to this sale.
        const std::int64_t sp =
            cn.OpenRecordset(QStringLiteral("select coalesce(max(SPId), 0) + 1 from SP"))[0].toInt();
        cn.Execute(QStringLiteral("insert into SP (SPId, DocPref, DocNo, NewId, OldId, DocId, DocDate, UpStk) "
                                      "values (?, 'S', ?, 1, 1, 93, ?, '1')"),
                       {sp, sp, date});
        // Written straight to the table in strips, so both quantities are equal. With 60 strips
        // bought and 50 sold, cutting the purchase to 3 boxes and 1 free leaves 40, fewer than
        // were sold.
        cn.Execute(QStringLiteral("insert into PrdEntDet (PrdEntDetId, PrdEntId, NewId, OldId, GdnId, LocId, DocId, "
                                      "SPId, DocDate, PrdQty, UnitId, BasQty) values ((select coalesce(max(PrdEntDetId), "
                                      "0) + 1 from PrdEntDet), ?, 1, 1, 1, 1, 93, ?, ?, ?, 1, ?)"),
                       {prdEntId, sp, date, strips, strips});
    }
};
