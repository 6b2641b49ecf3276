// The document writer: each kind of document writes exactly the rows its kind has, stamped
// with the save's company, year, user, godown, cost centre, type, date and number; an edit
// rewrites them in place and keeps what other documents own; a delete takes all of them.

#include "entries/document/DocLines.h"
#include "entries/document/TradeDocWriter.h"
#include "lib/LibFun01.h"
#include "lib/CompanySave.h"
#include "lib/DocIds.h"
#include "platform/db/DbError.h"
#include "sales_fixture.h"

#include <gtest/gtest.h>
#include <limits>

using namespace entries;

namespace docwriter {

struct Shape {
    const char* name;
    int docId;
    bool hasSP;
    bool stock;        // SF1/SF2
    bool batch;        // PrdEntDet rows
    int file2Lines;    // -1: posts nothing
};

// A sale, a purchase with three posting lines, a challan (no accounting), a stock shortage
// with batches (no SP row, no accounting), a quotation (no stock, no accounting).
const Shape kShapes[] = {
    {"sale", lib::doc::kWholesale, true, true, true, 1},
    {"purchase", lib::doc::kPurchase, true, true, true, 3},
    {"challan", lib::doc::kChallan, true, true, true, -1},
    {"shortage", lib::doc::kShortage, false, true, true, -1},
    {"quotation", lib::doc::kQuotation, true, false, false, -1},
};

class DocumentWriter : public SalesDb, public ::testing::WithParamInterface<Shape> {
protected:
    TradeDoc Doc(const Shape& shape, int lines, double qty)
    {
        TradeDoc d;
        d.kind.hasSP = shape.hasSP;
        d.stamp = DocStamp::Current(shape.docId, QDate(2010, 5, 3), QStringLiteral("A"), 7, 2, 3);
        d.sp.act1Id = kParty;
        d.sp.upStk = shape.stock ? QStringLiteral("1") : QStringLiteral("2");
        if (shape.stock)
            d.sf1 = SF1Row{};
        for (int i = 1; i <= lines; ++i) {
            TradeDocLine l;
            l.det.srNo = i;
            l.det.prdId = 1;
            l.det.qty = qty;
            l.sf2.srNo = i;
            l.sf2.prdId = 1;
            l.sf2.qty = qty;
            if (shape.batch) {
                PrdEntDetRow b;
                b.prdEntId = batch;
                b.prdQty = qty;
                b.basQty = qty;
                l.batch = b;
            }
            d.lines.push_back(l);
        }
        if (shape.file2Lines >= 0) {
            File1Row v;
            v.actId = kParty;
            v.actEffect = QStringLiteral("1");
            v.docAmt = 100;
            d.file1 = v;
            for (int i = 0; i < shape.file2Lines; ++i) {
                File2Row w;
                w.actId = 100 + i;
                w.actEffect = QStringLiteral("2");
                w.amt = 100.0 / shape.file2Lines;
                d.file2.push_back(w);
            }
        }
        return d;
    }

    TradeDocKeys Write(const TradeDoc& d, TradeDocKeys keys = {})
    {
        auto tr = lib::BeginCompanySave();
        EXPECT_FALSE(WriteTradeDoc(year(), d, keys));
        tr.Commit();
        return keys;
    }

