// The quotation registers and the type-150 registers (template and title by the class of the
// type, the type kept by the window), and the product purchase-rate history.

#include "trade_registers_fixture.h"

#include "platform/report/ReportTemplate.h"
#include "reports/RegisterForms.h"
#include "reports/trade/ClassRegisters.h"
#include "reports/trade/PurRateHistory.h"
#include "shell/frame/FormRegistry.h"
#include "support/MenuWindow.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace trade_class_test {

using namespace trade;

QString T(const char* text)
{
    return QString::fromUtf8(text);
}

// Q/2 of 03/05 lies outside these days, so a register that ignores its period shows up by printing
// Q2.
const Period kAprilPeriod{QDate(2025, 4, 1), QDate(2025, 4, 30)};

// The shop's April with its quotations Q/1 (05/04) and Q/2 (03/05) and the type-150 document
// F/1 (06/04); the purchase P/1 carries a footer discount of 10 % and tax of 5 %, and its
// PARACETAMOL 500 line (spec "500MG") batch B1 of 31/Dec/2026 with the retail rate 7 in
// Disc2Val.
class TradeClassDb : public TradeRegisterDb {
protected:
    // The documents are written first and then changed by SQL for the columns the tests need:
    // discount, tax, batch, expiry date and spec.
    void SetUp() override
    {
        TradeRegisterDb::SetUp();
        lib::AppState& s = App::state();
        // Both captions are padded to 14 characters. The blanks appear again in the product texts
        // of the rate history, so the expected strings there change with these two lines.
        s.strBatchCap = T("Batch No.     ");
        s.strExpCap = T("Expiry Date   ");
        Write({77, "Q", 1, QDate(2025, 4, 5), kCity, {{kPara, 1, 60}}});
        Write({77, "Q", 2, QDate(2025, 5, 3), kCity, {{kPara, 2, 60}}});
        // Type 150 counts as a purchase: F/1 appears in the class list 8 and in the rate history,
        // beside the purchases of type 92.
        Write({150, "F", 1, QDate(2025, 4, 6), kAbc, {{kCotton, 3, 15}}});
        Write({93, "S", 1, QDate(2025, 4, 7), kCity, {{kPara, 1, 70}}});
        // The rate history prints the spec in brackets after the product name. COTTON ROLL has
        // none and so gets no brackets.
        master().Execute(T("update PrdMst set PrdSpec = '500MG' where PrdId = ?"), {kPara});
        // Discount and tax apply to the whole document, so both lines of P/1 get a net rate that
        // differs from the purchase rate, while P/2 keeps equal rates.
        year().Execute(T("update SP set DiscRate = 10, STaxRate = 5 where DocId = 92 and DocNo = 1"));
        // The inner select limits the change to P/1. The PARACETAMOL line of P/2 keeps its empty
        // batch and expiry date and shows how those are printed.
        year().Execute(T("update SPDet set RgEntNo = 'B1', RgPgNo = '31/Dec/2026', Disc2Val = 7 where PrdId = ? and "
                         "SPId = (select SPId from SP where DocId = 92 and DocNo = 1)"),
                       {kPara});
    }

};

using TradeClassRegisters = TradeClassDb;

