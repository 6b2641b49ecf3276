#pragma once
// A company for inter-godown transfers on top of the sales fixture: godowns 1 and 2, cost
// centres 1 and 2, the cost-centre accounts A and B (current assets), product P with batch B1
// bought into godown 1 (60 TAB on 1 June, 50 more on 1 July, MRP 25.00, stockist 18.00, retail
// 21.00) and product R with batches R1 (40) and R2 (20) in godown 1. Transfer T/1 of 10 June
// moves 20 TAB of B1 from godown 1 (cost centre 1, A) to godown 2 (cost centre 2, B).

#include "lib/LibFun01.h"
#include "entries/transfer/TransferSave.h"
#include "lib/BatchQty.h"
#include "lib/DocIds.h"
#include "sales_fixture.h"

#include <QStringList>

class TransferDb : public SalesDb {
protected:
    static constexpr std::int32_t kP = 5, kR = 6;
    static constexpr std::int32_t kA = 51, kB = 52;

    void SetUp() override
    {
        SalesDb::SetUp();
        // The stock directions of the document types, as the catalogue gives them.
        App::state().strInDocIds = QString::fromLatin1(lib::doc::kBatchInDocIds);
        App::state().strOutDocIds = QString::fromLatin1(lib::doc::kBatchOutDocIds);
        master().Execute(QStringLiteral("insert into PrdMst (PrdId, NewId, PrdName, PrdCode, PrdUnit1Id, PrdNoCtrl) values "
                                        "(?, 1, 'P', '0201001', 1, '1'), (?, 1, 'R', '0201002', 1, '1')"),
                         {kP, kR});
        master().Execute(QStringLiteral("insert into ActMst (ActId, NewId, ActName, ActGrpId) values (?, 1, 'A', 14), "
                                        "(?, 1, 'B', 14)"),
                         {kA, kB});
        b1 = AddBatch(kP, QStringLiteral("B1"), QStringLiteral("31/Dec/2012"));
        Purchase(kP, b1, QDate(2010, 6, 1), 60);
        Purchase(kP, b1, QDate(2010, 7, 1), 50);
        r1 = AddBatch(kR, QStringLiteral("R1"), QStringLiteral("31/Dec/2012"));
        r2 = AddBatch(kR, QStringLiteral("R2"), QStringLiteral("30/Nov/2012"));
        Purchase(kR, r1, QDate(2010, 5, 1), 40);
        Purchase(kR, r2, QDate(2010, 5, 1), 20);
    }

    // A document of type docId moving qty TAB of the batch in the godown and cost centre, with
    // its stock voucher (what the product's position counts) and its batch row.
    void Purchase(std::int32_t prdId, std::int32_t prdEntId, const QDate& date, double qty, int docId = 92,
                  std::int32_t gdnId = 1, std::int32_t costId = 1)
    {
        const std::int64_t sp = Max(year(), QStringLiteral("SP"), QStringLiteral("SPId")) + 1;
        const std::int64_t sf1 = Max(year(), QStringLiteral("SF1"), QStringLiteral("SF1Id")) + 1;
        year().Execute(QStringLiteral("insert into SP (SPId, DocPref, DocNo, NewId, OldId, DocId, DocDate, UpStk, GdnId, "
                                      "CostId) values (?, 'X', ?, 1, 1, ?, ?, '1', ?, ?)"),
                       {sp, sp, docId, date, gdnId, costId});
        year().Execute(QStringLiteral("insert into SF1 (SF1Id, DocPrefix, DocNo, NewId, OldId, LocId, GdnId, CostId, "
                                      "DocId, DocDate) values (?, 'X', ?, 1, 1, 1, ?, ?, ?, ?)"),
                       {sf1, sf1, gdnId, costId, docId, date});
        year().Execute(QStringLiteral("insert into SF2 (SF2Id, SF1Id, SrNo, PrdId, Qty, UnitId, BasQty, PGdnId) values "
                                      "(?, ?, 1, ?, ?, 1, ?, ?)"),
                       {Max(year(), QStringLiteral("SF2"), QStringLiteral("SF2Id")) + 1, sf1, prdId, qty, qty, gdnId});
        year().Execute(QStringLiteral("insert into PrdEntDet (PrdEntDetId, PrdEntId, NewId, OldId, GdnId, LocId, DocId, "
                                      "SPId, SF1Id, DocDate, PrdQty, UnitId, BasQty, CostId, Rate1, Rate2, MRPRate) "
                                      "values (?, ?, 1, 1, ?, 1, ?, ?, ?, ?, ?, 1, ?, ?, 18, 21, 25)"),
                       {Max(year(), QStringLiteral("PrdEntDet"), QStringLiteral("PrdEntDetId")) + 1, prdEntId, gdnId,
                        docId, sp, sf1, date, qty, qty, costId});
    }

    entries::TransferLine Line(std::int32_t prdId, const QString& name, std::int32_t prdEntId, const QString& batch,
                               const QString& expiry, double qty, double rate = 25)
    {
        entries::TransferLine l;
        l.prdId = prdId;
        l.prdName = name;
        l.batch = batch;
        l.expiry = expiry;
        l.qty = qty;
        l.unitId = kTab;
        l.rate = rate;
        l.total = lib::R2(qty * rate);
        l.stockistRate = 18;
        l.retailRate = 21;
        l.mrp = 25;
        l.batchControlled = true;
        l.prdEntId = prdEntId;
        return l;
    }

    // T/1 of 10 June: qty TAB of B1 from godown 1 (cost centre 1, A) to godown 2 (2, B).
    entries::TransferDoc T1(double qty = 20)
    {
        entries::TransferDoc d;
        d.docPref = QStringLiteral("T");
        d.docNo = 1;
        d.docDate = QDate(2010, 6, 10);
        d.from = {1, 1, kA};
        d.to = {2, 2, kB};
        d.lines = {Line(kP, QStringLiteral("P"), b1, QStringLiteral("B1"), QStringLiteral("31/Dec/2012"), qty)};
        return d;
    }

    double BatchIn(std::int32_t prdEntId, std::int32_t gdnId, const QDate& date = QDate(2010, 6, 10))
    {
        return lib::GetBatchQtysOrThrow(year(), 1, 1, prdEntId, date, std::int16_t(gdnId), 1, QStringLiteral("Cl"))
            .balance();
    }

    // The first row of a query as text, its numbers with two decimals.
    QStringList Row(const QString& sql, const db::Params& params = {})
    {
        auto rs = year().OpenRecordset(sql, params);
        QStringList out;
        if (rs.EOF_())
            return out;
        for (int i = 0; i < rs.FieldCount(); ++i) {
            const db::Value v = rs[i];
            out << (v.type() == db::Value::Type::Real ? QString::number(v.toDouble(), 'f', 2) : v.toString());
        }
        return out;
    }

    std::int32_t b1 = 0, r1 = 0, r2 = 0;
};
