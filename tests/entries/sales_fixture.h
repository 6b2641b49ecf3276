#pragma once
// A company with an open year (1 April 2010 to 31 March 2011) stocked for sales bills:
// units TAB (1) and STRIP (2), product 1 "PARACETAMOL-TAB-500MG" kept in tablets by batch
// and expiry (10 TAB to the STRIP), product 2 "COTTON ROLL" without batches, the party
// "D'Souza Traders" (account 31, debtors), and batch "B1" (31/Dec/2012) of product 1 with an
// opening stock of 10 tablets in the main godown.

#include "accounts/billwise/BillWise.h"
#include "entries/document/BillTotals.h"
#include "entries/document/SalesBill.h"
#include "lib/AppState.h"
#include "support/CompanyYearTest.h"

#include <QDate>
#include <cstdint>

namespace salesfx {

// Options of a wholesale form with the tax in the footer on the rate, or of the walk-in form.
inline entries::SalesOptions Wholesale(int taxPos = 1, int mrpRate = 2)
{
    entries::SalesOptions o;
    o.iTaxPos = taxPos;
    o.iMRPRate = mrpRate;
    return o;
}
inline entries::SalesOptions WalkIn()
{
    entries::SalesOptions o = Wholesale();
    o.pubSalCash = 1;
    return o;
}

} // namespace salesfx

class SalesDb : public CompanyYearTest {
protected:
    static constexpr int kTab = 1;
    static constexpr int kStrip = 2;
    static constexpr std::int32_t kParty = 31;

    void SetUp() override
    {
        CompanyYearTest::SetUp();
        lib::AppState& s = App::state();
        s.dtYrFrDt = QDate(2010, 4, 1);
        s.dtYrToDt = QDate(2011, 3, 31);
        s.intUserId = -1;
        s.strCompName = QStringLiteral("Alpha");
        master().Execute(QStringLiteral("insert into UnitMst (UnitId, UnitName, UnitSName) values (1, 'TAB', 'TAB'), "
                                        "(2, 'STRIP', 'STRIP')"));
        master().Execute(QStringLiteral("insert into PrdMst (PrdId, NewId, PrdName, PrdCode, PrdUnit1Id, PrdUnit1Id2, "
                                        "PrdNoCtrl) values (1, 1, 'PARACETAMOL-TAB-500MG', '0101001', 1, 2, '1'), "
                                        "(2, 1, 'COTTON ROLL', '0101002', 1, 0, '0')"));
        master().Execute(QStringLiteral("insert into UnitCnv (UnitCnvId, NewId, PrdId, FrUnitId, ToUnitId, Factor) "
                                        "values (1, 1, 1, 2, 1, 10)"));
        master().Execute(QStringLiteral("insert into ActMst (ActId, NewId, ActName, ActGrpId) values (?, 1, ?, 4)"),
                         {kParty, QStringLiteral("D'Souza Traders")});
        batch = AddBatch(1, QStringLiteral("B1"), QStringLiteral("31/Dec/2012"));
        AddMove(batch, 99, 0, QDate(2010, 4, 1), 10);
    }

    db::Connection& year() { return App::state().cnYear; }
    db::Connection& master() { return App::state().cnMaster; }