// Checks the way from layout and type to the class, and from the class to template, title and
// request. The cases without a template matter as much as the others, since they must give no
// request.
TEST_F(TradeClassRegisters, TemplateAndTitleFollowTheClassOfTheType)
{
    struct Case {
        ClassLayout layout;
        int docId;
        int tax;
        const char* templ;   // nullptr: no template
        const char* title;
    };
    // The tax position decides the template of the sales types: General 93 takes RptSalesReport
    // for 1, RptSalRptPrdTax for 2 and none for 0, while party-wise 93 has a template for 0 too.
    // Types 146 and 11 are known to the general layout but not to the party-wise and date-wise
    // ones tried here. The general title has no dash and writes "To" with a capital.
    const Case cases[] = {
        {ClassLayout::General, 77, 0, "rptQuotReport.rpt", "Quotation report from 01/04/2025 To 30/04/2025"},
        {ClassLayout::PartyWise, 77, 0, "RptPartyWiseQuot.rpt", "Party Wise Quotation report - from 01/04/2025 to 30/04/2025"},
        {ClassLayout::ProductWise, 77, 0, "RptPrdWiseQuot.rpt", "Product Wise Quotation report - from 01/04/2025 to 30/04/2025"},
        {ClassLayout::DateWise, 77, 0, "rptQuot.rpt", "Date Wise Quotation report - from 01/04/2025 to 30/04/2025"},
        {ClassLayout::General, 93, 1, "RptSalesReport.rpt", "Sales report from 01/04/2025 To 30/04/2025"},
        {ClassLayout::General, 93, 2, "RptSalRptPrdTax.rpt", "Sales report from 01/04/2025 To 30/04/2025"},
        {ClassLayout::General, 93, 0, nullptr, "Sales report from 01/04/2025 To 30/04/2025"},
        {ClassLayout::General, 146, 1, "RptSalesReport.rpt", "Sales report from 01/04/2025 To 30/04/2025"},
        {ClassLayout::PartyWise, 146, 1, nullptr, ""},
        {ClassLayout::PartyWise, 93, 1, "RptPartyWise.rpt", "Party Wise Sales report - from 01/04/2025 to 30/04/2025"},
        {ClassLayout::PartyWise, 93, 0, "RptPrtyWisTaxPrd.rpt", "Party Wise Sales report - from 01/04/2025 to 30/04/2025"},
        {ClassLayout::General, 92, 0, "rptSalesReport.rpt", "Purchase report from 01/04/2025 To 30/04/2025"},
        {ClassLayout::ProductWise, 94, 0, "RptProductWiseGRN.rpt", "Product Wise GRN report - from 01/04/2025 to 30/04/2025"},
        {ClassLayout::ProductWise, 95, 0, "RptProductWiseDC.rpt",
         "Product Wise Delivery Challan report - from 01/04/2025 to 30/04/2025"},
        {ClassLayout::DateWise, 96, 0, "RptSales.rpt", "Date Wise Sales Return report - from 01/04/2025 to 30/04/2025"},
        {ClassLayout::DateWise, 11, 0, nullptr, ""},
        {ClassLayout::General, 11, 0, "RptSalesReport.rpt", "Sales Return report from 01/04/2025 To 30/04/2025"},
        {ClassLayout::ProductWise, 97, 0, "RptProductWisePurRet.rpt",
         "Product Wise Purchase Return report - from 01/04/2025 to 30/04/2025"},
        {ClassLayout::General, 210, 1, nullptr, ""},
    };
    for (const Case& c : cases) {
        // Several cases have the same title, so the trace names layout, type and tax position,
        // which together tell them apart.
        SCOPED_TRACE(testing::Message() << int(c.layout) << " " << c.docId << " " << c.tax);
        // The class depends on the layout as well as on the type: 11 has one in the general layout
        // and gives neither template nor title in the date-wise one.
        const DocClass cls = ClassOfDoc(c.layout, c.docId);
        // "-" stands for no template on both sides, so a missing one and an unexpected one both
        // fail as a plain text difference.
        EXPECT_EQ(ClassTemplate(c.layout, cls, c.tax).value_or(T("-")), c.templ ? T(c.templ) : T("-"));
        EXPECT_EQ(ClassTitle(c.layout, cls, kAprilPeriod), T(c.title));
        // The template alone decides whether there is a request. General 93 with tax position 0
        // has a title and still gives none.
        const std::optional<report::Request> rq = ClassRegisterRequest({c.layout, c.docId, kAprilPeriod, c.tax, {}});
        ASSERT_EQ(rq.has_value(), c.templ != nullptr);
        if (rq)   // every template ships and reads its rows
            EXPECT_NO_THROW(report::Report::Prepare(*rq, lib::ReportConnections()));
    }
}

