// A year whose every document was saved by the program's own saves, as their windows call
// them: Update Database then finds nothing to change but the completion of the batch rows of
// products without batch control, and Reprocess Data and Recalculate Data of the whole year
// rebuild every document to the rows its save wrote.

#include "reprocess_fixture.h"

#include "entries/challan/ChallanSave.h"
#include "entries/document/BillChecks.h"
#include "entries/returns/ReturnDoc.h"
#include "entries/returns/ReturnSave.h"
#include "entries/stockadj/StockAdjSave.h"
#include "entries/transfer/TransferSave.h"
#include "lib/AppState.h"
#include "lib/DocIds.h"
#include "maintenance/UpdateDatabase.h"
#include "maintenance/recalc/Recalc.h"
#include "maintenance/reprocess/BatchStock.h"

#include <gtest/gtest.h>
#include <map>

namespace {

using namespace entries;

class UpdateAfterSaves : public ReprocessTest {
protected:
    void SetUp() override
    {
        ReprocessTest::SetUp();
        lib::AppState& s = App::state();
        s.strInDocIds = QString::fromLatin1(lib::doc::kBatchInDocIds);
        s.strOutDocIds = QString::fromLatin1(lib::doc::kBatchOutDocIds);
        master().Execute(QStringLiteral("insert or ignore into CostMst (CostId, NewId, CostName) values (2, 1, 'SIDE')"));
        costA = AddAccount(QStringLiteral("COST A"), 14);
        costB = AddAccount(QStringLiteral("COST B"), 14);
    }

    // A purchase or goods received note of ZEN PHARMA: `qty` of a product (AZIT by batch B7).
    void SavePurchaseOf(int docId, std::int32_t prdId, double qty, int no, std::int32_t gdnId = kMain)
    {
        PurchaseDoc d;
        d.header.docId = docId;
        d.header.docPref = QStringLiteral("P");
        d.header.docNo = no;
        d.header.docDate = d.header.dueDate = d.header.billDate = QDate(2025, 5, 10);
        d.header.billNo = QStringLiteral("Z/%1").arg(no);
        d.header.partyId = zen;
        d.header.partyName = QStringLiteral("ZEN PHARMA");
        d.header.gdnId = gdnId;
        d.header.costId = 1;
        PurchaseLine l;
        l.prdId = prdId;
        const bool batch = prdId == azit;
        l.noCtrl = batch ? QStringLiteral("1") : QStringLiteral("0");
        l.batch = batch ? QStringLiteral("B7") : QString();
        l.expiry = batch ? QStringLiteral("31/Mar/2027") : QString();
        l.unitId = 1;
        l.qty = qty;
        l.rate = l.typedRate = 10;
        l.amount = l.total = 10 * qty;
        l.mrp = 15;
        l.stockistRate = 11;
        l.retailRate = 12;
        d.lines = {l};
        d.footer.gross = d.footer.net = l.total;
        BillWiseRows rows;
        rows.doc = billwise::ListOpenItems(year(), master(), PurchaseBillWiseKey(d, 0));
        const lib::Result<PurchaseKeys> saved = SavePurchase(d, {}, docId == kDocPurchase ? &rows : nullptr);
        EXPECT_TRUE(saved.ok()) << (saved.ok() ? std::string() : saved.refusal().text.toStdString());
    }

    SalesLine B7(double qty)
    {
        SalesLine l = CottonLine(azit, qty, 0, 20, 0, 0);
        l.prdName = QStringLiteral("AZIT");
        l.noCtrl = QStringLiteral("1");
        l.batch = QStringLiteral("B7");
        l.expiry = QStringLiteral("31/Mar/2027");
        l.prdEntId = std::int32_t(BatchOf(azit, QStringLiteral("B7")));
        l.purRate = 10;
        l.batchBal = 100;
        return l;
    }

    // A document of CITY HOSPITAL on credit in MAIN, its totals computed and checked as the
    // window checks it.
    SalesBill CityDoc(int docId, const QString& pref, const QDate& date, std::vector<SalesLine> lines)
    {
        SalesBill b;
        b.header.docId = docId;
        b.header.docPref = pref;
        b.header.docNo = 1;
        b.header.docDate = b.header.dueDate = date;
        b.header.cash = false;
        b.header.partyId = city;
        b.header.partyName = QStringLiteral("CITY HOSPITAL");
        b.header.gdnId = kMain;
        b.header.costId = 1;
        b.lines = std::move(lines);
        CalBillTot(b, SalesOpts(), [](double net) { return net; });
        b.footer.rndNet = b.footer.net;
        return b;
    }
    template <class Save>
    void CheckAndSave(SalesBill& b, Save&& save)
    {
        const lib::Result<BillCheck> check = BillValid(b, {}, [](const QString&, const QString&) { return false; });
        ASSERT_TRUE(check.ok()) << check.refusal().text.toStdString();
        const lib::Result<SalesBillKeys> saved = save(check.value());
        EXPECT_TRUE(saved.ok()) << (saved.ok() ? std::string() : saved.refusal().text.toStdString());
    }

