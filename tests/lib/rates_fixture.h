/*
 * Fills the master and year databases with small, exactly known rows by plain SQL inserts. SetUp
 * lays down the units and the product; a test then adds documents, batches and movements to the
 * year and rate-list rows to the master. Keys come from NextId, and the id returned by AddBatch is
 * what AddMove needs to attach a movement to its batch. Quantities and rates are stored as given,
 * without conversion between units, so a test states them in the unit it names.
 */
#pragma once
// The core company with trade documents (SP + SPDet), batches (PrdEnt + PrdEntDet) and
// rate-list rows, for the rate look-ups, batch sums and valuation. Product 1 is counted in
// Strip (unit 1) with Box (unit 2) as its second unit, one Box being 10 Strips.

#include "core_fixture.h"

#include <QString>
#include <vector>

namespace ratesdb {

// A line of a trade document (unit 1 is Strip).
struct DocLine {
    // Lines are written as positional lists, so the order of these fields is part of their use:
    // {1, 10, kStrip, 40} is product 1, quantity 10, in strips, at rate 40. A field inserted in
    // the middle would silently shift the values in the tests.
    std::int32_t prdId = 1;
    double qty = 0;
    int unitId = 1;
    double rate = 0;
    double basQty = 0;      // 0: qty
    double basRate = 0;     // 0: rate
    int gdnId = 1;
    double disc1Rate = 0, disc1Val = 0, disc2Rate = 0, disc2Val = 0, mrp = 0;
    double disc3Rate = 0, disc3Val = 0;
};
// The footer percentages of a trade document.
struct Footer {
    double discRate = 0, sTaxRate = 0, addOthRate = 0, lessOthRate = 0;
};

} // namespace ratesdb

class RatesDb : public CoreDb {
protected:
    static constexpr int kStrip = 1;
    static constexpr int kBox = 2;

    void SetUp() override
    {
        // The base set-up has to come first, since the rows below go into the databases it
        // prepares.
        CoreDb::SetUp();
        AddUnit(kStrip, QStringLiteral("Strip"));
        AddUnit(kBox, QStringLiteral("Box"));
        AddProduct(1, kStrip, kBox);
        AddCnv(1, kBox, kStrip, 10);
    }

    using DocLine = ratesdb::DocLine;
    using Footer = ratesdb::Footer;
    // A trade document; returns its SPId.
    std::int64_t AddDoc(int docId, const QDate& date, const std::vector<DocLine>& lines, const QString& upStk = "1",
                        std::int32_t party = 0, const Footer& f = Footer(), const QString& pref = QString(), int no = 0)
    {
        const std::int64_t sp = NextId(year(), QStringLiteral("SP"), QStringLiteral("SPId"));
        // The party is stored in CNTId. With no left at 0 the document takes its own SPId as
        // DocNo.
        year().Execute(QStringLiteral("insert into SP (SPId, DocPref, DocNo, NewId, OldId, SttsId, LocId, DocId, DocDate, "
                                      "CNTId, DiscRate, STaxRate, AddOthRate, LessOthRate, UpStk) values "
                                      "(?, ?, ?, 1, 1, '1', 1, ?, ?, ?, ?, ?, ?, ?, ?)"),
                       {sp, pref, no ? no : int(sp), docId, date, party, f.discRate, f.sTaxRate, f.addOthRate,
                        f.lessOthRate, upStk});
        int sr = 0;
        // A zero basQty or basRate falls back to qty or rate, so a real zero cannot be stored
        // there. The fallback does not convert: 2 boxes without a basQty are stored as BasQty 2,
        // not 20.
        for (const DocLine& l : lines)
            year().Execute(QStringLiteral("insert into SPDet (SPDetId, SPId, SrNo, PrdId, Qty, UnitId, Rate, BasQty, "
                                          "BasRate, MRPRate, Disc1Rate, Disc1Val, Disc2Rate, Disc2Val, PGdnId, Disc3Rate, "
                                          "Disc3Val) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                           {NextId(year(), QStringLiteral("SPDet"), QStringLiteral("SPDetId")), sp, ++sr, l.prdId,
                            l.qty, l.unitId, l.rate, l.basQty ? l.basQty : l.qty, l.basRate ? l.basRate : l.rate,
                            l.mrp, l.disc1Rate, l.disc1Val, l.disc2Rate, l.disc2Val, l.gdnId, l.disc3Rate, l.disc3Val});
        return sp;
    }

    std::int64_t AddBatch(std::int32_t prdId, const QString& no, const QString& expiry)
    {
        const std::int64_t id = NextId(year(), QStringLiteral("PrdEnt"), QStringLiteral("PrdEntId"));
        // The batch number goes into RgEntNo and the expiry, as text like 31/Dec/2012, into
        // RgPgNo.
        year().Execute(QStringLiteral("insert into PrdEnt (PrdEntId, NewId, PrdId, RgEntNo, RgPgNo) values (?, 1, ?, ?, ?)"),
                       {id, prdId, no, expiry});
        return id;
    }
    // Also filled by position: {92, 0, date, 10, 1, 12, 15, 10, kStrip, 20} means quantity 10 in
    // godown 1, Rate1 12, Rate2 15, PrdRate 10 and MRP 20 per strip.
    struct Move {
        int docId;
        std::int64_t spId;
        QDate date;
        double basQty;
        int gdnId = 1;
        double rate1 = 0, rate2 = 0, prdRate = 0;
        int unitId = kStrip;
        double mrp = 0;
    };
    // The one basQty fills both PrdQty and BasQty, whatever the unit. The order of calls matters
    // where a look-up picks a line by key instead of by date.
    void AddMove(std::int64_t prdEntId, const Move& m)
    {
        year().Execute(QStringLiteral("insert into PrdEntDet (PrdEntDetId, PrdEntId, NewId, OldId, GdnId, LocId, DocId, "
                                      "SPId, DocDate, PrdQty, UnitId, BasQty, PrdRate, Rate1, Rate2, MRPRate) values "
                                      "(?, ?, 1, 1, ?, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                       {NextId(year(), QStringLiteral("PrdEntDet"), QStringLiteral("PrdEntDetId")), prdEntId, m.gdnId,
                        m.docId, m.spId, m.date, m.basQty, m.unitId, m.basQty, m.prdRate, m.rate1, m.rate2, m.mrp});
    }

    // A rate-list row of product 1.
    void AddRate(const QString& type, std::int32_t actId, int unitId, const QDate& date, double pur, double sal)
    {
        // An actId of 0 with type 1 makes a general rate; type 2 with an account makes a party's
        // rate.
        master().Execute(QStringLiteral("insert into PrtyWRate (PrtyWRateId, NewId, PrdId, UnitId, RateType, ActId, "
                                        "RateDate, PurRate, SalRate) values (?, 1, 1, ?, ?, ?, ?, ?, ?)"),
                         {NextId(master(), QStringLiteral("PrtyWRate"), QStringLiteral("PrtyWRateId")), unitId, type,
                          actId, date, pur, sal});
    }
};