    // The first column of a query on the year file with one key bound.
    std::int64_t Rows(const char* sql, std::int64_t key)
    {
        return year().OpenRecordset(QLatin1String(sql), {key})[0].toInt();
    }
};

TEST_P(DocumentWriter, WritesTheRowsOfItsKindStampedAndReadsThemBack)
{
    const Shape& shape = GetParam();
    const TradeDocKeys keys = Write(Doc(shape, 2, 4));
    EXPECT_EQ(keys.spId > 0, shape.hasSP);
    EXPECT_EQ(keys.sf1Id > 0, shape.stock);
    EXPECT_EQ(keys.file1Id > 0, shape.file2Lines >= 0);

    EXPECT_EQ(Count(QStringLiteral("SP"), QStringLiteral("DocId = %1").arg(shape.docId)), shape.hasSP ? 1 : 0);
    EXPECT_EQ(Rows("select count(*) from SPDet where SPId = ?", keys.spId), shape.hasSP ? 2 : 0);
    EXPECT_EQ(Rows("select count(*) from SF2 where SF1Id = ?", keys.sf1Id), shape.stock ? 2 : 0);
    EXPECT_EQ(Count(QStringLiteral("PrdEntDet"), QStringLiteral("DocId = %1").arg(shape.docId)), shape.batch ? 2 : 0);
    EXPECT_EQ(Rows("select count(*) from File2 where File1Id = ?", keys.file1Id), std::max(shape.file2Lines, 0));
    EXPECT_EQ(Count(QStringLiteral("MdlsDefM")), shape.file2Lines >= 0 ? 2 : 0);

    // The stamp on every row that carries it.
    if (shape.hasSP) {
        auto sp = year().OpenRecordset(QStringLiteral("select NewId, OldId, GdnId, CostId, DocDate, DocPref, DocNo, "
                                                      "UserId, LinkId, File1Id from SP where SPId = ?"),
                                       {keys.spId});
        EXPECT_EQ(sp[0].toInt(), 1);
        EXPECT_EQ(sp[2].toInt(), 2);
        EXPECT_EQ(sp[3].toInt(), 3);
        EXPECT_EQ(sp[4].toDate(), QDate(2010, 5, 3));
        EXPECT_EQ(sp[5].toString(), QStringLiteral("A"));
        EXPECT_EQ(sp[6].toInt(), 7);
        EXPECT_EQ(sp[7].toInt(), -1);
        EXPECT_EQ(sp[8].toInt(), 0);
        EXPECT_EQ(sp[9].toInt(), keys.file1Id);
        EXPECT_EQ(Rows("select count(*) from SPDet where SPId = ? and PGdnId = 2", keys.spId), 2);
    }
    if (shape.stock) {
        auto sf1 = year().OpenRecordset(
            QStringLiteral("select DocId, DocPrefix, DocNo, GdnId, CostId, DocDate from SF1 where SF1Id = ?"), {keys.sf1Id});
        EXPECT_EQ(sf1[0].toInt(), shape.docId);
        EXPECT_EQ(sf1[1].toString(), QStringLiteral("A"));
        EXPECT_EQ(sf1[2].toInt(), 7);
        EXPECT_EQ(sf1[3].toInt(), 2);
        EXPECT_EQ(sf1[4].toInt(), 3);
    }
    if (shape.batch) {
        // A movement without an SP row names none; each names its stock line.
        EXPECT_EQ(Rows("select count(*) from PrdEntDet where SF1Id = ? and SF2Id > 0 and GdnId = 2 and CostId = 3 and "
                       "DocNo = 7 and DocDate = '2010-05-03'",
                       keys.sf1Id),
                  2);
        EXPECT_EQ(Count(QStringLiteral("PrdEntDet"),
                        QStringLiteral("SPId = %1 and (SPDetId > 0) = %2").arg(keys.spId).arg(shape.hasSP ? 1 : 0)),
                  2);
    }
    if (shape.file2Lines >= 0) {
        auto f1 = year().OpenRecordset(QStringLiteral("select DocId, DocPref, DocNo, CostId from File1 where File1Id = ?"),
                                       {keys.file1Id});
        EXPECT_EQ(f1[0].toString(), QString::number(shape.docId));
        EXPECT_EQ(f1[2].toInt(), 7);
        EXPECT_EQ(Rows("select count(*) from File2 where File1Id = ? and ACostId = 3", keys.file1Id), shape.file2Lines);
        const std::int64_t docKey = shape.hasSP ? keys.spId : keys.sf1Id;
        EXPECT_EQ(Rows("select EngnFrTrnId from MdlsDefM where EngnId = 1 and MdlFrTrnId = ?", docKey), keys.file1Id);
    }
}

TEST_P(DocumentWriter, AnEditRewritesInPlaceAndADeleteTakesEveryRow)
{
    const Shape& shape = GetParam();
    const TradeDocKeys first = Write(Doc(shape, 3, 4));
    std::vector<std::int64_t> file2Ids;
    for (auto rs = year().OpenRecordset(QStringLiteral("select File2Id from File2 where File1Id = ? order by File2Id"),
                                        {first.file1Id});
         !rs.EOF_(); rs.MoveNext())
        file2Ids.push_back(rs[0].toInt());

    // Another document took this one meanwhile; its DCGRN names a document of its own.
    if (shape.hasSP)
        year().Execute(QStringLiteral("update SP set LinkId = 99, DCGRN = 98 where SPId = ?"), {first.spId});
    Shape fewer = shape;
    if (fewer.file2Lines > 1)
        fewer.file2Lines -= 1;
    const TradeDocKeys edited = Write(Doc(fewer, 1, 6), first);
    EXPECT_EQ(edited.spId, first.spId);
    EXPECT_EQ(edited.sf1Id, first.sf1Id);
    EXPECT_EQ(edited.file1Id, first.file1Id);
    EXPECT_EQ(edited.acctLinkId, first.acctLinkId);
    EXPECT_EQ(edited.stkLinkId, first.stkLinkId);
    EXPECT_EQ(Rows("select count(*) from SPDet where SPId = ?", edited.spId), shape.hasSP ? 1 : 0);
    EXPECT_EQ(Rows("select count(*) from SF2 where SF1Id = ?", edited.sf1Id), shape.stock ? 1 : 0);
    EXPECT_EQ(Count(QStringLiteral("PrdEntDet"), QStringLiteral("DocId = %1 and PrdQty = 6").arg(shape.docId)),
              shape.batch ? 1 : 0);
    EXPECT_EQ(Count(QStringLiteral("PrdEntDet"), QStringLiteral("DocId = %1").arg(shape.docId)), shape.batch ? 1 : 0);
    // The posting lines kept their keys in order; the one too many went.
    std::vector<std::int64_t> now;
    for (auto rs = year().OpenRecordset(QStringLiteral("select File2Id from File2 where File1Id = ? order by File2Id"),
                                        {first.file1Id});
         !rs.EOF_(); rs.MoveNext())
        now.push_back(rs[0].toInt());
    ASSERT_EQ(int(now.size()), std::max(fewer.file2Lines, 0));
    for (size_t i = 0; i < now.size(); ++i)
        EXPECT_EQ(now[i], file2Ids[i]);
    if (shape.hasSP) {
        auto sp = year().OpenRecordset(QStringLiteral("select LinkId, DCGRN from SP where SPId = ?"), {first.spId});
        EXPECT_EQ(sp[0].toInt(), 99);
        EXPECT_EQ(sp[1].toInt(), 98);
    }

    {
        auto tr = lib::BeginCompanySave();
        DeleteTradeDoc(year(), TradeDocKind{.hasSP = shape.hasSP}, shape.docId, edited);
        tr.Commit();
    }
    for (const char* table : {"SP", "SPDet", "SF1", "SF2", "File1", "File2", "MdlsDefM"})
        EXPECT_EQ(Count(QLatin1String(table)), 0) << table;
    EXPECT_EQ(Count(QStringLiteral("PrdEntDet"), QStringLiteral("DocId = %1").arg(shape.docId)), 0);
}

// A value beyond the program's range, or one that is not a finite number, in a line's
// quantity or rate, in a line whose quantity times rate passes 10^12 or in the voucher's total,
// is refused before a row is written: the box names the line and the column in the window's
// words (no table or column name, no "save after some time"), and nothing of the document is
// stored, through the save runner as a window saves it.
TEST_P(DocumentWriter, AValueOutOfRangeIsRefusedNamingItsLineAndColumnAndNothingIsStored)
{
    const Shape& shape = GetParam();
    const auto counts = [this] {
        QStringList out;
        for (const char* table : {"SP", "SPDet", "SF1", "SF2", "PrdEntDet", "File1", "File2"})
            out << QString::fromLatin1(table) + QLatin1Char('=') + QString::number(Count(QString::fromLatin1(table)));
        return out.join(QLatin1Char(' '));
    };
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        double qty, rate, docAmt;
        const char* where;   // the box's start
        const char* why;
    };
    const Case cases[] = {
        {"quantity 1e13", 1e13, 1, 100, "Line 2, Qty: 10000000000000 ", "is beyond the largest"},
        {"quantity inf", inf, 1, 100, "Line 2, Qty: inf ", "is not a number."},
        {"quantity nan", nan, 1, 100, "Line 2, Qty: nan ", "is not a number."},
        {"quantity -1e13", -1e13, 1, 100, "Line 2, Qty: -10000000000000 ", "is beyond the largest"},
        {"rate 1e308", 4, 1e308, 100, "Line 2, Rate: 1e+308 ", "is beyond the largest"},
        {"rate -inf", 4, -inf, 100, "Line 2, Rate: -inf ", "is not a number."},
        {"amount 1e7 x 1e6", 1e7, 1e6, 100, "Line 2, Amount: 10000000000000 ", "is beyond the largest"},
        {"total 1e13", 4, 1, 1e13, "Total: 10000000000000 ", "is beyond the largest"},
    };
    const QString before = counts();
    for (const Case& c : cases) {
        if (QLatin1String(c.what).startsWith(QLatin1String("total")) && shape.file2Lines < 0)
            continue;   // a document that posts nothing has no voucher total
        SCOPED_TRACE(c.what);
        TradeDoc d = Doc(shape, 2, 4);
        TradeDocLine& l = d.lines[1];
        l.det.qty = l.sf2.qty = c.qty;
        l.det.rate = l.sf2.rate = c.rate;
        if (l.batch)
            l.batch->prdQty = l.batch->basQty = c.qty;
        if (d.file1)
            d.file1->docAmt = c.docAmt;
        TradeDocKeys keys;
        lib::CompanySaveRun run;
        run.writes = [&](db::Connection& cn) { return WriteTradeDoc(cn, d, keys); };
        run.boxes = lib::BillSaveBoxes(1);
        const std::optional<lib::Refusal> refused = lib::RunCompanySave(run);
        ASSERT_TRUE(refused);
        EXPECT_TRUE(refused->is(WriteRefused::ValueOutOfRange));
        EXPECT_TRUE(refused->text.startsWith(QLatin1String(c.where))) << refused->text.toStdString();
        EXPECT_TRUE(refused->text.contains(QLatin1String(c.why))) << refused->text.toStdString();
        for (const char* never : {"SPDet", "SF2", "PrdEntDet", "File1", "after some time"})
            EXPECT_FALSE(refused->text.contains(QLatin1String(never))) << refused->text.toStdString();
        EXPECT_EQ(counts(), before);
    }
}

