// The stock position against the godown levels (StkPos) and the godown-wise stock
// (StkMntGdn): their rows, their checks, their reports and their runs' keys.

#include "stock_fixture.h"

#include "lib/KeyConventions.h"
#include "lib/MdlStock.h"
#include "lib/ReportConnections.h"
#include "platform/report/Report.h"
#include "reports/stock/ProductProfit.h"
#include "reports/stock/StockPosition.h"
#include "reports/stockledger/StockTree.h"
#include "support/Keyboard.h"
#include "support/Reports.h"
#include "support/KeyConventionsOn.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

using namespace stocksum;

// Checks the stock position and the godown-wise stock at every stage: rows computed from the year,
// rows stored in the work database, printed text, and the forms' boxes and keyboard path. Some
// tests set a form's boxes and call cmdOk_Click, which stores rows under a run key; others call
// the row builders and writers directly. The key ties stored rows to the request that prints them,
// so it is read after the run. The fixture adds godown levels to the shared base data, and an
// expected message box is announced through boxes.Expect before the call that raises it.
QString Pt(const char* text)
{
    return QString::fromUtf8(text);
}

// The chemist's May with levels: PARACETAMOL 100/120 in MAIN and 50/60 in STORE2.
class StockLevels : public StockSumDb {
protected:
    void SetUp() override
    {
        // The base set-up comes first, because the levels are written into the master database it
        // prepares.
        StockSumDb::SetUp();
        // Two level rows for one product, one per godown, let the tests tell a single godown's
        // levels from the sum over all: 100 + 50 gives a minimum of 150, and 120 + 60 a maximum of
        // 180. ASPIRIN and COUGH SYRUP get no row, so their levels must come out as 0.
        master().Execute(QStringLiteral("insert into PrdGdnSet (NewId, PrdId, GdnId, MinLevel, MaxLevel) values "
                                        "(1, ?, ?, 100, 120), (1, ?, ?, 50, 60)"),
                         {kPara, kMain, kPara, kStore2});
    }

    // The default 0 covers all godowns together; a godown's own id narrows the figures to that
    // godown.
    Scope At(std::int16_t gdnId = 0) const { return {1, 1, gdnId, 1}; }

    // The base choice that the cases then vary: the end of May and both sub groups, with no
    // godown, filter or unit set, so the members' defaults apply to those.
    PosChoice Position() const
    {
        PosChoice c;
        c.date = QDate(2025, 5, 31);
        c.subGroups = {kCough, kAnalgesic};
        return c;
    }

    // Keys the rows by product so that a comparison does not depend on the order they were built
    // in. A later row of the same product replaces the earlier one in the map.
    std::map<std::int32_t, PosRow> ByProduct(const std::vector<PosRow>& rows)
    {
        std::map<std::int32_t, PosRow> out;
        for (const PosRow& r : rows)
            out[r.prdId] = r;
        return out;
    }

    // The product names the report of a request prints, in order.
    QStringList Printed(const report::Request& rq)
    {
        QStringList names;
        // Prepares the report without printing it and reads its text. A line counts when it starts
        // with a product name after trimming, so headings and totals are passed over, and a
        // product printed on two lines would be listed twice.
        for (const QString& l : report::Report::Prepare(rq, lib::ReportConnections()).TextLines())
            for (const char* n : {"PARACETAMOL", "ASPIRIN", "COUGH SYRUP"})
                if (l.trimmed().startsWith(Pt(n)))
                    names << Pt(n);
        return names;
    }

    // Lives as long as the fixture, so the report files of a test are removed along with the
    // directory when the test ends.
    QTemporaryDir out;
};

