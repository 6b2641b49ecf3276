// The stock valuation and the non-, slow- and fast-moving items: their rows in TempTbl1, their
// checks, the order of their reports, their runs' keys and the grouped figures against the
// library's per-product procedures.

#include "stock_fixture.h"

#include "lib/DocIdLists.h"
#include "lib/MdlStock.h"
#include "lib/ReportConnections.h"
#include "lib/StkVal.h"
#include "lib/StockSums.h"
#include "platform/report/Report.h"
#include "reports/stock/StockForms.h"
#include "reports/stock/StockRuns.h"
#include "support/Reports.h"

#include <QComboBox>
#include <QDateEdit>
#include <QPointer>
#include <QRadioButton>
#include <QLineEdit>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace stocksum;

// Text goes through UTF-8 into a QString, so the tests can write the names, headings and boxes
// they expect as plain literals.
QString Vt(const char* text)
{
    return QString::fromUtf8(text);
}

// One TempTbl1 row as the tests compare it. The table holds only the product's id, so name comes
// from the product master; totQty is the quantity moved, which a valuation leaves at 0.
struct ValShown {
    QString name;
    double balQty = 0, rate = 0, totQty = 0;
};

// Reads a run back in two ways: Rows takes the stored figures by the run's key, Printed takes the
// order of the products from the finished report.
class StockValuation : public StockSumDb {
protected:
    // The rows of a run by product name.
    std::vector<ValShown> Rows(std::int64_t key)
    {
        std::vector<ValShown> out;
        // There is no Order By, so the rows come as the database hands them back. The tests
        // compare them by position, which makes the product-name order of a run part of what is
        // checked.
        auto rs = work().OpenRecordset(QStringLiteral("Select PrdId, BalQty, Rate, TotQty from TempTbl1 where "
                                                      "TempTbl1Id = ?"),
                                       {qlonglong(key)});
        for (; !rs.EOF_(); rs.MoveNext()) {
            // The names are in another database than TempTbl1, so they are looked up row by row
            // instead of by a join. The name is read without an EOF_ test: a product in a run must
            // exist in PrdMst.
            auto name = master().OpenRecordset(QStringLiteral("Select PrdName from PrdMst where PrdId = ?"), {rs[0]});
            out.push_back({name[0].toString(), rs[1].toDouble(), rs[2].toDouble(), rs[3].toDouble()});
        }
        return out;
    }
    // The product names of the report of a run, in the order it prints them.
    QStringList Printed(const report::Request& rq)
    {
        QStringList names;
        // The report is prepared from the stored run without a window, so the request's key must
        // belong to a run whose rows are still in TempTbl1.
        const QStringList lines = report::Report::Prepare(rq, lib::ReportConnections()).TextLines();
        for (const QString& l : lines)
            for (const char* n : {"PARACETAMOL", "ASPIRIN", "COUGH SYRUP"})
                if (l.trimmed().startsWith(Vt(n)))
                    names << Vt(n);
        // A name is added for each line that starts with it once the indent is trimmed. Only the
        // three names in the loop are recognised, so a product added to the fixture must be added
        // there too if its place in a report matters.
        return names;
    }
    // The window carries the key of its run as a property. A window that has not run yields 0,
    // because a missing property converts to 0, and the test of the checks relies on that.
    std::int64_t Key(QWidget* w) { return w->property("lngTempTbl1Id").toLongLong(); }
    // The runs print their files here. Googletest builds a new fixture object for each test, so
    // each test has a directory of its own, removed with the object.
    QTemporaryDir out;
};