TEST_P(DocumentWriter, AnEditOfADocumentDeletedMeanwhileIsRefused)
{
    const Shape& shape = GetParam();
    const TradeDocKeys keys = Write(Doc(shape, 1, 4));
    year().Execute(shape.hasSP ? QStringLiteral("delete from SP") : QStringLiteral("delete from SF1"));
    TradeDocKeys again = keys;
    auto tr = lib::BeginCompanySave();
    const auto refused = WriteTradeDoc(year(), Doc(shape, 1, 5), again);
    ASSERT_TRUE(refused);
    EXPECT_TRUE(refused->is(WriteRefused::DocumentDeleted));
    EXPECT_EQ(refused->text, QStringLiteral("Can't save. Somebody else has deleted this record."));
}

// Two computers show the same document; one saves it changed, then the other deletes it from
// what it showed: the delete is refused as the edit would be and every row stays. Shown
// again, it deletes; a document another computer deleted meanwhile deletes nothing.
TEST_P(DocumentWriter, ADeleteOfADocumentChangedSinceItWasShownIsRefused)
{
    const Shape& shape = GetParam();
    const TradeDocKind kind{.hasSP = shape.hasSP};
    const TradeDocKeys shown = Write(Doc(shape, 2, 4));
    ASSERT_FALSE(shown.mark.isEmpty());
    const TradeDocKeys changed = Write(Doc(shape, 2, 5), shown);
    const auto rowCounts = [&] {
        std::vector<std::int64_t> n;
        for (const char* table : {"SP", "SPDet", "SF1", "SF2", "File1", "File2", "MdlsDefM", "PrdEntDet"})
            n.push_back(Count(QLatin1String(table)));
        return n;
    };
    const auto before = rowCounts();
    {
        auto tr = lib::BeginCompanySave();
        const auto refused = DeleteTradeDoc(year(), kind, shape.docId, shown);
        ASSERT_TRUE(refused);
        EXPECT_TRUE(refused->is(WriteRefused::DocumentChanged));
        EXPECT_EQ(refused->text, QString::fromLatin1(kDocChangedText));
        EXPECT_EQ(refused->icon, ui::vbExclamation);
    }
    EXPECT_EQ(rowCounts(), before);

    {
        auto tr = lib::BeginCompanySave();
        EXPECT_FALSE(DeleteTradeDoc(year(), kind, shape.docId, changed));
        tr.Commit();
    }
    for (const char* table : {"SP", "SF1", "File1"})
        EXPECT_EQ(Count(QLatin1String(table)), 0) << table;

    // Gone before this computer's delete: nothing to compare, nothing to delete.
    const TradeDocKeys gone = Write(Doc(shape, 1, 4));
    year().Execute(shape.hasSP ? QStringLiteral("delete from SP") : QStringLiteral("delete from SF1"));
    auto tr = lib::BeginCompanySave();
    EXPECT_FALSE(DeleteTradeDoc(year(), kind, shape.docId, gone));
}