    // A credit bill, taking the party's open advance.
    void SaveBillOf(std::vector<SalesLine> lines)
    {
        SalesBill b = CityDoc(kDocWholesale, QStringLiteral("A"), QDate(2025, 5, 15), std::move(lines));
        BillWiseRows rows;
        rows.doc = billwise::ListOpenItems(year(), master(), BillWiseKey(b.header, city, 0, b.footer.rndNet));
        CheckAndSave(b, [&](const BillCheck& c) { return SaveBill(b, {}, SalesOpts(), c, &rows); });
    }

    void SaveChallanOf(double qty)
    {
        SalesBill dc = CityDoc(kDocChallan, QStringLiteral("DC"), QDate(2025, 6, 5), {B7(qty)});
        CheckAndSave(dc, [&](const BillCheck& c) { return SaveChallan(dc, {}, SalesOpts(), c); });
    }

    void SaveReturnOf(const ReturnKind& kind, std::int32_t party, SalesLine line)
    {
        ReturnDoc d;
        d.kind = &kind;
        SalesHeader& h = d.bill.header;
        h.docId = kind.docId;
        h.docPref = kind.IsSales() ? QStringLiteral("SR") : QStringLiteral("PR");
        h.docNo = 1;
        h.docDate = h.dueDate = QDate(2025, 6, 10);
        h.partyId = party;
        h.gdnId = kMain;
        h.costId = 1;
        d.bill.lines = {line};
        const SalesOptions options = ReadReturnOptions(kind);
        CalcTotals(d, options);
        BillWiseRows rows;
        rows.doc = billwise::ListOpenItems(year(), master(), ReturnBillWiseKey(d, party, 0));
        const lib::Result<ReturnKeys> saved = SaveReturn(d, {}, options, &rows);
        EXPECT_TRUE(saved.ok()) << (saved.ok() ? std::string() : saved.refusal().text.toStdString());
    }

    void SaveTransferOf(double qty)
    {
        TransferDoc d;
        d.docPref = QStringLiteral("T");
        d.docNo = 1;
        d.docDate = QDate(2025, 6, 12);
        d.from = {kMain, 1, costA};
        d.to = {kStore, 2, costB};
        TransferLine l;
        l.prdId = azit;
        l.prdName = QStringLiteral("AZIT");
        l.batch = QStringLiteral("B7");
        l.expiry = QStringLiteral("31/Mar/2027");
        l.qty = qty;
        l.unitId = 1;
        l.rate = 10;
        l.total = 10 * qty;
        l.stockistRate = 11;
        l.retailRate = 12;
        l.mrp = 15;
        l.batchControlled = true;
        l.prdEntId = std::int32_t(BatchOf(azit, QStringLiteral("B7")));
        d.lines = {l};
        const lib::Result<TransferKeys> saved = SaveTransfer(d);
        EXPECT_TRUE(saved.ok()) << (saved.ok() ? std::string() : saved.refusal().text.toStdString());
    }

    void SaveStockAdjOf(int docId, std::int32_t prdId, double qty)
    {
        stockadj::StockAdjDoc d;
        d.docId = docId;
        d.header.docNo = 1;
        d.header.docDate = QDate(2025, 6, 15);
        d.header.gdnId = kMain;
        d.header.costId = 1;
        stockadj::StockAdjLine l;
        l.prdId = prdId;
        l.qty = qty;
        l.unitId = 1;
        l.unitName = QStringLiteral("TAB");
        l.rate = 10;
        if (prdId == azit) {
            l.batchNo = QStringLiteral("B7");
            l.expiry = QStringLiteral("31/Mar/2027");
        }
        d.lines = {l};
        const auto saved = stockadj::SaveStockAdj(d);
        EXPECT_TRUE(saved.ok()) << (saved.ok() ? std::string() : saved.refusal().text.toStdString());
    }

    // Every kind of trade document and stock adjustment, each saved by its own save.
    void SaveEveryKind()
    {
        Advance(50);
        SavePurchaseOf(kDocPurchase, azit, 100, 1);
        SavePurchaseOf(kDocPurchase, azit, 30, 2, kStore);
        SavePurchaseOf(kDocPurchase, cotton, 40, 3);
        SavePurchaseOf(94, azit, 10, 1);
        SaveBillOf({CottonLine(cotton, 10, 0, 12, 0, 0), B7(2)});
        SaveB7Sale(5);
        SaveChallanOf(4);
        SaveReturnOf(SalesReturnKind(), city, CottonLine(cotton, 2, 0, 12, 0, 0));
        SaveReturnOf(PurchaseReturnKind(), zen, B7(3));
        SaveTransferOf(6);
        SaveStockAdjOf(100, azit, 2);
        SaveStockAdjOf(101, azit, 1);
        SaveStockAdjOf(82, cotton, 1);
        SaveStockAdjOf(83, cotton, 1);
    }

