// The batch and expiry chooser: what it lists of a product's batches, a challan's lines as its
// caller, and Quick Stock from the menu.

#include "entries/document/BatchChoice.h"
#include "entries/document/SalesBatchLines.h"
#include "entries/document/frmPhrmQtyI.h"
#include "masters/FrmPrdSelect.h"
#include "masters/RegisterForms.h"
#include "lib/DocIds.h"
#include "sales_window_fixture.h"
#include "support/Windows.h"
#include "support/ScriptedDialogs.h"

#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

using namespace entries;

class BatchChooser : public SalesWindow {
protected:
    void SetUp() override
    {
        SalesWindow::SetUp();
        App::state().cnSystem.Execute(QStringLiteral("update NewMst set NewRes1 = ? where NewId = 1"),
                                      {QString(40, QLatin1Char('0'))});
        // B1's opening: 10 paid, 2 free, at 2.00 the tablet, MRP 2.50, stockist 2.20, retail 2.40.
        year().Execute(QStringLiteral("update PrdEntDet set BasQty = 12, PrdQty = 12, Qty1 = 2, BasRate = 2, MRPRate = 2.5, "
                                      "Rate1 = 2.2, Rate2 = 2.4 where PrdEntId = ?"),
                       {batch});
    }

    BatchQuery Query(std::int32_t actId = 0) const
    {
        BatchQuery q;
        q.prdId = 1;
        q.date = QDate(2011, 3, 31);
        q.newId = 1;
        q.oldId = 1;
        q.gdnId = 1;
        q.actId = actId;
        q.docDate = QDate(2010, 5, 20);
        return q;
    }
    // A document's line of the batch, inward (or, docId 93, a sale), with its free quantity,
    // rates and godown.
    void AddLine(std::int32_t prdEntId, int docId, const QDate& day, double basQty, double free, double basRate,
                 double rate1, double mrp, int gdnId = 1)
    {
        const std::int64_t sp = Max(year(), QStringLiteral("SP"), QStringLiteral("SPId")) + 1;
        year().Execute(QStringLiteral("insert into SP (SPId, DocPref, DocNo, NewId, OldId, DocId, DocDate, UpStk) "
                                      "values (?, 'X', ?, 1, 1, ?, ?, '1')"),
                       {sp, sp, docId, day});
        AddMove(prdEntId, docId, sp, day, basQty);
        year().Execute(QStringLiteral("update PrdEntDet set Qty1 = ?, BasRate = ?, Rate1 = ?, Rate2 = 6, MRPRate = ?, "
                                      "GdnId = ? where PrdEntDetId = (select max(PrdEntDetId) from PrdEntDet)"),
                       {free, basRate, rate1, mrp, gdnId});
    }
    static QStringList Batches(const BatchListing& l)
    {
        QStringList out;
        for (const BatchRow& r : l.rows)
            out << r.batch + QLatin1Char(' ') + r.expiryText;
        return out;
    }
};

