#pragma once
// The sales fixture's company with a counter: batch B1 of product 1 holds 50 TAB in godown 1
// (10 opening, 40 from a purchase at MRP 30.00 per TAB with VATE 5 %), the counter date is
// 10 April 2010, and customers are added through the queue as the patient dialog adds them.

#include "entries/counter/CounterBill.h"
#include "entries/counter/CounterChooser.h"
#include "entries/counter/CounterLine.h"
#include "entries/counter/CounterQueue.h"
#include "sales_fixture.h"

class CounterDb : public SalesDb {
protected:
    using TicketLine = entries::counter::TicketLine;

    void SetUp() override
    {
        SalesDb::SetUp();
        ASSERT_FALSE(HasFailure());
        App::state().intLocId = 1;
        const std::int64_t sp = Max(year(), QStringLiteral("SP"), QStringLiteral("SPId")) + 1;
        year().Execute(QStringLiteral("insert into SP (SPId, DocPref, DocNo, NewId, OldId, DocId, DocDate, UpStk) "
                                      "values (?, 'P', 1, 1, 1, 92, ?, '1')"),
                       {sp, QDate(2010, 4, 2)});
        year().Execute(QStringLiteral("insert into SPDet (SPDetId, SPId, SrNo, PrdId, UnitId, Qty, PrdExt5, ExRate) "
                                      "values (1, ?, 1, 1, 1, 40, '1', 5)"),
                       {sp});
        year().Execute(QStringLiteral("insert into PrdEntDet (PrdEntDetId, PrdEntId, NewId, OldId, GdnId, LocId, DocId, "
                                      "SPId, SPDetId, DocDate, PrdQty, UnitId, BasQty, BasRate, MRPRate) values "
                                      "(?, ?, 1, 1, 1, 1, 92, ?, 1, ?, 40, 1, 40, 20, 30)"),
                       {Max(year(), QStringLiteral("PrdEntDet"), QStringLiteral("PrdEntDetId")) + 1, batch, sp,
                        QDate(2010, 4, 2)});
    }

    entries::counter::CounterDay Day(std::int32_t newId = 1) const { return {newId, 1, QDate(2010, 4, 10)}; }
    entries::counter::Queue Work() const { return entries::counter::Queue::Work(); }
    db::Connection& work() { return App::state().cnDataWork; }

    // Adds a customer as the patient dialog does; the ticket's id.
    std::int32_t Customer(const QString& patient = QStringLiteral("Ravi"), const QString& doctor = QStringLiteral("Dr Rao"))
    {
        auto added = entries::counter::AddCustomer(Day(), {patient, doctor, {}, {}, {}, {}});
        EXPECT_TRUE(added) << (added ? std::string() : added.refusal().text.toStdString());
        return added ? added->salCntId : 0;
    }

    // A line of B1 for the ticket as the chooser and the grid leave it (tax on MRP), stored.
    TicketLine B1Line(std::int32_t salCntId, double qty, double freeQty = 0, bool store = true)
    {
        TicketLine l;
        l.salCntId = salCntId;
        l.prdId = 1;
        l.batchNo = QStringLiteral("B1");
        l.expDate = QStringLiteral("31/Dec/2012");
        l.unitId = kTab;
        l.qty = qty;
        l.qty1 = freeQty;
        l.rate = 30;
        l.mrpRate = 30;
        l.basMRP = 30;
        l.taxType = 1;
        l.taxRate = 5;
        l.prdEntId = batch;
        l.noCtrl = QStringLiteral("1");
        entries::counter::RecalcLine(l, 1);
        if (store)
            entries::counter::SaveTicketLine(Work(), l);
        return l;
    }

    db::Value Year(const QString& sql, const db::Params& params = {})
    {
        auto rs = year().OpenRecordset(sql, params);
        return rs.EOF_() ? db::Value() : rs[0];
    }
    db::Value Wrk(const QString& sql, const db::Params& params = {})
    {
        auto rs = work().OpenRecordset(sql, params);
        return rs.EOF_() ? db::Value() : rs[0];
    }
};
