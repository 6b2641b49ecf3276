#pragma once
// The year 01-Apr-2025 to 31-Mar-2026 of yearend_fixture.h with what the rebuilds of saved
// documents read: the sales invoice's options (tax in the products, on the rate) and the
// purchase's (tax in the footer), the party CITY HOSPITAL (debtors) with an advance of 50.00,
// the supplier ZEN PHARMA (creditors), product COTTON without batches and AZIT kept by batch,
// and documents saved by the sales and purchase saves themselves.

#include "yearend_fixture.h"

#include "accounts/billwise/BillWise.h"
#include "entries/document/BillTotals.h"
#include "entries/document/SalesBillWise.h"
#include "entries/document/SalesSave.h"
#include "entries/purchase/PurchaseSave.h"
#include "maintenance/reprocess/Reprocess.h"

class ReprocessTest : public YearEndTest {
protected:
    void SetUp() override
    {
        YearEndTest::SetUp();
        master().Execute(QStringLiteral("insert or ignore into UnitMst (UnitId, UnitName, UnitSName) values (1, 'TAB', "
                                        "'TAB'), (2, 'STRIP', 'STRIP')"));
        SetFormTax("FrmSalesPhrmI", 2);
        SetFormTax("FrmPurPhrmI", 1);
        city = AddAccount(QStringLiteral("CITY HOSPITAL"), 4);
        zen = AddAccount(QStringLiteral("ZEN PHARMA"), 5);
        cotton = AddProduct(QStringLiteral("COTTON"), false);
        azit = AddProduct(QStringLiteral("AZIT"), true);
    }

    // The form's option row with the tax in the footer (1) or in the products (2), on the rate.
    void SetFormTax(const char* form, int taxPos)
    {
        db::Connection& cn = App::state().cnSetting;
        cn.Execute(QStringLiteral("delete from FormDef where FormName = ?"), {QString::fromLatin1(form)});
        cn.Execute(QStringLiteral("insert into FormDef (FormDefId, NewId, OldId, MenuName, FormName, Ext1) values "
                                  "((select coalesce(max(FormDefId), 0) + 1 from FormDef), 1, 1, '', ?, ?)"),
                   {QString::fromLatin1(form), QStringLiteral("000%1020000000000000").arg(taxPos)});
    }

    // A receipt of the party that stays open as its advance.
    void Advance(double amount) { Receipt(1, QDate(2025, 4, 20), amount); }

    // Receipt R/no of the party on the day, adjusted against its open items as the bill-wise
    // step would.
    void Receipt(int no, const QDate& day, double amount)
    {
        billwise::DocKey k;
        k.newId = 1;
        k.oldId = 1;
        k.actId = city;
        k.svActEff = billwise::kCredit;
        k.qnActEff = billwise::kDebit;
        k.docId = 15;
        k.docPref = QStringLiteral("R");
        k.docNo = no;
        k.docDate = day;
        k.amount = billwise::ToPaise(amount);
        ASSERT_OK(billwise::SaveAdjustments(year(), billwise::ListOpenItems(year(), master(), k)));
    }

    static entries::SalesOptions SalesOpts()
    {
        entries::SalesOptions o;
        o.iTaxPos = 2;
        o.iMRPRate = 2;
        return o;
    }

    static entries::SalesLine CottonLine(std::int32_t prdId, double qty, double free, double rate, double disc, double tax)
    {
        entries::SalesLine l;
        l.prdId = prdId;
        l.prdName = QStringLiteral("COTTON");
        l.noCtrl = QStringLiteral("0");
        l.unitId = 1;
        l.qty = qty;
        l.freeQty = free;
        l.rate = l.actRate = rate;
        l.discVal = disc;
        l.sTaxVal = tax;
        l.taxCode = tax > 0 ? 1 : 0;
        l.totAmt = entries::R2(qty * rate - disc + tax);
        return l;
    }

    // The credit bill of CITY HOSPITAL: 10 at 12.00 less 12.00 with 5.40 VAT, 4 + 1 free at
    // 25.00, round-off 0.60 (net 214.00), taking the party's open advance at its save.
    std::int32_t SaveCityBill(const QDate& date = QDate(2025, 5, 15), int no = 1, bool stock = true)
    {
        entries::SalesBill b;
        b.header.docId = entries::kDocWholesale;
        b.header.docPref = QStringLiteral("A");
        b.header.docNo = no;
        b.header.docDate = b.header.dueDate = date;
        b.header.cash = false;
        b.header.partyId = city;
        b.header.partyName = QStringLiteral("CITY HOSPITAL");
        b.header.gdnId = kMain;
        b.header.costId = 1;
        b.header.dontUpdateStock = !stock;
        b.lines = {CottonLine(cotton, 10, 0, 12, 12, 5.40), CottonLine(cotton, 4, 1, 25, 0, 0)};
        entries::CalBillTot(b, SalesOpts(), [](double net) { return net; });
        b.footer.round = 0.60;
        b.footer.rndNet = entries::R2(b.footer.net + 0.60);
        entries::BillWiseRows rows;
        rows.doc = billwise::ListOpenItems(year(), master(),
                                           entries::BillWiseKey(b.header, city, 0, b.footer.rndNet));
        const lib::Result<entries::SalesBillKeys> saved =
            entries::SaveBill(b, {}, SalesOpts(), entries::BillCheck{}, &rows);
        EXPECT_TRUE(saved.ok()) << (saved.ok() ? std::string() : saved.refusal().text.toStdString());
        return saved.ok() ? saved.value().spId : 0;
    }