    std::int64_t Max(db::Connection& cn, const QString& table, const QString& key)
    {
        auto rs = cn.OpenRecordset(QStringLiteral("select coalesce(max(%1), 0) from %2").arg(key, table));
        return rs[0].toInt();
    }
    std::int64_t Count(const QString& table, const QString& where = QStringLiteral("1 = 1"))
    {
        auto rs = year().OpenRecordset(QStringLiteral("select count(*) from %1 where %2").arg(table, where));
        return rs[0].toInt();
    }
    std::int32_t AddBatch(std::int32_t prdId, const QString& no, const QString& expiry)
    {
        const auto id = std::int32_t(Max(year(), QStringLiteral("PrdEnt"), QStringLiteral("PrdEntId")) + 1);
        year().Execute(QStringLiteral("insert into PrdEnt (PrdEntId, NewId, PrdId, RgEntNo, RgPgNo) values (?, 1, ?, ?, ?)"),
                       {id, prdId, no, expiry});
        return id;
    }
    // A batch movement in the main godown (BasQty in tablets).
    void AddMove(std::int32_t prdEntId, int docId, std::int64_t spId, const QDate& date, double basQty)
    {
        year().Execute(QStringLiteral("insert into PrdEntDet (PrdEntDetId, PrdEntId, NewId, OldId, GdnId, LocId, DocId, "
                                      "SPId, DocDate, PrdQty, UnitId, BasQty) values (?, ?, 1, 1, 1, 1, ?, ?, ?, ?, 1, ?)"),
                       {Max(year(), QStringLiteral("PrdEntDet"), QStringLiteral("PrdEntDetId")) + 1, prdEntId, docId,
                        spId, date, basQty, basQty});
    }

    // A document of another computer that moved batch B1 (SP with UpStk "1").
    void AddDocMove(int docId, const QDate& date, double basQty)
    {
        const std::int64_t sp = Max(year(), QStringLiteral("SP"), QStringLiteral("SPId")) + 1;
        year().Execute(QStringLiteral("insert into SP (SPId, DocPref, DocNo, NewId, OldId, DocId, DocDate, UpStk) "
                                      "values (?, 'X', ?, 1, 1, ?, ?, '1')"),
                       {sp, sp, docId, date});
        AddMove(batch, docId, sp, date, basQty);
    }

    // A delivery challan as the challan form writes it: the SP row of type 95 (open: LinkId 0,
    // moving stock), its SPDet lines and, for a line of a batch, its PrdEntDet issue.
    struct DcLine {
        std::int32_t prdId = 2;
        std::int32_t unitId = kTab;
        double qty = 1;
        double freeQty = 0;          // Qty1
        double rate = 0;             // Rate: 0 for none
        double typedRate = 0;        // Qty4
        double mrp = 0;
        double discRate = 0;         // Disc1Rate
        QString prdExt5;             // tax type in its first character
        double exRate = 0;
        QString batch, expiry;       // RgEntNo, RgPgNo (dd/MMM/yyyy)
        std::int32_t prdEntId = 0;   // the batch issued, 0 for none
    };
    struct DcHead {
        QString pref = QStringLiteral("DC");
        int no = 1;
        QDate date = QDate(2010, 4, 5);
        std::int32_t party = kParty;
        QString destination, dispDocNo, dispThrough, poNo, terms;
        QDate dispDocDate, poDate;
        std::int32_t costId = 1, gdnId = 1;
        double discRate = 0, sTaxRate = 0, addOthRate = 0, lessOthRate = 0;
        QString sTaxType = QStringLiteral("1");
    };
    std::int32_t WriteChallan(const DcHead& h, const std::vector<DcLine>& lines)
    {
        const auto sp = std::int32_t(Max(year(), QStringLiteral("SP"), QStringLiteral("SPId")) + 1);
        year().Execute(QStringLiteral("insert into SP (SPId, DocId, NewId, OldId, DocPref, DocNo, DocDate, Act1Id, LinkId, "
                                      "Destination, DispDocNo, DispThrough, DispDocDate, PONo, PODate, TermsDelevary, "
                                      "CostId, GdnId, DiscRate, STaxRate, AddOthRate, LessOthRate, STaxType, UpStk) values "
                                      "(?, 95, 1, 1, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '1')"),
                       {sp, h.pref, h.no, h.date, h.party, h.destination, h.dispDocNo, h.dispThrough, h.dispDocDate, h.poNo,
                        h.poDate, h.terms, h.costId, h.gdnId, h.discRate, h.sTaxRate, h.addOthRate, h.lessOthRate,
                        h.sTaxType});
        int srNo = 0;
        for (const DcLine& l : lines) {
            year().Execute(QStringLiteral("insert into SPDet (SPDetId, SPId, SrNo, PrdId, UnitId, Qty, Qty1, Rate, Qty4, "
                                          "MRPRate, Disc1Rate, PrdExt5, ExRate, RgEntNo, RgPgNo, BasQty) values "
                                          "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                           {Max(year(), QStringLiteral("SPDet"), QStringLiteral("SPDetId")) + 1, sp, ++srNo, l.prdId,
                            l.unitId, l.qty, l.freeQty, l.rate, l.typedRate, l.mrp, l.discRate, l.prdExt5, l.exRate,
                            l.batch, l.expiry, l.qty + l.freeQty});
            if (l.prdEntId > 0)
                AddMove(l.prdEntId, 95, sp, h.date, l.qty + l.freeQty);
        }
        return sp;
    }