// Here the requests are run against the rows of the shop, where the test before compares names
// only.
TEST_F(TradeClassRegisters, RegistersTakeTheirTypeOrItsClassList)
{
    struct Case {
        const char* what;
        // The finished request is kept, not the choice, because the two families build it by
        // different functions.
        report::Request rq;
        QStringList docs;
    };
    // Takes the value out of the optional without a check, so only layouts and types with a
    // template for tax position 1 may be used in the cases.
    auto classes = [](ClassLayout layout, int docId, std::optional<std::int32_t> item = {}) {
        return *ClassRegisterRequest({layout, docId, kAprilPeriod, 1, item});
    };
    // The type-150 function returns a request directly, so there is nothing to unwrap. It takes
    // other types too, as the case with 92 shows.
    auto type150 = [](ClassLayout layout, int docId, std::optional<std::int32_t> item = {}) {
        return Type150Request({layout, docId, kAprilPeriod, 0, item});
    };
    // No item and item 0 are different: without an item every party is printed, while 0 is
    // "Selected" with no name found and has to give no rows. Treating 0 as no filter would print
    // all quotations there.
    const std::vector<Case> cases{
        {"April's quotation", classes(ClassLayout::General, 77), {T("Q1")}},
        {"quotations by date", classes(ClassLayout::DateWise, 77), {T("Q1")}},
        {"quotations of a party", classes(ClassLayout::PartyWise, 77, kCity), {T("Q1")}},
        {"quotations of another party", classes(ClassLayout::PartyWise, 77, kAbc), {}},
        {"quotations, 'Selected' with no name", classes(ClassLayout::PartyWise, 77, 0), {}},
        {"quotations of a product", classes(ClassLayout::ProductWise, 77, kPara), {T("Q1")}},
        // 7: every sales invoice type, not the retail bills
        {"every sales type", classes(ClassLayout::General, 7), {T("S1")}},
        // 8: every purchase type, type 150 among them
        {"every purchase type", classes(ClassLayout::PartyWise, 8), {T("F1"), T("P1")}},
        {"type 150 by date", type150(ClassLayout::DateWise, 150), {T("F1")}},
        {"type 150 of a product", type150(ClassLayout::ProductWise, 150, kCotton), {T("F1")}},
        {"type 150 of another product", type150(ClassLayout::ProductWise, 150, kPara), {}},
        {"another type through the type-150 template", type150(ClassLayout::General, 92), {T("P1")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QStringList got = Column(c.rq, "DocNum");
        got.removeDuplicates();
        got.sort();
        EXPECT_EQ(got, c.docs);
    }
    // The template of this family does not change the title wording: dates and general layout
    // follow the same two patterns as the class registers.
    const report::Request rq = type150(ClassLayout::DateWise, 150);
    EXPECT_EQ(rq.report, T("rptPur150.rpt"));
    EXPECT_EQ(rq.formulas.Value(T("RptTitle")).value_or(QString()),
              T("Date Wise Purchase report - from 01/04/2025 to 30/04/2025"));
    EXPECT_EQ(type150(ClassLayout::General, 150).formulas.Value(T("RptTitle")).value_or(QString()),
              T("Purchase report from 01/04/2025 To 30/04/2025"));
}

// Adds the opening through the menu to the shop's data. Tests that build their windows directly
// use the fixture as well.
class TradeClassWindows : public TradeClassDb {
protected:
    // Uses EXPECT because ASSERT needs a function that returns void. The test goes on after a
    // failure here, so each caller checks the pointer again before using it.
    template <class W>
    W* Opened(testsupport::MenuWindow& menus, const char* form)
    {
        auto* w = qobject_cast<W*>(menus.forms.Instance(T(form)));
        EXPECT_NE(w, nullptr) << form;
        return w;
    }
};

TEST_F(TradeClassWindows, QuotationRegisterKeepsItsTypeAndChecksItsDates)
{
    testsupport::MenuWindow menus;
    reports::RegisterForms(menus.forms);
    // No FormDef row of the sales bill: the window says so and opens all the same.
    EXPECT_EQ(SalesTaxPosition(), 2);
    // Before this line the position is 2. With the row gone it becomes 0, the value that means the
    // user has not set it.
    App::state().cnSetting.Execute(T("delete from FormDef where FormName = 'frmSalBilNew'"));
    EXPECT_EQ(SalesTaxPosition(), 0);
    // The box is announced before the menu pick, because it appears while the window opens.
    boxes.Expect(T("You had not defined where you want tax, in footer or in products.Please go the menu "
                   "'Utilities\\Entry Form Settings' and select 'Discount options'"));
    menus.Choose(T("mnuQtnRptGen2"));
    EXPECT_EQ(boxes.Last().title, T("Informative message"));
    auto* w = Opened<ClassRegister>(menus, "RptSalesReport");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), T("Quotation Report"));

    // Both days are inside the year, so the refusal comes from their order and not from the
    // fitting.
    w->DTPFrDt->setDate(QDate(2025, 4, 20));
    w->DTPToDt->setDate(QDate(2025, 4, 10));
    boxes.Expect(T("ToDate Should be Greater than From Date"));
    EXPECT_FALSE(w->cmdOk_Click());

    // Another register's pick does not retype this window.
    menus.Choose(T("mnuPurRegG2"));
    w->DTPFrDt->setDate(QDate(2025, 4, 1));
    w->DTPToDt->setDate(QDate(2025, 4, 30));
    // The purchase pick came in between. P1 in the text would mean that it had changed the type of
    // this window, and Q2 that the period was ignored.
    const QString text = RunToTextFile(*w, "quotations.txt");
    EXPECT_TRUE(text.contains(T("Quotation report from 01/04/2025 To 30/04/2025")));
    EXPECT_TRUE(text.contains(T("Q1")));
    EXPECT_FALSE(text.contains(T("Q2")));
    EXPECT_FALSE(text.contains(T("P1")));
    // The second pick opened a window as well, so both names are unloaded before menus ends.
    menus.forms.Unload(T("RptSalesReport"));
    menus.forms.Unload(T("RptPhDtwse"));
}