TEST_F(BatchChooser, BatchesAreListedByExpiryWithTheirBalanceAndRates)
{
    const std::int32_t mar = AddBatch(1, QStringLiteral("M13"), QStringLiteral("02/Mar/2013"));
    AddMove(mar, 99, 0, QDate(2010, 4, 1), 4);
    const std::int32_t jan = AddBatch(1, QStringLiteral("J12"), QStringLiteral("15/Jan/2012"));
    AddMove(jan, 99, 0, QDate(2010, 4, 1), 3);
    const std::int32_t undated = AddBatch(1, QStringLiteral("ND"), QString());
    AddMove(undated, 99, 0, QDate(2010, 4, 1), 1);
    const std::int32_t sold = AddBatch(1, QStringLiteral("GONE"), QStringLiteral("01/Jan/2012"));
    AddMove(sold, 99, 0, QDate(2010, 4, 1), 2);
    AddMove(sold, 100, 0, QDate(2010, 4, 5), 2);   // a shortage entry took them all

    LineErrors errors;
    const BatchListing l = ListBatches(Query(), errors);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(Batches(l), (QStringList{QStringLiteral("J12 15/Jan/2012"), QStringLiteral("B1 31/Dec/2012"),
                                       QStringLiteral("M13 02/Mar/2013"), QStringLiteral("ND ")}));
    EXPECT_EQ(l.prdName, QStringLiteral("PARACETAMOL-TAB-500MG"));
    EXPECT_EQ(l.unitName, QStringLiteral("TAB"));
    EXPECT_EQ(l.location, QStringLiteral("Not defined"));
    const BatchRow& b1 = l.rows[1];
    EXPECT_EQ(b1.balance, 12);
    EXPECT_EQ(b1.FreePct(), QStringLiteral("20.00"));
    EXPECT_EQ(b1.PurRate(), QStringLiteral("2.00"));
    EXPECT_EQ(b1.mrp, 2.5);
    EXPECT_EQ(b1.RetailRate(), QStringLiteral("2.40"));
    EXPECT_EQ(l.rows[0].FreePct(), QStringLiteral("0.00"));
    // A party without a level is offered the MRP, in a hidden column.
    EXPECT_EQ(b1.partyRate, 2.5);
    EXPECT_FALSE(l.partyRateShown);
    // Only batches expiring after May count towards the cap: not the undated one.
    EXPECT_EQ(l.avlQty, 19);
}

// An expiry is read in each form the files hold it and listed as the list writes it, in its
// order: another case (twice over, as batches share one), the stored date form, digits, blanks
// around it, a year of two digits written with four; one that names no day
// is listed as stored, after the dated ones. The same from the kept rows (a location named).
TEST_F(BatchChooser, AnExpiryInAnyStoredFormIsListedAsTheListWritesIt)
{
    const std::pair<const char*, const char*> stored[] = {
        {"LOW", "31/dec/2013"}, {"LW2", "31/dec/2013"}, {"FEB", "31/Feb/2013"}, {"ISO", "2013-06-30"}, {"DIG", "30/06/2013"},
        {"PAD", " 15/Jan/2012 "}, {"CAP", "31/DEC/2013"}, {"CEN", "30/Nov/0013"},
    };
    for (const auto& [no, expiry] : stored)
        AddMove(AddBatch(1, QString::fromLatin1(no), QString::fromLatin1(expiry)), 99, 0, QDate(2010, 4, 1), 1);
    for (const std::int16_t locId : {0, 1}) {
        SCOPED_TRACE(locId);
        BatchQuery q = Query();
        q.locId = locId;
        LineErrors errors;
        const BatchListing l = ListBatches(q, errors);
        EXPECT_TRUE(errors.empty());
        EXPECT_EQ(Batches(l), (QStringList{QStringLiteral("PAD 15/Jan/2012"), QStringLiteral("B1 31/Dec/2012"),
                                           QStringLiteral("ISO 30/Jun/2013"), QStringLiteral("DIG 30/Jun/2013"),
                                           QStringLiteral("CEN 30/Nov/2013"), QStringLiteral("LOW 31/Dec/2013"),
                                           QStringLiteral("LW2 31/Dec/2013"), QStringLiteral("CAP 31/Dec/2013"),
                                           QStringLiteral("FEB 31/Feb/2013")}));
    }
}