TEST_F(StockValuation, ValuesEveryProductAsOnTheDateIntoAPdf)
{
    // QPointer turns null if the window is destroyed, so the delete after close() is harmless
    // whether or not closing has already destroyed it.
    QPointer<RptStkVal> w = new RptStkVal;
    EXPECT_EQ(w->windowTitle(), Vt("Stock Valuation Report"));
    EXPECT_EQ(w->dtpDate->date(), QDate(2025, 6, 15)) << "today, inside the year";
    EXPECT_TRUE(w->OptVal[0]->isChecked());
    EXPECT_EQ(w->OptVal[4]->text(), Vt("Last Revised Purchase Rate"));
    w->dtpDate->setDate(QDate(2025, 5, 31));
    w->optFile->setChecked(true);
    const QString pdf = out.filePath(Vt("valuation.pdf"));
    w->txtFileName->setText(pdf);
    // An ASSERT, because without a successful run there is no key to read rows by and no PDF to
    // open.
    ASSERT_TRUE(w->cmdOk_Click());
    const std::vector<ValShown> rows = Rows(Key(w));
    ASSERT_EQ(rows.size(), 3u);
    // Each entry is the name, then the balance and the rate. ASPIRIN has neither stock nor rate
    // and still gets a row, so products with nothing in stock are listed too.
    const std::pair<const char*, std::pair<double, double>> want[] = {
        {"ASPIRIN", {0, 0}}, {"COUGH SYRUP", {10, 20}}, {"PARACETAMOL", {95, 5}}};
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(want[i].first);
        EXPECT_EQ(rows[i].name, Vt(want[i].first)) << "rows in product-name order";
        EXPECT_DOUBLE_EQ(rows[i].balQty, want[i].second.first);
        EXPECT_DOUBLE_EQ(rows[i].rate, want[i].second.second);
        EXPECT_DOUBLE_EQ(rows[i].totQty, 0);
    }
    const QString text = testsupport::PdfText(pdf);
    // simplified() folds runs of blanks and line ends into one blank, so the layout of the PDF
    // text does not matter. The heading formula itself is compared further down with its two
    // blanks before "For".
    EXPECT_TRUE(text.simplified().contains(Vt("Stock Valuation Report As On Date 31/05/2025 For All Godowns")))
        << text.toStdString();
    ValChoice asOn;
    asOn.to = QDate(2025, 5, 31);
    EXPECT_EQ(ValRequest(w->RunKey(), asOn).formulas.Value(Vt("RptHdng")),
              Vt("Stock Valuation Report As On Date 31/05/2025  For All Godowns"));
    // COUGH SYRUP gives 10 x 20 = 200 and PARACETAMOL 95 x 5 = 475, together 675; ASPIRIN adds 0.
    EXPECT_TRUE(text.contains(Vt("675.00"))) << "10 x 20 + 95 x 5";
    w->close();
    delete w;
}