TEST_F(TradeClassWindows, GeneralRegisterFitsItsDatesIntoTheYear)
{
    // Today has to be set before the window is made, because the constructor proposes the dates
    // from it. 10/05/2026 lies after the year, which ends on 31/03/2026.
    sys::SetToday(QDate(2026, 5, 10));
    ClassRegister w(ClassRegister::Family::Classes, ClassLayout::General);
    w.intDocId = 77;
    // Today lies after the year: the year's end is proposed, without a box, as its siblings do.
    EXPECT_EQ(w.DTPToDt->date(), QDate(2026, 3, 31));
    // A proposed date is corrected silently. Only a date that the user enters brings the box.
    EXPECT_TRUE(boxes.boxes().isEmpty());
    // A day after the year put there is fitted to the year's end by Ok, with FitDtInYear's box.
    w.DTPToDt->setDate(QDate(2026, 5, 10));
    boxes.Expect(T("Date is after the selected financial year. 31-03-2026 will be assigned."));
    // The fitting does not refuse the run: after its box the report is still written, with the
    // fitted date left in the window.
    RunToTextFile(w, "quotations-year.txt");
    EXPECT_EQ(w.DTPToDt->date(), QDate(2026, 3, 31));
}

// Builds its windows directly, without the menu, and goes through the name checks of both
// families.
TEST_F(TradeClassWindows, PartyAndProductChoicesFindTheirNames)
{
    ScriptedBoxes& b = boxes;
    // The FormDef row stays but its Ext1 is empty. That counts as not defined, just like the
    // deleted row in the test of the quotation window.
    App::state().cnSetting.Execute(T("update FormDef set Ext1 = '' where FormName = 'frmSalBilNew'"));
    ClassRegister party(ClassRegister::Family::Classes, ClassLayout::PartyWise);
    party.intDocId = 77;
    b.AnswerDefault();   // the tax position is not defined
    // Called by hand, since no menu opens this window. It asks for the tax position, so the answer
    // to its box has to be set before.
    party.Form_Load();
    // The party-wise window offers no text file, so its result is checked below through the
    // request and not through written text.
    EXPECT_TRUE(party.optFile->isHidden());
    EXPECT_FALSE(party.CmbSelected->isEnabled());
    // The name box can be used only after "Selected" is marked.
    party.OptSelected->setChecked(true);
    EXPECT_TRUE(party.CmbSelected->isEnabled());
    // A name with an apostrophe, in other case and with blanks, is found whole.
    party.CmbSelected->setEditText(T("  d'souza traders "));
    EXPECT_TRUE(party.CmbSelected_Validate());
    // The id of the choice shows that the right account was found, where the check above shows
    // only that some name was accepted.
    EXPECT_EQ(party.Choice().itemId, kDsouza);
    party.CmbSelected->setEditText(T("NOBODY"));
    b.Expect(T("Party Name does not found"));
    EXPECT_FALSE(party.CmbSelected_Validate());
    // A valid name replaces NOBODY before the request is built from the window's choice.
    party.CmbSelected->setEditText(T("CITY HOSPITAL"));
    party.DTPFrDt->setDate(QDate(2025, 4, 1));
    party.DTPToDt->setDate(QDate(2025, 4, 30));
    EXPECT_EQ(ClassRegisterRequest(party.Choice())->formulas.Value(T("RptTitle")).value_or(QString()),
              T("Party Wise Quotation report - from 01/04/2025 to 30/04/2025"));

    // The same window class serves both families. For the product-wise layout the name box looks
    // up products and its message differs.
    ClassRegister product(ClassRegister::Family::Type150, ClassLayout::ProductWise);
    product.intDocId = 150;
    product.OptSelected->setChecked(true);
    product.CmbSelected->setEditText(T("ASPIRIN"));
    b.Expect(T("Product Name doesn't found"));
    EXPECT_FALSE(product.CmbSelected_Validate());
    // The case of the product name does not matter either.
    product.CmbSelected->setEditText(T("cotton roll"));
    EXPECT_TRUE(product.CmbSelected_Validate());
    EXPECT_EQ(product.Choice().itemId, kCotton);

    // A type without a template of the class: our box, no report.
    ClassRegister general(ClassRegister::Family::Classes, ClassLayout::General);
    // Type 93 with tax position 0 in the general layout is the combination without a template from
    // the table of the first test. The window has to stop there, as there is no request to print.
    general.intDocId = 93;
    general.intTaxPos = 0;
    general.DTPToDt->setDate(QDate(2025, 4, 30));
    b.Expect(T("There is no report of this document type."));
    EXPECT_FALSE(general.cmdOk_Click());
}

