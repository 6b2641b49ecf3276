// The counter's patient dialog in both modes, and the near-expiry ticker.

#include "counter_fixture.h"
#include "entries/counter/ExpiryTicker.h"
#include "entries/counter/FrmPatInfo.h"
#include "support/Keyboard.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace entries::counter;

// Exercises the patient dialog by setting its public fields, calling Form_Load and CmdSave_Click
// directly, then reading the widgets and the stored rows. With intDecide 1 a save adds a customer
// to the counter queue; with 2 it writes the patient row of the bill in PatSPId. Each test sets
// these fields before Form_Load, which fills the boxes from them. The expiry tests put batches and
// dated stock movements in the year database and pass a fixed today, so their results do not
// depend on the clock. The last test scrolls plain strings and needs no database.
class CounterDialogs : public CounterDb {};

TEST_F(CounterDialogs, CounterModeOffersTheNextNumberAndStaysOpenOnAMissingDoctor)
{
    // Adding this customer also puts "Dr Rao" in the doctor list counted below.
    Customer();   // number 1 is taken
    FrmPatInfo dlg;
    dlg.intDecide = 1;
    dlg.counterDate = Day().date;
    dlg.Form_Load();
    EXPECT_EQ(dlg.LblSrNo->text(), QStringLiteral("2"));
    EXPECT_EQ(dlg.CboPatName->currentText(), QStringLiteral("Walk In"));
    EXPECT_EQ(dlg.CboDrName->count(), 1);   // "Dr Rao" recorded
    dlg.CboPatName->setEditText(QStringLiteral("Asha"));
    dlg.CboDrName->setEditText(QString());
    // The expected box is registered before the click that raises it.
    boxes.Expect(QStringLiteral("Enter Doctor Name."));
    dlg.CmdSave_Click();
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Massage"));
    // The refused save leaves one ticket in the work file and one patient row in the year file,
    // both from Customer() above.
    EXPECT_FALSE(dlg.blnAddNew);
    EXPECT_EQ(Wrk(QStringLiteral("select count(*) from SalCnt")).toInt(), 1);
    EXPECT_EQ(Count(QStringLiteral("PatInfo")), 1);

    // The same dialog is saved again, still holding the name Asha, so only the doctor has to be
    // supplied.
    dlg.CboDrName->setEditText(QStringLiteral("Dr Sen"));
    dlg.TxtAdd1->setText(QStringLiteral("4 Hill Road"));
    dlg.CmdSave_Click();
    EXPECT_TRUE(dlg.blnAddNew);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.added.custNo, 2);
    // The address is stored with one trailing blank, hence the space before the bar.
    EXPECT_EQ(Year(QStringLiteral("select PatAdd1 || '|' || CustNo from PatInfo where PatInfoId = ?"), {dlg.added.patInfoId})
                  .toString(),
              QStringLiteral("4 Hill Road |2"));
}