TEST_F(StockValuation, ChecksOfOkStopTheRunWithTheirBox)
{
    // A case opens a window with one choice that OK must refuse. The window belongs to the caller,
    // and the loop below deletes it.
    struct Case {
        const char* what;
        std::function<TempTblForm*()> open;
        const char* box;
    };
    const std::vector<Case> cases{
        {"valuation after today",
         [] {
             auto* w = new RptStkVal;
             // One day after the fixture's today, 15/06/2025, which the first test sees as the
             // default date: the nearest date that must be refused.
             w->dtpDate->setDate(QDate(2025, 6, 16));
             return w;
         },
         "As on Date is greater than currrent date"},
        {"fast moving, Selected group left empty",
         [] {
             auto* w = new RptFstMovItm;
             w->OptPrdSel->setChecked(true);
             return w;
         },
         "Please select the product group name."},
        {"slow moving, from after to",
         [] {
             auto* w = new RptSlwMovItm;
             w->DTPFrDt->setDate(QDate(2025, 5, 20));
             w->DTPToDt->setDate(QDate(2025, 5, 10));
             return w;
         },
         "From Date Should not be Greater than To Date"},
        {"valuation, Selected godown left empty",
         [] {
             auto* w = new RptStkVal;
             w->OptGdnSel->setChecked(true);
             return w;
         },
         "Please select Godown"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempTblForm* w = c.open();
        // The box opens inside cmdOk_Click, so the expected text has to be in place before the
        // click.
        boxes.Expect(Vt(c.box));
        EXPECT_FALSE(w->cmdOk_Click());
        // The key and the table are both looked at: a refused run must neither give the window a
        // key nor leave rows under some other one.
        EXPECT_EQ(Key(w), 0) << "no run";
        EXPECT_EQ(Count(work(), QStringLiteral("Select count(*) from TempTbl1")), 0);
        delete w;
    }
}

TEST_F(StockValuation, SlowAndFastMovingListTheSameRowsInOppositeOrders)
{
    // The three windows run over the same period through their common base, so any difference in
    // their rows comes from the kind of report. They stay open until the test ends, because
    // closing a window removes its rows, which Rows and Printed still need.
    auto run = [&](TempTblForm* w) {
        w->DTPFrDt->setDate(QDate(2025, 5, 1));
        w->DTPToDt->setDate(QDate(2025, 5, 31));
        w->optFile->setChecked(true);
        w->txtFileName->setText(out.filePath(Vt("moving.txt")));
        EXPECT_TRUE(w->cmdOk_Click());
        return Key(w);
    };
    RptSlwMovItm slow;
    const std::int64_t slowKey = run(&slow);
    std::vector<ValShown> rows = Rows(slowKey);
    ASSERT_EQ(rows.size(), 3u);
    // Only PARACETAMOL moved in May. The other two are still listed with 0, since these two
    // reports cover products without movement as well.
    for (const ValShown& r : rows)
        EXPECT_DOUBLE_EQ(r.totQty, r.name == Vt("PARACETAMOL") ? 105 : 0) << r.name.toStdString();
    ValChoice c;
    c.from = QDate(2025, 5, 1);
    c.to = QDate(2025, 5, 31);
    c.kind = ValKind::SlowMoving;
    // Only the last name is checked: the other two both moved 0, so their order between themselves
    // is not fixed here.
    EXPECT_EQ(Printed(ValRequest(slowKey, c)).last(), Vt("PARACETAMOL")) << "the most moved last";

    RptFstMovItm fast;
    const std::int64_t fastKey = run(&fast);
    EXPECT_NE(fastKey, slowKey);
    // The choice keeps its dates and changes only its kind, so the opposite order comes from the
    // kind and not from another period.
    c.kind = ValKind::FastMoving;
    EXPECT_EQ(Printed(ValRequest(fastKey, c)).first(), Vt("PARACETAMOL")) << "the most moved first";
    for (const ValShown& r : Rows(fastKey))
        if (r.name == Vt("PARACETAMOL"))
            EXPECT_DOUBLE_EQ(r.balQty, 95);

    // The non-moving items: those with no receipt and no issue, with their stock before the period.
    RptNonMovItm non;
    // PARACETAMOL drops out because it moved in May, which leaves two of the three products.
    rows = Rows(run(&non));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].name, Vt("ASPIRIN"));
    EXPECT_EQ(rows[1].name, Vt("COUGH SYRUP"));
    EXPECT_DOUBLE_EQ(rows[1].balQty, 10);
    EXPECT_DOUBLE_EQ(rows[1].rate, 20) << "no purchase: the opening-stock rate";
}