TEST_F(StockLevels, PositionSetsEachBalanceAgainstItsLevels)
{
    // QPointer turns null if the form is destroyed on closing, which makes the delete at the end
    // of the test harmless in either case.
    QPointer<RptStkPosTree> w = new RptStkPosTree;
    EXPECT_EQ(w->windowTitle(), Pt("Stock Position Report"));
    EXPECT_EQ(w->dtpDate->date(), QDate(2025, 6, 15)) << "today, inside the year";
    EXPECT_TRUE(w->chSel->isChecked()) << "every group ticked at load";
    EXPECT_TRUE(w->optStk[2]->isChecked());
    w->dtpDate->setDate(QDate(2025, 5, 31));
    w->optFile->setChecked(true);
    const QString pdf = out.filePath(Pt("position.pdf"));
    w->txtFileName->setText(pdf);
    ASSERT_TRUE(w->cmdOk_Click());
    // The run key is read through the form's property. An unknown property would convert to 0, so
    // the check that follows also proves that the property exists.
    const std::int64_t key = w->property("lngStkPosId").toLongLong();
    ASSERT_GT(key, 0);
    std::map<std::int32_t, std::vector<double>> rows;
    for (auto rs = work().OpenRecordset(QStringLiteral("Select PrdId, BalStk, MinLevel, MaxLevel, Dificit, OverStk "
                                                       "from StkPos where StkPosId = ?"),
                                        {qlonglong(key)});
         !rs.EOF_(); rs.MoveNext())
        rows[std::int32_t(rs[0].toInt())] = {rs[1].toDouble(), rs[2].toDouble(), rs[3].toDouble(), rs[4].toDouble(),
                                             rs[5].toDouble()};
    // PARACETAMOL has 95 against the summed minimum of 150, so it is 55 short. COUGH SYRUP has no
    // levels, which counts as a maximum of 0, so its whole balance of 10 is over stock. ASPIRIN
    // has neither stock nor levels and still gets a row.
    const std::map<std::int32_t, std::vector<double>> want{
        {kPara, {95, 150, 180, 55, 0}}, {kAspirin, {0, 0, 0, 0, 0}}, {kSyrup, {10, 0, 0, 0, 10}}};
    EXPECT_EQ(rows, want);
    // Extracted PDF text can carry uneven spacing; simplified() folds each run of blanks into one,
    // so the expected phrases are written with single spaces.
    const QString text = testsupport::PdfText(pdf).simplified();
    EXPECT_TRUE(text.contains(Pt("As On Date 31/05/2025"))) << text.toStdString();
    EXPECT_TRUE(text.contains(Pt("Source of the Product/Supplier : All For All Godowns"))) << text.toStdString();

    // A second run replaces the first; closing removes the last.
    ASSERT_TRUE(w->cmdOk_Click());
    EXPECT_NE(w->property("lngStkPosId").toLongLong(), key);
    EXPECT_EQ(Count(work(), QStringLiteral("Select count(*) from StkPos where StkPosId = ?"), {qlonglong(key)}), 0);
    w->close();
    // Counts the whole table rather than one key, so a row left by either of the two runs would
    // show.
    EXPECT_EQ(Count(work(), QStringLiteral("Select count(*) from StkPos")), 0);
    delete w;
}