INSTANTIATE_TEST_SUITE_P(Shapes, DocumentWriter, ::testing::ValuesIn(kShapes),
                         [](const ::testing::TestParamInfo<Shape>& i) { return std::string(i.param.name); });

// A voucher's line amount or total beyond the range, or not a number, is refused naming the
// line and the column before a row is written.
TEST_F(SalesDb, AVoucherAmountOutOfRangeIsRefusedNamingItsLine)
{
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double total, second;
        const char* box;
    };
    const Case cases[] = {
        {100, 1e13, "Line 2, Amount: 10000000000000 is beyond the largest"},
        {100, inf, "Line 2, Amount: inf is not a number."},
        {1e13, 50, "Total: 10000000000000 is beyond the largest"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        File1Row head;
        head.actId = kParty;
        head.actEffect = QStringLiteral("1");
        head.docAmt = c.total;
        std::vector<VoucherLineRows> lines(2);
        lines[0].file2.actId = 100;
        lines[0].file2.amt = 50;
        lines[1].file2.actId = 101;
        lines[1].file2.amt = c.second;
        std::int32_t file1Id = 0;
        const DocStamp stamp = DocStamp::Current(lib::doc::kPayment, QDate(2010, 5, 3), QString(), 1, 0, 0);
        lib::CompanySaveRun run;
        run.writes = [&](db::Connection& cn) { return WriteVoucher(cn, stamp, head, lines, file1Id, lib::Refusal{}); };
        const std::optional<lib::Refusal> refused = lib::RunCompanySave(run);
        ASSERT_TRUE(refused);
        EXPECT_TRUE(refused->text.startsWith(QLatin1String(c.box))) << refused->text.toStdString();
        EXPECT_EQ(Count(QStringLiteral("File1")), 0);
        EXPECT_EQ(Count(QStringLiteral("File2")), 0);
    }
}