TEST_F(StockValuation, EachWindowKeepsItsOwnRunAndAFailedFillWritesNothing)
{
    QPointer<RptStkVal> first = new RptStkVal;
    QPointer<RptStkVal> second = new RptStkVal;
    for (RptStkVal* w : {first.data(), second.data()}) {
        w->optFile->setChecked(true);
        w->txtFileName->setText(out.filePath(Vt("v.txt")));
        ASSERT_TRUE(w->cmdOk_Click());
    }
    // Both keys are read before the first window closes, since the window may no longer be there
    // to ask afterwards.
    const std::int64_t firstKey = Key(first), secondKey = Key(second);
    EXPECT_NE(firstKey, secondKey);
    // Closing a window deletes the rows of its own run only: the first key counts 0 afterwards,
    // while the second keeps its three products.
    first->close();
    EXPECT_EQ(Count(work(), QStringLiteral("Select count(*) from TempTbl1 where TempTbl1Id = ?"), {qlonglong(firstKey)}), 0);
    EXPECT_EQ(Count(work(), QStringLiteral("Select count(*) from TempTbl1 where TempTbl1Id = ?"), {qlonglong(secondKey)}),
              3);

    // The second product's row cannot be written: one box, the second window's run kept, no
    // row under a new key and no report.
    work().Execute(QStringLiteral("Create Trigger NoSecond Before Insert On TempTbl1 When New.PrdId = %1 "
                                  "Begin Select Raise(Abort, 'disk full'); End")
                       .arg(kSyrup));
    // With the report sent to the screen, a successful run would leave a preview behind, so the
    // null LastPreview below shows that no report was made.
    second->optScreen->setChecked(true);
    boxes.OnBox([&](const ui::BoxRequest& box) {
        // Only the start of the text is compared, the tag of the procedure that failed; what
        // follows it is left open.
        EXPECT_TRUE(box.text.startsWith(Vt("(PopTempTbl) "))) << box.text.toStdString();
    });
    boxes.AnswerDefault();
    EXPECT_FALSE(second->cmdOk_Click());
    EXPECT_EQ(boxes.Texts().size(), 1);
    EXPECT_EQ(second->LastPreview(), nullptr);
    // The window must go on pointing at its earlier run. If it took the new key, its old rows
    // would lose their owner and stay behind when it closes.
    EXPECT_EQ(Key(second), secondKey);
    // COUGH SYRUP comes second by name, so ASPIRIN's row may already be in when the trigger
    // aborts. The count of 0 rules out a partly written run under a new key.
    EXPECT_EQ(Count(work(), QStringLiteral("Select count(*) from TempTbl1 where TempTbl1Id <> ?"), {qlonglong(secondKey)}),
              0);
    work().Execute(QStringLiteral("Drop Trigger NoSecond"));
    second->close();
    // The failed click must not keep the window from clearing its earlier run, so the table ends
    // empty.
    EXPECT_EQ(Count(work(), QStringLiteral("Select count(*) from TempTbl1")), 0);
    delete first;
    delete second;
}

// A busier year than the fixture's: lines in the second unit, in STORE2, a transfer and a
// purchase with discounts and taxes.
class StockFigures : public StockSumDb {
protected:
    // The base fixture sets up first, because the vouchers here are added to its year.
    void SetUp() override
    {
        StockSumDb::SetUp();
        Trade(92, "P", 2, QDate(2025, 5, 3), kAbc, kStore2, {{kPara, 3, kBox, 48, 0, 30, 4.8}, {kAspirin, 40, kStrip, 2, 0, 40, 2}});
        Trade(93, "W", 2, QDate(2025, 5, 4), kXyz, kStore2, {{kPara, 1, kBox, 90, 0, 10, 9}});
        // The transfer is a pair of vouchers with the same line and date, one in kMain and one in
        // kStore2. It shifts the figures of each godown but not those of the whole shop.
        Stock(191, "", 1, QDate(2025, 5, 6), 0, kMain, {{kSyrup, 4, kBtl, 20, 0, 4, 20}});
        Stock(192, "", 1, QDate(2025, 5, 6), 0, kStore2, {{kSyrup, 4, kBtl, 20, 0, 4, 20}});
        // The voucher's rates apply to both lines of purchase 92/2. The line discount set next
        // goes to PARACETAMOL alone, so the two products of one purchase come to their rates
        // differently.
        year().Execute(QStringLiteral("update SP set DiscRate = 2, STaxRate = 5, AddOthRate = 1, "
                                      "LessOthRate = 0.5 where DocId = 92 And DocNo = 2"));
        year().Execute(QStringLiteral("update SPDet set Disc1Rate = 10 where PrdId = ? And SPId In (Select SPId from SP "
                                      "where DocId = 92 And DocNo = 2)"),
                       {kPara});
        // Writes to the year are followed by this call before figures are read, here and in the
        // tests below. Keep that order when adding vouchers.
        lib::CloseReportYear();
    }
};

