// The stock ledger of one product: its rows for the units, periods and godowns, the checks of
// its window, its fixed file and its run's life in the work table.

#include "stockledger_fixture.h"

#include "reports/stockledger/RptStockLedger.h"
#include "reports/stockledger/StockLedgerBuild.h"
#include "reports/stockledger/StockLedgerFill.h"
#include "platform/report/ReportPreview.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/db/Transaction.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

using namespace stockledger;

QString SL(const char* text)
{
    return QString::fromUtf8(text);
}

// A StkLdgr row as the tests compare it; an empty quantity reads as -999.
struct Row {
    QString type, party;
    double op, rct, isu, cl, rate;
};

std::vector<Row> RunRows(std::int64_t key)
{
    std::vector<Row> rows;
    auto rs = App::state().cnDataWork.OpenRecordset(
        SL("select DocType, PartyName, OpQty, coalesce(RctQty, -999), coalesce(IsuQty, -999), coalesce(ClStk, -999), Rate "
          "from StkLdgr where SLId = ? order by TempId"),
        {key});
    for (; !rs.EOF_(); rs.MoveNext())
        rows.push_back({rs[0].toString(), rs[1].toString(), rs[2].toDouble(), rs[3].toDouble(), rs[4].toDouble(),
                        rs[5].toDouble(), rs[6].toDouble()});
    return rows;
}

void ExpectRows(const std::vector<Row>& got, const std::vector<Row>& want)
{
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got[i].type, want[i].type);
        if (!want[i].party.isNull())
            EXPECT_EQ(got[i].party, want[i].party);
        EXPECT_NEAR(got[i].op, want[i].op, 1e-9);
        EXPECT_NEAR(got[i].rct, want[i].rct, 1e-9);
        EXPECT_NEAR(got[i].isu, want[i].isu, 1e-9);
        EXPECT_NEAR(got[i].cl, want[i].cl, 1e-9);
        EXPECT_NEAR(got[i].rate, want[i].rate, 1e-9);
    }
}

class StockLedger : public StockLedgerDb {
protected:
    // The window with the product typed by its code and the period chosen.
    RptStockLedger* Open(const char* code, const QDate& from = QDate(2025, 4, 1), const QDate& to = QDate(2025, 4, 30))
    {
        auto* w = new RptStockLedger;
        w->txtPrdId->setText(SL(code));
        w->txtPrdId_Validate();
        w->DTPFrDt->setDate(from);
        w->DTPToDt->setDate(to);
        return w;
    }
    // Runs the window to the fixed file and gives the run's key.
    std::int64_t RunToFile(RptStockLedger* w)
    {
        w->optFile->setChecked(true);
        EXPECT_TRUE(w->cmdOk_Click());
        return w->lSLID;
    }
};