// The menu pick has to bring both the window and its type: 150 is read from the window and never
// set by the test.
TEST_F(TradeClassWindows, MoreReportsOpenTheType150Registers)
{
    testsupport::MenuWindow menus;
    reports::RegisterForms(menus.forms);
    menus.Choose(T("mnuPur150Dt2"));
    auto* w = Opened<ClassRegister>(menus, "RptPurDatewise");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->intDocId, 150);
    w->DTPFrDt->setDate(QDate(2025, 4, 1));
    w->DTPToDt->setDate(QDate(2025, 4, 30));
    // P1 is a purchase of the same April, so its absence shows that the type limits the rows and
    // not the period.
    const QString text = RunToTextFile(*w, "type150.txt");
    EXPECT_TRUE(text.contains(T("Date Wise Purchase report - from 01/04/2025 to 30/04/2025")));
    EXPECT_TRUE(text.contains(T("F1")));
    EXPECT_FALSE(text.contains(T("P1")));
    menus.forms.Unload(T("RptPurDatewise"));
}

using PurRateHistory = TradeClassDb;

// Calls the row builder directly, without a window, and compares its rows in their order.
TEST_F(PurRateHistory, RowsPerPurchaseLineWithTheDocumentsNetRate)
{
    const std::vector<PurRateRow> rows = PurRateRows();
    struct Expected {
        const char* docNo;
        const char* product;
        double purRate, finalRate;
    };
    // The net rate takes discount and tax both from the purchase rate: 50 - 5 + 2.5 = 47.5, and 20
    // - 2 + 1 = 19. Tax on the discounted rate would give 47.25. Type 150 prints the bare product
    // name, while the other purchases print both captions even with nothing behind them.
    // PARACETAMOL comes before COTTON ROLL, so the rows do not go by name; within a product the
    // earlier document comes first.
    const Expected expected[] = {
        {"P 1", "PARACETAMOL 500   ( 500MG ) Batch No.      : B1 Expiry Date    : 31/Dec/2026", 50, 47.5},
        {"P 2", "PARACETAMOL 500   ( 500MG ) Batch No.      :  Expiry Date    : ", 50, 50},
        {"F 1", "COTTON ROLL", 15, 15},
        {"P 1", "COTTON ROLL Batch No.      :  Expiry Date    : ", 20, 19},
    };
    // Stops the test on a different count, because the loop below reads expected with the index of
    // rows.
    ASSERT_EQ(rows.size(), std::size(expected));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i].docNo, T(expected[i].docNo));
        EXPECT_EQ(rows[i].product, T(expected[i].product));
        EXPECT_DOUBLE_EQ(rows[i].purRate, expected[i].purRate);
        EXPECT_DOUBLE_EQ(rows[i].finalRate, expected[i].finalRate);
    }
    EXPECT_EQ(rows[0].docDate, QDate(2025, 4, 10));
    EXPECT_EQ(rows[0].prdId, kPara);
}