TEST_F(StockFigures, GroupedFiguresEqualTheLibrarysProductByProduct)
{
    lib::AppState& s = App::state();
    // More opening rows: a product's second row in the same unit and godown, one in its second
    // unit, and one in STORE2, each summed into its own unit and godown.
    Opening(3, kPara, 7, kStrip, 4, 7, 4);
    Opening(4, kPara, 2, kBox, 48, 20, 4.8);
    Opening(5, kAspirin, 12, kStrip, 2, 12, 2, kStore2);
    lib::CloseReportYear();
    const std::vector<Item> products = ProductsByName(master(), s.intNewId, 0);
    ASSERT_EQ(products.size(), 3u);
    // The vouchers of SetUp, dated 3, 4 and 6 May, fall inside the period, so they count in the
    // movements and the closing position but not in the opening one.
    const QDate from(2025, 5, 2), to(2025, 5, 31);
    // Godown 0 stands for the whole shop. With the two unit choices this makes six rounds, each
    // comparing the same products.
    for (std::int16_t gdn : {std::int16_t(0), kMain, kStore2})
        for (int unitChoice : {0, 1}) {
            SCOPED_TRACE(testing::Message() << "godown " << gdn << " unit " << unitChoice);
            const Scope scope{s.intNewId, s.intOldId, gdn, s.intLocId};
            const Quantities op = PositionsOrThrow(year(), scope, from, Vt("OP"), products, unitChoice);
            const Quantities cl = PositionsOrThrow(year(), scope, to, Vt("CL"), products, unitChoice);
            // The result has one set of quantities per code, in the order of the list: moved[0]
            // for IN, moved[1] for OUT, moved[2] for 'SALE', which carries its own quotes as the
            // library's procedure takes it.
            const auto moved = MovementsOrThrow(year(), scope, from, to, {Vt("IN"), Vt("OUT"), Vt("'SALE'")}, products,
                                                unitChoice);
            for (const Item& p : products) {
                SCOPED_TRACE(p.name.toStdString());
                // The grouped functions take the unit choice and work out each product's unit
                // themselves, while the library's procedures want the unit, so it is resolved here
                // for each product.
                const std::int16_t u = UnitOf(p, unitChoice);
                EXPECT_DOUBLE_EQ(QtyOf(op, p.id), lib::GetPos(from, to, p.id, year(), Vt("OP"), 1, 1, gdn, 1, u, 0));
                EXPECT_DOUBLE_EQ(QtyOf(cl, p.id), lib::GetPos(from, to, p.id, year(), Vt("CL"), 1, 1, gdn, 1, u, 0));
                // The same movements have other codes in the library: IN is compared with REC, and
                // OUT with ISS.
                EXPECT_DOUBLE_EQ(QtyOf(moved[0], p.id), lib::P_ReclssQty(from, to, p.id, year(), Vt("REC"), 1, 1, gdn, 1, u));
                EXPECT_DOUBLE_EQ(QtyOf(moved[1], p.id), lib::P_ReclssQty(from, to, p.id, year(), Vt("ISS"), 1, 1, gdn, 1, u));
                EXPECT_DOUBLE_EQ(QtyOf(moved[2], p.id),
                                 lib::P_ReclssType(from, to, p.id, year(), 1, 1, Vt("'SALE'"), gdn, 1, u));
            }
            // The one-pass figures of a run give the same, with and without the opening.
            for (bool withOpening : {true, false}) {
                const PeriodFigures once = PeriodFiguresOrThrow(year(), scope, from, to, {Vt("IN"), Vt("OUT"), Vt("'SALE'")},
                                                                withOpening, products, unitChoice);
                ASSERT_EQ(once.moved.size(), 3u);
                for (const Item& p : products) {
                    SCOPED_TRACE(testing::Message() << p.name.toStdString() << " one pass, opening " << withOpening);
                    // Without the opening, op reads 0 for each product, yet the closing figure
                    // must still be complete, as the next check shows.
                    EXPECT_DOUBLE_EQ(QtyOf(once.op, p.id), withOpening ? QtyOf(op, p.id) : 0.0);
                    EXPECT_DOUBLE_EQ(QtyOf(once.cl, p.id), QtyOf(cl, p.id));
                    for (std::size_t i = 0; i < 3; ++i)
                        EXPECT_DOUBLE_EQ(QtyOf(once.moved[i], p.id), QtyOf(moved[i], p.id));
                }
            }
            // The figures by godown already hold both godowns in one result, so they are compared
            // only in the round for the whole shop.
            if (gdn == 0) {
                const GodownQuantities gop = PositionsByGodownOrThrow(year(), scope, from, Vt("OP"), products, unitChoice);
                const GodownQuantities gcl = PositionsByGodownOrThrow(year(), scope, to, Vt("CL"), products, unitChoice);
                const auto gmoved =
                    MovementsByGodownOrThrow(year(), scope, from, to, {Vt("IN"), Vt("OUT")}, products, unitChoice);
                // Not const, because the checks read it with operator[], which adds an empty entry
                // for a godown without figures; the separately grouped results are const and go
                // through count and at.
                GodownPeriodFigures once = PeriodFiguresByGodownOrThrow(year(), scope, from, to, {Vt("IN"), Vt("OUT")},
                                                                        true, products, unitChoice);
                for (std::int16_t g : {kMain, kStore2})
                    for (const Item& p : products) {
                        SCOPED_TRACE(testing::Message() << p.name.toStdString() << " one pass in godown " << g);
                        // A godown without any figures may be missing from the result. It then
                        // counts as an empty set, so each product in it is expected at 0.
                        const double want = QtyOf(gcl.count(g) ? gcl.at(g) : Quantities(), p.id);
                        EXPECT_DOUBLE_EQ(QtyOf(once.cl[g], p.id), want);
                        EXPECT_DOUBLE_EQ(QtyOf(once.op[g], p.id), QtyOf(gop.count(g) ? gop.at(g) : Quantities(), p.id));
                        for (std::size_t i = 0; i < 2; ++i)
                            EXPECT_DOUBLE_EQ(QtyOf(once.moved[i][g], p.id),
                                             QtyOf(gmoved[i].count(g) ? gmoved[i].at(g) : Quantities(), p.id));
                    }
                // Every godown's closing stock adds up to the whole shop's.
                for (const Item& p : products)
                    EXPECT_DOUBLE_EQ(QtyOf(once.cl[kMain], p.id) + QtyOf(once.cl[kStore2], p.id), QtyOf(cl, p.id))
                        << p.name.toStdString();
                // The base-unit positions of every godown at once, units added.
                if (unitChoice == 0)
                    for (const char* code : {"OP", "CL"}) {
                        // An opening position is taken at the start of the period and a closing
                        // one at its end, as in the figures above.
                        const QDate at = QLatin1String(code) == QLatin1String("OP") ? from : to;
                        const GodownQuantities each = PositionsByGodownOrThrow(year(), scope, at, Vt(code), products, 0);
                        const auto base = lib::stock::BasePositionsByGodownOrThrow(at, year(), Vt(code), s.intNewId,
                                                                                   s.intOldId, s.intLocId);
                        for (std::int16_t g : {kMain, kStore2})
                            for (const Item& p : products) {
                                // These positions lie in one flat map under a key made of godown
                                // and product; a pair that is not in it means no stock, 0.
                                const auto found = base.find(lib::GodownProductKey(g, p.id));
                                EXPECT_DOUBLE_EQ(found == base.end() ? 0.0 : found->second,
                                                 QtyOf(each.count(g) ? each.at(g) : Quantities(), p.id))
                                    << code << " " << p.name.toStdString() << " in godown " << g;
                            }
                    }
            }
            // The same lists of voucher types go to both sides; with different lists the rates
            // could come from different vouchers.
            const QString pur = QString::fromLatin1(lib::kPurDocIds), sal = QString::fromLatin1(lib::kValSalDocIds);
            for (int option : {kLastPurchase, kLastSales, kMasterPurchase, kLastRevisedPurchase}) {
                const auto rates = RatesOrThrow(year(), master(), scope, to, option, RateRule{false, sal}, products,
                                                unitChoice);
                for (const Item& p : products) {
                    SCOPED_TRACE(testing::Message() << p.name.toStdString() << " option " << option);
                    const std::int16_t u = UnitOf(p, unitChoice);
                    double want = 0;
                    // Each option has its own source in the library: the last purchase or sale in
                    // the year, the product master, or, in the default branch for
                    // kLastRevisedPurchase, the landing rate.
                    switch (option) {
                    case kLastPurchase:
                        want = lib::PrdCurRateNo(year(), 1, 1, to, p.id, pur, Vt("Tns"), Vt("Pur"), gdn, 1, u);
                        break;
                    case kLastSales:
                        want = lib::PrdCurRateNo(year(), 1, 1, to, p.id, sal, Vt("Tns"), Vt("Sal"), gdn, 1, u);
                        break;
                    case kMasterPurchase:
                        want = lib::PrdCurRateNo(master(), 1, 1, to, p.id, QString(), Vt("Mst"), Vt("Pur"), gdn, 1, u);
                        break;
                    default:
                        want = lib::GetLandingRate(to, p.id, pur, gdn, 1, u);
                        break;
                    }
                    // A product with no rate of its own takes the opening-stock rate, as COUGH
                    // SYRUP does with 20 in the non-moving run. A last sales rate of 0 stays 0.
                    if (want == 0 && option != kLastSales)
                        want = lib::GetOpStkRate(1, 1, p.id, u);
                    // The rates come out of percentages and divisions, so the last bits may differ
                    // and a small tolerance is allowed. at() throws for a missing product, so even
                    // a product with rate 0 needs an entry.
                    EXPECT_NEAR(rates.at(p.id), want, 1e-9);
                }
            }
        }
    // Equal figures are not enough: no message box may have come up in any of the rounds.
    EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join(Vt(" | ")).toStdString();
}

} // namespace