TEST_F(StockLedger, OneProductInEachUnitAndFromAnyStart)
{
    const QString none;
    struct Case {
        const char* what;
        int unit;
        QDate from;
        std::vector<Row> rows;
    };
    const std::vector<Case> cases{
        {"base unit, April", 0, QDate(2025, 4, 1),
         {{SL("OPST"), SL("Opening Stock"), 10, 0, 0, 10, 5},
          {SL("PURC"), SL("ABC PHARMA"), 10, 20, 0, 30, 5},
          {SL("SALE"), QString(), 10, 0, 7, 23, 7},
          {SL("SHSTK"), SL("Shortage of Stock"), 10, 0, 1, 22, 5},
          {SL("TROut"), SL(""), 10, 0, 5, 17, 5},
          {SL("TRIn"), SL(""), 10, 5, 0, 22, 5}}},
        {"second unit", 1, QDate(2025, 4, 1),
         {{SL("OPST"), none, 1, 0, 0, 1, 50},
          {SL("PURC"), none, 1, 2, 0, 3, 50},
          {SL("SALE"), none, 1, 0, 0.7, 2.3, 70},
          {SL("SHSTK"), none, 1, 0, 0.1, 2.2, 50},
          {SL("TROut"), none, 1, 0, 0.5, 1.7, 50},
          {SL("TRIn"), none, 1, 0.5, 0, 2.2, 50}}},
        {"a product without a third unit shows its base unit", 2, QDate(2025, 4, 16),
         {{SL("OPST"), none, 22, 0, 0, 22, 5}, {SL("TROut"), none, 22, 0, 5, 17, 5}, {SL("TRIn"), none, 22, 5, 0, 22, 5}}},
        {"from 13/04 the opening holds the purchase and the sale", 0, QDate(2025, 4, 13),
         {{SL("OPST"), none, 23, 0, 0, 23, 5},
          {SL("SHSTK"), none, 23, 0, 1, 22, 5},
          {SL("TROut"), none, 23, 0, 5, 17, 5},
          {SL("TRIn"), none, 23, 5, 0, 22, 5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QPointer<RptStockLedger> w = Open("p001", c.from);
        EXPECT_EQ(w->cboProduct->currentText(), SL("PARACETAMOL 500"));
        w->CboUnit->setCurrentIndex(c.unit);
        ExpectRows(RunRows(RunToFile(w)), c.rows);
        w->close();
    }
}

TEST_F(StockLedger, AGodownTakesItsOwnOpeningAndLines)
{
    QPointer<RptStockLedger> w = Open("P001");
    w->OptGdnSel->setChecked(true);
    w->CboGdn->setCurrentText(SL("store2"));
    ASSERT_TRUE(w->CboGdn_Validate());
    // The opening stock lies in MAIN: STORE2 starts at 0 and has the transfer's receipt only.
    ExpectRows(RunRows(RunToFile(w)), {{SL("TRIn"), QString(), 0, 5, 0, 5, 5}});
    const QString text = [] {
        QFile f(sys::InProgramFolder(SL("StkLdgr.doc")));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }();
    EXPECT_TRUE(text.contains(SL("From date : 01/04/2025    To Date : 30/04/2025  For Godown : store2"))) << text.toStdString();
    w->close();
}

TEST_F(StockLedger, TheWindowChecksTheProductAndGodown)
{
    QPointer<RptStockLedger> w = new RptStockLedger;
    w->txtPrdId->setText(SL("X9"));
    boxes.Expect(SL("Product Not found"));
    EXPECT_FALSE(w->txtPrdId_Validate());
    EXPECT_TRUE(w->cboProduct->currentText().isEmpty());

    boxes.Expect(SL("Please select a product for Ledger"));
    EXPECT_FALSE(w->cmdOk_Click());
    EXPECT_EQ(w->lSLID, 0);

    w->cboProduct->setCurrentText(SL("  cough syrup "));
    EXPECT_TRUE(w->cboProduct_Validate());
    EXPECT_EQ(w->txtPrdId->text(), SL("CS1"));
    w->OptGdnSel->setChecked(true);
    w->CboGdn->setCurrentText(SL("NOWHERE"));
    boxes.Expect(SL("Godown name not found in the master."));
    EXPECT_FALSE(w->CboGdn_Validate());
    boxes.Expect(SL("Please select Godown"));
    EXPECT_FALSE(w->cmdOk_Click());

    w->OptGdnAll->setChecked(true);
    w->DTPFrDt->setDate(QDate(2025, 4, 20));
    w->DTPToDt->setDate(QDate(2025, 4, 10));
    boxes.Expect(SL("Start Date should not be greater than end date"));
    EXPECT_FALSE(w->cmdOk_Click());
    EXPECT_EQ(boxes.Titles().last(), SL("Billing.."));
    w->close();
}

TEST_F(StockLedger, AFixedFileThatCannotBeWrittenIsNamedInABox)
{
    const QString file = sys::InProgramFolder(SL("StkLdgr.doc"));
    ASSERT_TRUE(QDir().mkpath(file));
    QPointer<RptStockLedger> w = Open("P001");
    w->optFile->setChecked(true);
    boxes.Expect(SL("The file \"") + file + SL("\" could not be written."));
    EXPECT_FALSE(w->cmdOk_Click());
    w->close();
}

TEST_F(StockLedger, ARunReplacesTheLastAndCancelDeletesItsRows)
{
    QPointer<RptStockLedger> w = Open("P001");
    const std::int64_t first = RunToFile(w);
    const std::int64_t second = RunToFile(w);
    EXPECT_NE(first, second);
    EXPECT_EQ(Count(work(), SL("select count(*) from StkLdgr where SLId = ?"), {first}), 0);
    EXPECT_EQ(Count(work(), SL("select count(*) from StkLdgr where SLId = ?"), {second}), 6);
    w->cmdClose_Click();
    EXPECT_EQ(Count(work(), SL("select count(*) from StkLdgr where SLId = ?"), {second}), 0);
}

TEST_F(StockLedger, AFailedBuildShowsItsBoxAndKeepsNothing)
{
    QPointer<RptStockLedger> w = Open("P001");
    const std::int64_t first = RunToFile(w);
    // Another computer holds the work file's write lock: the run cannot take a key.
    db::Connection other;
    other.Open(work().Path());
    ASSERT_EQ(sqlite3_exec(other.handle(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    work().SetBusyTimeout(0);
    boxes.OnBox([this](const ui::BoxRequest& b) { EXPECT_TRUE(b.text.contains(work().Path() + SL(" is in use on another computer"))); });
    boxes.AnswerDefault();
    EXPECT_FALSE(w->cmdOk_Click());
    sqlite3_exec(other.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
    EXPECT_EQ(w->lSLID, first);
    EXPECT_EQ(Count(work(), SL("select count(*) from StkLdgr where SLId = ?"), {first}), 6);
    work().SetBusyTimeout(db::Connection::kBusyTimeoutMs);
    w->close();
}

// The detail rows of a page.
std::size_t Details(const report::Page& page)
{
    std::size_t details = 0;
    for (const report::Item& item : page.items)
        details += item.kind == report::ItemKind::Detail ? 1 : 0;
    return details;
}

// The detail rows of every page of the window's last preview, all laid out.
std::size_t AllDetails(RptStockLedger* w)
{
    std::size_t details = 0;
    for (const report::Page& page : w->LastPreview()->report().LaidOut().pages)
        details += Details(page);
    return details;
}

// The detail rows of the first page of the window's last preview.
std::size_t FirstPageDetails(RptStockLedger* w)
{
    const report::Report& r = w->LastPreview()->report();
    return r.EnsurePage(0) ? Details(r.LaidSoFar().pages.front()) : 0;
}

// On the screen the run's first part is written before the report shows and the rest as the
// report reads on: the report and the run end up whole, the same as a file's.
TEST_F(StockLedger, OnTheScreenTheReportReadsTheRunOnAsItIsWritten)
{
    // A hundred batches of P001 on one sale: a run longer than a report's first part.
    Trade(93, "S", 9, QDate(2025, 4, 22), kAbc, kMain, std::vector<Line>(100, Line{kPara, 1, kStrip, 7, 0, 1, 7}));
    QPointer<RptStockLedger> w = Open("P001");
    const std::vector<Row> whole = RunRows(RunToFile(w));
    ASSERT_GT(whole.size(), std::size_t(StkLdgrFill::kFirstReportPart));
    w->optScreen->setChecked(true);
    ASSERT_TRUE(w->cmdOk_Click());
    ASSERT_NE(w->LastPreview(), nullptr);
    // The first page shows before the whole run is written.
    EXPECT_LT(RunRows(w->lSLID).size(), whole.size());
    EXPECT_EQ(AllDetails(w), whole.size());
    ExpectRows(RunRows(w->lSLID), whole);
    w->close();
}

// Run again on the screen, the run's first part is the rows the first page held the last time
// and the row that starts the next page: what the report reads before its first screen. A run
// shorter than a page leaves that as it was, and every run still ends up whole.
TEST_F(StockLedger, ARunAgainOnTheScreenWritesAtFirstWhatItsFirstPageHeld)
{
    Trade(93, "S", 9, QDate(2025, 4, 22), kAbc, kMain, std::vector<Line>(100, Line{kPara, 1, kStrip, 7, 0, 1, 7}));
    QPointer<RptStockLedger> w = Open("P001");
    const std::vector<Row> whole = RunRows(RunToFile(w));
    w->optScreen->setChecked(true);
    ASSERT_TRUE(w->cmdOk_Click());
    const std::size_t page = FirstPageDetails(w);
    ASSERT_LT(page + 1, std::size_t(StkLdgrFill::kFirstReportPart));   // what the fixture is for
    // P001 again; COUGH SYRUP's short run; P001 once more.
    for (const char* code : {"P001", "CS1", "P001"}) {
        SCOPED_TRACE(code);
        w->txtPrdId->setText(SL(code));
        w->txtPrdId_Validate();
        ASSERT_TRUE(w->cmdOk_Click());
        if (QLatin1String(code) == QLatin1String("P001")) {
            EXPECT_EQ(RunRows(w->lSLID).size(), page + 1);
            EXPECT_EQ(FirstPageDetails(w), page);
            EXPECT_EQ(AllDetails(w), whole.size());
            ExpectRows(RunRows(w->lSLID), whole);
        }
    }
    w->close();
}

} // namespace