TEST_F(BatchChooser, ThePartysLevelChoosesItsRate)
{
    struct Case {
        const char* level;
        const char* caption;
        bool shown;
        double rate;
    };
    const Case cases[] = {
        {"2", "Stockist Rate", true, 2.2},
        {"3", "Retail Rate", true, 2.4},
        {"1", "Pur Rate", false, 2.0},
        {"4", "MRP", false, 2.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        master().Execute(QStringLiteral("delete from ActDet where ActId = ?"), {kParty});
        master().Execute(QStringLiteral("insert into ActDet (ActId, MWLL) values (?, ?)"),
                         {kParty, QString::fromLatin1(c.level)});
        LineErrors errors;
        const BatchListing l = ListBatches(Query(kParty), errors);
        ASSERT_EQ(l.rows.size(), 1u);
        EXPECT_EQ(l.partyRateCaption, QString::fromLatin1(c.caption));
        EXPECT_EQ(l.partyRateShown, c.shown);
        EXPECT_DOUBLE_EQ(l.rows[0].partyRate, c.rate);
        EXPECT_DOUBLE_EQ(l.rows[0].OfferedRate(), c.rate);
    }
}

// The rates of a batch come whole from one of its inward lines up to the day, in the godown
// asked: the latest (on its last day the highest Rate1) or the first.
TEST_F(BatchChooser, ABatchsRatesComeFromItsLatestOrFirstInwardLine)
{
    const std::int32_t r1 = AddBatch(1, QStringLiteral("R1"), QStringLiteral("31/Dec/2013"));
    const auto line = [&](int docId, const QDate& day, double basQty, double free, double basRate, double rate1,
                          double mrp, int gdnId = 1) {
        AddLine(r1, docId, day, basQty, free, basRate, rate1, mrp, gdnId);
    };
    line(92, QDate(2010, 5, 1), 10, 0, 4, 5, 8);
    line(92, QDate(2010, 6, 1), 10, 2, 4.5, 5, 9);
    line(92, QDate(2010, 6, 1), 5, 1, 4.4, 5.5, 9.5);
    line(92, QDate(2010, 6, 1), 4, 0, 4.2, 5.2, 9.2);
    line(93, QDate(2010, 7, 1), 3, 0, 0, 0, 99);
    line(92, QDate(2010, 7, 2), 7, 0, 3, 4, 20, 2);

    struct Case {
        const char* name;
        QDate date;
        InwardLine from;
        std::int16_t gdnId;
        double mrp;
        const char* purRate;
        const char* freePct;
    };
    const Case cases[] = {
        {"latest: the day's highest Rate1", QDate(2011, 3, 31), InwardLine::Latest, 1, 9.5, "4.40", "25.00"},
        {"latest up to its own day", QDate(2010, 6, 1), InwardLine::Latest, 1, 9.5, "4.40", "25.00"},
        {"latest before the second day", QDate(2010, 5, 31), InwardLine::Latest, 1, 8, "4.00", "0.00"},
        {"first", QDate(2011, 3, 31), InwardLine::First, 1, 8, "4.00", "0.00"},
        {"latest in any godown", QDate(2011, 3, 31), InwardLine::Latest, 0, 20, "3.00", "0.00"},
        {"first in godown 2", QDate(2011, 3, 31), InwardLine::First, 2, 20, "3.00", "0.00"},
    };
    // Any location, or the location of the lines (the list's one read of the kept rows).
    for (const Case& c : cases)
        for (const std::int16_t locId : {0, 1}) {
            SCOPED_TRACE(std::string(c.name) + (locId ? ", location 1" : ""));
            BatchQuery q = Query();
            q.date = c.date;
            q.ratesFrom = c.from;
            q.gdnId = c.gdnId;
            q.locId = locId;
            LineErrors errors;
            const BatchListing l = ListBatches(q, errors);
            EXPECT_TRUE(errors.empty());
            const auto row =
                std::find_if(l.rows.begin(), l.rows.end(), [&](const BatchRow &b) { return b.prdEntId == r1; });
            ASSERT_NE(row, l.rows.end());
            EXPECT_DOUBLE_EQ(row->mrp, c.mrp);
            EXPECT_EQ(row->PurRate(), QString::fromLatin1(c.purRate));
            EXPECT_EQ(row->FreePct(), QString::fromLatin1(c.freePct));
            EXPECT_EQ(row->RetailRate(), QStringLiteral("6.00"));
        }
}

// Each inward document type gives a batch its rates, also one the year had no rows of when the
// product was last listed: the next list, on the same open file, takes the new line.
TEST_F(BatchChooser, AnInwardTypeNewToTheYearGivesTheRatesAtTheNextList)
{
    const std::int32_t r1 = AddBatch(1, QStringLiteral("R1"), QStringLiteral("31/Dec/2013"));
    AddLine(r1, 92, QDate(2010, 5, 1), 10, 0, 4, 5, 8);
    const auto mrpOfR1 = [&](InwardLine from) {
        BatchQuery q = Query();
        q.ratesFrom = from;
        LineErrors errors;
        const BatchListing l = ListBatches(q, errors);
        EXPECT_TRUE(errors.empty());
        for (const BatchRow& b : l.rows)
            if (b.prdEntId == r1)
                return b.mrp;
        ADD_FAILURE() << "R1 not listed";
        return 0.0;
    };
    EXPECT_DOUBLE_EQ(mrpOfR1(InwardLine::Latest), 8);
    struct Case {
        int docId;
        double mrp;
    };
    const Case cases[] = {{94, 11}, {96, 12}, {101, 13}, {117, 14}, {119, 15}, {192, 16}};
    int day = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.docId);
        AddLine(r1, c.docId, QDate(2010, 6, 1).addDays(++day), 1, 0, 4, 5, c.mrp);
        EXPECT_DOUBLE_EQ(mrpOfR1(InwardLine::Latest), c.mrp);
        EXPECT_DOUBLE_EQ(mrpOfR1(InwardLine::First), 8);
    }
    // An outward type never gives the rates, though the year now holds it.
    AddLine(r1, 93, QDate(2010, 9, 1), 1, 0, 0, 0, 99);
    EXPECT_DOUBLE_EQ(mrpOfR1(InwardLine::Latest), 16);
}