namespace {

// The one pass finds each line's voucher by its key, in a table while the keys run dense from 1
// (a byte a voucher, or two for vouchers of more kinds) and in a map when they are spread far
// apart or below 0: each way gives the library's figures product by product.
TEST_F(StockFigures, OnePassFindsEachLinesVoucherHoweverItsKeysRun)
{
    lib::AppState& s = App::state();
    // Each case changes the vouchers (SF1) and their lines (SF2) by its statements and keeps
    // what the cases before it made.
    struct Case {
        const char* what;
        std::vector<const char*> changes;
    };
    // The statements of a case run in the order written. The last one needs its lines changed
    // before its vouchers, because both look up the largest key in SF1 and negating it there first
    // would make the second lookup find another voucher. The factor takes key 1300 to
    // 1300000009100, beyond 32 bits.
    const Case cases[] = {
        {"keys as made", {}},
        // 300 vouchers of types the sums do not count, each a kind of its own, one line each.
        {"more kinds than a byte counts",
         {"insert into SF1 (SF1Id, NewId, OldId, LocId, GdnId, DocId, DocDate) with recursive n(i) as (Select 1 union "
          "all Select i + 1 from n where i < 300) Select 1000 + i, 1, 1, 1, 1, 1000 + i, '2025-05-03' from n",
          "insert into SF2 (SF2Id, SF1Id, SrNo, PrdId, Qty, UnitId, BasQty, PGdnId) Select 100000 + SF1Id, SF1Id, 1, 1, 1, "
          "1, 1, 1 from SF1 where SF1Id > 1000"}},
        {"keys spread far apart",
         {"update SF2 set SF1Id = SF1Id * 1000000007", "update SF1 set SF1Id = SF1Id * 1000000007"}},
        {"a key below 0",
         {"update SF2 set SF1Id = -SF1Id where SF1Id = (Select Max(SF1Id) from SF1)",
          "update SF1 set SF1Id = -SF1Id where SF1Id = (Select Max(SF1Id) from SF1)"}}};
    const std::vector<Item> products = ProductsByName(master(), s.intNewId, 0);
    const QDate from(2025, 5, 2), to(2025, 5, 31);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* change : c.changes)
            year().Execute(QString::fromLatin1(change));
        // The first case changes nothing but makes the call as well, so the cases are all read
        // under the same conditions.
        lib::CloseReportYear();
        const Scope scope{s.intNewId, s.intOldId, 0, s.intLocId};
        const Quantities cl = PositionsOrThrow(year(), scope, to, Vt("CL"), products, 0);
        const PeriodFigures once = PeriodFiguresOrThrow(year(), scope, from, to, {Vt("IN"), Vt("OUT")}, true, products, 0);
        for (const Item& p : products) {
            SCOPED_TRACE(p.name.toStdString());
            // Asked anew in each case and used for both grouped ways below, so the grouped
            // position and the one pass are held to the same library figure.
            const double want = lib::GetPos(from, to, p.id, year(), Vt("CL"), 1, 1, 0, 1, 0, 0);
            EXPECT_DOUBLE_EQ(QtyOf(cl, p.id), want);
            EXPECT_DOUBLE_EQ(QtyOf(once.cl, p.id), want);
            EXPECT_DOUBLE_EQ(QtyOf(once.op, p.id), lib::GetPos(from, to, p.id, year(), Vt("OP"), 1, 1, 0, 1, 0, 0));
            EXPECT_DOUBLE_EQ(QtyOf(once.moved[0], p.id),
                             lib::P_ReclssQty(from, to, p.id, year(), Vt("REC"), 1, 1, 0, 1, 0));
        }
    }
}