TEST_F(StockLevels, PositionByGodownFilterAndUnit)
{
    struct Case {
        const char* what;
        std::int16_t gdnId;
        StockFilter filter;
        int unitChoice;
        std::map<std::int32_t, std::vector<double>> want;   // BalStk, MinLevel, MaxLevel, Dificit, OverStk
    };
    // The what text explains each filter. An empty filter keeps all three products, zero balances
    // included, while "greater than 50" keeps only PARACETAMOL with 95 and drops the syrup with
    // 10.
    const std::vector<Case> cases{
        {"godown MAIN: its balance against its own levels",
         kMain,
         {},
         0,
         {{kPara, {95, 100, 120, 5, 0}}, {kAspirin, {0, 0, 0, 0, 0}}, {kSyrup, {10, 0, 0, 0, 10}}}},
        {"godown STORE2: nothing there, all short", kStore2, {}, 0,
         {{kPara, {0, 50, 60, 50, 0}}, {kAspirin, {0, 0, 0, 0, 0}}, {kSyrup, {0, 0, 0, 0, 0}}}},
        {"greater than 50", 0, {3, 2, 50}, 0, {{kPara, {95, 150, 180, 55, 0}}}},
        {"zero stock", 0, {0, 0, 0}, 0, {{kAspirin, {0, 0, 0, 0, 0}}}},
        {"non-zero stock", 0, {1, 0, 0}, 0, {{kPara, {95, 150, 180, 55, 0}}, {kSyrup, {10, 0, 0, 0, 10}}}},
        // Levels are kept in STRIP: in BOX of 10 they are 15 and 18.
        {"second unit", 0, {}, 1,
         {{kPara, {9.5, 15, 18, 5.5, 0}}, {kAspirin, {0, 0, 0, 0, 0}}, {kSyrup, {10, 0, 0, 0, 10}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PosChoice choice = Position();
        // The godown goes in twice, here in the choice and below through At(), and both must name
        // the same one.
        choice.gdnId = c.gdnId;
        choice.filter = c.filter;
        choice.unitChoice = c.unitChoice;
        std::map<std::int32_t, std::vector<double>> got;
        // The doubles are compared exactly, which works because the expected figures have exact
        // binary forms. In the second unit, 95 strips are 9.5 boxes against a minimum of 15, so
        // the shortfall is 5.5.
        for (const auto& [id, r] : ByProduct(BuildPosRows(year(), master(), At(c.gdnId), choice)))
            got[id] = {r.balStk, r.minLevel, r.maxLevel, r.dificit, r.overStk};
        EXPECT_EQ(got, c.want);
    }
}

TEST_F(StockLevels, LevelsCompareAtTheirEdges)
{
    struct Case {
        double bal, min, max, dificit, overStk;
    };
    // A balance equal to a level is within it, and a shortfall is counted from the minimum even
    // below zero: with no levels, -4 is 4 short. Between the levels both figures are 0, as with 25
    // between 8 and 30, while 3 is 8 - 3 = 5 short.
    const Case cases[] = {
        {10, 10, 20, 0, 0},   // at the minimum: no shortfall
        {20, 10, 20, 0, 0},   // at the maximum: no excess
        {-4, 0, 0, 4, 0},     // no levels, below zero
        {7, 0, 0, 0, 7},      // no levels, above zero
        {25, 8, 30, 0, 0},    // two godowns' levels summed
        {3, 8, 30, 5, 0},
    };
    for (const Case& c : cases) {
        const PosRow r = CompareLevels(1, c.bal, c.min, c.max);
        EXPECT_DOUBLE_EQ(r.dificit, c.dificit) << c.bal << " " << c.min << " " << c.max;
        EXPECT_DOUBLE_EQ(r.overStk, c.overStk) << c.bal << " " << c.min << " " << c.max;
    }
}

TEST_F(StockLevels, ASourceNarrowsThePositionReportNotItsRows)
{
    // The doubled apostrophe is SQL's escape, so the stored name is O'NEIL LABS. Only PARACETAMOL
    // is linked to this account, which makes it the one product the narrowed report may print.
    master().Execute(QStringLiteral("insert into ActMst (ActId, NewId, ActName, ActGrpId) values (44, 1, 'O''NEIL "
                                    "LABS', 5)"));
    master().Execute(QStringLiteral("insert into PrdSource (PrdId, ActId) values (?, 44)"), {kPara});
    QPointer<RptStkPosTree> w = new RptStkPosTree;
    w->dtpDate->setDate(QDate(2025, 5, 31));
    // Typed in lower case on purpose: validation has to find the account whatever the case, and
    // ChosenSource then returns its id, 44.
    w->cmbSource->setCurrentText(Pt("o'neil labs"));
    ASSERT_TRUE(w->cmbSource_Validate()) << "an apostrophe is a letter like any other";
    EXPECT_EQ(w->ChosenSource(), 44);
    w->optFile->setChecked(true);
    w->txtFileName->setText(out.filePath(Pt("source.txt")));
    ASSERT_TRUE(w->cmdOk_Click());
    // All three products are stored although a source is chosen. The narrowing happens in
    // PosRequest, so one stored run can serve both the narrowed and the full report.
    EXPECT_EQ(Count(work(), QStringLiteral("Select count(*) from StkPos where StkPosId = ?"), {w->RunKey()}), 3);
    const PosChoice choice = w->Choice();
    EXPECT_EQ(Printed(PosRequest(master(), w->RunKey(), choice)), QStringList{Pt("PARACETAMOL")});
    // The formula is compared raw, with its two blanks before "For"; the PDF check of the first
    // test sees a single blank because its text is simplified.
    EXPECT_EQ(PosRequest(master(), w->RunKey(), choice).formulas.Value(Pt("PrdSource")),
              Pt("Source of the Product/Supplier : O'NEIL LABS  For All Godowns"));
    // Same run key, but no source: all three products print again without a new run, and setting
    // spec takes none of them away.
    PosChoice all = choice;
    all.sourceActId = 0;
    all.spec = true;
    EXPECT_EQ(Printed(PosRequest(master(), w->RunKey(), all)).size(), 3);
    w->cmbSource->setCurrentText(Pt("NOBODY"));
    // The box has to be expected before cmbSource_Validate raises it.
    boxes.Expect(Pt("Product Source not found."));
    EXPECT_FALSE(w->cmbSource_Validate());
    delete w;
}

TEST_F(StockLevels, GodownWiseListsEveryProductInEveryGodown)
{
    QPointer<RptPrdGdnStk> w = new RptPrdGdnStk;
    EXPECT_EQ(w->windowTitle(), Pt("Product Stock"));
    EXPECT_TRUE(w->OptGdnGr->isChecked());
    w->dtpFrDt->setDate(QDate(2025, 5, 1));
    w->dtpToDt->setDate(QDate(2025, 5, 31));
    w->OptVal[3]->setChecked(true);   // read by nothing
    w->optFile->setChecked(true);
    const QString pdf = out.filePath(Pt("godowns.pdf"));
    w->txtFileName->setText(pdf);
    ASSERT_TRUE(w->cmdOk_Click());
    const std::int64_t key = w->property("lngStkGdnId").toLongLong();
    QStringList rows;
    // The order by product and godown makes the list comparable as a whole. Each row becomes one
    // string, so a wrong figure shows up next to the rest of its row.
    for (auto rs = work().OpenRecordset(QStringLiteral("Select PrdId, GdnId, OpQty, RctQty, IsuQty, ClStk, Rate from "
                                                       "StkMntGdn where StkGdnId = ? order by PrdId, GdnId"),
                                        {qlonglong(key)});
         !rs.EOF_(); rs.MoveNext()) {
        QStringList cells;
        for (int i = 0; i < 7; ++i)
            cells << QString::number(rs[i].toDouble());
        rows << cells.join(QLatin1Char('|'));
    }
    // Two godowns times three products give six rows, those without stock or movement included.
    // For PARACETAMOL in MAIN the closing stock is 100 + 50 - 55 = 95.
    const QStringList want{Pt("1|1|100|50|55|95|0"), Pt("1|2|0|0|0|0|0"), Pt("2|1|0|0|0|0|0"),
                           Pt("2|2|0|0|0|0|0"),     Pt("3|1|10|0|0|10|0"), Pt("3|2|0|0|0|0|0")};
    EXPECT_EQ(rows, want);
    const QString text = testsupport::PdfText(pdf).simplified();
    EXPECT_TRUE(text.contains(Pt("From 01-05-2025 To 31-05-2025"))) << text.toStdString();
    EXPECT_TRUE(text.contains(Pt("Godown Wise Product Stock"))) << text.toStdString();

    // By product, one godown, one group.
    GdnChoice c = w->Choice();
    // With byGodown off the rows come by product name, so ASPIRIN precedes PARACETAMOL although
    // its id is the higher one. The group leaves out the syrup and the godown leaves one row per
    // product, hence two rows.
    c.byGodown = false;
    c.gdnId = kMain;
    c.grpId = kAnalgesic;
    const std::vector<GdnRow> main = BuildGdnRows(year(), master(), At(), c);
    ASSERT_EQ(main.size(), 2u);
    EXPECT_EQ(main[0].prdId, kAspirin) << "by name";
    EXPECT_DOUBLE_EQ(main[1].opQty, 100);
    EXPECT_DOUBLE_EQ(main[1].clStk, 95);
    // The stored run still holds all three products, and the group in the choice does not narrow
    // what is printed from it, so COUGH SYRUP appears here though BuildGdnRows left it out.
    EXPECT_EQ(Printed(GdnRequest(key, c)), (QStringList{Pt("ASPIRIN"), Pt("COUGH SYRUP"), Pt("PARACETAMOL")}));

    // Running again from the same form replaces its earlier run, so the old key must find nothing.
    ASSERT_TRUE(w->cmdOk_Click());
    EXPECT_EQ(Count(work(), QStringLiteral("Select count(*) from StkMntGdn where StkGdnId = ?"), {qlonglong(key)}), 0);
    w->close();
    EXPECT_EQ(Count(work(), QStringLiteral("Select count(*) from StkMntGdn")), 0);
    delete w;
}

// A run longer than one statement's rows, ending in part of one: every row written once, in
// order, and the progress reaching the end; the run's rows before it replaced.
TEST_F(StockLevels, RunsOfManyRowsAreWrittenWholeAndInOrder)
{
    // One row, exactly one full statement, and two full statements followed by five rows: the
    // sizes at which a batch could be lost, doubled or cut short.
    for (const std::size_t count : {std::size_t(1), kRowsPerInsert, 2 * kRowsPerInsert + 5}) {
        SCOPED_TRACE(testing::Message() << count << " rows");
        std::vector<GdnRow> rows;
        for (std::size_t i = 0; i < count; ++i) {
            GdnRow r;
            // The ids fall while the rows go forward and the godowns cycle through 1, 2 and 3, so
            // a writer that sorted by product or godown would fail the order check.
            r.prdId = std::int32_t(1000 - i);
            r.gdnId = std::int16_t(i % 3 + 1);
            r.opQty = double(i) + 0.25;
            r.rctQty = 2.5 * double(i);
            // Multiples of 0.01 mostly have no exact binary form. They are compared with EXPECT_EQ
            // below, so the write must keep the full double and not a rounded text of it.
            r.isuQty = 0.01 * double(i);
            r.clStk = -double(i);
            rows.push_back(r);
        }
        std::vector<std::pair<int, int>> steps;
        // The old key 0 means there is no run to replace. The second call passes the first key,
        // which must remove those rows, and an empty progress function, which must be accepted.
        const std::int64_t first = FillStkMntGdn(work(), 0, rows, [&](int done, int of) { steps.emplace_back(done, of); });
        const std::int64_t key = FillStkMntGdn(work(), first, rows, {});
        EXPECT_EQ(Count(work(), QStringLiteral("Select count(*) from StkMntGdn where StkGdnId = ?"), {qlonglong(first)}), 0);
        std::size_t i = 0;
        // Reading by rowid shows the order of insertion, which sorting by product would hide.
        for (auto rs = work().OpenRecordset(QStringLiteral("Select PrdId, GdnId, OpQty, RctQty, IsuQty, ClStk from "
                                                           "StkMntGdn where StkGdnId = ? order by rowid"),
                                            {qlonglong(key)});
             !rs.EOF_(); rs.MoveNext(), ++i) {
            // Stops before rows[i] could run past the end if too many rows were stored; the
            // comparison of i with count after the loop catches too few.
            ASSERT_LT(i, count);
            const GdnRow& r = rows[i];
            EXPECT_EQ(rs[0].toInt(), r.prdId);
            EXPECT_EQ(rs[1].toInt(), r.gdnId);
            EXPECT_EQ(rs[2].toDouble(), r.opQty);
            EXPECT_EQ(rs[3].toDouble(), r.rctQty);
            EXPECT_EQ(rs[4].toDouble(), r.isuQty);
            EXPECT_EQ(rs[5].toDouble(), r.clStk);
        }
        EXPECT_EQ(i, count);
        ASSERT_FALSE(steps.empty());
        EXPECT_EQ(steps.back(), std::make_pair(int(count), int(count)));
        // Removes the run so that the next size starts without its rows.
        DeleteGdnRun(work(), key);
    }
}

TEST_F(StockLevels, GodownFiguresEqualTheLibrarysPerProductAndGodown)
{
    // A transfer and a line in STORE2 so that both godowns move.
    Stock(191, "T", 1, QDate(2025, 5, 12), kXyz, kMain, {{kPara, 2, kBox, 50, 0, 20, 5}});
    Trade(92, "P", 2, QDate(2025, 5, 18), kAbc, kStore2, {{kPara, 3, kBox, 48, 0, 30, 4.8}, {kSyrup, 4, kBtl, 21, 0, 4, 21}});
    for (int unitChoice : {0, 1}) {
        GdnChoice c;
        // The window opens after the base purchase of 1 May, which therefore has to reach the
        // closing stock through the opening, while both documents added above fall inside it.
        c.from = QDate(2025, 5, 5);
        c.to = QDate(2025, 5, 25);
        c.unitChoice = unitChoice;
        for (const GdnRow& r : BuildGdnRows(year(), master(), At(), c)) {
            SCOPED_TRACE(testing::Message() << "unit " << unitChoice << " product " << r.prdId << " godown " << r.gdnId);
            // Only PARACETAMOL is asked for in a second unit, BOX. For the other products, and
            // under unit choice 0, the library gets unit 0.
            const std::int16_t unit = unitChoice == 1 && r.prdId == kPara ? std::int16_t(kBox) : std::int16_t(0);
            // A small tolerance, since the two sides may add and convert in a different order and
            // differ in the last binary digits.
            EXPECT_NEAR(r.clStk, lib::GetPosOrThrow(c.from, c.to, r.prdId, year(), Pt("CL"), 1, 1, r.gdnId, 1, unit, 0),
                        1e-9);
            EXPECT_NEAR(r.rctQty,
                        lib::P_ReclssQtyOrThrow(c.from, c.to, r.prdId, year(), Pt("REC"), 1, 1, r.gdnId, 1, unit), 1e-9);
            EXPECT_NEAR(r.isuQty,
                        lib::P_ReclssQtyOrThrow(c.from, c.to, r.prdId, year(), Pt("ISS"), 1, 1, r.gdnId, 1, unit), 1e-9);
        }
    }
}

TEST_F(StockLevels, ChecksOfOkStopTheRunWithTheirBox)
{
    struct Case {
        const char* what;
        std::function<StockForm*()> open;
        const char* box;
        const char* fitted = nullptr;   // the box of a date fitted into the year before the checks
    };
    // Each case spoils one criterion and leaves the others as the form loads them, so the box that
    // appears belongs to that check alone.
    const std::vector<Case> cases{
        {"godown-wise, Selected group left empty",
         [] {
             auto* w = new RptPrdGdnStk;
             w->OptPrdSel->setChecked(true);
             return w;
         },
         "Please select product group"},
        {"godown-wise, from after to",
         [] {
             auto* w = new RptPrdGdnStk;
             w->dtpFrDt->setDate(QDate(2025, 5, 20));
             w->dtpToDt->setDate(QDate(2025, 5, 10));
             return w;
         },
         "From Date Should not be Greater than To Date"},
        {"godown-wise, Selected godown left empty",
         [] {
             auto* w = new RptPrdGdnStk;
             w->OptGdnSel->setChecked(true);
             return w;
         },
         "Please select Godown"},
        {"position, Selected godown left empty",
         [] {
             auto* w = new RptStkPosTree;
             w->OptGdnSel->setChecked(true);
             return w;
         },
         "Please select Godown"},
        {"position, date outside the year fitted into it before the checks",
         [] {
             // 2 April 2026 lies past the year's last day, 31 March 2026. Fitting the date only
             // informs and lets the run go on, so the empty godown is selected as well to stop it.
             auto* w = new RptStkPosTree;
             w->dtpDate->setDate(QDate(2026, 4, 2));
             w->OptGdnSel->setChecked(true);
             return w;
         },
         "Please select Godown", "Date is after the selected financial year. 31-03-2026 will be assigned."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StockForm* w = c.open();
        // The expectations are queued in the order the boxes appear: the fitted date first, then
        // the failed check.
        if (c.fitted)
            boxes.Expect(Pt(c.fitted));
        boxes.Expect(Pt(c.box));
        EXPECT_FALSE(w->cmdOk_Click());
        EXPECT_EQ(w->RunKey(), 0) << "no run";
        delete w;
    }
    // Counted after all the cases, so a row written by any refused run would be found here.
    EXPECT_EQ(Count(work(), QStringLiteral("Select count(*) from StkPos")), 0);
    EXPECT_EQ(Count(work(), QStringLiteral("Select count(*) from StkMntGdn")), 0);
}

// Enter walks each criteria form from its first box through every box it shows, in the order
// shown, to "&Ok", as a typist's keys arrive: it presses nothing on the way, drops no list
// open and shows no box. Boxes that are disabled (the godown and group lists under "All", the
// rates without "Print with &Rate") or hidden are passed over.
TEST_F(StockLevels, EnterWalksEachFormFromItsFirstBoxToOk)
{
    // A named local lasts to the end of the test and so covers every form; a temporary would be
    // gone before the first one opens.
    const testsupport::KeyConventionsOn off;
    struct Case {
        const char* form;
        std::function<StockForm*()> open;
        QStringList walk;
    };
    // The walks leave out the starting box and end with cmdOk. The profit form goes from OptAll
    // straight to optScreen, because its FrRate is disabled while OptAll is checked.
    const std::vector<Case> cases{
        {"bank stock statement",
         [] { return new rptBnkStkSt; },
         {"dtpEndDate", "TvwPrd", "chSel", "CboUnit", "OptGdnAll", "cmbSource", "optStk0", "chRate", "optScreen",
          "cmdOk"}},
        {"stock position",
         [] { return new RptStkPosTree; },
         {"TvwPrd", "chSel", "CboUnit", "OptGdnAll", "cmbSource", "optStk0", "chkSpec", "optScreen", "txtFileName",
          "cmdOk"}},
        {"godown-wise stock",
         [] { return new RptPrdGdnStk; },
         {"dtpToDt", "OptPrdAll", "OptGdnGr", "CboUnit", "OptGdnAll", "OptVal0", "optScreen", "txtFileName", "cmdOk"}},
        {"product-wise profit",
         [] { return new RptPrdWsePrft; },
         {"dtpEndDate", "TvwPrd", "chSel", "OptAll", "optScreen", "cmdOk"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        std::unique_ptr<StockForm> w(c.open());
        // Set by any click of Ok, because the focus alone would not show whether Enter had pressed
        // the button on its way.
        bool ran = false;
        QObject::connect(w->cmdOk, &QPushButton::clicked, [&ran] { ran = true; });
        w->show();
        // Keyboard focus is given only in an active window, so the walk has to wait for activation
        // and then for the focus itself.
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
        // findChildren does not list the boxes by their place on the screen, so the loop looks for
        // the visible date box with the smallest y. A hidden box may be first in the list and then
        // gives way to any visible one.
        QWidget* first = w->findChildren<QDateEdit*>().front();
        for (QDateEdit* d : w->findChildren<QDateEdit*>())
            if (d->isVisible() && (!first->isVisible() || d->y() < first->y()))
                first = d;
        first->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == first; }));
        // The length of the expected walk is the number of steps allowed, so an extra stop leaves
        // the focus short of cmdOk and fails both checks.
        const QStringList walked = testsupport::EnterWalk(int(c.walk.size()), w->cmdOk);
        EXPECT_EQ(QApplication::focusWidget(), w->cmdOk);
        EXPECT_EQ(walked, c.walk);
        EXPECT_FALSE(ran) << "Enter pressed Ok on the way";
        for (QComboBox* list : w->findChildren<QComboBox*>())
            EXPECT_FALSE(list->view()->isVisible()) << list->objectName().toStdString();
        EXPECT_TRUE(boxes.boxes().isEmpty());
        w->close();
    }
}

} // namespace