    // The rows of every document, its vouchers, links and bill-wise rows, and the movements of
    // the products kept by batch, by table.
    // A rebuilt document writes its lines, stock lines and movements anew: their own keys, and
    // the keys of the lines they name, are left out.
    using Snapshot = std::map<QString, QStringList>;
    Snapshot Documents()
    {
        Snapshot out;
        const auto read = [&](const QString& table, const QString& sql, const QStringList& newKeys) {
            QStringList rows;
            for (db::Recordset rs = year().OpenRecordset(sql); !rs.EOF_(); rs.MoveNext()) {
                QStringList row;
                const QStringList& names = rs.FieldNames();
                for (int i = 0; i < rs.FieldCount(); ++i)
                    if (!newKeys.contains(names[i], Qt::CaseInsensitive))
                        row << names[i] + QLatin1Char('=') + rs[i].toString();
                rows << row.join(QLatin1Char(','));
            }
            rows.sort();
            out[table] = rows;
        };
        for (const char* table : {"SP", "SF1", "File1", "File3", "MdlsDefM", "AgA1", "AgA2"})
            read(QString::fromLatin1(table), QStringLiteral("select * from %1").arg(QLatin1String(table)), {});
        // The recalculation writes a voucher's lines anew under new keys, as its posting
        // writes them: dated on the day it runs (ChqDate), no cost centre of their own.
        read(QStringLiteral("File2"), QStringLiteral("select * from File2"),
             {QStringLiteral("File2Id"), QStringLiteral("ChqDate"), QStringLiteral("ACostId")});
        read(QStringLiteral("SPDet"), QStringLiteral("select * from SPDet"), {QStringLiteral("SPDetId")});
        read(QStringLiteral("SF2"), QStringLiteral("select * from SF2"), {QStringLiteral("SF2Id")});
        read(QStringLiteral("PrdEntDet"),
             QStringLiteral("select d.* from PrdEntDet d, PrdEnt e, Mst.PrdMst p where e.PrdEntId = d.PrdEntId and "
                            "p.PrdId = e.PrdId and p.PrdNoCtrl = '1'"),
             {QStringLiteral("PrdEntDetId"), QStringLiteral("SPDetId"), QStringLiteral("SF2Id")});
        return out;
    }
    // Each table's rows that differ, one side against the other.
    static void ExpectSame(const Snapshot& now, const Snapshot& was, const char* after)
    {
        for (const auto& [table, rows] : was) {
            const QStringList& is = now.at(table);
            QStringList gone, come;
            for (const QString& r : rows)
                if (!is.contains(r))
                    gone << r;
            for (const QString& r : is)
                if (!rows.contains(r))
                    come << r;
            EXPECT_TRUE(gone.isEmpty() && come.isEmpty())
                << after << ": " << table.toStdString() << "\n  was " << gone.join(QStringLiteral("\n      ")).toStdString()
                << "\n  is  " << come.join(QStringLiteral("\n      ")).toStdString();
        }
    }

    std::int32_t costA = 0, costB = 0;
};

TEST_F(UpdateAfterSaves, UpdateDatabaseChangesNothingButTheBatchRowsOfProductsWithoutBatches)
{
    SaveEveryKind();
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(boxes.boxes().isEmpty()) << boxes.Texts().join(QLatin1Char('|')).toStdString();

    // The completion of the batch rows adds the movements of COTTON's lines and nothing else.
    const Snapshot before = Documents();
    EXPECT_GT(maintenance::UpdatePrdEntEntry(), 0);
    EXPECT_EQ(Rows(year(), QStringLiteral("select distinct e.PrdId from PrdEntDet d, PrdEnt e where "
                                          "e.PrdEntId = d.PrdEntId order by 1")),
              QStringLiteral("%1;%2").arg(std::min(azit, cotton)).arg(std::max(azit, cotton)));
    ExpectSame(Documents(), before, "the batch rows");

    boxes.Expect(maintenance::kRemLastYrAdjText);
    EXPECT_EQ(maintenance::RunUpdate(), 0);
    EXPECT_EQ(boxes.Texts(), QStringList{maintenance::kRemLastYrAdjText});
    ExpectSame(Documents(), before, "Update Database");
}

TEST_F(UpdateAfterSaves, ReprocessAndRecalculateRebuildEveryDocumentToItsSavedRows)
{
    SaveEveryKind();
    ASSERT_FALSE(HasFailure());
    const Snapshot saved = Documents();

    ASSERT_OK(maintenance::ReprocDocuments(Period(true, true)));
    ExpectSame(Documents(), saved, "Reprocess Data");
    ASSERT_OK(maintenance::ReprocBatchStock());
    ExpectSame(Documents(), saved, "Reprocess Batch Wise Stock");

    const maintenance::RecalcOptions options = maintenance::LoadRecalcOptions();
    for (const maintenance::RecalcClass& c : {maintenance::kRecalcSales, maintenance::kRecalcSalRet,
                                              maintenance::kRecalcPur, maintenance::kRecalcPurRet})
        ASSERT_OK(maintenance::RecalcDocClass(c, options));
    ExpectSame(Documents(), saved, "Recalculate Data");
    EXPECT_TRUE(boxes.boxes().isEmpty()) << boxes.Texts().join(QLatin1Char('|')).toStdString();
}

} // namespace