// The opening position at the year's first day reads only the lines dated before it and those
// of the type counted at every date: a line of that type late in the year and a line dated
// before the year count as the library counts them product by product, the year's other
// lines not at all.
TEST_F(StockFigures, OpeningAtTheYearsFirstDayCountsTheEarlyLinesAndTheSpecialType)
{
    lib::AppState& s = App::state();
    // This is the type that counts at every date: the 6 strips dated 8 May must show in an opening
    // position taken before that day.
    Stock(147, "", 1, QDate(2025, 5, 8), 0, kMain, {{kAspirin, 6, kStrip, 2, 0, 6, 2}});
    // Dated three days before the year begins, so this purchase belongs to the opening at its
    // first day.
    Trade(92, "P", 9, s.dtYrFrDt.addDays(-3), kAbc, kMain, {{kSyrup, 5, kBtl, 20, 0, 5, 20}});
    lib::CloseReportYear();
    const std::vector<Item> products = ProductsByName(master(), s.intNewId, 0);
    // The first day is the case with the narrowed reading; the date 40 days later checks that an
    // opening inside the year still agrees with the library.
    for (const QDate& date : {s.dtYrFrDt, s.dtYrFrDt.addDays(40)}) {
        const Scope scope{s.intNewId, s.intOldId, 0, s.intLocId};
        const Quantities op = PositionsOrThrow(year(), scope, date, Vt("OP"), products, 0);
        for (const Item& p : products) {
            SCOPED_TRACE(testing::Message() << p.name.toStdString() << " at " << date.toString().toStdString());
            EXPECT_DOUBLE_EQ(QtyOf(op, p.id), lib::GetPos(date, date, p.id, year(), Vt("OP"), 1, 1, 0, 1, 0, 0));
        }
    }
    const Scope scope{s.intNewId, s.intOldId, 0, s.intLocId};
    const Quantities op = PositionsOrThrow(year(), scope, s.dtYrFrDt, Vt("OP"), products, 0);
    // Fixed numbers beside the comparison, so a mistake shared with the library would show. COUGH
    // SYRUP has 10 in opening stock and 5 from the early purchase; its transfer of 6 May is left
    // out.
    EXPECT_DOUBLE_EQ(QtyOf(op, kSyrup), 10 + 5);
    // Just the 6 of the special type: the 40 strips bought on 3 May come after the first day and
    // do not count.
    EXPECT_DOUBLE_EQ(QtyOf(op, kAspirin), 6);
}

} // namespace