// The list reads the balances and inward lines the year keeps (in one read for a godown and a
// location, or read apart), or the movements when the year keeps none: every read gives the
// same list, whatever the day, place, line asked for or bill edited, with lines on one day
// tied on their rates, lines after the day, a place with a Null godown and a batch sold out.
TEST_F(BatchChooser, EveryListIsTheListTheMovementsGive)
{
    const std::int32_t r1 = AddBatch(1, QStringLiteral("R1"), QStringLiteral("31/Dec/2013"));
    const std::int32_t r2 = AddBatch(1, QStringLiteral("R2"), QStringLiteral("15/Jun/2012"));
    const std::int32_t r3 = AddBatch(1, QStringLiteral("R3"), QStringLiteral("01/Jan/2014"));
    AddLine(r1, 92, QDate(2010, 5, 1), 10, 0, 4, 5, 8);
    AddLine(r1, 92, QDate(2010, 6, 1), 10, 2, 4.5, 5, 9);
    AddLine(r1, 92, QDate(2010, 6, 1), 5, 1, 4.4, 5.5, 9.5);
    AddLine(r1, 94, QDate(2010, 6, 1), 4, 0, 4.2, 5.5, 9.2);   // the same Rate1: the later line
    AddLine(r1, 93, QDate(2010, 7, 1), 3, 0, 0, 0, 99);
    AddLine(r1, 92, QDate(2010, 7, 2), 7, 0, 3, 4, 20, 2);
    AddLine(r2, 92, QDate(2010, 4, 20), 6, 0, 2, 3, 7, 2);
    AddLine(r2, 92, QDate(2010, 8, 15), 2, 0, 2.5, 3.5, 7.5);
    AddLine(r2, 93, QDate(2010, 9, 1), 2, 0, 0, 0, 0);         // r2 sold out in godown 1
    AddLine(r3, 92, QDate(2011, 1, 10), 9, 3, 1, 1.5, 4);
    year().Execute(QStringLiteral("update PrdEntDet set GdnId = Null where PrdEntDetId = (select max(PrdEntDetId) "
                                  "from PrdEntDet)"));
    AddLine(r3, 93, QDate(2011, 2, 1), 1, 0, 0, 0, 0);
    // An opening entered on the year's last day: the day before, nothing else moved after.
    const std::int32_t r4 = AddBatch(1, QStringLiteral("R4"), QStringLiteral("30/Apr/2013"));
    AddLine(r4, 92, QDate(2010, 12, 1), 4, 0, 3, 3.5, 6);
    AddMove(r4, 99, 0, QDate(2011, 3, 31), 2);
    const std::int64_t bill = Max(year(), QStringLiteral("SP"), QStringLiteral("SPId"));

    struct Case {
        QDate date;
        InwardLine from;
        std::int16_t gdnId, locId;
        std::int32_t spId;
    };
    std::vector<Case> cases;
    for (const QDate& date : {QDate(2011, 3, 31), QDate(2011, 3, 30), QDate(2010, 6, 1), QDate(2010, 5, 31),
                              QDate(2010, 8, 20), QDate(2010, 4, 1)})
        for (const InwardLine from : {InwardLine::Latest, InwardLine::First})
            for (const std::int16_t gdnId : {0, 1, 2})
                for (const std::int16_t locId : {0, 1, 2})
                    cases.push_back({date, from, gdnId, locId, 0});
    cases.push_back({QDate(2011, 3, 31), InwardLine::Latest, 1, 1, std::int32_t(bill)});
    cases.push_back({QDate(2011, 3, 31), InwardLine::First, 0, 1, std::int32_t(bill)});

    const auto list = [&](const Case& c) {
        BatchQuery q = Query(kParty);
        q.date = c.date;
        q.ratesFrom = c.from;
        q.gdnId = c.gdnId;
        q.locId = c.locId;
        q.spId = c.spId;
        LineErrors errors;
        const BatchListing l = ListBatches(q, errors);
        EXPECT_TRUE(errors.empty());
        QStringList out{QString::number(l.avlQty)};
        for (const BatchRow& b : l.rows)
            out << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8")
                       .arg(b.batch, b.expiryText)
                       .arg(b.balance)
                       .arg(b.FreePct(), b.PurRate())
                       .arg(b.partyRate)
                       .arg(b.mrp)
                       .arg(b.RetailRate());
        return out;
    };
    master().Execute(QStringLiteral("insert into ActDet (ActId, MWLL) values (?, '2')"), {kParty});
    std::vector<QStringList> kept;
    for (const Case& c : cases)
        kept.push_back(list(c));
    // A year that keeps neither (a file opened where it could not be brought up to date).
    for (const QString& table : {QStringLiteral("BatchBal"), QStringLiteral("BatchInward")}) {
        for (auto rs = year().OpenRecordset(QStringLiteral("select name from sqlite_master where type = 'trigger' "
                                                           "and tbl_name in ('PrdEntDet', 'SP') and name like ?"),
                                            {QStringLiteral("TR_") + table + QStringLiteral("_%")});
             !rs.EOF_(); rs.MoveNext())
            year().Execute(QStringLiteral("drop trigger ") + rs[0].toString());
        year().Execute(QStringLiteral("drop table ") + table);
    }
    ASSERT_EQ(kept.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(QStringLiteral("%1 %2 godown %3 location %4 bill %5")
                         .arg(c.date.toString(Qt::ISODate), c.from == InwardLine::First ? "first" : "latest")
                         .arg(c.gdnId)
                         .arg(c.locId)
                         .arg(c.spId)
                         .toStdString());
        EXPECT_EQ(kept[i], list(c));
    }
}