    // A line of batch B1 in tablets (or of the cotton roll, without batch).
    entries::SalesLine Tablets(double qty, double rate) const
    {
        entries::SalesLine l = ProductLine(1, QStringLiteral("PARACETAMOL-TAB-500MG"), QStringLiteral("1"), qty, rate);
        l.batch = QStringLiteral("B1");
        l.expiry = QStringLiteral("31/Dec/2012");
        l.prdEntId = batch;
        l.unit = QStringLiteral("TAB");
        return l;
    }
    static entries::SalesLine Cotton(double qty, double rate)
    {
        return ProductLine(2, QStringLiteral("COTTON ROLL"), QStringLiteral("0"), qty, rate);
    }
    static entries::SalesLine ProductLine(std::int32_t prdId, const QString& name, const QString& noCtrl, double qty,
                                          double rate)
    {
        entries::SalesLine l;
        l.prdId = prdId;
        l.prdName = name;
        l.noCtrl = noCtrl;
        l.unitId = kTab;
        l.qty = qty;
        l.rate = rate;
        l.actRate = rate;
        return l;
    }

    // A bill of the party on 10 April 2010 in the main godown, totals computed (no rounding).
    entries::SalesBill Bill(std::vector<entries::SalesLine> lines, bool cash = false, int docId = entries::kDocWholesale,
                            const entries::SalesOptions& o = salesfx::Wholesale())
    {
        entries::SalesBill b;
        b.header.docId = docId;
        b.header.docPref = QStringLiteral("A");
        b.header.docNo = 1;
        b.header.docDate = QDate(2010, 4, 10);
        b.header.dueDate = QDate(2010, 4, 10);
        b.header.cash = cash;
        b.header.partyId = kParty;
        b.header.partyName = QStringLiteral("D'Souza Traders");
        b.header.gdnId = 1;
        b.header.costId = 1;
        b.lines = std::move(lines);
        Totals(b, o);
        return b;
    }
    // A receipt of the party, saved through the bill-wise service: it settles the party's open
    // debit items, oldest first, and keeps the rest as its own item.
    void Receipt(int no, double amount)
    {
        billwise::DocKey k;
        k.newId = 1;
        k.oldId = 1;
        k.actId = kParty;
        k.svActEff = billwise::kCredit;
        k.qnActEff = billwise::kDebit;
        k.docId = 15;
        k.docPref = QStringLiteral("R");
        k.docNo = no;
        k.docDate = QDate(2010, 4, 20);
        k.amount = billwise::ToPaise(amount);
        const lib::Result<> r = billwise::SaveAdjustments(year(), billwise::ListOpenItems(year(), master(), k));
        ASSERT_TRUE(r.ok()) << r.refusal().text.toStdString();
    }

    static void Totals(entries::SalesBill& b, const entries::SalesOptions& o)
    {
        for (entries::SalesLine& l : b.lines)
            if (!o.TaxInFooter())
                l.totAmt = entries::R2(l.qty * l.actRate - l.discVal);
        entries::CalBillTot(b, o, {});
    }

    std::int32_t batch = 0;
};
