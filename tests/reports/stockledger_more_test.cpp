// The stock ledgers of many products (the group tree and the free quantity, with their list
// windows), the FIFO lots, the party-wise ledger, and the work tables they share.

#include "stockledger_fixture.h"

#include "lib/KeyConventions.h"
#include "platform/report/PrintDialogs.h"
#include "platform/sys/ProgramFolder.h"
#include "reports/stockledger/RptFrQtyLdgTree.h"
#include "reports/stockledger/RptStkLdgParty.h"
#include "reports/stockledger/RptStkLdgRate.h"
#include "reports/stockledger/RptStkLdgrTree.h"
#include "reports/stockledger/RptStockLedger.h"
#include "reports/stockledger/StockLedgerBuild.h"
#include "reports/stockledger/StockLedgerFill.h"
#include "reports/stockledger/StockTree.h"
#include "schema/Schema.h"
#include "support/Reports.h"
#include "support/ScriptedDialogs.h"
#include "support/KeyConventionsOn.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPrinter>
#include <QRadioButton>
#include <QTest>
#include <QFont>
#include <QTreeView>
#include <QTreeWidget>

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

using namespace stockledger;

QString T(const char* text)
{
    return QString::fromUtf8(text);
}

// Gives the whole text of a report file in the program folder, or an empty string when it cannot
// be opened, so a run that wrote no file fails the caller's contains() check.
QString ProgramFile(const char* name)
{
    QFile f(sys::InProgramFolder(T(name)));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// What the list window showed: its heading and its rows.
struct Shown {
    QString heading;
    std::vector<QStringList> rows;
};

// Drives the windows that choose products by a tree of groups. A test opens one with OpenGroups,
// changes the ticks if it needs to, then runs it through RunToList and compares the rows read from
// the list.
class StockGroups : public StockLedgerDb {
protected:
    // Runs the window to its list window ("Screen") and keeps what it showed.
    Shown RunToList(RptStkLdgrTree* w, const char* listName)
    {
        Shown shown;
        ScriptedDialogs dialogs;
        // The handler runs inside cmdOk_Click further down, so it must be registered before the
        // click. It copies everything into shown while the list is open, because the list is not
        // at hand once the click has returned.
        dialogs.On<LedgerList>(T(listName), [&](LedgerList& list) {
            shown.heading = list.lblHdng->text();
            const QAbstractItemModel* m = list.lvwLedger->model();
            for (int i = 0; i < m->rowCount(); ++i) {
                QStringList cells;
                for (int c = 0; c < 12; ++c)
                    cells << m->index(i, c).data().toString();
                shown.rows.push_back(cells);
            }
            // A list may come without a print button. Where there is one, no print mode has been
            // picked yet, so the click has to show this box and return false; the box must be
            // expected before the click.
            if (list.cmdPrint) {
                boxes.Expect(T("Please select 'Text mode' for dot matrix printer, and, 'Graphics mode' for Lasor, Inkjet & "
                               "other printers."));
                EXPECT_FALSE(list.cmdPrint_Click());
            }
            // The looks of the heading rows.
            for (int i = 0; i < m->rowCount(); ++i) {
                // Column 3 holds the text whose indent tells the level: none for a main group, two
                // blanks for a sub group, four for a product. The font and colour are checked on
                // the rows that match, so a list without these rows passes unchecked.
                const QModelIndex cell = m->index(i, 3);
                const QString text = cell.data().toString();
                const bool bold = cell.data(Qt::FontRole).value<QFont>().bold();
                const QColor colour = cell.data(Qt::ForegroundRole).value<QColor>();
                if (text == T("  TABLETS")) {
                    EXPECT_TRUE(bold);
                    EXPECT_EQ(colour, QColor(Qt::magenta));
                }
                if (text == T("MEDICINES"))
                    EXPECT_TRUE(bold);
                if (text == T("    COUGH SYRUP"))
                    EXPECT_EQ(colour, QColor(Qt::blue));
            }
            // Closes the list so that cmdOk_Click can go on and return to the test.
            list.reject();
        });
        w->optScreen->setChecked(true);
        EXPECT_TRUE(w->cmdOk_Click());
        // Compares the whole record of dialogs, so a second list or a list of another name fails
        // as well.
        EXPECT_EQ(dialogs.Shown(), QStringList{T(listName)});
        return shown;
    }

    template <class W>
    W* OpenGroups(const char* mainKey)
    {
        // The tree's keys are a letter and the group's id: M101 is main group 101 and S201 is sub
        // group 201. A null mainKey leaves the tree as it opens. The caller gets a bare pointer
        // and has to close the window itself.
        auto* w = new W;
        w->DTPFrDt->setDate(QDate(2025, 4, 1));
        w->DTPToDt->setDate(QDate(2025, 4, 30));
        if (mainKey)
            w->groups->Node(T(mainKey))->setCheckState(0, Qt::Checked);
        return w;
    }
};

// Row texts of the list: column 4 and the numbers of columns 5, 7 and 9, joined by "|".
QStringList Lines(const Shown& s)
{
    QStringList out;
    // Cells count from 0: r[2] is the document type, r[3] the text, r[4] the receipts, r[6] the
    // issues and r[8] the balance. A product's heading row carries its unit in r[4] instead of a
    // quantity.
    for (const QStringList& r : s.rows)
        out << (r[2] + T("|") + r[3] + T("|") + r[4] + T("|") + r[6] + T("|") + r[8]);
    return out;
}

TEST_F(StockGroups, TheTreeListsTheTickedGroupsWithTheirTotals)
{
    QPointer<RptStkLdgrTree> w = OpenGroups<RptStkLdgrTree>("M101");
    // Only the main group was ticked by the test; the sub group's tick must have followed from it.
    EXPECT_EQ(w->groups->Node(T("S201"))->checkState(0), Qt::Checked);
    const Shown shown = RunToList(w, "LVWStkLdg");
    EXPECT_EQ(shown.heading, T(" Stock Ledger  From : 01/04/2025 To : 30/04/2025   For All Godowns"));
    // Quantities include free goods: COUGH SYRUP receives 10 + 2 = 12 and issues 5 + 1 = 6.
    // PARACETAMOL is in STRIP, so 2 BOX come in as 20. Over all godowns the transfer shows both
    // its legs, 5 out and 5 in, and the balance returns to 22. The product totals count the
    // opening as a receipt, 10 + 20 + 5 = 35 against 7 + 1 + 5 = 13, and the group totals add both
    // products: 12 + 35 = 47 and 6 + 13 = 19.
    const QStringList want{
        T(" |MEDICINES| | | "),
        T(" |  TABLETS| | | "),
        T(" |    COUGH SYRUP| BTL| | "),
        T("PURC|ABC PHARMA|12.00| |12.00"),
        T("SALE|Cash Account| |6.00|6.00"),
        T(" |Product Total|12.00|6.00| "),
        T(" | | | | "),
        T(" |    PARACETAMOL 500| STRIP| | "),
        T("OPST|Opening Stock|10.00| |10.00"),
        T("PURC|ABC PHARMA|20.00| |30.00"),
        T("SALE|Cash Account| |7.00|23.00"),
        T("SHSTK|Shortage of Stock| |1.00|22.00"),
        T("TROut|| |5.00|17.00"),
        T("TRIn||5.00| |22.00"),
        T(" |Product Total|35.00|13.00| "),
        T(" |Sub Group Total|47.00|19.00| "),
        T(" |Main Group Total|47.00|19.00| "),
    };
    EXPECT_EQ(Lines(shown), want);
    // Every row has its twelve cells; the hidden ones keep the line's source.
    for (const QStringList& r : shown.rows)
        EXPECT_EQ(r.size(), 12);
    // Row 8 is the opening of PARACETAMOL, which has no document behind it and carries -1. Row 9
    // is its purchase, and 92 is the number the fixture passes to Trade for purchases.
    EXPECT_EQ(shown.rows[8][9], T("-1"));
    EXPECT_EQ(shown.rows[9][10], T("92"));
    w->close();
}

TEST_F(StockGroups, NoSubGroupTickedGivesAnEmptyListAndATickedMainGroupCanLoseOne)
{
    QPointer<RptStkLdgrTree> w = OpenGroups<RptStkLdgrTree>(nullptr);
    // With nothing ticked the run still succeeds and opens its list, with a heading over no rows.
    const Shown empty = RunToList(w, "LVWStkLdg");
    EXPECT_TRUE(empty.rows.empty());
    EXPECT_FALSE(empty.heading.isEmpty());

    w->chSel->setChecked(true);
    EXPECT_EQ(w->groups->TickedSubGroups(), std::vector<std::int32_t>{kTablets});
    // Ticks pass down from a main group but a cleared sub group does not clear its parent.
    // TickedSubGroups is therefore what tells which groups are chosen, and the main group's own
    // tick is not.
    w->groups->Node(T("S201"))->setCheckState(0, Qt::Unchecked);
    EXPECT_EQ(w->groups->Node(T("M101"))->checkState(0), Qt::Checked);
    EXPECT_TRUE(w->groups->TickedSubGroups().empty());
    w->close();
}

TEST_F(StockGroups, ATreeRunAgainstALockedWorkFileShowsTheBoxAndNoList)
{
    QPointer<RptStkLdgrTree> w = OpenGroups<RptStkLdgrTree>("M101");
    db::Connection other;
    other.Open(work().Path());
    // BEGIN IMMEDIATE takes SQLite's write lock at once, without writing anything, which stands
    // for another computer busy with the work file.
    ASSERT_EQ(sqlite3_exec(other.handle(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    // With no waiting time the run's first write fails immediately instead of retrying until the
    // usual timeout. The usual value is put back below because the fixture's connection is shared
    // with the window.
    work().SetBusyTimeout(0);
    ScriptedDialogs dialogs;
    boxes.OnBox([](const ui::BoxRequest& b) { EXPECT_TRUE(b.text.contains(T(" is in use on another computer"))) << b.text.toStdString(); });
    boxes.AnswerDefault();
    EXPECT_FALSE(w->cmdOk_Click());
    sqlite3_exec(other.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
    work().SetBusyTimeout(db::Connection::kBusyTimeoutMs);
    EXPECT_TRUE(dialogs.Shown().isEmpty());
    // The failed run must leave no rows behind, not even a first part.
    EXPECT_EQ(Count(work(), T("select count(*) from StkLdgr")), 0);
    w->close();
}

TEST_F(StockGroups, FreeQuantityFollowsTheFreeGoodsOfTheTickedGroups)
{
    QPointer<RptFrQtyLdgTree> w = OpenGroups<RptFrQtyLdgTree>(nullptr);
    // Ticks the sub group directly, without its main group. The MEDICINES heading and total must
    // still appear, since they come from the product's groups and not from the ticks.
    w->groups->Node(T("S201"))->setCheckState(0, Qt::Checked);
    const Shown shown = RunToList(w, "LVWFrQtyLdg");
    EXPECT_EQ(shown.heading, T(" Stock Ledger  From : 01-Apr-2025 To : 30-Apr-2025   For All Godowns"));
    // Counts free goods alone: 2 came with the purchase and 1 went with the bill, leaving 1.
    // PARACETAMOL has no free quantity on any line, so it gets no heading and no total.
    const QStringList want{
        T(" |MEDICINES| | | "),          T(" |  TABLETS| | | "),        T(" |    COUGH SYRUP| BTL| | "),
        T("PURC|ABC PHARMA|2.00| |2.00"), T("SALE|Cash Account| |1.00|1.00"), T(" |Product Total|2.00|1.00| "),
        T(" |Sub Group Total|2.00|1.00| "), T(" |Main Group Total|2.00|1.00| "),
    };
    EXPECT_EQ(Lines(shown), want);
    EXPECT_EQ(shown.rows[3][1], T("P1"));
    EXPECT_EQ(shown.rows[4][1], T("R1"));
    EXPECT_EQ(shown.rows[3][0], T("10-Apr-2025"));

    // The same window is run twice more, to a file and to a preview. The file's heading writes
    // dates as 01/04/2025 where the list writes 01-Apr-2025.
    w->optFile->setChecked(true);
    EXPECT_TRUE(w->cmdOk_Click());
    const QString text = ProgramFile("StkLdgr.doc");
    EXPECT_TRUE(text.contains(T("Free Quantity Ledger Report")));
    EXPECT_TRUE(text.contains(T("From Date : 01/04/2025    To Date : 30/04/2025  For All Godowns")));
    w->optPrinter->setChecked(true);
    EXPECT_EQ(w->optPrinter->text(), T("Print Preview"));
    EXPECT_TRUE(w->cmdOk_Click());
    EXPECT_NE(w->LastPreview(), nullptr);
    w->close();
}

// A printer choice that prints into a PDF file.
class LedgerPdfPrinter : public report::PrintDialogs {
public:
    // Puts itself in place of the program's print dialogs and remembers the ones before; the
    // destructor puts them back. The object must therefore live through the printing, and nested
    // ones must end in reverse order.
    explicit LedgerPdfPrinter(QString file) : file_(std::move(file)) { previous_ = report::SetPrintDialogs(this); }
    ~LedgerPdfPrinter() override { report::SetPrintDialogs(previous_); }
    // Answers as if the user had accepted a printer, after turning the given printer towards the
    // PDF file.
    bool ChoosePrinter(QPrinter& printer, QWidget*) override
    {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file_);
        return true;
    }
    QString ChoosePdfFile(const QString&, QWidget*) override { return {}; }
    QString ChooseSaveFile(const QString&, const QString&, const QString&, QWidget*) override { return {}; }

private:
    QString file_;
    report::PrintDialogs* previous_ = nullptr;
};

TEST_F(StockGroups, TheLedgerListPrintsInGraphicsMode)
{
    QPointer<RptStkLdgrTree> w = OpenGroups<RptStkLdgrTree>("M101");
    const QString pdf = sys::InProgramFolder(T("ledger.pdf"));
    LedgerPdfPrinter printer(pdf);
    ScriptedDialogs dialogs;
    dialogs.On<LedgerList>(T("LVWStkLdg"), [&](LedgerList& list) {
        // Choosing graphics mode first is what makes the click print and return true; with no mode
        // chosen, RunToList sees it refused.
        list.optWin->setChecked(true);
        EXPECT_TRUE(list.cmdPrint_Click());
        list.reject();
    });
    ASSERT_TRUE(w->cmdOk_Click());
    const QString text = testsupport::PdfText(pdf);
    for (const char* expected : {"Stock Ledger", "To : 30/04/2025", "PARACETAMOL 500", "Main Group Total",
                                 "47.00"})
        EXPECT_TRUE(text.contains(T(expected))) << expected;
    w->close();
}

// Lot moves of the FIFO ledger, each from the lots before it.
TEST(StockLots, ReceiptsJoinTheirRateAndIssuesTakeTheOldestFirst)
{
    // Lots are pairs of quantity and rate, the oldest first. For an issue, r matters when the
    // stock runs short, as it becomes the rate of the negative lot.
    struct Case {
        const char* what;
        std::vector<Lot> before;
        bool receipt;
        double q, r;
        std::vector<Lot> after;
    };
    // An issue of 12 from 10@5 and 4@6 takes the 10, then 2 of the 4, and leaves 2@6. An issue of
    // 15 from 10@5 leaves -5@8. With -5@8 and 20@6 in stock, an issue of 3 first covers the 5
    // owed, then takes its own 3: 20 - 5 - 3 = 12@6.
    const std::vector<Case> cases{
        {"a receipt at a new rate opens a lot at the end", {{10, 5}}, true, 4, 6, {{10, 5}, {4, 6}}},
        {"a receipt at a lot's rate joins it", {{10, 5}}, true, 4, 5, {{14, 5}}},
        {"a rate of three decimals joins its lot to the paisa", {{10, 5.004}}, true, 4, 5.004, {{14, 5.004}}},
        {"a receipt at a negative lot's rate fills it", {{-5, 8}}, true, 20, 8, {{15, 8}}},
        {"an issue empties the oldest lot first", {{10, 5}, {4, 6}}, false, 12, 7, {{2, 6}}},
        {"a shortfall leaves a negative lot at the issue's rate", {{10, 5}}, false, 15, 8, {{-5, 8}}},
        {"the next issue settles a negative lot", {{-5, 8}, {20, 6}}, false, 3, 9, {{12, 6}}},
        {"an issue equal to the stock leaves no lot", {{10, 5}}, false, 10, 9, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Lot> lots = c.before;
        if (c.receipt)
            ReceiveIntoLots(lots, c.q, c.r);
        else
            IssueFromLots(lots, c.q, c.r);
        // Stops here on a wrong number of lots, as the loop below indexes both lists by the same
        // i.
        ASSERT_EQ(lots.size(), c.after.size());
        for (size_t i = 0; i < lots.size(); ++i) {
            EXPECT_DOUBLE_EQ(lots[i].balQty, c.after[i].balQty);
            EXPECT_DOUBLE_EQ(lots[i].rate, c.after[i].rate);
        }
    }
}

// Adds one product whose movements take its stock through several lots, below zero and up again,
// so that each FIFO rule meets real documents.
class StockFifo : public StockLedgerDb {
protected:
    static constexpr std::int32_t kFifo = 3;
    void SetUp() override
    {
        StockLedgerDb::SetUp();
        // The product's name holds an apostrophe, doubled here as SQL requires, so looking it up
        // by name has to cope with one.
        master().Execute(T("insert into PrdMst (PrdId, NewId, PrdName, PrdCode, PrdGrpId, PrdUnit1Id) values "
                           "(?, 1, 'DOCTOR''S CHOICE', 'F1', ?, ?)"),
                         {kFifo, kTablets, kBtl});
        // A line in the base unit without free goods, so quantity and rate are the same in the
        // document's unit and in the base unit.
        const auto line = [](double q, double r) { return Line{kFifo, q, kBtl, r, 0, q, r}; };
        Trade(92, "P", 11, QDate(2025, 4, 2), kAbc, kMain, {line(10, 5)});
        Trade(92, "P", 12, QDate(2025, 4, 3), kAbc, kMain, {line(4, 6)});
        Trade(210, "R", 11, QDate(2025, 4, 4), kCash, kMain, {line(12, 7)});
        Trade(210, "R", 12, QDate(2025, 4, 5), kCash, kMain, {line(5, 8)});
        Trade(92, "P", 13, QDate(2025, 4, 6), kAbc, kMain, {line(20, 6)});
        Trade(210, "R", 13, QDate(2025, 4, 7), kCash, kMain, {line(3, 9)});
    }

    // "ClStk: lots" of each ledger row of the run, by row key.
    QStringList RunLots(std::int64_t key)
    {
        // One text per ledger row in the order written, such as "14: 10@5 4@6": the closing stock,
        // then the row's lots by SeqNo. The lots are found by run key and TempId together, since
        // TempId starts again in each run.
        QStringList out;
        auto rs = work().OpenRecordset(T("select TempId, ClStk from StkLdgr where SLId = ? order by TempId"), {key});
        for (; !rs.EOF_(); rs.MoveNext()) {
            QString row = QString::number(rs[1].toDouble()) + T(":");
            auto lots = work().OpenRecordset(T("select BalQty, Rate from TempStkRate where SLId = ? and TempId = ? "
                                               "order by SeqNo"),
                                             {key, rs[0].toInt()});
            for (; !lots.EOF_(); lots.MoveNext())
                row += T(" ") + QString::number(lots[0].toDouble()) + T("@") + QString::number(lots[1].toDouble());
            out << row;
        }
        return out;
    }
};

TEST_F(StockFifo, LotsAfterEachMovementAndOnlyTheRunsOwnRows)
{
    // Another window's run holds a lot at 0 and a ledger row.
    work().Execute(T("insert into StkLdgr (SLId, TempId, PrdId) values (777777, 1, 1)"));
    // The zero quantity matters: a run that cleared empty lots without looking at the key would
    // delete this one too, and the count for 777777 below would drop to 0.
    work().Execute(T("insert into TempStkRate (SLId, TempId, SeqNo, BalQty, Rate) values (777777, 1, 1, 0, 5)"));

    QPointer<RptStkLdgRate> w = new RptStkLdgRate;
    w->cboProduct->setCurrentText(T("doctor's choice"));
    ASSERT_TRUE(w->cboProduct_Validate());
    EXPECT_EQ(w->txtPrdId->text(), T("F1"));
    w->optFile->setChecked(true);
    ASSERT_TRUE(w->cmdOk_Click());
    // The sale of 5 finds 2 in stock and leaves -3 at its own rate 8. The purchase of 20 at 6 has
    // another rate, so it stands behind the negative lot and does not fill it: 20 - 3 = 17. The
    // last sale of 3 settles the -3 and takes 3 more, leaving 14@6.
    EXPECT_EQ(RunLots(w->lSLID), (QStringList{T("10: 10@5"), T("14: 10@5 4@6"), T("2: 2@6"), T("-3: -3@8"),
                                              T("17: -3@8 20@6"), T("14: 14@6")}));
    EXPECT_EQ(Count(work(), T("select count(*) from TempStkRate where SLId = ? and BalQty = 0"), {w->lSLID}), 0);
    EXPECT_EQ(Count(work(), T("select count(*) from TempStkRate where SLId = 777777")), 1);
    EXPECT_TRUE(ProgramFile("StkLdgrRate.doc").contains(T("Stock Ledger Ratewise FIFO")));

    // With the stock ledger open too, closing one window removes only its own rows.
    QPointer<RptStockLedger> ledger = new RptStockLedger;
    ledger->txtPrdId->setText(T("P001"));
    ASSERT_TRUE(ledger->txtPrdId_Validate());
    ledger->optFile->setChecked(true);
    ASSERT_TRUE(ledger->cmdOk_Click());
    // The keys are copied while both windows are open, because the window's own fields must not be
    // read after close().
    const std::int64_t fifoKey = w->lSLID, ledgerKey = ledger->lSLID;
    w->close();
    EXPECT_EQ(Count(work(), T("select count(*) from StkLdgr where SLId = ?"), {fifoKey}), 0);
    EXPECT_EQ(Count(work(), T("select count(*) from TempStkRate where SLId = ?"), {fifoKey}), 0);
    EXPECT_GT(Count(work(), T("select count(*) from StkLdgr where SLId = ?"), {ledgerKey}), 0);
    EXPECT_EQ(Count(work(), T("select count(*) from StkLdgr where SLId = 777777")), 1);
    ledger->close();
}

TEST_F(StockFifo, AProductWithAnOpeningStartsWithItsLot)
{
    QPointer<RptStkLdgRate> w = new RptStkLdgRate;
    w->txtPrdId->setText(T("p001"));
    ASSERT_TRUE(w->txtPrdId_Validate());
    w->DTPFrDt->setDate(QDate(2025, 4, 1));
    // Ends the day before the retail bill of 12/04, so the run holds just the opening and the
    // purchase.
    w->DTPToDt->setDate(QDate(2025, 4, 11));
    w->optFile->setChecked(true);
    ASSERT_TRUE(w->cmdOk_Click());
    // The purchase of 2 BOX at 50 is 20 STRIP at 5: it joins the opening lot.
    EXPECT_EQ(RunLots(w->lSLID), (QStringList{T("10: 10@5"), T("30: 30@5")}));
    w->close();
}

class StockParty : public StockLedgerDb {
protected:
    void SetUp() override
    {
        StockLedgerDb::SetUp();
        // A purchase return of 3 STRIP to ABC PHARMA, which gives the party an issue after its
        // purchase of 10/04.
        Trade(97, "PR", 1, QDate(2025, 4, 25), kAbc, kMain, {{kPara, 3, kStrip, 5, 0, 3, 5}});
    }
};

TEST_F(StockParty, OnePartysLedgerStartsFromItsOwnOpening)
{
    QPointer<RptStkLdgParty> w = new RptStkLdgParty;
    boxes.Expect(T("Select the party."));
    EXPECT_FALSE(w->cmdOk_Click());

    w->TxtParty->setText(T("s01"));
    ASSERT_TRUE(w->TxtParty_Validate());
    EXPECT_EQ(w->CmbParty->currentText(), T("ABC PHARMA"));
    w->OptPrdSel->setChecked(true);
    boxes.Expect(T("Please select a product for Ledger"));
    EXPECT_FALSE(w->cmdOk_Click());
    w->cboProduct->setCurrentText(T("Paracetamol 500"));
    ASSERT_TRUE(w->cboProduct_Validate());
    // Starts the day after the party's purchase, so those 2 BOX at 50 become its opening: 20 STRIP
    // at 5. The godown's own opening of 10 is not the party's and is left out, as are the retail
    // bill, the shortage and the transfer. The return of 3 then leaves 17.
    w->DTPFrDt->setDate(QDate(2025, 4, 11));
    w->DTPToDt->setDate(QDate(2025, 4, 30));
    w->optFile->setChecked(true);
    ASSERT_TRUE(w->cmdOk_Click());
    auto rs = work().OpenRecordset(T("select DocType, PartyName, OpQty, RctQty, IsuQty, ClStk, Rate from StkLdgr "
                                     "where SLId = ? order by TempId"),
                                   {w->lSLID});
    std::vector<std::vector<db::Value>> rows = rs.ReadAll();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0][0].toString(), T("OPST"));
    EXPECT_EQ(rows[0][1].toString(), T("ABC PHARMA"));
    EXPECT_DOUBLE_EQ(rows[0][2].toDouble(), 20);
    EXPECT_DOUBLE_EQ(rows[0][6].toDouble(), 5);
    EXPECT_EQ(rows[1][0].toString(), T("PRRT"));
    EXPECT_DOUBLE_EQ(rows[1][4].toDouble(), 3);
    EXPECT_DOUBLE_EQ(rows[1][5].toDouble(), 17);
    EXPECT_TRUE(ProgramFile("RptStkLdgrPrty.txt").contains(T("PARACETAMOL 500")));

    // With "All" products the party's other product comes too: COUGH SYRUP bought on 10/04.
    w->OptPrdAll->setChecked(true);
    ASSERT_TRUE(w->cmdOk_Click());
    // COUGH SYRUP was bought before the period and did not move with this party inside it, so its
    // one row is the opening.
    EXPECT_EQ(Count(work(), T("select count(*) from StkLdgr where SLId = ? and PrdId = ?"), {w->lSLID, kSyrup}), 1);

    // An account outside the party groups is no party: the choice is cleared.
    w->TxtParty->setText(T("SA1"));
    boxes.Expect(T("There is no party with this code."));
    EXPECT_FALSE(w->TxtParty_Validate());
    EXPECT_EQ(w->PartyId(), 0);
    EXPECT_TRUE(w->CmbParty->currentText().isEmpty());
    w->close();
}

// A part of a party's name typed into its box is not completed and taken: Alt+O from the box
// checks it as leaving would ("There is no party with this name.", no run, the text kept and
// the focus there); the party emptied with the cursor still in its box gives "Select the
// party." once and runs nothing.
TEST_F(StockParty, OkChecksThePartyTypedInItsBoxAndNothingCompletesIt)
{
    const testsupport::KeyConventionsOn off;
    QPointer<RptStkLdgParty> w = new RptStkLdgParty;
    w->show();
    w->activateWindow();
    // Key events need a focus widget, and QApplication names one only while a window of the
    // program is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    w->CmbParty->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    QTest::keyClicks(QApplication::focusWidget(), T("ABC"));
    QCoreApplication::processEvents();
    EXPECT_EQ(w->CmbParty->currentText(), T("ABC")) << "completed inline";
    // An open popup would receive the Alt+O meant for the window, so it is closed and the focus is
    // put back in the box before the key is sent.
    if (QWidget* popup = QApplication::activePopupWidget())
        popup->close();   // the list that follows the typing
    w->CmbParty->setFocus(Qt::OtherFocusReason);
    boxes.Expect(T("There is no party with this name."));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_O, Qt::AltModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(boxes.boxes().size(), 1);
    // A key of 0 shows that no run was written; the wrong name has to stop Ok before the work file
    // is touched.
    EXPECT_EQ(w->lSLID, 0) << "a run went out";
    EXPECT_EQ(w->PartyId(), 0);
    EXPECT_EQ(w->CmbParty->currentText(), T("ABC"));
    // The focus may rest on the combo box or on the edit field inside it, and either counts as
    // staying in the box.
    EXPECT_TRUE(w->CmbParty->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == w->CmbParty);

    // The whole name, any case, is taken; emptied again, Ok names the missing party once.
    w->CmbParty->setEditText(T("abc pharma"));
    ASSERT_TRUE(w->CmbParty_Validate());
    EXPECT_GT(w->PartyId(), 0);
    // Empties the text after a party was accepted, so Ok must go by what the box shows now and not
    // by the party taken before.
    w->CmbParty->setEditText(QString());
    w->CmbParty->setFocus(Qt::OtherFocusReason);
    // Forgets the box of the first half, so that the exact comparison of Texts() below proves a
    // single message.
    boxes.Clear();
    boxes.Expect(T("Select the party."));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_O, Qt::AltModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(boxes.Texts(), QStringList{T("Select the party.")});
    EXPECT_EQ(w->lSLID, 0) << "a run went out";
    w->close();
}

TEST_F(StockLedgerDb, AnEarlierWorkFileGetsTheLotsSequenceWhenTheCompanyOpens)
{
    const QString path = sys::InProgramFolder(T("OldWork.mdb"));
    {
        // The inner block closes this connection before the file is opened again through the
        // schema code.
        db::Connection old;
        old.Open(path, true);
        // Builds the lots table without SeqNo, the column that keeps a row's lots in their
        // oldest-first order when they are read back.
        old.Execute(T("create table TempStkRate (SLId int, TempId int, BalQty real, Rate real)"));
    }
    db::Connection cn;
    // The last argument names the kind of data file whose schema applies, so a file called
    // OldWork.mdb is brought up to date as the work file.
    schema::OpenDataFile(cn, path, T("DataWork.mdb"));
    EXPECT_TRUE(cn.ColumnExists(T("TempStkRate"), T("SeqNo")));
}

} // namespace