TEST_F(BatchChooser, ABillBeingEditedSeesWhatItTookBackInTheBalance)
{
    AddDocMove(93, QDate(2010, 5, 1), 5);
    const std::int64_t bill = Max(year(), QStringLiteral("SP"), QStringLiteral("SPId"));
    LineErrors errors;
    BatchQuery q = Query();
    EXPECT_EQ(ListBatches(q, errors).rows.at(0).balance, 7);
    q.spId = std::int32_t(bill);
    EXPECT_EQ(ListBatches(q, errors).rows.at(0).balance, 12);
    // Sold out in another godown: nothing to list there.
    q.gdnId = 2;
    EXPECT_TRUE(ListBatches(q, errors).rows.empty());
}

// The open document's other lines take their quantities and free quantities from the batch's
// balance in their own godown (a line without one in the header's); the line being entered
// takes nothing yet, and a batch they take whole is not listed.
TEST_F(BatchChooser, TheOpenDocumentsLinesTakeFromTheBalanceInTheirGodown)
{
    SalesBill bill;
    bill.header.gdnId = 1;
    bill.header.docDate = QDate(2010, 5, 20);
    const auto line = [&](double qty, double free, std::int32_t gdnId) {
        SalesLine l;
        l.prdId = 1;
        l.prdEntId = batch;
        l.unitId = 1;
        l.qty = qty;
        l.freeQty = free;
        l.gdnId = gdnId;
        return l;
    };
    bill.lines = {line(3, 1, 0), line(5, 0, 2), line(0, 0, 0)};
    SalesBatchLines lines(bill, 2);
    LineErrors errors;
    BatchQuery q = Query();
    EXPECT_EQ(ListBatches(q, errors, &lines).rows.at(0).balance, 8);
    // Every godown: both lines count.
    q.gdnId = 0;
    EXPECT_EQ(ListBatches(q, errors, &lines).rows.at(0).balance, 3);
    // All of the batch taken: not listed.
    q.gdnId = 1;
    bill.lines[0].qty = 11;
    EXPECT_TRUE(ListBatches(q, errors, &lines).rows.empty());
    EXPECT_TRUE(errors.empty());
}

