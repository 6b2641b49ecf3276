#pragma once
// The purchase company (year 2025-26, godowns MAIN and G2, STRIP and BOX, the supplier
// MEDILINK DISTRIBUTORS) stocked for sales with sales accounts: the party "CITY CLINIC"
// (Sundry Debtors, code "CC"), the sales account "SALES - OTC" (Sales Accounts, code "OTC"),
// "PANT 40" (code "P40", kept by batch in strips, 10 strips to the box) with 100 strips of
// batch "PT1" 31/Jan/2027, MRP 12.00 a strip, bought into MAIN through the purchase save, and
// "COTTON ROLL" (code "CR1", no batches, general sales rate 25.00) and "BANDAGE" (code "BD1",
// no batches).

#include "entries/salesacct/SalesAcctDoc.h"
#include "entries/salesacct/SalesAcctSave.h"
#include "lib/BatchQty.h"
#include "purchase_fixture.h"

#include <QStringList>

class SalesAcctDb : public PurchaseDb {
protected:
    static constexpr std::int32_t kClinic = 32;
    static constexpr std::int32_t kOtc = 33;
    static constexpr std::int32_t kSalesAct = 2;
    static constexpr std::int32_t kPant = 2;
    static constexpr std::int32_t kCotton = 3;
    static constexpr std::int32_t kBandage = 4;

    void SetUp() override
    {
        PurchaseDb::SetUp();
        master().Execute(QStringLiteral("insert into PrdMst (PrdId, NewId, PrdName, PrdCode, PrdUnit1Id, PrdUnit1Id2, "
                                        "PrdNoCtrl) values (2, 1, 'PANT 40', 'P40', 1, 2, '1'), "
                                        "(3, 1, 'COTTON ROLL', 'CR1', 1, 0, '0'), (4, 1, 'BANDAGE', 'BD1', 1, 0, '0')"));
        master().Execute(QStringLiteral("insert into UnitCnv (UnitCnvId, NewId, PrdId, FrUnitId, ToUnitId, Factor) "
                                        "values (2, 1, 2, 2, 1, 10)"));
        master().Execute(QStringLiteral("insert into ActMst (ActId, NewId, ActName, ActUsrCode1, ActGrpId) values "
                                        "(?, 1, 'CITY CLINIC', 'CC', 4), (?, 1, 'SALES - OTC', 'OTC', 6)"),
                         {kClinic, kOtc});
        master().Execute(QStringLiteral("insert into PrtyWRate (PrtyWRateId, NewId, PrdId, UnitId, ActId, RateDate, "
                                        "RateType, SalRate, PurRate) values (1, 1, 3, 1, 0, ?, '1', 25, 0)"),
                         {QDate(2025, 4, 1)});
        entries::PurchaseLine l;
        l.prdId = kPant;
        l.prdCode = QStringLiteral("P40");
        l.prdName = QStringLiteral("PANT 40");
        l.noCtrl = QStringLiteral("1");
        l.batch = QStringLiteral("PT1");
        l.expiry = QStringLiteral("31/Jan/2027");
        l.unitId = kStrip;
        l.unit = QStringLiteral("STRIP");
        l.qty = 100;
        l.rate = l.typedRate = 8;
        l.mrp = 12;
        l.taxCode = 1;
        entries::ApplyLineRule(l, TaxOnRate());
        entries::PurchaseDoc bought = Doc({l});
        Save(bought);
        pt1 = BatchId("PT1");
    }

    // A line of P40 from batch PT1 (its balance as the picker gave it), in strips.
    entries::SalesAcctLine Pant(double qty, double rate, std::int32_t actId = 0) const
    {
        entries::SalesAcctLine l = Line(kPant, "P40", "PANT 40", "1", qty, rate, actId);
        l.batch = QStringLiteral("PT1");
        l.expiry = QStringLiteral("31/Jan/2027");
        l.batchBal = 100;
        l.prdEntId = pt1;
        return l;
    }
    static entries::SalesAcctLine Line(std::int32_t prdId, const char* code, const char* name, const char* noCtrl,
                                       double qty, double rate, std::int32_t actId = 0)
    {
        entries::SalesAcctLine l;
        l.prdId = prdId;
        l.prdCode = QString::fromLatin1(code);
        l.prdName = QString::fromLatin1(name);
        l.noCtrl = QString::fromLatin1(noCtrl);
        l.unitId = kStrip;
        l.unit = QStringLiteral("STRIP");
        l.qty = qty;
        l.rate = rate;
        l.actId = actId;
        entries::RecalcLine(l);
        return l;
    }
    static entries::SalesAcctLine Cotton(double qty, std::int32_t actId = 0)
    {
        return Line(kCotton, "CR1", "COTTON ROLL", "0", qty, 25, actId);
    }

    // A bill of CITY CLINIC dated 10 May 2025 in MAIN, totals computed.
    static entries::SalesAcctDoc Bill(int docId, std::vector<entries::SalesAcctLine> lines, int no = 1)
    {
        entries::SalesAcctDoc d;
        d.docId = docId;
        entries::SalesHeader& h = d.header;
        h.docId = docId;
        h.docPref = QStringLiteral("SA");
        h.docNo = no;
        h.docDate = h.dueDate = QDate(2025, 5, 10);
        h.cash = false;
        h.partyId = kClinic;
        h.partyName = QStringLiteral("CITY CLINIC");
        h.gdnId = kMain;
        h.costId = 1;
        if (docId == entries::kDocSalesAcctHeader)
            d.salesActId = kOtc;
        d.lines = std::move(lines);
        entries::CalcTotal(d);
        return d;
    }

    // Saves the bill; fails the test on a refusal.
    entries::SalesAcctKeys SaveOk(entries::SalesAcctDoc& d, const entries::SalesAcctKeys& keys = {})
    {
        const lib::Result<entries::SalesAcctKeys> r = entries::SaveSalesAcct(d, keys);
        EXPECT_TRUE(r.ok()) << (r.ok() ? std::string() : r.refusal().text.toStdString());
        return r.ok() ? r.value() : entries::SalesAcctKeys{};
    }

    double Pt1Balance(std::int32_t gdnId = kMain)
    {
        return lib::GetBatchQtysOrThrow(year(), 1, 1, pt1, QDate(2026, 3, 31), std::int16_t(gdnId), 1, QStringLiteral("CL"))
            .balance();
    }

    // The rows of a query as text, numbers with two decimals.
    QList<QStringList> Rows(const QString& sql, const db::Params& params = {})
    {
        QList<QStringList> out;
        for (auto rs = year().OpenRecordset(sql, params); !rs.EOF_(); rs.MoveNext()) {
            QStringList row;
            for (int i = 0; i < rs.FieldCount(); ++i) {
                const db::Value v = rs[i];
                row << (v.type() == db::Value::Type::Real ? QString::number(v.toDouble(), 'f', 2) : v.toString());
            }
            out << row;
        }
        return out;
    }

    std::int32_t pt1 = 0;
};
