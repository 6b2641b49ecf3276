// The stock movement: its rows in StkMnt, the list window "Stock Movement" with its groups and
// totals, "Transaction option", the checks of its Ok and its fixed file.

#include "stock_fixture.h"

#include "platform/sys/ProgramFolder.h"
#include "reports/stock/StockMovement.h"
#include "reports/stockledger/StockTree.h"
#include "support/ScriptedDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QLabel>
#include <QPointer>
#include <QRadioButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

using namespace stocksum;

// Drives the stock movement window through its controls: Open sets May 2025 and the selection box,
// a test sets further controls, and cmdOk_Click writes rows to StkMnt under a run key. Results are
// then read from the list window, from StkMnt by RunKey, or from the output file. The totals test
// takes another way and feeds hand-written StkMnt rows to MovListRows. Each window is closed
// before it is deleted, and closing clears the rows of its run.
QString Mt(const char* text)
{
    return QString::fromUtf8(text);
}

class StockMovement : public StockSumDb {
protected:
    // The caller owns the returned window and has to delete it. With chSel ticked all three
    // products are covered, which the filter cases rely on.
    rptStkMntTree* Open()
    {
        auto* w = new rptStkMntTree;
        w->dtpStartDate->setDate(QDate(2025, 5, 1));
        w->dtpEndDate->setDate(QDate(2025, 5, 31));
        w->chSel->setChecked(true);
        return w;
    }
    // The list's rows as "cell|cell|...".
    static QStringList Rows(const LVWStkMnt* list)
    {
        QStringList out;
        for (int i = 0; i < list->lvwLedger->topLevelItemCount(); ++i) {
            QStringList cells;
            // Nine cells: name, unit, opening, receipt, issue, closing, value, sales quantity and
            // sales value.
            for (int c = 0; c < 9; ++c)
                cells << list->lvwLedger->topLevelItem(i)->text(c);
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }
};

TEST_F(StockMovement, TheListShowsGroupsProductsTotalsAndValues)
{
    // QPointer turns null if the window is destroyed elsewhere, and deleting null does nothing, so
    // the delete at the end holds either way.
    QPointer<rptStkMntTree> w = Open();
    EXPECT_EQ(w->dtpStartDate->date(), QDate(2025, 5, 1));
    w->chRate->setChecked(true);
    EXPECT_TRUE(w->FrVal->isEnabled());
    w->ChkSalQty->setChecked(true);
    w->optScreen->setChecked(true);
    ASSERT_TRUE(w->cmdOk_Click());
    LVWStkMnt* list = w->List();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->windowTitle(), Mt("Stock Movement"));
    EXPECT_EQ(list->lblHdng->text(), Mt(" Stock Movement  From : 01/05/2025 To : 31/05/2025   For All Godowns"));
    // Values are a quantity times one rate: 95 x 5.00 = 475.00 for the closing stock, and 50 sold
    // x 9.00 = 450.00, where the 30 retail units billed at 8 also count at 9. The 5 on challan are
    // in the issues but not in the sales. A product line shows a zero receipt or issue as a blank,
    // while total lines print 0.00.
    const QStringList want{
        Mt("SYRUPS||||||||"),
        Mt("  COUGH||||||||"),
        Mt("    COUGH SYRUP|BTL|10.00| | |10.00|200.00|0.00|0.00"),
        Mt("  Sub group Total| |10.00|0.00|0.00|10.00|200.00|0.00|0.00"),
        Mt("Main group Total| |10.00|0.00|0.00|10.00|200.00|0.00|0.00"),
        Mt(" ||||||||"),
        Mt("TABLETS||||||||"),
        Mt("  ANALGESIC||||||||"),
        Mt("    ASPIRIN|STRIP|0.00| | |0.00|0.00|0.00|0.00"),
        Mt("    PARACETAMOL|STRIP|100.00|50.00|55.00|95.00|475.00|50.00|450.00"),
        Mt("  Sub group Total| |100.00|50.00|55.00|95.00|475.00|50.00|450.00"),
        Mt("Main group Total| |100.00|50.00|55.00|95.00|475.00|50.00|450.00"),
        Mt("Grand Total| |110.00|50.00|55.00|105.00|675.00|50.00|450.00"),
    };
    EXPECT_EQ(Rows(list), want);
    QTreeWidgetItem* syrups = list->lvwLedger->topLevelItem(0);
    EXPECT_TRUE(syrups->font(0).bold());
    EXPECT_EQ(syrups->foreground(0).color(), QColor(Qt::blue));
    EXPECT_EQ(list->lvwLedger->topLevelItem(1)->foreground(0).color(), QColor(Qt::magenta));
    EXPECT_FALSE(list->lvwLedger->topLevelItem(2)->font(0).bold());
    EXPECT_FALSE(list->lvwLedger->isColumnHidden(6));
    boxes.Expect(Mt("Please select 'Text mode' for dot matrix printer, and, 'Graphics mode' for Lasor, Inkjet & other "
                   "printers."));
    EXPECT_FALSE(list->cmdPrint_Click());