namespace {

// A challan-like document as the chooser's caller: its lines hold what a choice puts there.
struct ChallanLine {
    QString batch, expiry, unit;
    std::int32_t unitId = 0, prdEntId = 0, prdId = 1;
    double qty = 0, rate = 0, balance = 0, mrp = 0;
    QString purRate;
};
class ChallanLines : public BatchLines {
public:
    std::vector<ChallanLine> lines = std::vector<ChallanLine>(2);
    int current = 1;
    QDate DocDate() const override { return QDate(2010, 5, 20); }
    int CurrentRow() const override { return current; }
    int RowCount() const override { return int(lines.size()); }
    std::int32_t BatchIdAt(int row) const override { return lines[size_t(row - 1)].prdEntId; }
    void Take(int row, const BatchListing& listing, const BatchRow& b, double qty) override
    {
        ChallanLine& l = lines[size_t(row - 1)];
        l = {b.batch, b.expiryText, listing.unitName, listing.unitId, b.prdEntId, l.prdId, qty, b.OfferedRate(),
             b.balance, b.mrp, b.PurRate()};
    }
    void InsertRow(int row) override { lines.insert(lines.begin() + (row - 1), ChallanLine()); }
    double TakenAt(int row, std::int16_t) const override { return lines[size_t(row - 1)].qty; }
    void AddQty(int row, double qty) override { lines[size_t(row - 1)].qty += qty; }
    void Drop(bool expired) override { (expired ? lines[size_t(current - 1)].prdId : lines[size_t(current - 1)].prdEntId) = 0; }
};

} // namespace