// Covers two rules that the plain shop data cannot show: the order of lines with the same day, and
// one net rate for a product that stands twice in a document.
TEST_F(PurRateHistory, LinesOfOneDayFollowTheirLineNumbersAndShareTheFirstLinesRate)
{
    // A second line of PARACETAMOL in P/1 (line 3) and a colour purchase (type 13) of the
    // same day whose line is number 1.
    const std::int64_t p1 = year().OpenRecordset(T("select SPId from SP where DocId = 92 and DocNo = 1"))[0].toInt();
    // The line is inserted directly, since Write makes a whole new document. The number 3 puts it
    // behind the two lines P/1 already has.
    year().Execute(T("insert into SPDet (SPDetId, SPId, SrNo, PrdId, Qty, Rate, UnitId) values (900, ?, 3, ?, 1, 40, 1)"),
                   {p1, kPara});
    const std::int64_t c = Write({13, "C", 1, QDate(2025, 4, 10), kAbc, {{kPara, 1, 45}}});
    // For type 13 the column that holds the batch in other purchases carries the colour, and the
    // product text says so.
    year().Execute(T("update SPDet set RgEntNo = 'RED' where SPId = ?"), {c});
    const std::vector<PurRateRow> rows = PurRateRows();
    // The rows of COTTON ROLL follow and are not looked at, so at least three are enough.
    ASSERT_GE(rows.size(), 3u);
    EXPECT_EQ(rows[0].docNo, T("P 1"));
    EXPECT_EQ(rows[1].docNo, T("C 1"));
    EXPECT_EQ(rows[1].product, T("PARACETAMOL 500   ( 500MG ) Color : RED"));
    EXPECT_EQ(rows[2].docNo, T("P 1"));
    EXPECT_DOUBLE_EQ(rows[2].purRate, 40);
    // The second line has rate 40, and its own net rate would be 40 - 4 + 2 = 38. It shows 47.5,
    // the value of the first PARACETAMOL line in P/1.
    EXPECT_DOUBLE_EQ(rows[2].finalRate, 47.5);
}

// The rows of TmpPurRate belong to a window through its run key. Two windows are open together
// here to show that neither touches the other's rows.
TEST_F(PurRateHistory, EachWindowKeepsItsOwnRunAndClosingRemovesIt)
{
    auto count = [](std::int64_t key) {
        return App::state().cnDataWork.OpenRecordset(T("select count(*) from TmpPurRate where RunKey = ?"), {qint64(key)})[0].toInt();
    };
    // Both windows are made with new, so that the test decides which one closes first.
    auto* first = new rptPrdPurRate;
    const QString text = RunToTextFile(*first, "rates.txt");
    EXPECT_TRUE(text.contains(T("Product Purchase Rate Report")));
    EXPECT_TRUE(text.contains(T("47.50")));
    // After a run Ok is disabled in this window.
    EXPECT_FALSE(first->cmdOk->isEnabled());
    const std::int64_t firstKey = first->RunKey();
    ASSERT_GT(firstKey, 0);
    // The report prints the run's rows.
    EXPECT_EQ(Column(PurRateRequest(firstKey), "Product").value(0),
              T("PARACETAMOL 500   ( 500MG ) Batch No.      : B1 Expiry Date    : 31/Dec/2026"));
    EXPECT_EQ(Column(PurRateRequest(firstKey), "DocNo").value(0), T("P 1"));
    // One row for each purchase line of the shop, the same four as in the row test above.
    EXPECT_EQ(count(firstKey), 4);

    auto* second = new rptPrdPurRate;
    RunToTextFile(*second, "rates2.txt");
    EXPECT_NE(second->RunKey(), firstKey);
    // Another window's run leaves the first one's rows alone; closing removes only its own.
    EXPECT_EQ(count(firstKey), 4);
    // The second window goes first, so the rows that remain can only be those of the first.
    delete second;
    EXPECT_EQ(count(firstKey), 4);
    delete first;
    EXPECT_EQ(App::state().cnDataWork.OpenRecordset(T("select count(*) from TmpPurRate"))[0].toInt(), 0);
}

TEST_F(PurRateHistory, MenuOpensTheWindow)
{
    testsupport::MenuWindow menus;
    reports::RegisterForms(menus.forms);
    menus.Choose(T("mnuPrdRate2"));
    auto* w = qobject_cast<rptPrdPurRate*>(menus.forms.Instance(T("rptPrdPurRate")));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), T("Product Purchase Rate Report"));
    // The history is built without a period, so the window offers no date to choose.
    EXPECT_FALSE(w->DTPFrDt->isVisible());
    menus.forms.Unload(T("rptPrdPurRate"));
}

} // namespace trade_class_test