// The proposed "Walk In" is selected when the dialog opens: a name typed ahead of the program
// replaces it, and leaving the box untyped keeps it.
TEST_F(CounterDialogs, ANameTypedOnTheProposedWalkInReplacesIt)
{
    // An empty typed text means that Tab is the only key sent.
    struct Case {
        const char* name;
        QString typed;
        QString kept;
    } cases[] = {{"a name typed", QStringLiteral("MEENA RAO"), QStringLiteral("MEENA RAO")},
                 {"nothing typed", QString(), QStringLiteral("Walk In")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrmPatInfo dlg;
        dlg.intDecide = 1;
        dlg.counterDate = Day().date;
        dlg.Form_Load();
        dlg.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
        testsupport::Queue(c.typed);
        testsupport::QueueKey(Qt::Key_Tab);   // on to the address
        // Tab is queued behind the name, so focus on the address shows that the typed characters
        // have been handled and the name box can be read.
        ASSERT_TRUE(QTest::qWaitFor([&] { return dlg.TxtAdd1->hasFocus(); }));
        EXPECT_EQ(dlg.CboPatName->currentText(), c.kept);
    }
}

TEST_F(CounterDialogs, BillModeShowsAndUpdatesTheBillsRowOrAddsOne)
{
    // Row 1 is a counter customer with no bill (SPId 0) and row 2 belongs to bill 7. The texts
    // carry the trailing blank of stored rows, which the dialog drops on display.
    year().Execute(QStringLiteral("insert into PatInfo (PatInfoId, SPId, CustNo, PatName, DrName, PatAdd1, PatAdd2, PatAdd3, "
                                  "PatCity) values (1, 0, 1, 'Ravi ', 'Dr Rao ', ' ', ' ', ' ', ' '), "
                                  "(2, 7, 0, 'Asha ', 'Dr Sen ', '1 Main St ', 'Flat 2 ', ' ', 'Pune ')"));
    FrmPatInfo dlg;
    dlg.intDecide = 2;
    dlg.PatSPId = 7;
    dlg.MedDate = QDate(2010, 4, 12);
    dlg.Form_Load();
    EXPECT_TRUE(dlg.LblSrNo->isHidden());
    EXPECT_EQ(dlg.CboPatName->currentText(), QStringLiteral("Asha"));
    EXPECT_EQ(dlg.TxtAdd2->text(), QStringLiteral("Flat 2"));
    dlg.TxtCity->setText(QStringLiteral("Mumbai"));
    dlg.CmdSave_Click();
    EXPECT_EQ(dlg.lngSalPatId, 2);
    // Row 2 had no MedDate, so the date read here comes from the dialog's field through the save.
    EXPECT_EQ(Year(QStringLiteral("select PatCity || '|' || MedDate from PatInfo where PatInfoId = 2")).toString(),
              QStringLiteral("Mumbai |2010-04-12"));

    // A bill not saved yet gets a row of its own, never the counter's row of SPId 0.
    FrmPatInfo fresh;
    fresh.intDecide = 2;
    fresh.PatSPId = 0;
    fresh.Form_Load();
    fresh.CboDrName->setEditText(QStringLiteral("Dr Rao"));
    fresh.CmdSave_Click();
    // The new row takes the id after the highest, 2, and row 1 keeps its name.
    EXPECT_EQ(fresh.lngSalPatId, 3);
    EXPECT_EQ(Year(QStringLiteral("select PatName from PatInfo where PatInfoId = 1")).toString(), QStringLiteral("Ravi "));
}

TEST_F(CounterDialogs, TheTickerListsTheBatchesInStockExpiringWithinTheMonths)
{
    // Three months from 15 June reach from 1 June to 30 September. THIS counts although its day
    // has passed, because the month decides; LAST (May) and FOURTH (October) fall outside, and
    // EMPTY has no stock.
    const QDate today(2010, 6, 15);
    struct Batch {
        const char* no;
        const char* expiry;
        double stock;
    };
    for (const Batch& b : {Batch{"THIS", "01/Jun/2010", 5}, Batch{"THIRD", "30/Sep/2010", 7}, Batch{"FOURTH", "31/Oct/2010", 7},
                           Batch{"LAST", "31/May/2010", 7}, Batch{"EMPTY", "15/Jul/2010", 0}, Batch{"NEXT", "15/Jul/2010", 2.5}})
        AddMove(AddBatch(1, QString::fromLatin1(b.no), QString::fromLatin1(b.expiry)), 99, 0, QDate(2010, 4, 1), b.stock);
    const QStringList entries = ExpiryEntries(today, 3, 1, 1, 1);
    ASSERT_EQ(entries.size(), 3);
    // The 25 blanks end the entry itself, because the ticker joins entries without a gap. Entries
    // come in order of expiry: NEXT (July) precedes THIRD (September) although it was added later.
    EXPECT_EQ(entries[0], QStringLiteral("PARACETAMOL-TAB-500MG (Batch No.:THIS, Exp.Date:Jun/2010, Stock:5.00 TAB)") +
                              QString(25, QLatin1Char(' ')));
    EXPECT_TRUE(entries[1].contains(QStringLiteral("Batch No.:NEXT, Exp.Date:Jul/2010, Stock:2.50 TAB")));
    EXPECT_TRUE(entries[2].contains(QStringLiteral("Batch No.:THIRD")));
    // Zero months leaves just the current month, so THIS alone remains.
    EXPECT_EQ(ExpiryEntries(today, 0, 1, 1, 1).size(), 1);
    EXPECT_EQ(ExpiringCaption(today, 3), QStringLiteral("Expiring By:Sep/2010"));
}

// The stock shown is each batch's balance at the end of today in the counter's godown: sales
// dated later, or stock lying in another godown, do not count; an expiry written as a stored
// date counts by its month like any other.
TEST_F(CounterDialogs, TheTickerCountsEachBatchAtTodayInTheCountersGodown)
{
    const QDate today(2010, 6, 15);
    // Writes a bill header and its stock movement under one new SPId, which also serves as the
    // bill number.
    const auto sale = [&](std::int32_t prdEntId, const QDate& date, double qty) {
        const std::int64_t sp = Max(year(), QStringLiteral("SP"), QStringLiteral("SPId")) + 1;
        year().Execute(QStringLiteral("insert into SP (SPId, DocPref, DocNo, NewId, OldId, DocId, DocDate, UpStk) "
                                      "values (?, 'S', ?, 1, 1, 93, ?, '1')"),
                       {sp, sp, date});
        AddMove(prdEntId, 93, sp, date, qty);
    };
    // 10 opening less 3 and 1 sold leaves 6.00; counting the sale of 16 June would give 2.00.
    const std::int32_t sold = AddBatch(1, QStringLiteral("SOLD"), QStringLiteral("31/Jul/2010"));
    AddMove(sold, 99, 0, QDate(2010, 4, 1), 10);
    sale(sold, QDate(2010, 5, 2), 3);    // before today: counted
    sale(sold, today, 1);                // today: counted
    sale(sold, QDate(2010, 6, 16), 4);   // after today: not
    const std::int32_t elsewhere = AddBatch(1, QStringLiteral("ELSEWHERE"), QStringLiteral("31/Jul/2010"));
    // Written out as SQL to place the stock in godown 2.
    year().Execute(QStringLiteral("insert into PrdEntDet (PrdEntDetId, PrdEntId, NewId, OldId, GdnId, LocId, DocId, "
                                  "SPId, DocDate, PrdQty, UnitId, BasQty) values (?, ?, 1, 1, 2, 1, 99, 0, ?, 8, 1, 8)"),
                   {Max(year(), QStringLiteral("PrdEntDet"), QStringLiteral("PrdEntDetId")) + 1, elsewhere,
                    QDate(2010, 4, 1)});
    const std::int32_t stored = AddBatch(1, QStringLiteral("STORED"), QStringLiteral("2010-08-20"));
    AddMove(stored, 99, 0, QDate(2010, 4, 1), 2);
    // 2 in and 2 sold gives a balance of zero, so the batch is left out although it expires this
    // month.
    const std::int32_t soldOut = AddBatch(1, QStringLiteral("SOLDOUT"), QStringLiteral("30/Jun/2010"));
    AddMove(soldOut, 99, 0, QDate(2010, 4, 1), 2);
    sale(soldOut, QDate(2010, 6, 1), 2);

    const QStringList entries = ExpiryEntries(today, 3, 1, 1, 1);
    ASSERT_EQ(entries.size(), 2);
    EXPECT_TRUE(entries[0].contains(QStringLiteral("Batch No.:SOLD, Exp.Date:Jul/2010, Stock:6.00 TAB")));
    EXPECT_TRUE(entries[1].contains(QStringLiteral("Batch No.:STORED, Exp.Date:Aug/2010, Stock:2.00 TAB")));
    EXPECT_TRUE(ExpiryEntries(today, 3, 2, 1, 1).isEmpty());   // another company's batches
}

TEST(CounterTicker, ScrollsOneCharacterPerTickAndStartsAgainAfterTheLastEntry)
{
    // The text starts as 70 blanks. Each tick drops the first character and appends the next one,
    // so the length stays 70.
    TickerText ticker({QStringLiteral("AB"), QStringLiteral("C")});
    const QString blanks(70, QLatin1Char(' '));
    EXPECT_EQ(ticker.Tick(), blanks.mid(1) + QStringLiteral("A"));
    EXPECT_EQ(ticker.Tick(), blanks.mid(2) + QStringLiteral("AB"));
    EXPECT_EQ(ticker.Tick(), blanks.mid(3) + QStringLiteral("ABC"));
    // The fourth tick has used A, B and C and begins again with A directly behind C.
    EXPECT_EQ(ticker.Tick(), blanks.mid(4) + QStringLiteral("ABCA"));
    // A ticker without entries shows this text at once, without scrolling.
    EXPECT_EQ(TickerText().Tick(), QStringLiteral("No Medicine"));
}