TEST_F(BatchChooser, AChallanTakesTheWholeBatchOntoItsLine)
{
    const std::int32_t old = AddBatch(1, QStringLiteral("OLD"), QStringLiteral("10/Mar/2010"));
    AddMove(old, 99, 0, QDate(2010, 4, 1), 3);
    ChallanLines challan;

    auto choose = [&](const QString& no, int row) {
        auto chooser = std::make_unique<frmPhrmQtyI>();
        chooser->intDocId = lib::doc::kChallan;
        chooser->Lines = &challan;
        chooser->Form_Load();
        challan.current = row;
        chooser->showPhrmQty(1, QDate(2011, 3, 31), 0, 1, 1, 1, 0, 0, kParty);
        for (int i = 0; i < chooser->lvwClrQty->topLevelItemCount(); ++i)
            if (chooser->lvwClrQty->topLevelItem(i)->text(0) == no)
                chooser->lvwClrQty->setCurrentItem(chooser->lvwClrQty->topLevelItem(i));
        return chooser;
    };

    auto chooser = choose(QStringLiteral("B1"), 1);
    chooser->cmdOk->click();
    const ChallanLine& first = challan.lines[0];
    EXPECT_EQ(first.batch, QStringLiteral("B1"));
    EXPECT_EQ(first.expiry, QStringLiteral("31/Dec/2012"));
    EXPECT_EQ(first.unit, QStringLiteral("TAB"));
    EXPECT_EQ(first.unitId, 1);
    EXPECT_EQ(first.qty, 12);        // the whole balance
    EXPECT_EQ(first.balance, 12);
    EXPECT_EQ(first.rate, 2.5);
    EXPECT_EQ(first.mrp, 2.5);
    EXPECT_EQ(first.prdEntId, batch);
    EXPECT_EQ(first.purRate, QStringLiteral("2.00"));

    // The whole batch on line 1: the next line's chooser lists none of it. With 5 left on line
    // 1 it lists the other 7, and taking them onto the next line is refused; the chooser stays.
    auto listedQty = [](frmPhrmQtyI& c, const QString& no) {
        for (int i = 0; i < c.lvwClrQty->topLevelItemCount(); ++i)
            if (c.lvwClrQty->topLevelItem(i)->text(0) == no)
                return c.lvwClrQty->topLevelItem(i)->text(2);
        return QString();
    };
    chooser = choose(QStringLiteral("B1"), 2);
    EXPECT_EQ(listedQty(*chooser, QStringLiteral("B1")), QString());
    challan.lines[0].qty = 5;
    chooser = choose(QStringLiteral("B1"), 2);
    EXPECT_EQ(listedQty(*chooser, QStringLiteral("B1")), QStringLiteral("7"));
    boxes.Expect(QStringLiteral("Product with same Batch No & expiry date already selected."));
    chooser->show();
    chooser->cmdOk->click();
    EXPECT_TRUE(chooser->isVisible());
    EXPECT_TRUE(challan.lines[1].batch.isEmpty());

    // An expired batch drops the line's product, Cancel its batch.
    chooser = choose(QStringLiteral("OLD"), 2);
    boxes.Expect(QStringLiteral("This Product is expird."));
    chooser->cmdOk->click();
    EXPECT_EQ(challan.lines[1].prdId, 0);
    challan.lines[1].prdId = 1;
    challan.lines[1].prdEntId = 5;
    chooser = choose(QStringLiteral("B1"), 2);
    chooser->cmdCancel->click();
    EXPECT_EQ(challan.lines[1].prdEntId, 0);
}

TEST_F(BatchChooser, QuickStockListsAProductsBatchesInThisComputersGodown)
{
    masters::RegisterForms(shell::FormRegistry::global());
    // Another 5 tablets of B1 lie in godown 2.
    year().Execute(QStringLiteral("insert into PrdEntDet (PrdEntDetId, PrdEntId, NewId, OldId, GdnId, LocId, DocId, SPId, "
                                  "DocDate, PrdQty, UnitId, BasQty) values (90, ?, 1, 1, 2, 1, 99, 0, '2010-04-01', 5, 1, 5)"),
                   {batch});
    ScriptedDialogs dialogs;
    QString seed;
    dialogs.On<masters::FrmPrdSelect>(QStringLiteral("FrmPrdSelect"), [&](masters::FrmPrdSelect& p) {
        seed = p.cmbPrd->currentText();
        p.cmbPrd->setEditText(QStringLiteral("PARACETAMOL-TAB-500MG"));
        p.CmdSelect->click();
    });
    struct Case {
        const char* what;
        int godown;   // 0: no row for this computer
        const char* balance;
    };
    const Case cases[] = {{"without a row of this computer: godown 1", 0, "12"}, {"this computer's godown 2", 2, "5"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.godown > 0)
            settings::SaveLclCostSet(App::state().cnSetting, 1, QStringLiteral("COUNTER-1"), c.godown, 1);
        auto* w = qobject_cast<frmPhrmQtyI*>(forms.Open(
            shell::OpenRequest(QStringLiteral("frmPhrmQtyI"), shell::OpenMode::New).member("intDecide", 1)));
        ASSERT_TRUE(w);
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        QTRY_COMPARE(w->lvwClrQty->topLevelItemCount(), 1);
        EXPECT_TRUE(seed.isEmpty());
        EXPECT_EQ(w->QuickStockGodown(), c.godown > 0 ? c.godown : 1);
        EXPECT_EQ(w->txtPrd->text(), QStringLiteral("PARACETAMOL-TAB-500MG"));
        EXPECT_FALSE(w->txtPrd->isHidden());
        EXPECT_TRUE(w->TxtQty->isHidden());
        EXPECT_EQ(w->lvwClrQty->topLevelItem(0)->text(2), QString::fromLatin1(c.balance));
        testsupport::SavePicture(w, QStringLiteral("frmPhrmQtyI_quickstock"));

        // A key in the product box picks again, seeded by it: a product without batches lists none.
        dialogs.On<masters::FrmPrdSelect>(QStringLiteral("FrmPrdSelect"), [&](masters::FrmPrdSelect& p) {
            seed = p.cmbPrd->currentText();
            p.cmbPrd->setEditText(QStringLiteral("COTTON ROLL"));
            p.CmdSelect->click();
        });
        QTest::keyClick(w->txtPrd, Qt::Key_C);
        EXPECT_EQ(seed, QStringLiteral("C"));
        EXPECT_EQ(w->txtPrd->text(), QStringLiteral("COTTON ROLL"));
        EXPECT_EQ(w->lvwClrQty->topLevelItemCount(), 0);
        EXPECT_FALSE(w->cmdOk->isEnabled());
        w->cmdCancel->click();
        dialogs.On<masters::FrmPrdSelect>(QStringLiteral("FrmPrdSelect"), [&](masters::FrmPrdSelect& p) {
            seed = p.cmbPrd->currentText();
            p.cmbPrd->setEditText(QStringLiteral("PARACETAMOL-TAB-500MG"));
            p.CmdSelect->click();
        });
    }
}