    // The purchase of ZEN PHARMA dated 10-May-2025, due in 30 days: 20 at 40.00 less 40.00
    // with 38.00 VAT (saved with the tax in the products: net 798.00).
    std::int32_t SaveZenPurchase(std::int32_t prdId = 0, const QString& batch = QString(), int lineGdn = 0,
                                 double stockist = 0, double retail = 0)
    {
        entries::PurchaseDoc d;
        d.header.docId = entries::kDocPurchase;
        d.header.docPref = QStringLiteral("P");
        d.header.docNo = 1;
        d.header.docDate = QDate(2025, 5, 10);
        d.header.dueDate = QDate(2025, 6, 9);
        d.header.partyId = zen;
        d.header.partyName = QStringLiteral("ZEN PHARMA");
        d.header.gdnId = kMain;
        d.header.costId = 1;
        entries::PurchaseLine l;
        l.prdId = prdId ? prdId : cotton;
        l.noCtrl = batch.isEmpty() ? QStringLiteral("0") : QStringLiteral("1");
        l.batch = batch;
        l.expiry = batch.isEmpty() ? QString() : QStringLiteral("31/Mar/2027");
        l.unitId = 1;
        l.qty = 20;
        l.rate = l.typedRate = 40;
        l.amount = 800;
        l.discVal = 40;
        l.taxCode = 1;
        l.taxVal = 38;
        l.total = 798;
        l.stockistRate = stockist;
        l.retailRate = retail;
        l.gdnId = lineGdn;
        d.lines = {l};
        d.footer.gross = d.footer.net = 798;
        const lib::Result<entries::PurchaseKeys> saved = entries::SavePurchase(d, {});
        EXPECT_TRUE(saved.ok()) << (saved.ok() ? std::string() : saved.refusal().text.toStdString());
        return saved.ok() ? saved.value().spId : 0;
    }

    // A sale of batch B7 of AZIT from STORE, saved by the sales bill's save.
    std::int32_t SaveB7Sale(double qty, double free = 0, int unitId = 1, double rate = 12)
    {
        entries::SalesBill b;
        b.header.docId = entries::kDocWholesale;
        b.header.docPref = QStringLiteral("A");
        b.header.docNo = 7;
        b.header.docDate = b.header.dueDate = QDate(2025, 6, 2);
        b.header.cash = true;
        b.header.partyId = 1;
        b.header.gdnId = kStore;
        b.header.costId = 1;
        entries::SalesLine l = CottonLine(azit, qty, free, rate, 0, 0);
        l.unitId = unitId;
        l.noCtrl = QStringLiteral("1");
        l.batch = QStringLiteral("B7");
        l.expiry = QStringLiteral("31/Mar/2027");
        l.prdEntId = std::int32_t(BatchOf(azit, QStringLiteral("B7")));
        b.lines = {l};
        entries::CalBillTot(b, SalesOpts(), [](double net) { return net; });
        b.footer.rndNet = b.footer.net;
        const lib::Result<entries::SalesBillKeys> saved = entries::SaveBill(b, {}, SalesOpts(), entries::BillCheck{});
        EXPECT_TRUE(saved.ok()) << (saved.ok() ? std::string() : saved.refusal().text.toStdString());
        return saved.ok() ? saved.value().spId : 0;
    }

    maintenance::ReprocRequest Period(bool sales, bool purchase) const
    {
        maintenance::ReprocRequest r;
        r.from = QDate(2025, 4, 1);
        r.to = QDate(2026, 3, 31);
        r.salPhrm = sales;
        r.purPhrm = purchase;
        return r;
    }

    // Everything the rebuild writes of the documents, in a comparable text.
    QString Postings()
    {
        return Rows(year(), QStringLiteral("select DocId, ActId, ActEffect, DocAmt from File1 order by File1Id")) + "|" +
               Rows(year(), QStringLiteral("select ActId, GrpId, ActEffect, Amt from File2 order by File2Id")) + "|" +
               Rows(year(), QStringLiteral("select DocId, SttsId from SF1 order by SF1Id")) + "|" +
               Rows(year(), QStringLiteral("select SrNo, Qty, BasQty from SF2 order by SF2Id")) + "|" +
               Rows(year(), QStringLiteral("select MdlFrTrnId, EngnId, EngnFrTrnId from MdlsDefM order by MdlDefMId")) +
               "|" + Rows(year(), QStringLiteral("select DocId, DocAmt, DueDate from AgA1 order by AgA1Id")) + "|" +
               Rows(year(), QStringLiteral("select AdjAmt from AgA2 order by AgA2Id"));
    }

    // Each document with what its links name: its stock voucher and lines, its accounting
    // voucher and line, whatever keys they carry.
    QString PostedByDocument()
    {
        return Rows(year(),
                    QStringLiteral(
                        "select sp.DocId, sp.DocNo, s.SttsId, (select group_concat(Qty) from SF2 where SF1Id = s.SF1Id), "
                        "f.ActId, f.DocAmt, (select group_concat(Amt) from File2 where File1Id = f.File1Id), "
                        "(select count(*) from MdlsDefM where MdlFrTrnId = sp.SPId) from SP sp "
                        "left join MdlsDefM ls on ls.MdlFrTrnId = sp.SPId and ls.EngnId = 2 left join SF1 s on "
                        "s.SF1Id = ls.EngnFrTrnId left join MdlsDefM la on la.MdlFrTrnId = sp.SPId and la.EngnId = 1 "
                        "left join File1 f on f.File1Id = la.EngnFrTrnId order by sp.DocId, sp.DocNo"));
    }

    std::int32_t city = 0, zen = 0, cotton = 0, azit = 0;
};