TEST_F(SalesDb, SeriesNumbersOfADocumentWithoutHeaderComeFromItsStockVoucher)
{
    year().Execute(QStringLiteral("insert into SF1 (SF1Id, NewId, OldId, DocId, DocPrefix, DocNo) values "
                                  "(1, 1, 1, 100, 'A ', 4), (2, 1, 1, 100, 'B', 9)"));
    const DocSeriesTable sf1 = DocSeriesTable::Of(TradeDocKind{.hasSP = false});
    EXPECT_EQ(NextDocNo(year(), 1, 1, 100, QStringLiteral("a"), sf1), 5);
    EXPECT_EQ(FreeDocNo(year(), 1, 1, 100, QStringLiteral("A"), 4, sf1), 5);
    EXPECT_EQ(FreeDocNo(year(), 1, 1, 100, QStringLiteral("A"), 2, sf1), 2);
    EXPECT_EQ(NextDocNo(year(), 1, 1, 100, QStringLiteral("A")), 1);   // SP holds none
}

} // namespace docwriter

// A document whose posted amount is not what its lines, charges and discounts come to by its
// kind's own totals rule is refused before anything is written; one that is, is written: one
// line of 2 at 14.00 less 1.00 discount with 0.50 of line tax (a standard bill's in Disc2Val, a
// pharma line's in ExPUnit), a footer discount of 2.00, an add-other of 1.00, a round-off of 0.40.
TEST_F(SalesDb, ADocumentWhoseTotalIsNotItsLinesIsRefusedWhateverItsKind)
{
    struct Kind {
        const char* name;
        int docId;
        bool footerTaxCounted;
    };
    const Kind kinds[] = {
        {"wholesale bill", lib::doc::kWholesale, false}, {"retail bill", kDocRetail, false},
        {"standard bill", lib::doc::kStdSales, true},           {"sales return", lib::doc::kSalesReturn, false},
        {"purchase return", lib::doc::kPurchaseReturn, false}, {"purchase", lib::doc::kPurchase, true},
    };
    // 2 x 14.00 - 1.00 + 0.50, less 2.00, plus 1.00, plus 0.40.
    const double lines = 26.90;
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.name);
        TradeDoc d;
        d.stamp = DocStamp::Current(k.docId, QDate(2010, 5, 3), QStringLiteral("T"), 1, 1, 1);
        d.sp.act1Id = kParty;
        d.sp.upStk = QStringLiteral("2");
        d.sp.discVal = 2;
        d.sp.addOthVal = 1;
        d.sp.roundUp = 0.4;
        TradeDocLine l;
        l.det.srNo = 1;
        l.det.prdId = 2;
        l.det.qty = 2;
        l.det.rate = 14;
        l.det.disc1Val = 1;
        if (k.docId == lib::doc::kStdSales)
            l.det.disc2Val = 0.5;   // the standard bill's line tax
        else
            l.det.exPUnit = 0.5;    // a pharma line's tax in the products
        d.lines.push_back(l);
        d.totals = BillRowsTotals(k.docId, false, k.footerTaxCounted, QStringLiteral("Informative message"));
        File1Row v;
        v.actId = kParty;
        v.actEffect = QStringLiteral("1");
        File2Row w;
        w.actId = 100;
        w.actEffect = QStringLiteral("2");
        d.file2 = {w};

        // The amount of the lines as they were before one was changed: refused, nothing written.
        v.docAmt = 40.90;
        d.file1 = v;
        d.file2[0].amt = v.docAmt;
        {
            TradeDocKeys keys;
            auto tr = lib::BeginCompanySave();
            const std::optional<lib::Refusal> refused = WriteTradeDoc(year(), d, keys);
            ASSERT_TRUE(refused);
            EXPECT_EQ(refused->text,
                      QStringLiteral("The total of this bill, 40.90, is not what its lines, charges and discounts come "
                                     "to, %1. The bill is not saved: check the figures of each line, then save it.")
                          .arg(lib::FmtAmt(lines, 2)));
            EXPECT_EQ(refused->title, QStringLiteral("Informative message"));
            EXPECT_EQ(Count(QStringLiteral("SP")), 0);
        }
        // The amount of its lines, to the paisa: written.
        v.docAmt = lines;
        d.file1 = v;
        d.file2[0].amt = v.docAmt;
        TradeDocKeys keys;
        auto tr = lib::BeginCompanySave();
        EXPECT_FALSE(WriteTradeDoc(year(), d, keys));
        tr.Rollback();
    }
}