    // A second run replaces the list and the first run's rows.
    const std::int64_t first = w->RunKey();
    w->chRate->setChecked(false);
    w->ChkSalQty->setChecked(false);
    ASSERT_TRUE(w->cmdOk_Click());
    EXPECT_NE(w->RunKey(), first);
    // With chRate and ChkSalQty unticked, the value column (6) and the sales quantity column (7)
    // are hidden.
    EXPECT_TRUE(w->List()->lvwLedger->isColumnHidden(6));
    EXPECT_TRUE(w->List()->lvwLedger->isColumnHidden(7));
    EXPECT_EQ(Count(work(), QStringLiteral("Select count(*) from StkMnt where StkId = ?"), {qlonglong(first)}), 0);
    w->close();
    EXPECT_EQ(Count(work(), QStringLiteral("Select count(*) from StkMnt")), 0);
    delete w;
}

TEST_F(StockMovement, TotalsAddWhatTheLinesShowAndSubGroupsEndWithTheirMainGroup)
{
    // One sub-group name under two main groups, and a product below zero.
    const std::int64_t key = 77;
    // The 77 in the SQL is a literal and must match key above. Product A closes at -5, and its
    // value is expected as 0.00, not -50.00.
    work().Execute(QStringLiteral(
        "insert into StkMnt (StkId, PrdId, PrdName, PrdSubGrp, PrdMnGrp, Unit, OpQty, RctQty, IsuQty, ClStk, Rate, "
        "SalQty, SalRate) values (77, 1, 'A', 'GENERAL', 'ONE', 'NOS', 0, 0, 5, -5, 10, 0, 0), "
        "(77, 2, 'B', 'GENERAL', 'ONE', 'NOS', 2, 0, 0, 2, 10, 0, 0), "
        "(77, 3, 'C', 'GENERAL', 'TWO', 'NOS', 1, 0, 0, 1, 3, 0, 0)"));
    const std::vector<MovListRow> rows = MovListRows(work(), key);
    QStringList got;
    for (const MovListRow& r : rows)
        got << (r.cells[0] + Mt("|") + r.cells[4] + Mt("|") + r.cells[5] + Mt("|") + r.cells[6]);
    // The sub group value is 0.00 + 20.00 = 20.00, the sum of the lines shown; -3 x 10 would give
    // -30.00. The grand total adds the main groups: -3 + 1 = -2 and 20 + 3 = 23. GENERAL is
    // totalled at the end of ONE and starts again under TWO, so a change of main group must end
    // the sub group even when its name stays the same.
    const QStringList want{
        Mt("ONE|||"),  Mt("  GENERAL|||"),  Mt("    A|5.00|-5.00|0.00"), Mt("    B| |2.00|20.00"),
        Mt("  Sub group Total|5.00|-3.00|20.00"), Mt("Main group Total|5.00|-3.00|20.00"), Mt(" |||"),
        Mt("TWO|||"),  Mt("  GENERAL|||"),  Mt("    C| |1.00|3.00"),     Mt("  Sub group Total|0.00|1.00|3.00"),
        Mt("Main group Total|0.00|1.00|3.00"), Mt("Grand Total|5.00|-2.00|23.00"),
    };
    EXPECT_EQ(got, want);
    // A run without rows: the grand total alone.
    const std::vector<MovListRow> none = MovListRows(work(), 78);
    ASSERT_EQ(none.size(), 1u);
    EXPECT_EQ(none[0].cells.mid(0, 3), (QStringList{Mt("Grand Total"), Mt(" "), Mt("0.00")}));
}