// Quick Stock is left by Escape from its product box, and Tab leaves the box: neither opens
// "Product Selection" again (a character, Space or BackSpace does), and the picker opens on no
// key that is not one, whoever asks for it.
TEST_F(BatchChooser, EscapeAndTabNeverOpenAPicker)
{
    masters::RegisterForms(shell::FormRegistry::global());
    ScriptedDialogs dialogs;
    int opened = 0;
    QString seed;
    dialogs.On<masters::FrmPrdSelect>(QStringLiteral("FrmPrdSelect"), [&](masters::FrmPrdSelect& p) {
        ++opened;
        seed = p.cmbPrd->currentText();
        p.cmbPrd->setEditText(QStringLiteral("PARACETAMOL-TAB-500MG"));
        p.CmdSelect->click();
    });
    struct Case {
        const char* what;
        Qt::Key key;
        bool opens;
        const char* seed;
    };
    const Case cases[] = {{"Escape", Qt::Key_Escape, false, ""},
                          {"Tab", Qt::Key_Tab, false, ""},
                          {"a character", Qt::Key_P, true, "P"},
                          {"Space", Qt::Key_Space, true, "PARACETAMOL-TAB-500MG"},
                          {"BackSpace", Qt::Key_Backspace, true, "PARACETAMOL-TAB-500M"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QPointer<frmPhrmQtyI> w = qobject_cast<frmPhrmQtyI*>(forms.Open(
            shell::OpenRequest(QStringLiteral("frmPhrmQtyI"), shell::OpenMode::New).member("intDecide", 1)));
        ASSERT_TRUE(w);
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        QTRY_COMPARE(w->txtPrd->text(), QStringLiteral("PARACETAMOL-TAB-500MG"));
        w->txtPrd->setFocus();
        opened = 0;
        seed.clear();
        QTest::keyClick(w->txtPrd, c.key);
        QCoreApplication::processEvents();
        EXPECT_EQ(opened, c.opens ? 1 : 0);
        EXPECT_EQ(seed, QString::fromLatin1(c.seed));
        if (c.key == Qt::Key_Escape)
            EXPECT_TRUE(!w || !w->isVisible()) << "Escape kept Quick Stock open";
        else if (c.key == Qt::Key_Tab)
            EXPECT_FALSE(w->txtPrd->hasFocus());
        if (w && w->isVisible())
            w->cmdCancel->click();
    }

    // The picker itself opens on no such key, for a grid's cell or a window's box.
    for (const int key : {13, 27, 9}) {
        SCOPED_TRACE(key);
        opened = 0;
        EXPECT_TRUE(masters::PickProduct(nullptr, nullptr, key, QStringLiteral("PARA")).name.isEmpty());
        EXPECT_EQ(opened, 0);
    }
}