// A voucher's amount is what its lines come to, those on its own side counted against.
TEST_F(SalesDb, AVoucherWhoseAmountIsNotItsLinesIsRefused)
{
    const DocStamp stamp = DocStamp::Current(1, QDate(2010, 5, 3), QString(), 1, 0, 1);
    File1Row head;
    head.actId = 1;
    head.actEffect = QStringLiteral("1");
    const auto line = [](const char* effect, double amt) {
        VoucherLineRows r;
        r.file2.actId = 100;
        r.file2.actEffect = QString::fromLatin1(effect);
        r.file2.amt = amt;
        return r;
    };
    struct Case {
        double docAmt;
        std::vector<VoucherLineRows> lines;
        bool written;
    };
    const Case cases[] = {
        {150, {line("2", 100), line("2", 50)}, true},
        {90, {line("2", 100), line("1", 10)}, true},    // a line on its own side counts against
        {150, {line("2", 100), line("2", 40)}, false},
        {100.01, {line("2", 100)}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.docAmt);
        head.docAmt = c.docAmt;
        std::int32_t file1Id = 0;
        auto tr = lib::BeginCompanySave();
        const std::optional<lib::Refusal> refused = WriteVoucher(year(), stamp, head, c.lines, file1Id, lib::Refusal{});
        EXPECT_EQ(!refused, c.written);
        EXPECT_EQ(Count(QStringLiteral("File1")), c.written ? 1 : 0);
        tr.Rollback();
    }
}