TEST_F(StockMovement, TransactionOptionChoosesTheTypesCounted)
{
    struct Case {
        const char* what;
        std::vector<const char*> ticks;
        bool cancel;
        double rct, isu;   // PARACETAMOL in May
    };
    // Sales are the 30 retail and 20 wholesale units, 50 in all; the challan accounts for the
    // other 5 issued. The ticked types narrow both columns, so sales alone leave the receipts at
    // 0.
    const std::vector<Case> cases{
        {"nothing chosen: all stock-in and stock-out", {}, false, 50, 55},
        {"sales only: no receipt counted", {"ChSale"}, false, 0, 50},
        {"challans and purchases", {"ChDelCh", "ChPur"}, false, 50, 5},
        {"opening stock alone counts everything", {"ChOpStk"}, false, 50, 55},
        {"cancel keeps the types as they were", {"ChSale"}, true, 50, 55},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QPointer<rptStkMntTree> w = Open();
        ScriptedDialogs dialogs;
        // The handler has to be registered before CmdTransOpt_Click, which opens the dialog.
        dialogs.On<FrmTransOpt>(Mt("FrmTransOpt"), [&](FrmTransOpt& d) {
            for (QCheckBox* box : d.findChildren<QCheckBox*>())
                EXPECT_FALSE(box->isChecked()) << "every box starts unticked";
            // Each name must be the object name of a check box in the dialog, since the pointer
            // found is used at once.
            for (const char* name : c.ticks)
                d.findChild<QCheckBox*>(Mt(name))->setChecked(true);
            c.cancel ? d.CmdCancel->click() : d.CmdOk->click();
        });
        w->CmdTransOpt_Click();
        w->optScreen->setChecked(true);
        ASSERT_TRUE(w->cmdOk_Click());
        auto rs = work().OpenRecordset(QStringLiteral("Select RctQty, IsuQty, ClStk from StkMnt where StkId = ? And "
                                                      "PrdId = ?"),
                                       {qlonglong(w->RunKey()), kPara});
        ASSERT_FALSE(rs.EOF_());
        EXPECT_DOUBLE_EQ(rs[0].toDouble(), c.rct);
        EXPECT_DOUBLE_EQ(rs[1].toDouble(), c.isu);
        EXPECT_DOUBLE_EQ(rs[2].toDouble(), 95) << "the closing stock counts every document";
        w->close();
        delete w;
    }
}

TEST_F(StockMovement, FiltersChecksAndTheFixedFile)
{
    // Stock and movement filters: which products a run writes.
    struct Case {
        const char* what;
        std::function<void(rptStkMntTree*)> set;
        std::vector<std::int32_t> products;
    };
    // In May only PARACETAMOL has documents; it closes at 95, COUGH SYRUP at its opening 10 and
    // ASPIRIN at 0. The expected ids must stand in ascending order, as the query below sorts them.
    const std::vector<Case> cases{
        {"zero closing stock", [](rptStkMntTree* w) { w->optStk[0]->setChecked(true); }, {kAspirin}},
        {"non-zero closing stock", [](rptStkMntTree* w) { w->optStk[1]->setChecked(true); }, {kPara, kSyrup}},
        {"closing stock greater than 10",
         [](rptStkMntTree* w) {
             w->optStk[3]->setChecked(true);
             // Index 2 compares as strictly greater: COUGH SYRUP, with exactly 10, is left out.
             w->CboComp->setCurrentIndex(2);
             w->TxtQty->setText(Mt("10"));
         },
         {kPara}},
        {"only moved products", [](rptStkMntTree* w) { w->OptMov->setChecked(true); }, {kPara}},
        {"only non-moving products", [](rptStkMntTree* w) { w->OptNonMov->setChecked(true); }, {kAspirin, kSyrup}},
        {"one sub group ticked",
         [](rptStkMntTree* w) {
             // chSel is cleared first, so that the node ticked next is the whole selection. The
             // node's key is S followed by the sub group's id, here 201 for COUGH.
             w->chSel->setChecked(false);
             w->groups->Node(Mt("S201"))->setCheckState(0, Qt::Checked);
         },
         {kSyrup}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QPointer<rptStkMntTree> w = Open();
        c.set(w);
        w->optScreen->setChecked(true);
        ASSERT_TRUE(w->cmdOk_Click());
        std::vector<std::int32_t> got;
        auto rs = work().OpenRecordset(QStringLiteral("Select PrdId from StkMnt where StkId = ? order by PrdId"),
                                       {qlonglong(w->RunKey())});
        for (; !rs.EOF_(); rs.MoveNext())
            got.push_back(std::int32_t(rs[0].toInt()));
        EXPECT_EQ(got, c.products);
        w->close();
        delete w;
    }

    QPointer<rptStkMntTree> w = Open();
    w->dtpStartDate->setDate(QDate(2025, 5, 20));
    w->dtpEndDate->setDate(QDate(2025, 5, 10));
    boxes.Expect(Mt("Start Date can not be greater than End Date"));
    EXPECT_FALSE(w->cmdOk_Click());
    // A refused Ok leaves the key at 0, and the same window then goes on to a valid run.
    EXPECT_EQ(w->RunKey(), 0);

    // "&File" writes the text of the template into StockMVRpt.txt of the program folder.
    w->dtpStartDate->setDate(QDate(2025, 5, 1));
    w->dtpEndDate->setDate(QDate(2025, 5, 31));
    w->optFile->setChecked(true);
    w->txtFileName->setText(Mt("ignored.txt"));
    ASSERT_TRUE(w->cmdOk_Click());
    QFile f(sys::InProgramFolder(Mt("StockMVRpt.txt")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // This text isn't simplified, so the four spaces between the two dates in the expected line
    // must match the output exactly.
    const QString text = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(text.contains(Mt("PARACETAMOL")));
    EXPECT_TRUE(text.contains(Mt("From date : 01/05/2025    To Date : 31/05/2025")));
    w->close();
    delete w;
}

} // namespace
